/*
 * Checks how flat polygons are cut into triangles by two routes: R3DTriangulatePlaneObject, which
 * replaces the planes of an object in place, and TriangulatePlane, which ear-clips one polygon
 * into a separate PlaneChain. Outlines are written as VertexSpec lists, and the output is turned
 * back into edges between input indices, so that outline edges can be told from cuts and their
 * hidden marks compared. Summed plan area together with edge counts shows gaps and overlaps.
 * Objects passed to Own are freed at teardown, while ear-clipped lists and stand-alone polygons
 * are freed by the test that made them. The final tests call the geometric helpers directly and
 * need no fixture.
 */
#include "engine/construct3d/triangulation.h"

#include "tests/engine/construct3d/scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// An output edge expressed in input indices, which makes it comparable with the outline whatever
// order the triangles come in.
struct Edge {
    int from;
    int to;
    // Taken from the vertex the edge starts at, because a vertex's hiddenEdge describes the edge
    // that leaves it.
    int16_t mark;
};

// The input index of a vertex found by its position; -1 when none matches.
int IndexOf(const std::vector<VertexSpec>& input, const PlaneVertex& v)
{
    // Exact float comparison works because the triangulators are expected to pass positions
    // through unchanged. With duplicate positions the lowest index wins.
    for (size_t i = 0; i < input.size(); ++i) {
        if (input[i].x == v.x && input[i].y == v.y && input[i].z == v.z)
            return static_cast<int>(i);
    }
    return -1;
}

// Every edge of every output polygon, by input indices.
std::vector<Edge> Edges(const Plane* first, const std::vector<VertexSpec>& input)
{
    std::vector<Edge> edges;
    for (const Plane* p = first; p; p = p->next) {
        for (int32_t i = 0; i < p->vertexCount; ++i) {
            const PlaneVertex& a = p->vertices[i];
            // The modulo joins the last vertex back to the first, so a triangle gives three edges
            // and not two.
            const PlaneVertex& b = p->vertices[(i + 1) % p->vertexCount];
            edges.push_back({IndexOf(input, a), IndexOf(input, b), a.hiddenEdge});
        }
    }
    return edges;
}

// Looks the edge up in either direction, since two triangles sharing a cut walk it opposite ways.
// The first match wins, and -1 for a missing edge differs from the marks 0, 1 and 10000 that the
// tests expect.
int16_t MarkOf(const std::vector<Edge>& edges, int a, int b)
{
    for (const Edge& e : edges) {
        if ((e.from == a && e.to == b) || (e.from == b && e.to == a))
            return e.mark;
    }
    return -1;
}

// Area in the plan (x, z).
double PlanArea(const std::vector<VertexSpec>& points)
{
    // Shoelace sum: for lshape6 the terms add up to 35600, so the area is 17800, which is 200 x 50
    // plus 60 x 130. The absolute value makes the winding irrelevant, and doubles keep the
    // products of large coordinates accurate.
    double sum = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const VertexSpec& a = points[i];
        const VertexSpec& b = points[(i + 1) % points.size()];
        sum += double(a.x) * b.z - double(b.x) * a.z;
    }
    return std::fabs(sum) / 2.0;
}

// Goes through PlanArea, so y is ignored and the result is the true area only for a polygon lying
// flat in x-z.
double TriangleArea(const Plane* p)
{
    std::vector<VertexSpec> corners;
    for (int32_t i = 0; i < p->vertexCount; ++i)
        corners.push_back({p->vertices[i].x, p->vertices[i].y, p->vertices[i].z});
    return PlanArea(corners);
}

// Entry i belongs to the edge from vertex i to the next one, and the last entry to the closing
// edge.
std::vector<int16_t> Marks(const Plane* p)
{
    std::vector<int16_t> marks;
    for (int32_t i = 0; i < p->vertexCount; ++i)
        marks.push_back(p->vertices[i].hiddenEdge);
    return marks;
}

struct OutlineCase {
    std::string name;
    std::vector<VertexSpec> points;
};

