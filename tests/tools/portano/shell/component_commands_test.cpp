// The component tool's commands in its main window: converting, flipping,
// mirroring, clearing with its undo, joining, the toolset, the home view of
// an empty design, and the grill builder sheet worked through the window
// system, each with the undo steps it records.

#include "tools/portano/component_commands.h"

#include "engine/fileformats/template_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/edit_state.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "shell/core/event_handler.h"
#include "shell/inspectors/inspector_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/portano/component_palettes.h"
#include "tools/portano/component_window.h"
#include "tools/portano/grill_builder.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/workspace_drawing.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Kept at file scope because CountingStoreUndo is a free function and has no fixture to reach.
// SetUp empties it, and tests clear it again before the step they mean to check.
std::vector<std::string> sUndoNames;
// Only the steps that are stored: while undo is off nothing is.
int CountingStoreUndo(const char* name)
{
    if (gUndoActive)
        sUndoNames.emplace_back(name);
    // The call still goes on to the host's store, so a real snapshot is made and DoUndo works in
    // these tests.
    return HostStoreUndo(name);
}

// Follows the next links of the current layer only, in the current document. Switching
// gCurDocument therefore changes what this and OfKind see.
std::vector<Objex*> Drawn()
{
    std::vector<Objex*> all;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
        all.push_back(o);
    return all;
}

// The matches are gathered in a vector before the caller acts on them, so a test can delete each
// one without stepping along a list it is changing.
std::vector<Objex*> OfKind(int32_t kind)
{
    std::vector<Objex*> found;
    for (Objex* o : Drawn())
        if (ComponentKindOf(o) == kind)
            found.push_back(o);
    return found;
}

// Runs a test under one tool build, with the tool's window, inspectors and undo ring in place and
// the recorded undo names empty. A derived fixture picks another build through the constructor.
class ComponentCommandsMainWindowTest : public ComponentWindowTest {
protected:
    explicit ComponentCommandsMainWindowTest(const ComponentToolBuild& build = kPortanoBuild) : build_(&build) {}

    void SetUp() override
    {
        // The replacements, the build and the inspectors are in place before the base set-up runs,
        // so whatever it creates is created under them.
        InstallPortanoReplacements();
        SetComponentToolBuild(*build_);
        StartInspectors();
        ComponentWindowTest::SetUp();
        // Set a second time so that the tests run under build_ whichever build the base set-up
        // leaves in force.
        SetComponentToolBuild(*build_);
        controller = dynamic_cast<ComponentWindowController*>(document->windowController());
        ASSERT_NE(controller, nullptr);
        CurrentDocState()->unitSystem = kUnitSystemImperial;
        casing->planBits = CurrentDocState()->currentPlan;
        QCoreApplication::processEvents();
        // Pending events are handled first, then the undo ring starts afresh and the names are
        // emptied. Counting begins last, so no step from the set-up can appear in a test's list.
        InitializeUndo();
        sUndoNames.clear();
        undo_.emplace(StoreUndo, &CountingStoreUndo);
    }

    void TearDown() override
    {
        // Ends the counting before anything is taken down, so that the teardown no longer passes
        // through this file's function.
        undo_.reset();
        // Panel makers are registered with the application and not with the fixture; null for
        // every panel keeps a later test from getting this one's.
        for (int i = 0; i < AppController::kPanelCount; ++i)
            AppController::registerPanelMaker(static_cast<AppController::Panel>(i), nullptr);
        // The build is global too, so a Fenstra test has to hand Portano back.
        SetComponentToolBuild(kPortanoBuild);
        ComponentWindowTest::TearDown();
    }

    // Draws the usual casing and then moves its corners, which leaves the rest of the outline as
    // DrawCasing made it. Rect(30, -20, 50, 20, kind) runs through (30,-20), (50,-20), (50,20) and
    // (30,20).
    Objex* Rect(float x0, float z0, float x1, float z1, int32_t kind)
    {
        Objex* shape = DrawCasing();
        // The kind is stored as a float in param4, the field other tests here write to recast the
        // casing.
        shape->param4 = static_cast<float>(kind);
        const float xs[] = {x0, x1, x1, x0};
        const float zs[] = {z0, z0, z1, z1};
        int i = 0;
        // The corner arrays hold four values, so this relies on DrawCasing giving an outline of no
        // more than four points.
        for (Poinz* p = shape->firstPoint; p; p = p->next, ++i) {
            p->position.x = xs[i];
            p->position.z = zs[i];
        }
        // The positions were written straight into the points, so the bounds and then the grill
        // have to be brought up to date by hand.
        UpdateObjectBounds(shape);
        UpdateWindowGrill(shape);
        return shape;
    }

