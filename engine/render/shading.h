#pragma once
// Flat shading of the 3D view. The renderer does not use OpenGL lighting: each
// polygon gets one colour whose value (of hue, saturation and value) is
// darkened by the angle between the polygon's normal and one fixed light
// direction, scaled by the document's scene brightness.

#include <cmath>
#include <cstdint>

// The light direction as angles in degrees to the x, y and z axes (90, 150, 0);
// nothing changes them after start-up.
extern float gLightXAngle;
extern float gLightYAngle;
extern float gLightZAngle;
// Their cosines, computed by SetupLights (0 before). The direction is used
// without normalising it: that is part of the look.
extern float gDirectionCosX;
extern float gDirectionCosY;
extern float gDirectionCosZ;

// Recomputes the direction cosines from the three angles.
void SetupLights();

// Shades one colour component in place. `value` holds the component (the HSV
// value, 0..65535) and receives the result; `check` must not be null (callers
// pass the saturation) and is not otherwise read. The normal may have any
// length but not zero. With `raw` the plain cosine is applied; otherwise the
// face keeps at least 0.6 of its value and the document's scene brightness
// scales it. Shading never brightens: the result is at most the incoming
// value. Nothing happens when a pointer is null or there is no current
// document with settings. `ignored` is not read.
void ComputeShading(float ignored, float nx, float ny, float nz, const int32_t* check, int32_t* value, uint8_t raw);

// The plain-cosine part of ComputeShading before its limit to the incoming
// value, inline for loops that shade many points: the product, then the
// value it rounds to.
inline float RawShadedProduct(float nx, float ny, float nz, int32_t incoming)
{
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float cosine = std::fabs((nx / length) * gDirectionCosX + (ny / length) * gDirectionCosY +
                                   (nz / length) * gDirectionCosZ);
    return cosine * static_cast<float>(incoming);
}

inline int32_t RoundedShadedValue(float product) { return static_cast<int32_t>(static_cast<double>(product) + 0.5); }

// The same for a product of 0 or more, in float arithmetic alone (which
// vectorizes): from one half to 2^23 adding one half never rounds across a
// whole number, from there on every float is a whole number, and below one
// half the value is 0 (where a float sum could round up to 1).
inline int32_t RoundedShadedValueOfPositive(float product)
{
    return static_cast<int32_t>(product < 0.5f ? 0.0f : product < 8388608.0f ? product + 0.5f : product);
}

inline int32_t RawShadedValue(float nx, float ny, float nz, int32_t incoming)
{
    return RoundedShadedValue(RawShadedProduct(nx, ny, nz, incoming));
}

// The value (0..1) the ground, plants and background take for a scene
// brightness: f = (brightness - 0.5) x 0.5, then 3f up to 0.25, else
// f + (1 - f) / 1.5.
float SceneBrightnessValue(float sceneBrightness);