// Coordinates are rounded to whole numbers, so a vertex is an exact float that IndexOf can find
// again. With n = 5 and radius 100, vertex 1 lies at 72 degrees and becomes (31, 95).
std::vector<VertexSpec> RegularPolygon(int n, float radius)
{
    std::vector<VertexSpec> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        points.push_back({float(std::round(radius * std::cos(a))), 0.0f, float(std::round(radius * std::sin(a)))});
    }
    return points;
}

// Outer and inner radius alternate, giving 2 x spikes vertices with a reflex corner at the inner
// ones. Star(5, 200, 80) steps by 36 degrees: (200, 0), then (65, 47), and so on.
std::vector<VertexSpec> Star(int spikes, float outer, float inner)
{
    std::vector<VertexSpec> points;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = M_PI * i / spikes;
        const float r = i % 2 ? inner : outer;
        points.push_back({float(std::round(r * std::cos(a))), 0.0f, float(std::round(r * std::sin(a)))});
    }
    return points;
}

// Teeth along the top of a bar: 3 + 3 x teeth vertices.
std::vector<VertexSpec> Comb(int teeth)
{
    std::vector<VertexSpec> points{{0, 0, 0}, {float(teeth * 30 + 10), 0, 0}};
    // Teeth are added from right to left because the bottom edge has already run to the right end;
    // the other order would make the outline cross itself. For six teeth the bottom ends at x =
    // 190 and the first tooth is (180, 100), (160, 100), (160, 20).
    for (int t = teeth - 1; t >= 0; --t) {
        const float x = float(t * 30 + 10);
        points.push_back({x + 20, 0, 100});
        points.push_back({x, 0, 100});
        points.push_back({x, 0, 20});
    }
    points.push_back({0, 0, 20});
    return points;
}

// Convex and concave outlines that do not cross themselves. A number in a name is the vertex
// count; the comb has 21.
std::vector<OutlineCase> SimpleOutlines()
{
    return {
        {"convex5", RegularPolygon(5, 100)},
        {"convex12", RegularPolygon(12, 500)},
        {"convex60", RegularPolygon(60, 2000)},
        {"lshape6", InPlan({{0, 0}, {200, 0}, {200, 50}, {60, 50}, {60, 180}, {0, 180}})},
        {"arrow7", InPlan({{0, 40}, {100, 40}, {100, 0}, {160, 70}, {100, 140}, {100, 100}, {0, 100}})},
        {"star10", Star(5, 200, 80)},
        {"star24", Star(12, 400, 250)},
        {"comb", Comb(6)},
        {"star60", Star(30, 1000, 700)},
    };
}

// Wraps one polygon with an upward normal in a new object. The caller has to free it, which the
// tests do by passing it to Own.
PlaneObject* SurfaceOf(const std::vector<VertexSpec>& points)
{
    PlaneObject* object = CreatePlaneObject();
    AppendPlane(MakeVertices(points), static_cast<int32_t>(points.size()), 0.0f, 1.0f, 0.0f, object);
    return object;
}

// Keeps the plane objects of a test until teardown, so they are freed even when an ASSERT leaves
// the test early.
class TriangulationTest : public EngineTest {
protected:
    void TearDown() override
    {
        // Planes go before the base fixture is taken down. Triangulation changes an object in
        // place, so the pointers stored here stay valid.
        for (PlaneObject* object : objects_)
            DeletePlaneObject(object);
        EngineTest::TearDown();
    }
    // Returns its argument so that creation and registration fit in one expression.
    PlaneObject* Own(PlaneObject* object)
    {
        objects_.push_back(object);
        return object;
    }

private:
    std::vector<PlaneObject*> objects_;
};

TEST_F(TriangulationTest, QuadIsCopiedWithBuilderMarksTurnedIntoOnes)
{
    // The fourth value of a vertex is its hidden mark: edges 0-1 and 2-3 are hidden, the other two
    // drawn.
    PlaneObject* object = Own(SurfaceOf({{0, 0, 0, 10000}, {10, 0, 0, 0}, {10, 0, 10, 10000}, {0, 0, 10, 0}}));
    R3DTriangulatePlaneObject(object);
    // Four vertices are passed on as one polygon and not split into two triangles.
    ASSERT_EQ(CountPolygons(object), 1);
    EXPECT_EQ(Marks(object->firstPlane), (std::vector<int16_t>{1, 0, 1, 0}));
    // The normal went in with y = 1 and comes out as 0.99, so the copy does not carry a unit
    // normal.
    EXPECT_NEAR(object->firstPlane->normal.y, 0.99f, 1e-6f);
}

