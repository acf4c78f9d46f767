#pragma once
// What the plan benchmarks share: a Qt application for fonts and images, and
// a white page of a full-HD window to draw on.

#include <QImage>

// Makes the application object once, off screen.
void EnsureGuiApplication();

// A white 1920 x 1080 page.
QImage NewPage();
