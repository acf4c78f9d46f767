// The terrain tool's context menus: a contour line's one conversion item (or
// none), the background menu's elevation labels, no item that starts
// another tool, the slider's one elevation item; and the plan actions they
// send.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include <QMainWindow>
#include "shell/core/plan_view_actions.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain_context_menus.h"
#include "tools/terravel/terrain_sheets.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "engine/model/dispatch.h"
#include "engine/model/top_level_commands.h"

#include <QCheckBox>
#include <QLineEdit>
#include "shell/core/edit_sheets.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the menus in two ways. Some tests build a menu for an object and compare its titles and
// tags without triggering it. The others put the terrain tool's functions in place of the
// engine's, open a design, make its model the current document and send actions by name, as a menu
// would. The undo replacements also show which steps were stored and when.
class TerrainMenusTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        NewDocument();
        gShellServices.IsLiveViewVisible = [] { return false; };
    }
    void TearDown() override
    {
        DeleteLayerObjects(gCurDocument->itsCurLayer);
        HostTest::TearDown();
    }
    Objex* Line(int points, bool closed)
    {
        Objex* line = nullptr;
        // The points zigzag: (0, 0), (100, 40), (200, 0). The first call passes null and step 1 to
        // start the line, the later ones step 2 to extend it.
        for (int i = 0; i < points; ++i)
            line = BuildPoly(line, 100.0f * i, 0.0f, 40.0f * (i % 2), gCurDocument->itsCurLayer, line ? 2 : 1, true);
        BuildPoly(line, 0, 0, 0, gCurDocument->itsCurLayer, 3, true);
        line->type = kTopoLineObj;
        line->closed = closed ? 1 : 0;
        return line;
    }
    // Each item's title and tag; a submenu as its title with tag -1.
    static std::vector<std::pair<QString, int>> Items(const QMenu* menu)
    {
        std::vector<std::pair<QString, int>> items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items.emplace_back(action->text(), action->menu() ? -1 : action->data().toInt());
        return items;
    }
    // The menu is built without a parent, so the unique_ptr owns it. The result is null when the
    // object has nothing to offer.
    std::unique_ptr<QMenu> MenuFor(Objex* object)
    {
        ClickInfo click;
        click.hitObject = object;
        return std::unique_ptr<QMenu>(TerravelObjectContextMenuWithClickInfo(&click, nullptr));
    }
};

TEST_F(TerrainMenusTest, AContourLineOffersOneConversionOrNothing)
{
    EXPECT_EQ(MenuFor(Line(2, false)), nullptr) << "a two-point open line";
    // The same two points, once closed, do get the item: what counts is whether the line is
    // closed, and the number of points does not rule it out.
    const auto closed = MenuFor(Line(2, true));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(Items(closed.get()), (std::vector<std::pair<QString, int>>{{"Convert to Building Pad", 20001}}));
    Objex* pad = Line(4, true);
    // The subtype alone makes this line a pad and turns the offer round, from tag 20001 to 20000.
    pad->subtype = kBuildingPadSubtype;
    const auto padMenu = MenuFor(pad);
    ASSERT_NE(padMenu, nullptr);
    EXPECT_EQ(Items(padMenu.get()), (std::vector<std::pair<QString, int>>{{"Convert to Topography Contour", 20000}}));
    // Building the menu also records the id of the object under the click.
    EXPECT_EQ(gContextFoundObj, pad->objectID);
}

TEST_F(TerrainMenusTest, ACabinetGetsOnlyMoveToPlan)
{
    Objex* cabinet = BuildLine(0, 0, 10, 10, gCurDocument->itsCurLayer, true);
    cabinet->type = kCabinetPieceObj;
    const auto menu = MenuFor(cabinet);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(menu.get()), (std::vector<std::pair<QString, int>>{{"Move to Plan", -1}}));
}

TEST_F(TerrainMenusTest, TheBackgroundMenuShowsTheElevationLabelsItem)
{
    const std::unique_ptr<QMenu> menu(TerravelBaseContextMenu(nullptr));
    const auto items = Items(menu.get());
    // Items leaves out separators, so the eleven and the index 3 below count real entries only.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[3], (std::pair<QString, int>{"Show Topography Elevations", 5415}));
}

