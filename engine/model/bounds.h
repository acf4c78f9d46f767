#pragma once
// Extents of objects, layers and the whole design.
//
// Two forms: a 2D rectangle in the coordinates of the current view (points
// projected as the plan draws them) and a 3D box in model coordinates. Both
// start from the empty box (smallest sides +32000, largest sides -32000); a box
// still exactly at those values takes the first point as its whole extent.
// The stored-box forms take the objects' bounds3D instead of their points; the
// special form measures the built 3D geometry of walls and roofs.
//
// Flags: selectedOnly skips unselected points and unselected walls;
// straightOnly samples no curves; withPen grows the extent by half the line
// weight.

#include "engine/model/replaceable.h"
#include "engine/model/records.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;

// Set when a dimension object is measured by the stored-box 2D form; callers
// clear it beforehand and read it afterwards.
extern uint8_t gDimensionSelected;

// Inline: every measure starts from them.
inline FloatRect EmptyBounds()
{
    FloatRect rect;
    rect.floatTop = kEmptyBoundsMin;
    rect.floatLeft = kEmptyBoundsMin;
    rect.floatBottom = kEmptyBoundsMax;
    rect.floatRight = kEmptyBoundsMax;
    return rect;
}
inline Float3DRect EmptyBounds3D()
{
    Float3DRect box;
    box.floatTop = kEmptyBoundsMin;
    box.floatLeft = kEmptyBoundsMin;
    box.floatBack = kEmptyBoundsMin;
    box.floatBottom = kEmptyBoundsMax;
    box.floatRight = kEmptyBoundsMax;
    box.floatFront = kEmptyBoundsMax;
    return box;
}

void RefineBounds(float x, float y, float z, FloatRect* rect);
void Refine3DBounds(float x, float y, float z, Float3DRect* box);
// RefineBounds' and Refine3DBounds' step for one side once the box holds a
// point (it is never the empty box again then, so their check is left out).
[[gnu::always_inline]] inline void GrowRange(float v, float* low, float* high)
{
    if (*low > v)
        *low = v;
    else if (*high < v)
        *high = v;
}

// 2D, from points and curves.
void GetObjectBounds(Objex* object, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen);
void DoGetObjectBounds(Objex* object, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen);
void GetObjectSplineBounds(const Poinz* start, const Poinz* end, FloatRect* rect, bool withPen, float dx,
                           float dy);
void GetLayerBounds(Layer* layer, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen);
void GetAllLayersBounds(Layer* first, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen);

// 2D, from the stored 3D boxes.
void GetObjectObjBounds(Objex* object, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen);
void GetLayerObjBounds(Layer* layer, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen);
void GetAllLayersObjBounds(Layer* first, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen);

// 3D, from points and curves.
// A mesh group of a professional tool is bounded by its facets and its
// solids; the export tool's version bounds it like any other object.
void HostGetObject3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly);
extern Replaceable<void(Objex*, bool, Float3DRect*, bool)> GetObject3DBounds;
void DoGetObject3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly);
void GetObjectSpline3DBounds(const Poinz* start, const Poinz* end, Float3DRect* box);
// Every top-level object of a visible layer; a tool may leave some out.
void HostGetLayer3DBounds(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly);
extern Replaceable<void(Layer*, bool, Float3DRect*, bool)> GetLayer3DBounds;
void GetAllLayers3DBounds(Layer* first, bool selectedOnly, Float3DRect* box, bool straightOnly);

// 3D, from the stored 3D boxes.
// A group adds its facets' bounds; in the export tool's version it adds
// none of its own, only its children's.
void HostGetObjectObj3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly);
extern Replaceable<void(Objex*, bool, Float3DRect*, bool)> GetObjectObj3DBounds;
void GetLayerObj3DBounds(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly);
void GetAllLayersObj3DBounds(Layer* first, bool selectedOnly, Float3DRect* box, bool straightOnly);

// 3D, from the built geometry of walls and roofs.
void GetSpecialObjects3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly);
void GetSpecialLayers3DBounds(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly);
void GetAllSpecialLayers3DBounds(Layer* first, bool selectedOnly, Float3DRect* box, bool straightOnly);

// Stores fresh bounds and bounds3D, each measured from the empty box with no flags.
void RecomputeObjectBounds(Objex* object);
// What RecomputeObjectBounds measures, added to rect and box, of a solid of two
// straight rings whose back ring is its front ring at one depth (each back
// point the x and y bits of its front point, all one z), as the opening
// builders make: the back ring's view x and y reuse its front point's
// products and its 3D box adds only the depth. Points are taken in the walk's
// order, so ties of signed zeros and NaNs fall as they do there. Without
// perspective and up to 64 points a ring; false, with nothing measured, for
// any other object.
bool MeasureExtrudedRings(const Objex* object, FloatRect* rect, Float3DRect* box);

// Measuring samples every curve, so a move carries the stored boxes along
// where they can be trusted: the object is measured by its own points alone
// (no children, not a wall or a mesh group, the host's 3D measure, no
// perspective) and each of its points lies in both stored boxes.
bool StoredBoundsHold(const Objex* object);
// Moves both stored boxes by the model offset, as measuring the object moved
// whole by it would give them.
void ShiftStoredBounds(Objex* object, const Vector3& offset);
