// Outline lengths run after every edit and flattening runs for every face the
// 3D view builds: both must stay linear in the points of a ring.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/planar_polygons.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A closed wavy ring of curved segments, repeated ringCount times one above the other.
Objex* CurvedRings(int pointsPerRing, int16_t ringCount)
{
    const RGBColor black;
    const FloatRect noBounds;
    Objex* object = CreateObject(kSolidObj, 1, 1, black, black, 1.0f, 0, 0, noBounds, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    object->ringCount = ringCount;
    for (int ring = 0; ring < ringCount; ++ring) {
        for (int i = 0; i < pointsPerRing; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(pointsPerRing);
            const float r = 1000.0f + 40.0f * std::sin(a * 37.0f);
            const float tx = -std::sin(a) * 4.0f, tz = -std::cos(a) * 4.0f;
            AppendPointToObject(CreatePoint(0, 0, 0, tx, 0, tz, r * std::cos(a), -30.0f * ring,
                                            -r * std::sin(a), tx, 0, tz, 0, 0, 0, object),
                                object);
        }
    }
    return object;
}

struct Document {
    Document() { model = CreateDocumentModel(); }
    ~Document() { DisposeDocumentModel(model); }
    DocumentModel* model;
};

void BM_SetObjectPointLengths(benchmark::State& state)
{
    Document document;
    const int points = static_cast<int>(state.range(0));
    Objex* object = CurvedRings(points, 2);
    for (auto _ : state) {
        SetObjectPointLengths(object);
        benchmark::DoNotOptimize(object->firstPoint->ringLength);
    }
    state.SetComplexityN(points);
    DeleteObj(object);
}
BENCHMARK(BM_SetObjectPointLengths)->Arg(500)->Arg(2000)->Arg(8000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_FlattenCurvedSegments(benchmark::State& state)
{
    Document document;
    const int segments = static_cast<int>(state.range(0));
    Objex* object = CurvedRings(segments, 1);
    for (auto _ : state) {
        int32_t count = object->pointCount;
        PlaneVertex* polygon = CreatePlanarPolygon(object->firstPoint, &count);
        benchmark::DoNotOptimize(polygon);
        DeletePlanarPolygon(polygon);
    }
    state.SetItemsProcessed(state.iterations() * segments);
    DeleteObj(object);
}
BENCHMARK(BM_FlattenCurvedSegments)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
