// The cabinet tool around its builder: the cabinet taken from the host's
// design at start-up, the dimension edits, and the cabinet group given back,
// read by the host's own merge of a tool's result.

#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/bounds.h"
#include "engine/model/document_lists.h"
#include "engine/model/groups_floors.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "tests/tools/kistra/cabinet_fixture.h"
#include "tools/common/tool_result.h"
#include "tools/kistra/cabinet_editing.h"
#include "tools/kistra/cabinet_hub.h"
#include "tools/kistra/cabinet_start_up.h"

#include <unistd.h>

#include <string>

namespace {

// Exercises the tool's round trip with the host: a cabinet group is taken out of a design, edited,
// and written to a result file that the host's merge reads back. The helpers build host groups in
// whichever document gCurDocument names, so tests that use a second document switch that global
// before adding, building or merging. The cabinet taken from the host is remembered in globals,
// which SetUp and TearDown clear so that one test's cabinet can't become the next one's
// replacement target.
class CabinetToolTest : public CabinetTest {
public:
    void SetUp() override
    {
        CabinetTest::SetUp();
        ClearHostCabinet();
    }
    void TearDown() override
    {
        ClearHostCabinet();
        // A test that wrote no result is fine here: remove returns false for a file that doesn't
        // exist.
        std::filesystem::remove(resultPath());
        CabinetTest::TearDown();
    }

