// Frames of the 3D view at 1280 x 1024: a real-time frame of 50,000 polygons
// and 500 plants against glDrawArrays of the same triangles and quads, a
// final frame of eight anti-aliasing passes (summed in our own buffer)
// against one plain pass, and a pick against the real-time frame
// (BM_RealTimeFrame is its baseline).

#include "bench/bench_support.h"
#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/render_flags.h"
#include "engine/render/final_frame.h"
#include "engine/render/gl_context.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/pick_3d.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/rt_frame.h"
#include "engine/render/shading.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kPolygonsPerObject = 100;
constexpr int kPolygons = 50000;
constexpr int kPlants = 500;
constexpr GLuint kPlantTexture = 14500;

class BenchView : public LiveViewTarget {
public:
    QSizeF LiveViewBounds() const override { return QSizeF(kWidth, kHeight); }
    void ShowLiveViewFrame(const QImage& frame) override
    {
        benchmark::DoNotOptimize(frame.constBits());
        // A frame drew something when not every pixel is the first one's colour.
        inked = false;
        for (int y = 0; y < frame.height() && !inked; y += 8) {
            for (int x = 0; x < frame.width() && !inked; x += 8)
                inked = frame.pixel(x, y) != frame.pixel(0, 0);
        }
    }
    bool inked = false;
};

// Half triangles, half quads, small and spread over a field in front of the
// walk-through camera; the same corners kept as plain arrays.
struct Scene {
    BenchView view;
    DocumentModel* document = nullptr;
    Objex owner{};
    Objex plant{};
    std::vector<float> triangles;
    std::vector<float> quads;
    // The scene's own pieces: another bench's scene build frees or replaces
    // whatever list is the program's scene, so this one is lent to it only
    // while a bench of this file runs (UsingScene).
    PlaneObjectList list{};
    bool ready = false;

    Scene()
    {
        if (!MakeLiveViewGLContextCurrent())
            return;
        SetLiveViewTarget(&view);
        document = CreateDocumentModel();
        if (!document)
            return;
        InstallRenderHooks();
        Configure();
        owner.type = 8;
        plant.baseElevation = 0.0f;
        const RGBColor white{65535, 65535, 65535};
        PlaneObject* object = nullptr;
        for (int i = 0; i < kPolygons; ++i) {
            if (i % kPolygonsPerObject == 0) {
                object = CreatePlaneObject();
                object->faceColor = white;
                object->actualObject = object->baseObject = object->ownerObject = &owner;
                object->actualType = 8;
                LinkPlaneObject(list, object);
            }
            const float x = static_cast<float>(i % 250) * 8.0f - 1000.0f;
            const float y = static_cast<float>(i / 250) * 2.0f;
            const bool quad = i % 2 == 1;
            const int count = quad ? 4 : 3;
            auto* vertices = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * count));
            const float corners[4][2] = {{x, -y}, {x + 6, -y}, {x + 6, -y - 1.5f}, {x, -y - 1.5f}};
            std::vector<float>& arrays = quad ? quads : triangles;
            for (int k = 0; k < count; ++k) {
                vertices[k] = {corners[k][0], corners[k][1], 0.0f, 0, 0.0f, 0.0f};
                arrays.insert(arrays.end(), {corners[k][0], -corners[k][1], 0.0f});
            }
            AppendPlane(vertices, count, 0.0f, 0.0f, 1.0f, object);
        }
        MakePlantTexture();
        for (int i = 0; i < kPlants; ++i) {
            PlaneObject* p = CreatePlaneObject();
            p->planeKind = kPlantBillboardPlane;
            p->baseObject = p->actualObject = p->ownerObject = &plant;
            p->surfaceMaterial.textureID = kPlantTexture;
            p->billboardHalfWidth = 20.0f;
            p->billboardHeight = 60.0f;
            const float x = static_cast<float>(i % 50) * 40.0f - 1000.0f, z = 100.0f + 10.0f * (i / 50);
            auto* vertices = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * 4));
            const float corners[4][2] = {{x - 20, z}, {x + 20, z}, {x + 20, z + 1}, {x - 20, z + 1}};
            for (int k = 0; k < 4; ++k)
                vertices[k] = {corners[k][0], 0.0f, corners[k][1], 0, 0.0f, 0.0f};
            AppendPlane(vertices, 4, 0.0f, 1.0f, 0.0f, p);
            LinkPlaneObject(list, p);
        }
        ready = true;
    }

    // The view and lighting every frame of this file is made with; set again
    // before each bench, since another one may have changed the current
    // document's settings while this scene's document was current.
    static void Configure()
    {
        DocState* s = CurrentDocState();
        s->renderStyle = 5;
        s->background3DStyle = 10;
        s->setting222 = 32 | 16;
        s->shadingContrast = 1.0f;
        s->clearViewOpacity = 255;
        s->cameraMode = 1;
        s->viewPoint = {0.0f, 600.0f};
        s->walkEyeHeight = 200.0f;
        s->viewPitch = 0.0f;
        s->renderQuality = 8;
        SetupLights();
    }

    static void MakePlantTexture()
    {
        std::vector<uint8_t> texels(64 * 64 * 4, 200);
        glBindTexture(GL_TEXTURE_2D, kPlantTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
};

// The scene made current again for every bench: another bench may have
// taken the context, the view or the current document meanwhile (benches
// take it through UsingScene, which puts the previous ones back).
Scene& TheScene()
{
    static Scene scene;
    if (scene.ready) {
        scene.ready = MakeLiveViewGLContextCurrent();
        SetLiveViewTarget(&scene.view);
        gCurDocument = scene.document;
        InstallRenderHooks();
        Scene::Configure();
        // The compiled viewpoint may be another bench's camera, and a frame
        // state another bench left (an interrupted render, the plant mask)
        // would keep this frame from being shown.
        ResetViewpointDisplayList();
        gBreakOpenGLRender = 0;
        gRenderPlantsInColor = 0;
        gRenderingShadowMap = 0;
    }
    return scene;
}

// The scene, its document and its pieces current for one bench; what was
// current before comes back after it.
class UsingScene {
public:
    UsingScene()
        : document_(gCurDocument, gCurDocument), planes_(gGLPlaneObjects, gGLPlaneObjects),
          target_(CurrentLiveViewTarget()), scene_(TheScene())
    {
        gGLPlaneObjects = scene_.list;
    }
    Scene& scene() const { return scene_; }

private:
    ScopedGlobal<DocumentModel*> document_;
    ScopedGlobal<PlaneObjectList> planes_;
    ScopedLiveViewTarget target_;
    Scene& scene_;
};

// Whether the frame in the current framebuffer shows anything but one colour.
bool FramebufferInked()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (uint32_t pixel : pixels) {
        if (pixel != pixels.front())
            return true;
    }
    return false;
}

