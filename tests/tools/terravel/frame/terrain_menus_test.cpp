// The terrain tool's menus in its document window: the trace image and
// topography items of the plan view, the Window menu's palette title, the
// double-click rules, and Save and Save As writing the terrain file from the
// window's File menu.

#include "engine/model/doc_state.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/slots.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain/topo_file.h"
#include "shell/library/sym_entry.h"
#include "tools/terravel/terrain_menus.h"

#include <QMimeData>

#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Checks the terrain tool's menu and drop functions mostly by calling them directly on the plan
// view of a new document, and saving by triggering the actions of the window's real menu bar. Item
// titles and enabling come from three sources the tests vary in turn: the document's DocState, the
// global gTopoSettings and the live view's visibility callback. The menu builder is replaced by a
// member, so it is in place before SetUp creates the document and its window.
class TerrainMenusTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        gCurDocument = design->documentModel();
        settings = gCurDocument->itsDocState;
        view = design->windowController()->docView();
        // These settings are global, not part of the document, so they are reset on both sides of
        // a test. The topography test also relies on the default having elevations shown, as it
        // expects the "Hide" title before changing anything.
        gTopoSettings = TopoSettings{};
        gTopoGridNeedsUpdate = 0;
        gShellServices.IsLiveViewVisible = [] { return false; };
    }
    void TearDown() override
    {
        gTopoSettings = TopoSettings{};
        HostTest::TearDown();
    }

    QDVDocumentView::MenuItemState State(int tag) const { return TerravelValidatePlanMenuItem(*view, tag, {}, false); }

    // Searches the menu bar's actions at any depth and takes the first whose shortcut equals the
    // standard key, so the tests depend on neither menu titles nor item positions. It gives null
    // when there is no match, which callers assert before triggering.
    QAction* FileAction(QKeySequence::StandardKey key) const
    {
        QMenuBar* bar = design->windowController()->window()->menuBar();
        for (QAction* action : bar->findChildren<QAction*>()) {
            if (action->shortcut() == QKeySequence(key))
                return action;
        }
        return nullptr;
    }

    // The process id keeps test programs running side by side from sharing files. Within one run
    // the same name gives the same path, so a test may call this again to reach a file it wrote.
    QString TerrainPath(const char* name) const
    {
        return scratchPath(QStringLiteral("%1_%2").arg(getpid()).arg(QString::fromLatin1(name)));
    }

    QDVDocument* design = nullptr;
    DocState* settings = nullptr;
    QDVDocumentView* view = nullptr;
    ScopedReplacement<void(QDVWindowController&)> menus_{BuildDocumentMenus, &TerravelBuildDocumentMenus};
};

TEST_F(TerrainMenusTest, TheTraceImageItemsFollowTheLoadedImage)
{
    // Only the path is filled in here. Enabling has to follow the image held by the view, so all
    // three items stay disabled.
    std::strcpy(settings->traceImagePath, "/nowhere/trace.png");
    EXPECT_FALSE(State(command::kToggleTraceImage).enabled);
    EXPECT_EQ(State(command::kToggleTraceImage).title, "Show Topography Trace Image");
    EXPECT_FALSE(State(command::kTraceImageItem).enabled);
    EXPECT_FALSE(State(command::kTraceImagePathItem).enabled) << "a named file is not a loaded image";

    QImage trace(8, 8, QImage::Format_RGB32);
    trace.fill(Qt::red);
    view->setTraceImage(&trace);
    settings->traceImageVisible = 1;
    EXPECT_TRUE(State(command::kToggleTraceImage).enabled);
    EXPECT_EQ(State(command::kToggleTraceImage).title, "Hide Topography Trace Image");
    EXPECT_TRUE(State(command::kTraceImageItem).enabled);
    EXPECT_TRUE(State(command::kTraceImagePathItem).enabled);
    // The image stays loaded while the flag goes off, which shows that the title follows
    // traceImageVisible and not the presence of an image.
    settings->traceImageVisible = 0;
    EXPECT_EQ(State(command::kToggleTraceImage).title, "Show Topography Trace Image");
    // The image was handed over by address and is a local, so it is taken away before it goes out
    // of scope.
    view->setTraceImage(nullptr);
}

