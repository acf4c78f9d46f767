// Outline lengths run after every edit and flattening runs for every face the
// 3D view builds: both must stay linear in the points of a ring. Each
// benchmark times, in the same iteration, the plain loop over the same points
// (straight chord lengths; a copy of the positions into a new vertex array):
// lengths_vs_plain and flatten_vs_plain are the figures to watch.

#include "bench/bench_support.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/planar_polygons.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times the operation and the plain loop in every iteration; the operation's
// time is the benchmark's time.
template <typename Operation, typename Plain>
void MeasureBeside(benchmark::State& state, const char* ratioName, Operation operation, Plain plain)
{
    double operationTotal = 0.0, plainTotal = 0.0;
    for (auto _ : state) {
        const BenchClock::time_point start = BenchClock::now();
        operation();
        const BenchClock::time_point middle = BenchClock::now();
        plain();
        const BenchClock::time_point end = BenchClock::now();
        operationTotal += Seconds(start, middle);
        plainTotal += Seconds(middle, end);
        state.SetIterationTime(Seconds(start, middle));
    }
    state.counters["plain_ms"] = plainTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters[ratioName] = plainTotal > 0.0 ? operationTotal / plainTotal : 0.0;
}

std::vector<Vector3> Positions(const Objex* object)
{
    std::vector<Vector3> positions;
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        positions.push_back(p->position);
    return positions;
}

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
    const std::vector<Vector3> positions = Positions(object);
    std::vector<float> lengths(positions.size());
    MeasureBeside(
        state, "lengths_vs_plain",
        [object] {
            SetObjectPointLengths(object);
            benchmark::DoNotOptimize(object->firstPoint->ringLength);
        },
        [&positions, &lengths] {
            float along = 0.0f;
            for (std::size_t i = 0; i < positions.size(); ++i) {
                const Vector3& a = positions[i];
                const Vector3& b = positions[(i + 1) % positions.size()];
                along += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
                lengths[i] = along;
            }
            benchmark::DoNotOptimize(lengths.data());
        });
    state.SetComplexityN(points);
    DeleteObj(object);
}
BENCHMARK(BM_SetObjectPointLengths)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Complexity()
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FlattenCurvedSegments(benchmark::State& state)
{
    Document document;
    const int segments = static_cast<int>(state.range(0));
    Objex* object = CurvedRings(segments, 1);
    const std::vector<Vector3> positions = Positions(object);
    MeasureBeside(
        state, "flatten_vs_plain",
        [object] {
            int32_t count = object->pointCount;
            PlaneVertex* polygon = CreatePlanarPolygon(object->firstPoint, &count);
            benchmark::DoNotOptimize(polygon);
            DeletePlanarPolygon(polygon);
        },
        [&positions] {
            auto* polygon = new PlaneVertex[positions.size()];
            for (std::size_t i = 0; i < positions.size(); ++i)
                polygon[i] = {positions[i].x, positions[i].y, positions[i].z, 0, 0.0f, 0.0f};
            benchmark::DoNotOptimize(polygon);
            delete[] polygon;
        });
    state.SetItemsProcessed(state.iterations() * segments);
    DeleteObj(object);
}
BENCHMARK(BM_FlattenCurvedSegments)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
