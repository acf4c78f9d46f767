#pragma once
// What the plan benchmarks share: a white page of a full-HD window to draw on.

#include <QImage>

// A white 1920 x 1080 page.
QImage NewPage();