TEST_F(TerrainMenusTest, TheSliderMenuHasOneElevationItem)
{
    // This flag picks the title: 1 gives the working elevation, 0 the plain elevation. Either way
    // there is one item with tag 0.
    CurrentDocState()->elevationSelectionState.ssStateFresh = 1;
    std::unique_ptr<QMenu> menu(TerravelElevationSliderContextMenu(nullptr));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(menu.get()), (std::vector<std::pair<QString, int>>{{"Set Working Elevation...", 0}}));
    CurrentDocState()->elevationSelectionState.ssStateFresh = 0;
    menu.reset(TerravelElevationSliderContextMenu(nullptr));
    EXPECT_EQ(Items(menu.get()), (std::vector<std::pair<QString, int>>{{"Set Elevation...", 0}}));
}

TEST_F(TerrainMenusTest, ThePlanViewTakesTheTerrainActions)
{
    // Must be in place before an action is sent, because the plan view hands the terrain tool's
    // actions to this function.
    const ScopedReplacement<bool(QDVDocumentView&, std::string_view, int32_t)> actions(
        PerformToolPlanAction, &TerravelPerformToolPlanAction);
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    ASSERT_TRUE(ShowPlanMiddle(design->windowController()));
    // Line builds on the current document's layer, so the switch has to come before it. Otherwise
    // the action would find nothing in the new design.
    gCurDocument = design->documentModel();
    Objex* line = Line(3, false);
    SelectObj(line, kSelect, 0);
    // The setting is global and outlives the document, so it is kept here and put back at the end.
    const uint8_t shown = gTopoSettings.showTopoElevations;
    // Conversion works on the selection, and the tag gives the direction: 20001 makes a pad.
    EXPECT_TRUE(SendActionToFirstResponder("convertToTopoType:", 20001));
    EXPECT_TRUE(IsBuildingPad(line));
    EXPECT_TRUE(SendActionToFirstResponder("toggleTopographyElevations:", 5415));
    EXPECT_NE(gTopoSettings.showTopoElevations, shown);
    EXPECT_EQ(UndoActionName(), "Topography Elevations");
    gTopoSettings.showTopoElevations = shown;
}

TEST_F(TerrainMenusTest, CuttingOnlyWallsLeavesTheGridAndCuttingALineUpdatesItBeforeTheStep)
{
    // Static, because the replacement below is a lambda without captures. It is cleared at the
    // start since it survives the test.
    static std::vector<int> sStaleAtUndo;
    sStaleAtUndo.clear();
    const ScopedReplacement<int(const char*)> undo(StoreUndo, [](const char* name) {
        // Notes the grid flag at the moment the Cut step is stored, which proves the order: if the
        // line marked the grid only afterwards, 0 would be noted. Steps with other names are
        // ignored.
        if (std::string(name) == "Cut")
            sStaleAtUndo.push_back(gTopoGridNeedsUpdate);
        return 1;
    });
    const ScopedReplacement<bool(QDVDocumentView&, std::string_view, int32_t)> actions(
        PerformToolPlanAction, &TerravelPerformToolPlanAction);
    const ScopedReplacement<void(Objex*, int32_t, intptr_t)> topLevel(TopLevelObject, &TerrainTopLevelObject);
    QDVDocument* design = documents->newDocument();
    ASSERT_TRUE(ShowPlanMiddle(design->windowController()));
    gCurDocument = design->documentModel();
    Objex* wall = BuildLine(0, 0, 100, 0, gCurDocument->itsCurLayer, true);
    wall->type = kWallObj;
    SelectObj(wall, kSelect, 0);
    // Starting from 0, the wall's cut must leave the flag alone. The line's cut then has to raise
    // it, which gives the expected 0 and 1.
    gTopoGridNeedsUpdate = 0;
    ASSERT_TRUE(SendActionToFirstResponder("cut:", 0));
    Objex* line = Line(3, false);
    SelectObj(line, kSelect, 0);
    ASSERT_TRUE(SendActionToFirstResponder("cut:", 0));
    EXPECT_EQ(sStaleAtUndo, (std::vector<int>{0, 1})) << "the wall leaves the grid; the line marks it first";
}

