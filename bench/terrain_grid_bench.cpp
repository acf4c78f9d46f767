// The terrain tool's elevation grid over a 4800 x 4800 plot at patch 72
// (68 x 68 nodes), quality 5 (33 directions), 20 curved contour lines of 50
// points, against a plain loop in the same run casting the same rays at the
// same chords kept in one flat array; and the pad pass with its box shortcut
// against testing every node against every pad.

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/ground_cutouts.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain/terrain_ray_scene.h"
#include "tools/terravel/terrain/terrain_settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Times the terrain tool's elevation grid computation and its building pad pass, each paired with
// a plain loop doing comparable work. All four benchmarks first build a TerrainPlot, which resets
// the engine globals, fills a new document with contour lines and, on request, pads, and sets up
// the topography grid. The timed loops then run SetLotElevation or ApplySlabTopoObjects on that
// global grid, or the plain versions beside them. The plot must outlive the loops, since its
// destructor disposes the document and resets the globals again.
constexpr float kHalfPlot = 2400.0f;
constexpr int kContours = 20;
constexpr int kContourPoints = 50;

struct TerrainPlot {
    explicit TerrainPlot(int pads)
    {
        ResetEngineGlobals();
        // Saved after the reset and before the stubs go in, because the destructor puts this copy
        // back. The stubs answer that the live view is visible and that no Escape was pressed.
        saved = gShellServices;
        gShellServices.IsLiveViewVisible = [] { return true; };
        gShellServices.TakeMainWindowEscape = [] { return false; };
        gShellServices.SetTopoProgressIndicatorValue = [](int16_t) {};
        gShellServices.Refresh = [] {};
        // Held in an optional so that the replacement starts after ResetEngineGlobals and can be
        // ended in the destructor body, before the globals are reset again.
        setup.emplace(SetupTopoGrid, &TerrainSetupTopoGrid);
        document = CreateDocumentModel();
        DocState* s = document->itsDocState;
        s->lotBounds = {-kHalfPlot, -kHalfPlot, kHalfPlot, kHalfPlot};
        s->terrainGridSpacing = 72.0f;
        gTopoSettings.topoGenerationQuality = 5.0f;
        Layer* layer = document->itsCurLayer;
        for (int i = 0; i < kContours; ++i) {
            // Base z runs from -2200 to 2170. The sine shifts a point by at most 60, so the lines
            // stay inside the edge at 2400.
            const float z0 = -2200.0f + 230.0f * static_cast<float>(i);
            Objex* line = nullptr;
            for (int p = 0; p < kContourPoints; ++p) {
                const float x = -2300.0f + 4600.0f * static_cast<float>(p) / (kContourPoints - 1);
                const float z = z0 + 60.0f * std::sin(x * 0.004f + static_cast<float>(i));
                // The first point passes 1 and a null line; the object returned is handed back
                // with 2 for the later points. The call with 3 after the loop ends the sequence
                // and carries no point of the line.
                line = BuildPoly(line, x, 0.0f, z, layer, p == 0 ? 1 : 2, true);
            }
            BuildPoly(line, 0, 0, 0, layer, 3, true);
            line->type = kTopoLineObj;
            line->penWidth = 10.0f * static_cast<float>(i);
            // Smooth tangents along the line: every segment is a curve.
            for (Poinz* p = line->firstPoint; p; p = p->next) {
                // An end point stands in for its missing neighbour, so its tangent spans one
                // segment instead of two. Points are 4600 / 49 = 93.9 apart in x, which gives an x
                // tangent of 46.9 inside the line and 23.5 at its ends.
                const Poinz* before = p->prev ? p->prev : p;
                const Poinz* after = p->next ? p->next : p;
                const Vector3 t{(after->position.x - before->position.x) / 4.0f, 0.0f,
                                (after->position.z - before->position.z) / 4.0f};
                p->inTangent = t;
                p->outTangent = t;
            }
            RecomputeObjectBounds(line);
        }
        for (int i = 0; i < pads; ++i) {
            // Eight pads to a row, 500 apart and 300 by 200 in size, so none overlap. The integer
            // division i / 8 picks the row: pad 10 is column 2, row 1, at x -1000, z -1500.
            const float x = -2000.0f + 500.0f * static_cast<float>(i % 8), z = -2000.0f + 500.0f * (i / 8);
            Objex* pad = BuildPoly(nullptr, x, 0, z, layer, 1, true);
            BuildPoly(pad, x + 300, 0, z, layer, 2, true);
            BuildPoly(pad, x + 300, 0, z + 200, layer, 2, true);
            BuildPoly(pad, x, 0, z + 200, layer, 2, true);
            BuildPoly(pad, 0, 0, 0, layer, 3, true);
            pad->type = kTopoLineObj;
            pad->closed = 1;
            pad->subtype = kBuildingPadSubtype;
            pad->penWidth = 33.0f;
            SetPadSharpSlopes(pad, true);
            RecomputeObjectBounds(pad);
        }
        gForceTopoSetup = 1;
        SetupTopoGrid();
    }
    ~TerrainPlot()
    {
        DisposeDocumentModel(document);
        setup.reset();
        gShellServices = saved;
        ResetEngineGlobals();
    }

    DocumentModel* document = nullptr;
    ShellServices saved;
    std::optional<ScopedReplacement<void()>> setup;
};

void BM_BuildTopoGrid(benchmark::State& state)
{
    TerrainPlot plot(0);
    for (auto _ : state) {
        SetLotElevation();
        // Row 34, column 34, near the middle. The factor 68 is the number of nodes per row, so the
        // index fits only this plot size and spacing.
        benchmark::DoNotOptimize(gTopographyGrid[34 * 68 + 34]);
    }
}
BENCHMARK(BM_BuildTopoGrid)->Unit(benchmark::kMillisecond);

