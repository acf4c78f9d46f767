/*
 * Makes new drawing objects from plain coordinates, and can also give the points of an arc without
 * making an object. A typical builder checks its input, picks a pen and fill, creates the object,
 * appends its points in outline order and then links it to the layer; a null result means nothing
 * was built. Arcs start as one circular segment about the origin, which is turned step by step,
 * moved to the box's centre, flattened to an ellipse and, for temporary arcs, swapped into another
 * plane. The incremental builders are called in the order start, add, finish, with the returned
 * object passed back in each time. The code reads the current document settings and, while it
 * works on an arc, holds their view orientation at 1.
 */
#include "engine/model/builders.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/selection.h"
#include "engine/model/smoothing.h"
#include "engine/model/splines.h"
#include "engine/model/texture_coords.h"
#include "engine/model/transforms.h"
#include "engine/model/whole_numbers.h"
#include "engine/model/working_plane.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

// Fill pattern for new objects that take the document defaults; unlike the other pen and fill
// values it is not read from the document settings.
int16_t gPattern = 0;

namespace {

void ResetBuilderGlobals() { gPattern = 0; }
// The bool exists only so that the reset function is registered during static initialisation.
const bool sRegistered = RegisterGlobalsReset(&ResetBuilderGlobals);

constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};

// The member initialisers are the fallback look: they apply when the caller declines the document
// defaults and when there is no current document.
struct PenAndFill {
    RGBColor fillColor = kWhite;
    RGBColor penColor = kBlack;
    float penWidth = 1.0f;
    int16_t penStyle = 6;
    int16_t fillPattern = 0;
};

PenAndFill NewObjectPen(bool useDocDefaults)
{
    PenAndFill pen;
    const DocState* settings = CurrentDocState();
    if (useDocDefaults && settings) {
        pen.fillColor = settings->clearViewColor;
        pen.penColor = settings->penColor;
        pen.penWidth = static_cast<float>(settings->penWidth);
        pen.penStyle = settings->penStyle;
        pen.fillPattern = gPattern;
    }
    return pen;
}

// The initial bounds of a box shape: whole-numbered corners, normalised.
FloatRect BoxBounds(float x1, float y1, float x2, float y2)
{
    // Adding 0.5 before truncating rounds positive values to the nearest whole number: 2.6 becomes
    // 3.1 and then 3, while 2.4 becomes 2.9 and then 2.
    FloatRect rect;
    Point2Rect(TruncToShort(x1 + 0.5f), TruncToShort(y1 + 0.5f), TruncToShort(x2 + 0.5f),
               TruncToShort(y2 + 0.5f), &rect);
    return rect;
}

// Passing the layer here does not replace linking: callers run AppendObjectToLayer themselves once
// the points they want are in.
Objex* NewObject(int16_t type, uint8_t closed, const PenAndFill& pen, const FloatRect& bounds, Layer* layer)
{
    return CreateObject(type, closed, 1, pen.fillColor, pen.penColor, pen.penWidth, pen.penStyle,
                        pen.fillPattern, bounds, nullptr, nullptr, nullptr, layer, nullptr);
}

// The vectors go in the order incoming tangent, position, outgoing tangent. They share one type,
// so swapping them still compiles and bends the curve wrongly.
void AppendPoint(Objex* object, int16_t kind, uint8_t selected, const Vector3& in, const Vector3& at,
                 const Vector3& out)
{
    AppendPointToObject(CreatePoint(kind, selected, 0, in.x, in.y, in.z, at.x, at.y, at.z, out.x, out.y, out.z,
                                    0.0f, 0.0f, 0.0f, object),
                        object);
}

// The zero tangents make the point straight, not kind 1: the oval uses the same kind with real
// tangents.
void AppendStraightPoint(Objex* object, uint8_t selected, float x, float y, float z)
{
    AppendPoint(object, 1, selected, {}, {x, y, z}, {});
}