    // A click on the button as a person makes it, through its window.
    static void Click(QPushButton* button)
    {
        // The click goes to the top-level window at the button's mapped centre, so Qt's own hit
        // testing must find the button. The events are handled before returning, so callers can
        // check the result at once.
        QWidget* top = button->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
        QCoreApplication::processEvents();
    }

    // Returns null when no sheet came up, which callers must check. The wait matters because Click
    // needs the sheet's window to be on screen.
    GrillBuilderController* openGrillBuilder()
    {
        ComponentEventHandler::sharedEventHandler()->showGrillBuilder();
        GrillBuilderController* sheet = LastSheetOn<GrillBuilderController>(controller->window());
        if (sheet)
            WaitForExposed(sheet);
        return sheet;
    }

    ComponentWindowController* controller = nullptr;
    ComponentEventHandler* handler = ComponentEventHandler::sharedEventHandler();

private:
    // Only the address is kept, so the build passed in must outlive the fixture; both fixtures
    // pass a global one.
    const ComponentToolBuild* build_;
    // Optional, so that the replacement can start at the end of SetUp and stop at the start of
    // TearDown, not with the fixture's own lifetime.
    std::optional<ScopedReplacement<int(const char*)>> undo_;
};

class FenstraCommandsMainWindowTest : public ComponentCommandsMainWindowTest {
protected:
    FenstraCommandsMainWindowTest() : ComponentCommandsMainWindowTest(kFenstraBuild) {}
};

TEST_F(ComponentCommandsMainWindowTest, ConvertingTwoOutlinesToPanelsIsOneStepAndAWallAloneNone)
{
    Objex* second = Rect(30, -20, 50, 20, kDoorCasingComponent);
    SetObjectSelectFlags(casing, 1);
    SetObjectSelectFlags(second, 1);
    // The thickness for new panels comes from this global; it is expected back in each panel's
    // param5 below.
    gPanelThickness = 1.5f;
    handler->convertObjectUsingCommand(kConvertToPanelCommand);
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Convert to Panel"}));
    for (Objex* o : {casing, second}) {
        EXPECT_EQ(ComponentKindOf(o), kPanelComponent);
        EXPECT_FLOAT_EQ(o->penWidth, -1.0f);
        EXPECT_FLOAT_EQ(o->param5, 1.5f);
        EXPECT_EQ(o->typeData, nullptr) << "a panel keeps no band";
        EXPECT_TRUE(IsObjectSelected(o));
    }

    sUndoNames.clear();
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    // The preview wall is now the only selected object. It is nothing to convert, so the command
    // must leave no empty undo step behind.
    SetObjectSelectFlags(gPreviewWallObject, 1);
    handler->convertObjectUsingCommand(kConvertToGrillCommand);
    SetObjectSelectFlags(gPreviewWallObject, 0);
    EXPECT_TRUE(sUndoNames.empty());

    // The casing is still a panel from the first part, so this converts it back and the missing
    // band has to reappear.
    SetObjectSelectFlags(casing, 1);
    handler->convertObjectUsingCommand(kConvertToCasingCommand);
    EXPECT_EQ(ComponentKindOf(casing), kDoorCasingComponent);
    EXPECT_NE(casing->typeData, nullptr) << "the casing's band is built again";
    EXPECT_EQ(sUndoNames.back(), "Convert to Casing");
}

// The same command as in the door build, but the build decides which casing comes out. Starting
// from a panel makes sure that the kind really has to change.
TEST_F(FenstraCommandsMainWindowTest, ConvertToCasingGivesAWindowCasing)
{
    casing->param4 = static_cast<float>(kPanelComponent);
    SetObjectSelectFlags(casing, 1);
    handler->convertObjectUsingCommand(kConvertToCasingCommand);
    EXPECT_EQ(ComponentKindOf(casing), kWindowCasingComponent);
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Convert to Casing"}));
}

