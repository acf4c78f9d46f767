// The 3D view panel's navigation modes, camera reset, final and shadow
// renders, the property sheets and the cut-away slider with its direction
// buttons.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/render/cutaway.h"
#include "engine/render/final_frame.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/live_view_ogl_view.h"
#include "shell/core/live_view_sheets.h"
#include "ui_LiveView.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Directions run from 0 to 4: four sides and then the top. The stepping arithmetic and the picture
// drawing both depend on this count and order.
constexpr int kCutawayDirections = 5;
constexpr float kResetFlyDistance = 1500.0f;
constexpr float kResetFlyPitch = 20.0f;
constexpr float kResetFlyHeading = 330.0f;
// The reset walk-through stands this far inside the front edge of the plan.
constexpr float kResetWalkInset = 125.0f;

// The direction pictures are drawn here: an arrow into the model from its
// side (north, east, south, west) or a dot for the top.
QPixmap CutAwayPicture(int direction)
{
    // The origin is moved to the middle of the 24 by 24 picture so that the rotation turns the
    // arrow about its centre. For direction 1 the turn is 90 degrees clockwise: the tail at (0,
    // -9) lands at (9, 0), and the arrow points inward from the right edge.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.setBrush(QColor(60, 60, 60));
    painter.translate(12, 12);
    if (direction == 4) {
        painter.drawEllipse(QPointF(0, 0), 5, 5);
        return picture;
    }
    painter.rotate(90.0 * direction);
    // Pointing from the north edge inward (downward on screen).
    painter.drawLine(QPointF(0, -9), QPointF(0, 6));
    // The tip at y = 9 lies beyond the line's end at 6, so the thick line does not blunt the
    // point.
    const QPointF head[3] = {QPointF(-5, 2), QPointF(5, 2), QPointF(0, 9)};
    painter.drawPolygon(head, 3);
    return picture;
}

}  // namespace

// Callers go through this object, so a replacement takes effect for all of them;
// HostResetLiveViewCamera is the initial target. Being constinit, it is ready before any dynamic
// initialisation runs.
constinit Replaceable<void()> ResetLiveViewCamera{&HostResetLiveViewCamera};

// Pitch and target are reset in both camera modes, and the rest only for the current one: the
// values of the other mode survive until a reset is made in that mode.
void HostResetLiveViewCamera()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    settings->viewPitch = 0.0f;
    settings->viewTarget = FloatPoint{};
    if (settings->cameraMode == kFlyAround) {
        settings->flyAltitude = kResetFlyDistance;
        settings->setting105 = kResetFlyPitch;
        settings->setting106 = kResetFlyHeading;
    } else {
        settings->viewAngle = 0.0f;
        settings->viewPoint.floatH = 0.0f;
        // With the lot's bottom edge at 2000 the walker is placed at 1875.
        settings->viewPoint.floatV = settings->lotBounds.floatBottom - kResetWalkInset;
        if (const Layer* layer = gCurDocument->itsCurLayer) {
            // The eye sits halfway up the current layer, measured from the layer's absolute base.
            // For a base of 108 and a height of 96 it is the conversion of 108 plus that of 48.
            // Without a current layer the old eye height stays.
            settings->walkEyeHeight = ConvertWorldToScreen(GetLayerAbsBaseHeight(layer), settings, false) +
                                      ConvertWorldToScreen(layer->height / 2.0f, settings, false);
        }
    }
}

void LiveViewController::reset3DView()
{
    if (!CurrentDocState())
        return;
    ResetLiveViewCamera();
    // Set before Refresh so that the redraw it starts already finds the render request.
    gRefreshRender = 1;
    Refresh();
}

void LiveViewController::updateCutAwayImageAndPosition()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const int direction = settings->cutAwayStep;
    // A direction outside 0 to 4 leaves the previous picture in place.
    if (direction >= 0 && direction < kCutawayDirections)
        cutAwaySliderImage->setPixmap(CutAwayPicture(direction));
    // Without the blocker, setValue would emit valueChanged, whose handler writes the level back
    // and repaints the view.
    const QSignalBlocker quiet(cutAwaySlider);
    cutAwaySlider->setValue(settings->cutAwayLevel);
}

