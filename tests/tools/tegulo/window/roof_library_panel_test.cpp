// The roof tool's content library panel over a library of the test's own: a
// template category listed by the category list file shows its entry's
// preview in the grid's first cell. The grid's picture stays in the build
// folder.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/model/support_folders.h"
#include "shell/inspectors/content_palette_controller.h"
#include "shell/inspectors/inspector_controller.h"
#include "shell/library/content_view.h"
#include "tools/common/library/library_categories.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class RoofLibraryPanelTest : public TeguloShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        setenv(kSupportRootVariable, root.path().toStdString().c_str(), 1);
        // The list and the library are there before the panel is made.
        const std::optional<CategoryListFile> list = CategoryListFileOfLibrary(24);
        ASSERT_TRUE(list.has_value());
        std::filesystem::create_directories(std::filesystem::path(list->path).parent_path());
        std::ofstream(list->path) << "[Template]\n1Template=Kitchens\n1TemplateDirectory=x\n";
        const std::string folder = *LocalDomainTemplatePath() + "/Kitchens";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Galley.QTG") << "template";
        std::ofstream(folder + "/Galley.QTD") << "[Description]\nObjectName=Galley\n";
        QImage preview(64, 64, QImage::Format_RGB32);
        preview.fill(QColor(200, 30, 40));
        ASSERT_TRUE(preview.save(QString::fromStdString(folder + "/Galley.QTP"), "PNG"));
        InstallToolLibraryCategories();
        StartInspectors();
        TeguloShellTest::SetUp();
    }
    void TearDown() override
    {
        for (int i = 0; i < AppController::kPanelCount; ++i)
            AppController::registerPanelMaker(static_cast<AppController::Panel>(i), nullptr);
        TeguloShellTest::TearDown();
        RestoreToolLibraryCategories();
        unsetenv(kSupportRootVariable);
    }
    QTemporaryDir root;
};

TEST_F(RoofLibraryPanelTest, AListedTemplateCategoryShowsItsPreviewInTheFirstCell)
{
    QDVDocument* tool = handOver(nullptr);
    ASSERT_NE(tool, nullptr);
    ContentPaletteController* content = ContentPaletteController::sharedContentPaletteController();
    ASSERT_NE(content, nullptr);
    content->show();
    ASSERT_TRUE(WaitForExposed(content->window()));
    QComboBox* pages = content->categoryPopUpButton();
    pages->setCurrentIndex(pages->findData(6));
    content->changeCategoryPopUpButton();
    ASSERT_EQ(content->selectedCategory(), 6);
    ContentCategoryItem* kitchens = content->selectedCategoryItem();
    ASSERT_NE(kitchens, nullptr);
    EXPECT_EQ(kitchens->categoryName(), std::string("Kitchens"));
    ASSERT_EQ(kitchens->numberOfSymEntries(), 1u);
    EXPECT_FALSE(content->actionsPopUpButton()->isEnabled()) << "templates offer no action";

    QCoreApplication::processEvents();
    const QImage grid = content->contentView()->grab().toImage();
    ASSERT_FALSE(grid.isNull());
    const QColor cell(grid.pixel(35 * grid.devicePixelRatio(), 35 * grid.devicePixelRatio()));
    EXPECT_NEAR(cell.red(), 200, 12);
    EXPECT_NEAR(cell.green(), 30, 12);
    EXPECT_NEAR(cell.blue(), 40, 12);
    QDir().mkpath(QStringLiteral(TEGULO_PICTURES_DIR));
    grid.save(QStringLiteral(TEGULO_PICTURES_DIR "/tool_library_templates.png"));
}

}  // namespace