TEST_F(ComponentCommandsMainWindowTest, FlipRecordsOneStepOnlyWithASelectionAndMirrorAddsAFlippedCopy)
{
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    handler->flipObjectsUsingCommand(5034);
    EXPECT_TRUE(sUndoNames.empty());

    Objex* arch = Rect(0, 0, 10, 40, kDoorCasingComponent);
    // Leaves the arch as the only selected object, so the fixture's casing must be neither flipped
    // nor copied.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    SetObjectSelectFlags(arch, 1);
    handler->flipObjectsUsingCommand(5034);
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Flip"}));

    sUndoNames.clear();
    const size_t before = Drawn().size();
    handler->mirrorObjectsUsingCommand(5008);
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Mirror"}));
    // One selected object gives one copy: the casing and the arch make two before, and three
    // after.
    EXPECT_EQ(Drawn().size(), before + 1);
}

TEST_F(ComponentCommandsMainWindowTest, ClearWorkspaceThenUndoBringsTheDesignBack)
{
    Rect(30, -20, 50, 20, kDoorCasingComponent);
    // Stores the state with both outlines, which the undo must bring back: the fixture's casing
    // and the one just drawn make the two counted at the end.
    StoreUndo("Draw");
    sUndoNames.clear();
    handler->clearWorkspace();
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Clear Workspace"}));
    EXPECT_TRUE(Drawn().empty());
    DoUndo();
    EXPECT_EQ(Drawn().size(), 2u);
}

TEST_F(ComponentCommandsMainWindowTest, JoinAndUnjoinAreOneStepEach)
{
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    // Tried first with nothing selected. The names are cleared afterwards, so this call is judged
    // only by the casing still being there to unjoin.
    handler->unjoinObjects();
    SetObjectSelectFlags(casing, 1);
    sUndoNames.clear();
    handler->unjoinObjects();
    EXPECT_EQ(OfKind(kDoorCasingComponent).size(), 4u);
    // Joining works on the selection, so all four sides are selected first.
    for (Objex* o : Drawn())
        SetObjectSelectFlags(o, 1);
    handler->joinObjects();
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Unjoin", "Join"}));
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0]->closed, 1);
    // Each corner is counted once again: four loose sides have eight ends, the joined outline four
    // points.
    EXPECT_EQ(Drawn()[0]->pointCount, 4);
}

TEST_F(ComponentCommandsMainWindowTest, PanelsDeselectsEverythingAndSelectsItsPopUpItem)
{
    SetObjectSelectFlags(casing, 1);
    handler->setToolsetUsingCommand(kPanelsToolSet);
    EXPECT_EQ(gCurToolSet, kPanelsToolSet);
    EXPECT_FALSE(IsObjectSelected(casing));
    EXPECT_EQ(controller->toolsetTBPopUpButton()->currentData().toInt(), kPanelsToolSet);
    EXPECT_TRUE(sUndoNames.empty());
    // The current toolset is a global that outlives the test, so the casings set is put back.
    handler->setToolsetUsingCommand(kCasingsToolSet);
}

TEST_F(ComponentCommandsMainWindowTest, HomeViewOfAnEmptyDesignStandsOnTheBoundarysBottom)
{
    handler->clearWorkspace();
    DocState* s = CurrentDocState();
    s->cameraMode = kFlyAround;
    handler->setToHomeView();
    // With the workspace cleared there is no object to measure, so the eye height has to come from
    // the boundary in gCasingSize, and the altitude may not fall below 240.
    EXPECT_FLOAT_EQ(s->walkEyeHeight, gCasingSize.floatBottom);
    EXPECT_GE(s->flyAltitude, 240.0f);
}

