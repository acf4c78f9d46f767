// The roof skeleton against CGAL's interior straight skeleton on the same
// outlines in the same run, family by family at about 10, 100 and 1,000
// corners, all with equal slopes. Each pair first checks that both give the
// same total face area. range(0) is the family, range(1) the corners.

#include "tests/tools/tegulo/roof/skeleton_test_support.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Corners = std::vector<std::pair<double, double>>;

// 0 rectangle, 1 H, 2 convex, 3 stepped, 4 grid blob, 5 jittered grid,
// 6 star, 7 comb, 8 histogram.
Corners OutlineOf(int family, int corners)
{
    switch (family) {
    case 0: return RectangleOutline(3, 4);
    case 1: return LetterOutline(5, 12);
    case 2: return ConvexOutline(7, corners);
    case 3: return SteppedOutline(11, corners);
    case 4: return GridBlobOutline(13, corners);
    case 5: return JitteredGridOutline(17, corners);
    case 6: return RandomStarOutline(19, corners);
    case 7: return IrregularComb(23, corners);
    default: return OrthogonalOutline(29, corners);
    }
}

double OurArea(const Corners& corners)
{
    std::vector<CEdge> contour = Contour(corners, std::numbers::pi / 4);
    CStraightSkeleton builder;
    builder.MakeSkeleton(contour);
    const CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
    double total = 0;
    for (const Face& face : Faces(lines, contour))
        total += FaceArea(face);
    return total;
}

CGAL::Polygon_2<K> CgalPolygon(const Corners& clockwise)
{
    CGAL::Polygon_2<K> polygon;
    for (auto it = clockwise.rbegin(); it != clockwise.rend(); ++it)
        polygon.push_back(K::Point_2(it->first, it->second));
    return polygon;
}

double CgalArea(const Corners& corners)
{
    const CGAL::Polygon_2<K> polygon = CgalPolygon(corners);
    const auto skeleton = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(),
                                                                    polygon.vertices_end(), K());
    double total = 0;
    if (!skeleton)
        return total;
    for (auto face = skeleton->faces_begin(); face != skeleton->faces_end(); ++face) {
        CGAL::Polygon_2<K> outline;
        auto h = face->halfedge();
        do {
            outline.push_back(h->vertex()->point());
            h = h->next();
        } while (h != face->halfedge());
        total += std::abs(CGAL::to_double(outline.area()));
    }
    return total;
}

bool SameAreas(benchmark::State& state, const Corners& corners)
{
    const double ours = OurArea(corners);
    const double theirs = CgalArea(corners);
    if (theirs > 0 && std::abs(ours - theirs) <= 1e-6 * theirs)
        return true;
    state.SkipWithError("the two skeletons differ in face area");
    return false;
}

void BM_RoofSkeleton(benchmark::State& state)
{
    const Corners corners = OutlineOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!SameAreas(state, corners))
        return;
    for (auto _ : state) {
        std::vector<CEdge> contour = Contour(corners, std::numbers::pi / 4);
        CStraightSkeleton builder;
        builder.MakeSkeleton(contour);
        CSkeleton lines = builder.CompleteWingedEdgeStructure(contour);
        benchmark::DoNotOptimize(lines.size());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}

void BM_CgalSkeletonBaseline(benchmark::State& state)
{
    const Corners corners = OutlineOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!SameAreas(state, corners))
        return;
    for (auto _ : state) {
        const CGAL::Polygon_2<K> polygon = CgalPolygon(corners);
        const auto skeleton = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(),
                                                                        polygon.vertices_end(), K());
        benchmark::DoNotOptimize(skeleton->size_of_halfedges());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}

void Families(benchmark::internal::Benchmark* bench)
{
    bench->Args({0, 4})->Args({1, 12});
    for (int family = 2; family <= 8; ++family)
        for (int corners : {10, 100, 1000})
            bench->Args({family, corners});
    bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_RoofSkeleton)->Apply(Families);
BENCHMARK(BM_CgalSkeletonBaseline)->Apply(Families);

}  // namespace
