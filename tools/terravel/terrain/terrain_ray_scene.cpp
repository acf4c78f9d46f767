/*
 * Flattens the document's contour lines into chords and averages the elevations that rays from a
 * point meet on them. BuildTopoRayScene collects the chords once, BuildTopoSweep prepares the ray
 * offsets, and TopoAveragedValue casts each offset forward and backward through CastTopoRay. The
 * scene holds copies of positions and elevations, so it must be rebuilt after the contour lines
 * change. CastTopoRay also advances gPointsProcessedCount and polls for Escape, so a false answer
 * can mean a stop as well as a miss.
 */
#include "tools/terravel/terrain/terrain_ray_scene.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/splines.h"
#include "engine/render/ground_cutouts.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kEscapePollObjects = 20000;
constexpr float kDegreesToRadians = 0.017453292f;

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

void AddSegmentChords(const Poinz* from, const Poinz* to, float splineStep, std::vector<TopoChord>& chords)
{
    // Without tangents at either end the segment is straight, and one chord describes it exactly.
    if (IsZero(from->outTangent) && IsZero(to->inTangent)) {
        chords.push_back({{from->position.x, from->position.z}, {to->position.x, to->position.z}});
        return;
    }
    float ax, bx, cx, dx, az, bz, cz, dz;
    SetupSpline(from->position.x, from->outTangent.x, to->position.x, to->inTangent.x, &ax, &bx, &cx, &dx);
    SetupSpline(from->position.z, from->outTangent.z, to->position.z, to->inTangent.z, &az, &bz, &cz, &dz);
    FloatPoint previous{GetSplineCoord(ax, bx, cx, dx, 0.0f, 0.0f, 0.0f), GetSplineCoord(az, bz, cz, dz, 0.0f, 0.0f, 0.0f)};
    // A step of zero or less would never bring t to the end of the loop; such a curve adds no
    // chords.
    if (!(splineStep > 0.0f))
        return;
    // The slack above 1 allows for rounding: 0.1f added up ten times lands just over 1, and a
    // strict bound would drop the last chord.
    for (float t = splineStep; t <= 1.01f; t += splineStep) {
        const float t2 = t * t;
        const float t3 = t2 * t;
        const FloatPoint sample{GetSplineCoord(ax, bx, cx, dx, t, t2, t3), GetSplineCoord(az, bz, cz, dz, t, t2, t3)};
        chords.push_back({previous, sample});
        previous = sample;
    }
}

// A line parallel to an axis has a box without width. The margin of 1 gives it some, so that the
// touch test does not hang on exact equality. Heights are left alone.
Float3DRect WidenedPlanBox(const Float3DRect& box)
{
    Float3DRect widened = box;
    widened.floatLeft -= 1.0f;
    widened.floatBack -= 1.0f;
    widened.floatRight += 1.0f;
    widened.floatFront += 1.0f;
    return widened;
}

Float3DRect RayBox(FloatPoint a, FloatPoint b)
{
    Float3DRect box;
    box.floatLeft = std::min(a.floatH, b.floatH);
    box.floatRight = std::max(a.floatH, b.floatH);
    box.floatBack = std::min(a.floatV, b.floatV);
    box.floatFront = std::max(a.floatV, b.floatV);
    return box;
}

}  // namespace

TopoRayScene BuildTopoRayScene(const DocumentModel* document, float splineStep)
{
    TopoRayScene scene;
    if (!document)
        return scene;
    for (const Layer* layer = document->itsLayers; layer; layer = layer->next) {
        for (const Objex* object = layer->firstObject; object; object = object->next) {
            // Every object counts here, even those skipped below, because the total paces the
            // Escape poll.
            ++scene.objectCount;
            if (object->type != kTopoLineObj || IsSharpPad(object))
                continue;
            // Stores an index and not a pointer, since the chord vector may move its storage as it
            // grows.
            TopoRayLine line{object->penWidth, WidenedPlanBox(object->bounds3D),
                             static_cast<uint32_t>(scene.chords.size()), 0};
            for (const Poinz* point = object->firstPoint; point; point = point->next) {
                // The last point of a closed line joins back to the first; on an open line it ends
                // the walk. A closed line of one point would join to itself and gives no chord.
                const Poinz* to = point->next ? point->next : (object->closed ? object->firstPoint : nullptr);
                if (!to || to == point)
                    break;
                AddSegmentChords(point, to, splineStep, scene.chords);
                if (!point->next)
                    break;
            }
            line.chordCount = static_cast<uint32_t>(scene.chords.size()) - line.firstChord;
            scene.lines.push_back(line);
        }
    }
    return scene;
}

