// Placing a skylight runs the fit test on every mouse move, so finding the
// roof face that takes it must cost little more than building and testing
// the same integer regions by hand. Baseline: those regions and tests,
// measured in the same run.

#include "engine/construct3d/roofs.h"
#include "engine/construct3d/skylights.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"

#include <QPolygon>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <array>
#include <new>

namespace {

constexpr int kRoofs = 100;
constexpr int kSkylightsPerRoof = 5;

Objex* Outline(int16_t type, float x0, float z0, float x1, float z1)
{
    Objex* object = CreateObject(type, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    for (const auto& [x, z] : std::array<std::pair<float, float>, 4>{{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}})
        AppendPointToObject(CreatePointAt(x, 0, z, object), object);
    return object;
}

// A layer of gable roofs in a grid, each with five skylights along one slope;
// the query outline fits on the other slope of the last roof.
struct Design {
    Design()
    {
        ResetEngineGlobals();
        model = CreateDocumentModel();
        model->itsDocState->drawingScale = 36.0f;
        model->itsDocState->worldUnitCode = 1;
        Layer* layer = model->itsCurLayer;
        float x = 0.0f, z = 0.0f;
        for (int i = 0; i < kRoofs; ++i) {
            x = static_cast<float>(i % 10) * 300.0f;
            z = static_cast<float>(i / 10) * 200.0f;
            Objex* roof = Outline(kRoofObj, x, z, x + 200, z + 100);
            roof->textureID = kGableRoof;
            roof->penWidth = 12.0f;
            AppendObjectToLayer(roof, layer);
            Construct3DRoof(roof);
            for (int k = 0; k < kSkylightsPerRoof; ++k) {
                const float left = x + 10.0f + 38.0f * static_cast<float>(k);
                Objex* skylight = Outline(kSkylightObj, left, z + 10, left + 30, z + 40);
                auto* record = new (std::nothrow) RoofAttachmentRecord();
                record->attachType = kSkylightObj;
                record->style = kRectangularSkylight;
                record->extraLong = kRoofSlopeP0P1;
                record->host = skylight;
                skylight->typeData = record;
                AppendChildToObject(skylight, roof);
            }
        }
        query = {Vector3{x + 80, 0, z + 60}, {x + 110, 0, z + 60}, {x + 110, 0, z + 90}, {x + 80, 0, z + 90}};
    }
    ~Design()
    {
        DisposeDocumentModel(model);
        ResetEngineGlobals();
    }

    DocumentModel* model = nullptr;
    std::array<Vector3, 4> query{};
};

QRegion Region(const Poinz* first)
{
    QPolygon polygon;
    for (const Poinz* p = first; p; p = p->next)
        polygon << QPoint(static_cast<int>(p->position.x), static_cast<int>(p->position.z));
    return QRegion(polygon, Qt::OddEvenFill);
}

void BM_FindSkylightRoofPanel(benchmark::State& state)
{
    Design design;
    for (auto _ : state) {
        Objex* face = nullptr;
        benchmark::DoNotOptimize(FindSkylightRoofPanel(design.query.data(), 4, 0, 0, &face));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindSkylightRoofPanel)->Unit(benchmark::kMicrosecond);

// The same regions and tests written out: every top face's region against the
// query, and every skylight's region of a roof whose face took it.
void BM_FindSkylightRoofPanelBaseline(benchmark::State& state)
{
    Design design;
    for (auto _ : state) {
        QPolygon polygon;
        for (const Vector3& p : design.query)
            polygon << QPoint(static_cast<int>(p.x), static_cast<int>(p.z));
        const QRegion query(polygon, Qt::OddEvenFill);
        Objex* found = nullptr;
        for (Objex* roof = design.model->itsCurLayer->firstObject; roof; roof = roof->next) {
            bool within = false;
            for (Objex* f = static_cast<Objex*>(roof->typeData); f; f = f->next) {
                if (f->type != kRoofFace32Obj)
                    continue;
                const QRegion region = Region(f->firstPoint);
                within = within || region.united(query) == region;
            }
            if (!within)
                continue;
            bool overlaps = false;
            for (Objex* child = roof->firstChild; child; child = child->next)
                overlaps = overlaps || Region(child->firstPoint).intersects(query);
            if (!overlaps)
                found = roof;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindSkylightRoofPanelBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
