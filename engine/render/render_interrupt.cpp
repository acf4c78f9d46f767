#include "engine/render/render_interrupt.h"

#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"

uint8_t gRenderOpenGLAntiAlias = 0;
uint8_t gRenderingShadowMapAntiAlias = 0;
uint8_t gRenderingShadowMap = 0;
uint8_t gBreakOpenGLRender = 0;
uint8_t g3DViewPrintInterrupted = 0;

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
    return TakeEscape();
}
