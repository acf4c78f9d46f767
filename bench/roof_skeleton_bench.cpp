// The roof skeleton against CGAL's interior straight skeleton on the same
// outlines in the same run: irregular combs (many reflex corners, so many
// split searches) and an orthogonal outline, all with equal slopes. Each pair
// first checks that both give the same total face area.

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

Corners OutlineOf(int kind, int corners)
{
    return kind == 0 ? IrregularComb(23, corners) : OrthogonalOutline(29, corners);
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

// range(0): 0 comb, 1 orthogonal; range(1): corners.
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
}

BENCHMARK(BM_RoofSkeleton)->Args({0, 200})->Args({0, 1000})->Args({1, 200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalSkeletonBaseline)->Args({0, 200})->Args({0, 1000})->Args({1, 200})->Unit(benchmark::kMillisecond);

}  // namespace
