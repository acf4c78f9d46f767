// The door and window tool's start-up as a real process: launched by the
// host's dispatcher on an imperial design, the tool comes up titled with its
// name, starts its undo ring in its own snapshot files, and quitting it
// unchanged tells the host so and leaves the design as it was; started with
// no exchange file it says it cannot launch and its OK ends it.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/portano/program/host_launch_fixture.h"
#include "tools/fenstra/replacements.h"
#include "tools/portano/replacements.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Names of the files in the tool's scratch folder that begin with the prefix.
QStringList FilesStartingWith(const std::string& prefix)
{
    const OptionalPath folder = TemporaryPathForBundle(kPortanoBundleIdentifier);
    if (!folder)
        return {};
    return QDir(QString::fromStdString(*folder))
        .entryList({QString::fromStdString(prefix) + QLatin1Char('*')}, QDir::Files);
}

class StartUpCheck : public ComponentHostCheck {};

TEST_F(StartUpCheck, TheHostLaunchesPortanoOnAnImperialDesignAndAnUnchangedQuitTellsItSo)
{
    AuxletDispatcher* dispatcher = startHostDispatcher();
    ASSERT_NE(dispatcher, nullptr);

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    model->itsDocID = 4343;
    model->itsDocState->unitSystem = 3;
    // The 3D view's background then shows in the tool's own colour.
    model->itsDocState->backgroundLighting = 0;
    AddRectangle(model->itsCurLayer, 0, 0, 48);
    design->setDocumentEdited(false);
    gCurDocument = model;
    const FloatRect extents = model->itsDocState->lotBounds;
    const Objex* first = model->itsCurLayer->firstObject;
    const uint32_t firstID = first->objectID;

    // Another document's snapshot in the tool's folder stays when the tool ends.
    const std::string tool = "com.velmorworks.Portano_" + std::to_string(session()) + "_";
    const std::optional<std::filesystem::path> scratch = PlugInExchangeFolder(kPortanoBundleIdentifier);
    ASSERT_TRUE(scratch);
    const std::string stranger = tool + "77_1.1.dat";
    std::ofstream(*scratch / stranger) << "x";

    ASSERT_TRUE(dispatcher->launchAuxletWithID(kPortanoAuxletID));
    AuxletEntry* entry = dispatcher->auxletEntryForID(kPortanoAuxletID);
    const qint64 pid = toolPid = entry->plugInProcessID();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitUntilRunning(pid));
    const QStringList windows = WaitForShownWindows(pid, QStringLiteral("Portano"));
    ASSERT_FALSE(windows.isEmpty()) << "no window titled Portano";
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Unable to launch")).isEmpty());
    // The undo ring started afresh in the tool's own files.
    EXPECT_TRUE(PumpUntil([&] { return FilesStartingWith(tool).size() >= 2; }, 5000))
        << FilesStartingWith(tool).join(',').toStdString();

    // The window's picture, kept beside the build.
    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    const QString picture = pictures + QStringLiteral("/startup.png");
    // Raised over the host's own window, grabbed until the 3D view shows.
    QRect view;
    for (int attempt = 0; attempt < 10 && (view.width() < 100 || view.height() < 100); ++attempt) {
        Xdotool({QStringLiteral("windowraise"), windows.first()});
        Pump(300);
        QFile::remove(picture);
        QProcess grab;
        grab.start(QStringLiteral(DOMISTO_SCREEN_GRAB), {picture, windows.first()});
        ASSERT_TRUE(grab.waitForFinished(15000));
        EXPECT_EQ(grab.exitCode(), 0);
        view = BackgroundBox(QImage(picture).convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_GE(view.width(), 100) << "no 3D view in " << picture.toStdString();
    EXPECT_GE(view.height(), 100);
    EXPECT_TRUE(noClosing());

    // Quit unchanged: the no-update notification, nothing merged.
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Portano"), {QStringLiteral("ctrl+q")}, [&] { return !ProcessIsRunning(pid); }))
        << "Portano kept running after Quit";
    Pump(500);
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kPortanoAuxletID, session(), 4343));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_EQ(entry->plugInOwnerDocument(), nullptr);
    ASSERT_NE(model->itsCurLayer->firstObject, nullptr);
    EXPECT_EQ(model->itsCurLayer->firstObject->objectID, firstID);
    EXPECT_EQ(model->itsCurLayer->firstObject->next, nullptr);
    EXPECT_EQ(model->itsDocState->lotBounds.floatRight, extents.floatRight);
    EXPECT_FALSE(design->isDocumentEdited());
    // Its own snapshots went with its document; the other document's stayed.
    EXPECT_EQ(FilesStartingWith(tool), QStringList{QString::fromStdString(stranger)});
}

TEST_F(StartUpCheck, WithoutAnExchangeFileTheToolCannotLaunchAndItsOKQuits)
{
    for (const auto& [program, id, name] :
         {std::tuple{PORTANO_PROGRAM, kPortanoAuxletID, "Portano"}, std::tuple{FENSTRA_PROGRAM, kFenstraAuxletID, "Fenstra"}}) {
        SCOPED_TRACE(name);
        seen.clear();
        const qint64 pid = startRunningTool(program);
        ASSERT_NE(pid, 0);
        const QString alert = QStringLiteral("Unable to launch %1.").arg(QString::fromLatin1(name));
        ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, alert).isEmpty(); }, 10000)) << "no alert came up";
        ASSERT_TRUE(PressKeysOn(pid, alert, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }))
            << "the alert's OK did not end the tool";
        Pump(300);
        const auto plain = closings(kAuxletClosingNoUpdate);
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(id, session(), 0));
        EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    }
}

}  // namespace
