#include "engine/model/render_flags.h"

#include "engine/model/globals.h"

uint8_t gRefreshRender = 1;
uint8_t gTexturedWire = 0;

namespace {
void ResetRenderFlags()
{
    gRefreshRender = 1;
    gTexturedWire = 0;
}
const bool sRegistered = RegisterGlobalsReset(&ResetRenderFlags);
}  // namespace
