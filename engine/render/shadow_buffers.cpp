#include "engine/render/shadow_buffers.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/cutaway.h"
#include "engine/render/final_renderers.h"
#include "engine/render/ground_surface.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/render_passes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

float* gCamDBuffer;
uint8_t* gDarkColorBuffer;
uint8_t* gLightColorBuffer;
uint8_t* gPlantColorBuffer;
float* gLightMap;
float* gLightMapAA;
float* gMultiMap;
float* gLightDBuffer;
float* gEyeUnProBuf;
float* gSunMap;
float* gSunDBuffer;

int32_t gCamViewPort[4];
double gCamMVMatrix[16];
double gCamProjMatrix[16];
int32_t gVPWidth;
int32_t gVPHeight;

uint8_t gFillUnProjectBuffer;
uint32_t gShadowDisplayList;
int32_t gTotalLightsToRender;
int32_t gTotalLightsRendered;
size_t gShadowBufferByteLimit;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetShadowBuffersGlobals()
{
    // The buffers are freed (they are null at start-up); a display list is
    // forgotten, not deleted, since no GL context need be current here.
    for (float** buffer : {&gCamDBuffer, &gLightMap, &gLightMapAA, &gMultiMap, &gLightDBuffer, &gEyeUnProBuf,
                           &gSunMap, &gSunDBuffer}) {
        FreeShadowBuffer(*buffer);
        *buffer = nullptr;
    }
    for (uint8_t** buffer : {&gDarkColorBuffer, &gLightColorBuffer, &gPlantColorBuffer}) {
        FreeShadowBuffer(*buffer);
        *buffer = nullptr;
    }
    std::fill_n(gCamViewPort, 4, int32_t{});
    std::fill_n(gCamMVMatrix, 16, double{});
    std::fill_n(gCamProjMatrix, 16, double{});
    gVPWidth = 0;
    gVPHeight = 0;
    gFillUnProjectBuffer = 1;
    gShadowDisplayList = 0;
    gTotalLightsToRender = 0;
    gTotalLightsRendered = 0;
    gShadowBufferByteLimit = kDefaultShadowBufferByteLimit;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetShadowBuffersGlobals();
    return RegisterGlobalsReset(&ResetShadowBuffersGlobals);
}();
}  // namespace

namespace {

template <typename T>
void Release(T*& buffer)
{
    FreeShadowBuffer(buffer);
    buffer = nullptr;
}

void DrawSceneForImage()
{
    const DocState* s = CurrentDocState();
    glClear(GL_DEPTH_BUFFER_BIT);
    if (s->cutAwayLevel != 0) {
        ComputeSlicePlane();
        LoadSlicePlane();
        glEnable(GL_CLIP_PLANE0);
    }
    glClear(GL_STENCIL_BUFFER_BIT);
    gCurrentStencilValue = 2;
    RenderGLPlaneObjects(gGLPlaneObjects.first);
    glDisable(GL_CLIP_PLANE0);
    RenderGLLot();
}

// Anti-aliasing off for one image; the scene pass polls Escape only when the
// render itself is anti-aliased.
void DrawImage(bool light)
{
    DocState* s = CurrentDocState();
    if (!s)
        return;
    const bool antiAliased = gRenderOpenGLAntiAlias != 0;
    const bool dimTrims = light && s->shadingContrast < kTrimLightBrightness;
    ScopedGlobal<uint8_t> antiAlias(gRenderOpenGLAntiAlias, 0);
    ScopedGlobal<uint8_t> interrupt(gDisableRenderInterrupt, antiAliased ? gDisableRenderInterrupt : uint8_t(1));
    ScopedGlobal<float> brightness(s->shadingContrast, light ? kLightImageBrightness : s->shadingContrast);
    ScopedGlobal<uint8_t> trims(gAdjustTrimLightIntensity, dimTrims ? uint8_t(1) : gAdjustTrimLightIntensity);
    DrawSceneForImage();
    gDisableRenderInterrupt = 0;
}

}  // namespace

size_t ShadowBufferElements(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const size_t w = static_cast<size_t>(width) + 4, h = static_cast<size_t>(height) + 1;
    if (w > std::numeric_limits<size_t>::max() / h)
        return 0;
    return w * h;
}

void* AllocShadowBuffer(size_t elements, size_t bytesEach)
{
    if (elements == 0 || bytesEach == 0 || elements > gShadowBufferByteLimit / bytesEach)
        return nullptr;
    return std::calloc(elements, bytesEach);
}

void FreeShadowBuffer(void* buffer)
{
    std::free(buffer);
}

void FreeShadowBuffers()
{
    Release(gSunMap);
    Release(gDarkColorBuffer);
    Release(gLightColorBuffer);
    Release(gLightMap);
    Release(gMultiMap);
    Release(gLightMapAA);
    Release(gLightDBuffer);
    Release(gCamDBuffer);
    Release(gPlantColorBuffer);
}

void FreeAllShadowState()
{
    FreeShadowBuffers();
    Release(gEyeUnProBuf);
    Release(gSunDBuffer);
    if (gShadowDisplayList != 0) {
        glDeleteLists(gShadowDisplayList, 1);
        gShadowDisplayList = 0;
    }
}

long ShownProgressTotal(long total)
{
    return total <= 0 ? 1 : total;
}

void UpdateShadowGLRenderStatus()
{
    gShellServices.SetLVStatusString(Localized(gRenderingShadowMapAntiAlias || gRenderOpenGLAntiAlias
                                                   ? "Rendering final (press Escape to cancel)"
                                                   : "Rendering shadows (press Escape to cancel)"));
    ++gTotalLightsRendered;
    gShellServices.UpdateLVLightProgress(gTotalLightsRendered);
}

void RenderOffscreenFullyDark()
{
    DrawImage(false);
}

void RenderOffscreenFullyLight()
{
    DrawImage(true);
}
