#include "engine/render/sun_shadow_map.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/render_flags.h"
#include "engine/render/ground_surface.h"
#include "engine/render/light_views.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/render_passes.h"
#include "engine/render/shadow_buffers.h"
#include "engine/render/shadow_pixels.h"
#include "engine/render/shadow_render.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

int32_t gSunDBufferWidth;
int32_t gSunDBufferHeight;
int32_t gSunViewPort[4];
double gSunMVMatrix[16];
double gSunProjMatrix[16];

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetSunShadowMapGlobals()
{
    gSunDBufferWidth = 0;
    gSunDBufferHeight = 0;
    std::fill_n(gSunViewPort, 4, int32_t{});
    std::fill_n(gSunMVMatrix, 16, double{});
    std::fill_n(gSunProjMatrix, 16, double{});
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetSunShadowMapGlobals();
    return RegisterGlobalsReset(&ResetSunShadowMapGlobals);
}();
}  // namespace

namespace {

constexpr float kSunEyeDistance = 1000.0f;
constexpr float kSunFieldOfView = 100.0f;

bool PlanOnlyKind(int16_t t)
{
    return (t >= 1 && t <= 7) || t == 21 || t == 29 || (t >= 100 && t <= 104) || (t >= 106 && t <= 108) ||
           (t >= 114 && t <= 117) || t == 125 || t == 144 || t == 145;
}

void Grow(FloatRect* r, float x, float z)
{
    r->floatLeft = std::min(r->floatLeft, x);
    r->floatRight = std::max(r->floatRight, x);
    r->floatTop = std::min(r->floatTop, z);
    r->floatBottom = std::max(r->floatBottom, z);
}

void SetSunWindow(float left, float right, float top, float bottom)
{
    gOrthoSizeLeft = left;
    gOrthoSizeRight = right;
    gOrthoSizeTop = top;
    gOrthoSizeBottom = bottom;
}

void TakeLookupView()
{
    std::copy(gLightViewPort, gLightViewPort + 4, gSunViewPort);
    std::copy(gLightMVMatrix, gLightMVMatrix + 16, gSunMVMatrix);
    std::copy(gLightProjMatrix, gLightProjMatrix + 16, gSunProjMatrix);
}

// The light depth image (w x h) into the map at (column, row).
void CopyTile(int32_t w, int32_t h, int32_t column, int32_t row)
{
    if (!gLightDBuffer || !gSunDBuffer || gLightViewPort[2] != w || gLightViewPort[3] != h)
        return;
    for (int32_t y = 0; y < h; ++y)
        std::copy(gLightDBuffer + static_cast<size_t>(y) * w, gLightDBuffer + static_cast<size_t>(y + 1) * w,
                  gSunDBuffer + static_cast<size_t>(row + y) * gSunDBufferWidth + column);
}

bool AllocateSunMap(int32_t tiles, int32_t w, int32_t h)
{
    FreeShadowBuffer(gSunDBuffer);
    gSunDBuffer = nullptr;
    const size_t elements = ShadowBufferElements(w, h) * static_cast<size_t>(tiles) * static_cast<size_t>(tiles);
    gSunDBuffer = AllocShadowBufferOf<float>(elements);
    if (!gSunDBuffer)
        return false;
    // Tiles left out read as empty.
    std::fill(gSunDBuffer, gSunDBuffer + elements, 1.0f);
    gSunDBufferWidth = w * tiles;
    gSunDBufferHeight = h * tiles;
    return true;
}

void SunShot(DocumentModel* doc, float pitch, float yaw, float brightness)
{
    RenderLightView(doc, kSunEyeDistance, 0.0f, 0.0f, pitch, yaw, 1, kSunFieldOfView, 0, brightness, kSunLightKind);
}

void BuildGrid(DocumentModel* doc, const std::vector<float>& coarse, int32_t w, int32_t h, int32_t n, float d,
               float e, float pitch, float yaw, float brightness)
{
    InitializeLightProgressBar(n);
    if (!AllocateSunMap(n, w, h))
        return;
    const float width = 2.0f * d / n, height = 2.0f * e / n;
    const auto tileWindow = [&](int32_t i, int32_t j) {
        const float left = -d + (j - 1) * width, top = e - (i - 1) * height;
        SetSunWindow(left, left + width, top, top - height);
    };
    for (int32_t i = 1; i <= n; ++i) {
        if (BreakOpenRender())
            return;
        for (int32_t j = 1; j <= n; ++j) {
            if (i == n && j == 1)
                continue;
            if (BreakOpenRender())
                return;
            if (!SunTileHasDepth(coarse.data(), w, h, n, i, j)) {
                UpdateShadowGLRenderStatus();
                UpdateShadowGLRenderStatus();
                continue;
            }
            tileWindow(i, j);
            SunShot(doc, pitch, yaw, brightness);
            CopyTile(w, h, w * (j - 1), h * (n - i));
        }
    }
    tileWindow(n, 1);
    SunShot(doc, pitch, yaw, brightness);
    CopyTile(w, h, 0, 0);
    TakeLookupView();
}

}  // namespace