// The box builders share their guards: a layer and two different corners.
bool BoxIsUsable(float x1, float y1, float x2, float y2, const Layer* layer)
{
    // Both coordinates must match for a refusal, so a box of no width or no height passes.
    // BuildLine depends on this for vertical and horizontal lines.
    return layer && !(x1 == x2 && y1 == y2);
}

// ---- arcs ----

constexpr double kDegreesToRadians = 0.017453292519943295;

float Radians(float degrees) { return static_cast<float>(degrees * kDegreesToRadians); }

// One cubic segment's two ends and their tangents, in the x/y plane about the
// origin.
struct ArcSegment {
    float x0, y0, tx0, ty0;
    float x1, y1, tx1, ty1;

    // Positions and tangents can share one rotation because everything is still about the origin.
    // Once the centre is added this no longer holds, so turning must come first.
    void Turn(float angle)
    {
        Rotate(&x0, &y0, 0.0f, 0.0f, angle);
        Rotate(&x1, &y1, 0.0f, 0.0f, angle);
        Rotate(&tx0, &ty0, 0.0f, 0.0f, angle);
        Rotate(&tx1, &ty1, 0.0f, 0.0f, angle);
    }
};

// kArc is a lasting object: it joins a layer, may use the document's pen and carries an extra
// centre point. kTemporary stays out of layers, has the fallback pen and can be swapped into
// another plane.
enum class ArcKind { kArc, kTemporary };

// At least one segment, also where a huge sweep overflows the 16-bit count.
int16_t SegmentCount(float sweep, float increment, ArcKind kind)
{
    // A lasting arc takes one segment more than its whole quarter turns: 89 degrees gives 1, 90
    // gives 2 and 360 gives 5. A temporary arc rounds up by its increment: 360 by 90 gives 4, and
    // 100 by 90 gives 2. The absolute value keeps the count positive for a negative sweep, while
    // the step keeps the sign.
    const int16_t n = kind == ArcKind::kArc ? TruncToShort(std::fabs(sweep / 90.0f) + 1.0f)
                                            : TruncToShort(std::ceil(std::fabs(sweep / increment)));
    // A temporary arc of zero sweep counts 0 segments; raising that to 1 keeps the division for
    // the step valid.
    return n <= 0 ? int16_t{1} : n;
}

// The ratio that flattens the circle into the box's ellipse; a zero divisor
// (a box of no width on the larger side) flattens it to the centre line.
float Ratio(float numerator, float denominator) { return denominator == 0.0f ? 0.0f : numerator / denominator; }

// The circle an arc in a box is cut from, and its first segment.
struct ArcFrame {
    float w, h, cx, cy;
    int16_t n;
    float step;
    ArcSegment segment;
};

// Gives no frame when the two corners coincide. Otherwise the segment is still circular and about
// the origin; flattening and moving are left to the callers.
std::optional<ArcFrame> FrameArc(float x1, float y1, float x2, float y2, float sweep, float increment, ArcKind kind)
{
    if (x1 == x2 && y1 == y2)
        return std::nullopt;
    ArcFrame frame{};
    frame.w = x2 - x1;
    frame.h = y2 - y1;
    frame.cx = x1 + frame.w / 2.0f;
    frame.cy = y1 + frame.h / 2.0f;
    // Using the larger side means the circle is only ever shrunk along one axis. A box 200 by 100
    // gives radius 100, and y is later scaled by 0.5.
    const float radius = (frame.w > frame.h ? frame.w : frame.h) / 2.0f;
    frame.n = SegmentCount(sweep, increment, kind);
    // All segments are equal, so one segment turned repeatedly makes the whole arc. A lasting arc
    // of 180 degrees has 3 segments of 60.
    frame.step = sweep / static_cast<float>(frame.n);
    ArcSegment& segment = frame.segment;
    // The outputs go end, tangent, tangent, end, first for x and then for y, which is not the
    // order of the struct's fields. All are float pointers, so a mix-up would compile.
    BuildRadiusSpline(Radians(frame.step), radius, &segment.x0, &segment.tx0, &segment.tx1, &segment.x1,
                      &segment.y0, &segment.ty0, &segment.ty1, &segment.y1);
    return frame;
}

