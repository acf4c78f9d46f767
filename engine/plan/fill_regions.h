#pragma once
// Fill regions: the first point ring of an object projected at height 0 and
// handed to the plan view's drawing base as a closed polygon of whole view
// units, with the caller's pen and brush styles (base_2d_view.h). The walls'
// own fill, the interior of the exterior walls and the foundation outlines are
// drawn this way. Draw2DFillRegion is declared in plan_symbols.h.

#include "engine/model/records.h"
#include "engine/model/view_rects.h"

#include <vector>

struct Objex;

// The closed ring that Draw2DFillRegion hands on: the first ring's points in
// view units (print-scaled while printing, rounded), the first point again at
// the end. Empty for an object without points or rings.
std::vector<POINT> FillRegionPoints(const Objex* object);
