// The door tool's 3D view in its main window, as the host's launcher starts
// the program: a grab of the window shows the view's background in the
// view's top corners and the preview wall inside it.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/portano/program/host_launch_fixture.h"
#include "tools/portano/replacements.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class LiveViewCheck : public ComponentHostCheck {};

TEST_F(LiveViewCheck, TheViewInPortanosWindowShowsTheBackgroundAroundThePreviewWall)
{
    AuxletDispatcher* dispatcher = startHostDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    design->documentModel()->itsDocID = 4545;
    // Lit by the scene's brightness the background would show brighter than
    // the tool's colour.
    design->documentModel()->itsDocState->backgroundLighting = 0;
    design->setDocumentEdited(false);
    gCurDocument = design->documentModel();

    ASSERT_TRUE(dispatcher->launchAuxletWithID(kPortanoAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kPortanoAuxletID)->plugInProcessID();
    ASSERT_GT(pid, 0);
    // The host's launcher starts it on its own: a failed check ends it here.
    const std::unique_ptr<void, std::function<void(void*)>> ender(reinterpret_cast<void*>(1), [pid](void*) {
        if (ProcessIsRunning(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    });
    ASSERT_TRUE(waitUntilRunning(pid));
    const QStringList windows = WaitForShownWindows(pid, QStringLiteral("Portano"));
    ASSERT_FALSE(windows.isEmpty());

    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    const QString path = pictures + QStringLiteral("/live_view.png");
    // The first frame comes once start-up is over: grabbed again until it shows.
    QImage picture;
    QRect box;
    for (int attempt = 0; attempt < 10 && (box.width() < 100 || box.height() < 100); ++attempt) {
        QFile::remove(path);
        QProcess grab;
        grab.start(QStringLiteral(DOMISTO_SCREEN_GRAB), {path, windows.first()});
        ASSERT_TRUE(grab.waitForFinished(15000));
        ASSERT_EQ(grab.exitCode(), 0);
        picture = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        box = BackgroundBox(picture);
        if (box.width() < 100 || box.height() < 100)
            Pump(500);
    }
    ASSERT_GE(box.width(), 100) << "no 3D view background in " << path.toStdString();
    ASSERT_GE(box.height(), 100);
    // The view's top corners are background; where the wall stands, other colours.
    EXPECT_TRUE(IsBackground(picture.pixel(box.left() + 2, box.top() + 2))) << box.left() << "," << box.top();
    EXPECT_TRUE(IsBackground(picture.pixel(box.right() - 2, box.top() + 2))) << box.right() << "," << box.top();
    int wall = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            wall += IsBackground(picture.pixel(x, y)) ? 0 : 1;
    }
    EXPECT_GT(wall, box.width() * box.height() / 50) << "no preview wall in the view";

    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Portano"), {QStringLiteral("ctrl+q")},
                            [&] { return !ProcessIsRunning(pid); }));
    Pump(500);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

}  // namespace
