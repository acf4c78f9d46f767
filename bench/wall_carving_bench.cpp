// Every wall edit re-carves the wall's faces: holes, reveals and casings of
// all its openings. The carving must stay within a small factor of merely
// creating and appending the plane objects it ends up with; the baseline
// does exactly that, in the same run.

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
#include "engine/openings3d/opening_trims.h"
#include "engine/openings3d/wall_faces.h"

#include <benchmark/benchmark.h>

#include <array>
#include <new>
#include <vector>

namespace {

constexpr int kSegments = 300;
constexpr int kOpenings = 400;
constexpr float kSegmentLength = 200.0f;

// The standard casing's rectangular profile swept around the mask, as the
// mouldings library does.
void SweepStandardCasing(float angle, AttachmentRecord* record, int16_t side, int16_t, float floorDepth)
{
    if (!record || !record->partLists[0] || !record->startPoint)
        return;
    const float w = record->trimWidth;
    const std::array<Float3DPoint, 4> profile{{{-1.25f, 0.0f, w / 2}, {-1.25f, 0.0f, -w / 2},
                                               {1.25f, 0.0f, -w / 2}, {1.25f, 0.0f, w / 2}}};
    float ox = 0.0f, oz = 0.0f;
    GetPointFromLengthAndAngle(angle, record->startDistance, &ox, &oz);
    BuildCustomTrimPlanes(record, record->partLists[0], profile.data(), 4, angle,
                          record->startPoint->position.x + ox, 0.0f, record->startPoint->position.z + oz, 3.0f,
                          floorDepth, side);
}

struct CarvingScene {
    CarvingScene()
    {
        model = CreateDocumentModel();
        model->itsDocState->worldUnitCode = 1;
        model->itsDocState->drawingScale = 72.0f;
        InstallConstruct3DHooks();
        InstallOpenings3DHooks();
        gOpeningTrimHooks.ApplyStandardTrimToDoorWin = &SweepStandardCasing;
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
    }
    ~CarvingScene()
    {
        DeleteAllRendererObjects();
        gOpeningTrimHooks = {};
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
};
void CountInto(const PlaneObject* first, SceneCount& count)
{
    for (const PlaneObject* o = first; o; o = o->next) {
        ++count.objects;
        for (const Plane* p = o->firstPlane; p; p = p->next)
            count.vertices += p->vertexCount;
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

// Baseline: the same number of plane objects, each with a quad, created and
// appended to the scene directly.
void BM_CarveWallWithOpeningsBaseline(benchmark::State& state)
{
    CarvingScene scene;
    RenderSingleObject(scene.wall);
    SceneCount count;
    CountInto(gGLPlaneObjects.first, count);
    DeleteRendererObject(scene.wall);
    ScopedGlobal<Objex*> base(gBase2DObject, scene.wall);
    for (auto _ : state) {
        for (int i = 0; i < count.objects; ++i) {
            PlaneObject* object = CreatePlaneObject();
            const std::array<PlaneVertex, 4> quad{{{0, 0, 0, 0, 0, 1}, {0, -9, 0, 0, 0, 0},
                                                   {9, -9, 0, 0, 1, 0}, {9, 0, 0, 0, 1, 1}}};
            AppendPlane(CopyPlaneVertices(quad.data(), 4), 4, 0.0f, 0.0f, 0.99f, object);
            AppendPlaneObject(object, scene.wall);
        }
        DeleteRendererObject(scene.wall);
    }
    state.SetItemsProcessed(state.iterations() * kOpenings);
}
BENCHMARK(BM_CarveWallWithOpeningsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
