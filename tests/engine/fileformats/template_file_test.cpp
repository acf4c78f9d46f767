/*
 * Writes template files from one document and reads them into another, checking what lands on the
 * layer that receives them. Tests put objects in source, TemplateBytes turns them into a file's
 * bytes while source is the current document, and Read stores the bytes and runs the reader, whose
 * results are then looked for in doc. A recording shell supplies the selected library entry, which
 * changes how some objects are read, and collects the alerts.
 */
#include "engine/fileformats/template_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const char kBadTemplate[] = "Unable to read template file.";

// A shell whose content library has a selected entry of a given type.
class LibraryShell : public RecordingHooks {
public:
    void Install() override
    {
        RecordingHooks::Install();
        // The hook looks entry up at the time of the call, so a test can change it between reads
        // without installing the shell again.
        gShellServices.SelectedSymEntryType = [] { return Installed<LibraryShell>().entry; };
    }
    // In the tests below 1000 is a 3D entry and 1001 a 2D one; no value means that nothing is
    // selected.
    std::optional<int32_t> entry;
};

class TemplateFileTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        library.Install();
        // Order matters: no test makes doc the current document itself, so reads land in it
        // because it is created last.
        source = NewDocument();
        doc = NewDocument();
        ASSERT_TRUE(source && doc);
        path = (files.root() / "Bench.QTG").string();
    }

    void TearDown() override
    {
        DeleteDocumentObjects(source);
        DeleteDocumentObjects(doc);
        // This layer belongs to no document, so neither call above reaches it. Its objects go
        // first, and the loop relies on DeleteObj taking each one off the layer.
        if (scratch) {
            while (scratch->firstObject)
                DeleteObj(scratch->firstObject);
            DisposeLayer(scratch);
        }
        EngineTest::TearDown();
    }

    Objex* Add(int16_t type, Layer* layer, int points = 4, float x = 0.0f)
    {
        Objex* o = MakeObject(type, layer, points, x);
        AppendObjectToLayer(o, layer);
        return o;
    }

    Objex* AddGroup(Layer* layer, int children, float x = 0.0f)
    {
        Objex* group = Add(kGroupObj, layer, 1, x);
        // The children are 20 apart: two of them from x = 0 cover 0..10 and 20..30. They hang on
        // the group alone, so a count of the layer's objects sees one.
        for (int i = 0; i < children; ++i)
            AppendChildToObject(MakeObject(kClosedPolygonObj, layer, 4, x + 20.0f * i), group);
        return group;
    }

    // A template file of the source document at the version: header, settings,
    // the definition objects and 1999 when given, then the object section.
    Bytes TemplateBytes(int32_t version, std::vector<Objex*> definition = {}, bool withEnd = true)
    {
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        return WriteWith(version, [&] {
            // The version stored in the file is also the one the writers run at, so the two agree.
            // With the short after it the header takes 6 bytes, which the test of cut files counts
            // on.
            WriteLong(version);
            WriteShort(2);
            DoWriteDocState();
            for (Objex* o : definition)
                WriteAnObject(o);
            if (!definition.empty())
                WriteShort(kDefinitionEndTag);
            DoWriteObjects();
            // Takes off the section's closing tag, a short. This has to happen inside the writer,
            // because WriteWith copies the buffer once the writer returns.
            if (!withEnd)
                gOutDataBuffer.resize(gOutDataBuffer.size() - 2);
        });
    }

    bool Read(const Bytes& bytes)
    {
        KeepFuzzSeed("template", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        files.Write(path, std::string(bytes.begin(), bytes.end()));
        return TemplateFileRead(path.c_str());
    }

    Layer* Plan() const { return doc->itsCurLayer; }

    LibraryShell library;
    DocumentModel* source = nullptr;
    DocumentModel* doc = nullptr;
    Layer* scratch = nullptr;
    TempContent files;
    std::string path;
};

TEST_F(TemplateFileTest, GroupLandsOnTheCurrentLayerWithItsChildrenSelected)
{
    Layer* second = source->itsLayers->next;
    AddGroup(second, 2);
    doc->itsDocState->currentPlan = 8;
    for (int32_t version : {11200, 10800}) {
        SCOPED_TRACE(version);
        DeleteDocumentObjects(doc);
        ASSERT_TRUE(Read(TemplateBytes(version)));
        ASSERT_EQ(CountObjects(Plan()), 1);
        Objex* group = Plan()->firstObject;
        EXPECT_EQ(group->type, kGroupObj);
        ASSERT_EQ(CountList(group->firstChild), 2);
        for (Objex* child = group->firstChild; child; child = child->next) {
            EXPECT_EQ(child->parent, group);
            EXPECT_EQ(child->layer, Plan());
            EXPECT_TRUE(IsObjectSelected(child));
            EXPECT_EQ(child->planBits, 8);
        }
        EXPECT_EQ(group->planBits, 8);
        EXPECT_EQ(CountObjects(doc->itsLayers->next), 0);  // not the layer of the file
        EXPECT_EQ(group->bounds3D.floatRight, 30.0f);  // the bounds take in both children
    }
    EXPECT_TRUE(library.alerts().empty());
}