// The arc's points about the circle's centre in order, each a position and
// a tangent (x, y, tx, ty), from start + sweep back to start.
template <typename Visit>
void ForEachTurnedPoint(const ArcFrame& frame, float startAngle, float sweep, Visit visit)
{
    ArcSegment segment = frame.segment;
    // The segment lies half a step to each side of its middle, so the middle is turned to half a
    // step short of the far end. With start 0, sweep 180 and step 60 it goes to 150, putting the
    // two ends at 180 and 120.
    segment.Turn(Radians(sweep + startAngle - frame.step / 2.0f));
    visit(segment.x0, segment.y0, segment.tx0, segment.ty0);
    visit(segment.x1, segment.y1, segment.tx1, segment.ty1);
    // This extra turn brings the first end onto the point just visited as the second end. Each
    // turn in the loop then lands the first end on a new point: 60 and then 0 in the same example,
    // n + 1 points in all.
    segment.Turn(Radians(-frame.step));
    for (int i = 1; i < frame.n; ++i) {
        segment.Turn(Radians(-frame.step));
        visit(segment.x0, segment.y0, segment.tx0, segment.ty0);
    }
}

// The arc's points in order, each a tangent and a position at z, from
// start + sweep back to start.
template <typename Emit>
void ForEachArcPoint(const ArcFrame& frame, float startAngle, float sweep, float z, Emit emit)
{
    const float cx = frame.cx;
    const float cy = frame.cy;
    ForEachTurnedPoint(frame, startAngle, sweep, [&](float x, float y, float tx, float ty) {
        // Only the position gets the centre and z; a tangent is a direction and does not change
        // when the arc is moved.
        emit(Vector3{tx, ty, 0.0f}, Vector3{cx + x, cy + y, z});
    });
}

// The turned points of the last few arcs of a few points. A drawing read in
// repeats a handful of radii and angles, and each turn of a point costs an
// arc cosine, a cosine and a sine. The key is every input of the turns (the
// first segment, the step, the count, the angles), bit for bit: an entry is
// never out of date.
class TurnedPointsMemo {
public:
    // Room for arcs of up to 9 segments, since n segments have n + 1 points.
    static constexpr int kMostPoints = 10;

    template <typename Emit>
    void ForEach(const ArcFrame& frame, float startAngle, float sweep, float z, Emit emit)
    {
        // Longer arcs would not fit an entry's fixed array, so they are computed afresh and leave
        // the stored entries alone.
        if (frame.n + 1 > kMostPoints) {
            ForEachArcPoint(frame, startAngle, sweep, z, emit);
            return;
        }
        const Key key = KeyOf(frame, startAngle, sweep);
        Entry* found = nullptr;
        for (Entry& entry : entries_) {
            // A count of 0 marks an entry that was never filled, so its key must not be compared.
            if (entry.count > 0 && entry.key == key) {
                found = &entry;
                break;
            }
        }
        if (!found) {
            // Entries are replaced in rotation: the one filled longest ago goes first, however
            // recently it was used.
            found = &entries_[next_];
            next_ = (next_ + 1) % entries_.size();
            found->key = key;
            // The count doubles as the write index below, so it must restart at 0 when an entry is
            // reused.
            found->count = 0;
            ForEachTurnedPoint(frame, startAngle, sweep, [found](float x, float y, float tx, float ty) {
                found->points[std::size_t(found->count++)] = {x, y, tx, ty};
            });
        }
        for (int i = 0; i < found->count; ++i) {
            const std::array<float, 4>& p = found->points[std::size_t(i)];
            // Centre and z are added on replay and are not part of the key, so the same arc at
            // another place or height still finds its entry.
            emit(Vector3{p[2], p[3], 0.0f}, Vector3{frame.cx + p[0], frame.cy + p[1], z});
        }
    }

private:
    using Key = std::array<uint32_t, 12>;
    struct Entry {
        Key key{};
        int count = 0;
        std::array<std::array<float, 4>, kMostPoints> points{};
    };

