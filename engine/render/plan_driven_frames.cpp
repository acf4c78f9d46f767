#include "engine/render/plan_driven_frames.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"

#include <algorithm>

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr double kZoomDragPixelsPerUnit = 150.0;
constexpr float kMaximumZoom = 3.0f;

DocState* Settings() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

}  // namespace

bool CanRunPlanCameraLoop()
{
    return Settings() && GetLayerFromName("First Floor") && GetLayerFromName("Third Floor");
}

float WalkHeadingToward(float cameraX, float cameraY, float mouseX, float mouseY)
{
    float length = 0.0f;
    float heading = GetLineLengthAndAngle(cameraX, cameraY, mouseX, mouseY, &length) * kRadiansToDegrees - 90.0f;
    if (heading < 0.0f)
        heading += 360.0f;
    return heading;
}

void BeginPlanDrivenFrames(bool walkThrough)
{
    DocState* s = Settings();
    if (!s)
        return;
    if (walkThrough && s->cameraMode != kWalkThrough) {
        s->cameraMode = kWalkThrough;
        gRefreshRender = 1;
    }
    gRealTimeDraw = 1;
    RTInitializeGLScene();
}

void DrawPlanDrivenFrame()
{
    DocState* s = Settings();
    if (!s)
        return;
    RTSetViewpoint(s);
    RealTimeRenderAllGLPlaneObjects(gGLPlaneObjects.first);
    RTFinalizeGLScene();
}

void EndPlanDrivenFrames()
{
    gRealTimeDraw = 0;
    gRefreshRender = 1;
    gShellServices.SetLiveViewNeedsDisplay();
}

void TrackAngleStep(float cameraX, float cameraY, float mouseX, float mouseY)
{
    DocState* s = Settings();
    if (!s)
        return;
    s->viewAngle = WalkHeadingToward(cameraX, cameraY, mouseX, mouseY);
    Refresh();
    if (gAnimateBackground)
        AnimateBackground(s);
    DrawPlanDrivenFrame();
}

void TrackPositionStep(float x, float z)
{
    DocState* s = Settings();
    if (!s)
        return;
    FloatPoint& moved = s->cameraMode == kWalkThrough ? s->viewPoint : s->viewTarget;
    moved.floatH = x;
    moved.floatV = z;
    Refresh();
    DrawPlanDrivenFrame();
}

std::optional<float> HostZoomDragStep(float zoom, int32_t dy, float minimumZoom, bool perspectiveOtherThanOne)
{
    const double raised = static_cast<double>(zoom) + static_cast<double>(dy) / kZoomDragPixelsPerUnit;
    const float next = static_cast<float>(std::min(std::max(raised, static_cast<double>(minimumZoom)),
                                                   static_cast<double>(kMaximumZoom)));
    if (!(next > minimumZoom) && !perspectiveOtherThanOne)
        return std::nullopt;
    return next;
}

constinit Replaceable<std::optional<float>(float, int32_t, float, bool)> ZoomDragStep(&HostZoomDragStep);