TEST_F(TemplateFileTest, DefinitionReadStopsAtItsEndTag)
{
    Objex* part = MakeObject(kClosedPolygonObj, source->itsCurLayer, 4, 500.0f);
    Add(kOpenPolygonObj, source->itsCurLayer, 3);  // the tool's design, after 1999
    const Bytes file = TemplateBytes(11200, {part});
    // It was never on a layer, so the fixture's teardown would not free it.
    DeleteObj(part);

    scratch = CreateLayer("AttachDefLayer", 1, 1, nullptr);
    {
        // Both globals go back at the end of the block, so the second read of the same file runs
        // as a plain one.
        ScopedGlobal<uint8_t> definition(gReadingAttachmentDefinition, 1);
        ScopedGlobal<Layer*> layer(gAttachmentTempLayer, scratch);
        ASSERT_TRUE(Read(file));
    }
    ASSERT_EQ(CountObjects(scratch), 1);
    EXPECT_EQ(scratch->firstObject->firstPoint->position.x, 500.0f);
    EXPECT_EQ(CountObjects(Plan()), 0);

    // Read as a plain template it goes on past 1999.
    ASSERT_TRUE(Read(file));
    ASSERT_EQ(CountObjects(Plan()), 2);
    EXPECT_EQ(Plan()->firstObject->next->type, kOpenPolygonObj);
}

TEST_F(TemplateFileTest, ShapesOfA2DLibraryEntryHideTheirDimensions)
{
    Add(kDetailShapeObj, source->itsCurLayer);
    Add(kClosedPolygonObj, source->itsCurLayer);
    const Bytes file = TemplateBytes(11200);
    struct {
        std::optional<int32_t> entry;
        int32_t shapeFlags;
    } cases[] = {{1001, 1}, {1000, 0}, {std::nullopt, 0}};
    // The file is the same in each round and only the selected entry changes. The flag is expected
    // with the 2D entry alone, and just on the detail shape.
    for (const auto& c : cases) {
        DeleteDocumentObjects(doc);
        library.entry = c.entry;
        ASSERT_TRUE(Read(file));
        ASSERT_EQ(CountObjects(Plan()), 2);
        EXPECT_EQ(Plan()->firstObject->optionFlags, c.shapeFlags);
        EXPECT_EQ(Plan()->firstObject->next->optionFlags, 0);
    }
}

TEST_F(TemplateFileTest, ToolGroupsAreDroppedWhenA3DEntryIsSelected)
{
    Objex* group = AddGroup(source->itsCurLayer, 2);
    group->ownerToolID = 121;
    const Bytes file = TemplateBytes(11200);
    struct {
        std::optional<int32_t> entry;
        int kept;
    } cases[] = {{1000, 0}, {1001, 1}, {std::nullopt, 1}};
    for (const auto& c : cases) {
        DeleteDocumentObjects(doc);
        library.entry = c.entry;
        ASSERT_TRUE(Read(file));
        EXPECT_EQ(CountObjects(Plan()), c.kept);
    }
}

TEST_F(TemplateFileTest, CabinetGroupKeepsItsState)
{
    Objex* group = AddGroup(source->itsCurLayer, 1);
    group->subtype = kCabinetGroup;
    group->baseElevation = 14.0f;
    auto* state = new CabinetState{};
    state->kind = 77;
    group->typeData = state;
    ASSERT_TRUE(Read(TemplateBytes(11200)));
    ASSERT_EQ(CountObjects(Plan()), 1);
    Objex* read = Plan()->firstObject;
    EXPECT_EQ(read->subtype, kCabinetGroup);
    ASSERT_NE(read->typeData, nullptr);
    // 77 is a mark: the object read has a state of its own, so the value can only have come
    // through the file.
    EXPECT_EQ(static_cast<CabinetState*>(read->typeData)->kind, 77);
    EXPECT_EQ(read->baseElevation, 14.0f);
    EXPECT_EQ(CountList(read->firstChild), 1);
}

