// The scale-model template tool: every wall template of a design of 300
// wall segments printed to PDF (in memory), next to the same faces' hatched
// polygons drawn straight with QPainter into a QPdfWriter, a page each.

#include "bench/construct_bench_support.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/shell_services.h"
#include "engine/openings3d/wall_faces.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/template_printing.h"
#include "tools/solidane/templates.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kRooms = 75;  // four segments each

// 75 closed rooms of four walls 96 high, numbered and built with their
// template faces.
struct TemplateDesign {
    TemplateDesign()
        : faces(WallFaceMaterialsTaken, &SolidaneWallFaceMaterialsTaken),
          shown(gShellServices.IsLiveViewVisible, +[] { return true; })
    {
        InstallOpenings3DHooks();
        ResetTemplateCounter();
        gMaterialThickness = 18.0f;
        gCurDocument->itsDocState->planScaleIndex = 9;
        for (int i = 0; i < kRooms; ++i) {
            const float x = static_cast<float>(i % 15) * 400.0f;
            const float z = static_cast<float>(i / 15) * 300.0f;
            const auto at = [](float px, float pz) { return PathPoint{Vector3{px, 0, pz}, {}, {}}; };
            Objex* wall = PathObject(kWallObj, true, {at(x, z), at(x + 240, z), at(x + 240, z + 160), at(x, z + 160)});
            wall->penWidth = 6.0f;
            for (Poinz* p = wall->firstPoint; p; p = p->next)
                p->startHeight = 96.0f;
            NumberTemplates(wall);
        }
        AdjustWallMaterialThickness();
    }
    ~TemplateDesign() { DeleteAllRendererObjects(); }
    InchDocument document;
    ScopedReplacement<void(PlaneObject*, const Poinz*)> faces;
    ScopedGlobal<bool (*)()> shown;
};

std::unique_ptr<QPdfWriter> Writer(QBuffer* buffer)
{
    auto writer = std::make_unique<QPdfWriter>(buffer);
    writer->setPageSize(QPageSize(QPageSize::Letter));
    writer->setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    return writer;
}

void BM_SolidaneAllWallTemplatesToPdf(benchmark::State& state)
{
    TemplateDesign design;
    std::size_t bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            auto writer = Writer(&buffer);
            if (PrintSLNAllWallTemplates(writer.get()) != PrintOutcome::kPrinted)
                state.SkipWithError("nothing printed");
        }
        bytes = static_cast<std::size_t>(buffer.size());
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SolidaneAllWallTemplatesToPdf)->Unit(benchmark::kMillisecond);

// The same faces' polygons, a page per segment, hatched over white and
// outlined, with nothing else: what the print costs at least.
void BM_SolidaneHatchedFacesStraightToPdf(benchmark::State& state)
{
    TemplateDesign design;
    std::vector<std::vector<QPolygonF>> pages(static_cast<std::size_t>(gTemplateCounter));
    for (PlaneObject* face = gGLPlaneObjects.first; face; face = face->next) {
        const int32_t id = face->faceMaterial.textureID;
        if (face->planeKind != kWallFacePlane || id < kFirstTemplateID || id >= gTemplateCounter)
            continue;
        for (const Plane* plane = face->firstPlane; plane; plane = plane->next) {
            QPolygonF polygon;
            for (int32_t i = 0; i < plane->vertexCount; ++i)
                polygon << QPointF(plane->vertices[i].x * 0.75 + plane->vertices[i].z * 0.75,
                                   plane->vertices[i].y * 0.75 + 100);
            pages[static_cast<std::size_t>(id)].push_back(polygon);
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        auto writer = Writer(&buffer);
        QPainter painter(writer.get());
        painter.scale(writer->logicalDpiX() / 72.0, writer->logicalDpiX() / 72.0);
        bool first = true;
        for (const std::vector<QPolygonF>& page : pages) {
            if (page.empty())
                continue;
            if (!first)
                writer->newPage();
            first = false;
            for (const QPolygonF& polygon : page) {
                QPainterPath path;
                path.addPolygon(polygon);
                path.closeSubpath();
                painter.fillPath(path, Qt::white);
                painter.fillPath(path, QBrush(Qt::black, Qt::BDiagPattern));
                painter.strokePath(path, QPen(Qt::black, 1));
            }
        }
        painter.end();
        bytes = static_cast<std::size_t>(buffer.size());
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SolidaneHatchedFacesStraightToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