    static Key KeyOf(const ArcFrame& frame, float startAngle, float sweep)
    {
        const ArcSegment& g = frame.segment;
        // Comparing bits is stricter than comparing floats: 0.0 and -0.0 get separate entries, and
        // a NaN matches an identical NaN instead of missing each time.
        const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
        return {bits(g.x0), bits(g.y0), bits(g.tx0), bits(g.ty0), bits(g.x1), bits(g.y1), bits(g.tx1), bits(g.ty1),
                bits(frame.step), bits(startAngle), bits(sweep), static_cast<uint32_t>(frame.n)};
    }

    std::array<Entry, 8> entries_{};
    std::size_t next_ = 0;
};

// One store per thread, so lookups and replacements need no lock.
thread_local TurnedPointsMemo sTurnedPoints;

// The scale that flattens the circle into the box's ellipse.
TransformRecord FlatteningOf(const ArcFrame& frame)
{
    TransformRecord record{};
    // Scaling about the box's centre keeps the flattened arc centred in its box.
    record.centre = {frame.cx, frame.cy, 0.0f};
    record.scale = {1.0f, 1.0f, 1.0f};
    if (frame.w > frame.h)
        record.scale.y = Ratio(frame.h, frame.w);
    else
        record.scale.x = Ratio(frame.w, frame.h);
    return record;
}

// The order matters: points are made on a circle in x/y, flattened there, and only then swapped
// into the requested plane. The bounds come last because each of those steps moves points.
Objex* BuildArcObject(float x1, float y1, float x2, float y2, float startAngle, float sweep, float z,
                      int16_t plane, float increment, Layer* layer, bool useDocDefaults, ArcKind kind)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return nullptr;
    // ScaleObject works in the view's plane; the arc is made in x/y.
    ScopedGlobal<int16_t> frontView(settings->viewOrientation, 1);

    // Done before the object is created, so a refused box leaves nothing to clean up.
    const std::optional<ArcFrame> frame = FrameArc(x1, y1, x2, y2, sweep, increment, kind);
    if (!frame)
        return nullptr;

    const bool temporary = kind != ArcKind::kArc;
    const PenAndFill pen = NewObjectPen(!temporary && useDocDefaults);
    const FloatRect bounds = BoxBounds(x1, y1, x2, y2);
    Objex* arc = NewObject(kArcObj, 0, pen, bounds, temporary ? nullptr : layer);
    if (!arc)
        return nullptr;
    // With no sweep there are no points: the caller gets the bare object with its box bounds, and
    // it is not linked to the layer.
    if (sweep == 0.0f)
        return arc;

    // The same tangent serves both sides of a point, so neighbouring segments join smoothly.
    ForEachArcPoint(*frame, startAngle, sweep, z,
                    [arc](const Vector3& tangent, const Vector3& at) { AppendPoint(arc, 5, 1, tangent, at, tangent); });

    if (!temporary) {
        // The centre is the last point of a lasting arc, with its own kind. It is also the centre
        // of the flattening, so the scale below leaves it in place.
        AppendPoint(arc, 4, 1, {}, {frame->cx, frame->cy, 0.0f}, {});
        AppendObjectToLayer(arc, layer);
    }

    if (frame->w != frame->h) {
        const TransformRecord record = FlatteningOf(*frame);
        ScaleObject(arc, &record);
    }

    if (temporary) {
        if (plane == kArcPlanePlan)
            ConvertXYtoXZ(arc);
        else if (plane == kArcPlaneSide)
            ConvertXYtoZY(arc);
    }
    RecomputeObjectBounds(arc);
    return arc;
}

}  // namespace

