/*
 * Measures and draws the flat template of a wall segment from the faces already built in the 3D
 * scene. Faces are matched to a segment by the template ID held in their face texture, through an
 * index or by walking the scene list. Their vertices give the segment's start, length and height,
 * and drawing unrolls each face along its plan direction at the print scales. Hatching goes down
 * first, then the solid outlines, then the openings as white areas with dashed edges. With an
 * empty scene list nothing is measured or drawn, so the 3D faces must be built beforehand.
 */
#include "tools/solidane/wall_templates.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/plane_objects.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "tools/solidane/templates.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{65535, 65535, 65535};
// Starting value of the extremes, which assumes that coordinates lie within 32000 either side of
// 0.
constexpr float kFarExtent = 32000.0f;
constexpr int16_t kHatchBackDiagonal = 4;

bool IsTemplateFace(const PlaneObject* face)
{
    return face->planeKind == kWallFacePlane && face->baseObject && face->baseObject->type == kWallObj;
}

// Adds a half and cuts toward zero: 2.5 gives 3 and 2.4 gives 2, while -2.6 gives -2.
int32_t Rounded(float value) { return static_cast<int32_t>(std::trunc(value + 0.5f)); }

// Each x extreme keeps the z of the same vertex and each z extreme its x, so that an extreme names
// a real corner in the plan and not a mix of two.
struct SegmentExtremes {
    float minX = kFarExtent, minXZ = 0, maxX = -kFarExtent, maxXZ = 0;
    float minY = kFarExtent, maxY = -kFarExtent;
    float minZ = kFarExtent, minZX = 0, maxZ = -kFarExtent, maxZX = 0;
};

template <class Visit>
void EachVertex(const PlaneObject* face, Visit visit)
{
    for (const Plane* plane = face->firstPlane; plane; plane = plane->next) {
        for (int32_t i = 0; plane->vertices && i < plane->vertexCount; ++i)
            visit(plane->vertices[i]);
    }
}

// Only grows the extremes, so calling it for several faces gives their union. The strict
// comparisons keep the first vertex met among equals.
void Widen(SegmentExtremes& e, const PlaneObject* face)
{
    EachVertex(face, [&](const PlaneVertex& v) {
        if (v.x < e.minX) {
            e.minX = v.x;
            e.minXZ = v.z;
        }
        if (v.x > e.maxX) {
            e.maxX = v.x;
            e.maxXZ = v.z;
        }
        e.minY = std::min(e.minY, v.y);
        e.maxY = std::max(e.maxY, v.y);
    });
    EachVertex(face, [&](const PlaneVertex& v) {
        if (v.z < e.minZ) {
            e.minZ = v.z;
            e.minZX = v.x;
        }
        if (v.z > e.maxZ) {
            e.maxZ = v.z;
            e.maxZX = v.x;
        }
    });
}

// The segment runs from its start to its end point in the plan; answers the
// start depth.
float Measure(const SegmentExtremes& e, FloatRect* bounds, bool withLength)
{
    float startX = 0, startZ = 0, endX = 0, endZ = 0;
    // The longer plan axis decides which pair of extremes marks the ends. Along x the start is the
    // smallest x. Along z it is the end with the smaller x: for corners (0, 100) and (5, 0) in x,
    // z the start is (0, 100). Equal x values start at the smallest z.
    if (std::fabs(e.maxX - e.minX) > std::fabs(e.maxZ - e.minZ)) {
        startX = e.minX, startZ = e.minXZ, endX = e.maxX, endZ = e.maxXZ;
    } else if (e.maxZX < e.minZX) {
        startX = e.maxZX, startZ = e.maxZ, endX = e.minZX, endZ = e.minZ;
    } else {
        startX = e.minZX, startZ = e.minZ, endX = e.maxZX, endZ = e.maxZ;
    }
    bounds->floatLeft = startX;
    // The width is the length along the wall and not its x extent: from (0, 0) to (30, 40) the
    // right side is 50. Without length floatRight is left unwritten and must not be read.
    if (withLength)
        bounds->floatRight = startX + GetLineLength(startX, startZ, endX, endZ);
    bounds->floatTop = e.minY;
    bounds->floatBottom = e.maxY;
    return startZ;
}

bool CanMeasure(Layer* layer, Objex* wall, Poinz* point, FloatRect* bounds)
{
    return layer && wall && point && bounds && wall->type == kWallObj && gCurDocument &&
           gCurDocument->itsDocState && gGLPlaneObjects.first;
}

