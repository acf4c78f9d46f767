// Custom door, window and skylight definitions: finding the selected one,
// reading its pieces into the opening and building them at the opening's size.

#include "engine/construct3d/skylights.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/shell_services.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/openings3d/wall_faces.h"
#include "tests/engine/model/temp_content.h"
#include "tests/engine/openings3d/custom_definition.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<std::string> sEntryData;
std::optional<int32_t> sLibraryPage;

// A 36 x 80 door: a frame outline, a profile and two panes of different order.
std::vector<DrawnPiece> DoorDefinition()
{
    return {
        {kSkylightFramePieceObj, {{-18, 0, 0}, {18, 0, 0}, {18, -80, 0}, {-18, -80, 0}}},
        {kOpeningPiece19Obj, {{-10, -20, 0}, {10, -20, 0}}},
        {kOpeningPiece128Obj, {{-8, -40, 0}, {8, -40, 0}, {8, -60, 0}, {-8, -60, 0}}, 4.0f, 2.0f},
        {kOpeningPiece128Obj, {{-6, -42, 0}, {6, -42, 0}, {6, -58, 0}, {-6, -58, 0}}, 1.0f, 5.0f},
    };
}

class CustomOpeningsTest : public OpeningsTest {
protected:
    void SetUp() override
    {
        OpeningsTest::SetUp();
        gShellServices.SelectedLibraryPage = [] { return sLibraryPage; };
        gShellServices.SelectedSymEntryObjectData = [] { return sEntryData; };
        sLibraryPage = kCustomDoorCategory;
        sEntryData = "Panel.qtt";
        wall = MakeWall({0, 0, 0}, {200, 0, 0}, 6.0f);
    }

    // The definition file (written with the document writers) in the
    // category's folder, and its info file.
    void WriteDefinition(const std::string& name, const std::vector<DrawnPiece>& pieces, bool door,
                         const std::string& info)
    {
        const std::filesystem::path folder(
            (door ? LocalDomainCustomDoorPath() : LocalDomainCustomWindowPath()).value_or(""));
        ASSERT_TRUE(WriteCustomDefinition(folder / name, pieces));
        root.Write(folder / (name.substr(0, name.size() - 3) + "qti"), info);
    }

    static int Count(Objex* first)
    {
        int n = 0;
        for (; first; first = first->next)
            ++n;
        return n;
    }

    TempSupportRoot root;
    Objex* wall = nullptr;
};

TEST_F(CustomOpeningsTest, TheDefinitionPathFollowsTheSelectedEntry)
{
    struct Case {
        std::optional<int32_t> category;
        std::optional<std::string> entry;
        int result;
        std::string folderEnd;     // of the path when found
        std::string informative;  // of the alert, empty for none
    };
    const std::vector<Case> cases = {
        {7, "Panel.qtt", 1, "Doors", ""},
        {8, "Bay.qtt", 1, "Windows", ""},
        {7, std::nullopt, 0, "", "Please select a custom door from the preview list before using this option."},
        {8, std::nullopt, 0, "", "Please select a custom window from the preview list before using this option."},
        {12, "Panel.qtt", 0, "", ""},
        {std::nullopt, std::nullopt, 0, "", ""},
        {7, "../Windows/Bay.qtt", 0, "", ""},
        {7, "/etc/passwd", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.value_or("(none)"));
        sLibraryPage = c.category;
        sEntryData = c.entry;
        shell.Clear();
        std::array<char, kDefinitionPathLimit> path{};
        EXPECT_EQ(GetCurrentDefinitionFilePath(path.data(), path.size()), c.result);
        if (c.result) {
            const std::filesystem::path found(path.data());
            EXPECT_EQ(found.filename(), *c.entry);
            EXPECT_EQ(found.parent_path().filename(), c.folderEnd);
        }
        if (c.informative.empty()) {
            EXPECT_TRUE(shell.alerts().empty());
        } else {
            ASSERT_EQ(shell.alerts().size(), 1u);
            EXPECT_EQ(shell.alerts()[0].informative, c.informative);
            EXPECT_TRUE(shell.alerts()[0].sheet);
        }
    }
    // A buffer too small for the path is not cut.
    sLibraryPage = 7;
    sEntryData = "Panel.qtt";
    std::array<char, 8> small{};
    EXPECT_EQ(GetCurrentDefinitionFilePath(small.data(), small.size()), 0);
}

