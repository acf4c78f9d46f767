// Selecting a category of 2,000 3D objects in the tools' content library
// (their entry list rebuilt from the folder through the tools' builder, then
// the grid's preview cache) must stay within 1.5 times loading the same
// 2,000 preview files with QImage and scaling them to the cell; both run over
// the same files in the same run: compare the pair.

#include "engine/model/document.h"
#include "shell/library/content_category_item.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/content_view.h"
#include "tools/common/library/library_categories.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 2000;
constexpr int kSide = 70;  // the default cell

// 2,000 objects, each with its descriptor and a small preview picture.
struct ObjectFolder {
    QTemporaryDir dir;
    std::vector<QString> previews;
    ObjectFolder()
    {
        for (int n = 1; n <= kObjects; ++n) {
            const std::string stem = dir.path().toStdString() + "/Object" + std::to_string(n);
            std::ofstream(stem + ".QOB") << "object";
            std::ofstream(stem + ".QOD") << "[Description]\nObjectName=Object " << n << "\nObjectDescription=Bench\n";
            QImage image(96, 96, QImage::Format_RGB32);
            image.fill(QColor(40 + n % 200, 120, 60));
            QPainter(&image).fillRect(QRect(20, 20 + n % 40, 50, 30), Qt::white);
            previews.push_back(QString::fromStdString(stem + ".QPV"));
            image.save(previews.back(), "PNG");
        }
    }
};

ObjectFolder& Objects()
{
    static ObjectFolder folder;
    return folder;
}

void BM_ToolLibrarySelectObjectCategory(benchmark::State& state)
{
    InstallToolLibraryCategories();
    DocumentModel* model = CreateDocumentModel();
    QWidget area;
    area.resize(230, 700);
    auto* view = new ContentView(&area);
    const std::string folder = Objects().dir.path().toStdString();
    ContentCategoryItem item("Objects", folder.c_str(), nullptr, kObjectsCategory, 19);
    for (auto _ : state) {
        ContentLibraryManager::sharedContentLibraryManager().rebuildSymEntryListForItem(item);
        view->invalidateCacheAndSetNewSource(&item);
        view->rebuildPreviewCache();
        benchmark::DoNotOptimize(view->previewImage(kObjects - 1));
    }
    if (item.numberOfSymEntries() != kObjects || !view->previewImage(kObjects - 1))
        state.SkipWithError("the category was not listed whole");
    delete view;
    DisposeDocumentModel(model);
    RestoreToolLibraryCategories();
}
BENCHMARK(BM_ToolLibrarySelectObjectCategory)->Unit(benchmark::kMillisecond);

void BM_ToolLibrarySelectObjectCategoryBaselineQImage(benchmark::State& state)
{
    const std::vector<QString>& previews = Objects().previews;
    for (auto _ : state) {
        std::vector<QImage> images;
        images.reserve(previews.size());
        for (const QString& path : previews)
            images.push_back(QImage(path).scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        benchmark::DoNotOptimize(images.back());
    }
}
BENCHMARK(BM_ToolLibrarySelectObjectCategoryBaselineQImage)->Unit(benchmark::kMillisecond);

}  // namespace