// Adds the polygon's visible edges: a vertex whose predecessor hides its edge
// starts a new stroke, and the last edge closes to the stroke's start unless
// it is hidden.
void AddVisibleEdges(QPainterPath& path, const Plane& plane, const std::vector<POINT>& mapped)
{
    const int32_t n = plane.vertexCount;
    QPointF start;
    for (int32_t i = 0; i < n; ++i) {
        const QPointF p(mapped[i].x, mapped[i].y);
        // A vertex's hiddenEdge flag belongs to the edge leaving it, so the flag of vertex i - 1
        // decides whether a line arrives at i. mapped must hold an entry for each vertex, in the
        // same order.
        if (i == 0 || plane.vertices[i - 1].hiddenEdge != 0) {
            path.moveTo(p);
            start = p;
        } else {
            path.lineTo(p);
        }
    }
    // Two points make a single line; closing it would draw the same edge twice.
    if (n > 2 && plane.vertices[n - 1].hiddenEdge == 0)
        path.lineTo(start);
}

void StrokeOutline(QPainter* painter, QPainterPath& outline, bool dashed)
{
    SetPlanStrokeColor(Qt::black);
    QPen pen(Qt::black, 1);
    // Dash lengths count in pen widths, so a pen of width 1 draws 8 on and 8 off.
    if (dashed)
        pen.setDashPattern({8, 8});
    painter->save();
    painter->strokePath(outline, pen);
    painter->restore();
    // Emptied so that the caller can collect the next outline in the same path.
    outline.clear();
}

}  // namespace

TemplateFaceIndex::TemplateFaceIndex()
{
    for (PlaneObject* face = gGLPlaneObjects.first; face; face = face->next) {
        // The pointers are borrowed from the scene list, so the index must be dropped before those
        // faces are freed or their textures change.
        if (IsTemplateFace(face))
            faces_[face->faceMaterial.textureID].push_back(face);
    }
}

const std::vector<PlaneObject*>& TemplateFaceIndex::facesOf(int32_t templateID) const
{
    // A static empty list lets an unknown ID be answered by reference too.
    static const std::vector<PlaneObject*> kNone;
    const auto found = faces_.find(templateID);
    return found == faces_.end() ? kNone : found->second;
}

// Both ways give the faces in scene-list order, so the drawing order does not depend on whether an
// index is passed.
std::vector<PlaneObject*> WallTemplateFaces(int32_t templateID, const TemplateFaceIndex* index)
{
    if (index)
        return index->facesOf(templateID);
    std::vector<PlaneObject*> faces;
    for (PlaneObject* face = gGLPlaneObjects.first; face; face = face->next) {
        if (IsTemplateFace(face) && face->faceMaterial.textureID == templateID)
            faces.push_back(face);
    }
    return faces;
}

float GetWallTemplateBounds(Layer* layer, Objex* wall, Poinz* point, FloatRect* bounds,
                            const TemplateFaceIndex* index)
{
    if (!CanMeasure(layer, wall, point, bounds))
        return 0.0f;
    SegmentExtremes extremes;
    // All faces of the segment widen the same extremes, so the bounds cover them together.
    for (const PlaneObject* face : WallTemplateFaces(TemplateIDOf(point), index))
        Widen(extremes, face);
    return Measure(extremes, bounds, true);
}

float GetSingleWallTemplateBounds(Layer* layer, Objex* wall, Poinz* point, FloatRect* bounds, PlaneObject* face)
{
    if (!CanMeasure(layer, wall, point, bounds) || !face)
        return 0.0f;
    SegmentExtremes extremes;
    Widen(extremes, face);
    // Measures one face without its length; the returned start depth and floatLeft together give
    // the plan point from which that face is unrolled.
    return Measure(extremes, bounds, false);
}

void CreateAndDrawClosedPath(Base2DView* view, QPainterPath* path, const POINT* points, int32_t count)
{
    QPainter* painter = PlanPainter();
    // Two points or fewer enclose no area to hatch. The path is then left as it was.
    if (!view || !path || !points || count <= 2 || !painter)
        return;
    path->clear();
    path->moveTo(points[0].x, points[0].y);
    for (int32_t i = 1; i < count; ++i)
        path->lineTo(points[i].x, points[i].y);
    path->closeSubpath();
    view->drawDetailPatternObjectPatternStyleForegroundColorBackgroundColorLineWidth(path, kHatchBackDiagonal, &kBlack,
                                                                                      &kWhite, 1);
    // Stroked after the hatch so that the outline lies on top of it. The path keeps its shape
    // afterwards and the caller clears it.
    painter->save();
    painter->strokePath(*path, QPen(PlanStrokeColor(), 1));
    painter->restore();
}

