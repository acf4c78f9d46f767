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

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

uint8_t gRenderGL;
bool gFinalPassesSideBySide = true;
bool gFinalPassSumsOnRasterizer = true;
bool gQuickFrameAlphaHeld = true;

namespace {

// Where the pass drawn now lies in the frame it is drawn into.
int sPassX = 0;
int sPassY = 0;

// Anti-aliasing passes drawn side by side in one larger frame, each in its own
// part (viewport and scissor): the rasterizer then draws a batch in one run,
// where a pass of its own costs a wake-up of all its threads and a wait for
// the last of them. Parts start on whole tiles of the rasterizer. The
// rasterizer's window positions are single floats, so a part away from the
// origin rounds a little differently (an edge pixel here and there a colour
// step off): among frames of the least size, the parts are kept nearest the
// origin.
struct PassLayout {
    int columns = 1;
    int rows = 1;
    int strideX = 0;
    int strideY = 0;
    // Passes drawn in one batch (at most columns x rows).
    int perBatch = 1;
    int Width() const { return columns * strideX; }
    int Height() const { return rows * strideY; }
};

PassLayout LayoutPasses(int32_t passes, int width, int height)
{
    constexpr int kAlign = 64;
    // Colour, depth and stencil of at most about 128 MB.
    constexpr int64_t kMostPixels = int64_t(8192) * 2048;
    if (passes < 2 || width <= 0 || height <= 0)
        return PassLayout{};
    GLint most[2] = {};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, most);
    GLint mostBuffer = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &mostBuffer);
    const int64_t mostWidth = std::min({most[0], mostBuffer, 8192});
    const int64_t mostHeight = std::min({most[1], mostBuffer, 8192});
    const int64_t strideX = (int64_t(width) + kAlign - 1) / kAlign * kAlign;
    const int64_t strideY = (int64_t(height) + kAlign - 1) / kAlign * kAlign;
    if (strideX > mostWidth || strideY > mostHeight)
        return PassLayout{};
    const int64_t fit = std::min(kMostPixels / (strideX * strideY), (mostWidth / strideX) * (mostHeight / strideY));
    if (fit < 2)
        return PassLayout{};
    // Batches of even size: 24 passes that fit 16 at a time go as 12 and 12.
    const int64_t batches = (passes + fit - 1) / fit;
    for (int64_t perBatch = (passes + batches - 1) / batches; perBatch >= 2; --perBatch) {
        // The least frame (every part used, as little padding as may be),
        // then the one reaching least far from the origin.
        PassLayout best;
        int64_t bestArea = 0, bestReach = 0;
        for (int64_t columns = 1; columns <= perBatch; ++columns) {
            const int64_t rows = (perBatch + columns - 1) / columns;
            const int64_t w = columns * strideX, h = rows * strideY;
            if (w > mostWidth || h > mostHeight || w * h > kMostPixels)
                continue;
            const int64_t area = w * h, reach = std::max(w, h);
            if (best.perBatch < 2 || area < bestArea || (area == bestArea && reach < bestReach)) {
                best = PassLayout{int(columns), int(rows), int(strideX), int(strideY), int(perBatch)};
                bestArea = area;
                bestReach = reach;
            }
        }
        if (best.perBatch >= 2)
            return best;
    }
    return PassLayout{};
}

// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetFinalFrameGlobals()
{
    gRenderGL = 0;
    gFinalPassesSideBySide = true;
    gFinalPassSumsOnRasterizer = true;
    gQuickFrameAlphaHeld = true;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetFinalFrameGlobals();
    return RegisterGlobalsReset(&ResetFinalFrameGlobals);
}();
}  // namespace

