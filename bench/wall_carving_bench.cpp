// Every wall edit re-carves the wall's faces: holes, reveals and casings of
// all its openings, and the trims of every side. The carving must stay within
// a small factor of merely creating and appending the plane objects and quads
// it ends up with; the baselines do exactly that, in the same run.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/wall_faces.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <new>
#include <vector>

namespace {

constexpr int kSegments = 300;
constexpr int kOpenings = 400;
constexpr float kSegmentLength = 200.0f;

// A closed profile of 12 points, 1.5 deep and 4 high, in x (depth) and z
// (height) as a custom trim definition holds it.
Objex* TwelvePointProfile()
{
    const RGBColor white{65535, 65535, 65535};
    Objex* profile = CreateObject(kClosedPolygonObj, 1, 1, white, white, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
    const std::array<std::pair<float, float>, 12> points{{{0.0f, 0.0f}, {1.5f, 0.0f}, {1.5f, 0.4f}, {1.2f, 0.8f},
                                                          {1.3f, 1.4f}, {1.0f, 2.0f}, {1.1f, 2.6f}, {0.8f, 3.0f},
                                                          {0.6f, 3.4f}, {0.5f, 3.8f}, {0.3f, 4.0f}, {0.0f, 4.0f}}};
    for (const auto& [x, z] : points)
        AppendPointToObject(CreatePointAt(x, 0.0f, z, profile), profile);
    return profile;
}

// Side one of every segment: custom base and crown profiles; side two: a
// 42-inch paneling.
void TrimEverySegment(Objex* wall)
{
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        TrimRecord* one = NewWallSideRecord(false);
        one->baseKind = 65536;
        one->topKind = 65536;
        one->baseProfile = TwelvePointProfile();
        one->topProfile = TwelvePointProfile();
        TrimRecord* two = NewWallSideRecord(false);
        two->baseKind = 4 | 256;
        p->leftTrim = reinterpret_cast<intptr_t>(one);
        p->rightTrim = reinterpret_cast<intptr_t>(two);
    }
}

struct CarvingScene {
    explicit CarvingScene(bool trimmed = false)
    {
        model = CreateDocumentModel();
        model->itsDocState->worldUnitCode = 1;
        model->itsDocState->drawingScale = 72.0f;
        InstallConstruct3DHooks();
        InstallOpenings3DHooks();
        saved = gShellServices.IsLiveViewVisible;
        gShellServices.IsLiveViewVisible = [] { return true; };
        const RGBColor white{65535, 65535, 65535};
        wall = CreateObject(kWallObj, 0, 1, white, white, 6.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                            model->itsCurLayer, nullptr);
        for (int i = 0; i <= kSegments; ++i) {
            Poinz* p = CreatePointAt(kSegmentLength * static_cast<float>(i), 0.0f, 0.0f, wall);
            p->startHeight = 96.0f;
            AppendPointToObject(p, wall);
        }
        wall->altColor.red = 1;  // an interior wall: no enclosed area to fill, only the faces
        AppendObjectToLayer(wall, model->itsCurLayer);
        Objex* solid = CreateObject(kSolidObj, 1, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
        solid->subtype = kWallSolidSubtype;
        solid->capped = 0;  // the caps are the scene build's own work, measured on their own
        for (float y : {0.0f, -96.0f}) {
            for (int i = 0; i <= kSegments; ++i)
                AppendPointToObject(CreatePointAt(kSegmentLength * static_cast<float>(i), y, 0.0f, solid), solid);
            for (int i = kSegments; i >= 0; --i)
                AppendPointToObject(CreatePointAt(kSegmentLength * static_cast<float>(i), y, 6.0f, solid), solid);
        }
        solid->ringCount = 2;
        solid->sourceObject = wall;
        wall->typeData = solid;
        for (int i = 0; i < kOpenings; ++i) {
            const int segment = i % kSegments;
            Poinz* p = wall->firstPoint;
            for (int k = 0; k < segment; ++k)
                p = p->next;
            auto* record = new (std::nothrow) AttachmentRecord();
            record->style = i % 2 ? kRectangularWindowStyle : kHingedDoorStyle;
            record->startPoint = p;
            record->endPoint = p->next;
            record->startDistance = i < kSegments ? 60.0f : 140.0f;
            record->endDistance = kSegmentLength - record->startDistance;
            record->width = 30.0f;
            record->height = 48.0f;
            record->elevation = i % 2 ? 30.0f : 0.0f;
            record->trimWidth = 3.5f;
            Objex* opening = CreateObject(i % 2 ? kWindowObj : kDoorObj, 0, 1, white, white, 1.0f, 6, 0,
                                          FloatRect{}, nullptr, nullptr, nullptr, nullptr, record);
            AppendChildToObject(opening, wall);
        }
        if (trimmed)
            TrimEverySegment(wall);
    }
    ~CarvingScene()
    {
        DeleteAllRendererObjects();
        DisposeDocumentModel(model);
        gShellServices.IsLiveViewVisible = saved;
    }
    DocumentModel* model = nullptr;
    Objex* wall = nullptr;
    bool (*saved)() = nullptr;
};

// Plane objects and vertices of the scene, children and attachments included.
struct SceneCount {
    int objects = 0;
    int vertices = 0;
    int polygons = 0;
};
void CountInto(const PlaneObject* first, SceneCount& count)
{
    for (const PlaneObject* o = first; o; o = o->next) {
        ++count.objects;
        for (const Plane* p = o->firstPlane; p; p = p->next) {
            count.vertices += p->vertexCount;
            ++count.polygons;
        }
        CountInto(o->childPlanes, count);
        CountInto(o->attachmentPlanes, count);
    }
}

void BM_CarveWallWithOpenings(benchmark::State& state)
{
    CarvingScene scene;
    for (auto _ : state) {
        RenderSingleObject(scene.wall);
        DeleteRendererObject(scene.wall);
    }
    RenderSingleObject(scene.wall);
    SceneCount count;
    CountInto(gGLPlaneObjects.first, count);
    state.counters["planeObjects"] = count.objects;
    state.SetItemsProcessed(state.iterations() * kOpenings);
}
BENCHMARK(BM_CarveWallWithOpenings)->Unit(benchmark::kMillisecond);

// Appends as many plane objects as the count holds, with its number of quads
// spread evenly over them, straight to the scene.
void AppendQuadsDirectly(Objex* owner, const SceneCount& count)
{
    const std::array<PlaneVertex, 4> quad{{{0, 0, 0, 0, 0, 1}, {0, -9, 0, 0, 0, 0}, {9, -9, 0, 0, 1, 0}, {9, 0, 0, 0, 1, 1}}};
    const int64_t objects = std::max(count.objects, 1);
    const int64_t polygons = std::max(count.polygons, count.objects);
    for (int64_t i = 0; i < objects; ++i) {
        PlaneObject* object = CreatePlaneObject();
        const int64_t quads = polygons * (i + 1) / objects - polygons * i / objects;
        for (int64_t k = 0; k < quads; ++k)
            AppendPlane(CopyPlaneVertices(quad.data(), 4), 4, 0.0f, 0.0f, 0.99f, object);
        AppendPlaneObject(object, owner);
    }
}

// Baseline: the same number of plane objects and quads, created and appended
// to the scene directly.
void CarvingBaseline(benchmark::State& state, bool trimmed)
{
    CarvingScene scene(trimmed);
    RenderSingleObject(scene.wall);
    SceneCount count;
    CountInto(gGLPlaneObjects.first, count);
    DeleteRendererObject(scene.wall);
    ScopedGlobal<Objex*> base(gBase2DObject, scene.wall);
    for (auto _ : state) {
        AppendQuadsDirectly(scene.wall, count);
        DeleteRendererObject(scene.wall);
    }
    state.SetItemsProcessed(state.iterations() * kOpenings);
}

void BM_CarveWallWithOpeningsBaseline(benchmark::State& state) { CarvingBaseline(state, false); }
BENCHMARK(BM_CarveWallWithOpeningsBaseline)->Unit(benchmark::kMillisecond);

// Every side trimmed as well: custom 12-point base and crown profiles swept
// along side one, a paneling on side two, casings around all the openings.
void BM_CarveWallWithTrims(benchmark::State& state)
{
    CarvingScene scene(true);
    for (auto _ : state) {
        RenderSingleObject(scene.wall);
        DeleteRendererObject(scene.wall);
    }
    RenderSingleObject(scene.wall);
    SceneCount count;
    CountInto(gGLPlaneObjects.first, count);
    state.counters["planeObjects"] = count.objects;
    state.counters["quads"] = count.polygons;
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_CarveWallWithTrims)->Unit(benchmark::kMillisecond);

void BM_CarveWallWithTrimsBaseline(benchmark::State& state) { CarvingBaseline(state, true); }
BENCHMARK(BM_CarveWallWithTrimsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
