/*
 * Builds shapes through the engine's builders and reads back their type, closed flag, points,
 * tangents, bounds, pen and layer membership. The fixture supplies the document and the settings,
 * and most shapes are built on the current layer, where linked ones stay. Shapes that no layer's
 * list holds are deleted by the tests, either directly or by handing them to Keep for TearDown to
 * free. Arcs get a table-driven test of their own, because three builders share one rule for point
 * order and spacing. The last two tests use temporary arc objects as the reference for
 * TempArcPoints, which writes the same points into plain arrays.
 */
#include "engine/model/builders.h"

#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "tests/engine/model/edit_fixture.h"

#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Absolute, not relative. It leaves room for expected values written to four decimals, such as
// 3.3137.
constexpr float kTolerance = 1e-3f;

class BuildersTest : public EditTest {
protected:
    // Read from the document on each call, so a test gets whichever layer is current at that
    // moment.
    Layer* layer() { return doc->itsCurLayer; }

    // A fatal assertion in a void helper leaves only the helper. With a null point the failure is
    // recorded and the coordinates are skipped, but the calling test carries on.
    static void ExpectPoint(const Poinz* p, Vector3 expected)
    {
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->position.x, expected.x, kTolerance);
        EXPECT_NEAR(p->position.y, expected.y, kTolerance);
        EXPECT_NEAR(p->position.z, expected.z, kTolerance);
    }

    static void ExpectVector(const Vector3& v, Vector3 expected)
    {
        EXPECT_NEAR(v.x, expected.x, kTolerance);
        EXPECT_NEAR(v.y, expected.y, kTolerance);
        EXPECT_NEAR(v.z, expected.z, kTolerance);
    }

    // Walks the layer's own list and compares addresses. An object's layer pointer is not enough
    // to go by, since a shape can name a layer whose list does not hold it.
    static bool Linked(const Layer* layer, const Objex* object)
    {
        for (const Objex* o = layer->firstObject; o; o = o->next) {
            if (o == object)
                return true;
        }
        return false;
    }

    // Temporary arcs belong to no layer; the test frees them.
    Objex* Keep(Objex* object)
    {
        // Null is skipped so that TearDown has only real objects to delete. The argument is handed
        // back so that a builder call can be wrapped in place, before the test has checked its
        // result.
        if (object)
            loose_.push_back(object);
        return object;
    }

    void TearDown() override
    {
        // Runs before the base TearDown, so the loose objects go while the fixture's own state is
        // still standing.
        for (Objex* object : loose_)
            DeleteObj(object);
        EditTest::TearDown();
    }

private:
    // Holds temporary arcs and the arc without sweep, none of which is in a layer's list.
    std::vector<Objex*> loose_;
};

TEST_F(BuildersTest, RectangleAndLinePointsInOrderWithWholeNumberedBounds)
{
    // The first corner has the larger y on purpose. Points keep the order of the corners as given,
    // while the bounds are sorted: top comes from -2.2 and bottom from 7.6.
    Objex* rect = BuildRect(0.4f, 7.6f, 10.5f, -2.2f, layer(), false);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->type, kRectangleObj);
    EXPECT_EQ(rect->closed, 1);
    EXPECT_EQ(rect->pointCount, 4);
    EXPECT_EQ(rect->ringCount, 1);
    ExpectPoint(PointAt(rect, 0), {0.4f, 7.6f, 0});
    ExpectPoint(PointAt(rect, 1), {10.5f, 7.6f, 0});
    ExpectPoint(PointAt(rect, 2), {10.5f, -2.2f, 0});
    ExpectPoint(PointAt(rect, 3), {0.4f, -2.2f, 0});
    for (Poinz* p = rect->firstPoint; p; p = p->next) {
        EXPECT_EQ(p->kind, 1);
        EXPECT_EQ(p->selected, 1);
    }
    // Corners + 0.5, truncated toward zero: 0, 8, 11, -1.
    EXPECT_FLOAT_EQ(rect->bounds.floatLeft, 0.0f);
    EXPECT_FLOAT_EQ(rect->bounds.floatRight, 11.0f);
    EXPECT_FLOAT_EQ(rect->bounds.floatTop, -1.0f);
    EXPECT_FLOAT_EQ(rect->bounds.floatBottom, 8.0f);
    EXPECT_TRUE(Linked(layer(), rect));

    // A flat box still makes a shape; equal corners or no layer make none.
    EXPECT_NE(BuildRect(3, 0, 3, 5, layer(), false), nullptr);
    // Only a box whose corners agree in both x and y is refused. The one above shares x = 3 but
    // runs from y = 0 to 5, so it passes.
    EXPECT_EQ(BuildRect(3, 5, 3, 5, layer(), false), nullptr);
    EXPECT_EQ(BuildRect(0, 0, 3, 5, nullptr, false), nullptr);

    Objex* line = BuildLine(1, 2, 5, 6, layer(), false);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, kLineObj);
    EXPECT_EQ(line->closed, 0);
    EXPECT_EQ(line->pointCount, 2);
    ExpectPoint(PointAt(line, 1), {5, 6, 0});
    EXPECT_EQ(BuildLine(1, 2, 1, 2, layer(), false), nullptr);
}