// ---- polygons ----

Objex* BuildGeneralPoly(const Vector3* positions, const Vector3* positions2, const Vector3* inTangents,
                        const Vector3* outTangents, const Vector3* inTangents2, const Vector3* outTangents2,
                        int32_t count, Layer* layer, bool useDocDefaults, int16_t type, uint8_t closed, bool link)
{
    if (!layer || !positions || !inTangents || !outTangents)
        return nullptr;
    Objex* object = NewObject(type, closed, NewObjectPen(useDocDefaults), FloatRect{}, layer);
    if (!object)
        return nullptr;
    // Without tangent bends a side is straight, so the same loop serves polygons and curved
    // outlines. A count of 0 adds no points but still yields an object.
    for (int32_t i = 0; i < count; ++i)
        AppendPoint(object, 1, 1, inTangents[i], positions[i], outTangents[i]);

    const bool secondRing = positions2 && inTangents2 && outTangents2;
    if (secondRing) {
        // The second ring follows the first in the same point list, so its point i is at position
        // count + i.
        for (int32_t i = 0; i < count; ++i)
            AppendPoint(object, 1, 1, inTangents2[i], positions2[i], outTangents2[i]);
    }
    if (link)
        AppendObjectToLayer(object, layer);
    // Only rings that were made count: a second ring with a missing tangent
    // array is not made.
    object->ringCount = secondRing ? 2 : 1;
    RecomputeObjectBounds(object);
    // Only a closed, linked object with two rings goes through this check; unlinked objects are
    // returned without it.
    if (object->closed && link && object->ringCount > 1)
        VerifyObjectDirection(object, true);
    return object;
}

// The result is always linked to the layer. The second ring is optional, but needs its positions
// and both tangent arrays.
Objex* BuildOpenPoly(const Vector3* positions, const Vector3* positions2, const Vector3* inTangents,
                     const Vector3* outTangents, const Vector3* inTangents2, const Vector3* outTangents2,
                     int32_t count, Layer* layer, bool useDocDefaults)
{
    Objex* object = BuildGeneralPoly(positions, positions2, inTangents, outTangents, inTangents2, outTangents2,
                                     count, layer, useDocDefaults, kOpenPolygonObj, 0, true);
    SetObjectPointLengths(object);
    return object;
}

Objex* BuildClosedPoly(const Vector3* positions, const Vector3* positions2, const Vector3* inTangents,
                       const Vector3* outTangents, const Vector3* inTangents2, const Vector3* outTangents2,
                       int32_t count, Layer* layer, bool useDocDefaults)
{
    Objex* object = BuildGeneralPoly(positions, positions2, inTangents, outTangents, inTangents2, outTangents2,
                                     count, layer, useDocDefaults, kClosedPolygonObj, 1, true);
    if (object)
        ValidateCapDirection(object);
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
    return object;
}

// ---- box shapes ----

Objex* BuildRect(float x1, float y1, float x2, float y2, Layer* layer, bool useDocDefaults)
{
    if (!BoxIsUsable(x1, y1, x2, y2, layer))
        return nullptr;
    Objex* rect = NewObject(kRectangleObj, 1, NewObjectPen(useDocDefaults), BoxBounds(x1, y1, x2, y2), layer);
    if (!rect)
        return nullptr;
    // The corners go round the box so that the sides do not cross. They keep their exact values;
    // only the initial bounds are rounded, so a corner at 2.6 stays there while the bounds say 3.
    AppendStraightPoint(rect, 1, x1, y1, 0.0f);
    AppendStraightPoint(rect, 1, x2, y1, 0.0f);
    AppendStraightPoint(rect, 1, x2, y2, 0.0f);
    AppendStraightPoint(rect, 1, x1, y2, 0.0f);
    AppendObjectToLayer(rect, layer);
    rect->ringCount = 1;
    return rect;
}

