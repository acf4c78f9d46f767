#pragma once
// The 3D view of the tools that show it in their main window, beside the
// plan, instead of in a floating panel. The controller is a plain object with
// no window of its own: every operation finds the view and the window through
// the application's main window controller at the time it runs, so it works
// on whichever document window is main and does nothing while there is none.
//
// A program uses it by filling the shell's SharedLiveViewController slot with
// MainWindowSharedLiveViewController (tools/<program>/replacements.cpp) and
// placing the view in its document window (PlaceMainWindowLiveView). The
// shell's answers to the engine's 3D-view calls then reach this build.
//
// The renderer's status text and light progress go to the main window's
// "statusText" label and "liveViewProgressIndicator" bar when it has them.
// What this build leaves out (the light sheet, the image export and print
// sheets, the cut-away picture, the animated status) does nothing.

#include "engine/model/replaceable.h"
#include "shell/core/live_view_ogl_view.h"
#include "shell/core/live_view_protocol.h"
#include "shell/core/live_view_sheets.h"

#include <QPointer>
#include <QRectF>

class QDVWindowController;
class QOpenGLContext;

class MainWindowLiveViewController : public LiveViewControllerProtocol {
public:
    static MainWindowLiveViewController* sharedLiveViewController();

    QWidget* liveViewOGLView() const override;
    QOpenGLContext* liveViewOGLContext() const;
    QRectF liveViewOGLViewBounds() const;
    QWidget* window() const override;
    bool isVisible() const override;

    // A text that differs from the shown one only in case changes nothing.
    void setLVStatusString(const QString& text) override;
    void initializeAnimatedLVStatus() override {}
    void resetAnimatedLVStatus() override {}
    // Shown, from 0 to the number of lights; the count done; hidden at 0.
    void initializeLVLightProgressUsingLightCount(long count) override;
    void updateLVLightProgressWithLightCount(long done) override;
    void resetLVLightProgress() override;

    // The navigation modes; the scene counts as changed (the plan shows the
    // camera, the view a new frame).
    void freeWalkThrough() override;
    void freeFlyAround() override;
    void controlledWalkThrough() override;
    void controlledFlyAround() override;
    void renderFinal() override;
    void renderShadows() override;
    // The next or previous cut-away direction, drawn at once.
    void cutAwaySliderUpButtonChanged() override;
    void cutAwaySliderDownButtonChanged() override;
    // The tool's home view (SetToHomeView), then a new frame and the plan.
    void reset3DView() override;
    // The render sheet with the navigation speed and the ClearView opacity,
    // window-modal on the main window.
    void showRenderProperties() override;
    // The host's walk-through elevation and fly-around altitude sheets, on
    // the main window.
    void setWalkThroughElevation();
    void setFlyAroundAltitude();
    // The host's light properties sheet, modal on the main window.
    void showLightProperties();
    LVLightPropertiesController* lightPropertiesController() const { return lightProperties_; }

    // Quality 0 redraws; 1 to 4 draw once with shadows and 4, 8, 15 or 24
    // anti-aliasing passes (none in an elevation view), at the view's own
    // size: the size asked for is not applied. The settings the render
    // changes (shadows, pass count, shadow map value) are put back.
    bool prepareLiveViewUsingQualitySize(short quality, int width, int height) override;
    QImage liveViewOGLViewBitmapImageRep() const override;

    class ToolGeneralPropertiesController* generalPropertiesController() const { return generalProperties_; }

private:
    MainWindowLiveViewController() = default;
    void navigate(int16_t cameraMode, bool controlled);
    void stepCutAway(int step);

    class ToolGeneralPropertiesController* generalProperties_ = nullptr;
    // Goes with the main window it was made on.
    QPointer<LVLightPropertiesController> lightProperties_;
};

// Whether the render sheet reads and writes the field of view; the door and
// window tool's does not, the fireplace and cabinet tools' do.
bool RenderSheetWithoutFieldOfView();
bool RenderSheetWithFieldOfView();
extern Replaceable<bool()> RenderSheetHasFieldOfView;

// For the shell's SharedLiveViewController slot.
LiveViewControllerProtocol* MainWindowSharedLiveViewController();

// The tool's home view of the 3D camera; until a tool fills it, the shared
// reset of the camera.
extern Replaceable<void()> SetToHomeView;

// The 3D view of a main window: the shared view with its four navigation
// cursors, shading lights set up, and no drops (content is not applied in
// these tools' 3D views).
class MainWindowLiveViewOGLView : public LiveViewOGLView {
public:
    explicit MainWindowLiveViewOGLView(QWidget* parent = nullptr);

    // While the window is miniaturised the view shows the last picture
    // taken before, instead of rendering, so the miniature shows the design.
    void prepareToMiniaturize();
    void restoreFromMiniaturize();
    bool miniaturizing() const { return miniaturizing_; }
    // Nothing is started while the view shows the miniature's picture.
    bool startFrame() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool miniaturizing_ = false;
    QImage miniatureImage_;
};

// Called before a plan redraw of the main window: outside tracking the plan's
// drawing asks the 3D view for its redraw, which follows it. When that redraw
// draws a new frame, the frame is drawn now and handed to the rasterizer
// (LiveViewOGLView::startFrame), so that it is rasterized while the plan is
// painted; the view's paint after the plan then only waits for what is left
// and shows it. False when no frame was started.
bool StartLiveViewFrameBeforePlan();

// Places the view given (or, without one, a new plain main-window view) in
// the window beside the plan; the view already there when the window has
// one.
QWidget* PlaceMainWindowLiveView(QDVWindowController* window, MainWindowLiveViewOGLView* view = nullptr);

// The render sheet of these tools: only the navigation speed and the
// ClearView opacity are read and written, and the field of view in the
// tools whose sheet has it (RenderSheetHasFieldOfView); OK redraws the view
// and stores the undo step "Rendering Settings".
class ToolGeneralPropertiesController : public LVGeneralPropertiesController {
public:
    explicit ToolGeneralPropertiesController(QWidget* parent = nullptr);
    void initializeControlStates() override;
    void saveControlStates() override;
    void dismissGeneralPropertiesSheet(int tag) override;
};
