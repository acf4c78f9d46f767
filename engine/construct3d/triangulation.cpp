#include "engine/construct3d/triangulation.h"

#include "engine/model/lines.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// What the tessellator hands back for each input vertex.
struct TessVertexRecord {
    const Plane* polygon;
    int32_t index;
    PlaneVertex vertex;
};

// State of one run; one thread only.
PlaneChain gTessPlaneList;
GLenum gTessTriangleType = 0;
int gPointCount = 0;
PlaneVertex gNewPoints[3];
bool gTessEdgeFlag = true;
// The tessellator asked for a new vertex: the polygon goes to ear clipping.
bool newPointFlag = false;
int gCombCount = 0;
// Per-polygon scratch, kept to spare an allocation per polygon.
std::vector<TessVertexRecord> sRecords;
std::vector<GLdouble> sCoordinates;

constexpr int kEarClipScale = 15;
constexpr int kEarClipFailureLimit = 50;

void GLAPIENTRY TessBeginCallback(GLenum type)
{
    gTessTriangleType = type;
    gPointCount = 0;
    gCombCount = 0;
}

void GLAPIENTRY TessVertexCallback(void* data)
{
    const auto* record = static_cast<const TessVertexRecord*>(data);
    if (newPointFlag || !record || !record->polygon)
        return;
    PlaneVertex vertex = record->polygon->vertices[record->index];
    vertex.hiddenEdge = gTessEdgeFlag ? kOutlineEdge : kBuilderHiddenEdge;
    gNewPoints[gPointCount++] = vertex;
    if (gPointCount < 3)
        return;
    gPointCount = 0;
    const Vector3& n = record->polygon->normal;
    LinkPlane(gTessPlaneList, CreatePlaneCopy(gNewPoints, 3, n.x, n.y, n.z));
}

void GLAPIENTRY TessEndCallback()
{
    gTessTriangleType = 0;
    gPointCount = 0;
    gCombCount = 0;
}

// Cutting the polygon would need a vertex that is not in it: no vertex is
// made, the polygon is cut by ear clipping instead.
void GLAPIENTRY TessCombineCallback(GLdouble[3], void*[4], GLfloat[4], void** outData)
{
    newPointFlag = true;
    *outData = nullptr;
}

void GLAPIENTRY TessErrorCallback(GLenum) {}

void GLAPIENTRY TessEdgeCallback(GLboolean flag) { gTessEdgeFlag = flag != GL_FALSE; }

template <typename Fn>
void Register(GLUtesselator* tess, GLenum which, Fn fn)
{
    gluTessCallback(tess, which, reinterpret_cast<_GLUfuncptr>(fn));
}

// Builder-hidden edges of a polygon kept whole stay hidden (1), every other
// edge is drawn.
void ConvertSmallPolygonMarks(Plane* polygon)
{
    for (int32_t i = 0; i < polygon->vertexCount; ++i) {
        PlaneVertex& v = polygon->vertices[i];
        v.hiddenEdge = v.hiddenEdge == kBuilderHiddenEdge ? kHiddenEdge : kOutlineEdge;
    }
}

// A copy of a polygon of up to four vertices, marks converted.
void CopySmallPolygon(const Plane* polygon, PlaneChain& out)
{
    const Vector3& n = polygon->normal;
    Plane* plane = CreatePlaneCopy(polygon->vertices, polygon->vertexCount, n.x, n.y, n.z);
    if (!plane)
        return;
    ConvertSmallPolygonMarks(plane);
    LinkPlane(out, plane);
}

void UnlinkPlane(PlaneObject* object, Plane* polygon)
{
    if (polygon->prev)
        polygon->prev->next = polygon->next;
    else
        object->firstPlane = polygon->next;
    if (polygon->next)
        polygon->next->prev = polygon->prev;
    polygon->prev = polygon->next = nullptr;
}

// One tessellator serves every run: making one per plane object costs as much
// as cutting a small polygon. It lives as long as the program.
GLUtesselator* SharedTessellator()
{
    static GLUtesselator* sTessellator = nullptr;
    if (sTessellator)
        return sTessellator;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return nullptr;
    Register(tess, GLU_TESS_BEGIN, &TessBeginCallback);
    Register(tess, GLU_TESS_VERTEX, &TessVertexCallback);
    Register(tess, GLU_TESS_END, &TessEndCallback);
    Register(tess, GLU_TESS_COMBINE, &TessCombineCallback);
    Register(tess, GLU_TESS_ERROR, &TessErrorCallback);
    Register(tess, GLU_TESS_EDGE_FLAG, &TessEdgeCallback);
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    sTessellator = tess;
    return tess;
}

// Only polygons of five vertices or more are cut.
bool NeedsTessellator(const PlaneObject* object)
{
    for (const Plane* polygon = object->firstPlane; polygon; polygon = polygon->next) {
        if (polygon->vertices && polygon->vertexCount > 4)
            return true;
    }
    return false;
}