Objex* BuildLine(float x1, float y1, float x2, float y2, Layer* layer, bool useDocDefaults)
{
    if (!BoxIsUsable(x1, y1, x2, y2, layer))
        return nullptr;
    Objex* line = NewObject(kLineObj, 0, NewObjectPen(useDocDefaults), BoxBounds(x1, y1, x2, y2), layer);
    if (!line)
        return nullptr;
    AppendStraightPoint(line, 1, x1, y1, 0.0f);
    AppendStraightPoint(line, 1, x2, y2, 0.0f);
    AppendObjectToLayer(line, layer);
    return line;
}

Objex* BuildOval(float x1, float y1, float x2, float y2, Layer* layer, bool useDocDefaults)
{
    if (!BoxIsUsable(x1, y1, x2, y2, layer))
        return nullptr;
    Objex* oval = NewObject(kOvalObj, 1, NewObjectPen(useDocDefaults), BoxBounds(x1, y1, x2, y2), layer);
    if (!oval)
        return nullptr;
    const float w = x2 - x1;
    const float h = y2 - y1;
    const float cx = x1 + w / 2.0f;
    const float cy = y1 + h / 2.0f;
    const float r = (w > h ? w : h) / 2.0f;
    float fx = 1.0f;
    float fy = 1.0f;
    // Equal sides leave both factors at 1, a plain circle. Otherwise only the shorter axis
    // shrinks.
    if (w > h)
        fy = Ratio(h, w);
    else if (w < h)
        fx = Ratio(w, h);
    // The Hermite tangent length of a quarter circle.
    const float k = static_cast<float>(4.0 * (std::sqrt(2.0) - 1.0)) * r;

    // The tangents shrink with their axis, as the positions do, so the curve is the scaled circle.
    // For a box from (0, 0) to (200, 100), r is 100, fy is 0.5 and k about 165.7: the top point is
    // (100, 0) with tangent (165.7, 0), the right one (200, 50) with tangent (0, 82.8).
    const Vector3 top{fx * k, 0.0f, 0.0f};
    const Vector3 right{0.0f, fy * k, 0.0f};
    const Vector3 bottom{-fx * k, 0.0f, 0.0f};
    const Vector3 left{0.0f, -fy * k, 0.0f};
    AppendPoint(oval, 1, 1, top, {cx, cy - fy * r, 0.0f}, top);
    AppendPoint(oval, 1, 1, right, {cx + fx * r, cy, 0.0f}, right);
    AppendPoint(oval, 1, 1, bottom, {cx, cy + fy * r, 0.0f}, bottom);
    AppendPoint(oval, 1, 1, left, {cx - fx * r, cy, 0.0f}, left);
    AppendObjectToLayer(oval, layer);
    return oval;
}

Objex* BuildMulti(float centreX, float centreY, float edgeX, float edgeY, Layer* layer, int16_t sides,
                  bool useDocDefaults, float z)
{
    if (!layer)
        return nullptr;
    float r = 0.0f;
    // The edge point sets both the radius, written to r, and the angle from which the corners are
    // counted.
    const float a = GetLineLengthAndAngle(centreX, centreY, edgeX, edgeY, &r);
    // These bounds enclose the circle through the corners, so they can be larger than the polygon
    // itself.
    Objex* multi = NewObject(kMultigonObj, 1, NewObjectPen(useDocDefaults),
                             BoxBounds(centreX - r, centreY - r, centreX + r, centreY + r), layer);
    if (!multi)
        return nullptr;
    for (int i = 1; i <= sides; ++i) {
        // Each angle is worked out from i instead of being added up, so rounding errors do not
        // build up. With 4 sides the corners are at a plus 90, 180, 270 and 360 degrees; the last
        // is back at a.
        const float t = a + static_cast<float>(i * (2.0 * M_PI / sides));
        AppendStraightPoint(multi, 1, centreX + r * std::cos(t), centreY - r * std::sin(t), z);
    }
    AppendObjectToLayer(multi, layer);
    return multi;
}