TEST_F(BuildersTest, OvalIsFourHermiteQuarters)
{
    Objex* oval = BuildOval(0, 0, 4, 2, layer(), false);
    ASSERT_NE(oval, nullptr);
    EXPECT_EQ(oval->type, kOvalObj);
    EXPECT_EQ(oval->closed, 1);
    ASSERT_EQ(oval->pointCount, 4);
    // Midpoints of the box's sides, starting at the middle of the y = 0 side: for a 4 by 2 box the
    // centre is (2, 1) and the radii are 2 and 1.
    const Vector3 positions[] = {{2, 0, 0}, {4, 1, 0}, {2, 2, 0}, {0, 1, 0}};
    // A quarter circle as a Hermite curve needs tangents of 4(√2 - 1), about 1.6569, times the
    // radius. Radius 2 in x gives 3.3137 and radius 1 in y gives 1.6569. Both tangents of a point
    // are equal, so the quarters join smoothly.
    const Vector3 tangents[] = {{3.3137f, 0, 0}, {0, 1.6569f, 0}, {-3.3137f, 0, 0}, {0, -1.6569f, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Poinz* p = PointAt(oval, i);
        ExpectPoint(p, positions[i]);
        ExpectVector(p->inTangent, tangents[i]);
        ExpectVector(p->outTangent, tangents[i]);
    }

    // A box of no width on its larger side gives finite points on the centre
    // line rather than a division by zero.
    Objex* flat = BuildOval(2, 4, 2, 0, layer(), false);
    ASSERT_NE(flat, nullptr);
    for (Poinz* p = flat->firstPoint; p; p = p->next) {
        EXPECT_TRUE(std::isfinite(p->position.x) && std::isfinite(p->position.y));
        EXPECT_TRUE(std::isfinite(p->inTangent.x) && std::isfinite(p->inTangent.y));
    }
}

TEST_F(BuildersTest, MultigonEndsOnTheEdgePoint)
{
    // The first pair is the centre and the second a point on the edge, so the radius here is 10.
    // Four sides mean quarter turns away from (10, 0), and the last turn lands back on it. The
    // final 7 is the z given to every point.
    Objex* multi = BuildMulti(0, 0, 10, 0, layer(), 4, false, 7.0f);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->type, kMultigonObj);
    EXPECT_EQ(multi->closed, 1);
    ASSERT_EQ(multi->pointCount, 4);
    ExpectPoint(PointAt(multi, 0), {0, -10, 7});
    ExpectPoint(PointAt(multi, 1), {-10, 0, 7});
    ExpectPoint(PointAt(multi, 2), {0, 10, 7});
    ExpectPoint(PointAt(multi, 3), {10, 0, 7});
    EXPECT_FLOAT_EQ(multi->bounds.floatLeft, -9.0f);  // -10 + 0.5 truncated toward zero
    EXPECT_FLOAT_EQ(multi->bounds.floatRight, 10.0f);
    EXPECT_EQ(BuildMulti(0, 0, 10, 0, nullptr, 4, false, 0), nullptr);
    // Zero sides still give an object, only without points, so a caller can't take a non-null
    // result to mean there is a first point.
    Objex* none = BuildMulti(0, 0, 10, 0, layer(), 0, false, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->pointCount, 0);
}

