/*
 * Drives the 3D view that sits in the main window beside the plan: it passes navigation and render
 * commands to the engine, shows status text and light progress, and supplies the view widget and
 * its render sheet. The controller keeps no pointer to the view or window; it looks them up
 * through AppController when a call needs them, and null means there is none. Final, shadow,
 * cut-away and quality renders go through TargetedView, so that the engine draws into this view.
 * Redraws depend on two engine globals, gRenderDirty and gRefreshRender, which are raised before
 * the redraw is asked for.
 */
#include "tools/common/live_view/main_window_live_view.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/final_frame.h"
#include "engine/render/gl_context.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/rt_frame.h"
#include "engine/render/shading.h"
#include "engine/render/view_export.h"
#include "shell/core/app_controller.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/window_controller.h"

#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>

#include <algorithm>

Replaceable<void()> SetToHomeView{&HostResetLiveViewCamera};

namespace {

QDVWindowController* MainController()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowController() : nullptr;
}

// Frames are drawn for the registered view: the main window's, even when
// another view was made since.
QWidget* TargetedView()
{
    QWidget* view = MainWindowLiveViewController::sharedLiveViewController()->liveViewOGLView();
    if (auto* target = dynamic_cast<LiveViewTarget*>(view); target && CurrentLiveViewTarget() != target)
        SetLiveViewTarget(target);
    return view;
}

}  // namespace

MainWindowLiveViewController* MainWindowLiveViewController::sharedLiveViewController()
{
    // Made on first use and not deleted, so it outlives the windows it looks up.
    static MainWindowLiveViewController* shared = new MainWindowLiveViewController();
    return shared;
}

LiveViewControllerProtocol* MainWindowSharedLiveViewController()
{
    return MainWindowLiveViewController::sharedLiveViewController();
}

QWidget* MainWindowLiveViewController::liveViewOGLView() const
{
    QDVWindowController* controller = MainController();
    return controller ? controller->liveViewOGLView() : nullptr;
}

QOpenGLContext* MainWindowLiveViewController::liveViewOGLContext() const { return LiveViewGLContext(); }

QRectF MainWindowLiveViewController::liveViewOGLViewBounds() const
{
    QWidget* view = liveViewOGLView();
    return view ? QRectF(view->rect()) : QRectF();
}

QWidget* MainWindowLiveViewController::window() const
{
    QDVWindowController* controller = MainController();
    return controller ? controller->window() : nullptr;
}

bool MainWindowLiveViewController::isVisible() const
{
    QWidget* view = liveViewOGLView();
    return view && view->isVisible();
}

void MainWindowLiveViewController::navigate(int16_t cameraMode, bool controlled)
{
    if (!CurrentDocState())
        return;
    SetLiveViewNavigation(liveViewOGLView(), cameraMode, controlled);
    gRenderDirty = 1;
}

void MainWindowLiveViewController::freeWalkThrough() { navigate(kWalkThrough, false); }
void MainWindowLiveViewController::freeFlyAround() { navigate(kFlyAround, false); }
void MainWindowLiveViewController::controlledWalkThrough() { navigate(kWalkThrough, true); }
void MainWindowLiveViewController::controlledFlyAround() { navigate(kFlyAround, true); }

void MainWindowLiveViewController::renderFinal()
{
    if (!CurrentDocState())
        return;
    gRenderDirty = 1;
    RenderLiveViewFinal(TargetedView());
}

void MainWindowLiveViewController::renderShadows()
{
    const DocState* settings = CurrentDocState();
    // Shadows are skipped for wireframe rendering and while setting189 is set. The return comes
    // before gRenderDirty is raised, so a skipped call leaves that flag as it was.
    if (!settings || settings->setting189 || settings->renderStyle == kWireframeStyle)
        return;
    // Called for its effect only: the shadow renderer is given no view, so the target must be
    // registered first.
    TargetedView();
    gRenderDirty = 1;
    RenderLiveViewShadows();
}

