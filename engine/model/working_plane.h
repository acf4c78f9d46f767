#pragma once
// The working plane of the current view: the two coordinates that plane
// commands (move, scale, shear, rotate, mirror, smooth) change. The plan (view
// orientation 2) works in (x, z), a front or back elevation (1) in (x, y), a
// side elevation (3) in (z, y).

#include "engine/model/records.h"

#include <cstdint>
#include <optional>

struct DocState;

// View orientation codes (DocState::viewOrientation).
inline constexpr int16_t kFrontViewOrientation = 1;
inline constexpr int16_t kPlanViewOrientation = 2;
inline constexpr int16_t kSideViewOrientation = 3;

struct PlaneAxes {
    float Vector3::*first;
    float Vector3::*second;
};

// The axes of a view orientation code; nothing for any other code.
std::optional<PlaneAxes> WorkingPlane(int16_t viewOrientation);

// The axes of the current document's view; nothing without a current
// document, its settings or a known orientation.
std::optional<PlaneAxes> CurrentWorkingPlane();

// True when either working-plane component of the vector is non-zero.
inline bool HasPlaneComponent(const Vector3& v, const PlaneAxes& axes)
{
    return v.*axes.first != 0.0f || v.*axes.second != 0.0f;
}

// Wraps a kept angle (degrees) into 0..360 with one correction: above 360
// loses 360, below 0 gains 360; exactly 360 stays.
inline float WrapDegreesOnce(float degrees)
{
    if (degrees > 360.0f)
        return degrees - 360.0f;
    if (degrees < 0.0f)
        return degrees + 360.0f;
    return degrees;
}

// Radians to degrees with the factor applied in double precision.
inline float RadiansToDegrees(float radians)
{
    return static_cast<float>(static_cast<double>(radians) * 57.29577951308232);
}

inline float DegreesToRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * 0.017453292519943295);
}