float SunWindowHalfWidth(const FloatRect& a)
{
    const float dx = a.floatRight - a.floatLeft, dz = a.floatBottom - a.floatTop;
    return std::max(7.0f / 12.0f * std::sqrt(dx * dx + dz * dz), 500.0f);
}

int32_t SunTilesPerSide(int32_t q, float d)
{
    if (q == -1) {
        if (d > 3000.0f)
            return 10;
        q = d > 2000.0f ? 5 : d > 1000.0f ? 4 : 3;
    }
    switch (q) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 6;
    case 5: return 8;
    case 6: return 10;
    default: return q <= 1 ? 1 : 2;
    }
}

int32_t SunTilesWithinLimit(int32_t tiles, int32_t w, int32_t h)
{
    const size_t one = ShadowBufferElements(w, h);
    if (one == 0)
        return 0;
    for (int32_t n = std::max(tiles, 1); n >= 1; --n) {
        const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
        if (one <= gShadowBufferByteLimit / sizeof(float) / count)
            return n;
    }
    return 0;
}

bool SunTileHasDepth(const float* coarse, int32_t w, int32_t h, int32_t n, int32_t i, int32_t j)
{
    if (!coarse || n <= 0)
        return false;
    const int32_t tw = w / n, th = h / n;
    for (int32_t y = th * (n - i); y <= th * (n - i + 1) - 1; ++y)
        for (int32_t x = tw * (j - 1); x <= tw * j - 1; ++x)
            if (coarse[static_cast<size_t>(y) * w + x] < 1.0f)
                return true;
    return false;
}

void GetObjectSunBounds(const Objex* object, FloatRect* r)
{
    if (!object || !r)
        return;
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        Grow(r, p->position.x, p->position.z);
    for (const Objex* child = object->firstChild; child; child = child->next)
        GetObjectSunBounds(child, r);
}

void GetObjectsBoundsForSun(Layer* layers, FloatRect* r)
{
    if (!r)
        return;
    bool any = false;
    for (Layer* layer = layers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (PlanOnlyKind(object->type) || CastsNoShadow(GetRootObject(object)))
                continue;
            GetObjectSunBounds(object, r);
            any = true;
        }
    }
    if (!any)
        *r = FloatRect{};
}

