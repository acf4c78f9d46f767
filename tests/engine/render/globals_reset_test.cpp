// The renderer's and the openings' globals go back to their start-up values
// with ResetEngineGlobals, so that one run (a test, a document closed, a tool
// started in the same process) leaves nothing to the next.

#include "engine/model/globals.h"
#include "engine/openings3d/custom_trims.h"
#include "engine/openings3d/wall_trims.h"
#include "engine/render/cutaway.h"
#include "engine/render/final_frame.h"
#include "engine/render/final_renderers.h"
#include "engine/render/light_views.h"
#include "engine/render/navigation.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/render_passes.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"
#include "engine/render/shading.h"
#include "engine/render/shadow_buffers.h"
#include "engine/render/sun_shadow_map.h"
#include "engine/render/surface_materials.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Global {
    const char* name;
    std::function<void()> set;     // to a value other than the start-up one
    std::function<bool()> isStartUp;
};

template <typename T>
Global Of(const char* name, T& global, T other)
{
    const T startUp = global;
    return {name, [&global, other] { global = other; }, [&global, startUp] { return global == startUp; }};
}

TEST(GlobalsResetTest, TheRenderersAndOpeningsGlobalsAreSetBackByTheReset)
{
    ResetEngineGlobals();
    const Global globals[] = {
        Of("gGLPickMode", gGLPickMode, uint8_t{1}),
        Of("gBreakOpenGLRender", gBreakOpenGLRender, uint8_t{1}),
        Of("g3DViewPrintInterrupted", g3DViewPrintInterrupted, uint8_t{1}),
        Of("gRenderingShadowMap", gRenderingShadowMap, uint8_t{1}),
        Of("gNoPlants", gNoPlants, uint8_t{1}),
        Of("gSkipTransparent", gSkipTransparent, uint8_t{1}),
        Of("gCurrentStencilValue", gCurrentStencilValue, int32_t{9}),
        Of("gRenderGL", gRenderGL, uint8_t{1}),
        Of("gSceneDisplayList", gSceneDisplayList, uint32_t{7}),
        Of("gViewpointDisplayList", gViewpointDisplayList, uint32_t{7}),
        Of("gBackgroundDisplayList", gBackgroundDisplayList, uint32_t{7}),
        Of("gLotDisplayList", gLotDisplayList, uint32_t{7}),
        Of("gShadowDisplayList", gShadowDisplayList, uint32_t{7}),
        Of("gWalkFOV", gWalkFOV, 10.0f),
        Of("gFOV", gFOV, 10.0f),
        Of("gPickX", gPickX, 10.0f),
        Of("gBackgroundWidth", gBackgroundWidth, 10.0f),
        Of("gAnimateBackground", gAnimateBackground, uint8_t{0}),
        Of("gLightYAngle", gLightYAngle, 10.0f),
        Of("gCutawayRange", gCutawayRange, 10.0f),
        Of("gRealTimeElevate", gRealTimeElevate, uint8_t{1}),
        Of("gRenderForBuffer", gRenderForBuffer, uint8_t{0}),
        Of("gXSunOffset", gXSunOffset, 10.0f),
        Of("gSunDBufferWidth", gSunDBufferWidth, int32_t{64}),
        Of("gVPWidth", gVPWidth, int32_t{64}),
        Of("gFillUnProjectBuffer", gFillUnProjectBuffer, uint8_t{0}),
        Of("gShadowBufferByteLimit", gShadowBufferByteLimit, size_t{64}),
        Of("gTotalLightsRendered", gTotalLightsRendered, int32_t{3}),
        Of("gAdjustTrimLightIntensity", gAdjustTrimLightIntensity, uint8_t{1}),
        Of("gWalkPolygonsFilled", gWalkPolygonsFilled, int8_t{1}),
        Of("gStencilClearsAlwaysDone", gStencilClearsAlwaysDone, true),
        Of("gQuickFrameAlphaHeld", gQuickFrameAlphaHeld, false),
        Of("gTextureOffOnlyWhenOn", gTextureOffOnlyWhenOn, true),
        Of("gQuadsAsTriangles", gQuadsAsTriangles, true),
        Of("gApplyTrimAsBase", gApplyTrimAsBase, uint8_t{1}),
        Of("gBaseTrimHeight", gBaseTrimHeight, 10.0f),
        Of("gPanelingHeight", gPanelingHeight, 10.0f),
        {"gBackgroundVertices", [] { gBackgroundVertices[1] = 5.0f; }, [] { return gBackgroundVertices[1] == 1.0f; }},
        {"gCamMVMatrix", [] { gCamMVMatrix[5] = 2.0; }, [] { return gCamMVMatrix[5] == 0.0; }},
        {"gSlicePaneEquation", [] { gSlicePaneEquation[3] = 2.0f; }, [] { return gSlicePaneEquation[3] == 0.0f; }},
    };
    for (const Global& global : globals)
        global.set();
    // The render's buffers are freed, not only forgotten.
    gLightMap = AllocShadowBufferOf<float>(16);
    gDarkColorBuffer = AllocShadowBufferOf<uint8_t>(48);
    gSunDBuffer = AllocShadowBufferOf<float>(16);
    ASSERT_NE(gLightMap, nullptr);
    for (const Global& global : globals)
        EXPECT_FALSE(global.isStartUp()) << global.name;

    ResetEngineGlobals();
    for (const Global& global : globals)
        EXPECT_TRUE(global.isStartUp()) << global.name;
    EXPECT_EQ(gLightMap, nullptr);
    EXPECT_EQ(gDarkColorBuffer, nullptr);
    EXPECT_EQ(gSunDBuffer, nullptr);
}

}  // namespace
