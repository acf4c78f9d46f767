/*
 * Runs editing commands through the engine's own layer walkers while terrain handlers stand in for
 * its object hooks. The fixture installs those handlers for the length of a test, so a call such
 * as TopLevelObjectAllLayers ends up in terrain code for the objects it visits. Results come back
 * through the objects and through globals: gTopoLineHit says that terrain was touched,
 * gDeletionList holds the IDs booked for the host, and gTopoGridNeedsUpdate marks a stale grid.
 * Because these globals outlast a call, tests reset them before the step they check.
 */
#include "tests/tools/terravel/terrain/terrain_fixture.h"
#include "tools/common/deletion_list.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain/topo_commands.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/conversion.h"
#include "engine/model/dispatch.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/selection_summary.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"

#include <vector>

namespace {

class TopoCommandTest : public TerrainFixture {
protected:
    // Empties the global deletion list, so Booked() returns only what the running test has added.
    void SetUp() override
    {
        TerrainFixture::SetUp();
        DisposeDeletionList();
    }
    std::vector<uint32_t> Booked()
    {
        std::vector<uint32_t> ids;
        for (DeletionListEntry* e = gDeletionList; e; e = e->next)
            ids.push_back(e->objectID);
        return ids;
    }
    // Clears gTopoLineHit before sending the command, so the flag afterwards reflects this one
    // call and not an earlier one.
    void OnSelection(int32_t command, intptr_t parameter)
    {
        gTopoLineHit = 0;
        SelectedObjectAllLayers(gCurDocument->itsLayers, 1, command, parameter);
    }

    // The replacements are members, so they are in place before SetUp runs and last until the
    // fixture is destroyed.
    ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> selected_{SelectedObject, &TerrainSelectedObject};
    ScopedReplacement<void(Objex*, int32_t, intptr_t)> topLevel_{TopLevelObject, &TerrainTopLevelObject};
    ScopedReplacement<bool(int16_t, Objex*)> oriented_{ToolIsPointOriented, &TerrainToolIsPointOriented};
    ScopedReplacement<void()> render_{RenderAllLayers, &TerrainRenderAllLayers};
};

TEST_F(TopoCommandTest, NudgingMarksTheTerrainOnlyWhenATerrainLineMoves)
{
    Objex* house = BuildRect(0, 0, 100, 100, Floor(), true);
    // Turns the rectangle into a wall, an object that can be nudged but is not terrain, so the
    // flag must stay clear.
    house->type = kWallObj;
    SelectObj(house, kSelect, 0);
    OnSelection(kNudgeUpCommand, reinterpret_cast<intptr_t>(&Settings()));
    EXPECT_FALSE(gTopoLineHit);

    SelectObj(house, kDeselect, 0);
    // A slope section counts as terrain for this flag just as a contour line does.
    Objex* section = OfType(kSlopeLotSectionObj, 0);
    SelectObj(section, kSelect, 0);
    OnSelection(kNudgeLeftCommand, reinterpret_cast<intptr_t>(&Settings()));
    EXPECT_TRUE(gTopoLineHit);

    SelectObj(section, kDeselect, 0);
    Objex* line = Contour({{0, 0}, {100, 0}}, 5.0f);
    SelectObj(line, kSelect, 0);
    OnSelection(kUnsmoothObjectsCommand, 0);
    EXPECT_TRUE(gTopoLineHit);
}

TEST_F(TopoCommandTest, TheElevationCommandGivesALineANewElevationAndKeepsItsBase)
{
    Objex* line = Contour({{0, 0}, {100, 0}}, 5.0f);
    line->baseElevation = 3.0f;
    line->followsTerrain = 1;
    SelectObj(line, kSelect, 0);
    const ScopedGlobal<float> elevation(gBaseElevation, 10.0f);
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kSetElevationCommand, 0);
    // The entered 10 arrives as 120, twelve times as much, and is then converted to screen units.
    // It goes into penWidth, which is why baseElevation still holds 3 below.
    EXPECT_FLOAT_EQ(line->penWidth, ConvertWorldToScreen(120.0f, &Settings(), false));
    EXPECT_FLOAT_EQ(line->baseElevation, 3.0f);
    EXPECT_FALSE(line->followsTerrain);
    EXPECT_TRUE(gObjectElevChanged);
}

TEST_F(TopoCommandTest, DeletingAndCuttingBookTerrainObjectsForTheHost)
{
    Objex* excavation = OfType(kExcavationObj, 0);
    const uint32_t excavationID = excavation->objectID;
    Objex* line = Contour({{0, 0}, {100, 0}}, 5.0f);
    const uint32_t lineID = line->objectID;
    Objex* house = OfType(kWallObj, 0);
    SelectObj(excavation, kSelect, 0);
    SelectObj(house, kSelect, 0);
    // Reset by hand, since these commands do not go through OnSelection.
    gTopoLineHit = 0;
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kDeleteObjectsCommand, 0);
    // The wall is deleted as well but not booked. The excavation is booked, yet it does not count
    // as a hit terrain line.
    EXPECT_EQ(Booked(), std::vector<uint32_t>{excavationID});
    EXPECT_FALSE(gTopoLineHit);

    SelectObj(line, kSelect, 0);
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kCutObjectsCommand, 0);
    // The list is not emptied between the two commands, so the cut line is appended after the
    // excavation.
    EXPECT_EQ(Booked(), (std::vector<uint32_t>{excavationID, lineID}));
    EXPECT_TRUE(gTopoLineHit);
    EXPECT_EQ(Floor()->firstObject, nullptr);
}

