// The tool-side frame in one process with the shell's core: its document
// side of the host link, its quit, and the tool build of the dispatcher and
// launcher behind the core's seams.

#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"

#include "engine/fileformats/exchange_layout.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/support_folders.h"
#include "platform/session.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/common/shared_versions.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A tool identifier no other test of the shared bus uses: a request for it
// would end this process.
constexpr int32_t kTool = 9122;

// Takes the place of TerminateApplication where a test would otherwise end this process, and
// counts the calls.
int sTerminations = 0;
void CountTermination() { ++sTerminations; }

// Puts the tool's path function, dispatcher and frame on top of the shell's core, and records what
// this process posts on the bus.
class AuxletFrameTest : public HostTest {
protected:
    void SetUp() override
    {
        root_ = std::make_unique<QTemporaryDir>();
        // The variable has to be set before HostTest::SetUp brings up the core, so that support
        // folders resolve inside the temporary folder. For the same reason TearDown unsets it
        // last.
        qputenv(kSupportRootVariable, root_->path().toUtf8());
        HostTest::SetUp();
        LocalDomainAuxletPath.Install(&ToolLocalDomainAuxletPath);
        InstallToolAuxletDispatcher();
        StartAuxletFrame(kTool);
        sTerminations = 0;
        ASSERT_TRUE(watcher.listen());
    }
    void TearDown() override
    {
        // Undoes the global changes of SetUp before the host goes down: the shared dispatcher is
        // dropped, then the recording seams and the usual path function come back. Left in place,
        // they would send the next test's calls to tool code.
        ToolAuxletDispatcher::resetSharedAuxletDispatcher();
        gPlanClickSeams = kRecordingPlanClickSeams;
        LocalDomainAuxletPath.Restore();
        HostTest::TearDown();
        qunsetenv(kSupportRootVariable);
    }

    QString toolsFolder() const { return QString::fromStdString(LocalDomainAuxletPath().value_or("")); }

