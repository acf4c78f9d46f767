/*
 * Cuts the child planes out of a face and returns what is left as a chain of triangles. The face
 * and its holes are first checked to lie in one plane, and the face's texture coordinates to
 * follow one affine map, since new vertices get theirs from that map. All contours then go through
 * the GLU tessellator, whose callbacks gather vertices and triangles in one shared Run. Any failed
 * check ends in an empty chain, and HolesCutFromFace keeps the result so that the work is done
 * once per face.
 */
#include "engine/render/hole_cutting.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace {

struct Vec {
    double x, y, z;
};

double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec At(const PlaneVertex& v) { return {v.x, v.y, v.z}; }

bool Usable(const Plane* plane) { return plane && plane->vertices && plane->vertexCount >= 3; }

// Newell's normal of a polygon (not unit length).
Vec NewellNormal(const Plane& plane)
{
    Vec n{0, 0, 0};
    for (int32_t i = 0; i < plane.vertexCount; ++i) {
        const Vec a = At(plane.vertices[i]);
        const Vec b = At(plane.vertices[(i + 1) % plane.vertexCount]);
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// The face's plane, with 2D coordinates in it (the two axes the normal leans
// on least) and the affine map from them to the face's texture coordinates.
struct FacePlane {
    // The fields are filled in stages: Flat needs dropped, Contains needs normal, offset and
    // tolerance, and Carry needs u and v as well.
    Vec normal{};
    double offset = 0;
    double tolerance = 0;
    int dropped = 2;
    std::array<double, 3> u{}, v{};

    std::array<double, 2> Flat(const Vec& p) const
    {
        // The middle case gives z before x to keep the axes in cyclic order. With x first,
        // SignedArea would have the wrong sign for planes that drop y.
        switch (dropped) {
        case 0: return {p.y, p.z};
        case 1: return {p.z, p.x};
        default: return {p.x, p.y};
        }
    }
    bool Contains(const PlaneVertex& vertex) const { return std::fabs(Dot(normal, At(vertex)) - offset) <= tolerance; }
    void Carry(PlaneVertex& vertex) const
    {
        const auto f = Flat(At(vertex));
        vertex.u = static_cast<float>(u[0] * f[0] + u[1] * f[1] + u[2]);
        vertex.v = static_cast<float>(v[0] * f[0] + v[1] * f[1] + v[2]);
    }
};

// Twice the signed area of a polygon in the plane's 2D coordinates, positive
// when it turns the way of the normal.
double SignedArea(const FacePlane& plane, const Plane& polygon)
{
    // The shoelace sum: a unit square running counterclockwise in x and y gives 2 with a normal
    // along positive z.
    double area = 0;
    for (int32_t i = 0; i < polygon.vertexCount; ++i) {
        const auto a = plane.Flat(At(polygon.vertices[i]));
        const auto b = plane.Flat(At(polygon.vertices[(i + 1) % polygon.vertexCount]));
        area += a[0] * b[1] - a[1] * b[0];
    }
    // A negative component on the dropped axis means the 2D view is from behind, so the sign is
    // turned round.
    const double axis = plane.dropped == 0 ? plane.normal.x : plane.dropped == 1 ? plane.normal.y : plane.normal.z;
    return axis < 0 ? -area : area;
}

// Solves the texture map through the three face vertices that span the
// largest triangle, then checks that every face vertex follows it.
bool FitTextureMap(FacePlane& plane, const std::vector<const PlaneVertex*>& corners)
{
    const size_t n = corners.size();
    if (n < 3)
        return false;
    // Corner a stays the first one, b is the corner farthest from it, and c gives the largest area
    // on that base. A wide triangle keeps the determinant away from zero.
    size_t a = 0, b = 0, c = 0;
    double best = 0;
    const auto flat = [&](size_t i) { return plane.Flat(At(*corners[i])); };
    for (size_t i = 1; i < n; ++i) {
        const auto p = flat(0), q = flat(i);
        const double d = (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]);
        if (d > best) {
            best = d;
            b = i;
        }
    }
    best = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto p = flat(a), q = flat(b), r = flat(i);
        const double area = std::fabs((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]));
        if (area > best) {
            best = area;
            c = i;
        }
    }
    // All corners on one line or one spot leave no triangle to solve from.
    if (best <= 0)
        return false;
    const auto p = flat(a), q = flat(b), r = flat(c);
    const double det = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    // Cramer's rule for a value that changes linearly over the plane. Corners (0,0), (2,0) and
    // (0,4) with values 0, 1 and 1 give slopes 0.5 and 0.25 and a constant of 0.
    const auto solve = [&](float fp, float fq, float fr) -> std::array<double, 3> {
        const double du1 = fq - fp, du2 = fr - fp;
        const double ga = (du1 * (r[1] - p[1]) - du2 * (q[1] - p[1])) / det;
        const double gb = (du2 * (q[0] - p[0]) - du1 * (r[0] - p[0])) / det;
        return {ga, gb, fp - ga * p[0] - gb * p[1]};
    };
    plane.u = solve(corners[a]->u, corners[b]->u, corners[c]->u);
    plane.v = solve(corners[a]->v, corners[b]->v, corners[c]->v);
    for (const PlaneVertex* corner : corners) {
        PlaneVertex carried = *corner;
        plane.Carry(carried);
        // The tolerance grows with the coordinate: 0.0001 at 0, 0.001 at 9. A face whose texture
        // bends beyond that cannot be described by one map and is refused.
        const double tu = 1e-4 * (1.0 + std::fabs(corner->u)), tv = 1e-4 * (1.0 + std::fabs(corner->v));
        if (std::fabs(carried.u - corner->u) > tu || std::fabs(carried.v - corner->v) > tv)
            return false;
    }
    return true;
}

