#include "engine/render/light_views.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/render/cutaway.h"
#include "engine/render/final_frame.h"
#include "engine/render/ground_surface.h"
#include "engine/render/jitter_tables.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/render_passes.h"
#include "engine/render/shadow_buffers.h"
#include "engine/render/shadow_pixels.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

int32_t gLightViewPort[4];
double gLightMVMatrix[16];
double gLightProjMatrix[16];
uint8_t gRenderForBuffer;
uint8_t gFillingBucketBuffer;
uint8_t gAmbientLightDown;
uint8_t gAmbientLightUp;
uint8_t gAmbientLightUpDown;
uint8_t gFadeDown;
uint8_t gPointLightDownShot;
float gOrthoSizeLeft;
float gOrthoSizeRight;
float gOrthoSizeBottom;
float gOrthoSizeTop;
float gVerticalSunOffset;
float gXSunOffset;
float gZSunOffset;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetLightViewsGlobals()
{
    std::fill_n(gLightViewPort, 4, int32_t{});
    std::fill_n(gLightMVMatrix, 16, double{});
    std::fill_n(gLightProjMatrix, 16, double{});
    gRenderForBuffer = 1;
    gFillingBucketBuffer = 0;
    gAmbientLightDown = 0;
    gAmbientLightUp = 0;
    gAmbientLightUpDown = 0;
    gFadeDown = 0;
    gPointLightDownShot = 0;
    gOrthoSizeLeft = 0.0f;
    gOrthoSizeRight = 0.0f;
    gOrthoSizeBottom = 0.0f;
    gOrthoSizeTop = 0.0f;
    gVerticalSunOffset = 0.0f;
    gXSunOffset = 0.0f;
    gZSunOffset = 0.0f;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetLightViewsGlobals();
    return RegisterGlobalsReset(&ResetLightViewsGlobals);
}();
}  // namespace

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

bool AmbientSeriesRunning()
{
    return gAmbientLightDown || gAmbientLightUp || gAmbientLightUpDown;
}

void CaptureLightView()
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::copy(viewport, viewport + 4, gLightViewPort);
    glGetDoublev(GL_MODELVIEW_MATRIX, gLightMVMatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, gLightProjMatrix);
}

// The light's depth image into gLightDBuffer, when it fits there.
void ReadLightDepth()
{
    const int32_t lw = gLightViewPort[2], lh = gLightViewPort[3];
    if (!gLightDBuffer || lw <= 0 || lh <= 0 ||
        static_cast<size_t>(lw) * static_cast<size_t>(lh) > ShadowBufferElements(gVPWidth, gVPHeight))
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(gLightViewPort[0], gLightViewPort[1], lw, lh, GL_DEPTH_COMPONENT, GL_FLOAT, gLightDBuffer);
}

// The depth render from the light's slightly moved position, then the
// lookup view at its own position.
void ShootDepthAndLookup(uint8_t isSun, float height, float x, float z, float pitch, float yaw, float fov,
                         int32_t kind)
{
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    const LightOffset o = GetLightOffset(x, z, pitch, yaw, kind);
    RenderGLLightScene(isSun, x + o.x, z + o.z, yaw, pitch, height + o.height, fov);
    glDisable(GL_POLYGON_OFFSET_FILL);
    CaptureLightView();
    ReadLightDepth();
    gRenderForBuffer = 0;
    RenderGLLightScene(isSun, x, z, yaw, pitch, height, fov);
    CaptureLightView();
    gRenderForBuffer = 1;
}

ShotPixels CurrentShot(int32_t falloff, float intensity, bool everyPixel)
{
    ShotPixels shot;
    shot.width = gVPWidth;
    shot.height = gVPHeight;
    shot.cameraDepth = gCamDBuffer;
    shot.eye = gEyeUnProBuf;
    shot.plantMask = gPlantColorBuffer;
    shot.light = MakeViewLookup(gLightMVMatrix, gLightProjMatrix, gLightViewPort);
    shot.lightDepth = gLightDBuffer;
    shot.lightWidth = gLightViewPort[2];
    shot.lightHeight = gLightViewPort[3];
    const QSize bounds = LiveViewPixelSize();
    shot.viewRight = static_cast<float>(bounds.width());
    shot.viewBottom = static_cast<float>(bounds.height());
    shot.falloff = falloff;
    shot.mode = CurrentLightMode();
    shot.intensity = intensity;
    shot.everyPixel = everyPixel;
    return shot;
}

bool PixelWorkPossible()
{
    return !gFillingBucketBuffer && gLightDBuffer && gCamDBuffer && gLightMap && gEyeUnProBuf;
}