TEST_F(TriangulationTest, ConvexPentagonGivesThreeTrianglesMarkedByTheTessellator)
{
    const std::vector<VertexSpec> pentagon = InPlan({{0, 0}, {100, 0}, {130, 80}, {50, 140}, {-30, 80}});
    PlaneObject* object = Own(SurfaceOf(pentagon));
    R3DTriangulatePlaneObject(object);
    ASSERT_EQ(CountPolygons(object), 3);
    int outline = 0, interior = 0;
    for (const Edge& e : Edges(object->firstPlane, pentagon)) {
        // Neighbours in either direction count as outline, and the modulo covers the closing edge:
        // for 4-0, (4 + 1) % 5 is 0.
        const bool onOutline = (e.from + 1) % 5 == e.to || (e.to + 1) % 5 == e.from;
        EXPECT_EQ(e.mark, onOutline ? 0 : 10000) << e.from << "-" << e.to;
        (onOutline ? outline : interior)++;
    }
    EXPECT_EQ(outline, 5);
    // Three triangles have nine edges: five on the outline, and two diagonals that are each met
    // once from either side.
    EXPECT_EQ(interior, 4);
}

// Triangles cover the outline exactly, every outline edge appears once and
// is drawn, every interior edge carries the given hidden mark.
void ExpectExactCover(const Plane* triangles, const std::vector<VertexSpec>& outline, int16_t interiorMark)
{
    const int n = static_cast<int>(outline.size());
    double area = 0.0;
    int count = 0;
    for (const Plane* p = triangles; p; p = p->next, ++count) {
        // An ASSERT here ends this helper only; the calling test continues and still frees its
        // planes.
        ASSERT_EQ(p->vertexCount, 3);
        area += TriangleArea(p);
    }
    // A simple outline of n corners always splits into n - 2 triangles when no vertex is added,
    // for example 19 for the comb.
    EXPECT_EQ(count, n - 2);
    // The tolerance grows with the outline: 0.178 for the 17800 of lshape6. A gap would make the
    // sum too small and an overlap too large.
    EXPECT_NEAR(area, PlanArea(outline), PlanArea(outline) * 1e-5);
    std::map<std::pair<int, int>, int> outlineSeen;
    for (const Edge& e : Edges(triangles, outline)) {
        // Index -1 would mean a vertex that is not in the input. The end index needs no check of
        // its own, as it is the start of another edge of the same triangle.
        ASSERT_GE(e.from, 0);
        const bool onOutline = (e.from + 1) % n == e.to || (e.to + 1) % n == e.from;
        EXPECT_EQ(e.mark, onOutline ? 0 : interiorMark) << e.from << "-" << e.to;
        if (onOutline)
            outlineSeen[{std::min(e.from, e.to), std::max(e.from, e.to)}]++;
    }
    // The number of keys shows that no outline edge is missing; the counts below show that none is
    // used by two triangles.
    EXPECT_EQ(static_cast<int>(outlineSeen.size()), n);
    for (const auto& [edge, count] : outlineSeen)
        EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
}

// The table of simple outlines, through the tessellator and through ear clipping.
TEST_F(TriangulationTest, SimpleOutlinesAreCoveredExactlyWithTheirOutlineDrawnOnce)
{
    for (const OutlineCase& outline : SimpleOutlines()) {
        SCOPED_TRACE(outline.name);
        PlaneObject* object = Own(SurfaceOf(outline.points));
        R3DTriangulatePlaneObject(object);
        // The two routes mark cuts differently: kBuilderHiddenEdge here, kHiddenEdge from ear
        // clipping below.
        ExpectExactCover(object->firstPlane, outline.points, kBuilderHiddenEdge);

        // A fresh polygon is needed because the object's own plane has just been replaced by
        // triangles.
        Plane* polygon = CreatePlane(MakeVertices(outline.points), static_cast<int32_t>(outline.points.size()),
                                     0.0f, 1.0f, 0.0f);
        PlaneChain clipped;
        TriangulatePlane(polygon, clipped);
        ExpectExactCover(clipped.first, outline.points, kHiddenEdge);
        // Ear clipping leaves its source alone, so the triangles and the polygon are freed
        // separately.
        DeletePlaneList(clipped.first);
        DeletePlane(polygon);
    }
}

