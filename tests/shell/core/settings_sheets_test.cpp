// The plan and view settings sheets on a document in its window: typed
// values and what the settings store.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/tracking/ceiling_builder.h"
#include "engine/model/units.h"
#include "engine/model/typed_input.h"
#include "engine/model/view_state.h"
#include "shell/core/ceiling_builder_sheet.h"
#include "shell/core/document.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/readout_format_controls.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/sheet_controller.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <optional>
#include <string>
#include <vector>

namespace {

// A closed square wall at x0 on the current layer, selected.
Objex* AddSelectedWall(float x0)
{
    // Taken from the global current document, so a document must have been made main before this
    // is called.
    Layer* layer = gCurDocument->itsCurLayer;
    Objex* wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, layer, nullptr);
    // The corners run round the square without repeating the first; the closed flag joins the last
    // to it. With x0 = 300 they are (300, 0), (400, 0), (400, 100) and (300, 100).
    for (const auto& [x, z] : {std::pair{x0, 0.0f}, {x0 + 100, 0.0f}, {x0 + 100, 100.0f}, {x0, 100.0f}})
        AppendPointToObject(CreatePointAt(x, 0, z, wall), wall);
    wall->closed = true;
    wall->penWidth = 6.0f;
    AppendObjectToLayer(wall, layer);
    // Adds to the selection without clearing it, so two calls leave two walls selected; the
    // ceiling builder test relies on that.
    SelectObj(wall, kSelect, 0);
    return wall;
}

// Gives each test a new document in its own window. Most tests follow one path: an action sent to
// the first responder opens a sheet on that window, openSheet finds it, a control is set, dismiss
// closes it with OK or Cancel, and the document's settings are read directly. A sheet that refuses
// its value stays open after OK, and the test must then cancel it.
class SettingsSheetsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        // Makes this the current document, which the engine calls and the first responder actions
        // work on.
        controller->windowDidBecomeMain();
        model = document->documentModel();
        settings = model->itsDocState;
        // Under system 3 a bare number typed as a length counts in inches, as the elevation test's
        // "-7" shows; 4 is metric. Set here so that the tests do not depend on what a new document
        // starts with.
        settings->unitSystem = 3;
        window = controller->window();
    }

    void TearDown() override
    {
        // The zoom test turns the view to an elevation through these globals; resetting them here
        // covers a test that stops early as well.
        gXViewAngle = 90.0f;
        gYViewAngle = 0.0f;
        HostTest::TearDown();
    }

    template <class Sheet>
    Sheet* openSheet() const
    {
        // Gives null when no such sheet is open, which several tests use as proof that a sheet
        // closed or did not appear.
        return LastSheetOn<Sheet>(window);
    }

    static void dismiss(SheetController* sheet, int tag = SheetController::kOKTag)
    {
        sheet->dismissSheet(tag);
        // A closed sheet is deleted through a deferred event, which waits for the event loop.
        // Delivering it here keeps openSheet from finding the old sheet; after an accepted OK or a
        // Cancel the caller's pointer is dangling.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Types the text into the sheet's field and presses OK.
    template <class Sheet>
    void enter(QLineEdit* (Sheet::*field)() const, const QString& text)
    {
        // The sheet's type is deduced from the accessor passed in, so callers name only the field.
        // A failed assertion leaves this helper alone, and the calling test runs on.
        Sheet* sheet = openSheet<Sheet>();
        ASSERT_NE(sheet, nullptr);
        (sheet->*field)()->setText(text);
        dismiss(sheet);
    }

    QString zoomShown()
    {
        auto* sheet = PlanZoomController::newPlanZoomSheetForParent(window);
        const QString shown = sheet->zoomScaleText()->text();
        // Cancelled, so that reading the percentage stores nothing.
        dismiss(sheet, SheetController::kCancelTag);
        return shown;
    }

    // These pointers all lead into the open document and its window; the fixture frees none of
    // them.
    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    DocumentModel* model = nullptr;
    DocState* settings = nullptr;
    QWidget* window = nullptr;
};

