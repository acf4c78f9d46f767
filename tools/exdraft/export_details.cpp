/*
 * Draws 2D shapes and plants as export records instead of on screen. A shape is walked vertex by
 * vertex, each segment is split into straight pieces, and each piece goes to DrawLine and, when
 * given, to a path in view coordinates. Shapes and plants share the export globals for the current
 * object and collected points, so the order in which these are set and cleared matters.
 */
#include "tools/exdraft/export_details.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "engine/plan/detail_objects.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/view_steps.h"
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"
#include "tools/exdraft/export_points.h"

#include <QPainterPath>

namespace {
constexpr float kSpokeStep = 0.5235988f;  // 30 degrees
constexpr int16_t kSkippedKindA = 2;
constexpr int16_t kSkippedKindB = 4;

// Points of the two skipped kinds are not corners; joining them up would add false segments to the
// outline.
bool IsVertex(const Poinz* point) { return point->kind != kSkippedKindA && point->kind != kSkippedKindB; }

// One straight piece: to the line drawing, and to the path in view units.
void Piece(Objex* shape, const Poinz* first, const Poinz* second, const Vector3& a, const Vector3& b,
           QPainterPath* path)
{
    DrawLine(a.x, a.y, a.z, b.x, b.y, b.z, 0, shape, first, second);
    if (!path)
        return;
    ViewPoint from;
    ViewPoint to;
    ProjectPlanLine(a.x, a.z, b.x, b.z, &from, &to);
    // The path is moved only for its first piece. Later pieces just add their end point, so they
    // must arrive in order, each starting where the last one ended.
    if (path->isEmpty())
        path->moveTo(from.x, from.y);
    path->lineTo(to.x, to.y);
}
}  // namespace

void ExportApplePortDrawDetailObjectSegment(Objex* shape, const Poinz* first, const Poinz* second, int32_t flags,
                                            const TransformPreview* transform, QPainterPath* path)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !shape || !first || !second)
        return;
    if (transform) {
        // Only previews move points; they never reach the stream.
        HostApplePortDrawDetailObjectSegment(shape, first, second, flags, transform, path);
        return;
    }
    // The spline step count from the settings decides how finely a curve is divided, and so how
    // many pieces reach the stream.
    ForEachDetailSegmentPiece(*first, *second, settings->splineSteps, [&](const Vector3& a, const Vector3& b) {
        Piece(shape, first, second, a, b, path);
    });
}

void ExportApplePortDrawDetailObject(Objex* shape, int32_t flags, const TransformPreview* transform)
{
    if (!gCurDocument || !CurrentDocState() || !shape || !CanObjectBeDrawn(shape, flags) || shape->type == 301 ||
        shape->type == 302)
        return;
    // Pieces written one by one carry the shape's own pens.
    if (!gStoreDXFLine)
        gCurrentDXFXObject = shape;
    // Set only for a closed shape with a fill pattern and no preview transform; it must be in
    // place before the first segment is drawn.
    gPolyHappening = shape->fillPattern > 0 && !transform && shape->closed ? 1 : 0;
    QPainterPath path;
    const Poinz* start = nullptr;
    const Poinz* previous = nullptr;
    for (const Poinz* point = shape->firstPoint; point; point = point->next) {
        if (!IsVertex(point))
            continue;
        if (previous)
            ApplePortDrawDetailObjectSegment(shape, previous, point, flags, transform, &path);
        else
            start = point;
        // Moves on only at real vertices, so a segment spans any skipped points between two of
        // them.
        previous = point;
    }
    // Joins the last vertex to the first. The comparison keeps a shape with a single vertex from
    // getting a segment of no length.
    if (shape->closed && previous && start && previous != start)
        ApplePortDrawDetailObjectSegment(shape, previous, start, flags, transform, &path);
    // Both globals are cleared so that the next shape does not start with this one's state or
    // point count.
    gPolyHappening = 0;
    gPolyPtCount = 0;
}

void ExportDrawPlant(Objex* plant, const RECT*, int32_t, const TransformPreview*)
{
    PlanPoint p[3];
    if (!gCurDocument || !CurrentDocState() || !FirstPlanPoints(plant, p, 3) || !gExportASDXF)
        return;
    // The centre is halfway between the first two points in x and halfway between the second and
    // third in z.
    const PlanPoint k{(p[0].x + p[1].x) / 2.0f, (p[1].z + p[2].z) / 2.0f};
    const float w = (p[1].x - p[0].x) / 2.0f;
    // Even spokes reach the full half width and odd ones 0.9 of it: points 20 apart in x give w =
    // 10, so spokes 0, 2 and 4 reach 10 and 1, 3 and 5 reach 9. A negative sign gives the opposite
    // end.
    auto spoke = [&](int i, float sign) {
        return MovedBy(k, kSpokeStep * static_cast<float>(i), sign * (i % 2 == 0 ? w : 0.9f * w));
    };
    // Points left from an earlier object would otherwise be joined into this polyline.
    ClearDXFObjectList();
    CollectPoints({spoke(0, 1.0f), spoke(0, -1.0f)});
    // Each further spoke starts again from the centre, so the single polyline retraces half a
    // spoke instead of cutting across between tips. The whole symbol takes 2 + 5 * 3 = 17 points.
    for (int i = 1; i <= 5; ++i)
        CollectPoints({k, spoke(i, 1.0f), spoke(i, -1.0f)});
    ExportASDXFObject(kVelmorPolyline, 0, 0, 0, 0.0f, kExportSolidPen, 0);
    gCurrentDXFXObject = plant;
    // The circle is given by the two ends of the last spoke, one of the shorter ones, at 0.9 of
    // the half width from the centre.
    const PlanPoint a = spoke(5, 1.0f);
    const PlanPoint b = spoke(5, -1.0f);
    ExportASDXFOval(a.x, a.z, b.x, b.z);
}
