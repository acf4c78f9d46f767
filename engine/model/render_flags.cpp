#include "engine/model/render_flags.h"

#include "engine/model/globals.h"

uint8_t gRefreshRender = 1;
uint8_t gTexturedWire = 0;
uint8_t gRenderOnShow = 1;
uint8_t gForceRenderObjectNow = 0;
uint8_t gDisableRenderInterrupt = 0;
uint8_t gRenderDirty = 0;
uint8_t gEnableBackgroundRendering = 0;
uint8_t gRenderPlantsInColor = 0;
int32_t gLiveViewOptions = 1023;

namespace {
void ResetRenderFlags()
{
    gRefreshRender = 1;
    gTexturedWire = 0;
    gRenderOnShow = 1;
    gForceRenderObjectNow = 0;
    gDisableRenderInterrupt = 0;
    gRenderDirty = 0;
    gEnableBackgroundRendering = 0;
    gRenderPlantsInColor = 0;
    gLiveViewOptions = 1023;
}
const bool sRegistered = RegisterGlobalsReset(&ResetRenderFlags);
}  // namespace
