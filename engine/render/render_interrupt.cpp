#include "engine/render/render_interrupt.h"

#include "engine/model/globals.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/final_renderers.h"

uint8_t gRenderOpenGLAntiAlias;
uint8_t gRenderingShadowMapAntiAlias;
uint8_t gRenderingShadowMap;
uint8_t gBreakOpenGLRender;
uint8_t g3DViewPrintInterrupted;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetRenderInterruptGlobals()
{
    gRenderOpenGLAntiAlias = 0;
    gRenderingShadowMapAntiAlias = 0;
    gRenderingShadowMap = 0;
    gBreakOpenGLRender = 0;
    g3DViewPrintInterrupted = 0;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetRenderInterruptGlobals();
    return RegisterGlobalsReset(&ResetRenderInterruptGlobals);
}();
}  // namespace

namespace {

int32_t sVisited = 0;

bool TakeEscape()
{
    if (!gShellServices.TakeLiveViewEscape())
        return false;
    g3DViewPrintInterrupted = 1;
    gBreakOpenGLRender = 1;
    return true;
}

}  // namespace

bool BreakOpenRender()
{
    return gBreakOpenGLRender || TakeEscape();
}

void ResetEscapePollCount()
{
    sVisited = 0;
}

bool PollEscapeEveryFewObjects()
{
    if (gDisableRenderInterrupt || !(gRenderOpenGLAntiAlias || gRenderingShadowMapAntiAlias))
        return false;
    if (++sVisited < kEscapePollInterval)
        return false;
    sVisited = 0;
    // The poll runs the event loop, where other drawing may come between.
    FlushFinalSurfaces();
    return TakeEscape();
}