void SingleShot(uint8_t isSun, float height, float x, float z, float pitch, float yaw, float fov, int32_t falloff,
                float intensity, int32_t kind, const DocState& s)
{
    ShootDepthAndLookup(isSun, height, x, z, pitch, yaw, fov, kind);
    if (!PixelWorkPossible())
        return;
    EnsureEyePositions();
    const bool high = s.shadowQuality == 5;
    const ShotPixels shot = CurrentShot(falloff, intensity, high);
    if (AmbientSeriesRunning())
        LightAmbientShot(shot, gMultiMap);
    else
        LightDirectShot(shot, gLightMap, gLightMapAA);
    if (!high)
        SmoothCheckerboard(gVPWidth, gVPHeight, gLightMapAA, gLightMap, !AmbientSeriesRunning());
}

size_t PixelCount()
{
    return static_cast<size_t>(std::max(gVPWidth, 0)) * static_cast<size_t>(std::max(gVPHeight, 0));
}

// Soft shadows: the shot repeated from jittered positions, averaged.
// False when Escape stopped it.
bool JitteredShot(float height, float x, float z, float pitch, float yaw, float fov, int32_t falloff,
                  float intensity, int32_t kind, DocState& s)
{
    if (gLightMapAA)
        std::fill(gLightMapAA, gLightMapAA + PixelCount(), 0.0f);
    const int32_t passes = AntiAliasPassCount(s);
    int32_t entries = 0;
    const JitterPoint* table = LightJitterTable(passes, &entries);
    for (int32_t i = 0; i < passes; ++i) {
        if (BreakOpenRender())
            return false;
        const JitterPoint j = i < entries ? table[i] : JitterPoint{0.0f, 0.0f};
        x += 3.0f * j.x;
        z += 3.0f * j.y;
        ShootDepthAndLookup(0, height, x, z, pitch, yaw, fov, kind);
        if (PixelWorkPossible() && gLightMapAA) {
            EnsureEyePositions();
            LightJitteredSample(CurrentShot(falloff, intensity, true), passes, gLightMapAA);
        }
    }
    if (gLightMapAA && gLightMap)
        MergeIntoLightMap(gLightMapAA, 1.0f, gLightMap, PixelCount());
    return true;
}

}  // namespace

const JitterPoint* LightJitterTable(int32_t passes, int32_t* entries)
{
    switch (passes) {
    case 2: *entries = 2; return j2;
    case 3: *entries = 3; return j3;
    case 1:
    case 4: *entries = 4; return j4;
    case 15: *entries = 15; return j15;
    case 24: *entries = 24; return j24;
    default: *entries = 8; return j8;
    }
}

int32_t CurrentLightMode()
{
    if (gAmbientLightUpDown)
        return gFadeDown ? 4 : 5;
    if (gAmbientLightDown || gAmbientLightUp)
        return gFadeDown ? 3 : 2;
    return 1;
}

void EnsureEyePositions()
{
    if (!gFillUnProjectBuffer || !gEyeUnProBuf || !gCamDBuffer)
        return;
    FillEyePositions(gCamDBuffer, gVPWidth, gVPHeight, gCamMVMatrix, gCamProjMatrix, gCamViewPort, gEyeUnProBuf);
    gFillUnProjectBuffer = 0;
}

void Get3DPointFromLengthAndAngles(float length, float a, float b, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    if (!gCurDocument)
        return;
    float p = 0.0f, y = 0.0f;
    GetPointFromLengthAndAngle((b + 180.0f) * kRadiansPerDegree, length, &p, &y);
    const float horizontal = std::sqrt(std::max(length * length - y * y, 0.0f));
    float x = 0.0f, z = 0.0f;
    GetPointFromLengthAndAngle((a + 90.0f) * kRadiansPerDegree, horizontal, &x, &z);
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

LightOffset GetLightOffset(float x, float z, float pitch, float yaw, int32_t kind)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return {};
    if (kind == kSunLightKind) {
        x = -gXSunOffset;
        z = -gZSunOffset;
    }
    FloatPoint eye = s->viewPoint;
    if (s->cameraMode == kFlyAround) {
        const float h = s->setting106 * kRadiansPerDegree;
        eye = {s->viewTarget.floatH - s->flyAltitude * std::cos(h), s->viewTarget.floatV - s->flyAltitude * std::sin(h)};
    }
    float dist = 0.0f;
    const float theta = GetLineLengthAndAngle(eye.floatH, eye.floatV, x, z, &dist);
    const auto along = [theta](float k) {
        float ux = 0.0f, uz = 0.0f;
        GetPointFromLengthAndAngle(theta, k, &ux, &uz);
        return std::pair{ux, uz};
    };
    const float scale = dist >= 600.0f ? 0.00167f * dist : 1.0f;
    switch (kind) {
    case kSunLightKind: {
        const float width = gOrthoSizeRight - gOrthoSizeLeft;
        return {0.0f, dist / (width > 0.0f ? width : 1.0f) + 1.0f, 0.0f};
    }
    case kCeilingFixtureLightObj: {
        const float l = dist >= 1000.0f ? 0.001f * dist : 1.0f;
        float p[3];
        Get3DPointFromLengthAndAngles(l, yaw, pitch, p);
        const auto [ux, uz] = along(1.5f);
        return {-p[0] - ux, p[1], -p[2] - uz};
    }
    case kPointLightObj:
        if (!gPointLightDownShot)
            break;
        [[fallthrough]];
    case kRecessedLightObj:
    case kHangingLightObj:
    case kWallLightObj:
    case kPathLightObj:
    case kPointDownLightObj: {
        const auto [ux, uz] = along(1.5f);
        return {-ux, 2.5f * scale, -uz};
    }
    case kFloodLightKind:
    case kLandscapeUpLightObj:
    case kLandscapeDownLightObj: {
        float p[3];
        Get3DPointFromLengthAndAngles(scale, yaw, pitch, p);
        return {-p[0], p[1], -p[2]};
    }
    default: break;
    }
    const auto [ux, uz] = along(1.0f);
    return {-ux, 0.0f, -uz};
}

