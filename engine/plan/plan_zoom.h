#pragma once
// Fitting the plan to its window. The conversions between plan and view units
// and the limits of the zoom are engine/model/units.h.

#include "engine/model/replaceable.h"

class Base2DView;

// Zooms and scrolls the view so that the drawing (the objects of the visible
// plans, or the lot when there are none) fills its visible rectangle, with a
// margin of 5 view units each side; the new zoom is also the top-view zoom.
// The view's frame becomes the projected paper at the new zoom, centred on the
// plan's origin. Nothing without a view, a current document or its settings.
// Goes through FitViewToWindow, which a tool program with a drawing area of
// its own varies.
void FitToWindow(Base2DView* view);
// The same for the main window's plan view.
void FitToWindow();
void HostFitToWindow(Base2DView* view);
extern Replaceable<void(Base2DView*)> FitViewToWindow;
