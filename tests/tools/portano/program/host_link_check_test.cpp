// The door and window tool's programs on the host link, each run as a real
// process on the virtual display while this process watches the session bus:
// started by the host's dispatcher in this process, or by the test with an
// exchange file it wrote, and asked to quit by the host (a connection of its
// own) or by a stranger.

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "platform/session.h"
#include "shell/core/document.h"
#include "shell/host/auxlet_dispatcher.h"
#include "shell/host/auxlet_launcher.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/fenstra/replacements.h"
#include "tools/portano/replacements.h"
#include "toollink/auxlet_link.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

OptionalPath BuildsToolsFolder() { return std::string(DOMISTO_HOST_PLUGINS_DIR); }

int CountLayerObjects(const Layer* layer)
{
    int count = 0;
    for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        ++count;
    return count;
}

void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits, serving the bus, until the condition holds; false after the time.
template <class Condition>
bool PumpUntil(Condition condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (condition())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

QStringList Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(5000))
        return {};
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The program's shown windows, those whose title holds the name when one is given.
QStringList ShownWindows(qint64 pid, const QString& name = {})
{
    QStringList arguments = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(pid)};
    if (!name.isEmpty())
        arguments << QStringLiteral("--name") << name;
    return Xdotool(arguments);
}

class HostLinkCheck : public HostTest {
protected:
    void SetUp() override
    {
        // The tools' exchange folders and preferences stay in this test's own folders.
        folders_ = std::make_unique<QTemporaryDir>();
        const QDir folders(folders_->path());
        for (const char* name : {"run", "config", "data"})
            folders.mkpath(QString::fromLatin1(name));
        ::chmod(folders.filePath(QStringLiteral("run")).toLocal8Bit().constData(), 0700);
        for (const auto& [variable, folder] : {std::pair{"XDG_RUNTIME_DIR", "run"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                              std::pair{"XDG_DATA_HOME", "data"}}) {
            saved_.emplace_back(variable, qgetenv(variable));
            qputenv(variable, folders.filePath(QString::fromLatin1(folder)).toLocal8Bit());
        }
        HostTest::SetUp();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("host"));
        stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger"));
        ASSERT_TRUE(host.isConnected() && stranger.isConnected());
        ASSERT_TRUE(watcher.listen());
    }

    void TearDown() override
    {
        for (const std::unique_ptr<QProcess>& tool : tools_) {
            if (tool->state() != QProcess::NotRunning) {
                tool->kill();
                tool->waitForFinished(5000);
            }
        }
        tools_.clear();
        HostTest::TearDown();
        QDBusConnection::disconnectFromBus(QStringLiteral("host"));
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
        for (const auto& [variable, value] : saved_) {
            if (value.isNull())
                qunsetenv(variable);
            else
                qputenv(variable, value);
        }
    }

    // Starts the program as the host would, with the host connection's name
    // (or none) in its environment.
    QProcess* startTool(const char* program, bool fromHost = true)
    {
        auto tool = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (fromHost)
            environment.insert(QString::fromLatin1(kAuxletHostBusNameVariable), host.baseService());
        else
            environment.remove(QString::fromLatin1(kAuxletHostBusNameVariable));
        tool->setProcessEnvironment(environment);
        tool->setStandardOutputFile(QProcess::nullDevice());
        tool->setStandardErrorFile(QProcess::nullDevice());
        tool->start(QString::fromLatin1(program), {});
        tools_.push_back(std::move(tool));
        return tools_.back().get();
    }

    // Starts the program and waits until it runs: its process ID, or 0.
    qint64 startRunningTool(const char* program, bool fromHost = true)
    {
        QProcess* tool = startTool(program, fromHost);
        if (!tool->waitForStarted(10000))
            return 0;
        toolPid = tool->processId();
        return waitUntilRunning(toolPid) ? toolPid : 0;
    }
    QProcess* lastTool() const { return tools_.back().get(); }

    // The tool's window is shown and its start-up (the exchange read) is past.
    static bool waitUntilRunning(qint64 pid)
    {
        const bool shown = PumpUntil([pid] { return !ShownWindows(pid).isEmpty(); }, 30000);
        Pump(700);
        return shown && ProcessIsRunning(pid);
    }

    static bool waitUntilEnded(qint64 pid) { return PumpUntil([pid] { return !ProcessIsRunning(pid); }, 15000); }

    bool send(QDBusConnection& from, const QVariantMap& info)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kAuxletLinkPath),
                                                         QString::fromLatin1(kAuxletLinkInterface),
                                                         QString::fromLatin1(kAuxletLinkSignal));
        signal << QString::fromLatin1(kAuxletHubReqClose) << info;
        return from.send(signal);
    }

    // The exchange file a host writes for the tool, from a design whose
    // document identifier is `documentID`.
    void writeExchange(const char* bundle, int32_t toolID, int32_t documentID)
    {
        QDVDocument* design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        design->documentModel()->itsDocID = documentID;
        gCurDocument = design->documentModel();
        const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(bundle);
        ASSERT_TRUE(path);
        ASSERT_TRUE(PlugInFileWrite(path->c_str(), toolID, 12000, 12000));
    }

    // The closing notifications of the tool's process (other tests' tools
    // post on the same bus).
    std::vector<AuxletNotification> closings(const char* name) const
    {
        std::vector<AuxletNotification> found;
        for (const auto& [n, pid] : seen) {
            if (n.name == QLatin1String(name) && pid == toolPid)
                found.push_back(n);
        }
        return found;
    }

    bool noClosing() const { return closings(kAuxletClosingNoUpdate).empty() && closings(kAuxletClosingUpdate).empty(); }

    int32_t session() const { return static_cast<int32_t>(SessionID()); }

    QDBusConnection host{QString()};
    QDBusConnection stranger{QString()};
    qint64 toolPid = 0;
    std::vector<std::pair<AuxletNotification, qint64>> seen;
    AuxletNotificationListener watcher{[this](const AuxletNotification& n) {
        seen.emplace_back(n, watcher.senderProcessID(n.sender).value_or(0));
    }};

private:
    std::unique_ptr<QTemporaryDir> folders_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
    std::vector<std::unique_ptr<QProcess>> tools_;
};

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
        const QStringList windows = ShownWindows(pid);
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
