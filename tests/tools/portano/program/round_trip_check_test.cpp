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
#include <QImage>
#include <QRect>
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

// Every pixel of the picture has one colour.
bool IsPlain(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return false;
    return !picture.isNull();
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
    const QImage shown = HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), hostPanel,
                                             pictures + QStringLiteral("/host_round_trip_before.png"));
    ASSERT_FALSE(shown.isNull());

    const qint64 pid = launchPortanoForNewDesign(4646);
    ASSERT_GT(pid, 0);
    const EndsTool ends{pid};
    ASSERT_TRUE(waitUntilRunning(pid));
    const std::string prefix = "com.velmorworks.Portano_" + std::to_string(session()) + "_";
    ASSERT_TRUE(PumpUntil([&] { return SnapshotCount(prefix) >= 1; }, 5000));
    const QStringList panels = ShownWindows(pid, QStringLiteral("Content Library"));
    ASSERT_FALSE(panels.isEmpty()) << "the tool's content panel did not show";
    const QString panel = panels.first();
    QString main;
    for (const QString& window : ShownWindows(pid, QStringLiteral("Portano"))) {
        if (Xdotool({QStringLiteral("getwindowname"), window}).value(0) == QLatin1String("Portano"))
            main = window;
    }
    ASSERT_FALSE(main.isEmpty()) << "no main window titled Portano";
    Xdotool({QStringLiteral("windowraise"), panel});
    Pump(500);
    HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), panel, pictures + QStringLiteral("/host_round_trip_panel.png"));

    // The starter door, the first cell of the grid below the category tree,
    // dragged onto the plan view (left in the main window, clear of the palettes).
    int before = SnapshotCount(prefix);
    const QPoint mainOrigin = WindowOrigin(main);
    for (int attempt = 0; attempt < 3 && SnapshotCount(prefix) == before; ++attempt) {
        Xdotool({QStringLiteral("windowraise"), panel});
        Pump(300);
        SlowDrag(WindowOrigin(panel) + QPoint(40, 265), mainOrigin + QPoint(280, 500));
        PumpUntil([&] { return SnapshotCount(prefix) > before; }, 3000);
    }
    HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), main, pictures + QStringLiteral("/host_round_trip_dropped.png"));
    ASSERT_GT(SnapshotCount(prefix), before) << "the drop loaded nothing (no undo step)";

    // The edit: the loaded design, still selected, nudged up with the key.
    before = SnapshotCount(prefix);
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Portano"), {QStringLiteral("Up")},
                            [&] { return SnapshotCount(prefix) > before; }))
        << "the nudge stored no undo step";

    // File > "Save Door to Library..." (the menu's first item), the category
    // chosen in its tree, the new name typed, the default button.
    const QString title = QStringLiteral("Save Door to Library");
    for (int attempt = 0; attempt < 5 && ShownWindows(pid, title).isEmpty(); ++attempt) {
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main});
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), main, QStringLiteral("20"),
                 QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
        Pump(500);
        Xdotool({QStringLiteral("key"), QStringLiteral("Down")});
        Pump(150);
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        PumpUntil([&] { return !ShownWindows(pid, title).isEmpty(); }, 2000);
    }
    const QStringList saves = ShownWindows(pid, title);
    ASSERT_FALSE(saves.isEmpty()) << "no save window came up";
    const QString saved = QDir(category).filePath(QStringLiteral("Oak Door Two.qtg"));
    const QString save = saves.first();
    const auto click = [&](int x, int y) {
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), save});
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), save, QString::number(x), QString::number(y),
                 QStringLiteral("click"), QStringLiteral("1")});
        Pump(300);
    };
    click(60, 38);  // the category, the tree's only row
    click(265, 341);  // the name field
    Xdotool({QStringLiteral("type"), QStringLiteral("Oak Door Two")});
    Pump(300);
    HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), save, pictures + QStringLiteral("/host_round_trip_save.png"));
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(PumpUntil([&] { return QFile::exists(saved); }, 5000))
        << "nothing saved: " << QDir(category).entryList(QDir::Files).join(',').toStdString();

    // The running host shows the new door beside the first: in the grid's
    // second cell, blank before. It notices the new files on its own time, so
    // the grid is looked at again until it shows them, for up to ten seconds.
    const QRect second(80, 234, 60, 60);
    QImage after;
    for (int waited = 0; waited < 10000; waited += 500) {
        HostPrograms::Pump(500);
        after = HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), hostPanel,
                                   pictures + QStringLiteral("/host_round_trip_after.png"));
        if (!after.isNull() && !IsPlain(after.copy(second)))
            break;
    }
    ASSERT_FALSE(after.isNull());
    EXPECT_TRUE(IsPlain(shown.copy(second))) << "the host's grid showed a second door before the save";
    EXPECT_FALSE(IsPlain(after.copy(second))) << "the host's custom door grid did not show the new door";
}

}  // namespace