void MainWindowLiveViewController::stepCutAway(int step)
{
    if (!StepLiveViewCutAway(step))
        return;
    gRenderDirty = 1;
    if (QWidget* view = TargetedView())
        view->repaint();
}

void MainWindowLiveViewController::cutAwaySliderUpButtonChanged() { stepCutAway(1); }
void MainWindowLiveViewController::cutAwaySliderDownButtonChanged() { stepCutAway(-1); }

void MainWindowLiveViewController::reset3DView()
{
    // The camera has to be placed first: the two flags and Refresh then bring up the new position,
    // not the old one.
    SetToHomeView();
    gRefreshRender = 1;
    gRenderDirty = 1;
    Refresh();
}

void MainWindowLiveViewController::showRenderProperties()
{
    QWidget* parent = window();
    if (!CurrentDocState() || !parent)
        return;
    if (!generalProperties_)
        generalProperties_ = new ToolGeneralPropertiesController(parent);
    // The sheet is kept between openings, so its controls are loaded again from the current
    // document each time before exec blocks.
    generalProperties_->initializeControlStates();
    generalProperties_->exec();
    parent->activateWindow();
}

bool MainWindowLiveViewController::prepareLiveViewUsingQualitySize(short quality, int, int)
{
    QWidget* view = TargetedView();
    DocState* settings = CurrentDocState();
    if (!view || !settings)
        return false;
    // Quality 0 goes through the view's ordinary paint with the document's own settings; the
    // overrides below do not apply.
    if (quality == 0) {
        gRefreshRender = 1;
        view->repaint();
        return true;
    }
    g3DViewPrintInterrupted = 0;
    {
        // Each ScopedGlobal sets a value for this block and puts the old one back on leaving it,
        // so RefreshGLScene has to run inside the braces. Moved out, it would render with the
        // document's own settings.
        const ScopedGlobal<uint8_t> shadows(settings->setting152, 1);
        const ScopedGlobal<int32_t> shadowMap(settings->setting164, 0);
        const int32_t passes = AntiAliasPassesForQuality(quality);
        // A pass count of 0 replaces nothing: the document's renderQuality then stays in force.
        const ScopedGlobal<int32_t> passCount(settings->renderQuality, passes ? passes : settings->renderQuality);
        const ScopedGlobal<uint8_t> finalFrame(gRenderGL, 1);
        // An elevation view is orthographic: its jittered passes would only blur it.
        const ScopedGlobal<uint8_t> antiAlias(gRenderOpenGLAntiAlias, IsElevationView(*settings) ? 0 : 1);
        gRefreshRender = 1;
        RefreshGLScene();
    }
    return true;
}

QImage MainWindowLiveViewController::liveViewOGLViewBitmapImageRep() const { return LiveViewOGLViewBitmap(); }

void MainWindowLiveViewController::setWalkThroughElevation()
{
    if (QWidget* parent = window())
        WalkElevationController::newWalkElevationSheetForParent(parent);
}

void MainWindowLiveViewController::setFlyAroundAltitude()
{
    if (QWidget* parent = window())
        FlyAltitudeController::newFlyAltitudeSheetForParent(parent);
}

void MainWindowLiveViewController::showLightProperties()
{
    QWidget* parent = window();
    if (!CurrentDocState() || !parent)
        return;
    // The pointer turns null when the sheet is destroyed with its window, so the next call makes a
    // new sheet on the window that is then main.
    if (!lightProperties_)
        lightProperties_ = new LVLightPropertiesController(parent);
    lightProperties_->initializeControlStates();
    lightProperties_->exec();
    parent->activateWindow();
}

// ---- status and light progress ----