TEST_F(BuildersTest, PenComesFromTheSettingsOnlyWhenAsked)
{
    settings->clearViewColor = {1, 2, 3};
    settings->penColor = {4, 5, 6};
    settings->penWidth = 3;
    settings->penStyle = 2;
    // The fill pattern comes from this global and not from the settings object, unlike the
    // colours, width and style above.
    gPattern = 5;
    Objex* fromSettings = BuildRect(0, 0, 5, 5, layer(), true);
    // The fill takes the clear-view colour. The extra parentheses keep the commas inside the
    // braces from being read as separate macro arguments.
    EXPECT_EQ(fromSettings->fillColor, (RGBColor{1, 2, 3}));
    EXPECT_EQ(fromSettings->penColor, (RGBColor{4, 5, 6}));
    EXPECT_FLOAT_EQ(fromSettings->penWidth, 3.0f);
    EXPECT_EQ(fromSettings->penStyle, 2);
    EXPECT_EQ(fromSettings->fillPattern, 5);

    // Fixed values without the flag, and always for temporary arcs.
    for (Objex* fixed : {BuildRect(0, 0, 5, 5, layer(), false), Keep(BuildTempArc(0, 0, 5, 5, 0, 90, 0, 1))}) {
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->fillColor, (RGBColor{65535, 65535, 65535}));
        EXPECT_EQ(fixed->penColor, (RGBColor{0, 0, 0}));
        EXPECT_FLOAT_EQ(fixed->penWidth, 1.0f);
        EXPECT_EQ(fixed->penStyle, 6);
        EXPECT_EQ(fixed->fillPattern, 0);
        EXPECT_EQ(fixed->visible, 1);
    }
}

TEST_F(BuildersTest, GeneralPolygonCountsOnlyTheRingsItMade)
{
    const Vector3 ring1[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    const Vector3 ring2[] = {{0, -5, 0}, {10, -5, 0}, {10, -5, 10}};
    const Vector3 zero[3] = {};

    // The arrays are the positions of both rings, then in- and out-tangents of the first ring,
    // then those of the second. The 3 is the number of points per ring, so two rings give 6. The
    // last arguments are the type, the closed value and whether to link the shape to the layer.
    Objex* two = BuildGeneralPoly(ring1, ring2, zero, zero, zero, zero, 3, layer(), false, kClosedPolygonObj, 1,
                                  true);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->ringCount, 2);
    EXPECT_EQ(two->pointCount, 6);

    // Second-ring positions without their out-tangents: one ring made, one counted.
    Objex* one = BuildGeneralPoly(ring1, ring2, zero, zero, zero, nullptr, 3, layer(), false, kOpenPolygonObj, 0,
                                  false);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->pointCount, 3);
    EXPECT_EQ(one->ringCount, 1);
    EXPECT_FALSE(Linked(layer(), one));
    EXPECT_EQ(one->layer, layer());  // the layer is named even when not linked
    EXPECT_FLOAT_EQ(one->bounds3D.floatRight, 10.0f);
    // The shape names a layer whose list does not contain it, so the pointer is cleared before the
    // shape is deleted.
    one->layer = nullptr;
    DeleteObj(one);

    // The first ring needs its positions and both tangent arrays, and a layer is needed too. Each
    // of these three calls leaves out one of them and gets null, whereas an incomplete second ring
    // is merely dropped.
    EXPECT_EQ(BuildGeneralPoly(ring1, nullptr, zero, nullptr, nullptr, nullptr, 3, layer(), false, 9, 0, true),
              nullptr);
    EXPECT_EQ(BuildGeneralPoly(nullptr, nullptr, zero, zero, nullptr, nullptr, 3, layer(), false, 9, 0, true),
              nullptr);
    EXPECT_EQ(BuildGeneralPoly(ring1, nullptr, zero, zero, nullptr, nullptr, 3, nullptr, false, 9, 0, true),
              nullptr);

    // The open and closed wrappers take no type or closed value, and set both themselves.
    Objex* open = BuildOpenPoly(ring1, nullptr, zero, zero, nullptr, nullptr, 3, layer(), false);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->type, kOpenPolygonObj);
    EXPECT_EQ(open->closed, 0);
    Objex* closed = BuildClosedPoly(ring1, ring2, zero, zero, zero, zero, 3, layer(), false);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->type, kClosedPolygonObj);
    EXPECT_EQ(closed->closed, 1);
    EXPECT_TRUE(Linked(layer(), closed));
    EXPECT_GT(PointAt(closed, 1)->ringLength, 0.0f);  // lengths along the rings are set
    EXPECT_EQ(BuildClosedPoly(nullptr, nullptr, zero, zero, nullptr, nullptr, 3, layer(), false), nullptr);
}

