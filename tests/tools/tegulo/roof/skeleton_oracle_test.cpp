// The skeleton against an outside oracle: with equal slopes every face must
// match CGAL's interior straight skeleton; with a slope per edge, a brute
// check of what a weighted skeleton is.

#include "tests/tools/tegulo/roof/skeleton_test_support.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
constexpr double kPi = std::numbers::pi;

struct NamedOutline {
    std::string name;
    std::vector<std::pair<double, double>> corners;
};

std::vector<NamedOutline> OutlineTable()
{
    std::vector<NamedOutline> table{
        {"L", {{0, 0}, {0, 30}, {12, 30}, {12, 9}, {37, 9}, {37, 0}}},
        {"L equal arms", {{0, 0}, {0, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 0}}},
        {"T", {{0, 20}, {0, 31}, {40, 31}, {40, 20}, {26, 20}, {26, 0}, {15, 0}, {15, 20}}},
        {"U", {{0, 0}, {0, 25}, {9, 25}, {9, 8}, {23, 8}, {23, 27}, {34, 27}, {34, 0}}},
        {"orthogonal 40", OrthogonalOutline(7, 40)},
        {"comb 60", IrregularComb(11, 60)},
    };
    // 43 and 57 need a stale split to ask its vertex again; 31 a split that
    // another vertex's axis crosses after that vertex is gone.
    for (int corners : {5, 8, 13, 21, 31, 34, 43, 57, 60})
        table.push_back({"star " + std::to_string(corners), RandomStarOutline(corners * 17 + 3, corners)});
    return table;
}

// Corners of a face without repeats, as (x, z).
std::vector<std::pair<double, double>> Corners(const std::vector<std::pair<double, double>>& points)
{
    std::vector<std::pair<double, double>> out;
    for (const auto& p : points) {
        bool seen = false;
        for (const auto& q : out)
            seen = seen || (std::abs(p.first - q.first) < 1e-6 && std::abs(p.second - q.second) < 1e-6);
        if (!seen)
            out.push_back(p);
    }
    return out;
}

double Area(const std::vector<std::pair<double, double>>& points)
{
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        const auto& q = points[(i + 1) % points.size()];
        sum += p.first * q.second - q.first * p.second;
    }
    return std::abs(sum) * 0.5;
}

// CGAL's face of each contour edge, keyed by the edge's midpoint.
std::map<std::pair<long long, long long>, std::vector<std::pair<double, double>>> OracleFaces(
    const std::vector<std::pair<double, double>>& clockwise)
{
    CGAL::Polygon_2<K> polygon;
    for (auto it = clockwise.rbegin(); it != clockwise.rend(); ++it)
        polygon.push_back(K::Point_2(it->first, it->second));
    const auto skeleton = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(),
                                                                    polygon.vertices_end(), K());
    std::map<std::pair<long long, long long>, std::vector<std::pair<double, double>>> faces;
    if (!skeleton)
        return faces;
    for (auto face = skeleton->faces_begin(); face != skeleton->faces_end(); ++face) {
        const auto start = face->halfedge();
        const auto a = start->opposite()->vertex()->point();
        const auto b = start->vertex()->point();
        const std::pair<long long, long long> key{std::llround((a.x() + b.x()) * 500.0),
                                                  std::llround((a.y() + b.y()) * 500.0)};
        std::vector<std::pair<double, double>> points;
        auto h = start;
        do {
            points.emplace_back(h->vertex()->point().x(), h->vertex()->point().y());
            h = h->next();
        } while (h != start);
        faces[key] = points;
    }
    return faces;
}

TEST(SkeletonOracle, EqualSlopesMatchCgalFaceByFace)
{
    for (const NamedOutline& outline : OutlineTable()) {
        SCOPED_TRACE(outline.name);
        std::vector<CEdge> contour = Contour(outline.corners, kPi / 4);
        CStraightSkeleton builder;
        builder.MakeSkeleton(contour);
        const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
        ASSERT_FALSE(lines.empty());
        const auto oracle = OracleFaces(outline.corners);
        const std::vector<Face> faces = Faces(lines, contour);
        ASSERT_EQ(faces.size(), contour.size());
        ASSERT_EQ(oracle.size(), contour.size());
        for (size_t i = 0; i < faces.size(); ++i) {
            const C3DPoint& a = contour[i].point;
            const C3DPoint& b = contour[(i + 1) % contour.size()].point;
            const auto found = oracle.find({std::llround((a.x + b.x) * 500.0), std::llround((a.z + b.z) * 500.0)});
            ASSERT_NE(found, oracle.end()) << "edge " << i;
            std::vector<std::pair<double, double>> ours;
            for (const C3DPoint& p : faces[i])
                ours.emplace_back(p.x, p.z);
            const auto mine = Corners(ours);
            const auto theirs = Corners(found->second);
            EXPECT_NEAR(Area(mine), Area(theirs), 1e-6 * Area(theirs)) << "edge " << i;
            EXPECT_EQ(mine.size(), theirs.size()) << "edge " << i;
            for (const auto& p : mine) {
                bool matched = false;
                for (const auto& q : theirs)
                    matched = matched || (std::abs(p.first - q.first) < 1e-6 && std::abs(p.second - q.second) < 1e-6);
                EXPECT_TRUE(matched) << "edge " << i << " corner " << p.first << ", " << p.second;
            }
        }
    }
}

double LineDistance(const C3DPoint& a, const C3DPoint& b, const C3DPoint& p)
{
    const double dx = b.x - a.x, dz = b.z - a.z;
    return std::abs(dx * (p.z - a.z) - dz * (p.x - a.x)) / std::hypot(dx, dz);
}

// With a slope per edge: the faces tile the outline, and every inner node
// stands at one height over every edge whose face it bounds.
TEST(SkeletonOracle, SlopePerEdgeTilesTheOutlineAtOneHeightPerNode)
{
    for (const NamedOutline& outline : OutlineTable()) {
        SCOPED_TRACE(outline.name);
        OutlineRandom random(outline.corners.size() * 31 + 5);
        std::vector<CEdge> contour = Contour(outline.corners, 0.0);
        for (CEdge& edge : contour)
            edge.slope = random.Next(0.6, 0.9);
        CStraightSkeleton builder;
        builder.MakeSkeleton(contour);
        const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
        ASSERT_FALSE(lines.empty());
        const std::vector<Face> faces = Faces(lines, contour);
        double total = 0;
        const size_t n = contour.size();
        std::map<std::pair<double, double>, std::vector<double>> heights;  // inner node -> height over each edge
        for (size_t i = 0; i < n; ++i) {
            total += FaceArea(faces[i]);
            const C3DPoint& a = contour[i].point;
            const C3DPoint& b = contour[(i + 1) % n].point;
            for (const C3DPoint& p : faces[i])
                if (p != a && p != b)
                    heights[{p.x, p.z}].push_back(LineDistance(a, b, p) * std::tan(contour[i].slope));
        }
        for (const auto& [node, over] : heights) {
            EXPECT_GE(over.size(), 2u) << node.first << ", " << node.second;
            const auto [low, high] = std::minmax_element(over.begin(), over.end());
            EXPECT_NEAR(*low, *high, 1e-6 * std::max(1.0, *high)) << node.first << ", " << node.second;
        }
        std::vector<std::pair<double, double>> corners;
        for (const CEdge& edge : contour)
            corners.emplace_back(edge.point.x, edge.point.z);
        EXPECT_NEAR(total, Area(corners), 1e-6 * Area(corners));
    }
}

}  // namespace
