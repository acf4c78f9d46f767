// The terrain tool's inspector panes worked through the window system: the
// draw methods and the flags they set, the multigon's sides, the descent and
// the elevation that snap back when out of range, a contour line and a pad
// selected together; and which pane the inspector takes for a tool or a line.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "shell/inspectors/floor_roof_panes.h"
#include "shell/inspectors/inspector_pane.h"
#include "shell/inspectors/inspector_tables.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain_panes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the terrain inspector's shared pane controllers against a fresh document and checks the
// widgets together with the engine state behind them. The usual path is to set gCurTool or build
// selected contour lines, let the pane refresh itself from that state, type or click, and then
// read the document state, the global flags and the recorded undo names. The panes are shared by
// the whole process, so the views shown by a test are noted in shown_ and hidden again at its end.
// A pane reads gCurTool only when it is refreshed, so the refresh has to follow every tool change.
class TerrainPanesTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        NewDocument();
        // Has to be set before a pane is filled: the tests type plain inches and expect inch text
        // back, as in 6 shown as 6".
        CurrentDocState()->unitSystem = 3;
        sUndoNames.clear();
        // Reports the 3D view as hidden, so an edit leaves gTopoGridNeedsUpdate at 1, where a test
        // can read it.
        gShellServices.IsLiveViewVisible = [] { return false; };
    }
    void TearDown() override
    {
        // The views belong to the shared controllers, so they are hidden and not deleted.
        for (QWidget* view : shown_)
            view->hide();
        DeleteLayerObjects(gCurDocument->itsCurLayer);
        HostTest::TearDown();
    }
    // Stands in for StoreUndo and keeps the names in order. A step named with a single space is
    // accepted but not recorded, so the expectations list just the named ones.
    static int RecordUndo(const char* name)
    {
        if (std::string(name) != " ")
            sUndoNames.emplace_back(name);
        return 1;
    }
    void Show(QWidget* view)
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        shown_.push_back(view);
    }
    // Builds an open zigzag contour: three points give (0, 0), (100, 50) and (200, 0). BuildPoly
    // takes 1 to start a line, 2 to add a point and 3 to finish it. The elevation of a contour is
    // kept in penWidth, converted from inches, and the line is left selected for Fill.
    Objex* Line(float elevationInches, int points = 3)
    {
        Objex* line = nullptr;
        for (int i = 0; i < points; ++i)
            line = BuildPoly(line, 100.0f * i, 0.0f, 50.0f * (i % 2), gCurDocument->itsCurLayer, line ? 2 : 1, true);
        BuildPoly(line, 0, 0, 0, gCurDocument->itsCurLayer, 3, true);
        line->type = kTopoLineObj;
        line->penWidth = ConvertWorldToScreen(elevationInches, CurrentDocState(), false);
        SelectObj(line, kSelect, 0);
        return line;
    }
    // The pane filled for the selected lines of the current layer, as the
    // inspector does it.
    static void Fill()
    {
        bool first = true;
        for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
            if (o->type == kTopoLineObj && IsObjectSelected(o)) {
                // Only the first selected line is passed as first; the later ones are merged into
                // what the pane already holds. That is how lines at 0 and 12 inches end in an
                // empty field.
                TopoObjectInspectorController::sharedInspectorController()->updatePropertiesForObjectInitialize(o, first);
                first = false;
            }
        }
    }

    // Static because RecordUndo is a plain function without a fixture to reach; it therefore
    // outlives each test and is cleared in SetUp.
    static inline std::vector<std::string> sUndoNames;
    ScopedReplacement<int(const char*)> undo_{StoreUndo, &RecordUndo};
    std::vector<QWidget*> shown_;
};

TEST_F(TerrainPanesTest, ADrawMethodSetsItsFlagsAndIsRememberedPerTool)
{
    TopoTool1InspectorController* pane = TopoTool1InspectorController::sharedInspectorController();
    Show(pane->inspectorView());
    QComboBox* methods = pane->drawMethodPopUpButton();
    gCurTool = 7651;
    pane->updateToolProperties();
    ASSERT_EQ(methods->count(), 4);
    // Chosen with the keyboard on the pop-up, as a person does.
    QTest::mouseClick(pane->inspectorView()->windowHandle(), Qt::LeftButton, {},
                      methods->mapTo(pane->inspectorView(), methods->rect().center()));
    // The open list is a window of its own, so the keys go to its handle and not to the pane's.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // With four entries, three presses of Down reach the last one, which is why the count is
    // asserted first.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(methods->currentText(), QStringLiteral("Square from center"));
    EXPECT_EQ(gLockRectTool, 1);
    EXPECT_EQ(gCenterRectTool, 1);

    // The other tool shows its own method, and going back to 7651 brings the earlier choice up
    // again. Tool 7650 has no methods, so its list is emptied.
    gCurTool = 7652;
    pane->updateToolProperties();
    EXPECT_EQ(methods->currentText(), QStringLiteral("Oval from corner"));
    gCurTool = 7651;
    pane->updateToolProperties();
    EXPECT_EQ(methods->currentText(), QStringLiteral("Square from center"));
    gCurTool = 7650;
    pane->updateToolProperties();
    EXPECT_EQ(methods->count(), 0);

    // 14 comes before 15 so that the 0 is a real change from 1 and not a value left over from the
    // start.
    for (const auto& [tag, close] : {std::pair{14, 1}, {15, 0}}) {
        ApplyTopoDrawMethod(tag);
        EXPECT_EQ(gCloseSplineTool, close);
    }
    ApplyTopoDrawMethod(13);
    EXPECT_EQ(gLockArcTool, 1);
}

