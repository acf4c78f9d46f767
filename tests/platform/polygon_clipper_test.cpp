#include "platform/polygon_clipper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Area(const ClipContour& contour)
{
    double sum = 0;
    const auto& v = contour.vertices;
    for (size_t i = 0; i < v.size(); ++i)
        sum += v[i].x * v[(i + 1) % v.size()].y - v[(i + 1) % v.size()].x * v[i].y;
    return std::abs(sum) * 0.5;
}

ClipPolygon Square(double left, double bottom, double size, bool clockwise = false)
{
    std::vector<ClipVertex> corners{{left, bottom}, {left + size, bottom}, {left + size, bottom + size},
                                    {left, bottom + size}};
    if (clockwise)
        corners = {corners.rbegin(), corners.rend()};
    ClipPolygon polygon;
    AddClipContour(polygon, corners, false);
    return polygon;
}

TEST(PolygonClipper, DifferenceListsOuterContoursWithTheirHoles)
{
    ClipPolygon result = ClipPolygons(ClipOperation::Difference, Square(0, 0, 30), Square(10, 10, 10));
    ASSERT_EQ(result.contours.size(), 2u);
    EXPECT_FALSE(result.contours[0].hole);
    EXPECT_TRUE(result.contours[1].hole);
    EXPECT_NEAR(Area(result.contours[0]), 900.0, 1e-9);
    EXPECT_NEAR(Area(result.contours[1]), 100.0, 1e-9);
    FreeClipPolygon(result);
    EXPECT_TRUE(result.contours.empty());
}

TEST(PolygonClipper, ClipContoursJoinWhateverTheirDirection)
{
    // Two overlapping clip squares of opposite winding both subtract.
    ClipPolygon clip = Square(-5, -5, 10);
    AddClipContour(clip, Square(0, -5, 10, true).contours[0].vertices, false);
    const ClipPolygon result = ClipPolygons(ClipOperation::Difference, Square(-10, -10, 20), clip);
    double total = 0;
    for (const ClipContour& contour : result.contours)
        total += contour.hole ? -Area(contour) : Area(contour);
    EXPECT_NEAR(total, 400.0 - 150.0, 1e-9);
}

TEST(PolygonClipper, KeepsThreeDecimalsAndHonoursHoleFlags)
{
    ClipPolygon subject = Square(0.0004, 0.0, 1.2345);
    const ClipPolygon result = ClipPolygons(ClipOperation::Intersection, subject, Square(-1, -1, 5));
    ASSERT_EQ(result.contours.size(), 1u);
    for (const ClipVertex& v : result.contours[0].vertices) {
        EXPECT_NEAR(v.x * 1000.0, std::round(v.x * 1000.0), 1e-9);
        EXPECT_TRUE(v.x == 0.0 || std::abs(v.x - 1.235) < 1e-9 || std::abs(v.x - 1.234) < 1e-9) << v.x;
    }
    // A subject with a hole (given in either winding) keeps it.
    ClipPolygon ring = Square(0, 0, 10);
    AddClipContour(ring, Square(4, 4, 2).contours[0].vertices, true);
    double total = 0;
    for (const ClipContour& contour : ClipPolygons(ClipOperation::Union, ring, {}).contours)
        total += contour.hole ? -Area(contour) : Area(contour);
    EXPECT_NEAR(total, 96.0, 1e-9);
}

}  // namespace