    Objex* AddSlab(float x1, float z1, float x2, float z2)
    {
        Layer* layer = gCurDocument->itsCurLayer;
        Objex* slab = CreateObject(kFloorObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                                   nullptr, nullptr, layer, nullptr);
        // Naming std::pair on the first corner gives the list its element type, which the bare
        // braces after it then take. The corners run round the rectangle without repeating the
        // first.
        for (const auto& [x, z] : {std::pair{x1, z1}, {x2, z1}, {x2, z2}, {x1, z2}})
            AppendPointToObject(CreatePointAt(x, 0, z, slab), slab);
        slab->param3 = 10.0f;
        AppendObjectToLayer(slab, layer);
        // Bounds come from the points, so they are updated after the corners are in.
        UpdateObjectBounds(slab);
        return slab;
    }
    // A host cabinet group of two slabs over x1..x2, z1..z2, with settings of
    // that length unless `withSettings` is false.
    Objex* AddCabinetGroup(float x1, float z1, float x2, float z2, float length, bool withSettings, bool selected,
                           int16_t subtype = kCabinetGroup)
    {
        // GroupSelectedObjects works on the current selection, so anything selected earlier would
        // end up in this group too.
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
        SelectObj(AddSlab(x1, z1, x2, z2), kSelect, 0);
        // The second slab covers half the depth of the first, so the group's extent and centre are
        // those of the first slab.
        SelectObj(AddSlab(x1, z1, x2, (z1 + z2) / 2), kSelect, 0);
        EXPECT_TRUE(GroupSelectedObjects());
        Objex* group = gGroupLeader;
        group->subtype = subtype;
        if (withSettings) {
            auto* s = new CabinetState{};
            s->kind = kBaseUnit;
            s->length = length;
            s->elevation = 7.0f;
            // The settings are allocated for this group alone and handed over through typeData;
            // nothing here deletes them.
            group->typeData = s;
        }
        group->planBits = 4;
        // Cleared again after grouping, so that `selected` alone decides the state the group is
        // left in.
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
        if (selected)
            SelectObj(group, kSelect, 0);
        return group;
    }
    // The process ID keeps test processes running side by side from writing to the same file.
    std::string resultPath() const { return "/tmp/kistra_result_" + std::to_string(getpid()) + ".azf"; }
};

TEST_F(CabinetToolTest, TheFirstSelectedCabinetWithSettingsIsTakenAndEverythingElseDeleted)
{
    struct Case {
        const char* name;
        // A function and not a ready ID, because object IDs exist only once the design has been
        // made inside the loop.
        std::function<uint32_t(CabinetToolTest&)> design;  // the ID expected taken, 0 none
        float length;
    };
    const Case cases[] = {
        {"two selected cabinets: the first",
         [](CabinetToolTest& t) {
             Objex* first = t.AddCabinetGroup(100, 40, 140, 60, 30, true, false);
             Objex* second = t.AddCabinetGroup(-50, -50, 0, 0, 50, true, false);
             SelectObj(first, kSelect, 0);
             SelectObj(second, kSelect, 0);
             return first->objectID;
         },
         30},
        {"one without settings before one with",
         [](CabinetToolTest& t) {
             Objex* bare = t.AddCabinetGroup(-50, -50, 0, 0, 0, false, false);
             Objex* taken = t.AddCabinetGroup(100, 40, 140, 60, 42, true, false);
             SelectObj(bare, kSelect, 0);
             SelectObj(taken, kSelect, 0);
             return taken->objectID;
         },
         42},
        {"an unselected cabinet and a selected other group",
         [](CabinetToolTest& t) {
             t.AddCabinetGroup(100, 40, 140, 60, 42, true, false);
             t.AddCabinetGroup(100, 40, 140, 60, 42, false, true, 12);
             return 0u;
         },
         0},
        {"no cabinet at all",
         [](CabinetToolTest& t) {
             t.AddSlab(0, 0, 10, 10);
             return 0u;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so the host cabinet and the state are reset here
        // for each case. The zeroed state also lets the cases that take nothing expect a length of
        // 0.
        ClearHostCabinet();
        state = CabinetState{};
        const uint32_t expected = c.design(*this);
        GetActiveCabinetFromAZF();
        EXPECT_EQ(TopLevelObjects(), 0) << "the tool keeps nothing the host sent";
        EXPECT_EQ(gActiveCabinetObject, expected != 0 ? 1 : 0);
        EXPECT_EQ(gPreviousCabinetID, expected);
        EXPECT_EQ(state.length, c.length);
        if (expected != 0) {
            EXPECT_EQ(gCabElevation, 7.0f);
            EXPECT_EQ(gPrevCabPlan, 4);
            // The taken cabinet spans 100..140 by 40..60, so its centre is (120, 50). The rival
            // cabinets are centred on (-25, -25), so taking the wrong one would show here.
            EXPECT_NEAR(gPrevCabCenterPt.floatH, 120.0f, 1e-3);
            EXPECT_NEAR(gPrevCabCenterPt.floatV, 50.0f, 1e-3);
        }
    }
}

TEST_F(CabinetToolTest, ADimensionIsClampedAndTheToeKicksDepthFollowsItsHeight)
{
    Build(kBaseUnit);
    SetCabinetDimension(kToeKickHeightField, 6.0f);
    EXPECT_EQ(state.toeKickHeight, 6.0f);
    // The toe kick's depth is half its height: 6 gives 3.
    EXPECT_EQ(state.toeKickDepth, 3.0f);
    // A base unit has no wall box: its depth is left as stored.
    SetCabinetDimension(kTopCabinetDepthField, -4.0f);
    EXPECT_EQ(state.topDepth, 0.0f);
    SetCabinetDimension(kTopCabinetDepthField, 1500.0f);
    EXPECT_EQ(state.topDepth, kLargestCabinetDimension);
    // The length reaches the pieces through the resize.
    SetCabinetDimension(kCabinetLengthField, 40.0f);
    // The box runs its length along x while the unit isn't turned, so its x extent shows that the
    // edit rebuilt the pieces and didn't just store a number.
    const Extent box = ExtentOf(Pieces(kBaseBoxPart).front());
    EXPECT_NEAR(box.x2 - box.x1, 40.0f, kNear);
}

TEST_F(CabinetToolTest, ControlsAreEnabledByTheUnitsKind)
{
    CabinetState oven{};
    oven.kind = kTallOvenUnit;
    // The backsplash is switched on, yet its height stays disabled below: for this field the
    // unit's kind outweighs the switch.
    oven.backsplashOn = 1;
    oven.drawersOn = 1;
    EXPECT_FALSE(CabinetDimensionEnabled(oven, kCounterHeightField));
    EXPECT_FALSE(CabinetDimensionEnabled(oven, kBackSplashHeightField));
    EXPECT_TRUE(CabinetDimensionEnabled(oven, kToeKickHeightField));
    EXPECT_TRUE(CabinetDimensionEnabled(oven, kApplianceElevField));
    EXPECT_FALSE(CabinetDimensionEnabled(oven, kStyleHeightField));
    // One door swaps the two sets of controls: the appliance elevation goes off and the style
    // height and width come on.
    oven.doorCount = 1;
    EXPECT_FALSE(CabinetDimensionEnabled(oven, kApplianceElevField));
    EXPECT_TRUE(CabinetDimensionEnabled(oven, kStyleHeightField));
    EXPECT_TRUE(CabinetDimensionEnabled(oven, kStyleWidthField));
    CabinetState wall{};
    wall.kind = kBaseAndWallUnit;
    EXPECT_TRUE(CabinetDimensionEnabled(wall, kTopCabinetElevField));
    wall.kind = kBaseUnit;
    EXPECT_FALSE(CabinetDimensionEnabled(wall, kTopCabinetElevField));
}

// The tool's result read by the host's merge: the cabinet groups the
// design then holds.
std::vector<Objex*> MergeIntoHost(const std::string& path, DocumentModel* host)
{
    // The merge goes into the current document. The host is left current on return, so the callers
    // put the fixture's document back themselves.
    gCurDocument = host;
    EXPECT_TRUE(PlugOutFileRead(path.c_str()));
    std::vector<Objex*> groups;
    for (Layer* layer = host->itsLayers; layer; layer = layer->next)
        for (Objex* o = layer->firstObject; o; o = o->next)
            if (o->type == kGroupObj && o->subtype == kCabinetGroup)
                groups.push_back(o);
    // Groups come in layer order, then in object order within the layer; a group the merge
    // appended to the same layer is therefore last.
    return groups;
}

TEST_F(CabinetToolTest, AReplacedCabinetComesBackTurnedOntoTheOldCentreWithItsPlanBits)
{
    DocumentModel* host = NewDocument();
    ASSERT_TRUE(host);
    // AddCabinetGroup builds in the current document, so the host has to be current here and the
    // fixture's own document again before Build.
    gCurDocument = host;
    Objex* old = AddCabinetGroup(280, 180, 320, 220, 30, true, true);
    const uint32_t oldID = old->objectID;

    gCurDocument = doc;
    Build(kBaseUnit, 0, [](CabinetState& s) { s.angle = 90.0f; s.elevation = 12.0f; });
    const float length = state.length;
    const float depth = state.depth;
    // Set by hand in place of a start-up read: the old group's ID, and the centre of its 280..320
    // by 180..220 extent, which is (300, 200).
    gPreviousCabinetID = oldID;
    gPrevCabCenterPt = FloatPoint{300.0f, 200.0f};
    gPrevCabPlan = 5;
    gPlugInputVersion = 12000;
    ASSERT_TRUE(KistraFileWriteToHub(resultPath().c_str(), kKistraAuxletID));

    const std::vector<Objex*> groups = MergeIntoHost(resultPath(), host);
    ASSERT_EQ(groups.size(), 1u) << "the old cabinet is removed";
    Objex* back = groups.front();
    EXPECT_NE(back->objectID, oldID);
    ASSERT_NE(back->typeData, nullptr);
    EXPECT_NE(back->typeData, static_cast<void*>(gCurCabinetState)) << "the group owns its settings";
    const auto* settings = static_cast<const CabinetState*>(back->typeData);
    EXPECT_EQ(settings->angle, 90.0f);
    EXPECT_EQ(settings->length, length);
    EXPECT_EQ(back->baseElevation, 12.0f);
    EXPECT_EQ(back->planBits, 5);
    for (const Objex* piece = back->firstChild; piece; piece = piece->next)
        EXPECT_EQ(piece->type, kCabinetPieceObj);
    // Turned a quarter: the length now runs along z, round the old centre.
    UpdateObjectBounds(back);
    const Float3DRect& b = back->bounds3D;
    // Bounds are in plan units, so extents are divided by Unit() to compare with inches, while the
    // centre is compared with the plan position directly.
    EXPECT_NEAR((b.floatFront - b.floatBack) / Unit(), length, 0.01f);
    // A lower limit only, as parts may reach out beyond the box's depth, which lies along x after
    // the quarter turn.
    EXPECT_GT((b.floatRight - b.floatLeft) / Unit(), depth - 0.01f);
    EXPECT_NEAR((b.floatBack + b.floatFront) / 2, 200.0f, 0.5f);
    gCurDocument = doc;
}

TEST_F(CabinetToolTest, ANewCabinetComesBackAtTheWorkingElevationRemovingNothing)
{
    DocumentModel* host = NewDocument();
    ASSERT_TRUE(host);
    gCurDocument = host;
    // Selected in the host but never read by the tool, so no previous ID is recorded and the merge
    // has nothing to replace.
    AddCabinetGroup(280, 180, 320, 220, 30, true, true);

    gCurDocument = doc;
    settings->workingElevation = 24.0f;
    // The working elevation is picked up here, while it is still 24. Zeroing it first would give
    // the new cabinet an elevation of 0.
    ForceKistraStartUpSettings(settings);
    settings->workingElevation = 0.0f;  // the window's floor
    Build(kBaseUnit);
    gPlugInputVersion = 12000;
    ASSERT_TRUE(KistraFileWriteToHub(resultPath().c_str(), kKistraAuxletID));
    EXPECT_EQ(state.elevation, 24.0f);

    const std::vector<Objex*> groups = MergeIntoHost(resultPath(), host);
    ASSERT_EQ(groups.size(), 2u) << "nothing of the host's is removed";
    Objex* back = groups.back();
    EXPECT_EQ(back->baseElevation, 24.0f);
    EXPECT_EQ(static_cast<const CabinetState*>(back->typeData)->angle, 0.0f);
    UpdateObjectBounds(back);
    EXPECT_NEAR((back->bounds3D.floatLeft + back->bounds3D.floatRight) / 2, 0.0f, 0.01f) << "at the plan origin";
    gCurDocument = doc;
}

TEST_F(CabinetToolTest, AResultThatCannotBeWrittenLeavesTheCabinetToWorkOn)
{
    Build(kBaseUnit, 0, [](CabinetState& s) { s.angle = 45.0f; });
    // Counted before the write, so the check afterwards shows that the failed write put the same
    // number of pieces back.
    const size_t pieces = Pieces(kBaseBoxPart).size();
    gPlugInputVersion = 12000;
    EXPECT_FALSE(KistraFileWriteToHub("/nonexistent-folder/data.azf", kKistraAuxletID));
    EXPECT_EQ(Pieces(kBaseBoxPart).size(), pieces) << "the pieces are loose again, not in a group";
    // The 45 degree turn has to survive the failure too, or a second try would write an unturned
    // cabinet.
    EXPECT_EQ(state.angle, 45.0f);
}

}  // namespace