TEST_F(TriangulationTest, SelfCrossingOutlineIsCutByEarClippingOnly)
{
    // A then B crosses D then E at (100, 100).
    const std::vector<VertexSpec> figureEight = InPlan({{0, 0}, {200, 200}, {200, 100}, {200, 0}, {0, 200}});
    const std::vector<VertexSpec> pentagon = InPlan({{500, 0}, {600, 0}, {630, 80}, {550, 140}, {470, 80}});
    PlaneObject* object = Own(SurfaceOf(figureEight));
    AppendPlane(MakeVertices(pentagon), 5, 0.0f, 1.0f, 0.0f, object);
    R3DTriangulatePlaneObject(object);

    int fromEarClipping = 0, fromTessellator = 0;
    for (const Plane* p = object->firstPlane; p; p = p->next) {
        ASSERT_EQ(p->vertexCount, 3);
        // The figure eight ends at x = 200 and the pentagon starts at x = 470, so one vertex is
        // enough to tell whose triangle this is.
        const bool ofFigureEight = p->vertices[0].x < 400.0f;
        for (int16_t mark : Marks(p)) {
            if (ofFigureEight) {
                // A cut marked 10000 would show that the tessellator's triangles were kept for the
                // crossing outline.
                EXPECT_TRUE(mark == 0 || mark == 1) << mark;
            }
        }
        (ofFigureEight ? fromEarClipping : fromTessellator)++;
    }
    // Only the presence of triangles is required, as n - 2 holds for simple outlines and not for
    // crossing ones.
    EXPECT_GT(fromEarClipping, 0);
    // The next polygon is back on the tessellator.
    EXPECT_EQ(fromTessellator, 3);
    bool tessellatorMark = false;
    for (const Plane* p = object->firstPlane; p; p = p->next) {
        const std::vector<int16_t> marks = Marks(p);
        // One 10000 among the pentagon's marks is enough to prove the route, because ear clipping
        // writes 1 for its cuts.
        if (p->vertices[0].x >= 400.0f)
            tessellatorMark = tessellatorMark || std::count(marks.begin(), marks.end(), 10000) > 0;
    }
    EXPECT_TRUE(tessellatorMark);
}

TEST_F(TriangulationTest, CollinearOutlineYieldsNothingAndIsKeptWhole)
{
    const std::vector<VertexSpec> line = {{0, 0, 0, 10000}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}};
    PlaneObject* object = Own(SurfaceOf(line));
    Plane* before = object->firstPlane;
    R3DTriangulatePlaneObject(object);
    // Pointer identity shows that the original plane stayed in the list and was not swapped for a
    // copy.
    ASSERT_EQ(object->firstPlane, before);
    EXPECT_EQ(CountPolygons(object), 1);
    // The mark is still 10000, whereas the copied quad had it turned into 1.
    EXPECT_EQ(Marks(object->firstPlane), (std::vector<int16_t>{10000, 0, 0, 0, 0}));

    PlaneChain out;
    TriangulatePlane(object->firstPlane, out);
    EXPECT_EQ(out.first, nullptr);
}

