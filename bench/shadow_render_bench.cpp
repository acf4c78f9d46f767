// The shadow render at 1280 x 800: one light shot against its floor (one
// depth read-back plus a single-threaded loop applying one 4 x 4 matrix to
// every pixel), and a whole anti-aliased render of ten lights and the sun at
// eight passes, reported beside them.

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/replaceable.h"
#include "engine/render/final_frame.h"
#include "engine/render/gl_context.h"
#include "engine/render/ground_surface.h"
#include "engine/render/light_views.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/shading.h"
#include "engine/render/shadow_buffers.h"
#include "engine/render/shadow_pixels.h"
#include "tools/common/shared_versions.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kLights = 10;

class BenchView : public LiveViewTarget {
public:
    QSizeF LiveViewBounds() const override { return QSizeF(kWidth, kHeight); }
    void ShowLiveViewFrame(const QImage& frame) override { benchmark::DoNotOptimize(frame.constBits()); }
};

// A ground with a grid of boxes and ten ceiling lights over it; made once and
// swapped in around each benchmark, since other benches keep their own view,
// document and scene.
struct ShadowScene {
    BenchView view;
    DocumentModel* document = nullptr;
    PlaneObjectList scene{};
    Objex owner{};
    bool ready = false;

    void Face(std::initializer_list<std::array<float, 3>> corners, std::array<float, 3> normal)
    {
        PlaneObject* object = CreatePlaneObject();
        auto* vertices = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * corners.size()));
        int i = 0;
        for (const auto& c : corners)
            vertices[i++] = {c[0], c[1], c[2], 0, 0.0f, 0.0f};
        AppendPlane(vertices, static_cast<int32_t>(corners.size()), normal[0], normal[1], normal[2], object);
        object->faceColor = RGBColor{40000, 36000, 30000};
        object->actualObject = object->baseObject = object->ownerObject = &owner;
        object->actualType = object->surfaceCode = 8;
        LinkPlaneObject(scene, object);
    }

    ShadowScene()
    {
        if (!MakeLiveViewGLContextCurrent())
            return;
        DocumentModel* previous = gCurDocument;
        document = CreateDocumentModel();
        if (!document)
            return;
        DocState* s = document->itsDocState;
        s->renderStyle = 5;
        s->background3DStyle = 10;
        s->setting222 = 32 | 16;
        s->shadingContrast = 1.0f;
        s->cameraMode = 1;
        s->setting316 = 1;
        s->viewPitch = 30.0f;
        s->viewPoint = {0.0f, 900.0f};
        s->walkEyeHeight = 400.0f;
        s->renderQuality = 8;
        s->shadowQuality = 5;
        s->setting152 = 1;
        s->sunEnabled = 1;
        s->sunElevation = 50.0f;
        s->sunAzimuth = 20.0f;
        s->lightBrightness = 100;
        s->sunShadowQuality = 3;
        s->drawingScale = 72.0f;
        s->worldUnitCode = 1;
        owner.type = 8;
        Face({{-3000, 0, -3000}, {3000, 0, -3000}, {3000, 0, 3000}, {-3000, 0, 3000}}, {0, -1, 0});
        for (int i = 0; i < 100; ++i) {
            const float x = (i % 10) * 120.0f - 600.0f, z = (i / 10) * 120.0f - 600.0f, h = 40.0f + (i % 7) * 10;
            Face({{x, -h, z}, {x + 40, -h, z}, {x + 40, -h, z + 40}, {x, -h, z + 40}}, {0, -1, 0});
            Face({{x, 0, z + 40}, {x + 40, 0, z + 40}, {x + 40, -h, z + 40}, {x, -h, z + 40}}, {0, 0, 1});
            Face({{x + 40, 0, z}, {x + 40, 0, z + 40}, {x + 40, -h, z + 40}, {x + 40, -h, z}}, {1, 0, 0});
        }
        const RGBColor white{65535, 65535, 65535};
        for (int i = 0; i < kLights; ++i) {
            Objex* group = CreateObject(kGroupObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr,
                                        nullptr, document->itsCurLayer, nullptr);
            group->baseElevation = 150.0f;
            Objex* piece = CreateObject(kRecessedLightObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
            const float x = (i % 5) * 240.0f - 480.0f, z = (i / 5) * 400.0f - 200.0f;
            piece->bounds3D = Float3DRect{0, x - 5, z - 5, 0, x + 5, z + 5};
            piece->param2 = 90.0f;
            piece->param3 = 1.0f;
            AppendChildToObject(piece, group);
            AppendObjectToLayer(group, document->itsCurLayer);
        }
        SetupLights();
        gCurDocument = previous;
        ready = true;
    }
};