namespace {

template <class Outlet>
Outlet* MainWindowOutlet(const char* name)
{
    QWidget* window = MainWindowLiveViewController::sharedLiveViewController()->window();
    return window ? window->findChild<Outlet*>(QString::fromLatin1(name)) : nullptr;
}

// The main window's status label, found once per window: every frame sets
// the text twice, and a search goes through all of the window's widgets.
// Searched again when the main window changes or the label leaves it (or
// is deleted: a null label has no ancestor).
QLabel* MainWindowStatusLabel()
{
    static QPointer<QWidget> sWindow;
    static QPointer<QLabel> sLabel;
    QWidget* window = MainWindowLiveViewController::sharedLiveViewController()->window();
    if (!window)
        return nullptr;
    // A window that has no such label leaves sLabel null, which fails this test, so it is searched
    // again on every call.
    if (window != sWindow || !window->isAncestorOf(sLabel)) {
        sWindow = window;
        sLabel = window->findChild<QLabel*>(QStringLiteral("statusText"));
    }
    return sLabel;
}

}  // namespace

void MainWindowLiveViewController::setLVStatusString(const QString& text)
{
    QLabel* status = MainWindowStatusLabel();
    if (!status || status->text().compare(text, Qt::CaseInsensitive) == 0)
        return;
    status->setText(text);
    // A text shown while the view draws is painted at once. Its clearing at
    // the end of the frame waits for the window's next paint (setText asked
    // for it), which follows the frame: one paint of the label per frame. A
    // frame drawn inside the view's own paint (a quick one), or started for
    // it before the plan's, is done before any paint could show it: the
    // text waits for that paint too.
    const QWidget* view = liveViewOGLView();
    const auto* shown = dynamic_cast<const LiveViewOGLView*>(view);
    if (!text.isEmpty() &&
        !(view && (view->testAttribute(Qt::WA_WState_InPaintEvent) || (shown && shown->drawingFrame()))))
        status->repaint();
}

void MainWindowLiveViewController::initializeLVLightProgressUsingLightCount(long count)
{
    QProgressBar* progress = MainWindowOutlet<QProgressBar>("liveViewProgressIndicator");
    if (!progress)
        return;
    // A negative count becomes 0. The range 0 to 0 makes Qt show a busy bar without a percentage,
    // while 12 lights give 0 to 12.
    progress->setRange(0, static_cast<int>(std::max(0L, count)));
    progress->setValue(0);
    progress->show();
    progress->repaint();
}

void MainWindowLiveViewController::updateLVLightProgressWithLightCount(long done)
{
    if (QProgressBar* progress = MainWindowOutlet<QProgressBar>("liveViewProgressIndicator")) {
        // With a range of 0 to 12 Qt ignores a value of 13, so a count past the total leaves the
        // bar where it was.
        progress->setValue(static_cast<int>(done));
        progress->repaint();
    }
}

void MainWindowLiveViewController::resetLVLightProgress()
{
    if (QProgressBar* progress = MainWindowOutlet<QProgressBar>("liveViewProgressIndicator")) {
        progress->setValue(0);
        progress->hide();
        progress->repaint();
    }
}

// ---- the view ----

MainWindowLiveViewOGLView::MainWindowLiveViewOGLView(QWidget* parent) : LiveViewOGLView(parent)
{
    setAcceptDrops(false);
    setObjectName(QStringLiteral("liveViewOGLView"));
    SetupLights();
}

void MainWindowLiveViewOGLView::prepareToMiniaturize()
{
    // From here on startFrame refuses to begin a frame and paintEvent, unless autoClick3D is
    // active, draws the stored picture that the next line fills. restoreFromMiniaturize has to
    // follow, or the view stays on that picture.
    miniaturizing_ = true;
    miniatureImage_ = MainWindowLiveViewController::sharedLiveViewController()->liveViewOGLViewBitmapImageRep();
}

void MainWindowLiveViewOGLView::restoreFromMiniaturize()
{
    miniaturizing_ = false;
    miniatureImage_ = QImage();
}