TEST_F(BuildersTest, IncrementalPolylineModes)
{
    settings->currentPlan = 8;
    // Starting takes no object and makes one that already holds its first point, linked to the
    // layer and not yet selected.
    Objex* poly = BuildPoly(nullptr, 1, 2, 3, layer(), kBuildStart, false);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->type, kOpenPolygonObj);
    EXPECT_EQ(poly->planBits, 8);
    EXPECT_EQ(poly->firstPoint->selected, 0);
    EXPECT_TRUE(Linked(layer(), poly));

    EXPECT_EQ(BuildPoly(poly, 11, 2, 3, layer(), kBuildAddPoint, false), poly);
    EXPECT_EQ(poly->pointCount, 2);
    EXPECT_EQ(PointAt(poly, 1)->selected, 0);
    EXPECT_FLOAT_EQ(poly->bounds3D.floatRight, 11.0f);
    EXPECT_FALSE(IsObjectSelected(poly));
    // Finishing selects the shape and adds nothing: the zeros passed as coordinates are ignored,
    // and the count is still 2 at the end of these checks.
    EXPECT_EQ(BuildPoly(poly, 0, 0, 0, layer(), kBuildFinish, false), poly);
    EXPECT_TRUE(IsObjectSelected(poly));

    EXPECT_EQ(BuildPoly(nullptr, 0, 0, 0, layer(), kBuildAddPoint, false), nullptr);
    EXPECT_EQ(BuildPoly(nullptr, 0, 0, 0, layer(), kBuildFinish, false), nullptr);
    // An unknown mode or a missing layer returns null but leaves the polyline as it was. A caller
    // that stores the result over its only pointer would lose the shape.
    EXPECT_EQ(BuildPoly(poly, 0, 0, 0, layer(), 4, false), nullptr);
    EXPECT_EQ(BuildPoly(poly, 0, 0, 0, nullptr, kBuildAddPoint, false), nullptr);
    EXPECT_EQ(poly->pointCount, 2);

    // The current plan is still 8 from above, so a spline that copied it would show 8 here.
    Objex* spline = BuildSpline(nullptr, 0, 0, 0, layer(), kBuildStart, false, 1);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->planBits, 0);  // only the polyline takes the current plan
}

TEST_F(BuildersTest, SplineSmoothsWhenFinished)
{
    struct Case {
        int16_t smoothing;
        bool smooth;
    };
    settings->curveTension = 5;
    // Kinds 1 to 3 smooth, while the values on either side, 0 and 4, leave the tangents at zero
    // without failing.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.smoothing);
        settings->viewOrientation = 2;
        Objex* spline = BuildSpline(nullptr, 0, 0, 0, layer(), kBuildStart, false, c.smoothing);
        // The three points form a peak in x and z with y = 0 throughout. The middle one has a
        // neighbour on each side, which makes its tangent the one to look at.
        BuildSpline(spline, 10, 0, 10, layer(), kBuildAddPoint, false, c.smoothing);
        BuildSpline(spline, 20, 0, 0, layer(), kBuildAddPoint, false, c.smoothing);
        EXPECT_EQ(BuildSpline(spline, 0, 0, 0, layer(), kBuildFinish, false, c.smoothing), spline);
        const Vector3& middle = PointAt(spline, 1)->outTangent;
        // An exact comparison with zero is right here, since a point that was not smoothed keeps
        // tangents of exactly zero.
        const bool curved = middle.x != 0.0f || middle.y != 0.0f || middle.z != 0.0f;
        EXPECT_EQ(curved, c.smooth);
        // Smoothing in the side plane swaps the axes back afterwards.
        ExpectPoint(PointAt(spline, 1), {10, 0, 10});
        EXPECT_TRUE(IsObjectSelected(spline));
    }
}