    // A descriptor with a picture beside it in the tool build's folder.
    void writeDescriptor(const QString& fileName, const QString& folder, int id, const QStringList& versions = {})
    {
        const QDir tools(toolsFolder());
        // mkpath makes the tools folder as well, since this folder lies inside it.
        QDir().mkpath(tools.filePath(folder));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(tools.filePath(folder + QStringLiteral("/tool.png")));
        QFile file(tools.filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The program named here does not exist, so starting it must fail. The process id in the
        // application id keeps the exchange files of test runs side by side apart.
        QString text = QStringLiteral("[Description]\nDirectory=%1\nPlugIn=missing-program\nImage=tool.png\n"
                                      "DisplayName=%1\nDisplayDescription=test\nAppleAppID=com.test.frame%2.%3\n"
                                      "ID=%2\nType=1\n")
                           .arg(folder)
                           .arg(id)
                           .arg(QCoreApplication::applicationPid());
        for (const QString& line : versions)
            text += line + QLatin1Char('\n');
        file.write(text.toUtf8());
    }

    // What this process posted (other tests post on the same bus).
    std::vector<AuxletNotification> seen;
    // Declared after seen and so destroyed before it: a late notification cannot reach a vector
    // that is gone. Posts of other senders and hub close requests are left out.
    AuxletNotificationListener watcher{[this](const AuxletNotification& n) {
        if (n.sender == AuxletBusName() && n.name != QLatin1String(kAuxletHubReqClose))
            seen.push_back(n);
    }};

private:
    std::unique_ptr<QTemporaryDir> root_;
};

TEST_F(AuxletFrameTest, TheToolsFolderIsTheMakersPluginsWithoutAVersion)
{
    EXPECT_TRUE(toolsFolder().endsWith(QStringLiteral("/machine/Velmor! Software/Plugins"))) << toolsFolder().toStdString();
}

TEST_F(AuxletFrameTest, TheToolBuildListsOnlyDescriptorsItsExchangeServes)
{
    ToolAuxletDispatcher* dispatcher = ToolAuxletDispatcher::sharedAuxletDispatcher();
    // Nothing in a tool builds the list.
    EXPECT_TRUE(dispatcher->pluginList().empty());
    // A minimum version of 12000 is still served and 12001 below is not, so the limit lies exactly
    // there.
    writeDescriptor(QStringLiteral("Current.QEG"), QStringLiteral("Current"), 131,
                    {QStringLiteral("FileVersion=12000"), QStringLiteral("MinFileVersion=12000")});
    // The extension counts in lower case too, and a missing minimum takes over the file version,
    // 11000.
    writeDescriptor(QStringLiteral("lower.qeg"), QStringLiteral("Lower"), 118, {QStringLiteral("FileVersion=11000")});
    writeDescriptor(QStringLiteral("Defaults.QEG"), QStringLiteral("Defaults"), 116);
    writeDescriptor(QStringLiteral("Newer.QEG"), QStringLiteral("Newer"), 119,
                    {QStringLiteral("FileVersion=13000"), QStringLiteral("MinFileVersion=12001")});
    writeDescriptor(QStringLiteral("Notes.txt"), QStringLiteral("Notes"), 105);
    // A name that is nothing but the extension is no descriptor either.
    writeDescriptor(QStringLiteral(".QEG"), QStringLiteral("Bare"), 106);
    dispatcher->buildAuxletList();
    // The order follows the names Current, Defaults, lower, not the ids and not the order of
    // writing.
    ASSERT_EQ(dispatcher->pluginIDs(), (std::vector<int32_t>{131, 116, 118}));
    EXPECT_EQ(dispatcher->auxletEntryForID(118)->plugInMinFileVer(), 11000);
    EXPECT_EQ(dispatcher->auxletEntryForID(116)->plugInFileVer(), 5000);
    EXPECT_EQ(dispatcher->auxletEntryForID(116)->plugInMinFileVer(), 5000);
    EXPECT_EQ(gShellServices.AuxletPluginIDs(), dispatcher->pluginIDs());
}

TEST_F(AuxletFrameTest, ALaunchLocksOnlyWhatItStarted)
{
    ToolAuxletDispatcher* dispatcher = ToolAuxletDispatcher::sharedAuxletDispatcher();
    writeDescriptor(QStringLiteral("Photo.QEG"), QStringLiteral("Photo"), 109);
    writeDescriptor(QStringLiteral("Other.QEG"), QStringLiteral("Other"), 131);
    dispatcher->buildAuxletList();
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    DocumentModel* model = document->documentModel();

    EXPECT_FALSE(dispatcher->launchAuxlet(nullptr));
    // The photo tool runs in-process: locked, nothing written.
    AuxletEntry* photo = dispatcher->auxletEntryForID(109);
    ASSERT_TRUE(dispatcher->launchAuxlet(photo));
    EXPECT_FALSE(photo->plugInAvailable());
    EXPECT_EQ(photo->plugInOwnerDocument(), model);
    EXPECT_FALSE(std::filesystem::exists(PlugInExchangeFilePath(photo->plugInAppleAppID().toStdString()).value()));
    // The same lock as the core sees it, through its seam.
    EXPECT_TRUE(gPlanClickSeams.AuxletOwnsDocument(model));
    // A program that is not there is not started: the exchange file is
    // written, the tool stays free.
    AuxletEntry* other = dispatcher->auxletEntryForID(131);
    EXPECT_FALSE(gPlanClickSeams.LaunchAuxlet(131));
    EXPECT_TRUE(other->plugInAvailable());
    const std::filesystem::path exchange = PlugInExchangeFilePath(other->plugInAppleAppID().toStdString()).value();
    EXPECT_TRUE(std::filesystem::exists(exchange));
    std::filesystem::remove_all(exchange.parent_path());
    // A forced quit frees the lock and asks nothing of the bus.
    gPlanClickSeams.ForceQuitAuxletOwnedByDocument(model);
    EXPECT_TRUE(photo->plugInAvailable());
    EXPECT_EQ(photo->plugInOwnerDocument(), nullptr);
    // Absence can only be checked after a wait: the pump gives a posted notification time to
    // arrive before seen is read.
    Pump(200);
    EXPECT_TRUE(seen.empty());
}

TEST_F(AuxletFrameTest, TheLauncherWindowListsNoToolAndItsButtonsChangeNothing)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    // Starting values that the timer's body must overwrite. Had it never run, both checks after
    // the window closes would fail.
    int rows = -1;
    bool launcherShown = false;
    // Queued before the window is shown, because ShowAuxletLauncherWindow does not return until
    // the window closes and the body has to run inside it. A failed ASSERT leaves the lambda, not
    // the test.
    QTimer::singleShot(0, [&] {
        ToolAuxletLauncherController* launcher = ToolAuxletLauncherController::existingAuxletLauncherController();
        ASSERT_NE(launcher, nullptr);
        launcherShown = QTest::qWaitForWindowExposed(launcher->window());
        rows = launcher->auxletEntryTableView()->rowCount();
        QWindow* window = launcher->window()->windowHandle();
        // Mouse clicks at each button's centre, mapped to window coordinates, take the path of a
        // user's click. The window must still be up afterwards; Cancel is what closes it.
        for (QPushButton* button : {launcher->launchButton(), launcher->closeAuxletButton()})
            QTest::mouseClick(window, Qt::LeftButton, {}, button->mapTo(launcher->window(), button->rect().center()));
        EXPECT_TRUE(launcher->window()->isVisible());
        launcher->cancelButton()->click();
    });
    gPlanClickSeams.ShowAuxletLauncherWindow();
    EXPECT_TRUE(launcherShown);
    EXPECT_EQ(rows, 0);

