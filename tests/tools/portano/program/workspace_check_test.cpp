// The door tool's workspace as the real program shows it when the host
// launches it: the window with its toolbar, the three tool palettes and the
// inspector, and the plan with the grid on, framed by the boundary, black on
// its left edge at mid-height and dashed along its vertical centre line.

#include "engine/model/document.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/portano/program/host_launch_fixture.h"
#include "tests/tools/portano/workspace_pictures.h"
#include "tools/portano/replacements.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class WorkspaceCheck : public ComponentHostCheck {};

TEST_F(WorkspaceCheck, TheLaunchedToolShowsItsWorkspaceToolbarAndPalettes)
{
    AuxletDispatcher* dispatcher = startHostDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    design->documentModel()->itsDocID = 4646;
    gCurDocument = design->documentModel();

    ASSERT_TRUE(dispatcher->launchAuxletWithID(kPortanoAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kPortanoAuxletID)->plugInProcessID();
    ASSERT_GT(pid, 0);
    struct Ends {
        qint64 pid;
        ~Ends()
        {
            if (pid > 0 && ProcessIsRunning(pid))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    } ends{pid};
    ASSERT_TRUE(waitUntilRunning(pid));
    const QStringList windows = WaitForShownWindows(pid, QStringLiteral("Portano"));
    ASSERT_FALSE(windows.isEmpty()) << "no window titled Portano";
    for (const char* palette : {"Plan Tools", "Editing Tools", "Snap"})
        EXPECT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QLatin1String(palette)).isEmpty(); }, 5000))
            << "no palette " << palette;
    Pump(500);

    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    const QString picture = pictures + QStringLiteral("/workspace.png");
    QFile::remove(picture);
    QProcess grab;
    grab.start(QStringLiteral(DOMISTO_SCREEN_GRAB), {picture, windows.first()});
    ASSERT_TRUE(grab.waitForFinished(15000));
    const QImage shown(picture);
    ASSERT_FALSE(shown.isNull());
    // The plan takes the window's left part, the 3D view the right.
    const OutlineColumns outline = FindOutlineColumns(shown, shown.width() / 2);
    ASSERT_GE(outline.left, 0) << "no solid left edge";
    EXPECT_GT(outline.right, outline.left + 20);
    EXPECT_TRUE(IsDark(shown.pixel(outline.left, shown.height() / 2)));
    ASSERT_GE(outline.dashed, 0) << "no dashed centre line";
    EXPECT_NEAR(outline.dashed, (outline.left + outline.right) / 2, 3);
}

}  // namespace
