// The export tool: 50,000 floors written through the kit as DXF 2004, next to
// the same entities' group-code text formatted straight into a buffer; and
// the export walk of a full page of plan, next to the host's drawing of the
// same plan into a full-HD image.

#include "bench/bench_support.h"
#include "bench/plan_bench_support.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "tools/exdraft/export.h"
#include "tools/exdraft/export_walk.h"
#include "tools/exdraft/replacements.h"
#include "engine/model/type_data.h"
#include "tools/common/cad/velmor_read.h"
#include "tools/common/cad/velmor_services.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr int kFloors = 50000;

// The export tool's walk installed for the scope.
struct ExportSlots {
    ScopedReplacement<int(Layer*, const RECT*, int32_t, const TransformPreview*)> layer{DrawLayer, &ExportDrawLayer};
    ScopedReplacement<void(Objex*, const RECT*, int32_t, const TransformPreview*)> object{DrawObject,
                                                                                        &ExportDrawObject};
    ScopedReplacement<void(float, float, float, float, float, float, uint8_t, Objex*, const Poinz*, const Poinz*)>
        line{DrawLine, &ExportDrawLine};
};

struct Design {
    Design()
    {
        document = CreateDocumentModel();
        gCurDocument = document;
        document->itsDocState->zoom = 1.0f;
        UseTopView();
    }
    ~Design() { DisposeDocumentModel(document); }
    DocumentModel* document;
};

void FillFloors(Layer* layer)
{
    for (int i = 0; i < kFloors; ++i) {
        const float x = static_cast<float>(i % 250) * 60.0f;
        const float z = static_cast<float>(i / 250) * 60.0f;
        Objex* floor = NewPlanObject(kFloorObj, true, {{x, z}, {x + 50, z}, {x + 50, z + 40}, {x, z + 40}});
        floor->ringCount = 1;
        AppendObjectToLayer(floor, layer);
    }
}

void AppendNumber(std::string& out, double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
    out += '\n';
}

void BM_ExdraftExportFloorsDxf2004(benchmark::State& state)
{
    Design design;
    FillFloors(design.document->itsCurLayer);
    ExportSlots walk;
    ExportASDXFFile(false);
    ScratchTmpDir scratch;
    DXFExportParams params;
    params.pszOutputFile = (scratch.folder.path() + QStringLiteral("/floors.dxf")).toStdString();
    params.dScalar = 2.0;
    params.iVersion = 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(Export(&params));
    state.SetItemsProcessed(state.iterations() * kFloors);
    gOutDataBuffer.clear();
}
BENCHMARK(BM_ExdraftExportFloorsDxf2004)->Unit(benchmark::kMillisecond);

// Its first half: the stream read into a kit database, no file.
void BM_ExdraftReadFloorsIntoTheKit(benchmark::State& state)
{
    Design design;
    FillFloors(design.document->itsCurLayer);
    ExportSlots walk;
    ExportASDXFFile(false);
    VelmorServices services;
    for (auto _ : state) {
        auto database = services.createDatabase();
        benchmark::DoNotOptimize(VelmorRead().Read(*database, 2.0));
    }
    state.SetItemsProcessed(state.iterations() * kFloors);
    gOutDataBuffer.clear();
}
BENCHMARK(BM_ExdraftReadFloorsIntoTheKit)->Unit(benchmark::kMillisecond);

// The same closed five-point polylines as group-code text, no file.
void BM_ExdraftFloorsGroupCodeBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::string out;
        out.reserve(std::size_t(kFloors) * 400);
        for (int i = 0; i < kFloors; ++i) {
            const double x = static_cast<double>(i % 250) * 30.0;
            const double y = -static_cast<double>(i / 250) * 30.0;
            out += "0\nLWPOLYLINE\n5\n";
            AppendNumber(out, 100 + i);
            out += "100\nAcDbEntity\n8\nVelmor Layer 1\n62\n7\n100\nAcDbPolyline\n90\n5\n70\n1\n43\n0.0\n";
            const double corners[5][2] = {{0, 0}, {25, 0}, {25, -20}, {0, -20}, {0, 0}};
            for (const auto& c : corners) {
                out += "10\n";
                AppendNumber(out, x + c[0]);
                out += "20\n";
                AppendNumber(out, y + c[1]);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFloors);
}
BENCHMARK(BM_ExdraftFloorsGroupCodeBaseline)->Unit(benchmark::kMillisecond);

// ---- doors and windows, dimensions and plants ----

