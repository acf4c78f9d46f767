#include "engine/render/shading.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"

#include <algorithm>
#include <cmath>

float gLightXAngle;
float gLightYAngle;
float gLightZAngle;
float gDirectionCosX;
float gDirectionCosY;
float gDirectionCosZ;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetShadingGlobals()
{
    gLightXAngle = 90.0f;
    gLightYAngle = 150.0f;
    gLightZAngle = 0.0f;
    gDirectionCosX = 0.0f;
    gDirectionCosY = 0.0f;
    gDirectionCosZ = 0.0f;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetShadingGlobals();
    return RegisterGlobalsReset(&ResetShadingGlobals);
}();
}  // namespace

namespace {
float CosineOfDegrees(float degrees)
{
    return std::cos(static_cast<float>(degrees * 3.14159265358979323846 / 180.0));
}
}  // namespace

void SetupLights()
{
    gDirectionCosX = CosineOfDegrees(gLightXAngle);
    gDirectionCosY = CosineOfDegrees(gLightYAngle);
    gDirectionCosZ = CosineOfDegrees(gLightZAngle);
}

void ComputeShading(float /*ignored*/, float nx, float ny, float nz, const int32_t* check, int32_t* value, uint8_t raw)
{
    const DocState* settings = CurrentDocState();
    if (!check || !value || !settings)
        return;
    const float brightness = settings->shadingContrast;
    const int32_t incoming = *value;
    const int32_t shaded = RawShadedValue(nx, ny, nz, incoming);
    int32_t result = shaded;
    if (!raw) {
        const int32_t floor = static_cast<int32_t>(0.6 * incoming + 0.5);
        const float offset = static_cast<float>((brightness - 0.5) * 0.5);
        const float factor = offset < 0.4f ? brightness * std::max(0.5f, offset / 0.4f) : brightness;
        result = static_cast<int32_t>(factor * static_cast<float>(std::max(shaded, floor)));
    }
    *value = std::min(result, incoming);
}

float SceneBrightnessValue(float sceneBrightness)
{
    const float f = (sceneBrightness - 0.5f) * 0.5f;
    return f <= 0.25f ? 3.0f * f : f + (1.0f - f) / 1.5f;
}
