/*
 * Runs CStraightSkeleton on small outlines whose roofs can be worked out by hand, on one large
 * star, and on outlines that must give nothing. The order is fixed: MakeSkeleton takes the contour
 * and may shorten it, then CompleteWingedEdgeStructure gets that same contour and returns the
 * lines. Faces are walked from those lines and the shortened contour, so indices and counts are
 * read after the first call. An empty result stands for no skeleton.
 */
#include "tests/tools/tegulo/roof/skeleton_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Nine lines are 4 contour edges, 4 hips and the ridge. At pi / 4 the ridge stands at half the
// width, 10, and runs from x = 10 to 30.
TEST(StraightSkeleton, RectangleHasFourHipsAndALevelRidge)
{
    std::vector<CEdge> contour = Contour({{0, 0}, {0, 20}, {40, 20}, {40, 0}}, kPi / 4);
    CStraightSkeleton builder;
    builder.MakeSkeleton(contour);
    const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
    ASSERT_EQ(lines.size(), 9u);
    int hips = 0;
    for (const CSkeletonLine& line : lines) {
        if (line.id < 4)
            continue;
        const CSegment s = line;
        const double length = s.start.GetDistance(s.end);
        // Length tells the ridge (20) from a hip. A hip goes 10 along x and 10 along z, and its
        // expected length, the root of 200, leaves out the rise.
        if (std::abs(length - 20.0) < 1e-9) {
            EXPECT_NEAR(s.start.y, 10.0, 1e-9);
            EXPECT_NEAR(s.end.y, 10.0, 1e-9);
        } else {
            EXPECT_NEAR(length, std::sqrt(200.0), 1e-9);
            ++hips;
        }
    }
    EXPECT_EQ(hips, 4);
    const std::vector<Face> faces = Faces(lines, contour);
    ASSERT_EQ(faces.size(), 4u);
    // The heights here are 0 even for ridge nodes, because SamePoints compares x and z only.
    const std::vector<C3DPoint> first{{0, 0, 0}, {10, 0, 10}, {0, 0, 20}};
    const std::vector<C3DPoint> second{{0, 0, 20}, {10, 0, 10}, {30, 0, 10}, {40, 0, 20}};
    EXPECT_TRUE(SamePoints(faces[0], first, 1e-9));
    EXPECT_TRUE(SamePoints(faces[1], second, 1e-9));
    // The triangles have 20 * 10 / 2 = 100, the trapezia (40 + 20) / 2 * 10 = 300, together the
    // 800 of the rectangle.
    const double areas[] = {100, 300, 100, 300};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(FaceArea(faces[i]), areas[i], 1e-9) << i;
}

// With equal sides the ridge shrinks to a point, leaving 4 contour edges and 4 hips. Each face is
// corner, centre, corner, so face[1] is the centre.
TEST(StraightSkeleton, SquareClosesInOnePoint)
{
    std::vector<CEdge> contour = Contour({{0, 0}, {0, 20}, {20, 20}, {20, 0}}, kPi / 4);
    CStraightSkeleton builder;
    builder.MakeSkeleton(contour);
    const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
    ASSERT_EQ(lines.size(), 8u);
    for (const Face& face : Faces(lines, contour)) {
        ASSERT_EQ(face.size(), 3u);
        EXPECT_NEAR(face[1].x, 10.0, 1e-9);
        EXPECT_NEAR(face[1].z, 10.0, 1e-9);
    }
}

// Six corners with two repeats side by side shrink to four and give the rectangle's nine lines. A
// last corner equal to the first stays, so callers must not close the ring themselves.
TEST(StraightSkeleton, RepeatedCornersGoButNotTheClosingOne)
{
    std::vector<CEdge> contour = Contour({{0, 0}, {0, 0}, {0, 20}, {40, 20}, {40, 20}, {40, 0}}, kPi / 4);
    CStraightSkeleton builder;
    builder.MakeSkeleton(contour);
    EXPECT_EQ(contour.size(), 4u);
    EXPECT_EQ(builder.CompleteWingedEdgeStructure(contour).size(), 9u);

    std::vector<CEdge> closing = Contour({{0, 0}, {0, 20}, {40, 20}, {40, 0}, {0, 0}}, kPi / 4);
    CStraightSkeleton second;
    second.MakeSkeleton(closing);
    EXPECT_EQ(closing.size(), 5u);
}

