// Building the 3D scene appends every surface of the design one at a time and
// cuts every polygon of five vertices or more: appending must stay a small
// constant over copying the vertices, whatever the size of the scene, and
// cutting must stay close to the tessellator's own work. Each benchmark has
// its baseline beside it, measured in the same run; compare the pairs.

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/triangulation.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Document {
    Document() { model = CreateDocumentModel(); }
    ~Document() { DisposeDocumentModel(model); }
    DocumentModel* model;
};

std::vector<PlaneVertex> Quads(int count)
{
    std::vector<PlaneVertex> vertices;
    vertices.reserve(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % 1000) * 20.0f, z = static_cast<float>(i / 1000) * 20.0f;
        vertices.push_back({x, 0, z, 0, 0, 0});
        vertices.push_back({x + 10, 0, z, 10000, 1, 0});
        vertices.push_back({x + 10, 0, z + 10, 0, 1, 1});
        vertices.push_back({x, 0, z + 10, 10000, 0, 1});
    }
    return vertices;
}

Objex* Floor()
{
    const RGBColor white{65535, 65535, 65535};
    return CreateObject(kFloorObj, 1, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr, nullptr,
                        nullptr);
}

// The builders' part, left out of the timing: a plane object per quad, each
// holding its own vertex array.
std::vector<PlaneObject*> QuadSurfaces(const std::vector<PlaneVertex>& quads)
{
    std::vector<PlaneObject*> objects(quads.size() / 4);
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i] = CreatePlaneObject();
        AppendPlane(CopyPlaneVertices(&quads[i * 4], 4), 4, 0.0f, 1.0f, 0.0f, objects[i]);
    }
    return objects;
}

void BM_AppendPlaneObject(benchmark::State& state)
{
    Document document;
    const int count = static_cast<int>(state.range(0));
    const std::vector<PlaneVertex> quads = Quads(count);
    Objex* floor = Floor();
    gBase2DObject = floor;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<PlaneObject*> objects = QuadSurfaces(quads);
        state.ResumeTiming();
        for (PlaneObject* object : objects)
            AppendPlaneObject(object, floor);
        state.PauseTiming();
        DeleteAllRendererObjects();
        state.ResumeTiming();
    }
    gBase2DObject = nullptr;
    DeleteObj(floor);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendPlaneObject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Baseline: the vertex arrays of the same plane objects copied into a vector.
void BM_AppendPlaneObjectBaseline(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<PlaneVertex> quads = Quads(count);
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<PlaneObject*> objects = QuadSurfaces(quads);
        state.ResumeTiming();
        std::vector<PlaneVertex> copy;
        for (const PlaneObject* object : objects) {
            const Plane* polygon = object->firstPlane;
            copy.insert(copy.end(), polygon->vertices, polygon->vertices + polygon->vertexCount);
        }
        benchmark::DoNotOptimize(copy.data());
        state.PauseTiming();
        copy = {};
        for (PlaneObject* object : objects)
            DeletePlaneObject(object);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendPlaneObjectBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr int kConcaveCount = 10000;
constexpr int kConcaveSides = 12;

// A star of six points: a concave 12-gon, shifted for each plane object.
std::vector<PlaneVertex> ConcavePolygon(int index)
{
    std::vector<PlaneVertex> vertices;
    const float cx = static_cast<float>(index % 100) * 300.0f, cz = static_cast<float>(index / 100) * 300.0f;
    for (int i = 0; i < kConcaveSides; ++i) {
        const double a = 2.0 * M_PI * i / kConcaveSides;
        const float r = i % 2 ? 60.0f : 140.0f;
        vertices.push_back({cx + r * static_cast<float>(std::cos(a)), 0.0f, cz + r * static_cast<float>(std::sin(a)),
                            0, 0, 0});
    }
    return vertices;
}

std::vector<PlaneObject*> ConcaveSurfaces()
{
    std::vector<PlaneObject*> objects;
    for (int i = 0; i < kConcaveCount; ++i) {
        const std::vector<PlaneVertex> polygon = ConcavePolygon(i);
        PlaneObject* object = CreatePlaneObject();
        AppendPlane(CopyPlaneVertices(polygon.data(), kConcaveSides), kConcaveSides, 0.0f, 1.0f, 0.0f, object);
        objects.push_back(object);
    }
    return objects;
}

void BM_TriangulateConcave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<PlaneObject*> objects = ConcaveSurfaces();
        state.ResumeTiming();
        for (PlaneObject* object : objects)
            R3DTriangulatePlaneObject(object);
        state.PauseTiming();
        for (PlaneObject* object : objects)
            DeletePlaneObject(object);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kConcaveCount);
}
BENCHMARK(BM_TriangulateConcave)->Unit(benchmark::kMillisecond);

void GLAPIENTRY NoBegin(GLenum) {}
void GLAPIENTRY NoVertex(void*) {}
void GLAPIENTRY NoEnd() {}
void GLAPIENTRY NoEdge(GLboolean) {}
void GLAPIENTRY NoError(GLenum) {}
void GLAPIENTRY NoCombine(GLdouble[3], void*[4], GLfloat[4], void** out) { *out = nullptr; }

// Baseline: one tessellator fed the same contours, with empty callbacks.
void BM_TriangulateConcaveBaseline(benchmark::State& state)
{
    std::vector<std::vector<GLdouble>> contours;
    for (int i = 0; i < kConcaveCount; ++i) {
        std::vector<GLdouble> xyz;
        for (const PlaneVertex& v : ConcavePolygon(i)) {
            xyz.push_back(v.x);
            xyz.push_back(v.y);
            xyz.push_back(v.z);
        }
        contours.push_back(std::move(xyz));
    }
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&NoBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&NoVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&NoEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(&NoEdge));
    gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(&NoError));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(&NoCombine));
    for (auto _ : state) {
        for (std::vector<GLdouble>& xyz : contours) {
            gluTessBeginPolygon(tess, nullptr);
            gluTessBeginContour(tess);
            for (int i = 0; i < kConcaveSides; ++i)
                gluTessVertex(tess, &xyz[static_cast<size_t>(i) * 3], &xyz[static_cast<size_t>(i) * 3]);
            gluTessEndContour(tess);
            gluTessEndPolygon(tess);
        }
    }
    gluDeleteTess(tess);
    state.SetItemsProcessed(state.iterations() * kConcaveCount);
}
BENCHMARK(BM_TriangulateConcaveBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
