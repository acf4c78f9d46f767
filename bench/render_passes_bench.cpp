// The scene walks over a large house: 2,000 walls (two faces and a top
// each) with 300 window holes, with and without a trim on each holed face.
// Every interaction frame calls the compiled real-time list and every
// anti-aliasing pass repeats the final walk, so both are timed against drawing
// the same triangles from one client array with glDrawArrays; the grid planes'
// shading of a 200 x 200 grid is timed against a plain 5 x 5 box filter over an
// array of the same size.
//
// Arguments: the frame's width and height (256 x 256, and 600 x 480, about the
// 3D view in the panel's first 640 x 520 frame), then 1 when the holed faces
// carry a trim (which their holes cut through the stencil) and 0 when not.

#include "engine/construct3d/plane_records.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/render/gl_context.h"
#include "engine/render/grid_planes.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/render_passes.h"
#include "engine/render/shading.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kWalls = 2000;
constexpr int kOpenings = 300;
constexpr int kGrid = 200;

struct House {
    DocumentModel* document = nullptr;
    std::unique_ptr<LiveViewFrameBuffer> frame;
    std::vector<Objex> walls = std::vector<Objex>(kWalls);
    PlaneObjectList scene;
    std::vector<GLfloat> positions;
    std::vector<GLubyte> colors;

    bool Make(const benchmark::State& state)
    {
        const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
        const bool trims = state.range(2) != 0;
        if (!MakeLiveViewGLContextCurrent())
            return false;
        InstallRenderHooks();
        document = CreateDocumentModel();
        if (!document)
            return false;
        DocState* s = document->itsDocState;
        s->renderStyle = 5;
        s->setting222 = 0;
        s->shadingContrast = 1.0f;
        s->clearViewOpacity = 255;
        s->background3DStyle = 8;
        s->cameraMode = 2;
        SetupLights();
        Layer* floor = GetLayerFromName("First Floor");
        for (int i = 0; i < kWalls; ++i) {
            Objex& wall = walls[static_cast<size_t>(i)];
            wall.type = kWallObj;
            wall.layer = floor;
            // Walls on a 50 x 40 grid, 96 high, 6 thick, 100 long.
            const float x = static_cast<float>(i % 50) * 120.0f - 3000.0f;
            const float z = static_cast<float>(i / 50) * 120.0f - 2400.0f;
            PlaneObject* front = Face(wall, {x, 0, z}, {x + 100, 0, z}, {x + 100, -96, z}, {x, -96, z});
            Face(wall, {x, 0, z + 6}, {x + 100, 0, z + 6}, {x + 100, -96, z + 6}, {x, -96, z + 6});
            Face(wall, {x, -96, z}, {x + 100, -96, z}, {x + 100, -96, z + 6}, {x, -96, z + 6});
            if (i < kOpenings) {
                front->childPlanes = Piece(wall, 61, {x + 30, -30, z}, {x + 70, -30, z}, {x + 70, -70, z},
                                           {x + 30, -70, z});
                if (trims)
                    front->attachmentPlanes = Piece(wall, 1, {x + 26, -26, z - 1}, {x + 74, -26, z - 1},
                                                    {x + 74, -30, z - 1}, {x + 26, -30, z - 1});
            }
        }
        frame = std::make_unique<LiveViewFrameBuffer>(width, height);
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double aspect = static_cast<double>(width) / height;
        glOrtho(-3200 * aspect, 3200 * aspect, -3200, 3200, -10000, 10000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glShadeModel(GL_SMOOTH);
        return frame->IsValid();
    }

    PlaneObject* Piece(Objex& wall, int16_t code, Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        PlaneObject* object = CreatePlaneObject();
        auto* v = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * 4));
        v[0] = {a.x, a.y, a.z, 0, 0, 0};
        v[1] = {b.x, b.y, b.z, 0, 1, 0};
        v[2] = {c.x, c.y, c.z, 0, 1, 1};
        v[3] = {d.x, d.y, d.z, 0, 0, 1};
        AppendPlane(v, 4, 0.0f, 0.0f, 1.0f, object);
        object->faceColor = RGBColor{60000, 50000, 40000};
        object->surfaceCode = code;
        object->baseObject = object->actualObject = object->ownerObject = &wall;
        object->actualType = kWallObj;
        for (int t : {0, 1, 2, 0, 2, 3}) {
            positions.insert(positions.end(), {v[t].x, -v[t].y, v[t].z});
            colors.insert(colors.end(), {GLubyte(200), GLubyte(180), GLubyte(150), GLubyte(255)});
        }
        return object;
    }

    PlaneObject* Face(Objex& wall, Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        PlaneObject* object = Piece(wall, 8, a, b, c, d);
        LinkPlaneObject(scene, object);
        return object;
    }

    void DrawArrays() const
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
    }

    static void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }

    ~House()
    {
        gRenderHooks.DeleteSceneDisplayList();
        DeletePlaneObjectChain(scene.first);
        frame.reset();
        if (document)
            DisposeDocumentModel(document);
    }
};

void HouseArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"width", "height", "trims"});
    for (const auto& [width, height] : {std::pair{256, 256}, std::pair{600, 480}})
        for (int trims : {1, 0})
            b->Args({width, height, trims});
}

void BM_RealTimeSecondFrame(benchmark::State& state)
{
    House house;
    if (!house.Make(state)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    RealTimeRenderGLPlaneObjects(house.scene.first);
    for (auto _ : state) {
        House::Clear();
        RealTimeRenderGLPlaneObjects(house.scene.first);
        glFinish();
    }
}
BENCHMARK(BM_RealTimeSecondFrame)->Apply(HouseArguments)->Unit(benchmark::kMillisecond);

void BM_RenderGLPlaneObjectsPass(benchmark::State& state)
{
    House house;
    if (!house.Make(state)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state) {
        House::Clear();
        RenderGLPlaneObjects(house.scene.first);
        glFinish();
    }
}
BENCHMARK(BM_RenderGLPlaneObjectsPass)->Apply(HouseArguments)->Unit(benchmark::kMillisecond);

// The baseline of both walks: the same triangles in one call.
void BM_SceneTriangles_Baseline(benchmark::State& state)
{
    House house;
    if (!house.Make(state)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state) {
        House::Clear();
        house.DrawArrays();
        glFinish();
    }
}
BENCHMARK(BM_SceneTriangles_Baseline)->Apply(HouseArguments)->Unit(benchmark::kMillisecond);

struct Grid {
    Objex object{};
    Grid()
    {
        object.type = kSolidObj;
        object.subtype = kGridPlaneSubtype;
        object.optionFlags = kGrid;
        object.optionValue = kGrid;
        object.param1 = object.param2 = 12.0f;
        for (int r = 0; r <= kGrid; ++r)
            for (int c = 0; c <= kGrid; ++c)
                AppendPointToObject(CreatePointAt(c * 12.0f, 20.0f * std::sin(c * 0.1f) * std::cos(r * 0.07f),
                                                  r * 12.0f, &object),
                                    &object);
    }
    ~Grid()
    {
        for (Poinz* p = object.firstPoint; p;) {
            Poinz* next = p->next;
            DisposePoint(p);
            p = next;
        }
    }
};

void BM_GridPlaneShading(benchmark::State& state)
{
    DocumentModel* document = CreateDocumentModel();
    document->itsDocState->shadingContrast = 1.0f;
    document->itsDocState->lightIntensity = 30000.0f;
    SetupLights();
    Grid grid;
    std::vector<RGBColor> colors(size_t(kGrid + 1) * (kGrid + 1));
    for (auto _ : state) {
        SetUpGridPlaneShadingAndTextureList(colors.data(), RGBColor{50000, 40000, 30000}, 0, ShortPoint{100, 100},
                                            12.0f * kGrid, 12.0f * kGrid, kGrid, kGrid, 12.0f, 12.0f, &grid.object);
        benchmark::DoNotOptimize(colors.data());
    }
    DisposeDocumentModel(document);
}
BENCHMARK(BM_GridPlaneShading)->Unit(benchmark::kMillisecond);

void BM_GridPlaneShading_Baseline(benchmark::State& state)
{
    const size_t width = kGrid + 1;
    std::vector<uint8_t> values(width * width);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>(i * 7);
    std::vector<RGBColor> out(values.size());
    for (auto _ : state) {
        for (size_t r = 0; r < width; ++r) {
            for (size_t c = 0; c < width; ++c) {
                int sum = 0, count = 0;
                for (int dr = -2; dr <= 2; ++dr)
                    for (int dc = -2; dc <= 2; ++dc) {
                        const long rr = long(r) + dr, cc = long(c) + dc;
                        if (rr < 0 || cc < 0 || rr >= long(width) || cc >= long(width))
                            continue;
                        sum += values[size_t(rr) * width + size_t(cc)];
                        ++count;
                    }
                const uint16_t v = static_cast<uint16_t>(sum / count * 257);
                out[r * width + c] = {v, v, v};
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_GridPlaneShading_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
