#pragma once
// Globals that the model shares with the tool palettes, the trackers and the
// renderer. The model reads and writes them; the subsystems above set them
// around their own work.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;

extern int16_t gCurTool;         // current tool number; 0 or less: none
extern uint8_t gTrackingMouse;   // set while a tracker follows a drag
extern int16_t gCurSnap;         // current snap mode
extern Objex* gWorkbenchObject;  // the object a tool is editing, or null
// Set only around internal copies that must also copy parts of tool-owned groups.
extern uint8_t gByPassAuxletGroupCheck;

// Tool numbers the model looks at.
constexpr int16_t kKeyEntryTool = 201;
constexpr int16_t kSkylightTool = 7310;
constexpr int16_t kRemovePointTool = 7901;

// Back to the standard selection tool (gShellServices.SelectStandardTool).
void HostResetStandardTool(bool force);
extern Replaceable<void(bool)> ResetStandardTool;