// ---- incremental ----

namespace {

// The object joins the layer with its first point, so it is already part of the drawing while it
// grows. Points stay unselected until the finish step.
Objex* StartIncremental(float x, float y, float z, Layer* layer, bool useDocDefaults)
{
    Objex* object = NewObject(kOpenPolygonObj, 0, NewObjectPen(useDocDefaults), FloatRect{}, layer);
    if (!object)
        return nullptr;
    AppendStraightPoint(object, 0, x, y, z);
    AppendObjectToLayer(object, layer);
    object->ringCount = 1;
    return object;
}

Objex* AddIncrementalPoint(Objex* object, float x, float y, float z)
{
    if (!object)
        return nullptr;
    AppendStraightPoint(object, 0, x, y, z);
    // Measured after each point, so the stored extent fits the unfinished shape too.
    RecomputeObjectBounds(object);
    object->ringCount = 1;
    return object;
}

}  // namespace

// Start ignores the object passed in and returns a new one; the other modes need that one back.
// The layer must be given in each mode, though only start uses it.
Objex* BuildPoly(Objex* object, float x, float y, float z, Layer* layer, int16_t mode, bool useDocDefaults)
{
    if (!layer)
        return nullptr;
    switch (mode) {
    case kBuildStart: {
        Objex* poly = StartIncremental(x, y, z, layer, useDocDefaults);
        if (poly) {
            if (const DocState* settings = CurrentDocState())
                poly->planBits = settings->currentPlan;
        }
        return poly;
    }
    case kBuildAddPoint:
        return AddIncrementalPoint(object, x, y, z);
    // Finishing adds no point: x, y and z are ignored here, so the last point must already have
    // been added.
    case kBuildFinish:
        if (!object)
            return nullptr;
        RecomputeObjectBounds(object);
        object->ringCount = 1;
        SelectObj(object, kSelect, 0);
        return object;
    default:
        return nullptr;
    }
}

Objex* BuildSpline(Objex* object, float x, float y, float z, Layer* layer, int16_t mode, bool useDocDefaults,
                   int16_t smoothing)
{
    if (!layer)
        return nullptr;
    switch (mode) {
    case kBuildStart:
        return StartIncremental(x, y, z, layer, useDocDefaults);
    case kBuildAddPoint:
        return AddIncrementalPoint(object, x, y, z);
    case kBuildFinish:
        if (!object)
            return nullptr;
        RecomputeObjectBounds(object);
        SelectObj(object, kSelect, 0);
        // Values other than 1, 2 and 3 leave the outline as the straight lines that were entered.
        if (smoothing == 1 || smoothing == 2) {
            SmoothObject(object);
        } else if (smoothing == 3) {
            // Smoothing in the side plane.
            ConvertXYtoZY(object);
            SmoothObject(object);
            // The second conversion swaps the axes back, so only the tangents made in the side
            // plane remain changed.
            ConvertXYtoZY(object);
        }
        // Smoothing gives the sides curves that can reach beyond the points, so the earlier
        // measure no longer holds.
        RecomputeObjectBounds(object);
        object->ringCount = 1;
        return object;
    default:
        return nullptr;
    }
}

// ---- arcs ----

Objex* BuildArc(float x1, float y1, float x2, float y2, float startAngle, float sweep, Layer* layer,
                bool useDocDefaults)
{
    if (!layer)
        return nullptr;
    // The plane and the increment have no effect for this kind: its segment count depends on the
    // sweep alone, and it stays in x/y.
    return BuildArcObject(x1, y1, x2, y2, startAngle, sweep, 0.0f, 0, 90.0f, layer, useDocDefaults, ArcKind::kArc);
}

