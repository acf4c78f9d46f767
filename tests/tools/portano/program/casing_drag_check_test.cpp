// A rectangle casing dragged in the door tool's plan view through the window
// system. In this process: the tool's workspace in a document window with
// the tool's versions installed, the door casing rectangle chosen as its
// palette does, the drag sent to the window; the outline is a door casing and
// the preview wall fits it. In the real program launched by the host's
// dispatcher: the rectangle chosen from the tool's plan tools palette and
// dragged; the undo step the tool stores holds the outline and the eye height
// of the refitted wall.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/edit_state.h"
#include "engine/model/replaceable.h"
#include "engine/model/selection.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/window_input.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/preview_wall_file.h"
#include "tools/portano/start_up.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/portano/program/host_launch_fixture.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/replacements.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The tool's newest undo snapshot, empty when there is none.
QString NewestSnapshot(const std::string& prefix)
{
    const OptionalPath folder = TemporaryPathForBundle(kPortanoBundleIdentifier);
    if (!folder)
        return {};
    const QFileInfoList files = QDir(QString::fromStdString(*folder))
                                    .entryInfoList({QString::fromStdString(prefix) + QLatin1Char('*')}, QDir::Files,
                                                   QDir::Time);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

void Grab(const QString& window, const char* name)
{
    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    QProcess grab;
    grab.start(QStringLiteral(DOMISTO_SCREEN_GRAB), {pictures + QLatin1Char('/') + QLatin1String(name), window});
    grab.waitForFinished(15000);
}

void Click(const QString& window, int x, int y)
{
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("1")});
    Pump(400);
}

// The dispatcher starts the tool detached: it is ended here, however the
// check ends, so that it holds no output of the test run open.
class CasingDragCheck : public ComponentHostCheck {};

// The tool's workspace as its start-up leaves it, on a new document's window.
class ComponentPlanDrag : public HostTest {
protected:
    void TearDown() override
    {
        DisposePreviewWall();
        RestoreComponentToolSlots();
        // The tool's versions went in with its whole start-up: the host's
        // again for the checks that run after, which launch the tool itself.
        RestoreEveryReplacedSlot();
        gPlanClickSeams = kRecordingPlanClickSeams;
        HostTest::TearDown();
    }

    // The workspace on a new document's window, shown and active: what the
    // tool's start-up leaves after reading the host's design.
    QMainWindow* OpenWorkspace()
    {
        InstallPortanoReplacements();
        QDVDocument* document = documents->newDocument();
        if (!document)
            return nullptr;
        gCurDocument = document->documentModel();
        EXPECT_EQ(TempWallDataRead(MakePreviewWallFile()), 1);
        DeleteAllDesignObjects();
        ApplyComponentToolSettings(CurrentDocState(), true, 1);
        InitializeBoundarySize();
        UpdateCasingRelated(false);
        controller = document->windowController();
        if (!controller)
            return nullptr;
        controller->resetDocumentViewFrame();
        QMainWindow* window = controller->window();
        window->resize(1000, 800);
        window->show();
        window->raise();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        if (Win32EventHandler* handler = Win32EventHandler::sharedEventHandler())
            handler->fitToWindow();
        InitializeUndo();
        return window;
    }

    QDVWindowController* controller = nullptr;
};

TEST_F(ComponentPlanDrag, ARectangleDraggedInThePlanWindowIsADoorCasingAndTheWallFitsIt)
{
    QMainWindow* window = OpenWorkspace();
    ASSERT_NE(controller, nullptr);
    const float emptyEnd = gPreviewWallObject->firstPoint->position.x;

    gCurTool = 7900;  // the door casing rectangle, as its palette cell sets it
    QWidget* plan = controller->docView();
    const QPoint centre = plan->rect().center();
    std::vector<QPoint> path;
    for (int step = 1; step <= 8; ++step)
        path.push_back(centre + QPoint(15 * step, 10 * step));
    ASSERT_TRUE(DragThroughWindow(plan, centre - QPoint(60, 40), path));
    QCoreApplication::processEvents();

    const Objex* casing = nullptr;
    int outlines = 0;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (o->type == kDetailShapeObj) {
            casing = o;
            ++outlines;
        }
    }
    ASSERT_EQ(outlines, 1) << "the drag made no outline";
    EXPECT_EQ(casing->subtype, 1);
    EXPECT_EQ(casing->param4, static_cast<float>(kDoorCasingComponent));
    EXPECT_EQ(casing->closed, 1);
    EXPECT_GT(casing->penWidth, 0.0f);
    // The wall stands as a refit for this design leaves it, not as for none.
    const float end = gPreviewWallObject->firstPoint->position.x;
    EXPECT_NE(end, emptyEnd);
    UpdateCasingRelated(false);
    EXPECT_EQ(gPreviewWallObject->firstPoint->position.x, end);

    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    EXPECT_TRUE(window->grab().save(pictures + QStringLiteral("/casing_drag_in_plan.png")));
    window->hide();
}