void GetViewingBoundsForSun(FloatRect* r)
{
    DocState* s = CurrentDocState();
    if (!s || !r || gVPWidth <= 0 || gVPHeight <= 0)
        return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    {
        ScopedGlobal<uint8_t> antiAlias(gRenderOpenGLAntiAlias, 0);
        ScopedGlobal<int16_t> style(s->renderStyle, kLightViewStyle);
        RenderGLLot();
    }
    const size_t count = static_cast<size_t>(gVPWidth) * static_cast<size_t>(gVPHeight);
    std::vector<float> depth(count), eye(count * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(gCamViewPort[0], gCamViewPort[1], gVPWidth, gVPHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    FillEyePositions(depth.data(), gVPWidth, gVPHeight, gCamMVMatrix, gCamProjMatrix, gCamViewPort, eye.data());
    for (size_t i = 0; i < count; ++i)
        if (depth[i] > 0.0f && depth[i] < 1.0f)
            Grow(r, eye[i * 3], eye[i * 3 + 2]);
}

float GetHighestPlanePointValue()
{
    if (!gCurDocument)
        return 0.0f;
    float highest = 0.0f;
    for (const PlaneObject* object = gGLPlaneObjects.first; object; object = object->next)
        for (const Plane* plane = object->firstPlane; plane; plane = plane->next)
            for (int32_t v = 0; v < plane->vertexCount; ++v)
                highest = std::min(highest, plane->vertices[v].y);
    return highest;
}

void FillSunMapWithGrid()
{
    DocumentModel* doc = gCurDocument;
    if (!doc || !doc->itsDocState || !doc->itsLayers)
        return;
    const DocState& s = *doc->itsDocState;
    const float pitch = std::min(s.sunElevation, 90.0f);
    const float yaw = s.sunAzimuth + 90.0f;
    const float brightness = s.lightBrightness / 100.0f;

    FloatRect objects = kOpenSunBounds, viewing = kOpenSunBounds;
    GetObjectsBoundsForSun(doc->itsLayers, &objects);
    GetViewingBoundsForSun(&viewing);
    const FloatRect area{std::max(viewing.floatTop, objects.floatTop), std::max(viewing.floatLeft, objects.floatLeft),
                         std::min(viewing.floatBottom, objects.floatBottom),
                         std::min(viewing.floatRight, objects.floatRight)};
    gXSunOffset = -(area.floatLeft + area.floatRight) / 2.0f;
    gZSunOffset = -(area.floatTop + area.floatBottom) / 2.0f;
    const float d = SunWindowHalfWidth(area);
    const float e = std::max(d, -GetHighestPlanePointValue());
    SetSunWindow(-d, d, e, -e);
    gVerticalSunOffset = -(e / 2.0f) * (1.0f - pitch / 90.0f);

    ScopedGlobal<uint8_t> filling(gFillingBucketBuffer, 1);
    RenderGLLightScene(1, 0.0f, 0.0f, yaw, pitch, kSunEyeDistance, kSunFieldOfView);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int32_t w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0)
        return;
    std::vector<float> coarse(static_cast<size_t>(w) * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, coarse.data());
    if (BreakOpenRender())
        return;
    const int32_t n = SunTilesWithinLimit(SunTilesPerSide(s.sunShadowQuality, d), w, h);
    if (n == 0)
        return;
    if (n == 1) {
        InitializeLightProgressBar(1);
        if (!AllocateSunMap(1, w, h))
            return;
        SunShot(doc, pitch, yaw, brightness);
        CopyTile(w, h, 0, 0);
        TakeLookupView();
        return;
    }
    BuildGrid(doc, coarse, w, h, n, d, e, pitch, yaw, brightness);
}

void FillSunMapWithPreRenderedGrid()
{
    const DocState* s = CurrentDocState();
    if (!gSunDBuffer || !s)
        return;
    if (BreakOpenRender())
        return;
    if (gSunMap && gCamDBuffer) {
        EnsureEyePositions();
        SunLookup lookup;
        lookup.width = gVPWidth;
        lookup.height = gVPHeight;
        lookup.cameraDepth = gCamDBuffer;
        lookup.eye = gEyeUnProBuf;
        lookup.plantMask = gPlantColorBuffer;
        lookup.sun = MakeViewLookup(gSunMVMatrix, gSunProjMatrix, gSunViewPort);
        lookup.sunDepth = gSunDBuffer;
        lookup.sunWidth = gSunDBufferWidth;
        lookup.sunHeight = gSunDBufferHeight;
        lookup.brightness = s->lightBrightness / 100.0f;
        LookUpSun(lookup, gSunMap);
    }
    UpdateShadowGLRenderStatus();
}
