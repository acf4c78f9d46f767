// The skeleton against outside oracles, over families of outlines made here
// from fixed seeds, each also scaled by 0.1 and 100 and turned by 90 degrees.
// With equal slopes every outline that CGAL solves must give the same nodes,
// lines and faces, and every inner node must stand at its distance from the
// line of each contour edge whose face it bounds. With a slope per edge (CGAL
// has none) the same rule, weighted by each edge's slope, and the faces must
// tile the outline.

#include "tests/tools/tegulo/roof/skeleton_test_support.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Corners = std::vector<std::pair<double, double>>;
constexpr double kPi = std::numbers::pi;

struct NamedOutline {
    std::string name;
    Corners corners;
};

// The size is a request, not a promise: SteppedOutline makes 4 corners a column, so 30 gives 7
// columns and 28 corners, and a letter of 9 is a U of eight.
struct Family {
    std::string name;
    std::function<Corners(unsigned long long seed, int corners)> make;
    std::vector<int> sizes;
    int seeds;
};

std::vector<Family> Families()
{
    // GridBlobOutline has a third, defaulted parameter, and a function pointer carries no
    // defaults, hence the lambda.
    return {
        {"rectangle", RectangleOutline, {4}, 8},
        {"letter", LetterOutline, {6, 8, 9, 12}, 4},
        {"convex", ConvexOutline, {8, 30, 100, 1000}, 3},
        {"stepped", SteppedOutline, {8, 40, 100, 1000}, 3},
        {"grid blob", [](unsigned long long seed, int n) { return GridBlobOutline(seed, n); }, {8, 30, 100, 1000}, 3},
        {"jittered grid", JitteredGridOutline, {8, 30, 100, 1000}, 3},
        {"star", RandomStarOutline, {8, 12, 30, 100, 1000}, 3},
        {"comb", IrregularComb, {20, 60, 200}, 2},
        {"histogram", OrthogonalOutline, {10, 40, 200}, 2},
    };
}

// Each outline as made, scaled by 0.1 and by 100, and turned by 90 degrees.
std::vector<NamedOutline> Variants(const NamedOutline& outline)
{
    std::vector<NamedOutline> out{outline};
    // A positive factor keeps the outline clockwise, as the builder needs it. The checks'
    // tolerances grow with the outline, so the same relative accuracy is asked at both scales.
    for (double scale : {0.1, 100.0}) {
        NamedOutline scaled{outline.name + " x" + (scale < 1 ? "0.1" : "100"), {}};
        for (const auto& [x, z] : outline.corners)
            scaled.corners.emplace_back(x * scale, z * scale);
        out.push_back(scaled);
    }
    // (x, z) goes to (-z, x), a turn and not a mirror image, so the winding stays: (12, 30) goes
    // to (-30, 12).
    NamedOutline turned{outline.name + " turned", {}};
    for (const auto& [x, z] : outline.corners)
        turned.corners.emplace_back(-z, x);
    out.push_back(turned);
    return out;
}

// The outlines of one group: "kept" (the outlines this test held before the
// families, as they were) or a family's name, each with its variants.
std::vector<NamedOutline> Table(const std::string& group)
{
    // The group must match "kept" or a family's name exactly; with another name the table comes
    // back empty.
    std::vector<NamedOutline> table;
    if (group == "kept") {
        std::vector<NamedOutline> kept{
            {"L", {{0, 0}, {0, 30}, {12, 30}, {12, 9}, {37, 9}, {37, 0}}},
            {"L equal arms", {{0, 0}, {0, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 0}}},
            {"T", {{0, 20}, {0, 31}, {40, 31}, {40, 20}, {26, 20}, {26, 0}, {15, 0}, {15, 20}}},
            {"U", {{0, 0}, {0, 25}, {9, 25}, {9, 8}, {23, 8}, {23, 27}, {34, 27}, {34, 0}}},
            {"orthogonal 40", OrthogonalOutline(7, 40)},
            {"comb 60", IrregularComb(11, 60)},
        };
        for (int corners : {5, 8, 13, 21, 31, 34, 43, 57, 60})
            kept.push_back({"star " + std::to_string(corners), RandomStarOutline(corners * 17 + 3, corners)});
        for (const NamedOutline& outline : kept)
            for (const NamedOutline& variant : Variants(outline))
                table.push_back(variant);
        return table;
    }
    for (const Family& family : Families()) {
        if (family.name != group)
            continue;
        // Size and seed both enter the random seed: seed 2 of 30 corners gives 2 * 7919 + 30 =
        // 15868. For rectangles, seeds 4 and 8 give multiples of four (4 * 7919 + 4 = 31680),
        // which RectangleOutline turns into squares.
        for (int corners : family.sizes)
            for (int seed = 1; seed <= (corners >= 1000 ? 1 : family.seeds); ++seed)
                for (const NamedOutline& variant :
                     Variants({family.name + " " + std::to_string(corners) + " seed " + std::to_string(seed),
                               family.make(static_cast<unsigned long long>(seed * 7919 + corners), corners)}))
                    table.push_back(variant);
    }
    return table;
}

