// A site and ceiling plan: curved decks, slanted trays, domes, wall
// components, plants and curved detail shapes drawn through DrawAllLayers,
// next to the same lines, paths and texts drawn straight with QPainter.

#include "bench/plan_bench_support.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/component_plan_symbols.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

namespace {

constexpr int kDecks = 200;
constexpr int kTrays = 100;
constexpr int kDomes = 100;
constexpr int kComponents = 300;
constexpr int kPlants = 500;
constexpr int kDetailCurves = 200;
constexpr int kObjects = kDecks + kTrays + kDomes + kComponents + kPlants + kDetailCurves;

struct Corner {
    float x;
    float z;
    Vector3 out{};
    Vector3 in{};
};

Objex* NewObject(int16_t type, bool closed, std::initializer_list<Corner> points)
{
    const RGBColor black;
    const FloatRect noBounds;
    Objex* object = CreateObject(type, closed ? 1 : 0, 1, black, black, 1.0f, 6, 0, noBounds, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    for (const Corner& c : points) {
        AppendPointToObject(CreatePoint(0, 0, 0, c.in.x, c.in.y, c.in.z, c.x, 0.0f, c.z, c.out.x, c.out.y,
                                        c.out.z, 0, 0, 0, nullptr),
                            object);
    }
    object->ringCount = 1;
    object->planBits = 2;
    return object;
}

// Where the n-th object of a grid of cells 48 wide and 40 high lands.
Corner Cell(int n)
{
    return {8.0f + 48.0f * static_cast<float>(n % 39), 8.0f + 40.0f * static_cast<float>((n / 39) % 26)};
}

class SitePlan : public PlanView {
public:
    SitePlan()
    {
        document = CreateDocumentModel();
        DocState* settings = document->itsDocState;
        settings->zoom = 1.0f;
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        settings->visiblePlans = 2;
        settings->showDimensions = 1;
        settings->splineSteps = 10;
        Layer* layer = document->itsCurLayer;
        int n = 0;
        for (int i = 0; i < kDecks; ++i, ++n) {
            const Corner c = Cell(n);
            AppendObjectToLayer(NewObject(kDeckObj, true,
                                          {{c.x, c.z, {40, 0, -20}}, {c.x + 40, c.z, {}, {40, 0, 20}},
                                           {c.x + 40, c.z + 30}, {c.x, c.z + 30}}),
                                layer);
        }
        for (int i = 0; i < kTrays + kDomes; ++i, ++n) {
            const Corner c = Cell(n);
            Objex* ceiling = NewObject(kCeilingObj, true, {{c.x, c.z}, {c.x + 40, c.z}, {c.x + 40, c.z + 30}, {c.x, c.z + 30}});
            ceiling->subtype = i < kTrays ? 3 : 181;
            ceiling->param3 = 4.0f;
            ceiling->plantAge = 1.0f;
            AppendObjectToLayer(ceiling, layer);
        }
        // Components hang on walls, ten to a wall.
        symbol = NewObject(kLineObj, false, {{-10, 0}, {10, 0}});
        entry = NewObject(96, false, {});
        AppendChildToObject(symbol, entry);
        SetSymbol2DList(&entry);
        for (int w = 0; w < kComponents / 10; ++w) {
            const Corner c = Cell(n + w * 4);
            Objex* wall = NewObject(kWallObj, false, {{c.x, c.z}, {c.x + 180, c.z}});
            wall->penWidth = 6.0f;
            Objex* figure = NewObject(kClosedPolygonObj, true, {{c.x, c.z - 3}, {c.x + 180, c.z - 3}, {c.x + 180, c.z + 3}, {c.x, c.z + 3}});
            figure->subtype = 140;
            figure->sourceObject = wall;
            wall->typeData = figure;
            for (int k = 0; k < 10; ++k) {
                const float at = 2.0f + 17.0f * static_cast<float>(k);
                Objex* component = NewObject(kComponentObj, false, {{c.x + at, c.z}, {c.x + at + 16, c.z}});
                component->subtype = 96;
                auto* record = new (std::nothrow) AttachmentRecord{};
                record->attachType = kComponentObj;
                record->startPoint = wall->firstPoint;
                record->endPoint = wall->firstPoint->next;
                record->startDistance = at;
                record->width = 16.0f;
                record->height = 10.0f;
                component->typeData = record;
                AppendChildToObject(component, wall);
            }
            AppendObjectToLayer(wall, layer);
        }
        n += kComponents / 10 * 4;
        for (int i = 0; i < kPlants; ++i, ++n) {
            const Corner c = Cell(n);
            AppendObjectToLayer(NewObject(kPlantObj, true, {{c.x, c.z}, {c.x + 30, c.z}, {c.x + 30, c.z + 30}, {c.x, c.z + 30}}),
                                layer);
        }
        for (int i = 0; i < kDetailCurves; ++i, ++n) {
            const Corner c = Cell(n);
            Objex* curve = NewObject(kDetailShapeObj, false, {{c.x, c.z, {60, 0, 0}}, {c.x + 40, c.z + 30, {}, {0, 0, 60}}});
            curve->subtype = 2;
            AppendObjectToLayer(curve, layer);
        }
        UseTopView();
        SetCurrentPlanView(this);
    }
    ~SitePlan() override
    {
        SetCurrentPlanView(nullptr);
        SetSymbol2DList(nullptr);
        DisposeDocumentModel(document);
        DeleteObj(entry);
    }
    QDVDynamicDrawEngine* dynamicDrawEngine() override { return view.dynamicDrawEngine(); }
    bool needsToDrawRect(const QRectF&) override { return true; }
    const QImage* traceImage() override { return nullptr; }
    Base2DView* documentView() override { return &view; }

    void Draw(QPainter* painter)
    {
        ScopedPlanPainter use(painter);
        DrawAllLayers(document->itsLayers, nullptr, 1, nullptr);
    }

    DocumentModel* document;
    Objex* symbol = nullptr;
    Objex* entry = nullptr;
    Base2DView view{QRectF(0, 0, 1920, 1080)};
};

void BM_DrawSiteAndCeilingSymbols(benchmark::State& state)
{
    SitePlan plan;
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (auto _ : state)
        plan.Draw(&painter);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DrawSiteAndCeilingSymbols)->Unit(benchmark::kMillisecond);

void BM_SameSitePlanStraightWithQPainter(benchmark::State& state)
{
    SitePlan plan;
    const PaintRecording recording([&](QPainter* painter) { plan.Draw(painter); });
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (auto _ : state)
        recording.Replay(painter);
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["calls"] = static_cast<double>(recording.CallCount());
}
BENCHMARK(BM_SameSitePlanStraightWithQPainter)->Unit(benchmark::kMillisecond);

}  // namespace