TEST_F(SettingsSheetsTest, PlanScaleKeepsTheZoomTheUserSees)
{
    ASSERT_EQ(settings->planScaleIndex, 9);
    // Kept in the order plan view zoom, other views' zoom, current zoom; the checks below use the
    // same order.
    const float zooms[3] = {settings->printZoom, settings->printScale, settings->zoom};
    const QString before = zoomShown();
    ASSERT_TRUE(SendActionToFirstResponder("setPlanScale:", 0));
    auto* sheet = openSheet<PlanScaleController>();
    ASSERT_NE(sheet, nullptr);
    // The buttons' ids are the scale codes themselves, so button 9 stands for planScaleIndex 9.
    EXPECT_TRUE(sheet->scaleMatrix()->button(9)->isChecked());
    sheet->scaleMatrix()->button(11)->setChecked(true);
    dismiss(sheet);
    EXPECT_EQ(settings->planScaleIndex, 11);
    // A stored zoom is the shown percentage times the scale's factor. At code 9, 100% is stored as
    // 0.75; code 11 has twice the factor, so the same 100% needs 1.5.
    EXPECT_FLOAT_EQ(settings->printZoom, zooms[0] * 2);
    EXPECT_FLOAT_EQ(settings->printScale, zooms[1] * 2);
    EXPECT_FLOAT_EQ(settings->zoom, zooms[2] * 2);
    EXPECT_EQ(zoomShown(), before);
    EXPECT_EQ(UndoActionName(), "Plan Scale");

    // A damaged code counts as 1 : 36.
    EXPECT_FLOAT_EQ(PlanZoomFactor(42, 3), 1.0f);
    // The factor depends on the unit system as well as the code; the next test stores this 1.8 for
    // 100%.
    EXPECT_FLOAT_EQ(PlanZoomFactor(10, 4), 1.8f);
}

TEST_F(SettingsSheetsTest, PlanZoomIsClampedAndStoredForTheViewItIsIn)
{
    struct Case {
        const char* typed;
        float stored;
    };
    // At factor 0.75, 500% would be 3.75 and is cut to 3.0, while 1% would be 0.0075 and is raised
    // to the minimum. 100% is inside the limits and is stored as 0.75.
    for (const Case c : {Case{"500", 3.0f}, Case{"1", GetMinZoom()}, Case{"100", 0.75f}}) {
        ASSERT_TRUE(SendActionToFirstResponder("setPlanZoom:", 0));
        enter(&PlanZoomController::zoomScaleText, c.typed);
        EXPECT_FLOAT_EQ(settings->printZoom, c.stored) << c.typed;
        EXPECT_FLOAT_EQ(settings->zoom, c.stored) << c.typed;
    }

    // Metric, code 10, an elevation view: the other views' zoom only.
    settings->unitSystem = 4;
    settings->planScaleIndex = 10;
    gXViewAngle = 0.0f;
    // Still 0.75 from the last row, so it would differ visibly if the elevation's 1.8 were written
    // here too.
    const float planZoom = settings->printZoom;
    Win32EventHandler::sharedEventHandler()->setPlanZoomUsingWindow(window);
    enter(&PlanZoomController::zoomScaleText, "100");
    EXPECT_FLOAT_EQ(settings->printScale, 1.8f);
    EXPECT_FLOAT_EQ(settings->zoom, 1.8f);
    EXPECT_FLOAT_EQ(settings->printZoom, planZoom);
    // The stored 1.8 divided by the factor 1.8 shows as 100 again.
    EXPECT_EQ(zoomShown(), "100");
}