// 500 walls of five doors and five windows each, 2,000 dimensions and 1,000
// plants, dimensions shown.
void FillOpeningsDesign(Layer* layer)
{
    CurrentDocState()->showDimensions = 1;
    for (int i = 0; i < 500; ++i) {
        const float x = static_cast<float>(i % 25) * 80.0f;
        const float z = static_cast<float>(i / 25) * 50.0f;
        Objex* wall = NewPlanObject(kWallObj, false, {{x, z}, {x + 75, z}}, 4.0f);
        wall->ringCount = 1;
        for (int k = 0; k < 10; ++k) {
            const float from = x + 1.0f + 7.4f * static_cast<float>(k);
            const int16_t type = k % 2 == 0 ? kDoorObj : kWindowObj;
            Objex* opening = NewPlanObject(type, false, {{from, z}, {from + 6.0f, z}});
            auto* record = new AttachmentRecord{};
            record->attachType = type;
            record->style = k % 4 == 0 ? kHingedDoorStyle : kSlidingDoorStyle;
            record->startPoint = wall->firstPoint;
            record->endPoint = wall->firstPoint->next;
            record->width = 6.0f;
            record->swingAngle = 1.5707964f;
            record->swingCode = 4;
            opening->typeData = record;
            AppendChildToObject(opening, wall);
        }
        AppendObjectToLayer(wall, layer);
    }
    for (int i = 0; i < 2000; ++i) {
        const float x = static_cast<float>(i % 40) * 48.0f;
        const float z = 1000.0f + static_cast<float>(i / 40) * 1.5f;
        AppendObjectToLayer(NewPlanObject(kDimensionObj, false, {{x, z}, {x + 45, z}}), layer);
    }
    for (int i = 0; i < 1000; ++i) {
        const float x = static_cast<float>(i % 50) * 38.0f;
        const float z = 1080.0f - 80.0f + static_cast<float>(i / 50) * 3.0f;
        Objex* plant = NewPlanObject(kPlantObj, true, {{x, z}, {x + 30, z}, {x + 30, z + 30}, {x, z + 30}});
        plant->ringCount = 1;
        AppendObjectToLayer(plant, layer);
    }
}

// The export tool's every version for the scope, the host's afterwards.
struct ExdraftVersions {
    ExdraftVersions() { InstallExdraftReplacements(); }
    ~ExdraftVersions() { RestoreExdraftReplacements(); }
};

// ---- the walk against the host's drawing, on each design ----

struct WalkDesign {
    void (*fill)(Layer*);
    // The host draws it as on paper at one to one, so that it draws every
    // plant too (a window would leave out those outside its dirty region).
    bool asOnPaper;
};
// A full page of walls, doors and windows, dimensions and texts.
constexpr WalkDesign kPage{&FillPlanDesign, false};
constexpr WalkDesign kOpeningsDimensionsPlants{&FillOpeningsDesign, true};

void BM_ExdraftWalk(benchmark::State& state, WalkDesign kind)
{
    Design design;
    kind.fill(design.document->itsCurLayer);
    ExdraftVersions versions;
    for (auto _ : state) {
        ExportASDXFFile(false);
        benchmark::DoNotOptimize(gOutDataBuffer.data());
    }
    state.counters["bytes"] = static_cast<double>(gOutDataBuffer.size());
    gOutDataBuffer.clear();
}
BENCHMARK_CAPTURE(BM_ExdraftWalk, OfAPage, kPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExdraftWalk, OfOpeningsDimensionsPlants, kOpeningsDimensionsPlants)
    ->Unit(benchmark::kMillisecond);

void BM_ExdraftHostDrawing(benchmark::State& state, WalkDesign kind)
{
    Design design;
    kind.fill(design.document->itsCurLayer);
    QImage page = NewPage();
    QPainter painter(&page);
    ScopedPlanPainter use(&painter);
    const ScopedGlobal<uint8_t> printing(gPrinting, kind.asOnPaper ? 1 : gPrinting);
    const ScopedGlobal<float> across(gHPrintScale, kind.asOnPaper ? 1.0f : gHPrintScale);
    const ScopedGlobal<float> down(gVPrintScale, kind.asOnPaper ? 1.0f : gVPrintScale);
    for (auto _ : state) {
        DrawAllLayers(design.document->itsLayers, nullptr, 1, nullptr);
        FlushPlanLines();
    }
}
BENCHMARK_CAPTURE(BM_ExdraftHostDrawing, OfThePage, kPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExdraftHostDrawing, OfOpeningsDimensionsPlants, kOpeningsDimensionsPlants)
    ->Unit(benchmark::kMillisecond);

}  // namespace
