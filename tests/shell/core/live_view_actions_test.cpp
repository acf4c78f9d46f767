/*
 * Checks the 3D panel's actions by what they leave in the document's state: the view reset in two
 * camera modes, the cutaway direction buttons and the cutaway slider. The fixture opens a document
 * and holds its DocState and the shared panel, so a test writes settings, acts on the panel and
 * reads the same settings back. gRefreshRender shows that a new picture was asked for; it is a
 * global, so the fixture clears it at the end.
 */
#include "shell/core/live_view_controller.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/units.h"
#include "engine/render/cutaway.h"
#include "engine/render/rt_frame.h"
#include "shell/core/document.h"
#include "tests/shell/core/host_fixture.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

namespace {

class LiveViewActionsTest : public HostTest {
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
        // Done before the base teardown, which ends the shared controller; the panel pointer must
        // not be used after that.
        panel->window()->hide();
        gRefreshRender = 0;
        HostTest::TearDown();
    }

    QDVDocument* document = nullptr;
    DocState* settings = nullptr;
    LiveViewController* panel = nullptr;
};

TEST_F(LiveViewActionsTest, ResetInFlyAroundKeepsTheWalkFieldsButThePitch)
{
    settings->cameraMode = kFlyAround;
    // The walk fields get values a reset would not leave by chance, so finding 12, 34, 45 and 77
    // again shows that they were left alone.
    settings->viewPoint = {12.0f, 34.0f};
    settings->viewAngle = 45.0f;
    settings->walkEyeHeight = 77.0f;
    settings->viewPitch = 10.0f;
    settings->viewTarget = {5.0f, 6.0f};
    panel->reset3DView();
    EXPECT_EQ(settings->flyAltitude, 1500.0f);
    EXPECT_EQ(settings->setting105, 20.0f);
    EXPECT_EQ(settings->setting106, 330.0f);
    EXPECT_EQ(settings->viewTarget.floatH, 0.0f);
    EXPECT_EQ(settings->viewTarget.floatV, 0.0f);
    EXPECT_EQ(settings->viewPitch, 0.0f);
    EXPECT_EQ(settings->viewPoint.floatH, 12.0f);
    EXPECT_EQ(settings->viewPoint.floatV, 34.0f);
    EXPECT_EQ(settings->viewAngle, 45.0f);
    EXPECT_EQ(settings->walkEyeHeight, 77.0f);
    EXPECT_EQ(gRefreshRender, 1);
}

TEST_F(LiveViewActionsTest, ResetInWalkThroughStandsAtTheFrontWithTheEyeHalfUpTheFloor)
{
    DocumentModel* model = document->documentModel();
    Layer* floor = model->itsLayers;
    ASSERT_NE(floor, nullptr);
    model->itsCurLayer = floor;
    floor->height = 96.0f;
    // With the floor's base at 0, the expected eye height depends on the floor's own height alone.
    ASSERT_EQ(GetLayerAbsBaseHeight(floor), 0.0f);
    settings->cameraMode = kWalkThrough;
    settings->lotBounds.floatBottom = 1000.0f;
    settings->viewAngle = 90.0f;
    settings->flyAltitude = 800.0f;
    settings->setting105 = 12.0f;
    settings->viewTarget = {5.0f, 6.0f};
    panel->reset3DView();
    EXPECT_EQ(settings->viewAngle, 0.0f);
    EXPECT_EQ(settings->viewPoint.floatH, 0.0f);
    // With the lot's bottom edge at 1000, the viewer is put 125 before it.
    EXPECT_EQ(settings->viewPoint.floatV, 875.0f);
    // Half of the floor's 96 is 48 world units, and the setting holds that converted to plan
    // units.
    EXPECT_FLOAT_EQ(settings->walkEyeHeight, ConvertWorldToScreen(48.0f, settings, false));
    EXPECT_EQ(settings->viewTarget.floatH, 0.0f);
    EXPECT_EQ(settings->flyAltitude, 800.0f);
    EXPECT_EQ(settings->setting105, 12.0f);
}

TEST_F(LiveViewActionsTest, DirectionButtonsCycleAndStartWithNoCut)
{
    auto* up = panel->window()->findChild<QToolButton*>("cutAwayUpButton");
    auto* down = panel->window()->findChild<QToolButton*>("cutAwayDownButton");
    ASSERT_TRUE(up && down);
    struct Case {
        int16_t from;
        QToolButton* button;
        int16_t to;
    };
    // The steps 0 to 4 form a ring: down from 0 gives 4 and up from 4 gives 0. Up from -3 gives 3,
    // as up from 2 does, since -3 and 2 are the same place on a ring of five.
    for (const Case& c : {Case{0, down, 4}, Case{4, up, 0}, Case{2, up, 3}, Case{2, down, 1}, Case{-3, up, 3}}) {
        settings->cutAwayStep = c.from;
        // Starts away from 0, so that the 0 found after the click must come from the button.
        settings->cutAwayLevel = 40;
        gRefreshRender = 0;
        c.button->click();
        EXPECT_EQ(settings->cutAwayStep, c.to) << c.from;
        EXPECT_EQ(settings->cutAwayLevel, 0) << c.from;
        EXPECT_EQ(panel->cutAwaySliderControl()->value(), 0);
        EXPECT_FALSE(panel->cutAwayImage()->pixmap().isNull());
    }
}

TEST_F(LiveViewActionsTest, APressRescalesTheSliderToTheScene)
{
    QSlider* slider = panel->cutAwaySliderControl();
    slider->setMaximum(200);
    slider->setValue(50);
    settings->cutAwayStep = 0;
    // Called before gCutawayRange is read, so that the expected maximum belongs to the present
    // scene and direction.
    SetSlicePlaneBounds();
    const int newMaximum = static_cast<int>(std::lround(gCutawayRange));
    panel->cutAwaySliderChanged(CutawayDragPhase::kPress);
    EXPECT_EQ(slider->maximum(), newMaximum);
    // The press has to rescale from the old pair, 50 of 200; had the maximum been replaced first,
    // the old proportion would be lost.
    EXPECT_EQ(slider->value(), RescaleCutawaySliderValue(50, 200, newMaximum));
    EXPECT_EQ(settings->cutAwayLevel, slider->value());
    // Ends the drag that the press began.
    panel->cutAwaySliderChanged(CutawayDragPhase::kRelease);
    settings->cutAwayLevel = 0;
}

}  // namespace