TEST_F(SettingsSheetsTest, CeilingHeightIsLimitedAndStoredPerFloor)
{
    Layer* first = GetLayerFromName("First Floor");
    ASSERT_NE(first, nullptr);
    const float height = first->height;
    StoreUndo("Start");
    // StoreUndo moves this slot, so an unchanged value after OK shows that no undo step was added.
    const int32_t slot = model->itsCurrentUndo;
    // The tag picks the floor: 5156 opens the sheet for the First Floor.
    ASSERT_TRUE(SendActionToFirstResponder("setCeilingHeight:", 5156));
    auto* sheet = openSheet<CeilingHeightController>();
    ASSERT_NE(sheet, nullptr);
    dismiss(sheet);  // as shown, even where the readout rounds the height
    EXPECT_EQ(model->itsCurrentUndo, slot);
    EXPECT_FLOAT_EQ(first->height, height);

    ASSERT_TRUE(SendActionToFirstResponder("setCeilingHeight:", 5156));
    // Half an inch over the limit. The limit itself, 1000 inches, is accepted further down, so the
    // upper bound is inclusive; it equals 83'4", which the alert gives as 83'.
    enter(&CeilingHeightController::heightText, "1000.5\"");
    EXPECT_FLOAT_EQ(first->height, height);
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "Invalid ceiling height entered.");
    EXPECT_EQ(shell.alerts().back().informative, "The ceiling height can be no less than 1' and no greater than 83'.");

    ASSERT_TRUE(SendActionToFirstResponder("setCeilingHeight:", 5156));
    enter(&CeilingHeightController::heightText, "1000\"");
    EXPECT_FLOAT_EQ(first->height, 1000.0f);
    EXPECT_EQ(UndoActionName(), "First Floor Ceiling Height");

    // Another tag has no floor: no sheet.
    SendActionToFirstResponder("setCeilingHeight:", 5200);
    EXPECT_EQ(openSheet<CeilingHeightController>(), nullptr);
}

TEST_F(SettingsSheetsTest, PlantsNorthAndGridTakeTheirLimits)
{
    struct Case {
        const char* typed;
        int32_t stored;
        const char* shown;
    };
    // The limits are 2 and 50, and the model holds three more than the sheet shows: 1 is raised to
    // 2 and stored as 5, 60 is cut to 50 and stored as 53, and 10 becomes 13.
    for (const Case c : {Case{"1", 5, "2"}, Case{"60", 53, "50"}, Case{"10", 13, "10"}}) {
        ASSERT_TRUE(SendActionToFirstResponder("setPlantGrowthProjection:", 0));
        enter(&PlantGrowthProjController::maxAgeText, c.typed);
        EXPECT_EQ(model->itsMaximumPlantAge, c.stored) << c.typed;
        // Opened afresh to show that the three are taken off again when the stored age is read
        // back.
        auto* sheet = PlantGrowthProjController::newPlantGrowthProjSheetForParent(window);
        EXPECT_EQ(sheet->maxAgeText()->text(), c.shown);
        dismiss(sheet, SheetController::kCancelTag);
    }
    EXPECT_EQ(UndoActionName(), "Plant Growth Projection");

    struct North {
        const char* typed;
        float stored;
    };
    // The refused angles come first, while the document still has its starting angle of 0, so
    // "kept" can be told as 0. An accepted angle is rounded to whole degrees: 359.6 becomes 360,
    // the top of the range.
    for (const North c : {North{"361", 0.0f}, North{"-1", 0.0f}, North{"359.6", 360.0f}, North{"45", 45.0f}}) {
        ASSERT_TRUE(SendActionToFirstResponder("setTrueNorthAngle:", 0));
        enter(&CompassController::angleText, c.typed);
        EXPECT_FLOAT_EQ(settings->northAngle, c.stored) << c.typed;
        // A refused angle leaves its sheet up.
        if (auto* refused = openSheet<CompassController>())
            dismiss(refused, SheetController::kCancelTag);
    }

    ASSERT_TRUE(SendActionToFirstResponder("setGridProperties:", 0));
    auto* grid = openSheet<GridPropertiesController>();
    ASSERT_NE(grid, nullptr);
    // One field tries the lower limit and another the upper: 0 is raised to a sixteenth of an
    // inch, 0.0625, and 600 inches is cut to 500.
    grid->gridHorSpacingText()->setText("0");
    grid->snapVerSpacingText()->setText("600\"");
    grid->gridStylePopUpButton()->setCurrentIndex(1);
    // Called by hand after the index is set, so that the preview follows. Styles count from 1, so
    // item 1 is style 2.
    grid->gridStylePopUpButtonChanged();
    EXPECT_EQ(grid->gridStyleView()->gridStyle(), 2);
    dismiss(grid);
    EXPECT_FLOAT_EQ(settings->gridSpacing.floatH, 0.0625f);
    EXPECT_FLOAT_EQ(settings->snapSpacing.floatV, 500.0f);
    EXPECT_EQ(settings->gridStyle, 2);
    EXPECT_EQ(UndoActionName(), "Grid Properties");
}

