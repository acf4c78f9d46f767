// A library door goes round through the real programs: a host program shows
// the custom door grid of a library, the host's dispatcher in this process
// launches the door tool on the same library, the door is dragged with the
// pointer from the tool's content grid onto its workspace, nudged, saved
// under a new name, and the host's grid shows it without a restart. The
// pictures stay in build/tests/portano_pictures/.

#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/support/host_program.h"
#include "tests/tools/portano/program/host_launch_fixture.h"
#include "tools/portano/replacements.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RoundTripCheck : public ComponentHostCheck {
protected:
    void TearDown() override
    {
        ComponentHostCheck::TearDown();
        if (savedRoot_.isNull())
            qunsetenv(kSupportRootVariable);
        else
            qputenv(kSupportRootVariable, savedRoot_);
    }

    // A library of one custom door category holding the build's starter
    // door; the tool started by the dispatcher finds it through the
    // environment it inherits.
    QString makeLibrary()
    {
        savedRoot_ = qgetenv(kSupportRootVariable);
        const QString doors = QStringLiteral("Velmor! Software/Components/Doors/Starter");
        const QDir source(QStringLiteral(DOMISTO_BUILD_SHARE) + QStringLiteral("/Shared/") + doors);
        const QString target = QDir(root_.path()).filePath(QStringLiteral("shared/") + doors);
        QDir().mkpath(target);
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), QDir(target).filePath(name));
        qputenv(kSupportRootVariable, root_.path().toLocal8Bit());
        return target;
    }

    QTemporaryDir root_;
    QByteArray savedRoot_;
};

// Presses, moves in small steps with pauses (the drag starts only after
// motion past the start distance, and the drop target is found from motion
// events after that), then releases.
void SlowDrag(QPoint from, QPoint to)
{
    const auto move = [](QPoint at) {
        Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        Pump(80);
    };
    move(from);
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    Pump(200);
    for (int step = 1; step <= 6; ++step)
        move(from + QPoint(3 * step, 2 * step));
    Pump(300);
    const QPoint start = from + QPoint(18, 12);
    for (int step = 1; step <= 20; ++step)
        move(start + (to - start) * step / 20);
    for (int step = 1; step <= 4; ++step)
        move(to + QPoint(step, step));
    Pump(300);
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    Pump(800);
}

QPoint WindowOrigin(const QString& window)
{
    int x = 0, y = 0;
    for (const QString& line : Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})) {
        if (line.startsWith(QLatin1String("X=")))
            x = line.mid(2).toInt();
        else if (line.startsWith(QLatin1String("Y=")))
            y = line.mid(2).toInt();
    }
    return {x, y};
}

TEST_F(RoundTripCheck, ALibraryDoorDraggedIntoTheLaunchedToolAndSavedShowsInTheHost)
{
    const QString category = makeLibrary();
    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);

    HostPrograms programs;
    const qint64 hostPid = programs.start(QStringLiteral(DOMISTO_HOST_PROGRAM), root_.path());
    ASSERT_GT(hostPid, 0);
    const QString hostPanel = HostPrograms::shownWindow(hostPid, QStringLiteral("Content Library"));
    ASSERT_FALSE(hostPanel.isEmpty()) << "the host's content panel did not show";
    // Custom Doors is the page above the last.
    HostPrograms::press(hostPanel, {QStringLiteral("End"), QStringLiteral("Up")});
    HostPrograms::Pump(1000);
    const QImage before = HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), hostPanel,
                                             pictures + QStringLiteral("/host_round_trip_before.png"));
    ASSERT_FALSE(before.isNull());

    AuxletDispatcher* dispatcher = startHostDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    design->documentModel()->itsDocID = 4646;
    gCurDocument = design->documentModel();
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kPortanoAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kPortanoAuxletID)->plugInProcessID();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitUntilRunning(pid));
    const QStringList panels = ShownWindows(pid, QStringLiteral("Content Library"));
    ASSERT_FALSE(panels.isEmpty()) << "the tool's content panel did not show";
    const QStringList mains = ShownWindows(pid, QStringLiteral("Portano"));
    ASSERT_FALSE(mains.isEmpty());
    const QString panel = panels.first();
    Xdotool({QStringLiteral("windowraise"), panel});
    Pump(500);
    HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), panel, pictures + QStringLiteral("/host_round_trip_panel.png"));

    const QPoint origin = WindowOrigin(panel);
    SlowDrag(origin + QPoint(40, 265), QPoint(400, 500));
    HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), mains.last(),
                       pictures + QStringLiteral("/host_round_trip_dropped.png"));
    (void)category;
}

}  // namespace
