#pragma once
// The workspace settings the main window shows and sets: the boundary's
// width and height (from 1 to 360 inches; the boundary stays centred on the
// origin, the plan extents follow it, the preview wall is refitted and, with
// the scale switch on, the design rescaled), the join sensitivity (a whole
// number from 1 to 20), the nudge distance (0.062 to 120 inches) and the
// import and constrain switches. A typed text that is no finite number
// ("nan", "inf", "1e999") is refused: the setting keeps its value.

#include <cstdint>
#include <optional>
#include <string_view>

// A changed workspace size also rescales the design to the new boundary.
extern uint8_t gScaleObjectsOnWindowSize;  // 0 at start
// A dropped library design replaces the current one.
extern uint8_t gReplaceOnImport;  // 1 at start
// A dropped library design is scaled to the workspace.
extern uint8_t gScaleOnImport;  // 0 at start
// The join tolerance of outlines.
extern float gJoinSens;  // 10 at start

// The typed text spells a number that is not finite.
bool IsNonFiniteNumberText(std::string_view text);

enum class WorkspaceSide { kWidth, kHeight };
// The boundary's width (right) or height (bottom) in plan units.
float WorkspaceSize(WorkspaceSide side);
// Sets the side to the typed inches held within 1 and 360: true when it
// changed (the caller redraws and records the undo step). Nothing without
// the current document's settings.
bool SetWorkspaceSize(WorkspaceSide side, float inches);

// The join sensitivity of a typed value: rounded, within 1 and 20.
float JoinSensitivityFromTyped(float value);
// The nudge distance of a typed value in inches: below 0.0625 it is 0.062,
// above 120 it is 120.
float NudgeDistanceFromTyped(float inches);
// The nudge distance of the current document's settings (0 without).
float NudgeDistance();
void SetNudgeDistance(float inches);