namespace {

constexpr int32_t kDefaultPasses = 8;

// Set while RenderGLScene draws a frame that is made opaque once drawn: its
// first clear starts holding its alpha.
bool sAlphaHeldAfterClear = false;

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
    // by pixel, both in one go). A quick frame takes it in too while the
    // stencil test is off: the background drawn in between then cannot mark
    // the stencil.
    const bool stencilCleared =
        gRenderOpenGLAntiAlias != 0 || (!gStencilClearsAlwaysDone && !glIsEnabled(GL_STENCIL_TEST));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (stencilCleared ? GL_STENCIL_BUFFER_BIT : 0));
    // Making the frame opaque after it is drawn would cost the rasterizer a
    // pass over all of it.
    if (sAlphaHeldAfterClear)
        HoldLiveViewFrameAlpha();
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
    if (stencilCleared && (gRenderOpenGLAntiAlias || !glIsEnabled(GL_STENCIL_TEST)))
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
    glViewport(sPassX, sPassY, size.width(), size.height());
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

namespace {
// Set while RefreshGLScene draws a quick frame: it is shown once, after the
// lights are drawn over it.
bool sShownAfterLights = false;
// Set when the frame was made opaque by its last drawing, to be shown after
// the lights.
bool sMadeOpaqueForLights = false;
}  // namespace