void DrawWallTemplate(Base2DView* view, Layer* layer, Objex* wall, Poinz* point, float topY,
                      const TemplateFaceIndex* index)
{
    QPainter* painter = PlanPainter();
    if (!view || !layer || !wall || !point || wall->type != kWallObj || !gCurDocument ||
        !gCurDocument->itsDocState || !gGLPlaneObjects.first || !painter)
        return;
    SetPlanStrokeColor(Qt::black);
    QPainterPath outline;
    QPainterPath fill;
    FloatRect whole;
    GetWallTemplateBounds(layer, wall, point, &whole, index);
    const float hs = gHPrintScale;
    const float vs = gVPrintScale;
    // Shifts the template so that its left edge lands at 1. With a left of 100 and a scale of 0.5,
    // x0 is -49, and a vertex at the start maps to 50 - 49 = 1.
    const int32_t x0 = static_cast<int32_t>(1.0f - whole.floatLeft * hs);
    const float y0 = topY - whole.floatTop * vs;

    std::vector<POINT> mapped;
    for (PlaneObject* face : WallTemplateFaces(TemplateIDOf(point), index)) {
        FloatRect own;
        const float startDepth = GetSingleWallTemplateBounds(layer, wall, point, &own, face);
        const float startX = own.floatLeft;
        // Along the segment from this face's own start; the highest point of
        // the segment at the template's top.
        const auto map = [&](const Plane& plane) {
            // One buffer serves every plane in turn, so its points must be used before the next
            // call. A negative count becomes an empty list.
            mapped.resize(static_cast<std::size_t>(std::max(0, plane.vertexCount)));
            for (int32_t i = 0; i < plane.vertexCount; ++i) {
                const PlaneVertex& v = plane.vertices[i];
                // The plan distance from the start replaces x, so a slanting wall is drawn at full
                // length: a vertex at (30, 40) from a start at (0, 0) lands 50 along before
                // scaling.
                mapped[i].x = Rounded((GetLineLength(startX, startDepth, v.x, v.z) + startX) * hs) + x0;
                mapped[i].y = static_cast<int32_t>(static_cast<float>(Rounded(v.y * vs)) + y0);
            }
        };
        for (const Plane* plane = face->firstPlane; plane; plane = plane->next) {
            if (!plane->vertices || plane->vertexCount <= 0)
                continue;
            map(*plane);
            // Edges of all the face's planes gather in one outline, stroked after the last hatch
            // so that a later plane cannot cover them.
            AddVisibleEdges(outline, *plane, mapped);
            if (plane->vertexCount > 2) {
                CreateAndDrawClosedPath(view, &fill, mapped.data(), plane->vertexCount);
                fill.clear();
            }
        }
        // Must come before the openings: it also empties the outline, which would otherwise still
        // hold the wall's edges when the first opening is filled white.
        StrokeOutline(painter, outline, false);
        for (PlaneObject* hole = face->childPlanes; hole; hole = hole->next) {
            for (const Plane* plane = hole->firstPlane; plane; plane = plane->next) {
                if (!plane->vertices || plane->vertexCount <= 0)
                    continue;
                // Uses the start of the face that owns the opening, which keeps the opening in its
                // place on that face.
                map(*plane);
                if (plane->vertexCount > 2) {
                    CreateAndDrawClosedPath(view, &fill, mapped.data(), plane->vertexCount);
                    fill.clear();
                }
                // The outline collected here serves twice, as the white area laid over the
                // opening's hatch and as its dashed edge.
                AddVisibleEdges(outline, *plane, mapped);
            }
            // The opening shows blank.
            painter->fillPath(outline, Qt::white);
            StrokeOutline(painter, outline, true);
        }
    }
}

SLNWallTemplatePrintView::SLNWallTemplatePrintView(const QRectF& frame, const QSizeF& paper)
    : SLNTemplatePrintView(frame, paper)
{
}

SLNWallTemplatePrintView::~SLNWallTemplatePrintView() = default;

void SLNWallTemplatePrintView::drawTemplate(const SLNTemplate& drawn, float topY)
{
    if (!drawn.point || !drawn.object || drawn.object->type != kWallObj)
        return;
    // Built when the first template is drawn and kept for the view's later pages, so the scene's
    // faces must not change while the view is printing.
    if (!index_)
        index_ = std::make_unique<TemplateFaceIndex>();
    DrawWallTemplate(this, drawn.layer, drawn.object, drawn.point, topY, index_.get());
}