// Typed through the sheet's window: a text that is no length, a unit the
// program does not know, or a value beyond a hundred feet leaves the sheet up
// with its reason at the field, the elevation as it was, no undo step and the
// document unchanged; the units it knows are converted.
TEST_F(SettingsSheetsTest, WorkingElevationTakesOnlyLengthsItUnderstands)
{
    // An empty taken means the text is refused with the given message; otherwise taken is the
    // elevation in inches. 12 ft 3 in is 12 × 12 + 3 = 147, and 2.5 m is 250 / 2.54 = 98.425.
    // 1201" lies one inch past a hundred feet. "2,5 m" occurs twice because the decimal separator
    // alone decides whether it is a number.
    const struct {
        const char* typed;
        const char* separator;
        std::optional<float> taken;
        const char* message;
    } cases[] = {
        {"abc", ".", std::nullopt, "\"abc\" is not a length. Type a number with ft, in, m, cm or mm."},
        {"2,5 m", ".", std::nullopt, "\"2,5 m\" is not a length. Type a number with ft, in, m, cm or mm."},
        {"3 km", ".", std::nullopt, "\"km\" is not a unit of length. Use ft, in, m, cm or mm."},
        {"1e40", ".", std::nullopt, "Type a length from -100'-0\" to 100'-0\"."},
        {"1201\"", ".", std::nullopt, "Type a length from -100'-0\" to 100'-0\"."},
        {"", ".", std::nullopt, "Type a length."},
        {"12 ft 3 in", ".", 147.0f, nullptr},
        {"2,5 m", ",", 98.425f, nullptr},
        {"-7", ".", -7.0f, nullptr},
        {"4'", ".", 48.0f, nullptr},
    };
    // The window must be on screen before its sheet can be exposed and typed into.
    controller->window()->show();
    ASSERT_TRUE(WaitForExposed(controller->window()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Holds for one round and is put back even when an assertion leaves the test in the
        // middle.
        const ScopedGlobal<std::string> separator(gDecimalSeparator, c.separator);
        // 10 is none of the accepted results, so both a change and its absence can be seen.
        settings->workingElevation = 10.0f;
        StoreUndo("Start");
        // Cleared after the undo step is stored, so a mark found later comes from the sheet.
        document->setDocumentEdited(false);
        const int32_t slot = model->itsCurrentUndo;
        ASSERT_TRUE(SendActionToFirstResponder("setWorkingElevation:", 0));
        auto* sheet = openSheet<WorkingElevationController>();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(WaitForExposed(sheet));
        // Without the extra false argument the typing also accepts the sheet, so no OK click
        // follows.
        TypeIntoField(sheet->elevationText(), c.typed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.taken) {
            // Conversion from metres is not exact in a float, so a tolerance is used; a refused
            // elevation must match exactly, since nothing may have written it.
            EXPECT_NEAR(settings->workingElevation, *c.taken, 1e-3);
            EXPECT_EQ(UndoActionName(), "Working Elevation");
            EXPECT_EQ(openSheet<WorkingElevationController>(), nullptr);
            continue;
        }
        EXPECT_EQ(settings->workingElevation, 10.0f);
        EXPECT_EQ(model->itsCurrentUndo, slot);
        EXPECT_FALSE(document->isDocumentEdited());
        // The same pointer, so the sheet stayed open and was not replaced by a new one.
        ASSERT_EQ(openSheet<WorkingElevationController>(), sheet);
        EXPECT_TRUE(sheet->isVisible());
        auto* message = sheet->findChild<QLabel*>("elevationTextMessage");
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isVisibleTo(sheet));
        EXPECT_EQ(message->text().toStdString(), c.message);
        // Typing again takes the message away.
        TypeIntoField(sheet->elevationText(), "1", false);
        EXPECT_FALSE(message->isVisibleTo(sheet));
        dismiss(sheet, SheetController::kCancelTag);
        EXPECT_EQ(settings->workingElevation, 10.0f);
    }
}

