#pragma once
// The edit tools of the tools whose window offers them on a control of its
// own (the room and the site survey tool): the commands that choose them,
// and the return to the standard tool, which leaves the tool palettes alone
// and has the main window show the Selection tool on its control.

#include <cstdint>

// The edit tool a command chooses: 3000 Selection (200), 3001 Resize Segment
// (201), 3002 Rotate (202), 3003 Pan (204); every other command Zoom (203).
int16_t EditToolForCommand(int32_t command);

// Without force the tools that stay active stay; otherwise Selection (200)
// becomes current and the main window is told (ResetStandardTool).
void ToolResetStandardTool(bool force);

// What the main window does when Selection comes back: deselects its
// template row, selects the Selection segment and sets the arrow cursor.
// Null until a window sets it.
extern void (*gToolSelectArrowTool)();