void LiveViewController::updateCutAwaySliderBounds()
{
    const QSignalBlocker quiet(cutAwaySlider);
    // The clamp comes before the rounding so that a negative range becomes 0 and a huge one still
    // fits an int. A range of 240.6 gives a maximum of 241. Signals are blocked because lowering
    // the maximum can also change the slider's value.
    cutAwaySlider->setMaximum(static_cast<int>(std::lround(std::clamp(gCutawayRange, 0.0f, 1.0e9f))));
}

// Moves the cut-away direction around the ring of five and returns false when there is no
// document. The stored value is first brought into 0 to 4: -1 % 5 is -1 in C++, adding 5 gives 4,
// and the last remainder keeps 4.
bool StepLiveViewCutAway(int step)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return false;
    // A direction read from an older file may lie outside 0 to 4.
    const int current = ((settings->cutAwayStep % kCutawayDirections) + kCutawayDirections) % kCutawayDirections;
    settings->cutAwayLevel = 0;
    // Adding the count keeps the sum from going negative on a backward step: from 0 with step -1
    // it is 4, the top. The new direction must be stored before SetSlicePlaneBounds is called.
    settings->cutAwayStep = static_cast<int16_t>((current + step + kCutawayDirections) % kCutawayDirections);
    SetSlicePlaneBounds();
    gRefreshRender = 1;
    return true;
}

void LiveViewController::stepCutAwayDirection(int step)
{
    if (!StepLiveViewCutAway(step))
        return;
    updateCutAwayImageAndPosition();
    if (liveViewOGLView_)
        liveViewOGLView_->repaint();
}

void LiveViewController::cutAwaySliderUpButtonChanged() { stepCutAwayDirection(1); }
void LiveViewController::cutAwaySliderDownButtonChanged() { stepCutAwayDirection(-1); }

// Handles all three phases of a drag. A press first refits the slider to the scene; each phase
// then stores the level and passes itself on to the renderer, and the release adds a full repaint.
void LiveViewController::cutAwaySliderChanged(CutawayDragPhase phase)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    if (phase == CutawayDragPhase::kPress) {
        // The scene may have grown or shrunk since the last drag: the handle
        // keeps its share of the range.
        const int value = cutAwaySlider->value();
        // Value and maximum are read before the bounds are updated, because a lower maximum makes
        // the slider clamp its value and the old share would be lost.
        const int oldMaximum = cutAwaySlider->maximum();
        SetSlicePlaneBounds();
        updateCutAwaySliderBounds();
        // The slider counts as down during a press, so an unblocked setValue would re-enter this
        // method as a drag step before the press is finished.
        const QSignalBlocker quiet(cutAwaySlider);
        cutAwaySlider->setValue(RescaleCutawaySliderValue(value, oldMaximum, cutAwaySlider->maximum()));
    }
    // Read after the rescaling, so the document gets the refitted value.
    settings->cutAwayLevel = cutAwaySlider->value();
    RealTimeCutawayOpenGL(phase);
    if (phase == CutawayDragPhase::kRelease && liveViewOGLView_)
        liveViewOGLView_->repaint();
}

void LiveViewController::connectCutAwayControls()
{
    connect(cutAwaySlider, &QSlider::sliderPressed, this,
            [this] { cutAwaySliderChanged(CutawayDragPhase::kPress); });
    connect(cutAwaySlider, &QSlider::sliderReleased, this,
            [this] { cutAwaySliderChanged(CutawayDragPhase::kRelease); });
    connect(cutAwaySlider, &QSlider::valueChanged, this, [this](int value) {
        // One signal serves two cases: while the handle is held, changes are drag steps; otherwise
        // they come from keys or page clicks, with no press or release around them.
        if (cutAwaySlider->isSliderDown()) {
            cutAwaySliderChanged(CutawayDragPhase::kStep);
            return;
        }
        // A step by key or page click: one final-quality frame.
        if (DocState* settings = CurrentDocState()) {
            settings->cutAwayLevel = value;
            gRefreshRender = 1;
            if (liveViewOGLView_)
                liveViewOGLView_->repaint();
        }
    });
    connect(ui_->cutAwayUpButton, &QToolButton::clicked, this, [this] { cutAwaySliderUpButtonChanged(); });
    connect(ui_->cutAwayDownButton, &QToolButton::clicked, this, [this] { cutAwaySliderDownButtonChanged(); });
}