struct Run {
    const FacePlane* plane = nullptr;
    // A deque, because GLU and triangles hold pointers to its elements, and adding at the end of a
    // vector could move them.
    std::deque<PlaneVertex> vertices;
    std::vector<const PlaneVertex*> triangles;
    bool failed = false;
};

void TessVertex(void* data, void* run) { static_cast<Run*>(run)->triangles.push_back(static_cast<PlaneVertex*>(data)); }
void TessBegin(GLenum type, void* run)
{
    // Vertices are later read in threes, so strips or fans would be misread.
    if (type != GL_TRIANGLES)
        static_cast<Run*>(run)->failed = true;
}
void TessEnd(void*) {}
// Empty, but it has to be registered: with an edge flag callback GLU delivers separate triangles
// only.
void TessEdge(GLboolean, void*) {}
void TessError(GLenum, void* run) { static_cast<Run*>(run)->failed = true; }
// Called where contours cross or points merge. The blend weights are not needed, since the texture
// coordinates follow from the position.
void TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* run = static_cast<Run*>(data);
    PlaneVertex made{static_cast<float>(coords[0]), static_cast<float>(coords[1]), static_cast<float>(coords[2]),
                     1, 0.0f, 0.0f};
    run->plane->Carry(made);
    run->vertices.push_back(made);
    *out = &run->vertices.back();
}

// The cast hides the signature from the compiler, so each function must match its callback by
// hand, including the trailing data pointer.
template <typename Fn>
void Register(GLUtesselator* tess, GLenum which, Fn fn)
{
    gluTessCallback(tess, which, reinterpret_cast<_GLUfuncptr>(fn));
}

// Feeds one contour, turned so that it winds +1 (face) or -1 (hole).
void Contour(GLUtesselator* tess, Run& run, const Plane& polygon, bool hole)
{
    // A contour is reversed when its turn disagrees with its role: a counterclockwise hole is
    // turned round, a clockwise one is kept.
    const bool reverse = (SignedArea(*run.plane, polygon) < 0) != hole;
    gluTessBeginContour(tess);
    for (int32_t k = 0; k < polygon.vertexCount; ++k) {
        const int32_t i = reverse ? polygon.vertexCount - 1 - k : k;
        PlaneVertex vertex = polygon.vertices[i];
        // Hole vertices take the face's texture map, while face vertices keep their own
        // coordinates.
        if (hole)
            run.plane->Carry(vertex);
        run.vertices.push_back(vertex);
        PlaneVertex& stored = run.vertices.back();
        GLdouble xyz[3] = {stored.x, stored.y, stored.z};
        gluTessVertex(tess, xyz, &stored);
    }
    gluTessEndContour(tess);
}

}  // namespace

