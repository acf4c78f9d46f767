// The ground of a large site: the final-quality surface with excavations cut
// out against drawing the same cells as plain arrays, the real-time terrain
// list against the same arrays, and the marking pass over many outlines
// against a plain loop over their pairs.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/gl_context.h"
#include "engine/render/ground_cutouts.h"
#include "engine/render/ground_surface.h"
#include "engine/render/rt_site.h"
#include "engine/render/shading.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr float kHalfSite = 2400.0f;
constexpr float kSpacing = 12.0f;

// A 4800-wide site at spacing 12 (400 x 400 cells) with rolling heights.
struct Site {
    DocumentModel* document = nullptr;
    std::unique_ptr<LiveViewFrameBuffer> frame;

    bool Make(int excavations)
    {
        if (!MakeLiveViewGLContextCurrent())
            return false;
        document = CreateDocumentModel();
        if (!document)
            return false;
        DocState* s = document->itsDocState;
        s->lotBounds = FloatRect{-kHalfSite, -kHalfSite, kHalfSite, kHalfSite};
        s->terrainGridSpacing = kSpacing;
        s->renderStyle = 5;
        s->setting222 = 16;
        s->shadingContrast = 1.0f;
        s->clearViewOpacity = 255;
        s->background3DStyle = 8;
        std::strcpy(s->terrainFilePath, "site.topo");
        SetupLights();
        SetupTopoGrid();
        if (!gTopographyGrid)
            return false;
        for (uint64_t i = 0; i < TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt); ++i)
            gTopographyGrid[i] = 20.0f * std::sin(static_cast<float>(i % 401) * 0.05f);
        for (int i = 0; i < excavations; ++i) {
            const float x = -2000.0f + 700.0f * static_cast<float>(i % 6), z = -2000.0f + 700.0f * (i / 6);
            AddOutline({{x, z}, {x + 250, z}, {x + 250, z + 180}, {x, z + 180}}, 1000 + i);
        }
        frame = std::make_unique<LiveViewFrameBuffer>(256, 256);
        glViewport(0, 0, 256, 256);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kHalfSite, kHalfSite, -kHalfSite, kHalfSite, -10000, 10000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
        return frame->IsValid();
    }

    static void AddOutline(const std::vector<FloatPoint>& ring, uint32_t id)
    {
        Objex* object = CreateObject(kExcavationObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
        object->objectID = id;
        Float3DRect box{0, 1e9f, 1e9f, 0, -1e9f, -1e9f};
        for (const FloatPoint& p : ring) {
            AppendPointToObject(CreatePointAt(p.floatH, 0.0f, p.floatV, object), object);
            box.floatLeft = std::fmin(box.floatLeft, p.floatH);
            box.floatRight = std::fmax(box.floatRight, p.floatH);
            box.floatBack = std::fmin(box.floatBack, p.floatV);
            box.floatFront = std::fmax(box.floatFront, p.floatV);
        }
        object->bounds3D = box;
        AppendObjectToLayer(object, GetLayerFromName("First Floor"));
    }

    ~Site()
    {
        DeleteSiteDisplayLists();
        frame.reset();
        InstallTopoGrid(nullptr, 0, 0);
        if (document)
            DisposeDocumentModel(document);
    }
};

// The same cells as coloured quads in client arrays.
struct CellArrays {
    std::vector<GLfloat> positions;
    std::vector<GLubyte> colors;
    CellArrays()
    {
        const size_t width = static_cast<size_t>(gTopoColumnCnt) + 1;
        for (int32_t r = 0; r < gTopoRowCnt; ++r)
            for (int32_t c = 1; c <= gTopoColumnCnt; ++c)
                for (auto [dc, dr] : {std::pair{-1, 0}, {0, 0}, {0, 1}, {-1, 1}}) {
                    positions.push_back(-kHalfSite + kSpacing * static_cast<float>(c + dc));
                    positions.push_back(gTopographyGrid[static_cast<size_t>(c + dc) + static_cast<size_t>(r + dr) * width]);
                    positions.push_back(kSpacing * static_cast<float>(r + dr) - kHalfSite);
                    for (GLubyte v : {GLubyte(191), GLubyte(191), GLubyte(191), GLubyte(255)})
                        colors.push_back(v);
                }
    }
    void Draw() const
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(positions.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
    }
};

void BM_RenderGLLot(benchmark::State& state)
{
    Site site;
    if (!site.Make(30)) {
        state.SkipWithError("no OpenGL context or site");
        return;
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderGLLot();
        glFinish();
    }
}
BENCHMARK(BM_RenderGLLot)->Unit(benchmark::kMillisecond);

void BM_RenderGLLot_Baseline(benchmark::State& state)
{
    Site site;
    if (!site.Make(30)) {
        state.SkipWithError("no OpenGL context or site");
        return;
    }
    const CellArrays arrays;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        arrays.Draw();
        glFinish();
    }
}
BENCHMARK(BM_RenderGLLot_Baseline)->Unit(benchmark::kMillisecond);

void BM_RTRenderGLLotList(benchmark::State& state)
{
    Site site;
    if (!site.Make(30)) {
        state.SkipWithError("no OpenGL context or site");
        return;
    }
    RTRenderGLLot();  // compiles the list
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RTRenderGLLot();
        glFinish();
    }
}
BENCHMARK(BM_RTRenderGLLotList)->Unit(benchmark::kMillisecond);

// 200 outlines of 50 points on a 20 x 10 raster, none touching.
void MakeOutlines()
{
    for (int i = 0; i < 200; ++i) {
        const float cx = -2300.0f + 230.0f * static_cast<float>(i % 20), cz = -2300.0f + 460.0f * (i / 20);
        std::vector<FloatPoint> ring;
        for (int k = 0; k < 50; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / 50.0f;
            ring.push_back({cx + 100.0f * std::cos(angle), cz + 100.0f * std::sin(angle)});
        }
        Site::AddOutline(ring, 5000 + i);
    }
}

void BM_FindIntersectingTopoCutouts(benchmark::State& state)
{
    Site site;
    if (!site.Make(0)) {
        state.SkipWithError("no OpenGL context or site");
        return;
    }
    MakeOutlines();
    for (auto _ : state) {
        FindIntersectingTopoCutouts();
        ResetIntersectingFlags();
    }
}
BENCHMARK(BM_FindIntersectingTopoCutouts)->Unit(benchmark::kMicrosecond);

// Every pair's boxes, and every outline's segments against each other once.
void BM_FindIntersectingTopoCutouts_Baseline(benchmark::State& state)
{
    Site site;
    if (!site.Make(0)) {
        state.SkipWithError("no OpenGL context or site");
        return;
    }
    MakeOutlines();
    std::vector<Objex*> outlines;
    for (Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next)
        outlines.push_back(o);
    for (auto _ : state) {
        int touching = 0;
        for (Objex* a : outlines) {
            std::vector<FloatPoint> ring;
            for (Poinz* p = a->firstPoint; p; p = p->next)
                ring.push_back({p->position.x, p->position.z});
            for (size_t i = 0; i < ring.size(); ++i)
                for (size_t j = i + 2; j < ring.size(); ++j)
                    touching += DoSegmentsCross(ring[i], ring[i + 1], ring[j], ring[(j + 1) % ring.size()]);
            for (Objex* b : outlines)
                touching += a != b && DoBoundsTouch(a->bounds3D, b->bounds3D);
        }
        benchmark::DoNotOptimize(touching);
    }
}
BENCHMARK(BM_FindIntersectingTopoCutouts_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