// Changes the document's navigation state whatever view is passed. A null view, or one that is not
// a LiveViewOGLView, merely skips the cursor and update calls.
void SetLiveViewNavigation(QWidget* view, int16_t cameraMode, bool controlled)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    settings->setting316 = controlled ? 1 : 0;
    settings->setting190 = 0;  // back to perspective
    // The mode is stored before AnimateBackground runs, so that call works with the new mode.
    settings->cameraMode = cameraMode;
    if (gAnimateBackground)
        AnimateBackground(settings);
    gRefreshRender = 1;
    if (auto* liveView = dynamic_cast<LiveViewOGLView*>(view)) {
        liveView->resetCursorRects();
        liveView->update();
    }
    // The plan's camera marker changes with the mode.
    if (QDVDocumentView* plan = QDVDocumentView::currentDocumentView())
        plan->update();
}

void LiveViewController::freeWalkThrough() { SetLiveViewNavigation(liveViewOGLView_, kWalkThrough, false); }
void LiveViewController::freeFlyAround() { SetLiveViewNavigation(liveViewOGLView_, kFlyAround, false); }
void LiveViewController::controlledWalkThrough() { SetLiveViewNavigation(liveViewOGLView_, kWalkThrough, true); }
void LiveViewController::controlledFlyAround() { SetLiveViewNavigation(liveViewOGLView_, kFlyAround, true); }

// Renders one frame with shadows, anti-aliasing and the final-frame flag raised. The overrides are
// confined to the inner block, so the repaint after an interruption runs without them.
void RenderLiveViewFinal(QWidget* view)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    {
        const ScopedGlobal<uint8_t> shadows(settings->setting152, 1);
        const ScopedGlobal<uint8_t> antiAlias(gRenderOpenGLAntiAlias, 1);
        const ScopedGlobal<uint8_t> finalFrame(gRenderGL, 1);
        gRefreshRender = 1;
        RefreshGLScene();
    }
    // An interrupted render leaves the plain final frame in its place.
    if (gBreakOpenGLRender && view)
        view->repaint();
    // The interrupt flag is cleared only after the test above has used it; left set, it would make
    // the next render look interrupted.
    gBreakOpenGLRender = 0;
    gRefreshRender = 0;
}

void LiveViewController::renderFinal()
{
    if (!CurrentDocState())
        return;
    RenderLiveViewFinal(liveViewOGLView_);
    resetLVLightProgress();
}

// Does nothing in wireframe style or while setting189 is nonzero. Unlike the final render, it sets
// setting152 directly and leaves it at 0 afterwards, whatever it was before.
void RenderLiveViewShadows()
{
    DocState* settings = CurrentDocState();
    if (!settings || settings->setting189 || settings->renderStyle == kWireframeStyle)
        return;
    {
        const ScopedGlobal<uint8_t> finalFrame(gRenderGL, 1);
        settings->setting152 = 1;
        gRefreshRender = 1;
        RefreshGLScene();
    }
    settings->setting152 = 0;
}

void LiveViewController::renderShadows()
{
    DocState* settings = CurrentDocState();
    // Repeats the conditions of RenderLiveViewShadows, which returns nothing, so that the light
    // progress is not reset when no render took place.
    if (!settings || settings->setting189 || settings->renderStyle == kWireframeStyle)
        return;
    RenderLiveViewShadows();
    resetLVLightProgress();
}

void LiveViewController::setWalkThroughElevation() { WalkElevationController::newWalkElevationSheetForParent(window()); }

void LiveViewController::setFlyAroundAltitude() { FlyAltitudeController::newFlyAltitudeSheetForParent(window()); }

// The dialog is created on first use and kept, so its controls must be filled again each time or
// they would show the state of the last visit. exec returns only once the dialog is closed, and
// the panel is then made the active window again.
void LiveViewController::showRenderProperties()
{
    if (!CurrentDocState())
        return;
    if (!generalProperties_)
        generalProperties_ = new LVGeneralPropertiesController(liveViewPanel);
    generalProperties_->initializeControlStates();
    generalProperties_->exec();
    liveViewPanel->activateWindow();
}

void LiveViewController::showLightProperties()
{
    if (!CurrentDocState())
        return;
    // Kept apart from the general properties dialog, but with the same life: created once with the
    // panel as parent and refilled before each exec.
    if (!lightProperties_)
        lightProperties_ = new LVLightPropertiesController(liveViewPanel);
    lightProperties_->initializeControlStates();
    lightProperties_->exec();
    liveViewPanel->activateWindow();
}