TopoSweep BuildTopoSweep(float quality, float rayLength)
{
    TopoSweep sweep;
    // Higher quality means a smaller step. A clamped quality of 5 gives 5.5 degrees and 33
    // directions, from 0 to 176.
    const double step = 10.5 - static_cast<double>(ClampTopoQuality(quality));
    // Half a turn is enough, because each offset is cast both ways.
    for (float angle = 0.0f; angle < 180.0f; angle = static_cast<float>(static_cast<double>(angle) + step)) {
        FloatPoint offset;
        GetPointFromLengthAndAngle(angle * kDegreesToRadians, rayLength, &offset.floatH, &offset.floatV);
        sweep.offsets.push_back(offset);
        sweep.degrees.push_back(angle);
    }
    return sweep;
}

float TopoRayLength(const DocState& settings)
{
    Float3DRect box;
    // An inside-out box, so that without any bounds the minima and maxima below fall back to the
    // plot.
    box.floatLeft = box.floatBack = 32000.0f;
    box.floatRight = box.floatFront = -32000.0f;
    if (gCurDocument)
        GetAllLayers3DBounds(gCurDocument->itsLayers, false, &box, false);
    const FloatRect& extents = settings.lotBounds;
    const float left = std::min(box.floatLeft, extents.floatLeft);
    const float back = std::min(box.floatBack, extents.floatTop);
    const float right = std::max(box.floatRight, extents.floatRight);
    const float front = std::max(box.floatFront, extents.floatBottom);
    // Twice the diagonal, so a ray from any point in the combined box reaches past its far side.
    return 2.0f * GetLineLength(left, back, right, front);
}

bool CastTopoRay(const TopoRayScene& scene, FloatPoint start, FloatPoint end, const Float3DRect& rayBox,
                 float* distance, float* elevation)
{
    const uint32_t before = gPointsProcessedCount;
    gPointsProcessedCount += scene.objectCount;
    // Polls only when the count passes a multiple of 20000: going from 19990 to 20020 changes the
    // quotient from 0 to 1.
    if (gPointsProcessedCount / kEscapePollObjects != before / kEscapePollObjects && TopoGenerationCancelled())
        return false;
    const Float3DRect widened = WidenedPlanBox(rayBox);
    float nearest = kNoTopoValue;
    bool hit = false;
    for (const TopoRayLine& line : scene.lines) {
        if (!DoBoundsTouch(widened, line.box))
            continue;
        const TopoChord* chord = scene.chords.data() + line.firstChord;
        for (uint32_t i = 0; i < line.chordCount; ++i, ++chord) {
            if (!DoSegmentsBoundsTouch(chord->a, chord->b, start, end))
                continue;
            FloatPoint crossing;
            // Parallel lines come back false, so crossings far out on the plan still count.
            if (!GetIntersectionPoint(chord->a.floatH, chord->a.floatV, chord->b.floatH, chord->b.floatV,
                                      start.floatH, start.floatV, end.floatH, end.floatV, &crossing.floatH,
                                      &crossing.floatV))
                continue;
            if (!IsPointInSegmentsBounds(chord->a, chord->b, start, end, crossing))
                continue;
            const float d = GetLineLength(start.floatH, start.floatV, crossing.floatH, crossing.floatV);
            // Strictly nearer, so the first line found wins a tie. The starting value means that
            // crossings at 32000 or more are not taken.
            if (d < nearest) {
                nearest = d;
                *elevation = line.elevation;
                hit = true;
            }
        }
    }
    if (hit)
        *distance = nearest;
    return hit;
}

float TopoAveragedValue(const TopoRayScene& scene, const TopoSweep& sweep, float x, float z)
{
    float sum = 0.0f;
    int32_t count = 0;
    for (const FloatPoint& offset : sweep.offsets) {
        const FloatPoint node{x, z};
        const FloatPoint forward{x + offset.floatH, z + offset.floatV};
        const FloatPoint backward{x - offset.floatH, z - offset.floatV};
        float d1 = 0.0f, e1 = 0.0f, d2 = 0.0f, e2 = 0.0f;
        const bool hit1 = CastTopoRay(scene, node, forward, RayBox(node, forward), &d1, &e1);
        const bool hit2 = CastTopoRay(scene, node, backward, RayBox(node, backward), &d2, &e2);
        if (hit1 && hit2) {
            float total = d1 + d2;
            // Both hits at distance 0 mean the point lies on a line. Equal distances avoid
            // dividing by zero and weigh each side by half.
            if (total == 0.0f) {
                d1 = d2 = 1.0f;
                total = 2.0f;
            }
            // The nearer line weighs more. Elevation 100 at distance 10 and 200 at distance 30
            // give 75 + 50 = 125.
            const float w1 = static_cast<float>(e1 * (1.0 - static_cast<double>(d1) / total));
            const float w2 = static_cast<float>(e2 * (1.0 - static_cast<double>(d2) / total));
            sum += w1 + w2;
        } else if (hit1) {
            // With a line on one side only, there is nothing to blend with and its elevation is
            // taken whole.
            sum += e1;
        } else if (hit2) {
            sum += e2;
        } else {
            continue;
        }
        ++count;
    }
    // A plain mean over the directions that met a line; those that met none are not counted.
    return count == 0 ? kNoTopoValue : sum / static_cast<float>(count);
}
