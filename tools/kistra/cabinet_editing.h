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

// ---- the cabinet commands (each nothing without a cabinet state; each
// stored change is named for undo, which here marks the document edited) ----
void ToggleBackSplash();
void ToggleDrawers();
// The count clamped to 0..100; nothing when it is the current one.
void ApplyDoorCount(int32_t count);
// Nothing when it is the current style.
void ApplyTrimStyle(int32_t style);
// Only stored: the angle turns the unit when it goes back to the host.
// Nothing when it is the current angle.
void ApplyCabinetAngle(float degrees);

// The cabinet's menu commands: the angle sheet, the two switches, the door
// count and trim style sheets, the 3D object export.
enum CabinetCommand : int {
    kCabinetAngleCommand = 20000,
    kBacksplashCommand = 20001,
    kDrawersCommand = 20002,
    kDoorCountCommand = 20003,
    kTrimStyleCommand = 20004,
    kExport3DObjectCommand = 20005,
};
// Whether the command is enabled for the cabinet (none without one).
bool CabinetCommandEnabled(int tag);
// The switches' titles by their state ("Hide Backsplash" / "Show
// Backsplash", "Hide Drawers" / "Show Drawers"); null for other commands.
const char* CabinetCommandTitle(int tag);

// The steppers' increment the preferences window stores for a typed value:
// 0.0625 for nothing above 0, at most 100.
float StoredIncrementAmount(float typed);
