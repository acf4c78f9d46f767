/*
 * Checks the area, winding and square-footage functions against outlines whose answers can be
 * worked out by hand or by an independent sum. Each test builds shapes through the fixture, some
 * of them placed on a layer, and the functions read scale, unit system and curve steps from shared
 * settings, so a change to those settings affects the calls after it. Outlines lie in the x-z
 * plane with y at zero.
 */
#include "engine/model/areas.h"
#include "tests/engine/model/geometry_fixture.h"

#include <cmath>
#include <random>

namespace {

class AreasTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        // Inches are plan units times drawingScale / 72, so 36 makes one unit half an inch: the
        // 144-unit square is 72 inches, or 6 feet, a side and covers 36 square feet.
        settings->drawingScale = 36.0f;
        settings->worldUnitCode = 1;
        settings->unitSystem = 3;
    }

    Objex* Square(bool reversed = false, int16_t type = kFloorObj)
    {
        // Same corners in the opposite order, so only the sign of the shoelace sum changes, not
        // the area.
        if (reversed)
            return Shape(type, {{{0, 0, 144}}, {{144, 0, 144}}, {{144, 0, 0}}, {{0, 0, 0}}}, true);
        return Shape(type, {{{0, 0, 0}}, {{144, 0, 0}}, {{144, 0, 144}}, {{0, 0, 144}}}, true);
    }
};

TEST_F(AreasTest, SquareInFeetAndMetres)
{
    EXPECT_EQ(ComputeObjectStraightArea(Square()), 36.0f);
    EXPECT_EQ(ComputeObjectStraightArea(Square(true)), 36.0f);
    EXPECT_EQ(ComputeObjectCurvedArea(Square()), 36.0f);
    settings->unitSystem = 4;
    // 72 x 72 inches is 5184 square inches; dividing twice by 39.37 inches per metre gives square
    // metres.
    EXPECT_FLOAT_EQ(ComputeObjectStraightArea(Square()), 5184.0f / 39.37f / 39.37f);
}

TEST_F(AreasTest, Orientation)
{
    EXPECT_NE(IsObjectClockwise(Square()), IsObjectClockwise(Square(true)));
    EXPECT_EQ(IsObjectClockwise(Square()), 1);
    Objex* segment = Shape(kLineObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    EXPECT_EQ(ComputeObjectStraightArea(segment), 0.0f);
    // A shape without area has a zero sum, which counts as clockwise; only a null object answers 0
    // here.
    EXPECT_EQ(IsObjectClockwise(segment), 1);
    EXPECT_EQ(IsObjectClockwise(Shape(kLineObj, {})), 1);
    EXPECT_EQ(IsObjectClockwise(nullptr), 0);
}

TEST_F(AreasTest, DegenerateSettingsGiveZeroNotInfinity)
{
    settings->drawingScale = 0.0f;
    EXPECT_EQ(ComputeObjectStraightArea(Square()), 0.0f);
    EXPECT_EQ(ComputeObjectCurvedArea(Square()), 0.0f);
    gCurDocument = nullptr;
    EXPECT_EQ(ComputeObjectStraightArea(Square()), 0.0f);
}

TEST_F(AreasTest, CurvedAreaFollowsTheCurves)
{
    // A circle of radius 72 from four points with the usual cubic tangents.
    const float r = 72.0f;
    // A Hermite tangent is three times the Bezier handle, hence the last factor of 3; k comes to
    // about 119.3.
    const float k = 4.0f * (std::sqrt(2.0f) - 1.0f) / 3.0f * r * 3.0f;  // Hermite tangent length
    Objex* circle = Shape(kFillObj,
                          {{{r, 0, 0}, {0, 0, -k}, {0, 0, -k}},
                           {{0, 0, -r}, {-k, 0, 0}, {-k, 0, 0}},
                           {{-r, 0, 0}, {0, 0, k}, {0, 0, k}},
                           {{0, 0, r}, {k, 0, 0}, {k, 0, 0}}},
                          true);
    settings->splineSteps = 32;
    const float trueArea = 3.14159265f * 36 * 36 / 144;  // r = 72 plan units = 36 inches
    EXPECT_NEAR(ComputeObjectCurvedArea(circle), trueArea, trueArea * 0.01f);
    // The straight form sees only the inscribed square, 2592 square inches or 18 square feet,
    // against about 28.27 for the circle.
    EXPECT_NEAR(ComputeObjectStraightArea(circle), 2 * 36 * 36 / 144.0f, 1e-3);
}

TEST_F(AreasTest, SquareFootageCountsExteriorWallsOnly)
{
    Layer* layer = doc->itsCurLayer;
    Objex* exterior = Loose(kWallObj, {{{0, 0, 0}}, {{144, 0, 0}}, {{144, 0, 144}}, {{0, 0, 144}}}, true);
    exterior->subtype = 54;
    // Keeps its default subtype. If counted, this triangle would add 4.5 square feet to the 36
    // expected below.
    Objex* interior = Loose(kWallObj, {{{0, 0, 0}}, {{72, 0, 0}}, {{72, 0, 72}}}, true);
    AppendObjectToLayer(exterior, layer);
    AppendObjectToLayer(interior, layer);
    AppendObjectToLayer(Loose(kDeckObj, {{{0, 0, 0}}, {{72, 0, 0}}, {{72, 0, 72}}, {{0, 0, 72}}}, true), layer);
    EXPECT_EQ(ComputeSquareFootage(layer, kWallObj), 36.0f);
    EXPECT_EQ(ComputeSquareFootage(layer, kDeckObj), 9.0f);
    EXPECT_EQ(ComputeSquareFootage(layer, kFloorObj), 0.0f);
    EXPECT_EQ(ComputeSquareFootage(nullptr, kWallObj), 0.0f);
}

TEST_F(AreasTest, ShoelaceAgreesWithADoublePrecisionReference)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> coordinate(-500, 500);
    settings->drawingScale = 72.0f;  // one plan unit is one inch
    for (int shape = 0; shape < 50; ++shape) {
        Objex* object = Shape(kFloorObj, {}, true);
        std::vector<std::pair<double, double>> v;
        for (int i = 0; i < 12; ++i) {
            const float x = coordinate(random), z = coordinate(random);
            AppendPointToObject(NewPoint({{x, 0, z}}), object);
            v.emplace_back(x, z);
        }
        double sum = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const auto& a = v[i];
            const auto& b = v[(i + 1) % v.size()];
            sum += a.first * b.second - a.second * b.first;
        }
        const double reference = std::fabs(sum) / 2 / 144;
        // Random outlines may cross themselves, so both sides give net area. The fixed 1e-3 keeps
        // the tolerance usable when that net is near zero.
        EXPECT_NEAR(ComputeObjectStraightArea(object), reference, 1e-3 + reference * 1e-4);
        EXPECT_EQ(IsObjectClockwise(object), sum >= 0 ? 1 : 0);
    }
}

TEST_F(AreasTest, EstimatorStandInsAnswerNothing)
{
    // This square measures 36 square feet elsewhere, so the zeros below cannot come from an empty
    // shape.
    Objex* square = Square();
    EXPECT_EQ(ComputePixelSqFt(square), 0.0f);
    EXPECT_EQ(ComputeObjectSquareFootage(square), 0.0f);
    EXPECT_EQ(CreateAndAttachEstimatorEntry(square), 0);
}

}  // namespace
