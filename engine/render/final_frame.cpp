#include "engine/render/final_frame.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/accumulation.h"
#include "engine/render/cutaway.h"
#include "engine/render/final_billboards.h"
#include "engine/render/ground_surface.h"
#include "engine/render/jitter_tables.h"
#include "engine/render/light_glows.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/render_passes.h"
#include "engine/render/rt_frame.h"
#include "engine/render/shadow_render.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

uint8_t gRenderGL;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetFinalFrameGlobals()
{
    gRenderGL = 0;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetFinalFrameGlobals();
    return RegisterGlobalsReset(&ResetFinalFrameGlobals);
}();
}  // namespace

namespace {

constexpr int32_t kDefaultPasses = 8;

bool TopographyHidden(const DocState& s) { return (s.setting222 & kHideTopography) != 0; }

void Blend(const DocState& s, bool on)
{
    if (!s.setting189)
        return;
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// Line pass then offset fill pass under the transient ClearView styles.
template <typename Draw>
void ClearViewPasses(DocState& s, Draw draw)
{
    {
        ScopedGlobal<int16_t> style(s.renderStyle, kClearViewLineStyle);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        draw();
    }
    ScopedGlobal<int16_t> style(s.renderStyle, kClearViewFillStyle);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GroundByStyle(DocState& s)
{
    if (s.renderStyle == kWireframeStyle) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        RenderGLLot();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    } else if (s.renderStyle == kClearViewStyle) {
        ClearViewPasses(s, [] { RenderGLLot(); });
    } else {
        RenderGLLot();
    }
}

void SceneByStyle(DocState& s)
{
    PlaneObject* first = gGLPlaneObjects.first;
    if (s.renderStyle == kWireframeStyle) {
        ScopedGlobal<uint8_t> interrupt(gDisableRenderInterrupt, gDisableRenderInterrupt);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        RenderGLPlaneObjects(first);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    } else if (s.renderStyle == kClearViewStyle) {
        ClearViewPasses(s, [first] {
            ScopedGlobal<uint8_t> interrupt(gDisableRenderInterrupt, gDisableRenderInterrupt);
            RenderGLPlaneObjects(first);
        });
    } else {
        RenderGLPlaneObjects(first);
    }
}

// The background for one frame or pass; ClearView and elevation views draw it
// in the fill style.
void BackgroundFor(DocState& s, bool antiAliased, int32_t pass)
{
    if (s.renderStyle == kClearViewStyle || IsElevationView(s)) {
        ScopedGlobal<int16_t> style(s.renderStyle, kClearViewFillStyle);
        RenderGLBackground(antiAliased, pass);
    } else {
        RenderGLBackground(antiAliased, pass);
    }
}

void ClearStencil()
{
    glClear(GL_STENCIL_BUFFER_BIT);
    gCurrentStencilValue = 2;
}

void InterruptedStatus()
{
    glFlush();
    gShellServices.ResetAnimatedLVStatus();
    gShellServices.SetLVStatusString(Localized("Rendering interrupted"));
}

}  // namespace

int32_t AntiAliasPassCount(DocState& s)
{
    if (s.renderQuality == 0)
        s.renderQuality = kDefaultPasses;
    const int32_t n = s.renderQuality;
    if ((n >= 1 && n <= 8) || n == 15 || n == 24)
        return n;
    return kDefaultPasses;
}


void InitializeGLScene()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    DocState& s = *settings;
    gFOV = FieldOfViewFor(s);
    const QSize size = LiveViewPixelSize();
    glViewport(0, 0, size.width(), size.height());
    const float aspect = static_cast<float>(size.width()) / static_cast<float>(size.height());
    SetFrameClearColor(s, true);
    glShadeModel(GL_SMOOTH);
    // Anti-aliased, nothing is drawn before the stencil's clear below, which
    // this one takes in (the rasterizer clears depth or stencil alone pixel
    // by pixel, both in one go).
    const bool stencilCleared = gRenderOpenGLAntiAlias != 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (stencilCleared ? GL_STENCIL_BUFFER_BIT : 0));
    glDisable(GL_CULL_FACE);
    glEnable(GL_DITHER);
    if (!gRenderOpenGLAntiAlias && s.renderStyle != kWireframeStyle && s.renderStyle != kLightViewStyle)
        BackgroundFor(s, false, 0);
    if (IsElevationView(s)) {
        LoadElevationTransform(s, ComputeElevationBox(s, size));
    } else {
        LoadPerspectiveProjection(aspect);
        ApplyCameraTransform(s);
    }
    SetSlicePlaneBounds();
    ComputeSlicePlane();
    LoadSlicePlane();
    if (stencilCleared)
        gCurrentStencilValue = 2;
    else
        ClearStencil();
    const bool hidden = TopographyHidden(s);
    Blend(s, true);
    if (IsElevationView(s)) {
        if (hidden)
            GroundByStyle(s);
    } else if (hidden) {
        GroundByStyle(s);
    } else if (!gRenderOpenGLAntiAlias) {
        if (s.renderStyle != kClearViewStyle)
            RenderGLLotBase();
        GroundByStyle(s);
    }
    Blend(s, false);
}

