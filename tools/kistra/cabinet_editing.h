#pragma once
// The cabinet's edits from its window: the fifteen dimension fields, which of
// them a unit of this kind can take, and the stored value of a typed or
// stepped length (inches, clamped to 0..999; the toe kick's depth follows at
// half its height). Every stored edit ends with the resize pass.

#include <cstdint>

struct CabinetState;

enum CabinetDimension : int {
    kCabinetLengthField,
    kCabinetHeightField,
    kCabinetDepthField,
    kTopCabinetElevField,
    kTopCabinetHeightField,
    kTopCabinetDepthField,
    kToeKickHeightField,
    kCounterHeightField,
    kCounterOverhangField,
    kStyleHeightField,
    kStyleWidthField,
    kDoorHeightField,
    kBackSplashHeightField,
    kBackSplashThickField,
    kApplianceElevField,
    kCabinetDimensionCount,
};

inline constexpr float kLargestCabinetDimension = 999.0f;
inline constexpr int32_t kMostCabinetDoors = 100;

// The field's control name stem ("cabinetLength"), its label's tooltip
// ("Cabinet length") and its measure.
struct CabinetDimensionInfo {
    const char* name;
    const char* tooltip;
    float CabinetState::*measure;
};
const CabinetDimensionInfo& CabinetDimensionOf(int field);

// A cabinet exists: a settings record whose kind is not 0.
bool CabinetExists();
// Whether the field's controls are enabled for the unit.
bool CabinetDimensionEnabled(const CabinetState& state, int field);

// Stores the length (inches) in the field's measure, clamped, and resizes.
// Nothing without a cabinet state or for a field outside the table.
void SetCabinetDimension(int field, float inches);
