#pragma once
// The style tables of the window, door and skylight panes: which style code a
// table row writes, which row shows a code, and which controls a style
// leaves on. Plain functions, so the rules are checked without a pane and a
// tool program can fill the one slot here without the panes' widgets.

#include "engine/model/replaceable.h"

#include <cstdint>

// ---- windows: 20 rows ----
constexpr int kWindowStyleRows = 20;
// Row 0 is the plain rectangle (0 vertical, 1 horizontal divider), row 1 the
// same code with any other dividers, row 19 the custom window.
constexpr int kPlainWindowRow = 0;
constexpr int kDividedWindowRow = 1;
constexpr int kCustomWindowRow = 19;
// The code a row writes; none for a row outside the table.
int16_t WindowStyleOfRow(int row, bool* found = nullptr);
// The row a window shows; a code outside 600-626 shows on row 0.
int WindowRowOfStyle(int16_t style, int16_t verticalDividers, int16_t horizontalDividers);
// Styles whose height is their width.
bool WindowHeightFollowsWidth(int16_t style);
// Only the plain rectangle takes dividers.
bool WindowTakesDividers(int16_t style);

// Whether the two flip buttons apply to a style: the host leaves them off
// for the plain rectangle and the custom window (its pieces come from its
// definition); the door and window tool also flips its custom windows.
bool HostWindowFlipsEnabled(int16_t style);
extern Replaceable<bool(int16_t)> WindowFlipsEnabled;

// ---- doors: 13 rows ----
constexpr int kDoorStyleRows = 13;
constexpr int kCustomDoorRow = 12;
int16_t DoorStyleOfRow(int row, bool* found = nullptr);
// A code not in the table shows on row 0.
int DoorRowOfStyle(int16_t style);
// By row: the leaf swings, the hinge side flips, the trim may be 0 (the frame
// styles without a leaf).
bool DoorRowSwings(int row);
bool DoorRowFlips(int row);
bool DoorRowTakesNoTrim(int row);
// The swing code of a leaf turned by `degrees`: 4 from 0 to 180 and between
// -180 and -360, else 0.
int16_t DoorSwingCodeForAngle(float degrees);

// ---- skylights: 4 rows ----
constexpr int kSkylightStyleRows = 4;
constexpr int kCustomSkylightRow = 3;
int16_t SkylightStyleOfRow(int row, bool* found = nullptr);
// A code not in the table shows on row 0.
int SkylightRowOfStyle(int16_t style);
// The octagon and the circle are as deep as they are wide.
bool SkylightTakesHeight(int16_t style);