TEST_F(ComponentCommandsMainWindowTest, GrillBuilderOpensWithItsDefaultsAndBuildsOneStep)
{
    SetObjectSelectFlags(casing, 1);
    GrillBuilderController* sheet = openGrillBuilder();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->includeHorzGrillsButton()->isChecked());
    EXPECT_TRUE(sheet->includeVertGrillsButton()->isChecked());
    EXPECT_EQ(sheet->horzGrillCountText()->text(), QStringLiteral("4"));
    EXPECT_EQ(sheet->vertGrillCountText()->text(), QStringLiteral("4"));
    // Wraps the line edit so that GetFloatItem can read it as a length in the design's units and
    // not as plain text.
    LineEditField thickness(sheet->grillThicknessText());
    EXPECT_NEAR(GetFloatItem(&thickness), 1.0f, 1e-4f);
    Click(sheet->cancelButton());

    // A metric design starts from 3 cm.
    CurrentDocState()->unitSystem = kUnitSystemMetric;
    sheet = openGrillBuilder();
    ASSERT_NE(sheet, nullptr);
    LineEditField metric(sheet->grillThicknessText());
    // The value is read back in inches whatever the design shows: 3 / 2.54 = 1.1811.
    EXPECT_NEAR(GetFloatItem(&metric), 1.1811f, 1e-3f);
    Click(sheet->cancelButton());
    CurrentDocState()->unitSystem = kUnitSystemImperial;
    EXPECT_TRUE(sUndoNames.empty());

    sheet = openGrillBuilder();
    ASSERT_NE(sheet, nullptr);

    TypeIntoField(sheet->horzGrillCountText(), QStringLiteral("2"), false);
    TypeIntoField(sheet->vertGrillCountText(), QStringLiteral("1"), false);
    Click(sheet->okButton());
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Grill Builder"}));
    // Two horizontal bars and one vertical make three. Building also deselects the casing, so a
    // second build needs it selected again.
    EXPECT_EQ(OfKind(kGrillComponent).size(), 3u);
    EXPECT_FALSE(IsObjectSelected(casing));
}

