// Applying the selected custom window or door entry to every selected custom
// opening of the current layer at once.

#include "engine/construct3d/skylights.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/globals.h"
#include "engine/model/replaceable.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/tracking/custom_attachment_apply.h"
#include "engine/tracking/roof_trackers.h"
#include "tests/engine/model/temp_content.h"
#include "tests/engine/tracking/roof_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<std::string> sEntryData;
std::optional<int32_t> sLibraryPage;
std::vector<std::string> sUndoNames;

int RecordUndo(const char* name)
{
    sUndoNames.emplace_back(name ? name : "");
    return 1;
}

class CustomApplyTest : public RoofTest {
protected:
    void SetUp() override
    {
        RoofTest::SetUp();
        InstallOpenings3DHooks();
        gShellServices.SelectedLibraryPage = [] { return sLibraryPage; };
        gShellServices.SelectedSymEntryObjectData = [] { return sEntryData; };
        sUndoNames.clear();
        sLibraryPage = kCustomWindowCategory;
        sEntryData = "Bay.qtt";
        WriteFrameDefinition("Bay.qtt", 20.0f, kCustomWindowCategory);
        WriteFrameDefinition("Plank.qtt", 30.0f, kCustomDoorCategory);
    }

    // A definition of one square frame piece of the size.
    void WriteFrameDefinition(const std::string& name, float size, int32_t category)
    {
        BeginStreamWrite();
        {
            ScopedGlobal<int32_t> version(sWriteVersion, kDocumentWriteVersion);
            WriteLong(kDocumentWriteVersion);
            WriteShort(2);
            DoWriteDocState();
            // Drawn upright, as the door and window tool draws it.
            Objex* frame = CreateObject(kSkylightFramePieceObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0,
                                        FloatRect{}, nullptr, nullptr, nullptr, nullptr, nullptr);
            frame->closed = 1;
            for (const FloatPoint p : {FloatPoint{0, 0}, FloatPoint{size, 0}, FloatPoint{size, -size},
                                       FloatPoint{0, -size}})
                AppendPointToObject(CreatePointAt(p.floatH, p.floatV, 0.0f, frame), frame);
            WriteAnObject(frame);
            DeleteObj(frame);
            WriteShort(kDefinitionEndTag);
        }
        const std::filesystem::path folder(
            (category == kCustomDoorCategory ? LocalDomainCustomDoorPath() : LocalDomainCustomWindowPath())
                .value_or(""));
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(WriteStreamToFile(folder / name));
    }

    Objex* Opening(Objex* wall, int16_t type, int16_t style, float start)
    {
        Poinz* a = wall->firstPoint;
        Poinz* b = a->next;
        auto* record = new AttachmentRecord();
        record->attachType = type;
        record->style = style;
        record->startPoint = a;
        record->endPoint = b;
        record->width = 24.0f;
        record->height = 30.0f;
        record->startDistance = start;
        record->endDistance = 400.0f - start;
        Objex* object = CreateObject(type, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                     nullptr, nullptr, record);
        for (int i = 0; i < 2; ++i)
            AppendPointToObject(CreatePointAt(start, 0.0f, 1000.0f, object), object);
        AppendChildToObject(object, wall);
        return object;
    }

    static AttachmentRecord* Record(Objex* o) { return static_cast<AttachmentRecord*>(o->typeData); }

    TempSupportRoot root;
};

TEST_F(CustomApplyTest, AWindowEntryReloadsSelectedWindowsAndSkylightsAsOneUndoStep)
{
    ScopedReplacement<int(const char*)> undo(StoreUndo, &RecordUndo);
    Objex* panel = Panel({{0, 0}, {600, 0}, {600, 600}, {0, 600}});
    Objex* wall = Wall({{0, 1000}, {400, 1000}});
    Objex* first = Opening(wall, kWindowObj, kCustomWindowStyle, 80);
    Objex* second = Opening(wall, kWindowObj, kCustomWindowStyle, 200);
    Objex* plain = Opening(wall, kWindowObj, kRectangularWindowStyle, 320);
    Objex* door = Opening(wall, kDoorObj, kCustomDoorStyle, 140);
    for (Objex* o : {first, second, plain, door})
        SetObjectSelectFlags(o, 1);
    settings->skylightStyle = kCustomSkylight;
    TrackCustomSkylight(300.0f, 0.0f, 300.0f, kTrackEnd);
    Objex* skylight = nullptr;
    for (Objex* child = panel->firstChild; child; child = child->next)
        if (child->type == kSkylightObj)
            skylight = child;
    ASSERT_NE(skylight, nullptr);
    SetObjectSelectFlags(skylight, 1);
    auto* sky = static_cast<RoofAttachmentRecord*>(skylight->typeData);
    DeleteObjectList(sky->partLists[0]);
    sky->partLists[0] = nullptr;

    EXPECT_EQ(ApplyCurCustAttachToSelectedWinAndDoor(), 3);
    EXPECT_NE(Record(first)->partLists[0], nullptr);
    EXPECT_NE(Record(second)->partLists[0], nullptr);
    EXPECT_NE(Record(first)->frameList, nullptr) << "rebuilt";
    EXPECT_EQ(Record(door)->partLists[0], nullptr) << "a door is not a window";
    EXPECT_EQ(Record(plain)->partLists[0], nullptr);
    ASSERT_EQ(skylight->parent, panel);
    EXPECT_NE(sky->partLists[0], nullptr);
    EXPECT_TRUE(IsObjectSelected(skylight));
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Custom Window Type"});
    EXPECT_EQ(shell.CountCalls("UpdateCustomAttachment"), 0);

    // A door entry reloads the door only.
    sLibraryPage = kCustomDoorCategory;
    sEntryData = "Plank.qtt";
    EXPECT_EQ(ApplyCurCustAttachToSelectedWinAndDoor(), 1);
    EXPECT_NE(Record(door)->partLists[0], nullptr);
    EXPECT_EQ(sUndoNames.back(), "Custom Door Type");

    // Another category, or nothing selected: nothing applied, no undo.
    sUndoNames.clear();
    sLibraryPage = 12;
    EXPECT_EQ(ApplyCurCustAttachToSelectedWinAndDoor(), 0);
    sLibraryPage = kCustomWindowCategory;
    for (Objex* o : {first, second, plain, door, skylight})
        SetObjectSelectFlags(o, 0);
    EXPECT_EQ(ApplyCurCustAttachToSelectedWinAndDoor(), 0);
    EXPECT_TRUE(sUndoNames.empty());
}

}  // namespace