// The same rays at the same chords, flat.
void BM_BuildTopoGrid_Baseline(benchmark::State& state)
{
    TerrainPlot plot(0);
    const TopoRayScene scene = BuildTopoRayScene(plot.document, 0.125f);
    struct Chord {
        FloatPoint a, b;
        float elevation;
    };
    std::vector<Chord> chords;
    for (const TopoRayLine& line : scene.lines)
        for (uint32_t i = 0; i < line.chordCount; ++i)
            chords.push_back({scene.chords[line.firstChord + i].a, scene.chords[line.firstChord + i].b, line.elevation});
    const DocState& s = *plot.document->itsDocState;
    const TopoSweep sweep = BuildTopoSweep(5.0f, TopoRayLength(s));
    const int32_t rows = gTopoRowCnt, columns = gTopoColumnCnt;
    std::vector<float> grid(static_cast<size_t>(rows + 1) * (columns + 1));
    // Returns the distance from start to the nearest chord crossed, or -1 for none, and writes the
    // elevation only on a hit. Hits count only below 32000. Of two equally near chords the first
    // in the list wins.
    auto cast = [&](FloatPoint start, FloatPoint end, float* elevation) {
        float nearest = 32000.0f;
        bool hit = false;
        for (const Chord& c : chords) {
            if (!DoSegmentsBoundsTouch(c.a, c.b, start, end))
                continue;
            FloatPoint x;
            if (!GetIntersectionPoint(c.a.floatH, c.a.floatV, c.b.floatH, c.b.floatV, start.floatH, start.floatV,
                                      end.floatH, end.floatV, &x.floatH, &x.floatV) ||
                !IsPointInSegmentsBounds(c.a, c.b, start, end, x))
                continue;
            const float d = GetLineLength(start.floatH, start.floatV, x.floatH, x.floatV);
            if (d < nearest) {
                nearest = d;
                *elevation = c.elevation;
                hit = true;
            }
        }
        return hit ? nearest : -1.0f;
    };
    for (auto _ : state) {
        for (int32_t r = 0; r <= rows; ++r)
            for (int32_t c = 0; c <= columns; ++c) {
                const float x = s.lotBounds.floatLeft + c * 72.0f, z = s.lotBounds.floatTop + r * 72.0f;
                float sum = 0.0f;
                int count = 0;
                for (const FloatPoint& o : sweep.offsets) {
                    float e1 = 0.0f, e2 = 0.0f;
                    const float d1 = cast({x, z}, {x + o.floatH, z + o.floatV}, &e1);
                    const float d2 = cast({x, z}, {x - o.floatH, z - o.floatV}, &e2);
                    if (d1 >= 0.0f && d2 >= 0.0f) {
                        const float total = d1 + d2 > 0.0f ? d1 + d2 : 2.0f;
                        // The nearer side weighs more. Elevation 10 at distance 30 and elevation
                        // 20 at distance 90 give a total of 120 and 10 * 0.75 + 20 * 0.25 = 12.5.
                        sum += e1 * (1.0f - d1 / total) + e2 * (1.0f - d2 / total);
                    } else if (d1 >= 0.0f) {
                        sum += e1;
                    } else if (d2 >= 0.0f) {
                        sum += e2;
                    } else {
                        // A direction without a hit on either side is left out of the count, so it
                        // does not pull the mean towards zero. A node with no hits at all becomes
                        // 0.
                        continue;
                    }
                    ++count;
                }
                grid[static_cast<size_t>(r) * (columns + 1) + c] = count ? sum / count : 0.0f;
            }
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_BuildTopoGrid_Baseline)->Unit(benchmark::kMillisecond);

void BM_ApplySlabTopoObjects(benchmark::State& state)
{
    TerrainPlot plot(64);
    for (auto _ : state) {
        ApplySlabTopoObjects();
        benchmark::DoNotOptimize(gTopographyGrid[0]);
    }
}
BENCHMARK(BM_ApplySlabTopoObjects)->Unit(benchmark::kMicrosecond);

// Every node against every pad, as without the box shortcut.
void BM_ApplySlabTopoObjects_EveryNode(benchmark::State& state)
{
    TerrainPlot plot(64);
    const DocState& s = *plot.document->itsDocState;
    for (auto _ : state) {
        for (Objex* pad = plot.document->itsCurLayer->firstObject; pad; pad = pad->next) {
            if (!IsBuildingPad(pad))
                continue;
            int32_t count = pad->pointCount;
            PlaneVertex* polygon = CreatePlanarPolygon(pad->firstPoint, &count);
            // Each of the 64 pads is tested against all 68 x 68 nodes, 295,936 tests in one
            // iteration. The height written is 33 for every pad, so repeated iterations do the
            // same work and leave the same values.
            for (int32_t r = 0; r <= gTopoRowCnt; ++r)
                for (int32_t c = 0; c <= gTopoColumnCnt; ++c) {
                    PlaneVertex node{};
                    node.x = s.lotBounds.floatLeft + c * 72.0f;
                    node.z = s.lotBounds.floatTop + r * 72.0f;
                    if (IsPointInsideXZPolygon(&node, polygon, count))
                        gTopographyGrid[static_cast<size_t>(r) * (gTopoColumnCnt + 1) + c] = pad->penWidth;
                }
            DeletePlanarPolygon(polygon);
        }
        benchmark::DoNotOptimize(gTopographyGrid[0]);
    }
}
BENCHMARK(BM_ApplySlabTopoObjects_EveryNode)->Unit(benchmark::kMicrosecond);

}  // namespace