// The caller owns the triangles. An empty chain can mean a failed check or a face with nothing
// left.
PlaneChain CutHolesFromFace(const PlaneObject& face)
{
    PlaneChain chain;
    std::vector<const PlaneObject*> holes;
    for (const PlaneObject* hole = face.childPlanes; hole; hole = hole->next)
        holes.push_back(hole);
    const Plane* first = face.firstPlane;
    if (!Usable(first))
        return chain;
    FacePlane plane;
    plane.normal = NewellNormal(*first);
    const double length = std::sqrt(Dot(plane.normal, plane.normal));
    // Written this way round so that a NaN length is refused along with a zero one.
    if (!(length > 0))
        return chain;
    plane.normal = {plane.normal.x / length, plane.normal.y / length, plane.normal.z / length};
    plane.offset = Dot(plane.normal, At(first->vertices[0]));
    const double ax = std::fabs(plane.normal.x), ay = std::fabs(plane.normal.y), az = std::fabs(plane.normal.z);
    // Drops the axis the normal leans on most, which keeps the 2D shape from collapsing: a normal
    // of (0.1, 0.9, 0.4) drops y.
    plane.dropped = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;

    std::vector<const PlaneVertex*> corners;
    double extent = 0;
    for (const Plane* p = first; p; p = p->next) {
        if (!Usable(p))
            return chain;
        for (int32_t i = 0; i < p->vertexCount; ++i) {
            const PlaneVertex& c = p->vertices[i];
            corners.push_back(&c);
            extent = std::max({extent, std::fabs(double(c.x)), std::fabs(double(c.y)), std::fabs(double(c.z))});
        }
    }
    // Rounding in float coordinates grows with their size, so an extent of 1000 allows a distance
    // of about 0.01.
    plane.tolerance = 1e-5 * (1.0 + extent);
    for (const PlaneVertex* c : corners)
        if (!plane.Contains(*c))
            return chain;
    for (const PlaneObject* hole : holes)
        for (const Plane* p = hole->firstPlane; p; p = p->next) {
            if (!p->vertices || p->vertexCount <= 0)
                continue;
            // One hole vertex off the plane abandons the whole cut, not just that hole.
            for (int32_t i = 0; i < p->vertexCount; ++i)
                if (!plane.Contains(p->vertices[i]))
                    return chain;
        }
    if (!FitTextureMap(plane, corners))
        return chain;

    Run run;
    run.plane = &plane;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return chain;
    Register(tess, GLU_TESS_BEGIN_DATA, &TessBegin);
    Register(tess, GLU_TESS_VERTEX_DATA, &TessVertex);
    Register(tess, GLU_TESS_END_DATA, &TessEnd);
    Register(tess, GLU_TESS_EDGE_FLAG_DATA, &TessEdge);
    Register(tess, GLU_TESS_COMBINE_DATA, &TessCombine);
    Register(tess, GLU_TESS_ERROR_DATA, &TessError);
    // Plain face counts 1 and is kept. A hole brings it to 0, two overlapping holes to -1, and a
    // hole reaching past the face is -1 there, so none of these are filled.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    // With the normal given, GLU does not have to work one out, and its winding agrees with
    // SignedArea.
    gluTessNormal(tess, plane.normal.x, plane.normal.y, plane.normal.z);
    gluTessBeginPolygon(tess, &run);
    for (const Plane* p = first; p; p = p->next)
        Contour(tess, run, *p, false);
    for (const PlaneObject* hole : holes)
        for (const Plane* p = hole->firstPlane; p; p = p->next)
            if (Usable(p))
                Contour(tess, run, *p, true);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (run.failed || run.triangles.empty() || run.triangles.size() % 3 != 0)
        return chain;

    // Copies the corners out while run is alive, since its pointers lead into the deque.
    for (size_t i = 0; i < run.triangles.size(); i += 3) {
        const PlaneVertex corners3[3] = {*run.triangles[i], *run.triangles[i + 1], *run.triangles[i + 2]};
        Plane* triangle = CreatePlaneCopy(corners3, 3, first->normal.x, first->normal.y, first->normal.z);
        // A half-built chain is freed, so the caller gets the full set of triangles or none.
        if (!triangle) {
            DeletePlaneList(chain.first);
            return {};
        }
        LinkPlane(chain, triangle);
    }
    return chain;
}

const Plane* HolesCutFromFace(PlaneObject& face)
{
    if (!face.holesCutTried) {
        // Set whatever the outcome, so a face that cannot be cut is not tried again on each call.
        // While it stays set, later changes to the face or its holes do not show in the result.
        face.holesCutTried = 1;
        face.holesCut = CutHolesFromFace(face).first;
    }
    return face.holesCut;
}