TEST_F(TerrainMenusTest, MovingAnythingUpdatesTheTerrainAndRotatingAWallAfterANudgedLineDoesNot)
{
    // Undo storage is replaced by a stub that reports success, as only the grid flag matters in
    // this test.
    const ScopedReplacement<int(const char*)> undo(StoreUndo, [](const char*) { return 1; });
    const ScopedReplacement<bool(QDVDocumentView&, std::string_view, int32_t)> actions(
        PerformToolPlanAction, &TerravelPerformToolPlanAction);
    const ScopedReplacement<void()> done(SheetEditDone, &TerravelSheetEditDone);
    const ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> selected(SelectedObject, &TerrainSelectedObject);
    QDVDocument* design = documents->newDocument();
    QDVWindowController* controller = design->windowController();
    ASSERT_TRUE(ShowPlanMiddle(controller));
    gCurDocument = design->documentModel();
    Objex* wall = BuildLine(0, 0, 100, 0, gCurDocument->itsCurLayer, true);
    wall->type = kWallObj;
    SelectObj(wall, kSelect, 0);

    gTopoGridNeedsUpdate = 0;
    ASSERT_TRUE(SendActionToFirstResponder("moveObjects:", 0));
    auto* move = LastSheetOn<TerrainMoveObjectsController>(controller->window());
    ASSERT_NE(move, nullptr);
    // The sheet gets a real distance, so that OK performs a move.
    move->horizDistText()->setText(QStringLiteral("12"));
    move->dismissSheet(SheetController::kOKTag);
    EXPECT_EQ(gTopoGridNeedsUpdate, 1) << "a moved wall too";

    // Both flags are set by hand. The grid starts up to date, and the hit flag left over from a
    // line must not make the rotation of a wall count as a change to the terrain.
    gTopoGridNeedsUpdate = 0;
    gTopoLineHit = 1;  // left by a nudge of a contour line
    ASSERT_TRUE(SendActionToFirstResponder("rotateObjects:", 0));
    auto* rotate = LastSheetOn<TerrainRotateObjectsController>(controller->window());
    ASSERT_NE(rotate, nullptr);
    rotate->angleText()->setText(QStringLiteral("45"));
    rotate->dismissSheet(SheetController::kOKTag);
    EXPECT_EQ(gTopoGridNeedsUpdate, 0);
}

TEST_F(TerrainMenusTest, TheTraceSheetStoresOnlyAChangeAndStretchTakesTheField)
{
    static std::vector<std::string> sNames;
    sNames.clear();
    const ScopedReplacement<int(const char*)> undo(StoreUndo, [](const char* name) {
        // Steps named with a single space are left out, so the list holds only properly named
        // ones.
        if (std::string(name) != " ")
            sNames.emplace_back(name);
        return 1;
    });
    QDVDocument* design = documents->newDocument();
    ASSERT_TRUE(ShowPlanMiddle(design->windowController()));
    gCurDocument = design->documentModel();
    // Fixed starting values, so that OK on the untouched sheet has nothing to store.
    CurrentDocState()->traceImageScaleH = CurrentDocState()->traceImageScaleV = 1.0f;
    gTopoSettings.traceStretchHorizontal = 0;
    auto* sheet = TerrainTraceImageScaleController::newTraceImageScaleSheetForParent(design->windowController()->window());
    ASSERT_NE(sheet, nullptr);
    sheet->dismissSheet(SheetController::kOKTag);
    EXPECT_TRUE(sNames.empty()) << "unchanged";

    // The first sheet was dismissed, so the second half works on a new one.
    sheet = TerrainTraceImageScaleController::newTraceImageScaleSheetForParent(design->windowController()->window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // Clicks six pixels from the left edge at half height, on the box itself. The middle of a wide
    // check box can lie beyond its label, where a click does nothing.
    QTest::mouseClick(sheet->windowHandle(), Qt::LeftButton, {},
                      sheet->stretchHorButton()->mapTo(sheet, QPoint(6, sheet->stretchHorButton()->height() / 2)));
    // Stretching fixes the horizontal scale, so its field is locked while the vertical one can
    // still be edited.
    EXPECT_FALSE(sheet->horScaleText()->isEnabled());
    EXPECT_TRUE(sheet->verScaleText()->isEnabled());
    sheet->dismissSheet(SheetController::kOKTag);
    EXPECT_EQ(gTopoSettings.traceStretchHorizontal, 1);
    // Just one name in the list: the unchanged sheet added none and the changed one added a single
    // step.
    EXPECT_EQ(sNames, std::vector<std::string>{"Topography Trace Image Properties"});
    // The setting is global, so it is switched off again for later tests.
    gTopoSettings.traceStretchHorizontal = 0;
}

}  // namespace