TEST_F(TerrainPanesTest, TheDescentAndTheSidesAreTakenAsTyped)
{
    // The accepted range is above 0 and up to 60 with 60 included: 0.02 and 60.0 pass, 0.0 and
    // 60.1 do not.
    for (const auto& [degrees, kept] : {std::pair{60.1f, false}, {0.0f, false}, {60.0f, true}, {0.02f, true}})
        EXPECT_EQ(IsAcceptedSlopeDescent(degrees), kept) << degrees;

    TopoSlopeToolInspectorController* slope = TopoSlopeToolInspectorController::sharedInspectorController();
    Show(slope->inspectorView());
    slope->updateToolProperties();
    TypeIntoField(slope->descentText(), QStringLiteral("30"));
    EXPECT_FLOAT_EQ(CurrentDocState()->slopeDescent, 30.0f);
    // 75 lies above the limit of 60, so the document keeps 30 and the field is filled from it
    // again.
    TypeIntoField(slope->descentText(), QStringLiteral("75"));
    EXPECT_FLOAT_EQ(CurrentDocState()->slopeDescent, 30.0f);
    EXPECT_TRUE(slope->descentText()->text().startsWith(QStringLiteral("30"))) << "snapped back";

    TopoTool2InspectorController* sides = TopoTool2InspectorController::sharedInspectorController();
    Show(sides->inspectorView());
    sides->updateToolProperties();
    // One typed number has to reach both the document and the stepper beside the field.
    TypeIntoField(sides->multigonSidesText(), QStringLiteral("7"));
    EXPECT_EQ(CurrentDocState()->multigonSides, 7);
    EXPECT_EQ(sides->multigonSidesStepper()->value(), 7);
}

TEST_F(TerrainPanesTest, TwoElevationsShowBlankAndOneTypedValueSetsBoth)
{
    TopoObjectInspectorController* pane = TopoObjectInspectorController::sharedInspectorController();
    Show(pane->inspectorView());
    Objex* low = Line(0.0f);
    Objex* high = Line(12.0f);
    Fill();
    EXPECT_TRUE(pane->elevationText()->text().isEmpty());

    // Cleared just before typing, so the 1 expected below can only come from this edit. Both lines
    // change, yet a single undo step is stored.
    gTopoGridNeedsUpdate = 0;
    TypeIntoField(pane->elevationText(), QStringLiteral("6"));
    EXPECT_FLOAT_EQ(low->penWidth, ConvertWorldToScreen(6.0f, CurrentDocState(), false));
    EXPECT_FLOAT_EQ(high->penWidth, low->penWidth);
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Topography Elevation"});
    EXPECT_EQ(gTopoGridNeedsUpdate, 1);

    // The same value again: no step, no regeneration.
    gTopoGridNeedsUpdate = 0;
    TypeIntoField(pane->elevationText(), QStringLiteral("6"));
    EXPECT_EQ(sUndoNames.size(), 1u);
    EXPECT_EQ(gTopoGridNeedsUpdate, 0);

    // Out of range: the field shows the value before, nothing changes.
    TypeIntoField(pane->elevationText(), QStringLiteral("400000"));
    EXPECT_FLOAT_EQ(low->penWidth, ConvertWorldToScreen(6.0f, CurrentDocState(), false));
    EXPECT_EQ(pane->elevationText()->text(), QStringLiteral("6\""));
}

