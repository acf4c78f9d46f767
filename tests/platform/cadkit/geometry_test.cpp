/*
 * Pins down the kit's geometry: angles, plane matrices, three-point arcs, NURBS curves, polyline
 * bulges and the breaking of polylines into lines and arcs. Expected values can mostly be worked
 * out by hand, with a tolerance where rounding enters. The last test instead compares two paths
 * through the kit, explode() followed by worldDraw on each piece and drawPieces() directly. Both
 * draw into a RecordingSink, and the recorded numbers must be equal without any tolerance.
 */
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/recording_sink.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cadkit;

TEST(CadkitGeometry, AnglesRunCounterClockwiseFromZeroToTwoPi)
{
    EXPECT_DOUBLE_EQ((Vector2d{1, 0}).angle(), 0);
    EXPECT_DOUBLE_EQ((Vector2d{0, 1}).angle(), kPi / 2);
    // Straight down gives 3π/2, not the -π/2 that atan2 would return, so angles never come out
    // negative.
    EXPECT_DOUBLE_EQ((Vector2d{0, -1}).angle(), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ((Vector2d{-1, 0}).angle(), kPi);
}

TEST(CadkitGeometry, PlaneMatricesFollowTheArbitraryAxisRuleAndInvert)
{
    Matrix3d m;
    EXPECT_TRUE(m.setToWorldToPlane(Vector3d::kZAxis).isEqualTo(Matrix3d::kIdentity));
    // A downward normal mirrors x.
    Point3d p{1, 2, 3};
    // With the normal (0, 0, -1) the rule takes Y × N = (-1, 0, 0) as the plane's x axis and keeps
    // y, so (1, 2, 3) becomes (-1, 2, -3).
    p.transformBy(Matrix3d::planeToWorld({0, 0, -1}));
    EXPECT_TRUE(p.isEqualTo({-1, 2, -3}));
    // The rule builds the x axis from world Y when the normal is close to the z axis and from
    // world Z otherwise. The first and last normals take the one way, (1, 1, 1) the other, and the
    // last two are not of unit length.
    for (Vector3d n : {Vector3d{0, 0, -1}, Vector3d{1, 1, 1}, Vector3d{0.001, 0, 1}}) {
        Matrix3d toPlane;
        toPlane.setToWorldToPlane(n);
        EXPECT_TRUE((toPlane * Matrix3d::planeToWorld(n)).isEqualTo(Matrix3d::kIdentity, 1e-12));
        EXPECT_TRUE((toPlane.inverse() * toPlane).isEqualTo(Matrix3d::kIdentity, 1e-12));
    }
    // The unequal scale factors matter: with them the inverse is not simply the transpose, as it
    // would be for a pure rotation.
    Matrix3d t = Matrix3d::translation({5, 6, 7}) * Matrix3d::rotation(0.7, {0, 0, 1}) * Matrix3d::scaling(2, 3, 4);
    EXPECT_TRUE((t * t.inverse()).isEqualTo(Matrix3d::kIdentity, 1e-12));
    // Together these two lines fix the default tolerance between 1e-11 and 1e-9.
    EXPECT_TRUE((Point3d{1, 0, 0}).isEqualTo({1 + 1e-11, 0, 0}));
    EXPECT_FALSE((Point3d{1, 0, 0}).isEqualTo({1 + 1e-9, 0, 0}));
}

TEST(CadkitGeometry, ArcsThroughThreePointsAndAfterATransform)
{
    CircArc3d upper({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_TRUE(upper.center().isEqualTo({0, 0, 0}));
    EXPECT_DOUBLE_EQ(upper.radius(), 1);
    EXPECT_TRUE(upper.normal().isEqualTo(Vector3d::kZAxis));
    EXPECT_NEAR(upper.endAng() - upper.startAng(), kPi, 1e-12);
    EXPECT_TRUE(upper.endPoint().isEqualTo({-1, 0, 0}, 1e-12));
    // The same half circle through its points in the opposite order: the arc follows the order
    // given, so the normal turns downward.
    CircArc3d lower({-1, 0, 0}, {0, 1, 0}, {1, 0, 0});
    EXPECT_TRUE(lower.normal().isEqualTo({0, 0, -1}));

    CircArc3d quarter({10, 20, 0}, Vector3d::kZAxis, Vector3d::kXAxis, 5, 0, kPi / 2);
    // The right-hand matrix acts first, so the centre becomes 10 · 2 + 1 = 21 and 20 · 2 + 1 = 41,
    // and the radius doubles to 10. The other order would put the centre at (22, 42).
    quarter.transformBy(Matrix3d::translation({1, 1, 0}) * Matrix3d::scaling(2, 2, 2));
    EXPECT_TRUE(quarter.center().isEqualTo({21, 41, 0}));
    EXPECT_DOUBLE_EQ(quarter.radius(), 10);
    EXPECT_TRUE(quarter.startPoint().isEqualTo({31, 41, 0}, 1e-12));
    EXPECT_TRUE(quarter.endPoint().isEqualTo({21, 51, 0}, 1e-12));
    EXPECT_EQ(CircArc3d({0, 0, 0}, {1, 1, 0}, {2, 2, 0}).radius(), 0);  // collinear
}

TEST(CadkitGeometry, NurbsIntervalKnotsAndEvaluation)
{
    NurbCurve3d cubic(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
    double lo, hi;
    bool bounded;
    cubic.getInterval(lo, hi, bounded);
    EXPECT_TRUE(bounded);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(cubic.numKnots(), 8);
    EXPECT_TRUE(cubic.evalPoint(0).isEqualTo({0, 0, 0}));
    EXPECT_TRUE(cubic.evalPoint(1).isEqualTo({4, 0, 0}));
    // At the middle the cubic weights are 1/8, 3/8, 3/8 and 1/8, so x = 3/8 + 9/8 + 4/8 = 2 and y
    // = 6/8 + 6/8 = 1.5.
    EXPECT_TRUE(cubic.evalPoint(0.5).isEqualTo({2, 1.5, 0}, 1e-12));
    // A quarter circle as a rational quadratic.
    double w = std::sqrt(0.5);
    // The middle weight of √0.5 puts the curve exactly on the unit circle. With equal weights the
    // midpoint would be (0.75, 0.75), about 1.06 from the centre.
    NurbCurve3d quarter(2, {0, 0, 0, 1, 1, 1}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1});
    Point3d mid = quarter.evalPoint(0.5);
    EXPECT_NEAR(std::hypot(mid.x, mid.y), 1, 1e-12);
    // Two points of degree 3 would need six knots, and only two are given. Such a curve reports
    // itself as unbounded, so a caller must look at that flag before using the interval.
    NurbCurve3d broken(3, {0, 1}, {{0, 0, 0}, {1, 1, 0}});
    broken.getInterval(lo, hi, bounded);
    EXPECT_FALSE(bounded);
}

TEST(CadkitGeometry, BulgesGiveCounterClockwiseArcs)
{
    // Bulge 1 means 4 · atan(1) = π, a half circle. It runs from π through the lower side to the
    // end point, whose angle is given as 0 and not 2π.
    BulgeArc below = ArcFromBulge({0, 0}, {2, 0}, 1);  // counter-clockwise under the chord
    EXPECT_TRUE(below.center.isEqualTo({1, 0}));
    EXPECT_DOUBLE_EQ(below.radius, 1);
    EXPECT_NEAR(below.startAngle, kPi, 1e-12);
    EXPECT_NEAR(below.endAngle, 0, 1e-12);
    // The result is counter-clockwise for a negative bulge too, so start and end swap: the arc
    // starts at the second point, angle 0, and ends at the first.
    BulgeArc above = ArcFromBulge({0, 0}, {2, 0}, -1);  // clockwise over it
    EXPECT_NEAR(above.startAngle, 0, 1e-12);
    EXPECT_NEAR(above.endAngle, kPi, 1e-12);
    // The angle is 4 · π/8 = π/2. A chord of 2 then needs the radius √2, with the centre one unit
    // above the chord's middle.
    BulgeArc small = ArcFromBulge({0, 0}, {2, 0}, std::tan(kPi / 8));  // a quarter circle
    EXPECT_TRUE(small.center.isEqualTo({1, 1}, 1e-12));
    EXPECT_NEAR(small.radius, std::sqrt(2.0), 1e-12);
}

TEST(CadkitGeometry, PolylinesExplodeIntoLinesAndArcs)
{
    Polyline p;
    p.addVertexAt(0, {0, 0});
    // A bulge belongs to the piece that begins at its vertex, so this one curves the way from (10,
    // 0) to (10, 10), giving the centre (10, 5) and radius 5 checked below.
    p.addVertexAt(1, {10, 0}, 1);
    p.addVertexAt(2, {10, 10});
    p.addVertexAt(3, {10, 10});  // a repeated vertex gives no piece
    std::vector<std::unique_ptr<Entity>> pieces;
    p.explode(pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->type(), ObjectType::Line);
    auto* arc = dynamic_cast<Arc*>(pieces[1].get());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->center.isEqualTo({10, 5, 0}));
    EXPECT_DOUBLE_EQ(arc->radius, 5);
    pieces.clear();
    // Closing adds the line from (10, 10) back to (0, 0) as a third piece; the repeated vertex
    // still adds none.
    p.setClosed(true);
    p.explode(pieces);
    EXPECT_EQ(pieces.size(), 3u);
    Polyline one;
    one.addVertexAt(0, {1, 1});
    pieces.clear();
    one.explode(pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST(CadkitGeometry, DrawingThePiecesDrawsWhatExplodeMakes)
{
    struct Case {
        std::vector<PolylineVertex> vertices;
        bool closed;
        Vector3d normal;
        double elevation;
    };
    const Vector3d tilted = Vector3d{0.3, -0.4, 0.866}.normal();
    // The cases cover a repeated vertex, a closed shape with bulges of both signs, a tilted plane
    // with an elevation, a single vertex, and two coinciding vertices with a bulge between them.
    const std::vector<Case> cases = {
        {{{{0, 0}, 0}, {{10, 0}, 1}, {{10, 10}, 0}, {{10, 10}, 0}}, false, Vector3d::kZAxis, 0},
        {{{{0, 0}, 0}, {{10, 0}, 1}, {{10, 10}, -0.4}}, true, Vector3d::kZAxis, 2.5},
        {{{{1.25, -3}, 0.2}, {{4, 7.5}, 0}, {{-2, 6}, 0}}, true, tilted, -1.5},
        {{{{1, 1}, 0}}, false, Vector3d::kZAxis, 0},
        {{{{1, 1}, 0}, {{1, 1}, 0.5}}, true, tilted, 0},
    };
    std::unique_ptr<Database> db = createDatabase();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Polyline polyline;
        polyline.vertices = cases[i].vertices;
        polyline.setClosed(cases[i].closed);
        polyline.normal = cases[i].normal;
        polyline.elevation = cases[i].elevation;
        cadkit_test::RecordingSink exploded(*db), drawn(*db);
        std::vector<std::unique_ptr<Entity>> pieces;
        polyline.explode(pieces);
        for (const auto& piece : pieces)
            piece->worldDraw(exploded);
        polyline.drawPieces(drawn);
        // This has to stop the test on a difference, since the loop below indexes both lists with
        // the same k.
        ASSERT_EQ(drawn.Kinds(), exploded.Kinds());
        for (std::size_t k = 0; k < drawn.primitives.size(); ++k) {
            const cadkit_test::Primitive& a = drawn.primitives[k];
            const cadkit_test::Primitive& b = exploded.primitives[k];
            ASSERT_EQ(a.points.size(), b.points.size());
            for (std::size_t j = 0; j < a.points.size(); ++j) {
                // Exact equality on purpose: both paths must arrive at the same doubles, not
                // merely at close ones.
                EXPECT_EQ(a.points[j].x, b.points[j].x);
                EXPECT_EQ(a.points[j].y, b.points[j].y);
                EXPECT_EQ(a.points[j].z, b.points[j].z);
            }
            EXPECT_EQ(a.radius, b.radius);
            EXPECT_EQ(a.start, b.start);
            EXPECT_EQ(a.sweep, b.sweep);
            EXPECT_EQ(a.normal.x, b.normal.x);
            EXPECT_EQ(a.normal.y, b.normal.y);
            EXPECT_EQ(a.normal.z, b.normal.z);
        }
    }
}