void TessellatePolygon(GLUtesselator* tess, const Plane* polygon)
{
    const int32_t n = polygon->vertexCount;
    sRecords.resize(static_cast<size_t>(n));
    sCoordinates.resize(static_cast<size_t>(n) * 3);
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    for (int32_t i = 0; i < n; ++i) {
        const PlaneVertex& v = polygon->vertices[i];
        sRecords[i] = {polygon, i, v};
        GLdouble* xyz = &sCoordinates[static_cast<size_t>(i) * 3];
        xyz[0] = v.x;
        xyz[1] = v.y;
        xyz[2] = v.z;
        gluTessVertex(tess, xyz, &sRecords[i]);
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gCombCount = 0;
}

}  // namespace

void R3DTriangulatePlaneObject(PlaneObject* object)
{
    if (!object)
        return;
    GLUtesselator* tess = nullptr;
    if (NeedsTessellator(object)) {
        tess = SharedTessellator();
        if (!tess)
            return;
    }

    gTessPlaneList = {};
    Plane* next = nullptr;
    for (Plane* polygon = object->firstPlane; polygon; polygon = next) {
        next = polygon->next;
        if (!polygon->vertices || polygon->vertexCount <= 0)
            continue;
        if (polygon->vertexCount <= 4) {
            // The polygon is its own copy: it moves to the output with its
            // marks converted.
            UnlinkPlane(object, polygon);
            ConvertSmallPolygonMarks(polygon);
            LinkPlane(gTessPlaneList, polygon);
            continue;
        }
        TessellatePolygon(tess, polygon);
        if (newPointFlag) {
            // The tessellator's vertex callback ignored this polygon.
            TriangulatePlane(polygon, gTessPlaneList);
            newPointFlag = false;
        }
    }
    if (gTessPlaneList.first) {
        DeletePlaneList(object->firstPlane);
        object->firstPlane = gTessPlaneList.first;
    }
    gTessPlaneList = {};
}

namespace {

// 2D working copy of a polygon for ear clipping, in the plane most nearly
// facing its normal; ties go to the x-y plane.
std::vector<FloatPoint> ProjectForEarClipping(const Plane* polygon)
{
    const float ax = std::fabs(polygon->normal.x);
    const float ay = std::fabs(polygon->normal.y);
    const float az = std::fabs(polygon->normal.z);
    std::vector<FloatPoint> points(static_cast<size_t>(polygon->vertexCount));
    for (int32_t i = 0; i < polygon->vertexCount; ++i) {
        const PlaneVertex& v = polygon->vertices[i];
        if (ax > ay && ax > az)
            points[i] = {kEarClipScale * v.z, kEarClipScale * v.y};
        else if (ay > ax && ay > az)
            points[i] = {kEarClipScale * v.x, kEarClipScale * v.z};
        else
            points[i] = {kEarClipScale * v.x, kEarClipScale * v.y};
    }
    return points;
}

// An edge between vertices of tags a and b lies on the outline when they are
// neighbours in the input (untagged builder-hidden vertices keep 10000, so
// their edges stay hidden).
int16_t EarEdgeMark(int32_t a, int32_t b, int32_t n)
{
    if (std::abs(a - b) == 1)
        return kOutlineEdge;
    if (n != kBuilderHiddenEdge && ((a == 1 && b == n) || (a == n && b == 1)))
        return kOutlineEdge;
    return kHiddenEdge;
}

}  // namespace