void BM_RealTimeFrame(benchmark::State& state)
{
    const UsingScene use;
    Scene& scene = use.scene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL");
        return;
    }
    RTInitializeGLScene();
    for (auto _ : state) {
        RTSetViewpoint(CurrentDocState());
        RealTimeRenderAllGLPlaneObjects(gGLPlaneObjects.first);
        glFinish();
    }
    if (!FramebufferInked())
        state.SkipWithError("the frame drew nothing");
}
BENCHMARK(BM_RealTimeFrame)->Unit(benchmark::kMillisecond);

// The baseline: the same corners drawn by glDrawArrays under the same camera.
void BM_RealTimeFrameDrawArraysBaseline(benchmark::State& state)
{
    const UsingScene use;
    Scene& scene = use.scene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL");
        return;
    }
    RTInitializeGLScene();
    RTSetViewpoint(CurrentDocState());
    glEnableClientState(GL_VERTEX_ARRAY);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glColor3ub(200, 200, 200);
        glVertexPointer(3, GL_FLOAT, 0, scene.triangles.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene.triangles.size() / 3));
        glVertexPointer(3, GL_FLOAT, 0, scene.quads.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(scene.quads.size() / 3));
        glFinish();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}
BENCHMARK(BM_RealTimeFrameDrawArraysBaseline)->Unit(benchmark::kMillisecond);

void FinalFrame(benchmark::State& state, bool antiAliased)
{
    const UsingScene use;
    Scene& scene = use.scene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL");
        return;
    }
    gRenderOpenGLAntiAlias = antiAliased ? 1 : 0;
    scene.view.inked = false;
    for (auto _ : state) {
        RenderGLScene();
        glFinish();
    }
    gRenderOpenGLAntiAlias = 0;
    if (!scene.view.inked)
        state.SkipWithError("the frame drew nothing");
}

void BM_FinalFrameEightPasses(benchmark::State& state) { FinalFrame(state, true); }
BENCHMARK(BM_FinalFrameEightPasses)->Unit(benchmark::kMillisecond);

// The baseline: one plain pass of the same scene.
void BM_FinalFrameOnePlainPassBaseline(benchmark::State& state) { FinalFrame(state, false); }
BENCHMARK(BM_FinalFrameOnePlainPassBaseline)->Unit(benchmark::kMillisecond);

// Each pick draws the scene again with its names, the real-time frame calls
// its compiled list.
void BM_Pick3D(benchmark::State& state)
{
    const UsingScene use;
    Scene& scene = use.scene();
    if (!scene.ready) {
        state.SkipWithError("no OpenGL");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Pick3DPlaneObject(QPoint(kWidth / 2, kHeight / 2)));
}
BENCHMARK(BM_Pick3D)->Unit(benchmark::kMillisecond);

}  // namespace