// Ear clipping works in the plane the normal faces: a polygon standing in the
// y-z plane is found only in the (z, y) projection, one lying in x-z only in
// the (x, z) projection; (x, y) is degenerate for both.
TEST_F(TriangulationTest, EarClippingProjectsByTheNormal)
{
    // A hexagon with a notch at (50, 30). Its area is 6000 - 1500 + 600 = 5100, and a full cut
    // gives 6 - 2 = 4 triangles.
    const std::vector<std::pair<float, float>> outline = {{0, 0}, {100, 0}, {100, 60}, {50, 30}, {0, 60}, {-20, 30}};
    struct Case {
        Vector3 normal;
        bool standing;  // in the y-z plane, else in x-z
        int triangles;
    };
    // In the last case x and y of the normal are equal. The standing polygon then yields nothing,
    // so a tie does not select the (z, y) projection.
    for (const Case& c : {Case{{1, 0, 0}, true, 4}, Case{{0, 0, 1}, true, 0}, Case{{0, 1, 0}, false, 4},
                          Case{{0, 0, 1}, false, 0}, Case{{0.5f, 0.5f, 0.0f}, true, 0}}) {
        std::vector<VertexSpec> points;
        for (auto [a, b] : outline)
            points.push_back(c.standing ? VertexSpec{7, b, a} : VertexSpec{a, 7, b});
        Plane* polygon = CreatePlane(MakeVertices(points), 6, c.normal.x, c.normal.y, c.normal.z);
        PlaneChain out;
        TriangulatePlane(polygon, out);
        int count = 0;
        double area = 0.0;
        for (const Plane* p = out.first; p; p = p->next, ++count) {
            std::vector<VertexSpec> flat;
            for (int32_t i = 0; i < 3; ++i)
                flat.push_back({c.standing ? p->vertices[i].z : p->vertices[i].x, 0,
                                c.standing ? p->vertices[i].y : p->vertices[i].z});
            area += PlanArea(flat);
        }
        EXPECT_EQ(count, c.triangles) << c.normal.x << " " << c.normal.y << " " << c.normal.z << " " << c.standing;
        if (c.triangles) {
            EXPECT_NEAR(area, PlanArea(InPlan(outline)), 1e-3);
        }
        DeletePlaneList(out.first);
        DeletePlane(polygon);
    }
}

TEST_F(TriangulationTest, EarClippedEdgesAreOutlineOnlyBetweenInputNeighbours)
{
    // Vertex 2 is a notch, so the first ear is 2-3-4 and the next 2-4-5.
    const std::vector<VertexSpec> octagon =
        InPlan({{0, 0}, {40, 30}, {80, 0}, {120, 20}, {120, 100}, {80, 120}, {40, 120}, {0, 100}});
    Plane* polygon = CreatePlane(MakeVertices(octagon), 8, 0.0f, 1.0f, 0.0f);
    PlaneChain out;
    TriangulatePlane(polygon, out);
    double area = 0.0;
    for (const Plane* p = out.first; p; p = p->next)
        area += TriangleArea(p);
    EXPECT_NEAR(area, PlanArea(octagon), 1e-3);
    const std::vector<Edge> edges = Edges(out.first, octagon);
    // Input vertices counted from 1.
    EXPECT_EQ(MarkOf(edges, 5 - 1, 6 - 1), 0);
    // This is the closing edge, where the neighbour test has to wrap round from the last vertex to
    // the first.
    EXPECT_EQ(MarkOf(edges, 1 - 1, 8 - 1), 0);
    // 2-5 is the cut left by the second ear, so it joins vertices that are neighbours only in the
    // shrunken outline and not in the input.
    EXPECT_EQ(MarkOf(edges, 2 - 1, 5 - 1), 1);
    for (const Edge& e : edges) {
        const bool onOutline = (e.from + 1) % 8 == e.to || (e.to + 1) % 8 == e.from;
        EXPECT_EQ(e.mark, onOutline ? 0 : 1) << e.from + 1 << "-" << e.to + 1;
    }
    // The source keeps its own marks.
    EXPECT_EQ(Marks(polygon), std::vector<int16_t>(8, 0));
    DeletePlaneList(out.first);
    DeletePlane(polygon);
}

