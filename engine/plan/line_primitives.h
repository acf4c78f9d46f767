#pragma once
// Every line of the plan passes through here. DrawLine turns one 3D segment in
// plan units into a stroke on the plan: zoom, view projection, print scale,
// the off-screen limit, the line style of the object's kind, and where the
// line goes (the overlay while a tracker drags, the overlay's transform
// element during a transform preview, the line buffer for segments stroked in
// bulk, or the current painter). DrawObjectSegment and DrawLinkSegment draw
// the outline segment between two points of an object (straight or a cubic
// Hermite curve) and the link between corresponding points of two rings.

#include "engine/model/projection.h"
#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/plan/plan_painter.h"

#include <cstddef>
#include <cstdint>

struct Objex;
struct Poinz;
struct TransformPreview;

// ---- the line buffer ----
// Segments of imported solids inside groups and of edgings, in view units:
// points 0 and 1 form the first segment, 2 and 3 the next. The pipeline strokes
// them in one call per top-level object and then empties the buffer.
struct AcclLinePoint {
    float x;
    float y;
};
extern AcclLinePoint* gAcclLineBuffer;  // null when there is none
extern int32_t gAcclLinePointCount;     // points in use, always even
extern int32_t gAcclLinePointCap;       // capacity in points

constexpr int32_t kAcclLineBufferStep = 1000;

// Made by the application controller at start-up with 1000 points and freed
// when it goes; false when the memory cannot be had.
bool AllocateAcclLineBuffer();
void FreeAcclLineBuffer();

// Appends one segment, growing the buffer by 1000 points when it is full.
// False when there is no buffer or it cannot grow: the buffer then keeps what it
// held and the caller draws the segment some other way.
bool ApplePortAcceleratedDrawLine(float x1, float y1, float x2, float y2);

// ---- lines ----

// A view coordinate as the platform takes it: plus 0.5, truncated toward zero,
// kept as a 16-bit whole number (clamped; 0 for a value that is not a number).
int16_t RoundViewCoordinate(float value);

// One segment between two 3D points in plan units. The zoom flag zooms the
// coordinates first (not while printing). The object chooses the line style
// and may be null (then only the overlay modes draw); the first point is the
// point that the segment starts from (read for fence gates), the second is not
// read.
void HostDrawLine(float x1, float y1, float z1, float x2, float y2, float z2, uint8_t zoom, Objex* object,
                  const Poinz* first, const Poinz* second);
// The export tool writes each line as a drawing record instead.
extern Replaceable<void(float, float, float, float, float, float, uint8_t, Objex*, const Poinz*, const Poinz*)>
    DrawLine;

// The outline segment from one point of the object to another, moved by a
// transform preview when one is given (the points themselves stay).
void DrawObjectSegment(Objex* object, const Poinz* first, const Poinz* second, int32_t flags,
                       const TransformPreview* transform);

// The segments from each point of the object to the next, the one numbered
// `skipped` (1 for the first) left out, and the one back to the first point
// when `close`: what DrawObjectSegment draws for each, in that order.
void DrawObjectPointRun(Objex* object, int32_t skipped, bool close, int32_t flags, const TransformPreview* transform);

// What DrawObjectPointRun strokes for an object whose segments are all
// straight and go to the painter in the style, from its points' positions
// alone: the segments from each point to the next, and back to the first
// when `close`.
void StrokePlanPointRun(const Vector3* positions, size_t count, bool close, PlanLineStyle style);

// The link between corresponding points of two neighbouring rings; a curve
// when either point has a link tangent (its extra vector).
void DrawLinkSegment(Objex* object, const Poinz* first, const Poinz* second, int32_t flags,
                     const TransformPreview* transform);

// Whether every segment that the outline of the object would draw between its
// points (its rings and the links between them) lies outside the update
// rectangle, told by the box the model keeps (bounds3D) without reading a
// point. False whenever the box cannot say so: not kept up to date,
// perspective, a preview, printing, the overlay, dashed or bulk lines.
bool OutlineMissesUpdateRect(const Objex* object, const TransformPreview* transform);
// The box, grown, that OutlineMissesUpdateRect tests for the object: false
// when its kept box says nothing (then the outline never misses by it).
bool OutlineKeptBox(const Objex* object, Vector3* low, Vector3* high);
// The same for the built figure of a wall (typeData) from the wall's box,
// which is the figure's extent; false when the figure draws more than its
// outline.
bool BuiltWallMissesUpdateRect(const Objex* wall);

// Whether a box in plan units, projected, lies wholly outside the update
// rectangle (false without one, or for a box that does not project to finite
// numbers). A box inside another box misses whenever that one does.
bool BoxMissesUpdateRect(const Vector3& low, const Vector3& high);
// Whether a box in plan units, projected, lies wholly inside the update
// rectangle; false without one. A box inside another box, its projection a
// little wider by rounding, never misses the update rectangle when that one
// is inside it.
bool BoxInsideUpdateRect(const Vector3& low, const Vector3& high);
// Whether the drawing's state lets the kept boxes stand for what objects draw:
// not while printing, in perspective, drawing the overlay or a transform, nor
// with a fillet's stand-in. What BuiltWallBox answers holds only then.
bool BoxesMayStandForDrawing();
// The box, grown, that holds all that the wall's built figure draws when its
// box may stand for it (BuiltWallMissesUpdateRect tests this box), read from
// the wall and its figure alone; false when it cannot.
bool BuiltWallBox(const Objex* wall, Vector3* low, Vector3* high);

// The view of one redraw, read once when the guard is made: while it lives the
// line primitives project every segment and box with it instead of reading
// the zoom, angles and offsets again for each. The view does not change
// during a redraw.
class ScopedPlanProjection {
public:
    ScopedPlanProjection();
    ~ScopedPlanProjection();
    ScopedPlanProjection(const ScopedPlanProjection&) = delete;
    ScopedPlanProjection& operator=(const ScopedPlanProjection&) = delete;

private:
    ViewProjection view_;
    const ViewProjection* saved_;
};

// A line given in view units; with the zoom flag each coordinate is zoomed
// first. No projection and no print scale.
void Draw2DLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t zoom);

// Kept for the callers of the older drawing layer; they draw nothing.
void DrawPageBreaks();
void DrawMoveTo();
void DrawLineTo();
void AdjustPtList();
void DrawCrosshair();