ShadowScene& TheShadowScene()
{
    static ShadowScene scene;
    return scene;
}

// The scene, view and document in force while it lives.
class UsingShadowScene {
public:
    explicit UsingShadowScene(ShadowScene& s)
        : document_(gCurDocument, s.document), scene_(gGLPlaneObjects, s.scene), target_(CurrentLiveViewTarget()),
          ground_(RenderGLLot, &NoGround)
    {
        SetLiveViewTarget(&s.view);
    }
    ~UsingShadowScene() { SetLiveViewTarget(target_); }

private:
    ScopedGlobal<DocumentModel*> document_;
    ScopedGlobal<PlaneObjectList> scene_;
    LiveViewTarget* target_;
    ScopedReplacement<void()> ground_;
};

// The state of a pass as the shadow render leaves it before its lights: the
// camera, its depth and the scene positions of its pixels.
void PreparePass()
{
    gRenderOpenGLAntiAlias = 0;
    RenderGLScene();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::copy(viewport, viewport + 4, gCamViewPort);
    glGetDoublev(GL_MODELVIEW_MATRIX, gCamMVMatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, gCamProjMatrix);
    gVPWidth = viewport[2];
    gVPHeight = viewport[3];
    const size_t elements = ShadowBufferElements(gVPWidth, gVPHeight);
    gCamDBuffer = AllocShadowBufferOf<float>(elements);
    gEyeUnProBuf = AllocShadowBufferOf<float>(elements * 3);
    gLightDBuffer = AllocShadowBufferOf<float>(elements);
    gLightMap = AllocShadowBufferOf<float>(elements);
    gLightMapAA = AllocShadowBufferOf<float>(elements);
    gMultiMap = AllocShadowBufferOf<float>(elements);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, gVPWidth, gVPHeight, GL_DEPTH_COMPONENT, GL_FLOAT, gCamDBuffer);
    gFillUnProjectBuffer = 1;
    EnsureEyePositions();
}

void BM_ShadowLightShot(benchmark::State& state)
{
    ShadowScene& s = TheShadowScene();
    if (!s.ready) {
        state.SkipWithError("no OpenGL");
        return;
    }
    UsingShadowScene use(s);
    if (!BeginLiveViewFrame()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    PreparePass();
    for (auto _ : state) {
        RenderLightView(s.document, 150.0f, 0.0f, 100.0f, 90.0f, 0.0f, 0, 90.0f, 1, 1.0f, kRecessedLightObj);
        glFinish();
    }
    FreeAllShadowState();
}
BENCHMARK(BM_ShadowLightShot)->Unit(benchmark::kMillisecond);

// The floor: one depth read-back and one 4 x 4 matrix applied to every
// pixel's scene position by a single thread.
void BM_ShadowLightShotReadBackAndMatrixBaseline(benchmark::State& state)
{
    ShadowScene& s = TheShadowScene();
    if (!s.ready) {
        state.SkipWithError("no OpenGL");
        return;
    }
    UsingShadowScene use(s);
    if (!BeginLiveViewFrame()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    PreparePass();
    const ViewLookup view = MakeViewLookup(gCamMVMatrix, gCamProjMatrix, gCamViewPort);
    // The pass's own viewport: the frame the context gives may be smaller
    // than the view asked for, and the eye positions are made for it.
    const size_t pixels = size_t(gVPWidth) * size_t(gVPHeight);
    std::vector<float> depth(pixels), out(pixels);
    for (auto _ : state) {
        glReadPixels(0, 0, gVPWidth, gVPHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        const double* m = view.matrix;
        for (size_t i = 0; i < out.size(); ++i) {
            const float* p = gEyeUnProBuf + i * 3;
            const double w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
            const double z = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
            out[i] = static_cast<float>(z / w) < depth[i] ? 1.0f : 0.0f;
        }
        benchmark::DoNotOptimize(out.data());
    }
    FreeAllShadowState();
}
BENCHMARK(BM_ShadowLightShotReadBackAndMatrixBaseline)->Unit(benchmark::kMillisecond);

// A whole anti-aliased shadow render of ten lights and the sun at eight
// passes, reported beside the shot.
void BM_ShadowRenderTenLightsAndSunEightPasses(benchmark::State& state)
{
    ShadowScene& s = TheShadowScene();
    if (!s.ready) {
        state.SkipWithError("no OpenGL");
        return;
    }
    UsingShadowScene use(s);
    for (auto _ : state) {
        gRenderOpenGLAntiAlias = 1;
        RefreshGLScene();
        glFinish();
    }
    gRenderOpenGLAntiAlias = 0;
}
BENCHMARK(BM_ShadowRenderTenLightsAndSunEightPasses)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