TEST_F(CasingDragCheck, ARectangleDraggedInTheToolsPlanBuildsTheCasingAndRefitsTheWall)
{
    const qint64 pid = launchPortanoForNewDesign(4545);
    ASSERT_GT(pid, 0);
    const EndsTool ends{pid};
    ASSERT_TRUE(waitUntilRunning(pid));
    const QStringList windows = WaitForShownWindows(pid, QStringLiteral("Portano"));
    ASSERT_FALSE(windows.isEmpty()) << "no window titled Portano";
    const QString window = windows.first();
    const std::string prefix = "com.velmorworks.Portano_" + std::to_string(session()) + "_";
    ASSERT_TRUE(PumpUntil([&] { return SnapshotCount(prefix) >= 1; }, 5000));
    const int before = SnapshotCount(prefix);

    // The plan tools palette shows the casings: its first tool is the
    // door casing rectangle.
    const QStringList palettes = ShownWindows(pid, QStringLiteral("Plan Tools"));
    ASSERT_FALSE(palettes.isEmpty()) << "no plan tools palette";
    Click(palettes.first(), 16, 16);
    Grab(palettes.first(), "casing_drag_palette.png");

    // The drag, in steps, in the plan view.
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    Pump(300);
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("400"),
             QStringLiteral("400")});
    Pump(200);
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 8; ++step) {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(400 + 25 * step),
                 QString::number(400 + 15 * step)});
        Pump(60);
    }
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    Pump(500);
    Grab(window, "casing_drag.png");
    ASSERT_TRUE(PumpUntil([&] { return SnapshotCount(prefix) > before; }, 5000)) << "no undo step after the drag";

    // The snapshot of the drag, read back here.
    const QString snapshot = NewestSnapshot(prefix);
    QDVDocument* copy = documents->newDocument();
    ASSERT_NE(copy, nullptr);
    gCurDocument = copy->documentModel();
    ASSERT_TRUE(HostRestoreState(snapshot.toLocal8Bit().constData())) << snapshot.toStdString();
    const Objex* casing = nullptr;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        for (Objex* o = layer->firstObject; o; o = o->next)
            if (o->type == kDetailShapeObj)
                casing = o;
    ASSERT_NE(casing, nullptr) << "no outline in the design";
    EXPECT_EQ(casing->subtype, 1);
    EXPECT_EQ(casing->param4, static_cast<float>(kDoorCasingComponent));
    EXPECT_EQ(casing->pointCount, 4);
    const float depth = casing->bounds3D.floatFront - casing->bounds3D.floatBack;
    EXPECT_GT(depth, 0.0f);
    // The wall was refitted to the casing: the eye stands at half its outer
    // height (the outline and its band), not at half the empty workspace's.
    const float eye = gCurDocument->itsDocState->walkEyeHeight;
    EXPECT_GE(eye, depth * 0.5f - 1.0f);
    EXPECT_LT(eye, (kPortanoBuild.imperialBoundary.floatBottom - kPortanoBuild.imperialBoundary.floatTop) * 0.5f);

}

TEST_F(ComponentPlanDrag, TheViewPointToolShowsTheHidden3DViewAndThePlanWindowStaysActive)
{
    QMainWindow* window = OpenWorkspace();
    ASSERT_NE(controller, nullptr);
    LiveViewController* liveView = LiveViewController::sharedLiveViewController();
    liveView->window()->hide();
    ASSERT_FALSE(liveView->isVisible());

    gCurTool = kViewPointTool;
    QWidget* plan = controller->docView();
    const QPoint centre = plan->rect().center();
    ASSERT_TRUE(DragThroughWindow(plan, centre, {centre + QPoint(20, 0), centre + QPoint(40, -30)}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(liveView->isVisible());
    EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == window; }, 3000))
        << "the plan window is no longer the active one";
    liveView->window()->hide();
    window->hide();
}

}  // namespace
