#pragma once
// What the plan benchmarks share: the view of the plan from straight above,
// and a white page of a full-HD window to draw on.

#include <QImage>

// Plan x across, plan z down, no offsets, no perspective.
void UseTopView();

// A white 1920 x 1080 page.
QImage NewPage();