std::vector<std::string> Groups()
{
    std::vector<std::string> groups{"kept"};
    for (const Family& family : Families())
        groups.push_back(family.name);
    return groups;
}

// The longer side of the bounding box, by which the tolerances for places and heights are scaled:
// the kept L, 37 by 30, gives 37. There must be at least one corner.
double Size(const Corners& corners)
{
    double lowX = corners[0].first, highX = lowX, lowZ = corners[0].second, highZ = lowZ;
    for (const auto& [x, z] : corners) {
        lowX = std::min(lowX, x), highX = std::max(highX, x);
        lowZ = std::min(lowZ, z), highZ = std::max(highZ, z);
    }
    return std::max(highX - lowX, highZ - lowZ);
}

// Numbers the places of a skeleton: points within the tolerance are one place.
class Places {
public:
    // The tolerance is also the cell size of the lookup grid, and must be above zero because Of
    // divides by it.
    explicit Places(double tolerance) : tolerance_(tolerance) {}
    int Of(double x, double z)
    {
        const long long i = std::llround(x / tolerance_), j = std::llround(z / tolerance_);
        // Close points can round to different cells, so the neighbours are searched too: with a
        // tolerance of 1, 0.4 and 0.6 fall in cells 0 and 1.
        for (long long di = -1; di <= 1; ++di)
            for (long long dj = -1; dj <= 1; ++dj)
                if (auto it = cells_.find({i + di, j + dj}); it != cells_.end())
                    for (int place : it->second)
                        if (std::abs(points_[place].first - x) <= tolerance_
                            && std::abs(points_[place].second - z) <= tolerance_)
                            return place;
        // The first point seen stands for its place and later ones do not move it. With a
        // tolerance of 1, after 0 a point at 0.8 joins it but one at 1.6 gets a new number, so the
        // order of calls matters.
        points_.emplace_back(x, z);
        cells_[{i, j}].push_back(static_cast<int>(points_.size()) - 1);
        return static_cast<int>(points_.size()) - 1;
    }

private:
    double tolerance_;
    std::vector<std::pair<double, double>> points_;
    std::map<std::pair<long long, long long>, std::vector<int>> cells_;
};

// A face as the places round it, repeats dropped, from its smallest place
// and in the direction of its smaller neighbour: equal faces compare equal.
std::vector<int> Canonical(std::vector<int> ring)
{
    // unique drops repeats side by side, the loop those across the ring's end. {5, 2, 2, 7, 5}
    // becomes {5, 2, 7}, is rotated to {2, 7, 5} and, as 5 is less than 7, reversed behind its
    // first entry to {2, 5, 7}.
    ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
    while (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    if (ring.size() < 3)
        return ring;
    const auto low = std::min_element(ring.begin(), ring.end());
    std::rotate(ring.begin(), low, ring.end());
    if (ring.back() < ring[1])
        std::reverse(ring.begin() + 1, ring.end());
    return ring;
}

// Two plans can be compared only if one Places object numbered both. Ordered keys and canonical
// rings cancel the opposite winding of CGAL's input.
struct Plan {
    std::map<std::pair<int, int>, std::vector<int>> faces;  // by contour edge's places
    std::vector<std::pair<int, int>> lines;                   // inner lines of nonzero length, sorted
};

std::pair<int, int> Ordered(int a, int b)
{
    return {std::min(a, b), std::max(a, b)};
}

std::optional<Plan> CgalPlan(const Corners& clockwise, Places& places)
{
    // CGAL takes an outer contour counter-clockwise, hence the walk from the back.
    CGAL::Polygon_2<K> polygon;
    for (auto it = clockwise.rbegin(); it != clockwise.rend(); ++it)
        polygon.push_back(K::Point_2(it->first, it->second));
    const auto skeleton = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(),
                                                                    polygon.vertices_end(), K());
    if (!skeleton)
        return std::nullopt;
    Plan plan;
    auto place = [&](const K::Point_2& p) { return places.Of(CGAL::to_double(p.x()), CGAL::to_double(p.y())); };
    for (auto face = skeleton->faces_begin(); face != skeleton->faces_end(); ++face) {
        // A face starts from the halfedge on its contour edge, so the two ends of that halfedge
        // give the key, and following next back to it gives the ring.
        const auto start = face->halfedge();
        std::vector<int> ring;
        auto h = start;
        do {
            ring.push_back(place(h->vertex()->point()));
            h = h->next();
        } while (h != start);
        plan.faces[Ordered(place(start->opposite()->vertex()->point()), place(start->vertex()->point()))] =
            Canonical(ring);
    }
    // A line exists as two opposite halfedges; comparing their addresses keeps one of them. Lines
    // whose ends fall in one place are dropped, as CheckOwnSkeleton does with ours.
    for (auto h = skeleton->halfedges_begin(); h != skeleton->halfedges_end(); ++h)
        if (h->is_bisector() && &*h < &*h->opposite()) {
            const int a = place(h->vertex()->point()), b = place(h->opposite()->vertex()->point());
            if (a != b)
                plan.lines.push_back(Ordered(a, b));
        }
    std::sort(plan.lines.begin(), plan.lines.end());
    return plan;
}

