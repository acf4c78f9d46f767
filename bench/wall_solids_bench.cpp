// Dragging a wall point rebuilds that wall on every mouse move: its solid and
// caps are remade from scratch. The rebuild must stay within a small factor
// of merely creating, linking and freeing as many objects and points, its
// baseline, measured in the same run; compare the pair.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWallPoints = 400;

struct WallDocument {
    WallDocument()
    {
        model = CreateDocumentModel();
        InstallConstruct3DHooks();
        const RGBColor white{65535, 65535, 65535};
        wall = CreateObject(kWallObj, 1, 1, white, white, 6.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
        wall->altColor.red = 1;
        for (int i = 0; i < kWallPoints; ++i) {
            // A closed ring with a ripple, so that every joint is mitred.
            const double a = 2.0 * M_PI * i / kWallPoints;
            const float r = 3000.0f + (i % 2 ? 40.0f : 0.0f);
            Poinz* p = CreatePointAt(r * static_cast<float>(std::cos(a)), 0.0f, r * static_cast<float>(std::sin(a)),
                                     wall);
            p->topStyle = i % kWallStyleCount;
            p->startHeight = 96.0f;
            p->endHeight = 110.0f;
            p->heightD = 130.0f;
            p->pitchA = 6.0f;
            p->pitchB = 8.0f;
            AppendPointToObject(p, wall);
        }
        AppendObjectToLayer(wall, GetLayerFromName("First Floor"));
    }
    ~WallDocument() { DisposeDocumentModel(model); }

    DocumentModel* model;
    Objex* wall;
};

void CountBuilt(const Objex* wall, int64_t* objects, int64_t* points)
{
    *objects = 0;
    *points = 0;
    for (const Objex* piece = static_cast<const Objex*>(wall->typeData); piece; piece = piece->next) {
        ++*objects;
        *points += piece->pointCount;
    }
}

void BM_Update3DWall(benchmark::State& state)
{
    WallDocument document;
    for (auto _ : state)
        Update3DWall(document.wall);
    int64_t objects = 0, points = 0;
    CountBuilt(document.wall, &objects, &points);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_Update3DWall)->Unit(benchmark::kMicrosecond);

// The baseline: as many objects and points as the rebuild leaves, created,
// linked into a chain and freed again.
void BM_Update3DWallBaseline(benchmark::State& state)
{
    WallDocument document;
    Update3DWall(document.wall);
    std::vector<int32_t> shape;
    for (const Objex* piece = static_cast<const Objex*>(document.wall->typeData); piece; piece = piece->next)
        shape.push_back(piece->pointCount);
    const RGBColor white{65535, 65535, 65535};
    for (auto _ : state) {
        Objex* first = nullptr;
        Objex** link = &first;
        for (const int32_t count : shape) {
            Objex* object = CreateObject(kWallCapObj, 1, 1, white, white, 1.0f, 13, 0, FloatRect{}, nullptr, nullptr,
                                         nullptr, nullptr, nullptr);
            for (int32_t j = 0; j < count; ++j)
                AppendPointToObject(CreatePoint(0, 0, 0, 0, 0, 0, static_cast<float>(j), 0, 0, 0, 0, 0, 0, 0, 0,
                                                object),
                                    object);
            *link = object;
            link = &object->next;
        }
        DeleteObjectList(first);
    }
    int64_t objects = 0, points = 0;
    CountBuilt(document.wall, &objects, &points);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_Update3DWallBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
