// A stepper click in the fireplace tool rebuilds every piece and the scene.
// The build of a peninsula with every component is measured beside its
// baseline: as many objects and points made with the plain model calls and
// the same outlines tessellated by the same scene build. Compare the pair.

#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_state.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A current document with its 3D view shown and a peninsula with every
// component it can carry.
struct PeninsulaDocument {
    PeninsulaDocument()
    {
        model = CreateDocumentModel();
        InstallConstruct3DHooks();
        saved = gShellServices.IsLiveViewVisible;
        gShellServices.IsLiveViewVisible = [] { return true; };
        model->itsDocState->unitSystem = 3;
        gCurFireplace = &record;
        SetPeninsulaFireplaceDefaults(&record);
    }
    ~PeninsulaDocument()
    {
        Clear();
        gCurFireplace = nullptr;
        DisposeDocumentModel(model);
        gShellServices.IsLiveViewVisible = saved;
    }
    void Clear() const
    {
        DeleteAllRendererObjects();
        while (model->itsCurLayer->firstObject)
            DeleteObjItem(model->itsCurLayer->firstObject);
    }
    DocumentModel* model;
    FireplaceState record{};
    bool (*saved)();
};

void BM_PeninsulaRebuild(benchmark::State& state)
{
    PeninsulaDocument document;
    int pieces = 0;
    for (auto _ : state) {
        document.Clear();
        BuildPeninsulaFireplace(false);
    }
    for (Objex* o = document.model->itsCurLayer->firstObject; o; o = o->next)
        ++pieces;
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_PeninsulaRebuild)->Unit(benchmark::kMicrosecond);

struct Outline {
    int16_t type;
    int16_t rings;
    std::vector<Vector3> points;
};

// Baseline: the same outlines as plain objects, and the scene built from them.
void BM_PeninsulaRebuildBaseline(benchmark::State& state)
{
    PeninsulaDocument document;
    BuildPeninsulaFireplace(false);
    std::vector<Outline> outlines;
    for (Objex* o = document.model->itsCurLayer->firstObject; o; o = o->next) {
        Outline outline{o->type, o->ringCount, {}};
        for (Poinz* p = o->firstPoint; p; p = p->next)
            outline.points.push_back(p->position);
        outlines.push_back(std::move(outline));
    }
    Layer* layer = document.model->itsCurLayer;
    const RGBColor white{65535, 65535, 65535};
    for (auto _ : state) {
        document.Clear();
        for (const Outline& outline : outlines) {
            Objex* object = CreateObject(outline.type, 1, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                         nullptr, layer, nullptr);
            AppendObjectToLayer(object, layer);
            for (const Vector3& p : outline.points)
                AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, object), object);
            object->ringCount = outline.rings;
        }
        RenderAllLayers();
    }
    state.counters["pieces"] = static_cast<double>(outlines.size());
}
BENCHMARK(BM_PeninsulaRebuildBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