// Measured in the plan to the endless line through a and b, since a face can reach past the ends
// of its edge. It is the cross product over the length: from the edge (0, 0) to (0, 20), the point
// (10, 10) is 200 / 20 = 10 away. a and b must differ in the plan, or this is 0 / 0.
double LineDistance(const C3DPoint& a, const C3DPoint& b, const C3DPoint& p)
{
    const double dx = b.x - a.x, dz = b.z - a.z;
    return std::abs(dx * (p.z - a.z) - dz * (p.x - a.x)) / std::hypot(dx, dz);
}

// The skeleton's own faces, each inner node checked against the rule of
// heights; an empty answer when all holds, else what failed.
std::string CheckOwnSkeleton(const CSkeleton& lines, const std::vector<CEdge>& contour, double size,
                             Plan* plan, Places* places)
{
    // plan and places go together: both given or both null. With a plan, places is used without a
    // check.
    std::ostringstream failure;
    if (lines.empty())
        return "no skeleton";
    // faces[i] belongs to the edge from corner i to the next, whose slope is in contour[i]. The
    // contour must be as MakeSkeleton left it, since dropped repeats shift the indices.
    const std::vector<Face> faces = Faces(lines, contour);
    const size_t n = contour.size();
    double total = 0;
    std::vector<std::pair<double, double>> outline;
    for (size_t i = 0; i < n; ++i) {
        const C3DPoint& a = contour[i].point;
        const C3DPoint& b = contour[(i + 1) % n].point;
        outline.emplace_back(a.x, a.z);
        if (faces[i].size() < 3)
            return "the face of edge " + std::to_string(i) + " does not close";
        total += FaceArea(faces[i]);
        std::vector<int> ring;
        for (const C3DPoint& p : faces[i]) {
            if (places)
                ring.push_back(places->Of(p.x, p.z));
            if (p == a || p == b)
                continue;
            // The roof rises by tan(slope) per unit of distance: 10 away it is 10 high at pi / 4
            // and about 6.84 at 0.6. A node is checked for each face it bounds, so its edges must
            // agree on one height.
            const double expected = LineDistance(a, b, p) * std::abs(std::tan(contour[i].slope));
            // The negated form makes NaN a failure. Once the text reaches 400 characters no more
            // nodes are added, but the first bad one is in it, so the failure is not lost.
            if (!(std::abs(p.y - expected) <= 1e-9 * size) && failure.tellp() < 400)
                failure << "node " << p.x << ", " << p.z << " stands " << p.y << " high, " << expected
                        << " over edge " << i << "; ";
        }
        if (plan)
            plan->faces[Ordered(places->Of(a.x, a.z), places->Of(b.x, b.z))] = Canonical(ring);
    }
    Face whole;
    for (const auto& [x, z] : outline)
        whole.emplace_back(x, 0.0, z);
    // Overlapping faces raise the sum and gaps lower it.
    if (!(std::abs(total - FaceArea(whole)) <= 1e-9 * FaceArea(whole)))
        failure << "faces cover " << total << " of " << FaceArea(whole) << "; ";
    if (plan) {
        for (const CSkeletonLine& line : lines) {
            // Ids below n are the contour edges, which a plan leaves out.
            if (line.id < static_cast<long>(n))
                continue;
            const int a = places->Of(line.lower.vertex->point.x, line.lower.vertex->point.z);
            const int b = places->Of(line.higher.vertex->point.x, line.higher.vertex->point.z);
            if (a != b)
                plan->lines.push_back(Ordered(a, b));
        }
        std::sort(plan->lines.begin(), plan->lines.end());
    }
    return failure.str();
}