TEST_F(TriangulationTest, EarClippingKeepsBuilderHiddenEdgesHidden)
{
    std::vector<VertexSpec> hexagon = InPlan({{0, 0}, {100, 0}, {150, 50}, {100, 100}, {0, 100}, {-50, 50}});
    // The mark sits on index 2 and hides the edge that leaves it, the one to index 3.
    hexagon[2].hiddenEdge = 10000;  // the edge 3-4 is hidden
    Plane* polygon = CreatePlane(MakeVertices(hexagon), 6, 0.0f, 1.0f, 0.0f);
    PlaneChain out;
    TriangulatePlane(polygon, out);
    const std::vector<Edge> edges = Edges(out.first, hexagon);
    // Being an outline edge does not make it visible: the builder's 10000 survives as ear
    // clipping's own mark 1, while unmarked outline edges stay 0.
    EXPECT_EQ(MarkOf(edges, 2, 3), 1);
    EXPECT_EQ(MarkOf(edges, 0, 1), 0);
    EXPECT_EQ(MarkOf(edges, 4, 5), 0);
    DeletePlaneList(out.first);
    DeletePlane(polygon);
}

TEST(EarClippingHelpers, PointInsidePolygon)
{
    const FloatPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        FloatPoint point;
        int inside;
    };
    // The boundary is half open: (5, 10) on the side at v = 10 counts as inside, (5, 0) on the
    // opposite side does not.
    for (const Case& c : {Case{{5, 5}, 1}, Case{{15, 5}, 0}, Case{{-1, 5}, 0}, Case{{5, -3}, 0}, Case{{5, 10}, 1},
                          Case{{5, 0}, 0}, Case{{0.5f, 9.5f}, 1}})
        EXPECT_EQ(IsPointInsidePolygon(c.point, square, 4), c.inside) << c.point.floatH << "," << c.point.floatV;
}

TEST(EarClippingHelpers, LineBoundsWidenOnAnAxisThePointsShare)
{
    FloatRect box;
    GetLineBounds({4, 9}, {1, 2}, &box);
    EXPECT_EQ(box.floatLeft, 1);
    EXPECT_EQ(box.floatRight, 4);
    EXPECT_EQ(box.floatTop, 2);
    EXPECT_EQ(box.floatBottom, 9);
    // Equal coordinates would give a box without extent, so it grows by half a unit to either
    // side: 3 becomes 2.5 to 3.5. The first call above has extent on both axes and is not widened.
    GetLineBounds({3, 5}, {3, 5}, &box);
    EXPECT_EQ(box.floatLeft, 2.5f);
    EXPECT_EQ(box.floatRight, 3.5f);
    EXPECT_EQ(box.floatTop, 4.5f);
    EXPECT_EQ(box.floatBottom, 5.5f);
}

// The closing side runs from the third corner back to the first, here along v = 0. The segment at
// v = 3 cuts both other sides, at h = 1.5 and 8.5, and still gives false.
TEST(EarClippingHelpers, SegmentCrossesTheClosingSideOnlyStrictlyInside)
{
    const FloatPoint triangle[] = {{0, 0}, {5, 10}, {10, 0}};
    struct Case {
        FloatPoint a, b;
        bool crosses;
    };
    for (const Case& c : {Case{{5, -5}, {5, 5}, true},     // across the side
                          Case{{0, 0}, {5, -5}, false},    // from a corner
                          Case{{12, -5}, {12, 5}, false},  // beside it
                          Case{{0, 3}, {10, 3}, false},    // parallel
                          Case{{5, 0}, {5, 5}, false},     // ends on the side
                          Case{{4, 4}, {4, 4}, false}})    // a point
        EXPECT_EQ(LineIntersectTriangle(c.a, c.b, triangle), c.crosses)
            << c.a.floatH << "," << c.a.floatV << " " << c.b.floatH << "," << c.b.floatV;
}

TEST(EarClippingHelpers, EarOfAConcaveOutline)
{
    const FloatPoint notch[] = {{0, 0}, {40, 30}, {80, 0}, {80, 80}, {0, 80}};
    // The three corners are consecutive, yet their triangle lies outside the outline, so clipping
    // it would add area.
    EXPECT_FALSE(TriangleInsideRegion(notch[0], notch[1], notch[2], notch, 5));  // the notch itself
    EXPECT_TRUE(TriangleInsideRegion(notch[1], notch[2], notch[3], notch, 5));
    EXPECT_FALSE(TriangleInsideRegion(notch[0], notch[1], notch[2], notch, 2));
}

}  // namespace