// The north angle is refused outside 0 to 360 and the angle kept.
TEST_F(SettingsSheetsTest, TrueNorthRefusesAnglesOutOfRange)
{
    // Set to an angle other than 0, so a refusal that reset the angle would be noticed.
    settings->northAngle = 45.0f;
    for (const char* typed : {"361", "-1", "north"}) {
        ASSERT_TRUE(SendActionToFirstResponder("setTrueNorthAngle:", 0));
        auto* sheet = openSheet<CompassController>();
        ASSERT_NE(sheet, nullptr);
        sheet->angleText()->setText(typed);
        // Clicks the real button, where other tests call dismissSheet through the helper, so the
        // button's connection is covered too.
        sheet->okButton()->click();
        EXPECT_TRUE(sheet->findChild<QLabel*>("angleTextMessage") != nullptr) << typed;
        EXPECT_FLOAT_EQ(settings->northAngle, 45.0f) << typed;
        dismiss(sheet, SheetController::kCancelTag);
    }
}

// A snap palette that only shows its offset, as the real one (a layer
// above the core) does.
class OffsetOnlySnapPalette : public FloatingPanel, public SnapPalette {
public:
    // Reports itself hidden, yet the units test expects a new text, so the refresh must not depend
    // on the palette being visible.
    bool isVisible() const override { return false; }
    void show() override {}
    void close() override {}
    void setSnapTool(int16_t) override {}
    void setSnapOffsetText(float inches) override
    {
        // Wraps the line edit so that SetFloatItem can write the inches in the current readout
        // format.
        LineEditField field(&offsetText);
        SetFloatItem(&field, inches);
    }
    void updateSnapOffsetText() override
    {
        // Without a current document there is no offset to show, and the text stays as it is.
        if (const DocState* state = CurrentDocState())
            setSnapOffsetText(state->snapOffset);
    }
    QLineEdit offsetText;
};

TEST_F(SettingsSheetsTest, MeasurementUnitsSwitchToMetricKeepsTheImperialFormat)
{
    auto palette = std::make_unique<OffsetOnlySnapPalette>();
    // Kept because ownership moves to the app in the next call; the pointer is good only while the
    // app holds this panel.
    OffsetOnlySnapPalette* snap = palette.get();
    app->setPanel(AppController::kSnapTools, std::move(palette));
    // 112 is the format shown as sixteenth inches. It must come through the switch to metric
    // unchanged.
    settings->imperialReadoutFormat = 112;
    // 10 inches × 25.4 is 254 mm; in the "#.# mm" format a whole value shows no decimal.
    settings->snapOffset = 10.0f;
    ASSERT_TRUE(SendActionToFirstResponder("setMeasurementUnits:", 0));
    auto* sheet = openSheet<MeasurementUnitsController>();
    ASSERT_NE(sheet, nullptr);
    ReadoutFormatControls& c = sheet->controls();
    EXPECT_EQ(c.field2Label->text(), "Precision:");
    EXPECT_EQ(c.field2PopUpButton->currentText(), "Sixteenth Inches (1/16\")");
    c.unitsPopUpButton->setCurrentIndex(1);
    // Changing the unit gives the second list other items and another label, so both handlers run
    // before an item is picked by position.
    c.loadField2ItemsAndSelect();
    c.setFieldVisibility();
    EXPECT_EQ(c.field2Label->text(), "Readout Format:");
    // isHidden tells whether the control itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(c.field3PopUpButton->isHidden());
    c.field2PopUpButton->setCurrentIndex(2);  // "#.# mm"
    EXPECT_EQ(c.field2PopUpButton->currentText(), "#.# mm");
    dismiss(sheet);
    EXPECT_EQ(settings->unitSystem, 4);
    EXPECT_EQ(settings->metricReadoutFormat, 4);
    EXPECT_EQ(settings->imperialReadoutFormat, 112);
    EXPECT_EQ(UndoActionName(), "Measurement Options");
    // The snap palette shows its offset in the new units.
    EXPECT_EQ(snap->offsetText.text(), "254 mm");
}

