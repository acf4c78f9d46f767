#pragma once
// The print scales of the tools that print their plan (roof, terrain,
// cabinet and scale-model tools): the drawing is fitted as it is, without the
// margin the host adds around its plan. They fill the shell's
// CalculatePaperScale and CalculateTileScale slots (shell/core/document.h).

struct FloatRect;

// The smaller of paper width / drawing width and paper height / drawing
// height; 1.0 without a drawing, or for a drawing without width or height.
float ToolCalculatePaperScale(FloatRect* drawing, const FloatRect& paper);
// By the current document's plan scale code: 8 gives 0.375 (metric 0.36),
// 9 0.75 (0.72), 10 1.0 (1.8), 11 1.5 (3.6), any other 1.0; 1.0 without a
// current document, its settings or a drawing. The drawing is not changed.
float ToolCalculateTileScale(FloatRect* drawing);
