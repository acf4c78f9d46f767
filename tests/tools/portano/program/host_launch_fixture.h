#pragma once
// The component tool's programs started by the host's own dispatcher in the
// test process, over the tools the build placed beside the host.

#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/portano/replacements.h"

#include <QImage>
#include <QRect>

#include <csignal>
#include <cstdlib>
#include <string>
#include <optional>
#include <utility>
#include <vector>

// The 3D view's background colour of the tools' preview.
inline constexpr QRgb kBackground = qRgb(157, 172, 193);

inline bool IsBackground(QRgb pixel)
{
    return std::abs(qRed(pixel) - qRed(kBackground)) <= 2 && std::abs(qGreen(pixel) - qGreen(kBackground)) <= 2 &&
           std::abs(qBlue(pixel) - qBlue(kBackground)) <= 2;
}

// The box of the rows and columns that are mostly background: the 3D view
// (a stray pixel of that colour elsewhere in the window does not count).
inline QRect BackgroundBox(const QImage& picture)
{
    std::vector<int> rows(picture.height()), columns(picture.width());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (IsBackground(picture.pixel(x, y)))
                ++rows[y], ++columns[x];
        }
    }
    const auto span = [](const std::vector<int>& counts, int least) {
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
            if (counts[i] >= least) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        return std::pair{first, last};
    };
    const auto [top, bottom] = span(rows, 50);
    const auto [left, right] = span(columns, 50);
    return top < 0 || left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The number of the tool's undo snapshots whose names start with the prefix.
inline int SnapshotCount(const std::string& prefix)
{
    const OptionalPath folder = TemporaryPathForBundle(kPortanoBundleIdentifier);
    if (!folder)
        return 0;
    return static_cast<int>(
        QDir(QString::fromStdString(*folder)).entryList({QString::fromStdString(prefix) + QLatin1Char('*')}, QDir::Files).size());
}

// Kills the tool, if it still runs, when the test ends early.
struct EndsTool {
    qint64 pid;
    ~EndsTool()
    {
        if (pid > 0 && ProcessIsRunning(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
};

class ComponentHostCheck : public AuxletProgramTest {
protected:
    void TearDown() override
    {
        AuxletDispatcher::resetSharedAuxletDispatcher();
        folder_.reset();
        AuxletProgramTest::TearDown();
    }

    // The host's dispatcher with the built tools listed, listening to them;
    // null when it cannot listen.
    AuxletDispatcher* startHostDispatcher()
    {
        folder_.emplace(LocalDomainAuxletPath, &BuildsToolsFolder);
        InstallAuxletDispatcher();
        AuxletDispatcher::resetSharedAuxletDispatcher();
        AuxletDispatcher* dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
        dispatcher->buildPluginList();
        return dispatcher->registerAllServerObservers() ? dispatcher : nullptr;
    }

    // The door tool launched by the host's dispatcher for a new design of
    // that document identifier: its process ID, or 0.
    qint64 launchPortanoForNewDesign(int32_t documentID)
    {
        AuxletDispatcher* dispatcher = startHostDispatcher();
        QDVDocument* design = dispatcher ? documents->newDocument() : nullptr;
        if (!design)
            return 0;
        design->documentModel()->itsDocID = documentID;
        gCurDocument = design->documentModel();
        if (!dispatcher->launchAuxletWithID(kPortanoAuxletID))
            return 0;
        return toolPid = dispatcher->auxletEntryForID(kPortanoAuxletID)->plugInProcessID();
    }

private:
    static OptionalPath BuildsToolsFolder() { return std::string(DOMISTO_HOST_PLUGINS_DIR); }
    std::optional<ScopedReplacement<OptionalPath()>> folder_;
};