TEST_F(SettingsSheetsTest, TraceScalePlantingAgeAndDimensionsApply)
{
    ASSERT_TRUE(SendActionToFirstResponder("resizeFloorplanTraceImage:", 0));
    auto* trace = openSheet<TraceImageScaleController>();
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->horScaleText()->text(), "100");
    // Entered as a percentage and stored as a fraction, so 50 becomes 0.5.
    trace->horScaleText()->setText("50");
    dismiss(trace);
    EXPECT_FLOAT_EQ(settings->traceImageScaleH, 0.5f);
    EXPECT_EQ(UndoActionName(), "Resize Floor Plan Trace Image");

    ASSERT_TRUE(SendActionToFirstResponder("setPlantingAge:", 0));
    enter(&PlantingAgeController::plantAgeText, "30");
    EXPECT_EQ(UndoActionName(), "Planting Age");

    ASSERT_TRUE(SendActionToFirstResponder("setDimensionProperties:", 0));
    auto* dims = openSheet<DimensionPropertiesController>();
    ASSERT_NE(dims, nullptr);
    ASSERT_EQ(dims->dimStylePopUpButton()->count(), 7);
    // Each item's data follows from the stored arrow style by a fixed shift: style 5086 gives 8,
    // 5087 gives 9. The first item therefore stores 5086.
    EXPECT_EQ(dims->dimStylePopUpButton()->currentData().toInt(), settings->dimensionArrowStyle - 5086 + 8);
    dims->dimStylePopUpButton()->setCurrentIndex(0);
    dismiss(dims);
    EXPECT_EQ(settings->dimensionArrowStyle, 5086);
    // The arrow bits in the flags are kept in step with the style; the first style sets them to 1.
    EXPECT_EQ(settings->dimensionFlags & kDimensionArrowBits, 1);
    EXPECT_EQ(UndoActionName(), "Dimension Properties");
}

TEST_F(SettingsSheetsTest, TheWalkAndFlySheetsOpenOnTheLiveViewPanel)
{
    ASSERT_TRUE(SendActionToFirstResponder("setLVWalkThroughElevation:", 0));
    QWidget* panel = LiveViewController::sharedLiveViewController()->window();
    ASSERT_NE(panel, nullptr);
    // These sheets hang on the live view panel, not on the document's window, so openSheet would
    // not find them.
    QList<WalkElevationController*> walks = panel->findChildren<WalkElevationController*>();
    ASSERT_EQ(walks.size(), 1);
    walks.back()->heightText()->setText("6'");
    dismiss(walks.back());
    // The typed 6' is 72 inches, but the settings hold the height after conversion, so the
    // expected value goes through the same function.
    EXPECT_FLOAT_EQ(settings->walkEyeHeight, ConvertWorldToScreen(72.0f, settings, false));

    const float altitude = settings->flyAltitude;
    ASSERT_TRUE(SendActionToFirstResponder("setLVFlyAroundAltitude:", 0));
    QList<FlyAltitudeController*> flies = panel->findChildren<FlyAltitudeController*>();
    ASSERT_EQ(flies.size(), 1);
    flies.back()->heightText()->setText("100'");
    dismiss(flies.back(), SheetController::kCancelTag);
    EXPECT_FLOAT_EQ(settings->flyAltitude, altitude);
}