void MainWindowLiveViewOGLView::paintEvent(QPaintEvent* event)
{
    // An active autoClick3D draws the live scene even while the window is miniaturised; startFrame
    // makes no such exception.
    if (!miniaturizing_ || autoClick3DActive()) {
        LiveViewOGLView::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Source mode copies the picture's pixels as they are, alpha included, instead of blending
    // them over the white, which then shows only where the picture does not reach.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), miniatureImage_);
}

bool MainWindowLiveViewOGLView::startFrame() { return !miniaturizing_ && LiveViewOGLView::startFrame(); }

bool StartLiveViewFrameBeforePlan()
{
    if (gTrackingMouse)
        return false;
    QWidget* view = MainWindowLiveViewController::sharedLiveViewController()->liveViewOGLView();
    auto* shown = dynamic_cast<LiveViewOGLView*>(view);
    return shown && shown->startFrame();
}

// Takes over the view passed in: it is either placed in the window or deleted, so afterwards the
// caller may use only the returned pointer. The view placed first stays; a later call returns it
// and discards the new one.
QWidget* PlaceMainWindowLiveView(QDVWindowController* window, MainWindowLiveViewOGLView* view)
{
    if (!window) {
        delete view;
        return nullptr;
    }
    if (!window->liveViewOGLView())
        window->placeLiveViewOGLView(view ? view : new MainWindowLiveViewOGLView());
    else
        delete view;
    return window->liveViewOGLView();
}

// ---- the render sheet ----

namespace {
// The field-of-view commands run from 5316 (narrowest) to 5320.
constexpr int kFirstFieldOfViewCommand = 5316;
}  // namespace

bool RenderSheetWithoutFieldOfView() { return false; }
bool RenderSheetWithFieldOfView() { return true; }
// constinit guarantees that the default is in place before any run-time initialiser runs, so a
// tool that fills the slot from a static initialiser is not overwritten.
constinit Replaceable<bool()> RenderSheetHasFieldOfView(&RenderSheetWithoutFieldOfView);

ToolGeneralPropertiesController::ToolGeneralPropertiesController(QWidget* parent)
    : LVGeneralPropertiesController(parent)
{
}

void ToolGeneralPropertiesController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // The navigation speed is stored in background3DStyle, offset by kNavigationSpeedSliderBase.
    // saveControlStates adds the same base back, so the two must change together.
    navigationSpeedSlider()->setValue(settings->background3DStyle - kNavigationSpeedSliderBase);
    // Command 5316 is slider step 0 and 5318 is step 2.
    if (RenderSheetHasFieldOfView())
        FOVSlider()->setValue(gCurrentFOVCmd - kFirstFieldOfViewCommand);
    CVOpacitySlider()->setValue(ClearViewOpacitySliderStep(settings->clearViewOpacity));
}

void ToolGeneralPropertiesController::saveControlStates()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    settings->background3DStyle = static_cast<int16_t>(navigationSpeedSlider()->value() + kNavigationSpeedSliderBase);
    // Without the field of view the slider is neither loaded nor read, so gCurrentFOVCmd keeps its
    // value instead of taking whatever the slider holds.
    if (RenderSheetHasFieldOfView()) {
        gCurrentFOVCmd = FOVSlider()->value() + kFirstFieldOfViewCommand;
        setFOVValues(gCurrentFOVCmd);
    }
    settings->clearViewOpacity = ClearViewOpacityOfSliderStep(CVOpacitySlider()->value());
}

void ToolGeneralPropertiesController::dismissGeneralPropertiesSheet(int tag)
{
    // OK without a document saves nothing and stores no undo step, yet the sheet still closes as
    // accepted. Any other tag skips the block and closes it as rejected.
    if (tag == kOKTag && CurrentDocState()) {
        saveControlStates();
        gRenderDirty = 1;
        gRefreshRender = 1;
        if (QWidget* view = SharedLiveViewController()->liveViewOGLView())
            view->update();
        StoreUndo("Rendering Settings");
    }
    done(tag == kOKTag ? QDialog::Accepted : QDialog::Rejected);
}
