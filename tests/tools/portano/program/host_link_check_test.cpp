// The door and window tool's programs on the host link, each run as a real
// process on the virtual display while this process watches the session bus:
// started by the host's dispatcher in this process, or by the test with an
// exchange file it wrote, and asked to quit by the host (a connection of its
// own) or by a stranger.

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "shell/host/auxlet_launcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/fenstra/replacements.h"
#include "tools/portano/replacements.h"

#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

OptionalPath BuildsToolsFolder() { return std::string(DOMISTO_HOST_PLUGINS_DIR); }

int CountLayerObjects(const Layer* layer)
{
    int count = 0;
    for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        ++count;
    return count;
}

class HostLinkCheck : public AuxletProgramTest {};

TEST_F(HostLinkCheck, TheHostStartsPortanoForItsDesignAndEndsItWithItsCloseRequest)
{
    ScopedReplacement<OptionalPath()> folder(LocalDomainAuxletPath, &BuildsToolsFolder);
    InstallAuxletDispatcher();
    AuxletDispatcher::resetSharedAuxletDispatcher();
    AuxletDispatcher* dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
    dispatcher->buildPluginList();
    ASSERT_TRUE(dispatcher->registerAllServerObservers());
    // The launcher lists both builds of the component tool, as the build
    // placed them beside the host.
    QStringList names;
    for (const auto& row : AuxletLauncherController::sharedAuxletLauncherController()->auxletEntryControllers())
        names << row->auxletNameText()->text();
    EXPECT_TRUE(names.contains(QStringLiteral("Portano"))) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Fenstra"))) << names.join(',').toStdString();
    ASSERT_NE(dispatcher->auxletEntryForID(kPortanoAuxletID), nullptr);
    ASSERT_NE(dispatcher->auxletEntryForID(kFenstraAuxletID), nullptr);
    EXPECT_EQ(dispatcher->auxletEntryForID(kPortanoAuxletID)->plugInAppleAppID(),
              QString::fromLatin1(kPortanoBundleIdentifier));

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    model->itsDocID = 4242;
    AddRectangle(model->itsCurLayer, 0, 0, 48);
    design->setDocumentEdited(false);
    gCurDocument = model;
    const int objects = CountLayerObjects(model->itsCurLayer);

    ASSERT_TRUE(dispatcher->launchAuxletWithID(kPortanoAuxletID));
    AuxletEntry* entry = dispatcher->auxletEntryForID(kPortanoAuxletID);
    const qint64 pid = toolPid = entry->plugInProcessID();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitUntilRunning(pid));
    EXPECT_TRUE(noClosing());

    dispatcher->forceQuitAuxletOwnedByDocument(model);
    EXPECT_TRUE(entry->plugInAvailable());
    ASSERT_TRUE(waitUntilEnded(pid)) << "Portano kept running after its host's close request";
    Pump(500);
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kPortanoAuxletID, session(), 4242));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_TRUE(entry->plugInAvailable());
    EXPECT_EQ(entry->plugInOwnerDocument(), nullptr);
    EXPECT_EQ(CountLayerObjects(model->itsCurLayer), objects);
    EXPECT_FALSE(design->isDocumentEdited());
    AuxletDispatcher::resetSharedAuxletDispatcher();
}

TEST_F(HostLinkCheck, ARequestForAnotherToolSessionOrDocumentOrFromAStrangerChangesNothing)
{
    writeExchange(kFenstraBundleIdentifier, kFenstraAuxletID, 4242);
    const qint64 pid = startRunningTool(FENSTRA_PROGRAM);
    ASSERT_NE(pid, 0);
    QVariantMap missing = AuxletUserInfo(kFenstraAuxletID, session(), 4242);
    // (The session ID may be 0, as for root, and a missing key reads as 0.)
    missing.remove(QString::fromLatin1(AuxDictAuxletIDKey));
    struct Case {
        const char* what;
        QVariantMap info;
        bool fromHost;
    };
    const std::vector<Case> cases = {
        {"the door build's identifier", AuxletUserInfo(kPortanoAuxletID, session(), 4242), true},
        {"another session", AuxletUserInfo(kFenstraAuxletID, session() + 1, 4242), true},
        {"another document", AuxletUserInfo(kFenstraAuxletID, session(), 4243), true},
        {"a missing key", missing, true},
        {"a stranger's connection", AuxletUserInfo(kFenstraAuxletID, session(), 4242), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(send(c.fromHost ? host : stranger, c.info));
        Pump(1200);
        EXPECT_TRUE(ProcessIsRunning(pid));
        EXPECT_TRUE(noClosing());
    }
    // It was listening all along: its host's own request ends it.
    ASSERT_TRUE(send(host, AuxletUserInfo(kFenstraAuxletID, session(), 4242)));
    ASSERT_TRUE(waitUntilEnded(pid));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate)[0].userInfo, AuxletUserInfo(kFenstraAuxletID, session(), 4242));
    EXPECT_EQ(lastTool()->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lastTool()->exitCode(), 0);
}

TEST_F(HostLinkCheck, AMatchingRequestCancelsTheSavePanelAndQuitsWithoutAQuestion)
{
    writeExchange(kPortanoBundleIdentifier, kPortanoAuxletID, 4242);
    const qint64 pid = startRunningTool(PORTANO_PROGRAM);
    ASSERT_NE(pid, 0);
    // Save on the untitled design opens the save panel; a key lost to
    // another window of the shared display is pressed again.
    const QString panel = QStringLiteral("Save As");
    for (int attempt = 0; attempt < 10 && ShownWindows(pid, panel).isEmpty(); ++attempt) {
        ASSERT_TRUE(ProcessIsRunning(pid)) << "Portano ended before its save panel came up";
        const QStringList windows = ShownWindows(pid, QStringLiteral("Untitled"));
        if (windows.isEmpty())
            continue;
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first()});
        Pump(300);
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
        PumpUntil([&] { return !ShownWindows(pid, panel).isEmpty(); }, 2000);
    }
    const auto panelShown = [&] { return !ShownWindows(pid, panel).isEmpty(); };
    ASSERT_TRUE(PumpUntil(panelShown, 3000)) << "no save panel came up";

    // A request for another document leaves the panel up.
    ASSERT_TRUE(send(host, AuxletUserInfo(kPortanoAuxletID, session(), 4243)));
    Pump(1500);
    EXPECT_TRUE(PumpUntil(panelShown, 3000));
    EXPECT_TRUE(ProcessIsRunning(pid));
    EXPECT_TRUE(noClosing());

    ASSERT_TRUE(send(host, AuxletUserInfo(kPortanoAuxletID, session(), 4242)));
    ASSERT_TRUE(waitUntilEnded(pid)) << "Portano kept running with its save panel";
    Pump(300);
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kPortanoAuxletID, session(), 4242));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_EQ(lastTool()->exitCode(), 0);
}

TEST_F(HostLinkCheck, AToolStartedWithoutAnExchangeFileSendsDocumentZero)
{
    for (const auto& [program, id] : {std::pair{PORTANO_PROGRAM, kPortanoAuxletID}, std::pair{FENSTRA_PROGRAM, kFenstraAuxletID}}) {
        SCOPED_TRACE(program);
        seen.clear();
        // Started by hand: no host to tell apart.
        const qint64 pid = startRunningTool(program, false);
        ASSERT_NE(pid, 0);
        ASSERT_TRUE(send(stranger, AuxletUserInfo(id, session(), 0)));
        ASSERT_TRUE(waitUntilEnded(pid));
        Pump(300);
        const auto plain = closings(kAuxletClosingNoUpdate);
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(id, session(), 0));
    }
}

}  // namespace