    // With an entry in the list: the row shows, the buttons and a launch
    // announcement still change nothing.
    writeDescriptor(QStringLiteral("Other.QEG"), QStringLiteral("Other"), 131);
    ToolAuxletDispatcher* dispatcher = ToolAuxletDispatcher::sharedAuxletDispatcher();
    dispatcher->buildAuxletList();
    ToolAuxletLauncherController* launcher = ToolAuxletLauncherController::sharedAuxletLauncherController();
    ASSERT_EQ(launcher->auxletEntryTableView()->rowCount(), 1);
    EXPECT_TRUE(launcher->auxletEntryTableView()->selectedItems().isEmpty());
    // A selected row gives the buttons something to act on, so that doing nothing is not just for
    // want of a selection.
    launcher->auxletEntryTableView()->selectRow(0);
    launcher->launchButtonChanged();
    launcher->closeAuxletButtonChanged();
    // The announcement names this tool and the current session, yet the entry must not become
    // locked.
    dispatcher->auxletDidLaunch(AuxletNotification{QString::fromLatin1(kAuxletClosingNoUpdate),
                                                   AuxletUserInfo(131, static_cast<int32_t>(SessionID()), 0), {}});
    const AuxletEntry* entry = dispatcher->auxletEntryForID(131);
    EXPECT_TRUE(entry->plugInAvailable());
    EXPECT_EQ(entry->plugInOwnerDocument(), nullptr);
    // A launch that fails still leaves an exchange file, as the launch test shows with the same
    // missing program, so its absence means no launch was tried.
    EXPECT_FALSE(std::filesystem::exists(PlugInExchangeFilePath(entry->plugInAppleAppID().toStdString()).value()));
}

TEST_F(AuxletFrameTest, ClosingNotificationsNameTheOwnerDocumentOfTheExchangeFile)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    // The last check confirms that the document's own id is not 4242, so finding 4242 in the
    // notification proves that it comes from this global and not from the document passed in.
    const ScopedGlobal<int32_t> owner(gAuxletOwnerDocumentID, 4242);
    EXPECT_FALSE(SendCloseAuxletNoUpdateNotificationForDocument(nullptr));
    EXPECT_FALSE(SendCloseAuxletUpdateNotificationForDocument(nullptr));
    EXPECT_TRUE(SendCloseAuxletUpdateNotificationForDocument(document->documentModel()));
    Pump(300);
    // One notification in all, so the two calls with null posted nothing.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, QLatin1String(kAuxletClosingUpdate));
    EXPECT_EQ(seen[0].userInfo, AuxletUserInfo(kTool, static_cast<int32_t>(app->sessionID()), 4242));
    EXPECT_NE(document->documentModel()->itsDocID, 4242);
}

TEST_F(AuxletFrameTest, AnObeyedRequestDismissesTheSheetAndLeavesNothingToAsk)
{
    ScopedReplacement<void()> terminate(TerminateApplication, &CountTermination);
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    QDVWindowController* controller = document->windowController();
    ASSERT_TRUE(ShowPlanMiddle(controller));
    // Both obstacles to a quit are set up: unsaved changes and an open save sheet.
    document->setDocumentEdited(true);
    auto* panel = new QFileDialog(controller->window());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setWindowModality(Qt::WindowModal);
    bool cancelled = false;
    QObject::connect(panel, &QFileDialog::rejected, [&] { cancelled = true; });
    // open returns at once and leaves the sheet up while the test goes on; exec would block here.
    panel->open();
    ASSERT_EQ(controller->attachedSheet(), panel);

    ForceQuitAuxlet();
    // The sheet goes down by its own cancel path, so rejected fires, and the edited flag is
    // cleared so that no changes are left to ask about.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(controller->attachedSheet(), nullptr);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(sTerminations, 1);
}

TEST_F(AuxletFrameTest, TheToolsQuitIsRefusedWhileASheetIsUp)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    QDVWindowController* controller = document->windowController();
    ASSERT_TRUE(ShowPlanMiddle(controller));
    auto* sheet = new QDialog(controller->window());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    // TerminateApplication is not replaced at this point, so the refusal itself has to keep the
    // process alive.
    AuxletTerminateApplication();
    Pump(200);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(documents->documents().size(), 1u);
    // The start-up failure's end takes the sheet down before it quits.
    {
        // The replacement holds for this block only. TerminateAuxlet, unlike the quit above, goes
        // through although the sheet is up.
        ScopedReplacement<void()> terminate(TerminateApplication, &CountTermination);
        TerminateAuxlet();
    }
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sTerminations, 1);
}

}  // namespace