// An L: its reflex corner splits the wavefront; the two vertices of the split
// become one node and the zero-length lines between them go.
TEST(StraightSkeleton, SplitVerticesMergeIntoOneNode)
{
    std::vector<CEdge> contour = Contour({{0, 0}, {0, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 0}}, kPi / 4);
    CStraightSkeleton builder;
    builder.MakeSkeleton(contour);
    const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
    // Without this an empty result would pass the loop below.
    ASSERT_FALSE(lines.empty());
    for (const CSkeletonLine& line : lines)
        EXPECT_NE(line.lower.vertex->point, line.higher.vertex->point);
    const std::vector<Face> faces = Faces(lines, contour);
    double total = 0;
    for (const Face& face : faces)
        total += FaceArea(face);
    // The arms make 10 * 30 + 20 * 10 = 500.
    EXPECT_NEAR(total, 500.0, 1e-9);
}

TEST(StraightSkeleton, ParallelWallsMakeALevelRidge)
{
    // A long thin outline: the ridge between the long sides is level.
    std::vector<CEdge> contour = Contour({{0, 0}, {0, 4}, {100, 4}, {100, 0}}, std::atan(0.5));
    CStraightSkeleton builder;
    builder.MakeSkeleton(contour);
    const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
    ASSERT_EQ(lines.size(), 9u);
    // Hips and short sides have an end at z = 0 or 4, so both ends at z = 2 pick out the ridge.
    // Half the width times the slope gives its height, 2 * 0.5 = 1. The flag fails the test if no
    // line matches.
    bool ridge = false;
    for (const CSkeletonLine& line : lines)
        if (line.id >= 4 && std::abs(line.lower.vertex->point.z - 2.0) < 1e-9
            && std::abs(line.higher.vertex->point.z - 2.0) < 1e-9) {
            ridge = true;
            EXPECT_NEAR(line.lower.vertex->point.y, 1.0, 1e-9);
            EXPECT_NEAR(line.higher.vertex->point.y, 1.0, 1e-9);
        }
    EXPECT_TRUE(ridge);
}

// Events are found from the edges' own planes, so that a node reached through
// a chain of events stands where each of its faces puts it. This star once
// came out with nodes at two heights (and so with no skeleton).
TEST(StraightSkeleton, NodesStandAtOneHeightOverEveryFaceTheyBound)
{
    std::vector<CEdge> contour = Contour(RandomStarOutline(75 * 17 + 3, 75), kPi / 4);
    CStraightSkeleton builder;
    builder.MakeSkeleton(contour);
    const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
    ASSERT_FALSE(lines.empty());
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) {
        const C3DPoint& a = contour[i].point;
        const C3DPoint& b = contour[(i + 1) % n].point;
        for (const C3DPoint& p : FaceOfContourEdge(lines, a, b)) {
            // Distance to the edge's line, which at pi / 4 is also the height; the edge's own
            // corners give 0. The star's radius stays below 100, so 200 bounds its size in the
            // tolerance.
            const double over = std::abs((b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x)) / a.GetDistance(b);
            EXPECT_NEAR(p.y, over, 1e-9 * 200) << i;
        }
    }
}

// Outlines that have no skeleton: no area, touching themselves, crossing
// themselves, or wound the wrong way round.
TEST(StraightSkeleton, OutlinesWithoutASkeletonGiveNone)
{
    // The squares share (10, 10) without repeating it side by side, the spike runs out to (20, 5)
    // and back on one line, and the bow tie crosses itself at (5, 5).
    const std::vector<std::pair<const char*, std::vector<std::pair<double, double>>>> outlines{
        {"collinear", {{0, 0}, {10, 0}, {20, 0}}},
        {"two squares touching at a corner",
         {{0, 0}, {0, 10}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 0}}},
        {"a spike", {{0, 0}, {0, 10}, {10, 10}, {10, 5}, {20, 5}, {10, 5}, {10, 0}}},
        {"a bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        {"counter-clockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
    };
    for (const auto& [name, corners] : outlines) {
        std::vector<CEdge> contour = Contour(corners, kPi / 4);
        CStraightSkeleton builder;
        builder.MakeSkeleton(contour);
        EXPECT_TRUE(builder.CompleteWingedEdgeStructure(contour).empty()) << name;
    }
}

// Two corners enclose nothing. The second call is still allowed after the first gave no lines, and
// returns none either.
TEST(StraightSkeleton, TooFewCornersGiveNoSkeleton)
{
    std::vector<CEdge> contour = Contour({{0, 0}, {10, 0}}, kPi / 4);
    CStraightSkeleton builder;
    EXPECT_TRUE(builder.MakeSkeleton(contour).empty());
    EXPECT_TRUE(builder.CompleteWingedEdgeStructure(contour).empty());
}

}  // namespace
