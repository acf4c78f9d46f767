// A library door goes round: clicked in the tool's own content panel, the
// payload its grid gives a drag dropped (scripted) into the workspace, the
// design nudged with a key, saved under a new name, and a host program
// running on the same library shows it in its custom door grid without a
// restart. The pictures stay in build/tests/portano_pictures/.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/ini_files.h"
#include "shell/core/plan_drops.h"
#include "shell/library/content_category_item.h"
#include "shell/library/content_view.h"
#include "shell/library/library_notifications.h"
#include "tests/support/host_program.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/portano/component_content.h"
#include "tools/portano/component_window.h"
#include "tools/portano/save_object.h"
#include "tools/portano/workspace_settings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>

namespace {

class TestPanel : public ComponentContentPaletteController {
public:
    using ContentPaletteController::loadCategoryItem;
};

class ComponentRoundTripTest : public ComponentWindowTest {};

TEST_F(ComponentRoundTripTest, ALibraryDoorDroppedEditedAndSavedShowsInTheRunningHost)
{
    // The first category of the custom doors, which the host shows first.
    const QString front = QDir(doors).filePath(QStringLiteral("A Front"));
    QDir().mkpath(front);
    sWriteVersion = 11200;
    SaveObjectController* save = openWindow(QStringLiteral("Oak Door"), QStringLiteral("A Front"));
    save->saveButtonChanged();
    ASSERT_EQ(save->result(), 1);
    delete SaveObjectController::existingSaveObjectController();
    const QByteArray info = QFile::encodeName(QDir(front).filePath(QStringLiteral("Oak Door.qti")));
    WritePrivateProfileString("Description", "AttachmentWidth", "36.0000", info.constData());
    WritePrivateProfileString("Description", "AttachmentHeight", "84.0000", info.constData());
    ASSERT_TRUE(SetWorkspaceSize(WorkspaceSide::kWidth, 30));
    ASSERT_TRUE(SetWorkspaceSize(WorkspaceSide::kHeight, 80));

    HostPrograms programs;
    const qint64 host =
        programs.start(QStringLiteral(DOMISTO_HOST_PROGRAM), QString::fromLocal8Bit(qgetenv(kSupportRootVariable)));
    ASSERT_GT(host, 0);
    const QString hostPanel = HostPrograms::shownWindow(host, QStringLiteral("Content Library"));
    ASSERT_FALSE(hostPanel.isEmpty()) << "the host's content panel did not show";
    HostPrograms::Xdotool({QStringLiteral("windowmove"), hostPanel, QStringLiteral("600"), QStringLiteral("0")});
    HostPrograms::Pump(1500);
    // Custom Doors is the page above the last.
    HostPrograms::press(hostPanel, {QStringLiteral("End"), QStringLiteral("Up")});
    HostPrograms::Pump(1000);
    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    const QImage before = HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), hostPanel,
                                             pictures + QStringLiteral("/round_trip_before.png"));
    ASSERT_FALSE(before.isNull());

    // The tool's panel on the category; a click on the door selects it.
    TestPanel panel;
    ContentCategoryItem* category = FindCategoryWithPath(*panel.categoryTree(panel.selectedCategory()), front.toStdString());
    ASSERT_NE(category, nullptr);
    if (ContentCategoryItem* shown = panel.selectedCategoryItem())
        shown->setSelected(false);
    category->setSelected(true);
    panel.expandActiveCategoryTreeAndSelect();
    panel.loadCategoryItem(category);
    ASSERT_EQ(category->numberOfSymEntries(), 1u);
    panel.show();
    QWidget* panelWindow = panel.window();
    ASSERT_TRUE(WaitForExposed(panelWindow));
    ContentView* grid = panel.contentView();
    const int side = ContentView::previewSizeFromUserDefaults();
    QTest::mouseClick(panelWindow->windowHandle(), Qt::LeftButton, {}, grid->mapTo(panelWindow, QPoint(side / 2, side / 2)));
    QCoreApplication::processEvents();

    // What a drag from the grid carries, dropped on the plan view.
    std::unique_ptr<QMimeData> payload = grid->dragMimeData();
    ASSERT_NE(payload, nullptr);
    ASSERT_TRUE(PerformPlanDrop(*document->windowController()->docView(), payload.get(), POINT{0, 0}));
    EXPECT_EQ(UndoActionName(), "Load Door");
    EXPECT_EQ(gCasingSize.floatRight, 36.0f);
    EXPECT_EQ(gCasingSize.floatBottom, 84.0f);

    // The edit: the loaded design nudged up with the key.
    SetNudgeDistance(1.0f);
    QWidget* mainWindow = document->windowController()->window();
    document->windowController()->docView()->setFocus();
    QTest::keyClick(mainWindow->windowHandle(), Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(UndoActionName(), "Nudge Up");

    // Saved under a new name into the same category.
    save = openWindow(QStringLiteral("Oak Door Two"), QStringLiteral("A Front"));
    save->saveButtonChanged();
    ASSERT_EQ(save->result(), 1);
    ASSERT_TRUE(QFile::exists(QDir(front).filePath(QStringLiteral("Oak Door Two.qtg"))));
    // This program's own panel follows the notice as well.
    EXPECT_TRUE(PumpUntil([&] { return category->numberOfSymEntries() == 2; }, 5000));
    HostPrograms::Pump(2500);
    const QImage after = HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), hostPanel,
                                            pictures + QStringLiteral("/round_trip_after.png"));
    EXPECT_NE(after, before) << "the host's custom door grid did not change";
}

}  // namespace