// Each sheet is laid out by the interface file of its name and finds its
// outlets there; the file's Cancel closes it and lets it go.
TEST_F(SettingsSheetsTest, EverySheetFindsItsOutletsInItsInterfaceFile)
{
    using Open = SheetController* (*)(QWidget*);
    // Each row has a function that opens the sheet, the object name it must carry and the child
    // names it must contain. The lambdas capture nothing, so they convert to a plain function
    // pointer, and they spell out the base return type because function pointers to derived return
    // types would not convert.
    struct Case {
        Open open;
        const char* nib;
        std::vector<const char*> outlets;
    };
    const Case cases[] = {
        {[](QWidget* w) -> SheetController* { return WorkingElevationController::newWorkingElevationSheetForParent(w); },
         "WorkingElevationSheet", {"elevationText"}},
        {[](QWidget* w) -> SheetController* { return PlanScaleController::newPlanScaleSheetForParent(w); },
         "PlanScaleSheet", {"scaleMatrix"}},
        {[](QWidget* w) -> SheetController* {
             // This sheet also needs the floor whose height it edits, so the lambda supplies it.
             return CeilingHeightController::newCeilingHeightSheetForParentTargetLayer(w, GetLayerFromName("First Floor"));
         },
         "CeilingHeightSheet", {"heightText"}},
        {[](QWidget* w) -> SheetController* { return MeasurementUnitsController::newMeasurementUnitsSheetForParent(w); },
         "MeasurementUnitsSheet",
         {"readoutFormatMatrix", "unitsPopUpButton", "field1PopUpButton", "field2PopUpButton", "field3PopUpButton",
          "field2Label", "field3Label"}},
        {[](QWidget* w) -> SheetController* { return TraceImageScaleController::newTraceImageScaleSheetForParent(w); },
         "TraceImageScaleSheet", {"horScaleText", "verScaleText"}},
        {[](QWidget* w) -> SheetController* { return PlanZoomController::newPlanZoomSheetForParent(w); },
         "PlanZoomSheet", {"zoomScaleText"}},
        {[](QWidget* w) -> SheetController* { return GridPropertiesController::newGridPropertiesSheetForParent(w); },
         "GridPropertiesSheet",
         {"gridStyleView", "gridStylePopUpButton", "gridHorSpacingText", "gridVerSpacingText", "snapHorSpacingText",
          "snapVerSpacingText"}},
        {[](QWidget* w) -> SheetController* { return WalkElevationController::newWalkElevationSheetForParent(w); },
         "WalkElevationSheet", {"elevationText"}},
        {[](QWidget* w) -> SheetController* { return FlyAltitudeController::newFlyAltitudeSheetForParent(w); },
         "FlyAltitudeSheet", {"altitudeText"}},
        {[](QWidget* w) -> SheetController* {
             return DimensionPropertiesController::newDimensionPropertiesSheetForParent(w);
         },
         "DimensionPropertiesSheet", {"dimStylePopUpButton"}},
        {[](QWidget* w) -> SheetController* { return PlantingAgeController::newPlantingAgeSheetForParent(w); },
         "PlantingAgeSheet", {"plantAgeText"}},
        {[](QWidget* w) -> SheetController* { return PlantGrowthProjController::newPlantGrowthProjSheetForParent(w); },
         "PlantGrowthProjSheet", {"maxAgeText"}},
        {[](QWidget* w) -> SheetController* { return CompassController::newCompassSheetForParent(w); },
         "CompassSheet", {"angleSlider", "angleText"}},
        {[](QWidget* w) -> SheetController* {
             // The ceiling builder opens only with one wall selected, so the row makes that wall
             // first.
             AddSelectedWall(0.0f);
             return CeilingBuilderController::newCeilingBuilderSheetForParent(w);
         },
         "CeilingBuilderSheet",
         {"buildSoffitsButton", "buildFloorsButton", "buildCeilingsButton", "joinSoffitsButton", "soffitThicknessText",
          "soffitElevationText", "soffitExtensionText", "floorThicknessText", "floorElevationText", "floorExtensionText",
          "ceilingThicknessText", "ceilingElevationText", "ceilingExtensionText"}},
    };
    for (const Case& c : cases) {
        SheetController* sheet = c.open(window);
        ASSERT_NE(sheet, nullptr) << c.nib;
        EXPECT_EQ(sheet->objectName(), c.nib);
        EXPECT_NE(sheet->layout(), nullptr) << c.nib;
        for (const char* outlet : c.outlets)
            EXPECT_NE(sheet->findChild<QObject*>(outlet), nullptr) << c.nib << " " << outlet;
        ASSERT_NE(sheet->cancelButton(), nullptr) << c.nib;
        EXPECT_TRUE(sheet->isVisible()) << c.nib;
        // Turns null by itself when the sheet is destroyed, which the raw pointer could not show.
        const QPointer<SheetController> alive(sheet);
        sheet->cancelButton()->click();
        // The click only schedules the deletion; without delivering it here the check below would
        // find the sheet still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << c.nib;
    }

    // The arrow images come from the program's own resources.
    auto* dims = DimensionPropertiesController::newDimensionPropertiesSheetForParent(window);
    for (int i = 0; i < dims->dimStylePopUpButton()->count(); ++i)
        EXPECT_FALSE(dims->dimStylePopUpButton()->itemIcon(i).isNull()) << i;
    EXPECT_TRUE(DimStyleImage(8).isNull());
    dismiss(dims, SheetController::kCancelTag);
}

