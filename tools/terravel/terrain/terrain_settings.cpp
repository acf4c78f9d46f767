/*
 * Holds the terrain tool's one settings object, returns it to its defaults through the globals
 * reset and limits quality values.
 */
#include "tools/terravel/terrain/terrain_settings.h"

#include "engine/model/globals.h"

#include <cmath>

TopoSettings gTopoSettings;

namespace {

void ResetTopoSettings() { gTopoSettings = TopoSettings{}; }

const bool sRegistered = RegisterGlobalsReset(&ResetTopoSettings);

}  // namespace

float ClampTopoQuality(float quality)
{
    // fmax and fmin drop a NaN operand, so without this test NaN would come out as 1.
    if (std::isnan(quality))
        return TopoSettings{}.topoGenerationQuality;
    return std::fmin(std::fmax(quality, kMinTopoQuality), kMaxTopoQuality);
}