// Uses segments of at most 90 degrees. The object belongs to no layer, so the caller must keep
// track of it.
Objex* BuildTempArc(float x1, float y1, float x2, float y2, float startAngle, float sweep, float z, int16_t plane)
{
    return BuildArcObject(x1, y1, x2, y2, startAngle, sweep, z, plane, 90.0f, nullptr, false, ArcKind::kTemporary);
}

// A smaller increment gives more points: a sweep of 180 by 30 makes 6 segments and 7 points.
Objex* BuildTempArcGivenIncrement(float x1, float y1, float x2, float y2, float startAngle, float sweep, float z,
                                  int16_t plane, float increment)
{
    return BuildArcObject(x1, y1, x2, y2, startAngle, sweep, z, plane, increment, nullptr, false,
                          ArcKind::kTemporary);
}

// Gives a temporary arc's points without creating an object. Any of the arrays may be null, so a
// call with none just returns the count; an array that is passed must have room for that many
// entries. No value means there is no document or the corners coincide.
std::optional<int32_t> TempArcPoints(float x1, float y1, float x2, float y2, float startAngle, float sweep, float z,
                                     int16_t plane, float increment, Vector3* positions, Vector3* inTangents,
                                     Vector3* outTangents, bool dropLast)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return std::nullopt;
    // The scale works in the view's plane, as ScaleObjectPoints does on the arc.
    ScopedGlobal<int16_t> frontView(settings->viewOrientation, 1);
    const std::optional<ArcFrame> frame = FrameArc(x1, y1, x2, y2, sweep, increment, ArcKind::kTemporary);
    if (!frame)
        return std::nullopt;
    // Nothing is written for a zero sweep. The dropped point is still subtracted from the 0
    // points, so callers must expect -1.
    if (sweep == 0.0f)
        return dropLast ? -1 : 0;
    const std::optional<PlaneAxes> axes = CurrentWorkingPlane();
    // Without a working plane the points stay on the circle, even in a box that is not square.
    const bool flatten = frame->w != frame->h && axes;
    const TransformRecord record = FlatteningOf(*frame);
    const float s1 = flatten ? record.scale.*axes->first : 1.0f;
    const float s2 = flatten ? record.scale.*axes->second : 1.0f;
    const float c1 = flatten ? record.centre.*axes->first : 0.0f;
    const float c2 = flatten ? record.centre.*axes->second : 0.0f;
    // The dropped point is the one at the start angle, since the points run back from the far end.
    // A sweep of 180 by 90 gives 3 points, or 2 with dropLast.
    const int32_t count = frame->n + 1 - (dropLast ? 1 : 0);
    int32_t index = 0;
    sTurnedPoints.ForEach(*frame, startAngle, sweep, z, [&](Vector3 tangent, Vector3 at) {
        // The memo hands out all n + 1 points regardless, so this check keeps the dropped one from
        // being written past the count.
        if (index >= count)
            return;
        if (flatten) {
            Scale(&(at.*axes->first), &(at.*axes->second), c1, c2, s1, s2);
            // Tangents are scaled about zero and not about the centre, because they are
            // directions.
            Scale(&(tangent.*axes->first), &(tangent.*axes->second), 0.0f, 0.0f, s1, s2);
        }
        // Swapped after flattening, which expects the arc in x/y. With z at 10, the point (3, 4,
        // 10) becomes (3, 10, 4) in plan and (10, 4, 3) in the side plane, so z ends up as the
        // arc's fixed coordinate there.
        if (plane == kArcPlanePlan) {
            std::swap(at.y, at.z);
            std::swap(tangent.y, tangent.z);
        } else if (plane == kArcPlaneSide) {
            std::swap(at.x, at.z);
            std::swap(tangent.x, tangent.z);
        }
        if (positions)
            positions[index] = at;
        if (inTangents)
            inTangents[index] = tangent;
        if (outTangents)
            outTangents[index] = tangent;
        ++index;
    });
    return count;
}