TEST_F(TemplateFileTest, OtherVersionsShowTheAlertAndReadNothing)
{
    Add(kClosedPolygonObj, source->itsCurLayer);
    const Bytes good = TemplateBytes(11200);
    for (int32_t version : {12000, 10600, 9000}) {
        SCOPED_TRACE(version);
        library.Clear();
        Bytes bytes = good;
        // Only the version is overwritten, highest byte first, and the rest stays a good file.
        // 10600 gives the bytes 0, 0, 0x29, 0x68.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(version >> (8 * (3 - i)));
        EXPECT_FALSE(Read(bytes));
        EXPECT_EQ(CountObjects(Plan()), 0);
        ASSERT_EQ(library.alerts().size(), 1u);
        EXPECT_EQ(library.alerts()[0].message, kBadTemplate);
        EXPECT_EQ(library.alerts()[0].informative,
                  "The file '" + path + "' might be damaged or created with a more recent version of Velmor! Domisto");
    }
    // A missing file fails without an alert: the one counted next is still from the last round.
    EXPECT_FALSE(TemplateFileRead((files.root() / "none.QTG").c_str()));
    EXPECT_EQ(library.alerts().size(), 1u);
}

TEST_F(TemplateFileTest, CutFilesAddNothingOrWholeObjects)
{
    AddGroup(source->itsCurLayer, 2);
    Add(kClosedPolygonObj, source->itsCurLayer, 5);
    const Bytes good = TemplateBytes(11200);
    ASSERT_TRUE(Read(TemplateBytes(11200, {}, false)));  // no end tag: read to the end
    EXPECT_EQ(CountObjects(Plan()), 2);
    // Every cut inside the objects; cuts inside the settings are sampled.
    const size_t objectsStart = 6 + 4 + kPaddedDocStateSize;
    // The step is 61 before objectsStart and 1 from there on. Length 0, the empty file, is
    // included and the whole file is not.
    for (size_t length = 0; length < good.size(); length += length < objectsStart ? 61 : 1) {
        DeleteDocumentObjects(doc);
        library.Clear();
        // A cut file may count as read or not. If it does, no object may be left without points;
        // if it does not, the plan stays empty and the alert is shown.
        if (Read(Bytes(good.begin(), good.begin() + length))) {
            for (Objex* o = Plan()->firstObject; o; o = o->next)
                EXPECT_GT(CountPoints(o), 0) << length;
        } else {
            EXPECT_EQ(CountObjects(Plan()), 0) << length;
            EXPECT_TRUE(library.ShowedAlert(kBadTemplate)) << length;
        }
    }
}

TEST_F(TemplateFileTest, SymbolHelpers)
{
    ScopedGlobal<DocumentModel*> current(gCurDocument, source);
    Layer* layer = source->itsCurLayer;
    // A 2D symbol of a fixed component (68) and of another code (55), each with
    // two pieces spanning x 10..40 and z 20..30.
    for (int16_t code : {68, 55}) {
        Objex symbol{};
        symbol.type = code;
        Objex* a = MakeObject(kClosedPolygonObj, layer, 4, 10.0f, 20.0f);
        Objex* b = MakeObject(kClosedPolygonObj, layer, 4, 30.0f, 20.0f);
        Append2DSymbolToParent(a, &symbol);
        Append2DSymbolToParent(b, &symbol);
        EXPECT_EQ(a->type, code);
        EXPECT_EQ(a->parent, &symbol);
        SelectObj(a, kSelect, 0);
        SelectObj(b, kSelect, 0);
        // The pair spans x 10..40 around 25, which becomes -15..15. Depth 20..30 is centred to
        // -5..5 for 68, while 55 gets its back edge at 0.
        Initialize2DSymbolObject(&symbol);
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(a, false, &box, false);
        GetObject3DBounds(b, false, &box, false);
        EXPECT_EQ(box.floatLeft, -15.0f) << code;
        EXPECT_EQ(box.floatRight, 15.0f) << code;
        EXPECT_EQ(box.floatBack, code == 68 ? -5.0f : 0.0f) << code;
        EXPECT_EQ(box.floatTop, -1.0f) << code;  // heights stay
        // The pieces point to a symbol on the stack, so they are freed before it goes out of
        // scope.
        DeleteObj(a);
        DeleteObj(b);
    }

    Objex parent{};
    Objex* group = MakeObject(kGroupObj, layer, 0);
    Objex* piece = MakeObject(kClosedPolygonObj, layer, 4);
    Objex* second = MakeObject(kClosedPolygonObj, layer, 4);
    Append3DSymbolToParent(group, &parent);
    Append3DSymbolToParent(piece, &parent);
    Append3DSymbolToParent(second, &parent);
    // The group is passed over, so the first piece heads the list. The 3D helper links pieces as
    // companions and leaves their type alone, where the 2D one makes them children and gives them
    // the parent's code.
    EXPECT_EQ(parent.firstCompanion, piece);
    EXPECT_EQ(piece->next, second);
    EXPECT_EQ(second->prev, piece);
    EXPECT_EQ(piece->type, kClosedPolygonObj);
    Append2DSymbolToParent(group, &parent);
    EXPECT_EQ(parent.firstChild, nullptr);
    for (Objex* o : {group, piece, second})
        DeleteObj(o);
}

}  // namespace