TEST_F(TopoCommandTest, TheEditLevelDecidesWhetherAMarqueeTakesPointsOrTheLine)
{
    const ScopedGlobal<int16_t> tool(gCurTool, 200);
    for (intptr_t level : {0, 1}) {
        Objex* line = Contour({{0, 0}, {100, 0}, {200, 0}}, 5.0f);
        line->optionValue = level;
        const int32_t h = static_cast<int32_t>(ZoomF(0.0f));
        // A box of 5 to each side around the first point only; the points at 100 and 200 lie
        // outside it.
        const RECT around{h - 5, -5, h + 5, 5};
        SelectObjectInRect(line, &around, kSelect, 0);
        int selected = 0;
        for (Poinz* p = line->firstPoint; p; p = p->next)
            selected += p->selected;
        // At level 0 touching one point selects the whole line, so all 3 points are marked. At
        // level 1 only the point inside the box is.
        EXPECT_EQ(selected, level == 0 ? 3 : 1) << level;
        DeleteObj(line);
    }
}

TEST_F(TopoCommandTest, TheRebuildRegeneratesAStaleGridOnlyWhenTheSettingsAskForIt)
{
    // A plot of 4800 with a spacing of 100 has 48 cells and therefore 49 nodes a side, with node
    // (24, 24) in the centre.
    UsePlot(2400.0f, 100.0f);
    gForceTopoSetup = 1;
    SetupTopoGrid();
    gForceTopoSetup = 0;
    // The value 7 is a marker: the contours below cannot give it at the centre, so finding it
    // there later means the grid was not regenerated.
    std::fill(gTopographyGrid, gTopographyGrid + 49 * 49, 7.0f);
    Contour({{-2400, -1200}, {2400, -1200}}, 0.0f);
    Contour({{-2400, 1200}, {2400, 1200}}, 100.0f);
    gTopoGridNeedsUpdate = 1;
    gTopoSettings.generateWhenNeeded = 0;
    RenderAllLayers();
    EXPECT_EQ(Node(24, 24), 7.0f);
    EXPECT_TRUE(gTopoGridNeedsUpdate);

    gTopoSettings.generateWhenNeeded = 1;
    RenderAllLayers();
    // The centre lies halfway between the contours at z -1200 and 1200, so it gets the mean of 0
    // and 100.
    EXPECT_FLOAT_EQ(Node(24, 24), 50.0f);
    EXPECT_FALSE(gTopoGridNeedsUpdate);
    // One call over both renders shows that the first one did not start a generation.
    EXPECT_EQ(shell.CountCalls("InitializeTopoProgressIndicator"), 1);
}

TEST_F(TopoCommandTest, ConvertingToTopographyMakesAClosedLineOnTheCurrentPlan)
{
    Settings().currentPlan = 2;
    Settings().workingElevation = 5.0f;
    Objex* single = BuildPoly(nullptr, 0, 0, 0, Floor(), 1, true);
    shell.Clear();
    TerrainConvertObjectType(single, 10075);
    EXPECT_NE(single->type, kTopoLineObj);
    EXPECT_EQ(shell.CountCalls("Refresh"), 0);

    Objex* shape = BuildRect(0, 0, 100, 50, Floor(), true);
    // A nonzero subtype, so the check for 0 below proves that the conversion resets it.
    shape->subtype = 4;
    TerrainConvertObjectType(shape, 10075);
    EXPECT_EQ(shape->type, kTopoLineObj);
    EXPECT_TRUE(shape->closed);
    EXPECT_EQ(shape->subtype, 0);
    EXPECT_FLOAT_EQ(shape->penWidth, ConvertWorldToScreen(5.0f, &Settings(), false));
    EXPECT_EQ(shape->planBits, 2);

    // Any other command converts nothing.
    Objex* other = BuildRect(0, 0, 100, 50, Floor(), true);
    const int16_t type = other->type;
    TerrainConvertObjectType(other, 10050);
    EXPECT_EQ(other->type, type);
    EXPECT_EQ(other->planBits, 2);
}

TEST_F(TopoCommandTest, TheElevationPaneShowsALinesElevationAndAnExcavationsBase)
{
    Objex* line = Contour({{0, 0}, {100, 0}}, 120.0f);
    line->baseElevation = 9.0f;
    SelectionState40 state;
    ClearSelectionState40(&Settings(), &state);
    TerrainUpdateSelectionState40(&state, line);
    // A contour shows its penWidth of 120 converted to world units; its baseElevation of 9 is
    // ignored.
    EXPECT_FLOAT_EQ(state.ssBaseElevationValue, ConvertScreenToWorld(120.0f, &Settings(), false));
    EXPECT_FALSE(state.ssStateFresh);

    Objex* excavation = OfType(kExcavationObj, 0);
    excavation->baseElevation = -30.0f;
    ClearSelectionState40(&Settings(), &state);
    TerrainUpdateSelectionState40(&state, excavation);
    // An excavation shows baseElevation as stored, with no conversion.
    EXPECT_FLOAT_EQ(state.ssBaseElevationValue, -30.0f);
    // Two different elevations: no one value to show.
    TerrainUpdateSelectionState40(&state, line);
    EXPECT_FALSE(state.ssBaseElevation);
}

}  // namespace
