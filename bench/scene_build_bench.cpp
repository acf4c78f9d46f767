// Opening a design, an undo or a change of floor rebuilds the whole scene; a
// drag rebuilds one object per mouse move. The whole rebuild must stay close
// to the tessellation it cannot avoid, and one object's rebuild must not
// grow with the scene around it. Each benchmark has its baseline beside it,
// measured in the same run; compare the pairs.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kPieces = 5000;
constexpr int kSides = 12;

// A current document whose 3D panel is shown, freed with everything on it.
struct ShownDocument {
    ShownDocument()
    {
        model = CreateDocumentModel();
        InstallConstruct3DHooks();
        saved = gShellServices.IsLiveViewVisible;
        gShellServices.IsLiveViewVisible = [] { return true; };
    }
    ~ShownDocument()
    {
        DeleteAllRendererObjects();
        DisposeDocumentModel(model);
        gShellServices.IsLiveViewVisible = saved;
    }
    DocumentModel* model;
    bool (*saved)();
};

// A star of six points, a concave 12-gon, shifted for each piece.
std::vector<Vector3> Star(int index)
{
    std::vector<Vector3> ring;
    const float cx = static_cast<float>(index % 100) * 300.0f, cz = static_cast<float>(index / 100) * 300.0f;
    for (int i = 0; i < kSides; ++i) {
        const double a = 2.0 * M_PI * i / kSides;
        const float r = i % 2 ? 60.0f : 140.0f;
        ring.push_back({cx + r * static_cast<float>(std::cos(a)), 0.0f, cz + r * static_cast<float>(std::sin(a))});
    }
    return ring;
}

Objex* AddObject(int16_t type, const std::vector<std::vector<Vector3>>& rings, Layer* layer)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* object = CreateObject(type, 1, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
    for (const auto& ring : rings)
        for (const Vector3& p : ring)
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, object), object);
    object->ringCount = static_cast<int16_t>(rings.size());
    if (layer)
        AppendObjectToLayer(object, layer);
    return object;
}

void BM_RenderAllLayers(benchmark::State& state)
{
    ShownDocument document;
    Layer* floor = GetLayerFromName("First Floor");
    for (int i = 0; i < kPieces; ++i)
        AddObject(kClosedPolygonObj, {Star(i)}, floor);
    for (auto _ : state)
        RenderAllLayers();
    state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_RenderAllLayers)->Unit(benchmark::kMillisecond);

std::vector<GLdouble>* sTriangles = nullptr;
void GLAPIENTRY KeepVertex(void* data)
{
    const auto* xyz = static_cast<const GLdouble*>(data);
    sTriangles->insert(sTriangles->end(), xyz, xyz + 3);
}
void GLAPIENTRY NoBegin(GLenum) {}
void GLAPIENTRY NoEnd() {}
void GLAPIENTRY NoEdge(GLboolean) {}

// Baseline: one tessellator cuts the same polygons into triangles, kept in a
// vector, with nothing else around it.
void BM_RenderAllLayersBaseline(benchmark::State& state)
{
    std::vector<std::vector<GLdouble>> contours;
    for (int i = 0; i < kPieces; ++i) {
        std::vector<GLdouble> xyz;
        for (const Vector3& p : Star(i)) {
            xyz.push_back(p.x);
            xyz.push_back(p.y);
            xyz.push_back(p.z);
        }
        contours.push_back(std::move(xyz));
    }
    std::vector<GLdouble> triangles;
    sTriangles = &triangles;
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&NoBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&KeepVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&NoEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(&NoEdge));
    for (auto _ : state) {
        triangles.clear();
        for (std::vector<GLdouble>& xyz : contours) {
            gluTessBeginPolygon(tess, nullptr);
            gluTessBeginContour(tess);
            for (int i = 0; i < kSides; ++i)
                gluTessVertex(tess, &xyz[static_cast<size_t>(i) * 3], &xyz[static_cast<size_t>(i) * 3]);
            gluTessEndContour(tess);
            gluTessEndPolygon(tess);
        }
        benchmark::DoNotOptimize(triangles.data());
    }
    gluDeleteTess(tess);
    sTriangles = nullptr;
    state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_RenderAllLayersBaseline)->Unit(benchmark::kMillisecond);

// One wall, its outline and a solid of eight faces, rebuilt in a scene that
// holds the given number of other plane objects (two per floor).
void BM_ReRenderObject(benchmark::State& state)
{
    ShownDocument document;
    Layer* floor = GetLayerFromName("First Floor");
    for (int i = 0; i < state.range(0) / 2; ++i)
        AddObject(kFloorObj, {Star(i)}, floor);
    std::vector<Vector3> outline, bottom, top;
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * M_PI * i / 8;
        const Vector3 p{500.0f * static_cast<float>(std::cos(a)), 0.0f, 500.0f * static_cast<float>(std::sin(a))};
        outline.push_back(p);
        bottom.push_back(p);
        top.push_back({p.x, -192.0f, p.z});
    }
    Objex* wall = AddObject(kWallObj, {outline}, floor);
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        p->startHeight = 96.0f;
    Objex* solid = AddObject(kSolidObj, {bottom, top}, nullptr);
    solid->sourceObject = wall;
    wall->typeData = solid;
    RenderAllLayers();
    for (auto _ : state)
        ReRenderObject(wall);
    state.counters["scene"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ReRenderObject)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