TEST_F(TerrainPanesTest, APadAndALineTogetherDisableBothBoxesAndSharpSlopesTakeOnlyThePad)
{
    TopoObjectInspectorController* pane = TopoObjectInspectorController::sharedInspectorController();
    Show(pane->inspectorView());
    // Run with the pad built first and then second, because Fill passes the lines one by one and
    // the result must not depend on which comes first. The layer is emptied each time so that the
    // lines of the first round are not counted in the second.
    for (bool padFirst : {true, false}) {
        DeleteLayerObjects(gCurDocument->itsCurLayer);
        Objex* first = Line(0.0f);
        Objex* second = Line(0.0f);
        Objex* pad = padFirst ? first : second;
        Objex* line = padFirst ? second : first;
        // A pad is still a contour line by type; the subtype and the closed flag make the
        // difference, so Fill passes it like any other line.
        pad->subtype = kBuildingPadSubtype;
        pad->closed = 1;
        Fill();
        EXPECT_FALSE(pane->useSharpSlopesButton()->isEnabled()) << padFirst;
        EXPECT_FALSE(pane->closedPerimeterButton()->isEnabled()) << padFirst;
        // The box is disabled and would ignore a click, so its state is set and the handler called
        // directly.
        pane->useSharpSlopesButton()->setChecked(true);
        pane->useSharpSlopesButtonChanged();
        EXPECT_TRUE(IsSharpPad(pad));
        EXPECT_FALSE(IsBuildingPad(line));
    }
    // One step for each of the two rounds.
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Use Sharp Slopes", "Use Sharp Slopes"}));
}

TEST_F(TerrainPanesTest, TheInspectorTakesTheTerrainPanes)
{
    // A tool without a pane gives 0, a tool with one gives its own number back.
    EXPECT_EQ(TerravelToolPropertyType(7654), 0) << "circular arc: no pane";
    EXPECT_EQ(TerravelToolPropertyType(7650), 0) << "pad: no pane";
    EXPECT_EQ(TerravelToolPropertyType(7515), 0);
    for (int32_t tool : {7510, 7511, 7512, 7651, 7652, 7653, 7655})
        EXPECT_EQ(TerravelToolPropertyType(tool), tool);
    // The second argument tells whether the number is a tool or an object type. Panes are compared
    // by their view, which is the same widget whenever the same shared controller is taken.
    EXPECT_EQ(TerravelInspectorPane(7653, true)->inspectorView(),
              TopoTool1InspectorController::sharedInspectorController()->inspectorView())
        << "the arc tool shows the curved and straight tools' pane";
    EXPECT_EQ(TerravelInspectorPane(7655, true)->inspectorView(),
              TopoTool2InspectorController::sharedInspectorController()->inspectorView());
    EXPECT_EQ(TerravelInspectorPane(7510, true)->inspectorView(),
              TopoSlopeToolInspectorController::sharedInspectorController()->inspectorView());
    EXPECT_EQ(TerravelInspectorPane(30, false)->inspectorView(),
              TopoObjectInspectorController::sharedInspectorController()->inspectorView());
    EXPECT_EQ(TerravelPaneClassForType(194), PaneClass::kNoPane);

    // A 2D shape has properties here whatever its subtype; the host's
    // answer stands for everything else.
    Objex* shape = BuildLine(0, 0, 100, 100, gCurDocument->itsCurLayer, true);
    shape->type = kDetailShapeObj;
    shape->subtype = 112;
    EXPECT_FALSE(HostObjectHasProperties(shape));
    EXPECT_TRUE(TerravelObjectHasProperties(shape));
    // The same object under another type gets the host's answer again. A null object is allowed
    // and has no properties.
    shape->type = kRectangleObj;
    shape->subtype = 0;
    EXPECT_FALSE(TerravelObjectHasProperties(shape));
    EXPECT_FALSE(TerravelObjectHasProperties(nullptr));
}

TEST_F(TerrainPanesTest, TheFloorPaneKeepsItsTitleAndShowsTheFloorThicknessForEveryFloorTool)
{
    auto* pane = dynamic_cast<FloorInspectorController*>(TerravelFloorPane());
    ASSERT_NE(pane, nullptr);
    QLabel* label = pane->objectTypeLabel;
    // The two values differ on purpose: 10" in the field shows that the floor thickness is used
    // even while the title speaks of a deck cutout.
    CurrentDocState()->floorThickness = 10.0f;
    CurrentDocState()->deckHeight = 30.0f;
    gCurTool = 7606;
    // With no object the pane fills itself from gCurTool, so the tool has to be set first.
    pane->updatePropertiesForObject(nullptr, true);
    const QString title = label->text();
    EXPECT_EQ(title, QStringLiteral("Deck Cutout Properties"));
    EXPECT_EQ(pane->floorThicknessText->text(), QStringLiteral("10\""));

    Objex* floor = BuildLine(0, 0, 100, 100, gCurDocument->itsCurLayer, true);
    floor->type = kFloorObj;
    pane->updatePropertiesForObject(floor, true);
    EXPECT_EQ(label->text(), title) << "a selected floor does not retitle the pane";
}

}  // namespace
