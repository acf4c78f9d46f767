/*
 * Tests how the inspector decides what to show: which objects have properties, which kinds share a
 * pane, which pane type a tool leads to, and how a walk over the selection ends in a pane or in
 * plain text. Most tests build objects in the model, call updatePropertiesState and then read
 * currentPaneView, where null stands for the text. The walk leaves its tally in the global
 * gCurPropertiesObjectCount, which drops to 0 when the selected kinds cannot share a pane. The
 * last test covers the panel window's own position and size.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/model/deleting.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/tracking_context.h"
#include "shell/inspectors/inspector_tables.h"
#include "shell/inspectors/wall_panes.h"

#include <QLabel>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST_F(InspectorTest, ObjectsHavePropertiesByTheirKind)
{
    struct Case {
        int16_t type;
        int32_t subtype;
        bool has;
    };
    // The type alone does not decide: components of subtype 83 and 138 have properties while 84
    // has none, and a detail shape loses them at subtype 112.
    const Case cases[] = {
        {kWallObj, 0, true},        {kFloorObj, 0, true},         {kTopoLineObj, 0, true},
        {kLotSlopeArrowObj, 0, true}, {kSlopeLotSectionObj, 0, true}, {kComponentObj, 83, true},
        {kComponentObj, 138, true}, {kComponentObj, 84, false},   {kDetailShapeObj, 112, false},
        {kDetailShapeObj, 0, true}, {kRectangleObj, 0, false},    {kPointLightObj, 0, true},
    };
    for (const Case& c : cases) {
        Objex* o = Make(c.type, {{0, 0}}, false, c.subtype);
        EXPECT_EQ(objectHasProperties(o), c.has) << c.type << "/" << c.subtype;
    }
    EXPECT_FALSE(objectHasProperties(nullptr));
    // An imported solid of a cabinet has none; alone it has.
    Objex* solid = Make(kImportedSolidObj, {{0, 0}}, false);
    EXPECT_TRUE(objectHasProperties(solid));
}

TEST_F(InspectorTest, PaneTypesAreSharedByFloorsAndByLights)
{
    EXPECT_TRUE(isCommonPropertyTypes(12, 12));
    // Different kinds can share a pane, as 13 and 48 do, but neighbouring numbers need not, as 13
    // and 12 show.
    EXPECT_TRUE(isCommonPropertyTypes(13, 48));
    EXPECT_TRUE(isCommonPropertyTypes(79, 152));
    EXPECT_FALSE(isCommonPropertyTypes(13, 12));
    EXPECT_FALSE(isCommonPropertyTypes(82, 83));
    // Each pair is a tool and the pane type it leads to. Several tools may lead to one type, as
    // 7050 and 7507 both give 12.
    const std::pair<int32_t, int32_t> tools[] = {{200, 0},     {7050, 12},  {7507, 12},  {7104, 7102},
                                                 {7705, 7705}, {7511, 30},  {7515, 62},  {208, 138}};
    for (const auto& [tool, pane] : tools) {
        // Cleared on each pass because the lookup also sets this flag, even for tool 200, whose
        // pane type is 0.
        gToolProperties = 0;
        EXPECT_EQ(getToolPropertyType(tool), pane) << tool;
        EXPECT_EQ(gToolProperties, 1);
    }
}

TEST_F(InspectorTest, TheEngineRefreshReachesThePanelInPlaceOfTheStandIn)
{
    ASSERT_EQ(app->panel(AppController::kInspector), inspector);
    Wall();
    // Drops the calls recorded so far, so the zero expected below speaks only for the refresh that
    // follows.
    shell.Clear();
    gShellServices.UpdatePropertiesState(1);
    EXPECT_EQ(inspector->currentPaneView(), inspector->pane(PaneClass::kWallObject)->inspectorView());
    EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), 0);
}

// What the walk of a selection shows: a pane, the tool's pane or the text.
TEST_F(InspectorTest, TheSelectionWalkChoosesOnePaneOrNone)
{
    const auto wallObjectPane = [&] { return inspector->pane(PaneClass::kWallObject)->inspectorView(); };
    const auto wallToolPane = [&] { return inspector->pane(PaneClass::kWallTool)->inspectorView(); };

    // Nothing selected with the arrow: the text at the height from load.
    inspector->updatePropertiesState(true);
    EXPECT_EQ(inspector->currentPaneView(), nullptr);
    EXPECT_EQ(inspector->parentView()->height(), inspector->defaultViewRect().height());

    // A wall with only single points selected feeds nothing: the tool's pane.
    gCurTool = kExteriorWallTool;
    Objex* wall = Make(kWallObj, {{0, 0}, {100, 0}, {200, 0}}, false);
    // The first and third points are selected but not the one between them, so neither segment has
    // both ends selected and the count stays 0.
    wall->firstPoint->selected = 1;
    wall->firstPoint->next->next->selected = 1;
    inspector->updatePropertiesState(true);
    EXPECT_EQ(inspector->currentPaneView(), wallToolPane());
    EXPECT_EQ(gCurPropertiesObjectCount, 0);

    // Its two segments once the middle point is selected too.
    wall->firstPoint->next->selected = 1;
    inspector->updatePropertiesState(true);
    EXPECT_EQ(inspector->currentPaneView(), wallObjectPane());
    // The walk counts wall segments, not walls: three selected points in a row make two.
    EXPECT_EQ(gCurPropertiesObjectCount, 2);
    EXPECT_EQ(inspector->parentView()->height(), wallObjectPane()->height());

    // A floor after it: the kinds do not share a pane.
    Objex* floor = Make(kFloorObj, {{0, 0}, {10, 0}, {10, 10}}, true);
    inspector->updatePropertiesState(true);
    // The wall tool is still current, but a clash of kinds shows the text and does not fall back
    // to the tool's pane.
    EXPECT_EQ(inspector->currentPaneView(), nullptr);
    EXPECT_EQ(gCurPropertiesObjectCount, 0);
    (void)floor;
}

TEST_F(InspectorTest, KindsWithoutAPaneShowTheText)
{
    // With this tool current, a wrong fall back to the tool's pane would give a view that is not
    // null.
    gCurTool = kExteriorWallTool;
    for (const int16_t type : {kTopoLineObj, kLotSlopeArrowObj, kSlopeLotSectionObj}) {
        Objex* o = Make(type, {{0, 0}, {10, 0}}, true);
        inspector->updatePropertiesState(true);
        EXPECT_EQ(inspector->currentPaneView(), nullptr) << type;
        EXPECT_EQ(gCurPropertiesObjectCount, 1) << type;
        // Removed so that the next kind is walked alone; otherwise the count would not be 1.
        DeleteObj(o);
    }
    // A floor and its cutout are counted together for the floor pane (not built
    // yet, so the text), and a floor then a wall stops the walk.
    Make(kFloorObj, {{0, 0}, {10, 0}}, true);
    Make(kFloorCutoutObj, {{0, 0}, {10, 0}}, true);
    inspector->updatePropertiesState(true);
    EXPECT_EQ(gCurPropertiesObjectCount, 2);
    Wall();
    inspector->updatePropertiesState(true);
    EXPECT_EQ(gCurPropertiesObjectCount, 0);
    EXPECT_EQ(inspector->currentPaneView(), nullptr);
}

TEST_F(InspectorTest, ARoofPanelsPiecesAreNotVisited)
{
    Objex* panel = Make(kRoofPanelObj, {{0, 0}, {10, 0}}, true);
    // A wall as a selected child would stop the walk if it were visited.
    Objex* child = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                panel, model->itsCurLayer, nullptr);
    Poinz* p = CreatePointAt(0, 0, 0, child);
    p->selected = 1;
    AppendPointToObject(p, child);
    // Linked straight into the panel as its child, with its point already selected, so only the
    // walk's own rule for roof panels keeps it out of the count.
    panel->firstChild = child;
    inspector->updatePropertiesState(true);
    EXPECT_EQ(gCurPropertiesObjectCount, 1);
}

TEST_F(InspectorTest, PanesKeepThePanelsTopEdgeAndASavedFrameTallerThanThePanelTakesItsHeight)
{
    inspector->window()->move(300, 200);
    const int width = inspector->window()->width();
    const int loadHeight = inspector->window()->height();
    gCurTool = kExteriorWallTool;
    inspector->updatePropertiesState(false);
    QWidget* pane = inspector->currentPaneView();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(inspector->window()->pos(), QPoint(300, 200));
    // The window grows by the difference between the pane and the default view. With a window of
    // 300, a default view of 200 and a pane of 260, it becomes 360.
    EXPECT_EQ(inspector->window()->height(), loadHeight + pane->height() - inspector->defaultViewRect().height());
    EXPECT_EQ(inspector->window()->width(), width);
    inspector->swapCurrentViewWithInspectorView(nullptr);
    EXPECT_EQ(inspector->window()->height(), loadHeight);
    EXPECT_TRUE(inspector->noPropertiesText()->isVisibleTo(inspector->window()));

    // Must be stored before setAutoSaveName, which applies it. The position 40, 50 and the width
    // 333 are taken from it, but the height of 900 gives way to the panel's height from load.
    QSettings().setValue(QStringLiteral("NSWindow Frame InspectorPanel"), QStringLiteral("40 50 333 900 7"));
    inspector->setAutoSaveName();
    EXPECT_EQ(inspector->window()->pos(), QPoint(40, 50));
    EXPECT_EQ(inspector->window()->size(), QSize(333, loadHeight));
}

}  // namespace