void InitializeAntiAliasGLScene(double fov, double aspect, double jitterX, double jitterY, double)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    DocState& s = *settings;
    const QSize size = LiveViewPixelSize();
    glViewport(0, 0, size.width(), size.height());
    if (IsElevationView(s)) {
        const double t = std::tan(fov * std::numbers::pi / 360.0);
        const double dx = -6.0 * aspect * t * jitterX;
        const double dy = -6.0 * (static_cast<double>(size.width()) / size.height()) * t * jitterY;
        LoadElevationTransform(s, ComputeElevationBox(s, size), static_cast<float>(dx), static_cast<float>(dy));
    } else {
        ApplyCameraTransform(s);
    }
    const bool hidden = TopographyHidden(s);
    if (IsElevationView(s) || hidden) {
        if (hidden)
            GroundByStyle(s);
        return;
    }
    Blend(s, true);
    if (s.renderStyle != kClearViewStyle) {
        glDisable(GL_STENCIL_TEST);
        RenderGLLotBase();
        glEnable(GL_STENCIL_TEST);
    }
    GroundByStyle(s);
    Blend(s, false);
}

void accFrustum(double left, double right, double bottom, double top, double zNear, double zFar, double pixdx,
                double pixdy, double eyedx, double eyedy, double focus)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double width = viewport[2] > 0 ? viewport[2] : 1;
    const double height = viewport[3] > 0 ? viewport[3] : 1;
    const double dx = -(pixdx * (right - left) / width + eyedx * zNear / focus);
    const double dy = -(pixdy * (top - bottom) / height + eyedy * zNear / focus);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(left + dx, right + dx, bottom + dy, top + dy, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(-eyedx, -eyedy, 0.0);
    InitializeAntiAliasGLScene(1, 1, 1, 1, 1);
}

void accPerspective(double fovy, double aspect, double zNear, double zFar, double pixdx, double pixdy, double eyedx,
                    double eyedy, double focus)
{
    const double half = fovy * std::numbers::pi / 360.0;
    const double top = zNear * std::tan(half);
    const double right = top * aspect;
    accFrustum(-right, right, -top, top, zNear, zFar, pixdx, pixdy, eyedx, eyedy, focus);
}

void FinalizeGLScene()
{
    if (!gBreakOpenGLRender)
        ShowLiveViewFrame();
}

void RenderGLScene()
{
    DocState* settings = CurrentDocState();
    if (!settings || !BeginLiveViewFrame())
        return;
    DocState& s = *settings;
    const int32_t passes = AntiAliasPassCount(s);
    if (!gRenderOpenGLAntiAlias)
        gShellServices.ResetAnimatedLVStatus();
    InitializeGLScene();
    if (s.cutAwayLevel != 0)
        glEnable(GL_CLIP_PLANE0);
    if (gRenderOpenGLAntiAlias) {
        glDisable(GL_CLIP_PLANE0);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const double aspect = static_cast<double>(viewport[2]) / (viewport[3] > 0 ? viewport[3] : 1);
        AccumulationBuffer accumulation;
        accumulation.Clear(viewport[2], viewport[3]);
        int32_t pass = 0;
        for (; pass < passes; ++pass) {
            if (gBreakOpenGLRender)
                break;
            // One clear of all three: the rasterizer clears a packed depth
            // and stencil buffer in one go, but either alone in two.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            gCurrentStencilValue = 2;
            BeginStencilKnownClear();
            if (s.renderStyle != kWireframeStyle)
                BackgroundFor(s, true, pass);
            const JitterPoint jitter = JitterForPass(passes, pass);
            if (IsElevationView(s))
                InitializeAntiAliasGLScene(gFOV, aspect, jitter.x, jitter.y, 1);
            else
                accPerspective(gFOV, aspect, 1, 40000, jitter.x, jitter.y, 0, 0, 1);
            if (s.cutAwayLevel != 0) {
                LoadSlicePlane();
                glEnable(GL_CLIP_PLANE0);
            }
            Blend(s, true);
            SceneByStyle(s);
            EndStencilKnownClear();
            glDisable(GL_CLIP_PLANE0);
            Blend(s, false);
            accumulation.Accumulate(1.0f / static_cast<float>(passes));
        }
        if (pass == passes && !gBreakOpenGLRender) {
            accumulation.Return(1.0f);
            FinalizeGLScene();
        }
    } else {
        Blend(s, true);
        if (s.renderStyle == kWireframeStyle) {
            glDisable(GL_DEPTH_TEST);
            SceneByStyle(s);
            glEnable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            SceneByStyle(s);
        }
        Blend(s, false);
        if (s.renderStyle != kLightViewStyle && !gRenderPlantsInColor)
            FinalizeGLScene();
    }
    glDisable(GL_CLIP_PLANE0);
    if (gBreakOpenGLRender)
        InterruptedStatus();
    else if (!gRenderingShadowMap)
        gShellServices.ResetAnimatedLVStatus();
}

namespace {
bool sRefreshing = false;
}  // namespace

bool GLSceneRefreshing() { return sRefreshing; }

void RefreshGLScene()
{
    if (!CurrentDocState() || sRefreshing)
        return;
    const ScopedGlobal<bool> refreshing(sRefreshing, true);
    gBreakOpenGLRender = 0;
    const DocState& s = *CurrentDocState();
    if (s.renderStyle != kClearViewStyle && s.renderStyle != kWireframeStyle && s.setting152)
        RenderShadows();
    else
        RenderGLScene();
    RenderLights(gGLPlaneObjects.first);
    FinalizeGLScene();
}