TEST_F(TerrainMenusTest, TopographyItemsAndTheLiveViewItems)
{
    EXPECT_EQ(State(kToggleTopographyElevationsTag).title, "Hide Topography Elevations");
    gTopoSettings.showTopoElevations = 0;
    EXPECT_EQ(State(kToggleTopographyElevationsTag).title, "Show Topography Elevations");
    EXPECT_TRUE(State(kToggleTopographyElevationsTag).enabled);
    settings->showTopographyLines = 1;
    EXPECT_EQ(State(command::kToggleTopographyLines).title, "Hide Topography Lines");
    EXPECT_TRUE(State(5416).enabled) << "the host's needs the 3D view";
    EXPECT_FALSE(State(kLiveViewWindowTag).enabled);
    // Replacing the callback is enough to change the answer: the item's state is worked out at
    // each call, with no window actually shown.
    gShellServices.IsLiveViewVisible = [] { return true; };
    EXPECT_TRUE(State(kLiveViewWindowTag).enabled);
    EXPECT_STREQ(TerravelPanelMenuItemTitle(14003, true), "Hide Topography Tools");
    EXPECT_STREQ(TerravelPanelMenuItemTitle(14003, false), "Show Topography Tools");
    EXPECT_STREQ(TerravelPanelMenuItemTitle(14000, true), "Hide LiveView");
    const char* const titles[][2] = {
        {"Hide LiveView", "Show LiveView"},           {"Hide Editing Tools", "Show Editing Tools"},
        {"Hide Snap Tools", "Show Snap Tools"},       {"Hide Topography Tools", "Show Topography Tools"},
        {"Hide Inspector", "Show Inspector"},         {"Hide Content Library", "Show Content Library"},
    };
    // The row is the tag less 14000, so 14003 reads titles[3], the Topography Tools pair; column 0
    // is the title for a shown panel and column 1 for a hidden one. The rows must stay in tag
    // order.
    for (int tag = 14000; tag <= 14005; ++tag) {
        EXPECT_STREQ(TerravelPanelMenuItemTitle(tag, true), titles[tag - 14000][0]) << tag;
        EXPECT_STREQ(TerravelPanelMenuItemTitle(tag, false), titles[tag - 14000][1]) << tag;
    }
}

TEST_F(TerrainMenusTest, ADesignWithAMissingTraceImageOpensWithTheTopographyAlert)
{
    const ScopedReplacement<const char*()> message(TraceImageMissingMessage, &TerravelTraceImageMissingMessage);
    const QByteArray missing = QFile::encodeName(TerrainPath("no-such-trace.png"));
    std::strncpy(settings->traceImagePath, missing.constData(), sizeof settings->traceImagePath - 1);
    // The path travels inside the saved design and is looked up when that design is opened again.
    // No image is ever created under that name.
    ASSERT_TRUE(design->writeToFile(TerrainPath("traced.pro")));
    // Drops whatever was recorded up to here, so the count of one alert below belongs to the
    // opening alone.
    shell.Clear();
    QDVDocument* opened = documents->openDocumentWithContentsOfFile(TerrainPath("traced.pro"));
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, "Topography trace image could not be found.");
    EXPECT_EQ(shell.alerts()[0].informative,
              "Please make sure the file exists and you have adequate permissions to access it.");
    EXPECT_EQ(opened->traceImage(), nullptr);
}

TEST_F(TerrainMenusTest, ADoubleClickOnlySelects)
{
    const PlanClickRules rules = TerravelPlanClickRules();
    EXPECT_FALSE(rules.doubleClickReopens);
    EXPECT_TRUE(rules.doubleClickSelectsTopoLines);
}

TEST_F(TerrainMenusTest, TheLibrarysTwoDimensionalEntriesAreNotDropped)
{
    QMimeData library;
    // The bytes are no real entry; the presence of the drag type is enough for the drop to be
    // refused.
    library.setData(kContent2DDragType, QByteArray("entry"));
    EXPECT_FALSE(TerravelPerformPlanDrop(*view, &library, POINT{10, 10}));
    QMimeData nothing;
    EXPECT_TRUE(TerravelPerformPlanDrop(*view, &nothing, POINT{10, 10})) << "the host's drop of files";
}

TEST_F(TerrainMenusTest, SaveWritesTheTerrainFileAndSaveAsAsksForItsName)
{
    const QString named = TerrainPath("named.qto");
    design->setFileName(named);
    // Marked as edited first, so that the cleared flag after the save proves something.
    design->setDocumentEdited(true);
    QAction* save = FileAction(QKeySequence::Save);
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_TRUE(QFileInfo(named).isFile());
    EXPECT_FALSE(design->isDocumentEdited());

    const QString chosen = TerrainPath("chosen");
    // A single answer is queued, and the Save As below uses it. The last call of this test
    // therefore finds no name to take and must return false.
    documents->saveChoices.push_back(chosen);
    QAction* saveAs = FileAction(QKeySequence::SaveAs);
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();
    EXPECT_TRUE(QFileInfo(chosen + ".qto").isFile()) << "the terrain file's type is added";
    EXPECT_EQ(design->fileName(), chosen + ".qto");

    // A document without a name goes on as Save As; no name chosen: nothing.
    design->setFileName(QString());
    EXPECT_FALSE(TerravelSaveDocument(design));
    EXPECT_TRUE(design->fileName().isEmpty());
}

}  // namespace