void TriangulatePlane(Plane* polygon, PlaneChain& out)
{
    if (!polygon || !polygon->vertices || polygon->vertexCount <= 0)
        return;
    const int32_t n = polygon->vertexCount;
    if (n <= 4) {
        CopySmallPolygon(polygon, out);
        return;
    }
    const std::vector<FloatPoint> points = ProjectForEarClipping(polygon);
    const PlaneVertex* source = polygon->vertices;
    // 1-based input positions; a negative tag marks a vertex already cut off.
    // Kept beside the polygon so that a polygon left whole keeps its marks.
    std::vector<int32_t> tags(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        tags[i] = source[i].hiddenEdge == kBuilderHiddenEdge ? kBuilderHiddenEdge : i + 1;
    auto nextUncut = [&](int32_t from) {
        for (int32_t step = 1; step <= n; ++step) {
            const int32_t j = (from + step) % n;
            if (tags[j] > 0)
                return j;
        }
        return from;
    };

    int32_t prev = 0, mid = 1, next = 2;
    int failures = 0;
    for (;;) {
        if (TriangleInsideRegion(points[prev], points[mid], points[next], points.data(), n)) {
            const int32_t a = std::abs(tags[prev]), b = std::abs(tags[mid]), c = std::abs(tags[next]);
            PlaneVertex triangle[3] = {source[prev], source[mid], source[next]};
            triangle[0].hiddenEdge = EarEdgeMark(a, b, n);
            triangle[1].hiddenEdge = EarEdgeMark(b, c, n);
            triangle[2].hiddenEdge = EarEdgeMark(c, a, n);
            const Vector3& normal = polygon->normal;
            LinkPlane(out, CreatePlaneCopy(triangle, 3, normal.x, normal.y, normal.z));
            tags[mid] = -std::abs(tags[mid]);
            const int32_t after = nextUncut(next);
            if (after == prev)
                break;
            mid = next;
            next = after;
        } else {
            if (mid < prev)
                ++failures;
            const int32_t after = nextUncut(next);
            if (after == mid || failures == kEarClipFailureLimit)
                break;
            prev = mid;
            mid = next;
            next = after;
        }
    }
}

bool TriangleInsideRegion(const FloatPoint& t1, const FloatPoint& t2, const FloatPoint& t3,
                          const FloatPoint* polygon, int32_t n)
{
    if (!polygon || n <= 2)
        return false;
    const FloatPoint triangle[3] = {t1, t2, t3};
    for (int32_t i = 1; i < n; ++i) {
        if (LineIntersectTriangle(polygon[i - 1], polygon[i], triangle))
            return false;
    }
    if (LineIntersectTriangle(polygon[n - 1], polygon[0], triangle))
        return false;

    // A point inside the triangle near its closing side, and one between it
    // and the middle vertex, must both lie inside the polygon.
    float length = 0.0f, dx = 0.0f, dy = 0.0f;
    float angle = GetLineLengthAndAngle(t1.floatH, t1.floatV, t3.floatH, t3.floatV, &length);
    GetPointFromLengthAndAngle(angle, length / 3.0f, &dx, &dy);
    const FloatPoint q{t1.floatH + dx, t1.floatV + dy};
    angle = GetLineLengthAndAngle(t2.floatH, t2.floatV, q.floatH, q.floatV, &length);
    GetPointFromLengthAndAngle(angle, length * 2.0f / 3.0f, &dx, &dy);
    const FloatPoint r{t2.floatH + dx, t2.floatV + dy};
    if (!IsPointInsidePolygon(q, polygon, n) || !IsPointInsidePolygon(r, polygon, n))
        return false;

    for (int32_t i = 0; i < n; ++i) {
        const FloatPoint& p = polygon[i];
        bool sharesCoordinate = false;
        for (const FloatPoint& t : triangle)
            sharesCoordinate = sharesCoordinate || p.floatH == t.floatH || p.floatV == t.floatV;
        if (!sharesCoordinate && IsPointInsidePolygon(p, triangle, 3))
            return false;
    }
    return true;
}

bool LineIntersectTriangle(const FloatPoint& a, const FloatPoint& b, const FloatPoint* triangle)
{
    auto same = [](const FloatPoint& p, const FloatPoint& q) {
        return p.floatH == q.floatH && p.floatV == q.floatV;
    };
    const FloatPoint& t1 = triangle[0];
    const FloatPoint& t3 = triangle[2];
    if (same(a, b) || same(a, t1) || same(b, t1) || same(a, t3) || same(b, t3))
        return false;
    FloatRect segment, side;
    GetLineBounds(a, b, &segment);
    GetLineBounds(t1, t3, &side);
    if (segment.floatRight < side.floatLeft || side.floatRight < segment.floatLeft ||
        segment.floatBottom < side.floatTop || side.floatBottom < segment.floatTop)
        return false;
    float x = 0.0f, y = 0.0f;
    FGetIntersection(a.floatH, a.floatV, b.floatH, b.floatV, t1.floatH, t1.floatV, t3.floatH, t3.floatV, &x, &y);
    auto strictlyInside = [x, y](const FloatRect& box) {
        return box.floatLeft < x && x < box.floatRight && box.floatTop < y && y < box.floatBottom;
    };
    return strictlyInside(segment) && strictlyInside(side);
}

int IsPointInsidePolygon(const FloatPoint& point, const FloatPoint* polygon, int32_t n)
{
    if (!polygon || n <= 0)
        return 0;
    int crossings = 0;
    for (int32_t i = 0; i < n; ++i) {
        const FloatPoint& p1 = polygon[i];
        const FloatPoint& p2 = polygon[(i + 1) % n];
        if (point.floatV > std::fmin(p1.floatV, p2.floatV) && point.floatV <= std::fmax(p1.floatV, p2.floatV) &&
            point.floatH <= std::fmax(p1.floatH, p2.floatH) && p1.floatV != p2.floatV) {
            const float crossing =
                (point.floatV - p1.floatV) * (p2.floatH - p1.floatH) / (p2.floatV - p1.floatV) + p1.floatH;
            if (p1.floatH == p2.floatH || point.floatH <= crossing)
                ++crossings;
        }
    }
    return crossings % 2;
}

void GetLineBounds(const FloatPoint& p, const FloatPoint& q, FloatRect* box)
{
    if (!box)
        return;
    box->floatLeft = std::fmin(p.floatH, q.floatH);
    box->floatRight = std::fmax(p.floatH, q.floatH);
    box->floatTop = std::fmin(p.floatV, q.floatV);
    box->floatBottom = std::fmax(p.floatV, q.floatV);
    if (p.floatH == q.floatH) {
        box->floatLeft -= 0.5f;
        box->floatRight += 0.5f;
    }
    if (p.floatV == q.floatV) {
        box->floatTop -= 0.5f;
        box->floatBottom += 0.5f;
    }
}
