#pragma once
// The status readouts of the main document window: a label and a value in
// the document's units, built here as complete UTF-8 texts for the shell's
// status field.

// Lengths in inches, angles in degrees; the texts go to the shell's status
// field (gShellServices.SetStatusBarText).
void ClearStatusBar();
// An 8-bit text in the suite's character set; null empties the field.
void SetStatusBar(const char* text);
// DrawAngle with this empties the field.
constexpr float kNoAngleReadout = 32000.0f;
void DrawAngle(float degrees);       // 32000 empties the field
void DrawDiameter(float inches);     // 0 empties the field
void DrawLength(float inches);       // 0 empties the field
void DrawViewLength(float inches);   // 0 empties the field
void UpdateRadius(float inches);     // 0 empties the field
// Width = first, depth = second, height = third.
void DrawWH(float first, float second, float third);
// The same readout of world lengths (the selection's size kept in
// gWidthHeightDepth): DrawWH divides by the plan zoom once, so they are
// handed to it times the zoom and read the same at any zoom.
void DrawWorldWH(float width, float depth, float height);
// Width and height in plan units; shown in world units with the area
// width x height / 12.
void DrawWHArea(float width, float height);