TEST_F(ComponentCommandsMainWindowTest, GrillBuilderClampsTheCountsAndThickness)
{
    // Counts are held to 0 through 50 and the thickness to at most 60: 75 bars become 50, -3
    // become none, and 80 becomes 60. A negative thickness falls back to 1, while zero is kept as
    // typed.
    struct Case {
        const char* horizontal;
        const char* vertical;
        const char* thickness;
        size_t bars;
        float barThickness;
    } cases[] = {
        {"75", "0", "1", 50, 1.0f},
        {"-3", "2", "80", 2, 60.0f},
        {"0", "1", "-2", 1, 1.0f},
        {"0", "1", "0", 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        // The bars of the previous case are removed so that each count starts from none, and the
        // casing is selected again because building deselected it.
        for (Objex* bar : OfKind(kGrillComponent))
            DeleteObj(bar);
        SetObjectSelectFlags(casing, 1);
        sUndoNames.clear();
        GrillBuilderController* sheet = openGrillBuilder();
        ASSERT_NE(sheet, nullptr);
        TypeIntoField(sheet->horzGrillCountText(), QString::fromLatin1(c.horizontal), false);
        TypeIntoField(sheet->vertGrillCountText(), QString::fromLatin1(c.vertical), false);
        TypeIntoField(sheet->grillThicknessText(), QString::fromLatin1(c.thickness), false);
        Click(sheet->okButton());
        const std::vector<Objex*> bars = OfKind(kGrillComponent);
        EXPECT_EQ(bars.size(), c.bars);
        // Guarded so that a wrong count is reported as a failure and does not end in reading the
        // front of an empty vector.
        if (!bars.empty()) {
            EXPECT_FLOAT_EQ(bars.front()->param5, c.barThickness);
        }
        // Still a single step, even where 50 bars were built.
        EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Grill Builder"}));
    }
}

TEST_F(ComponentCommandsMainWindowTest, GrillBuilderWithNothingToBuildOrCancelledRecordsNothing)
{
    SetObjectSelectFlags(casing, 1);
    GrillBuilderController* sheet = openGrillBuilder();
    ASSERT_NE(sheet, nullptr);
    // Zero for both families is accepted by OK, but there is nothing to build, so no step may be
    // stored.
    TypeIntoField(sheet->horzGrillCountText(), QStringLiteral("0"), false);
    TypeIntoField(sheet->vertGrillCountText(), QStringLiteral("0"), false);
    Click(sheet->okButton());

    sheet = openGrillBuilder();
    ASSERT_NE(sheet, nullptr);
    Click(sheet->cancelButton());

    // Turning a family off disables its fields, and it builds none.
    sheet = openGrillBuilder();
    ASSERT_NE(sheet, nullptr);
    QCheckBox* vertical = sheet->includeVertGrillsButton();
    QWidget* top = vertical->window();
    // Aimed 6 pixels in from the left edge, on the box's mark, because the middle of a wide check
    // box may lie outside the part that takes clicks.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, vertical->mapTo(top, QPoint(6, vertical->height() / 2)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(vertical->isChecked());
    EXPECT_FALSE(sheet->vertGrillCountText()->isEnabled());
    EXPECT_FALSE(sheet->angledVertGrillsButton()->isEnabled());
    // Only the horizontal count is set to zero. The vertical count is left alone, so the empty
    // result shows that an unchecked family is skipped whatever its field says.
    TypeIntoField(sheet->horzGrillCountText(), QStringLiteral("0"), false);
    Click(sheet->okButton());
    EXPECT_TRUE(OfKind(kGrillComponent).empty());
    EXPECT_TRUE(sUndoNames.empty());

    // Number parsers often accept "nan" and "inf", so these are tried beside plain letters. The
    // sheet must stay open after OK, and is then cancelled so that the next round opens a new one.
    for (const char* text : {"nan", "inf", "abc"}) {
        SCOPED_TRACE(text);
        sheet = openGrillBuilder();
        ASSERT_NE(sheet, nullptr);
        TypeIntoField(sheet->grillThicknessText(), QString::fromLatin1(text), false);
        Click(sheet->okButton());
        EXPECT_TRUE(sheet->isVisible()) << "refused under its field";
        Click(sheet->cancelButton());
        EXPECT_TRUE(OfKind(kGrillComponent).empty());
        EXPECT_TRUE(sUndoNames.empty());
    }
}

TEST_F(ComponentCommandsMainWindowTest, TheObjectPanesBuildGrillsButtonOpensTheSheet)
{
    // The pane offers the button on closed window casings.
    casing->param4 = static_cast<float>(kWindowCasingComponent);
    UpdateWindowGrill(casing);
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    // The pane shows the selected object, so the casing is selected, and its kind changed, before
    // the inspector is brought up to date.
    SelectObj(casing, kSelect, 0);
    InspectorController* inspector = InspectorController::sharedInspectorController();
    ASSERT_NE(inspector, nullptr);
    inspector->show();
    WaitForExposed(inspector->window());
    inspector->updatePropertiesState(true);
    QWidget* pane = inspector->currentPaneView();
    ASSERT_NE(pane, nullptr);
    // Found by its object name, so renaming the button in the pane breaks this test.
    auto* button = pane->findChild<QPushButton*>(QStringLiteral("buildGrillsButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    Click(button);
    GrillBuilderController* sheet = LastSheetOn<GrillBuilderController>(controller->window());
    ASSERT_NE(sheet, nullptr);
    WaitForExposed(sheet);
    Click(sheet->cancelButton());
    EXPECT_TRUE(sUndoNames.empty());
}

TEST_F(ComponentCommandsMainWindowTest, GrillsBuiltThroughTheSheetAreInTheSavedDefinition)
{
    SetObjectSelectFlags(casing, 1);
    GrillBuilderController* sheet = openGrillBuilder();
    ASSERT_NE(sheet, nullptr);
    TypeIntoField(sheet->horzGrillCountText(), QStringLiteral("2"), false);
    TypeIntoField(sheet->vertGrillCountText(), QStringLiteral("2"), false);
    Click(sheet->okButton());
    ASSERT_EQ(OfKind(kGrillComponent).size(), 4u);

    // Fits the design to the window, redraws and handles the pending events, so that the saved
    // picture shows the new bars.
    Win32EventHandler::sharedEventHandler()->fitToWindow();
    Refresh();
    QCoreApplication::processEvents();
    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    EXPECT_TRUE(controller->docView()->grab().save(pictures + QStringLiteral("/grills.png")));

    SaveObjectController* save = openWindow(QStringLiteral("Grilled Door"));
    save->saveButtonChanged();
    ASSERT_EQ(save->result(), 1);
    // The file is read back with a new, empty document as the current one, so the bars counted
    // below can only have come from the file.
    QDVDocument* other = documents->newDocument();
    gCurDocument = other->documentModel();
    ASSERT_TRUE(
        TemplateFileRead(QFile::encodeName(QDir(leaf).filePath(QStringLiteral("Grilled Door.qtg"))).constData()));
    // Goes through each layer, unlike OfKind, so the count does not depend on which layer the
    // definition is read into.
    int bars = 0;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        for (Objex* o = layer->firstObject; o; o = o->next)
            bars += ComponentKindOf(o) == kGrillComponent ? 1 : 0;
    EXPECT_EQ(bars, 4);
    // Makes the fixture's document current again before the teardown runs.
    gCurDocument = document->documentModel();
}

}  // namespace