void InitializeGLLightScene(uint8_t isSun, float x, float z, float yaw, float pitch, float d, float fov)
{
    const DocState* s = CurrentDocState();
    const QSize size = LiveViewPixelSize();
    if (!s || !CurrentLiveViewTarget() || size.width() <= 0)
        return;
    const int w = size.width(), h = size.height() > 0 ? size.height() : 1;
    glViewport(0, 0, w, h);
    if (gRenderForBuffer) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glShadeModel(GL_SMOOTH);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DITHER);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (isSun) {
        glOrtho(gOrthoSizeLeft, gOrthoSizeRight, gOrthoSizeBottom, gOrthoSizeTop, -30000.0, 30000.0);
        glTranslatef(0.0f, gVerticalSunOffset, 0.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        float a = 0.0f, b = 0.0f, c = 0.0f, e = 0.0f;
        GetPointFromLengthAndAngle(pitch * kRadiansPerDegree, d, &a, &b);
        GetPointFromLengthAndAngle(-yaw * kRadiansPerDegree, a, &c, &e);
        glRotatef(pitch, 1.0f, 0.0f, 0.0f);
        glRotatef(yaw + 90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(c, b, e);
        const float m = (d == 1000.0f || pitch >= 25.0f) ? 0.0f : -(d - 1000.0f);
        glTranslatef(gXSunOffset, m, gZSunOffset);
    } else {
        gluPerspective(fov, static_cast<double>(w) / h, 1.0, 40000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glRotatef(pitch, 1.0f, 0.0f, 0.0f);
        glRotatef(yaw, 0.0f, -1.0f, 0.0f);
        glTranslatef(-x, -d, -z);
    }
    if (s->cutAwayLevel != 0)
        LoadSlicePlane();
    if (gRenderForBuffer) {
        glClear(GL_STENCIL_BUFFER_BIT);
        gCurrentStencilValue = 2;
    }
}

void RenderGLLightScene(uint8_t isSun, float x, float z, float yaw, float pitch, float height, float fov)
{
    DocState* s = CurrentDocState();
    if (!s)
        return;
    InitializeGLLightScene(isSun, x, z, yaw, pitch, height, fov);
    ScopedGlobal<int16_t> style(s->renderStyle, kLightViewStyle);
    if (s->cutAwayLevel != 0)
        glEnable(GL_CLIP_PLANE0);
    if (gRenderForBuffer) {
        RenderGLPlaneObjectsPlantsOnly(gGLPlaneObjects.first);
        if (gShadowDisplayList != 0) {
            glCallList(gShadowDisplayList);
        } else {
            gShadowDisplayList = glGenLists(1);
            if (gShadowDisplayList != 0)
                glNewList(gShadowDisplayList, GL_COMPILE_AND_EXECUTE);
            {
                ScopedGlobal<uint8_t> hide(gHideNonShadowObjects, 1);
                ScopedGlobal<uint8_t> noPlants(gNoPlants, 1);
                RenderGLPlaneObjects(gGLPlaneObjects.first);
            }
            glDisable(GL_CLIP_PLANE0);
            RenderGLLot();
            if (gShadowDisplayList != 0)
                glEndList();
        }
    }
    glDisable(GL_CLIP_PLANE0);
    if (gBreakOpenGLRender) {
        glFlush();
        gShellServices.ResetAnimatedLVStatus();
        gShellServices.SetLVStatusString(Localized("Rendering interrupted"));
    }
}

void RenderLightView(DocumentModel* doc, float height, float x, float z, float pitch, float yaw, uint8_t isSun,
                     float fov, int32_t falloff, float intensity, int32_t kind)
{
    if (!doc || !doc->itsDocState || !CurrentLiveViewTarget())
        return;
    DocState& s = *doc->itsDocState;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    UpdateShadowGLRenderStatus();
    const auto pop = [] {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    };
    if (BreakOpenRender()) {
        pop();
        return;
    }
    if (isSun || !gRenderOpenGLAntiAlias || AmbientSeriesRunning()) {
        SingleShot(isSun, height, x, z, pitch, yaw, fov, falloff, intensity, kind, s);
    } else if (!JitteredShot(height, x, z, pitch, yaw, fov, falloff, intensity, kind, s)) {
        pop();
        return;
    }
    UpdateShadowGLRenderStatus();
    pop();
}