TEST_F(CustomOpeningsTest, ReadingSortsThePiecesAndNamesTheOpening)
{
    WriteDefinition("Panel.qtt", DoorDefinition(), true, "[Description]\nAttachmentName=Six Panel\n");
    Objex* door = MakeOpening(wall, kDoorObj, kCustomDoorStyle, 100, 72, 80);
    ReadCustomWindowDoorFile(door);
    AttachmentRecord* record = Record(door);
    EXPECT_EQ(Count(record->partLists[0]), 1);
    EXPECT_EQ(Count(record->partLists[1]), 1);
    EXPECT_EQ(Count(record->partLists[2]), 2);
    for (int list = 0; list < 3; ++list)
        for (Objex* piece = record->partLists[list]; piece; piece = piece->next) {
            EXPECT_EQ(piece->parent, door);
            EXPECT_EQ(piece->layer, door->layer);
        }
    ASSERT_NE(door->name, nullptr);
    EXPECT_STREQ(door->name, "Six Panel");
    EXPECT_EQ(doc->itsLayers->next->next->next, nullptr) << "no scratch layer is left";

    float width = 0, height = 0;
    GetCustomAttachmentWidthAndHeight(record, &width, &height);
    EXPECT_FLOAT_EQ(width, 36.0f);
    EXPECT_FLOAT_EQ(height, 80.0f);

    // Reading again replaces the pieces; info files without a usable name leave none.
    for (const std::string info : {"[Description]\nOther=1\n", "[Description]\nAttachmentName=Done\n"}) {
        WriteDefinition("Panel.qtt", DoorDefinition(), true, info);
        ReadCustomWindowDoorFile(door);
        EXPECT_EQ(door->name, nullptr) << info;
        EXPECT_EQ(Count(record->partLists[2]), 2);
    }
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(CustomOpeningsTest, WithoutAnEntryBothAlertsComeInTurnAndTheListsStayEmpty)
{
    WriteDefinition("Panel.qtt", DoorDefinition(), true, "");
    Objex* door = MakeOpening(wall, kDoorObj, kCustomDoorStyle, 100, 72, 80);
    ReadCustomWindowDoorFile(door);
    ASSERT_NE(Record(door)->partLists[0], nullptr);
    sEntryData.reset();
    shell.Clear();
    ReadCustomWindowDoorFile(door);
    for (Objex* list : Record(door)->partLists)
        EXPECT_EQ(list, nullptr);
    ASSERT_EQ(shell.alerts().size(), 2u);
    EXPECT_EQ(shell.alerts()[0].message, "Unable to locate the custom door definition file.");
    EXPECT_EQ(shell.alerts()[0].informative,
              "Please select a custom door from the preview list before using this option.");
    EXPECT_EQ(shell.alerts()[1].message, "Unable to locate the custom door definition file.");
    EXPECT_EQ(shell.alerts()[1].informative,
              "Please make sure the file exists and you have adequate permissions to access it.");
}

TEST_F(CustomOpeningsTest, ADoorDrawn36WideBuiltAt72IsTwiceAsWideThroughTheHook)
{
    InstallOpenings3DHooks();
    WriteDefinition("Panel.qtt", DoorDefinition(), true, "");
    Objex* door = MakeOpening(wall, kDoorObj, kCustomDoorStyle, 100, 72, 80);
    ReadCustomWindowDoorFile(door);
    shell.Clear();
    ASSERT_EQ(BuildAttachmentFrame(door), 1);
    EXPECT_EQ(shell.CountCalls("UpdateCustomAttachment"), 0) << "the recording default is not reached";

    const std::vector<Objex*> pieces = List(Record(door)->frameList);
    ASSERT_EQ(pieces.size(), 1u + 2u + 2u);  // profile, panes, frame twice
    // The frame copies: 72 along the wall (x), 80 high, one on each face.
    std::vector<float> faces;
    for (Objex* piece : pieces) {
        EXPECT_EQ(piece->parent, door);
        if (piece->type != kOpeningPiece900Obj)
            continue;
        const std::vector<Vector3> p = Points(piece);
        const Range x = RangeOf(p, &Vector3::x);
        const Range y = RangeOf(p, &Vector3::y);
        EXPECT_NEAR(x.high - x.low, 72.0f, 1e-3);
        EXPECT_NEAR((x.high + x.low) / 2, 100.0f, 1e-3);
        EXPECT_NEAR(y.high - y.low, 80.0f, 1e-3);
        faces.push_back(p[0].z);
    }
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_NEAR(faces[0], -(3.0f + 2.1f + 1.0f), 1e-3);
    EXPECT_NEAR(faces[1], 3.0f + 2.1f + 1.0f, 1e-3);

    // Panes: ordered between 0.9 and 1.0; the glass one white and of type 158.
    int panes = 0;
    for (Objex* piece : pieces) {
        if (piece->type != kOpeningPiece128Obj && piece->type != kCustomAttachmentPieceObj)
            continue;
        ++panes;
        EXPECT_GE(piece->param5, 0.9f - 1e-6f);
        EXPECT_LE(piece->param5, 1.0f + 1e-6f);
        const Range x = RangeOf(Points(piece), &Vector3::x);
        if (piece->type == kCustomAttachmentPieceObj) {
            EXPECT_NEAR(piece->param5, 0.9f, 1e-6);
            EXPECT_NEAR(x.high - x.low, 32.0f, 1e-3);
            EXPECT_EQ(piece->firstPoint->leftColor.red, 65535);
        } else {
            EXPECT_NEAR(piece->param5, 1.0f, 1e-6);
            EXPECT_NEAR(x.high - x.low, 24.0f, 1e-3);
        }
    }
    EXPECT_EQ(panes, 2);
}

TEST_F(CustomOpeningsTest, PanesOfOneOrderAndADefinitionWithoutFramesStayFinite)
{
    InstallOpenings3DHooks();
    std::vector<DrawnPiece> panes = {
        {kOpeningPiece128Obj, {{-8, -40, 0}, {8, -40, 0}, {8, -60, 0}}, 1.0f, 3.0f},
        {kOpeningPiece128Obj, {{-6, -42, 0}, {6, -42, 0}, {6, -58, 0}}, 1.0f, 3.0f},
    };
    sLibraryPage = kCustomWindowCategory;
    sEntryData = "Glass.qtt";
    WriteDefinition("Glass.qtt", panes, false, "");
    Objex* window = MakeOpening(wall, kWindowObj, kCustomWindowStyle, 100, 48, 30);
    ReadCustomWindowDoorFile(window);
    ASSERT_EQ(BuildAttachmentFrame(window), 1);
    const std::vector<Objex*> pieces = List(Record(window)->frameList);
    ASSERT_EQ(pieces.size(), 2u);
    for (Objex* piece : pieces) {
        EXPECT_FLOAT_EQ(piece->param5, 1.0f);
        const Range x = RangeOf(Points(piece), &Vector3::x);
        EXPECT_TRUE(std::isfinite(x.low) && std::isfinite(x.high));
        EXPECT_LE(x.high - x.low, 16.0f + 1e-3f) << "left as drawn";
    }
}

TEST_F(CustomOpeningsTest, ASkylightDefinitionIsLaidFlatAndSortedThroughTheShellService)
{
    InstallOpenings3DHooks();
    sLibraryPage = kCustomWindowCategory;
    sEntryData = "Sky.qtt";
    WriteDefinition("Sky.qtt",
                    {{kSkylightFramePieceObj, {{0, 0, 0}, {30, 0, 0}, {30, -20, 0}}},
                     {kOpeningPiece19Obj, {{0, -5, 0}, {10, -5, 0}}},
                     {kOpeningPiece128Obj, {{0, -5, 0}, {10, -5, 0}, {10, -15, 0}}},
                     {kCustomAttachmentPieceObj, {{0, -5, 0}, {10, -5, 0}, {10, -15, 0}}},
                     {kSkylightPiece165Obj, {{0, -5, 0}, {10, -5, 0}, {10, -15, 0}}},
                     {kOpenPolygonObj, {{0, 0, 0}, {5, 5, 0}}}},
                    false, "[Description]\nAttachmentName=Dome\n");
    Objex* skylight = CreateObject(kSkylightObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                   nullptr, nullptr, doc->itsCurLayer, nullptr);
    auto* record = new RoofAttachmentRecord{};
    record->style = kCustomSkylight;
    skylight->typeData = record;
    ReadCustomSkylightFile(skylight);
    for (Objex* list : record->partLists)
        EXPECT_EQ(Count(list), 1);
    ASSERT_NE(skylight->name, nullptr);
    EXPECT_STREQ(skylight->name, "Dome");
    for (const Vector3& p : Points(record->partLists[0]))
        EXPECT_FLOAT_EQ(p.y, 0.0f) << "flat in the plan";
    float width = 0, depth = 0;
    Float3DRect box{};
    GetCustomSkylightWHAndBounds(record, &width, &depth, &box);
    EXPECT_FLOAT_EQ(width, 30.0f);
    EXPECT_FLOAT_EQ(depth, 20.0f);

    // Without an entry: the window alert, and no pieces.
    sEntryData.reset();
    shell.Clear();
    ReadCustomSkylightFile(skylight);
    for (Objex* list : record->partLists)
        EXPECT_EQ(list, nullptr);
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "Unable to locate the custom window definition file.");
    GetCustomSkylightWHAndBounds(record, &width, &depth, &box);
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(depth, 0.0f);
    DeleteObj(skylight);
}

}  // namespace