// The ceiling builder works on exactly one selected wall and keeps its values
// between uses.
TEST_F(SettingsSheetsTest, CeilingBuilderBuildsAroundTheOneSelectedWall)
{
    // Counts floor objects on the current layer. Built ceilings and soffits are of this type too,
    // so one count serves them all.
    auto floors = [&] {
        int n = 0;
        for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next)
            n += o->type == kFloorObj;
        return n;
    };
    // AddSelectedWall puts its walls in the current document, while the counts read model; they
    // must be the same.
    ASSERT_EQ(gCurDocument, model);
    Objex* wall = AddSelectedWall(0.0f);
    Objex* other = AddSelectedWall(300.0f);
    // With two walls selected the action is still handled and returns true, but no sheet opens.
    ASSERT_TRUE(SendActionToFirstResponder("showCeilingBuilder:", 0));
    EXPECT_EQ(openSheet<CeilingBuilderController>(), nullptr);

    SelectObj(other, kDeselect, 0);
    ASSERT_TRUE(SendActionToFirstResponder("showCeilingBuilder:", 0));
    auto* sheet = openSheet<CeilingBuilderController>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(gTheWallObject, wall);
    // All three boxes are set because the sheet keeps values between uses. Clearing a box disables
    // the fields that belong to it, as the next checks show.
    sheet->buildFloorsButton()->setChecked(false);
    sheet->buildCeilingsButton()->setChecked(true);
    sheet->buildSoffitsButton()->setChecked(false);
    EXPECT_FALSE(sheet->floorElevationText()->isEnabled());
    EXPECT_FALSE(sheet->joinSoffitsButton()->isEnabled());
    sheet->ceilingElevationText()->setText("8'");
    dismiss(sheet);
    ASSERT_EQ(floors(), 1);
    Objex* ceiling = model->itsCurLayer->firstObject;
    // Has no test for the end of the list; the count of one asserted above guarantees that the
    // search stops.
    while (ceiling->type != kFloorObj)
        ceiling = ceiling->next;
    // The typed 8' is 8 × 12 = 96 inches.
    EXPECT_FLOAT_EQ(ceiling->baseElevation, 96.0f);
    EXPECT_TRUE(ceiling->closed);
    EXPECT_EQ(UndoActionName(), "Build Ceiling/Floor");
    // Building deselects the wall, so it has to be selected again before each further use of the
    // sheet.
    EXPECT_FALSE(IsObjectSelected(wall));

    // Cancel builds nothing; the join box comes back as it was left.
    SelectObj(wall, kSelect, 0);
    ASSERT_TRUE(SendActionToFirstResponder("showCeilingBuilder:", 0));
    sheet = openSheet<CeilingBuilderController>();
    ASSERT_NE(sheet, nullptr);
    sheet->buildSoffitsButton()->setChecked(true);
    // Checked and then cancelled: a value left by Cancel must not be the one the next sheet opens
    // with.
    sheet->joinSoffitsButton()->setChecked(true);
    sheet->buildCeilingsButton()->setChecked(false);
    dismiss(sheet, SheetController::kCancelTag);
    EXPECT_EQ(floors(), 1);
    ASSERT_TRUE(SendActionToFirstResponder("showCeilingBuilder:", 0));
    sheet = openSheet<CeilingBuilderController>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->joinSoffitsButton()->isChecked());
    sheet->buildSoffitsButton()->setChecked(true);
    sheet->joinSoffitsButton()->setChecked(true);
    sheet->buildCeilingsButton()->setChecked(false);
    dismiss(sheet);
    EXPECT_EQ(floors(), 2);  // one joined ring around the closed wall
    // The join choice lives in this global after OK, which is where the next sheet gets its
    // checked box from.
    EXPECT_EQ(gSoffitConfig, 1);
    SelectObj(wall, kSelect, 0);
    ASSERT_TRUE(SendActionToFirstResponder("showCeilingBuilder:", 0));
    sheet = openSheet<CeilingBuilderController>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->joinSoffitsButton()->isChecked());
    dismiss(sheet, SheetController::kCancelTag);
    // The global outlives the document, so it is put back for the tests that follow.
    gSoffitConfig = 0;
}

}  // namespace
