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
#include "tools/common/library/library_entries.h"
#include "shell/core/context_menu_factory.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Puts a one-category template library in a temporary folder before the panels are made. A fatal
// check that fails in SetUp skips the test body, but TearDown still runs.
class RoofLibraryPanelTest : public TeguloShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The support root is set before any library path is asked for, so the list file and the
        // template folder written below belong to this test's own tree.
        setenv(kSupportRootVariable, root.path().toStdString().c_str(), 1);
        // The list and the library are there before the panel is made.
        const std::optional<CategoryListFile> list = CategoryListFileOfLibrary(24);
        ASSERT_TRUE(list.has_value());
        std::filesystem::create_directories(std::filesystem::path(list->path).parent_path());
        // The list names a single category, Kitchens, and the folder made below under the template
        // path carries the same name. The test then expects that category to be the selected item
        // of its page.
        std::ofstream(list->path) << "[Template]\n1Template=Kitchens\n1TemplateDirectory=x\n";
        const std::string folder = *LocalDomainTemplatePath() + "/Kitchens";
        std::filesystem::create_directories(folder);
        // The three files share the base name Galley and count as one entry: the test expects
        // numberOfSymEntries() to be 1, not 3.
        std::ofstream(folder + "/Galley.QTG") << "template";
        std::ofstream(folder + "/Galley.QTD") << "[Description]\nObjectName=Galley\n";
        QImage preview(64, 64, QImage::Format_RGB32);
        // One flat colour fills the preview, so the test can sample a single pixel inside the cell
        // without caring how the picture was scaled.
        preview.fill(QColor(200, 30, 40));
        ASSERT_TRUE(preview.save(QString::fromStdString(folder + "/Galley.QTP"), "PNG"));
        // The library's replacements go in before the inspectors start, so the content panel is
        // made with them and not with the host's own category builders.
        InstallToolLibraryCategories();
        StartInspectors();
        TeguloShellTest::SetUp();
    }
    void TearDown() override
    {
        // A null maker in every panel slot keeps this test's makers from reaching the next test,
        // which shares the same process and the same static table.
        for (int i = 0; i < AppController::kPanelCount; ++i)
            AppController::registerPanelMaker(static_cast<AppController::Panel>(i), nullptr);
        // The base class takes its shell down while the library functions and the support root are
        // still in place; only then are both put back.
        TeguloShellTest::TearDown();
        RestoreToolLibraryCategories();
        unsetenv(kSupportRootVariable);
    }
    // The folder is removed when the fixture object is destroyed, which comes after TearDown, so
    // the files outlast the panel that shows them.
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
    // The page is looked up by the number stored with it, not by its position in the list. The
    // handler is called by hand because setting the index in code is not a user's choice.
    pages->setCurrentIndex(pages->findData(6));
    content->changeCategoryPopUpButton();
    ASSERT_EQ(content->selectedCategory(), 6);
    ContentCategoryItem* kitchens = content->selectedCategoryItem();
    ASSERT_NE(kitchens, nullptr);
    EXPECT_EQ(kitchens->categoryName(), std::string("Kitchens"));
    ASSERT_EQ(kitchens->numberOfSymEntries(), 1u);
    EXPECT_FALSE(content->actionsPopUpButton()->isEnabled()) << "templates offer no action";

    // Pending layout and paint events are handled first, so the grab shows the newly chosen page.
    QCoreApplication::processEvents();
    const QImage grid = content->contentView()->grab().toImage();
    ASSERT_FALSE(grid.isNull());
    // The grabbed image is measured in device pixels, so the point (35, 35) is scaled: it stays at
    // 35 for a ratio of 1 and becomes 70 for a ratio of 2.
    const QColor cell(grid.pixel(35 * grid.devicePixelRatio(), 35 * grid.devicePixelRatio()));
    // The margin of 12 allows for small colour changes in scaling and drawing: a red from 188 to
    // 212 passes, while an empty cell in white or grey fails on at least one channel.
    EXPECT_NEAR(cell.red(), 200, 12);
    EXPECT_NEAR(cell.green(), 30, 12);
    EXPECT_NEAR(cell.blue(), 40, 12);
    // The colour checks above do not stop the test, so the picture is written even when they fail
    // and can be looked at to see why.
    QDir().mkpath(QStringLiteral(TEGULO_PICTURES_DIR));
    grid.save(QStringLiteral(TEGULO_PICTURES_DIR "/tool_library_templates.png"));
}

// The items of the action button's menu, "-" for a separator.
QStringList ActionItems(ContentPaletteController* content)
{
    QStringList items;
    QMenu* menu = content->actionsPopUpButton()->menu();
    // A button without a menu gives an empty list. Hidden actions are left out, but separators are
    // listed whether or not they are visible.
    for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
        if (action->isSeparator())
            items << QStringLiteral("-");
        else if (action->isVisible())
            items << action->text();
    }
    return items;
}

TEST_F(RoofLibraryPanelTest, TheActionMenuOffersOnlyTheFindersOfObjectsAndPlants)
{
    ASSERT_EQ(ContentActionMenu.Current(), &ToolContentActionMenu);
    QDVDocument* tool = handOver(nullptr);
    ASSERT_NE(tool, nullptr);
    ContentPaletteController* content = ContentPaletteController::sharedContentPaletteController();
    ASSERT_NE(content, nullptr);
    content->show();
    ASSERT_TRUE(WaitForExposed(content->window()));
    QComboBox* pages = content->categoryPopUpButton();
    // Turns to a page the way the first test does and returns the action menu it then offers. It
    // uses EXPECT because a fatal ASSERT needs a function that returns void, and this one returns
    // the list.
    const auto open = [&](int page) {
        pages->setCurrentIndex(pages->findData(page));
        content->changeCategoryPopUpButton();
        EXPECT_EQ(content->selectedCategory(), page);
        EXPECT_NE(content->selectedCategoryItem(), nullptr) << page;
        return ActionItems(content);
    };
    EXPECT_EQ(open(4), QStringList{QStringLiteral("Find Object by Name...")});
    EXPECT_TRUE(content->actionsPopUpButton()->isEnabled());
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments; the one-item list for page 4 needs none.
    EXPECT_EQ(open(5), (QStringList{QStringLiteral("PlantFinder..."), QStringLiteral("Find Plant by Name..."),
                                    QStringLiteral("-"), QStringLiteral("Plant Hardiness Zones...")}));
    EXPECT_TRUE(content->actionsPopUpButton()->isEnabled());
    // Here the menu function is called directly, without the panel, so the test deletes the menus
    // itself.
    QMenu* colours = ToolContentActionMenu(nullptr, 1, 3, nullptr);
    ASSERT_EQ(colours->actions().size(), 2);
    EXPECT_EQ(colours->actions().at(1)->text(), QStringLiteral("Change Color..."));
    EXPECT_EQ(colours->actions().at(1)->data().toInt(), 12000);
    delete colours;
    QMenu* materials = ToolContentActionMenu(nullptr, 2, 11, nullptr);
    EXPECT_TRUE(materials->actions().isEmpty());
    delete materials;
}

}  // namespace
