/*
 * Runs the general and light property sheets of the LiveView panel against a fresh document and
 * checks the settings, undo steps and render globals they leave. Constructing a sheet, or calling
 * initializeControlStates, loads the document's settings into the controls, and saveControlStates
 * writes them back. Dismissing with the OK tag saves and stores an undo step, while the Cancel tag
 * drops the edits. An undo can replace the settings object, so the pointer is fetched again after
 * one.
 */
#include "shell/core/live_view_sheets.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/render/rt_frame.h"
#include "engine/render/shading.h"
#include "shell/core/document.h"
#include "shell/core/live_view_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace {

class LiveViewSheetsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        settings = document->documentModel()->itsDocState;
        panel = LiveViewController::sharedLiveViewController();
    }
    void TearDown() override
    {
        // The field of view and the redraw request are globals that outlive a test, so both go
        // back to a fixed state. Command 5318 is the middle one, with angles 38 and 45.
        gCurrentFOVCmd = 5318;
        LVGeneralPropertiesController::setFOVValues(gCurrentFOVCmd);
        gRefreshRender = 0;
        HostTest::TearDown();
    }
    // Saves the document to a scratch file and returns its bytes, so two states of a design can be
    // compared whole. The checks are EXPECT because ASSERT needs a void function; after a failed
    // save the method still returns.
    QByteArray Saved(const char* name)
    {
        const QString path = scratchPath(name);
        EXPECT_TRUE(document->writeToFile(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QDVDocument* document = nullptr;
    DocState* settings = nullptr;
    LiveViewController* panel = nullptr;
};

TEST_F(LiveViewSheetsTest, FieldOfViewCommandsSetBothAngles)
{
    struct Case {
        int slider;
        float fly, walk;
    };
    LVGeneralPropertiesController sheet;
    // Slider position n stands for command 5316 + n, and each position widens both angles by 5:
    // position 3 gives 5319, flying 43 and walking 50.
    for (const Case& c : {Case{0, 28, 35}, Case{1, 33, 40}, Case{2, 38, 45}, Case{3, 43, 50}, Case{4, 48, 55}}) {
        sheet.FOVSlider()->setValue(c.slider);
        sheet.saveControlStates();
        EXPECT_EQ(gCurrentFOVCmd, 5316 + c.slider);
        EXPECT_EQ(gChopperFOV, c.fly) << c.slider;
        EXPECT_EQ(gWalkFOV, c.walk) << c.slider;
    }
    // An unknown command falls back to 38 and 45. The loop ended on 48 and 55, so leftover values
    // could not pass here.
    LVGeneralPropertiesController::setFOVValues(9999);
    EXPECT_EQ(gChopperFOV, 38.0f);
    EXPECT_EQ(gWalkFOV, 45.0f);
}

TEST_F(LiveViewSheetsTest, RenderSheetRoundTripsItsSettingsAndStoresOneStep)
{
    // An earlier edit left these settings.
    settings->clearViewOpacity = 200;
    settings->setting222 = 0;
    settings->background3DStyle = 8;
    ASSERT_GE(StoreUndo("Rectangle"), 1);
    // The design as undo gives it back (undo restores from its own copy).
    settings->documentDirty = 1;
    StoreUndo("Probe");
    DoUndo();
    // The first save is taken from a design that undo has restored, so it can be compared byte for
    // byte with the save after the later undo.
    settings = document->documentModel()->itsDocState;
    const QByteArray before = Saved("before.dsp");
    LVGeneralPropertiesController sheet;
    // The opacity slider has coarse positions: 200 shows as 3, and saving position 3 stores 235.
    // OK therefore changes the opacity although the slider was not moved.
    EXPECT_EQ(sheet.CVOpacitySlider()->value(), 3);
    EXPECT_EQ(sheet.navigationSpeedSlider()->value(), 2);
    // A set bit in setting222 switches an option off: 0 ticks all ten boxes, and unticking box 4
    // sets 1 << 4, the 16 expected below.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(sheet.renderOptionButton(i)->isChecked()) << i;
    sheet.renderOptionButton(4)->setChecked(false);  // materials

    sheet.dismissGeneralPropertiesSheet(LVGeneralPropertiesController::kOKTag);
    EXPECT_EQ(settings->clearViewOpacity, 235);
    EXPECT_EQ(settings->setting222, 16);
    EXPECT_EQ(settings->background3DStyle, 8);
    EXPECT_EQ(gRefreshRender, 1);
    EXPECT_EQ(UndoActionName(), "Rendering Settings");

    // Undo from the panel gives the design back as it was saved.
    panel->undoAction()->trigger();
    settings = document->documentModel()->itsDocState;
    EXPECT_EQ(settings->clearViewOpacity, 200);
    EXPECT_EQ(settings->setting222, 0);
    EXPECT_EQ(Saved("after.dsp"), before);

    // Ticking materials again clears the bit.
    settings->setting222 = 16 | 2;
    sheet.initializeControlStates();
    EXPECT_FALSE(sheet.renderOptionButton(4)->isChecked());
    EXPECT_FALSE(sheet.renderOptionButton(1)->isChecked());
    sheet.renderOptionButton(4)->setChecked(true);
    sheet.saveControlStates();
    EXPECT_EQ(settings->setting222, 2);
}

TEST_F(LiveViewSheetsTest, CancelChangesNothingAndRecordsNoStep)
{
    settings->clearViewOpacity = 175;
    const QByteArray before = Saved("before.dsp");
    const std::string lastStep = UndoActionName();
    LVGeneralPropertiesController sheet;
    // Each sheet has a control moved before it is cancelled, so equal file bytes show that the
    // edits stayed in the controls.
    sheet.CVOpacitySlider()->setValue(4);
    sheet.renderOptionButton(0)->setChecked(false);
    sheet.dismissGeneralPropertiesSheet(LVGeneralPropertiesController::kCancelTag);
    LVLightPropertiesController light;
    light.directionAngleSlider()->setValue(123);
    light.dismissLightPropertiesSheet(LVLightPropertiesController::kCancelTag);
    EXPECT_EQ(UndoActionName(), lastStep);
    EXPECT_EQ(Saved("after.dsp"), before);
}

TEST_F(LiveViewSheetsTest, LightBrightnessShowsAndStoresOnItsScale)
{
    // The figures fit contrast = 0.5 + 0.02 * position: 2.5 is position 100. By that rule 0.5 is
    // position 0, but the slider shows 1, so OK stores 0.52.
    settings->shadingContrast = 2.5f;
    LVLightPropertiesController sheet;
    EXPECT_EQ(sheet.lightBrightnessSlider()->value(), 100);
    settings->shadingContrast = 0.5f;
    // The intensity slider runs backwards: a quarter of 65535 shows as 100 - 25 = 75.
    settings->lightIntensity = 65535.0f * 0.25f;
    // A quality of -1 selects the optimal button and disables the slider; OK must store -1 again,
    // not the slider's position.
    settings->sunShadowQuality = -1;
    sheet.initializeControlStates();
    EXPECT_EQ(sheet.lightBrightnessSlider()->value(), 1);
    EXPECT_EQ(sheet.lightIntensitySlider()->value(), 75);
    EXPECT_TRUE(sheet.optimalQualityButton()->isChecked());
    EXPECT_FALSE(sheet.sunShadowQualitySlider()->isEnabled());

    gDirectionCosX = 7.0f;  // no cosine: shows whether the lights were set up
    sheet.dismissLightPropertiesSheet(LVLightPropertiesController::kOKTag);
    EXPECT_FLOAT_EQ(settings->shadingContrast, 0.52f);
    EXPECT_LE(gDirectionCosX, 1.0f);
    EXPECT_EQ(settings->sunShadowQuality, -1);
    EXPECT_EQ(UndoActionName(), "Lighting Settings");
}

TEST_F(LiveViewSheetsTest, OnlySunAnglesChangedStoresThemWithoutSettingUpTheLights)
{
    // The controls hold whole angles and the fraction is dropped, not rounded: 45.7 shows as 45.
    settings->sunAzimuth = 45.7f;
    settings->sunElevation = 30.0f;
    LVLightPropertiesController sheet;
    EXPECT_EQ(sheet.directionAngleStepper()->value(), 45);
    EXPECT_EQ(sheet.directionAngleTextField()->text(), "45");
    sheet.directionAngleSlider()->setValue(120);
    EXPECT_EQ(sheet.directionAngleStepper()->value(), 120);
    EXPECT_EQ(sheet.directionAngleTextField()->text(), "120");
    sheet.overheadAngleStepper()->setValue(60);
    EXPECT_EQ(sheet.overheadAngleSlider()->value(), 60);

    // Levels the sliders' whole steps cannot show stay as they were.
    settings->shadingContrast = 1.2f;
    // 40000 is about 61.04 percent of 65535, so writing back a whole step would shift it. The
    // exact comparisons below catch that.
    settings->lightIntensity = 40000.0f;
    sheet.initializeControlStates();
    // Initializing has just loaded 45.7 and 30 back into the controls, so both moves must be
    // repeated before saving.
    sheet.directionAngleSlider()->setValue(120);
    sheet.overheadAngleStepper()->setValue(60);
    gDirectionCosX = 7.0f;
    EXPECT_FALSE(sheet.saveControlStates());
    EXPECT_EQ(settings->shadingContrast, 1.2f);
    EXPECT_EQ(settings->lightIntensity, 40000.0f);
    EXPECT_EQ(gDirectionCosX, 7.0f);
    EXPECT_EQ(settings->sunAzimuth, 120.0f);
    EXPECT_EQ(settings->sunElevation, 60.0f);
    // Replaces the planted 7 with real light directions, as the global outlives this test.
    SetupLights();
}

TEST_F(LiveViewSheetsTest, TypedAnglesAreHeldToTheirRange)
{
    LVLightPropertiesController sheet;
    struct Case {
        QLineEdit* field;
        const char* typed;
        QSlider* slider;
        QSpinBox* stepper;
        int expected;
    };
    for (const Case& c : {Case{sheet.directionAngleTextField(), "400", sheet.directionAngleSlider(),
                               sheet.directionAngleStepper(), 359},
                          Case{sheet.overheadAngleTextField(), "-5", sheet.overheadAngleSlider(),
                               sheet.overheadAngleStepper(), 0},
                          Case{sheet.overheadAngleTextField(), "42", sheet.overheadAngleSlider(),
                               sheet.overheadAngleStepper(), 42}}) {
        // Setting the text from code does not end editing, so the handler is called by hand. It
        // clamps 400 to 359 and -5 to 0, then rewrites the field as well as the slider and
        // stepper.
        c.field->setText(c.typed);
        sheet.controlTextDidEndEditing(c.field);
        EXPECT_EQ(c.slider->value(), c.expected) << c.typed;
        EXPECT_EQ(c.stepper->value(), c.expected) << c.typed;
        EXPECT_EQ(c.field->text(), QString::number(c.expected));
    }
}

TEST_F(LiveViewSheetsTest, ThePanelOpensTheSheetsWindowModal)
{
    // Cancel as soon as the sheet runs.
    QTimer::singleShot(0, [this] {
        ASSERT_NE(panel->generalPropertiesController(), nullptr);
        EXPECT_TRUE(panel->generalPropertiesController()->isVisible());
        panel->generalPropertiesController()->dismissGeneralPropertiesSheet(
            LVGeneralPropertiesController::kCancelTag);
    });
    // This call returns only once the sheet is dismissed, so the timer has to be queued before it
    // and fires while the sheet is open.
    panel->showRenderProperties();
    // The panel keeps its controller after the sheet closes, which is why modality and parent can
    // still be read here.
    EXPECT_EQ(panel->generalPropertiesController()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel->generalPropertiesController()->parentWidget(), panel->window());
    EXPECT_FALSE(panel->generalPropertiesController()->isVisible());
}

}  // namespace