// One row of the arc table. The increment matters only to builder 2, and arcPoints leaves out the
// centre point that BuildArc adds.
struct ArcCase {
    const char* name;
    int builder;  // 0 BuildArc, 1 BuildTempArc, 2 BuildTempArcGivenIncrement
    float sweep;
    float increment;
    int arcPoints;
};

class ArcTest : public BuildersTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcTest, PointsRunFromTheEndOfTheSweepToItsStart)
{
    const ArcCase& c = GetParam();
    settings->viewOrientation = 2;
    const float start = 30.0f;
    // A circle about (10, 10) of radius 10.
    Objex* arc = nullptr;
    if (c.builder == 0)
        arc = BuildArc(0, 0, 20, 20, start, c.sweep, layer(), false);
    else if (c.builder == 1)
        arc = Keep(BuildTempArc(0, 0, 20, 20, start, c.sweep, 0, 1));
    else
        arc = Keep(BuildTempArcGivenIncrement(0, 0, 20, 20, start, c.sweep, 0, 1, c.increment));
    // BuildArc's result is not kept for TearDown, because an arc with points is linked to the
    // layer.
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(settings->viewOrientation, 2);
    EXPECT_EQ(arc->type, kArcObj);
    EXPECT_EQ(arc->closed, 0);
    // Only BuildArc appends the centre, and it comes after the points on the curve. Those have
    // kind 5 and the centre has kind 4.
    const int centre = c.builder == 0 ? 1 : 0;
    ASSERT_EQ(arc->pointCount, c.arcPoints + centre);
    for (int i = 0; i < c.arcPoints; ++i) {
        SCOPED_TRACE(i);
        // Evenly spaced from the far end back to the start. With start 30, sweep 90 and 4 points,
        // the angles are 120, 90, 60 and 30. A negative sweep of -180 begins at -150 and climbs to
        // 30.
        const float degrees = start + c.sweep - c.sweep * i / (c.arcPoints - 1);
        const double t = degrees * M_PI / 180.0;
        const Poinz* p = PointAt(arc, i);
        EXPECT_EQ(p->kind, 5);
        // Angles run counter-clockwise on a y axis that points down, hence the minus: 30 degrees
        // lies at about (18.66, 5), above the centre at (10, 10).
        ExpectPoint(p, {static_cast<float>(10 + 10 * std::cos(t)), static_cast<float>(10 - 10 * std::sin(t)), 0});
        // Tangents point along the order of the points: toward the start angle.
        const double along = p->outTangent.x * std::sin(t) + p->outTangent.y * std::cos(t);
        EXPECT_GT(along * (c.sweep > 0 ? 1 : -1), 0.0);
    }
    if (centre) {
        const Poinz* middle = PointAt(arc, c.arcPoints);
        EXPECT_EQ(middle->kind, 4);
        ExpectPoint(middle, {10, 10, 0});
        EXPECT_TRUE(Linked(layer(), arc));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Builders, ArcTest,
    ::testing::Values(ArcCase{"Increment30", 2, 90, 30, 4}, ArcCase{"Increment45Of100", 2, 100, 45, 4},
                      ArcCase{"TempQuarter", 1, 90, 0, 2}, ArcCase{"TempEighth", 1, 45, 0, 2},
                      ArcCase{"TempNegative", 1, -180, 0, 3}, ArcCase{"ArcEighth", 0, 45, 0, 2},
                      ArcCase{"ArcQuarter", 0, 90, 0, 3}, ArcCase{"ArcHalf", 0, 180, 0, 4}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

TEST_F(BuildersTest, ArcsWithoutSweepHaveNoPoints)
{
    // Kept for TearDown, unlike other results of BuildArc, because an arc without points is not
    // linked to the layer.
    Objex* arc = Keep(BuildArc(0, 0, 20, 20, 0, 0, layer(), false));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->pointCount, 0);
    EXPECT_FALSE(Linked(layer(), arc));
    // The arc still names the layer although the layer's list lacks it, so the pointer is cleared
    // before TearDown deletes it. The temporary arc below has no layer to begin with.
    arc->layer = nullptr;
    Objex* temp = Keep(BuildTempArcGivenIncrement(0, 0, 20, 20, 0, 0, 0, 1, 30));
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->pointCount, 0);
    EXPECT_EQ(temp->layer, nullptr);
}

TEST_F(BuildersTest, EllipticalArcIsScaledAndTurnedIntoThePlane)
{
    settings->viewOrientation = 3;
    // Box 20 wide, 10 high: the circle of radius 10 is flattened to 5 in y.
    Objex* arc = Keep(BuildTempArc(0, 0, 20, 10, 0, 180, 4.0f, kArcPlanePlan));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(settings->viewOrientation, 3);
    ASSERT_EQ(arc->pointCount, 3);
    // In the plan the given z becomes the height and y the plan's second coordinate.
    ExpectPoint(PointAt(arc, 0), {0, 4, 5});
    ExpectPoint(PointAt(arc, 1), {10, 4, 0});
    ExpectPoint(PointAt(arc, 2), {20, 4, 5});
    EXPECT_FLOAT_EQ(arc->bounds3D.floatLeft, 0.0f);

    Objex* side = Keep(BuildTempArc(0, 0, 20, 10, 0, 180, 4.0f, kArcPlaneSide));
    // In the side plane the given z becomes x, y stays and the flat x becomes z, so the middle
    // point (10, 0) turns into (4, 0, 10).
    ExpectPoint(PointAt(side, 1), {4, 0, 10});

    // Equal corners or no layer make nothing, and the view stays.
    EXPECT_EQ(BuildTempArc(5, 5, 5, 5, 0, 90, 0, 1), nullptr);
    EXPECT_EQ(settings->viewOrientation, 3);
    EXPECT_EQ(BuildArc(0, 0, 20, 20, 0, 90, nullptr, false), nullptr);
}

// The points alone are the temporary arc's points, bit for bit: its plan walk
// and the import's records rest on them.
TEST_F(BuildersTest, ArcPointsAloneAreTheTemporaryArcsPoints)
{
    struct Case {
        FloatRect box;
        float start, sweep, increment;
        int16_t plane;
        bool dropLast;
    };
    const Case cases[] = {
        {{0, 0, 20, 20}, 0, 360, 90, kArcPlanePlan, true},       // circle
        {{-3, 2, 17, 9}, 30, 250, 30, kArcPlanePlan, false},     // wide ellipse
        {{1, -8, 5, 12}, 270, -135, 20, kArcPlaneSide, false},  // tall, turning back
        {{0, 0, 10, 0}, 10, 80, 15, 0, true},                    // flat box
        {{0, 0, 20, 10}, 0, 1000, 90, kArcPlanePlan, false},     // past a whole turn
    };
    settings->viewOrientation = 3;
    for (const Case& c : cases) {
        const FloatRect& b = c.box;
        Objex* arc = Keep(BuildTempArcGivenIncrement(b.floatLeft, b.floatTop, b.floatRight, b.floatBottom, c.start,
                                                     c.sweep, 4.5f, c.plane, c.increment));
        ASSERT_NE(arc, nullptr);
        // Sized from the finished arc, because TempArcPoints writes through bare pointers and is
        // not told how much room there is. The room covers the full count even when the last point
        // is to be dropped.
        std::vector<Vector3> at(std::size_t(arc->pointCount)), in(at.size()), out(at.size());
        const std::optional<int32_t> count = TempArcPoints(b.floatLeft, b.floatTop, b.floatRight, b.floatBottom,
                                                           c.start, c.sweep, 4.5f, c.plane, c.increment, at.data(),
                                                           in.data(), out.data(), c.dropLast);
        ASSERT_TRUE(count.has_value());
        ASSERT_EQ(*count, arc->pointCount - (c.dropLast ? 1 : 0));
        int32_t i = 0;
        // The count bounds the walk as well as the list, since with dropLast the arc has one point
        // more than the arrays. On a full circle that last point falls on the first.
        for (const Poinz* p = arc->firstPoint; p && i < *count; p = p->next, ++i) {
            for (const auto& [mine, its] : {std::pair{at[std::size_t(i)], p->position},
                                            std::pair{in[std::size_t(i)], p->inTangent},
                                            std::pair{out[std::size_t(i)], p->outTangent}}) {
                EXPECT_EQ(mine.x, its.x) << i;
                EXPECT_EQ(mine.y, its.y) << i;
                EXPECT_EQ(mine.z, its.z) << i;
            }
        }
    }
    EXPECT_EQ(settings->viewOrientation, 3);
    // Equal corners give an empty result and not a count of zero. The null arrays show that
    // nothing is written in that case.
    EXPECT_FALSE(TempArcPoints(5, 5, 5, 5, 0, 90, 0, kArcPlanePlan, 30, nullptr, nullptr, nullptr, false));
}

TEST_F(BuildersTest, ArcPointsAreTheSameWhenTheTurnsRepeat)
{
    // Alike in all but one input each, some twice, past the few remembered.
    struct Case {
        FloatRect box;
        float start, sweep, increment;
    };
    std::vector<Case> cases = {
        {{0, 0, 20, 20}, 0, 360, 90},   {{5, 5, 25, 25}, 0, 360, 90},     {{0, 0, 20, 20}, 0, 360, 90},
        {{0, 0, 20, 20}, 17, 103, 90},  {{0, 0, 20, 20}, 17, 104, 90},    {{0, 0, 20, 20}, 18, 103, 90},
        {{-7, 3, 13, 23}, 17, 103, 90}, {{0, 0, 20, 20}, 0, 360, 45},     {{0, 0, 22, 22}, 0, 360, 90},
        {{0, 0, 20, 10}, 0, 360, 90},   {{-0.0f, 0, 20, 20}, 0, 360, 90}, {{0, 0, 20, 20}, 0, 360, 5},
    };
    // Boxes 4, 5 or 6 wide and 4 high, so every third one is a circle. For i = 5 the box runs from
    // x = 5 to 11 and the arc starts at 50 degrees.
    for (int i = 0; i < 9; ++i)
        cases.push_back({{float(i), 0, float(i) + 4.0f + float(i % 3), 4}, float(10 * i), 90, 30});
    // A separate copy is needed, because inserting a vector's own elements into itself can
    // reallocate it and leave the source iterators dangling.
    const std::vector<Case> again = cases;
    // The reversed order varies the distance between repeats. The last case follows itself at
    // once, while the first returns only after all the others have run twice.
    cases.insert(cases.end(), again.rbegin(), again.rend());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const FloatRect& b = cases[k].box;
        Objex* arc = Keep(BuildTempArcGivenIncrement(b.floatLeft, b.floatTop, b.floatRight, b.floatBottom,
                                                     cases[k].start, cases[k].sweep, 1.5f, kArcPlanePlan,
                                                     cases[k].increment));
        ASSERT_NE(arc, nullptr);
        std::vector<Vector3> at(std::size_t(arc->pointCount)), in(at.size()), out(at.size());
        const std::optional<int32_t> count =
            TempArcPoints(b.floatLeft, b.floatTop, b.floatRight, b.floatBottom, cases[k].start, cases[k].sweep, 1.5f,
                          kArcPlanePlan, cases[k].increment, at.data(), in.data(), out.data(), false);
        // An empty optional is unequal to every number, so this one check also catches a refused
        // arc.
        ASSERT_EQ(count, arc->pointCount);
        int32_t i = 0;
        for (const Poinz* p = arc->firstPoint; p; p = p->next, ++i) {
            for (const auto& [mine, its] : {std::pair{at[std::size_t(i)], p->position},
                                            std::pair{in[std::size_t(i)], p->inTangent},
                                            std::pair{out[std::size_t(i)], p->outTangent}}) {
                // Comparing the bits tells -0.0f from 0.0f, which float equality treats as the
                // same. One box above has -0.0f as its left edge and otherwise matches another
                // case.
                EXPECT_EQ(std::bit_cast<uint32_t>(mine.x), std::bit_cast<uint32_t>(its.x)) << i;
                EXPECT_EQ(std::bit_cast<uint32_t>(mine.y), std::bit_cast<uint32_t>(its.y)) << i;
                EXPECT_EQ(std::bit_cast<uint32_t>(mine.z), std::bit_cast<uint32_t>(its.z)) << i;
            }
        }
    }
}

}  // namespace