void FinalizeGLScene()
{
    if (gBreakOpenGLRender)
        return;
    // Reading the frame back and painting it costs a wait for the rasterizer
    // and two passes over the picture; the view would show it only until the
    // frame with the lights replaces it.
    if (sShownAfterLights) {
        MakeLiveViewFrameOpaque();
        sMadeOpaqueForLights = LiveViewFrameOpaque();
    } else {
        ShowLiveViewFrame();
    }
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
    {
        const ScopedGlobal<bool> hold(sAlphaHeldAfterClear, gQuickFrameAlphaHeld && sShownAfterLights &&
                                                                !gRenderOpenGLAntiAlias &&
                                                                s.renderStyle != kLightViewStyle && !gRenderPlantsInColor);
        InitializeGLScene();
    }
    if (s.cutAwayLevel != 0)
        glEnable(GL_CLIP_PLANE0);
    if (gRenderOpenGLAntiAlias) {
        glDisable(GL_CLIP_PLANE0);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const double aspect = static_cast<double>(viewport[2]) / (viewport[3] > 0 ? viewport[3] : 1);
        const int width = viewport[2], height = viewport[3];
        AccumulationBuffer accumulation;
        accumulation.Clear(width, height);
        const float weight = 1.0f / static_cast<float>(passes);
        GLint scissorBox[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
        // Parts are bounded by the scissor, so a scissor set by the caller
        // keeps the passes one by one.
        PassLayout layout = gRenderingShadowMap || !gFinalPassesSideBySide || scissored
                                ? PassLayout{}
                                : LayoutPasses(passes, width, height);
        const auto restoreScissor = [&] {
            if (scissored)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
            glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        };
        bool passFrameUsed = false;
        bool summedParts = false;
        int32_t pass = 0;
        while (pass < passes && !gBreakOpenGLRender) {
            bool sideBySide = false;
            if (layout.perBatch > 1) {
                sideBySide = BindLiveViewPassFrame(layout.Width(), layout.Height());
                if (!sideBySide) {
                    // No frame that large: the rest one by one in the view's frame.
                    layout = PassLayout{};
                    restoreScissor();
                    if (!BeginLiveViewFrame())
                        break;
                }
            }
            passFrameUsed = passFrameUsed || sideBySide;
            const int32_t batch = std::min<int32_t>(layout.perBatch, passes - pass);
            if (sideBySide) {
                // One clear for the batch: each part is as a pass's clear leaves it.
                glDisable(GL_SCISSOR_TEST);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                glEnable(GL_SCISSOR_TEST);
            }
            int32_t drawn = 0;
            for (; drawn < batch; ++drawn) {
                if (gBreakOpenGLRender)
                    break;
                const int32_t p = pass + drawn;
                if (sideBySide) {
                    sPassX = (drawn % layout.columns) * layout.strideX;
                    sPassY = (drawn / layout.columns) * layout.strideY;
                    glViewport(sPassX, sPassY, width, height);
                    glScissor(sPassX, sPassY, width, height);
                } else {
                    sPassX = sPassY = 0;
                    // One clear of all three: the rasterizer clears a packed
                    // depth and stencil buffer in one go, but either alone in two.
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                }
                gCurrentStencilValue = 2;
                BeginStencilKnownClear(sideBySide);
                if (s.renderStyle != kWireframeStyle)
                    BackgroundFor(s, true, p);
                const JitterPoint jitter = JitterForPass(passes, p);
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
                if (!sideBySide)
                    accumulation.Accumulate(weight);
            }
            // The batch is drawn by the rasterizer in one run; its parts are
            // read when it is done, or, when it holds every pass, summed by
            // the rasterizer into the view's frame.
            if (sideBySide && drawn == passes && gFinalPassSumsOnRasterizer && !gBreakOpenGLRender) {
                std::vector<int> origins;
                for (int32_t k = 0; k < drawn; ++k) {
                    origins.push_back((k % layout.columns) * layout.strideX);
                    origins.push_back((k / layout.columns) * layout.strideY);
                }
                summedParts = accumulation.ReturnParts(LiveViewPassFrameTexture(), layout.Width(), layout.Height(),
                                                       origins, weight, 1.0f);
            }
            for (int32_t k = 0; sideBySide && !summedParts && k < drawn && !gBreakOpenGLRender; ++k)
                accumulation.Accumulate(weight, (k % layout.columns) * layout.strideX,
                                        (k / layout.columns) * layout.strideY);
            pass += drawn;
        }
        sPassX = sPassY = 0;
        if (passFrameUsed) {
            restoreScissor();
            glViewport(0, 0, width, height);
            BeginLiveViewFrame();
        }
        if (pass == passes && !gBreakOpenGLRender) {
            if (!summedParts)
                accumulation.Return(1.0f);
            FinalizeGLScene();
        }
    } else {
        // InitializeGLScene left the stencil cleared, and nothing marks it
        // before the walk (the promise checks the scissor and the operations).
        BeginStencilKnownClear();
        Blend(s, true);
        if (s.renderStyle == kWireframeStyle) {
            glDisable(GL_DEPTH_TEST);
            SceneByStyle(s);
            glEnable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            SceneByStyle(s);
        }
        EndStencilKnownClear();
        Blend(s, false);
        if (s.renderStyle != kLightViewStyle && !gRenderPlantsInColor)
            FinalizeGLScene();
    }
    glDisable(GL_CLIP_PLANE0);
    // Not made opaque (interrupted, or a frame not shown): alpha writes back.
    ReleaseLiveViewFrameAlpha();
    if (gBreakOpenGLRender)
        InterruptedStatus();
    else if (!gRenderingShadowMap)
        gShellServices.ResetAnimatedLVStatus();
}

namespace {
bool sRefreshing = false;
}  // namespace

bool GLSceneRefreshing() { return sRefreshing; }

bool RefreshGLSceneDrawsShadows(const DocState& s)
{
    return s.renderStyle != kClearViewStyle && s.renderStyle != kWireframeStyle && s.setting152;
}

void RefreshGLScene()
{
    if (!CurrentDocState() || sRefreshing)
        return;
    const ScopedGlobal<bool> refreshing(sRefreshing, true);
    // The glows over the frame go through the light surfaces its walk kept.
    const ScopedKeptWalkLights lights;
    gBreakOpenGLRender = 0;
    bool opaque = false;
    if (RefreshGLSceneDrawsShadows(*CurrentDocState())) {
        RenderShadows();
    } else {
        // A final frame is shown as soon as its passes are done: its lights
        // may take a while.
        const ScopedGlobal<bool> once(sShownAfterLights, !gRenderOpenGLAntiAlias);
        sMadeOpaqueForLights = false;
        RenderGLScene();
        opaque = sMadeOpaqueForLights;
        sMadeOpaqueForLights = false;
    }
    // A frame left opaque that no glow was drawn over is opaque as shown.
    const bool glows = RenderLights(gGLPlaneObjects.first);
    if (opaque && !glows && !gBreakOpenGLRender)
        ShowOpaqueLiveViewFrame();
    else
        FinalizeGLScene();
}
