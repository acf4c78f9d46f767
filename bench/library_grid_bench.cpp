// The preview grid's cache of a generated category of 682 plants (pictures on
// black, no previews, so each is read, its background replaced and scaled at
// once) must stay within 1.3 times reading and scaling the same pictures with
// QImage; one paint of the grid within 1.5 times drawing its cached images
// with drawImage. Each pair runs over the same files in the same run;
// compare the pair.

#include "engine/model/document.h"
#include "shell/library/content_category_item.h"
#include "shell/library/content_view.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPlants = 682;
constexpr int kSide = 70;  // the default cell

// 682 plant pictures of 128 points on black, each a little different.
struct PlantFolder {
    QTemporaryDir dir;
    std::vector<std::string> paths;
    PlantFolder()
    {
        for (int n = 1; n <= kPlants; ++n) {
            QImage image(128, 128, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(40 + n % 120, 140, 50));
            painter.drawEllipse(QRectF(20, 10 + n % 20, 88, 80));
            painter.setBrush(QColor(110, 75, 40));
            painter.drawRect(QRectF(58, 88, 12, 36));
            painter.end();
            paths.push_back(dir.path().toStdString() + "/SHRUB" + std::to_string(n) + ".QTX");
            image.save(QString::fromStdString(paths.back()), "PNG");
        }
    }
};

PlantFolder& Plants()
{
    static PlantFolder folder;
    return folder;
}

std::unique_ptr<ContentCategoryItem> Shrubs()
{
    auto item = std::make_unique<ContentCategoryItem>("Shrubs", nullptr, nullptr, kPlantsCategory, 21);
    int32_t n = 0;
    for (const std::string& path : Plants().paths) {
        ++n;
        item->addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
            nullptr, "SHRUB.QTI", path.c_str(), ("Shrub " + std::to_string(n)).c_str(), 5000 + n, n, kBuiltInPlantEntry);
    }
    return item;
}

// A document for the grid to draw in, and the grid in a panel-sized area.
struct Grid {
    DocumentModel* model = CreateDocumentModel();
    QWidget area;
    ContentView* view = new ContentView(&area);
    std::unique_ptr<ContentCategoryItem> shrubs = Shrubs();
    Grid()
    {
        area.resize(230, 700);
        view->invalidateCacheAndSetNewSource(shrubs.get());
    }
    ~Grid() { DisposeDocumentModel(model); }
};

void BM_GridCachePlantCategory(benchmark::State& state)
{
    Grid grid;
    for (auto _ : state) {
        grid.view->rebuildPreviewCache();
        benchmark::DoNotOptimize(grid.view->previewImage(kPlants - 1));
    }
    if (!grid.view->previewImage(kPlants - 1))
        state.SkipWithError("a picture was not read");
}
BENCHMARK(BM_GridCachePlantCategory)->Unit(benchmark::kMillisecond);

void BM_GridCachePlantCategoryBaselineQImage(benchmark::State& state)
{
    const std::vector<std::string>& paths = Plants().paths;
    for (auto _ : state) {
        std::vector<QImage> images;
        images.reserve(paths.size());
        for (const std::string& path : paths)
            images.push_back(
                QImage(QString::fromStdString(path)).scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        benchmark::DoNotOptimize(images.back());
    }
}
BENCHMARK(BM_GridCachePlantCategoryBaselineQImage)->Unit(benchmark::kMillisecond);

// The visible area: 3 columns by 10 rows of the category.
void BM_GridPaint(benchmark::State& state)
{
    Grid grid;
    grid.shrubs->setSelectionIndex(state.range(0));
    grid.view->rebuildPreviewCache();
    QImage target(230, 700, QImage::Format_RGB32);
    const QRect visible(0, 0, 230, 700);
    for (auto _ : state) {
        QPainter painter(&target);
        grid.view->drawRect(painter, visible);
    }
    if (grid.view->trackingRectCount() < 30)
        state.SkipWithError("the cells were not drawn");
}
BENCHMARK(BM_GridPaint)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_GridPaintBaselineDrawImage(benchmark::State& state)
{
    Grid grid;
    grid.view->rebuildPreviewCache();
    std::vector<QImage> cells;
    for (size_t i = 0; i < 30; ++i)
        cells.push_back(*grid.view->previewImage(i));
    QImage target(230, 700, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        for (size_t i = 0; i < cells.size(); ++i)
            painter.drawImage(QPoint(kSide * static_cast<int>(i % 3), kSide * static_cast<int>(i / 3)), cells[i]);
    }
}
BENCHMARK(BM_GridPaintBaselineDrawImage)->Unit(benchmark::kMicrosecond);

}  // namespace
