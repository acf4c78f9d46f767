#pragma once
// What the rest of the program asks of the 3D view's controller, whichever
// build of it the program runs: the host's floating panel (LiveViewController)
// or the build of a tool whose 3D view sits in its main window. The shell's
// answers to the engine's 3D-view calls and the commands that reach the view
// go through SharedLiveViewController, so a tool changes the controller in
// one slot and every caller follows.
//
// The operations that only change the document's settings and draw (the
// navigation modes, the two renders, the cut-away steps, the camera reset)
// are shared below, so that both builds act alike on the design and differ
// only in where their view is.

#include "engine/model/replaceable.h"

#include <QImage>
#include <QString>

#include <cstdint>

class QWidget;

class LiveViewControllerProtocol {
public:
    virtual ~LiveViewControllerProtocol() = default;

    // The 3D view (null while there is none) and the window it sits in.
    virtual QWidget* liveViewOGLView() const = 0;
    virtual QWidget* window() const = 0;
    // Whether the view can be seen; while not, the scene is built when shown.
    virtual bool isVisible() const = 0;

    // Status and progress of long renders.
    virtual void setLVStatusString(const QString& text) = 0;
    virtual void initializeAnimatedLVStatus() = 0;
    virtual void resetAnimatedLVStatus() = 0;
    virtual void initializeLVLightProgressUsingLightCount(long count) = 0;
    virtual void updateLVLightProgressWithLightCount(long done) = 0;
    virtual void resetLVLightProgress() = 0;

    virtual void freeWalkThrough() = 0;
    virtual void freeFlyAround() = 0;
    virtual void controlledWalkThrough() = 0;
    virtual void controlledFlyAround() = 0;
    virtual void renderFinal() = 0;
    virtual void renderShadows() = 0;
    virtual void cutAwaySliderUpButtonChanged() = 0;
    virtual void cutAwaySliderDownButtonChanged() = 0;
    virtual void reset3DView() = 0;
    virtual void showRenderProperties() = 0;

    // Draws the view at the quality (0 a plain redraw, 1 to 4 anti-aliased
    // with shadows); a build may ignore the size. False when nothing was drawn.
    virtual bool prepareLiveViewUsingQualitySize(short quality, int width, int height) = 0;
    // The pixels of the frame drawn last, rows from the top; null when none.
    virtual QImage liveViewOGLViewBitmapImageRep() const = 0;
};

// The program's 3D view controller; the host's is its floating panel.
extern Replaceable<LiveViewControllerProtocol*()> SharedLiveViewController;
LiveViewControllerProtocol* HostSharedLiveViewController();

// ---- shared by the builds ----
// A navigation mode (walk-through or fly-around, free or controlled) with the
// perspective back; the view's cursor follows and the plan's camera marker
// is redrawn. Nothing without a document.
void SetLiveViewNavigation(QWidget* view, int16_t cameraMode, bool controlled);
// One final-quality frame with shadows and anti-aliasing; a render broken off
// by Escape leaves the plain frame shown in the view.
void RenderLiveViewFinal(QWidget* view);
// One frame with shadows; nothing in wireframe or ClearView.
void RenderLiveViewShadows();
// The cut-away direction stepped by one (0 to 4, round), its level back to
// no cut, the cut bounds made again. False without a document.
bool StepLiveViewCutAway(int step);
// The walk-through at the front of the plan with the eye half-way up the
// current floor, or the fly-around camera 1500 away looking at the origin.
// A slot: the cabinet tool starts from its unit's own camera.
void HostResetLiveViewCamera();
extern Replaceable<void()> ResetLiveViewCamera;