// What differs from CGAL on one outline with equal slopes; empty when nothing.
std::string CompareWithCgal(const Corners& corners)
{
    const double size = Size(corners);
    // One Places numbers both skeletons, CGAL's first, so that equal numbers mean the same spot.
    // For an outline 100 across the tolerance is 1e-5.
    Places places(1e-7 * size);
    const std::optional<Plan> theirs = CgalPlan(corners, places);
    if (!theirs)
        return {};  // an outline CGAL cannot solve asks nothing of ours
    std::vector<CEdge> contour = Contour(corners, kPi / 4);
    CStraightSkeleton builder;
    builder.MakeSkeleton(contour);
    const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
    Plan ours;
    std::string failure = CheckOwnSkeleton(lines, contour, size, &ours, &places);
    // Other failures do not end the comparison, so one report can name heights, faces and lines
    // together.
    if (failure == "no skeleton")
        return failure;
    if (ours.faces != theirs->faces) {
        // The count runs over CGAL's faces, so a face that only ours has leaves it at 0; the text
        // is added all the same and the outline fails.
        int differ = 0;
        for (const auto& [edge, ring] : theirs->faces)
            differ += ours.faces.count(edge) == 0 || ours.faces.at(edge) != ring;
        failure += std::to_string(differ) + " faces differ; ";
    }
    if (ours.lines != theirs->lines)
        failure += "lines differ (" + std::to_string(ours.lines.size()) + " against "
                   + std::to_string(theirs->lines.size()) + "); ";
    return failure;
}

std::string Summary(const std::vector<std::string>& failures)
{
    std::string text;
    for (const std::string& f : failures)
        text += f + "\n";
    return text;
}

// One case per group, so that the groups run side by side.
class SkeletonOracleGroup : public ::testing::TestWithParam<std::string> {};

TEST_P(SkeletonOracleGroup, EqualSlopesMatchCgalWithHeights)
{
    std::vector<std::string> failures;
    size_t outlines = 0;
    for (const NamedOutline& outline : Table(GetParam())) {
        ++outlines;
        const std::string failure = CompareWithCgal(outline.corners);
        if (!failure.empty())
            failures.push_back(outline.name + ": " + failure);
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << outlines << " outlines:\n" << Summary(failures);
}

// With a slope per edge: faces that tile the outline and heights by the
// weighted rule.
TEST_P(SkeletonOracleGroup, SlopePerEdgeKeepsTheRuleOfHeights)
{
    std::vector<std::string> failures;
    size_t outlines = 0;
    for (const NamedOutline& outline : Table(GetParam())) {
        ++outlines;
        // The seed depends on the corner count alone, so the four variants of an outline get the
        // same slopes edge by edge: 6 corners give 6 * 31 + 5 = 191.
        OutlineRandom random(outline.corners.size() * 31 + 5);
        std::vector<CEdge> contour = Contour(outline.corners, 0.0);
        // Replaces the 0.0 above before MakeSkeleton reads the contour. The slopes are radians,
        // with tangents from about 0.68 to 1.26.
        for (CEdge& edge : contour)
            edge.slope = random.Next(0.6, 0.9);
        CStraightSkeleton builder;
        builder.MakeSkeleton(contour);
        // No outline is passed over here, unlike in CompareWithCgal: one without a skeleton is a
        // failure.
        const std::string failure =
            CheckOwnSkeleton(builder.CompleteWingedEdgeStructure(contour), contour, Size(outline.corners), nullptr,
                             nullptr);
        if (!failure.empty())
            failures.push_back(outline.name + ": " + failure);
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << outlines << " outlines:\n" << Summary(failures);
}

// GoogleTest wants letters, digits and underscores in these names, so "grid blob" becomes
// "grid_blob". The names must stay distinct after that.
INSTANTIATE_TEST_SUITE_P(Families, SkeletonOracleGroup, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

// Outlines that once gave a node at a wrong height, or no skeleton at all.
TEST(SkeletonOracle, KeptOutlinesMatchCgal)
{
    const char* data = std::getenv("DOMISTO_TEST_DATA");
    ASSERT_NE(data, nullptr) << "DOMISTO_TEST_DATA names tests/data (ctest sets it)";
    for (const char* name : {"height_off_star12.txt", "no_skeleton_star12.txt", "no_skeleton_orthogonal40.txt"}) {
        const Corners corners = ReadCounterClockwiseOutline(std::string(data) + "/roof/" + name);
        // A file that cannot be opened reads as no corners, and Size would then read the first of
        // an empty list.
        ASSERT_GE(corners.size(), 12u) << name;
        for (const NamedOutline& variant : Variants({name, corners}))
            EXPECT_EQ(CompareWithCgal(variant.corners), "") << variant.name;
    }
}

}  // namespace
