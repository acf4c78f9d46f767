#pragma once
// Tool programs run as real processes on the virtual display while the test
// process watches the session bus: started by the test with the host
// connection's name in their environment (or none), asked to quit by the
// "host" connection or a stranger's, their closing notifications told apart
// from those of other tests' tools on the same bus by their process.

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document.h"
#include "engine/model/support_folders.h"
#include "platform/session.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/shell/core/host_fixture.h"
#include "toollink/auxlet_link.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>

inline void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits, serving the bus, until the condition holds; false after the time.
template <class Condition>
inline bool PumpUntil(Condition condition, int ms)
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

inline QStringList Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(5000))
        return {};
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The program's shown windows, those whose title holds the name when one is given.
inline QStringList ShownWindows(qint64 pid, const QString& name = {})
{
    QStringList arguments = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(pid)};
    // Both conditions must hold (xdotool takes either by default).
    if (!name.isEmpty())
        arguments << QStringLiteral("--all") << QStringLiteral("--name") << name;
    return Xdotool(arguments);
}

// The program's shown windows of that title, waited for up to ten seconds:
// a tool may show another window (its splash, a question) before its main one.
inline QStringList WaitForShownWindows(qint64 pid, const QString& name)
{
    QStringList windows;
    PumpUntil([&] { return !(windows = ShownWindows(pid, name)).isEmpty(); }, 10000);
    return windows;
}

// Focuses the program's shown window of that title and presses the keys,
// again while `done` does not hold (a key lost to another window of the
// shared display). With `clickFirst`, a click into the middle of the window
// goes first (the plan view takes the keys then).
template <class Done>
inline bool PressKeysOn(qint64 pid, const QString& title, const QStringList& keys, Done done, bool clickFirst = false)
{
    for (int attempt = 0; attempt < 10 && !done(); ++attempt) {
        const QStringList windows = ShownWindows(pid, title);
        if (windows.isEmpty()) {
            Pump(300);
            continue;
        }
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first()});
        Pump(300);
        if (clickFirst) {
            Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), windows.first(), QStringLiteral("600"),
                     QStringLiteral("500"), QStringLiteral("click"), QStringLiteral("1")});
            Pump(300);
        }
        for (const QString& key : keys) {
            Xdotool({QStringLiteral("key"), key});
            Pump(150);
        }
        PumpUntil(done, 2000);
    }
    return done();
}

class AuxletProgramTest : public HostTest {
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
        if (toolsFolder_) {
            AuxletDispatcher::resetSharedAuxletDispatcher();
            toolsFolder_.reset();
        }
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

#ifdef DOMISTO_HOST_PLUGINS_DIR
    // The host's dispatcher of this process over the build's tools folder,
    // its tool list built and its observers registered; null when that fails
    // or the tool is not listed. Reset when the test ends.
    AuxletDispatcher* startHostDispatcher(int32_t toolID)
    {
        toolsFolder_.emplace(LocalDomainAuxletPath, &BuildsToolsFolder);
        InstallAuxletDispatcher();
        AuxletDispatcher::resetSharedAuxletDispatcher();
        AuxletDispatcher* dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
        dispatcher->buildPluginList();
        if (!dispatcher->registerAllServerObservers() || !dispatcher->auxletEntryForID(toolID))
            return nullptr;
        return dispatcher;
    }
    static OptionalPath BuildsToolsFolder() { return std::string(DOMISTO_HOST_PLUGINS_DIR); }
#endif

    // The host's plan of the design as it shows now, kept as a picture for a look.
    static bool SaveHostPlan(QDVDocument* design, const QString& path)
    {
        QDVWindowController* window = design ? design->windowController() : nullptr;
        if (!window || !window->docView())
            return false;
        DocumentModel* shown = gCurDocument;
        gCurDocument = nullptr;  // the view makes its own document current to paint
        const QImage picture = window->docView()->grab().toImage();
        gCurDocument = shown;
        QDir().mkpath(QFileInfo(path).path());
        return !picture.isNull() && picture.save(path);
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

    // Selects everything in the plan and nudges it: the design changed, so
    // Quit asks whether to update the host's design; Update is its default.
    static bool editQuitAndUpdate(qint64 pid)
    {
        const QString question = QStringLiteral("Update your design before closing?");
        const auto asked = [&] { return !ShownWindows(pid, question).isEmpty(); };
        if (!PressKeysOn(pid, QStringLiteral("Untitled"),
                     {QStringLiteral("ctrl+a"), QStringLiteral("Right"), QStringLiteral("ctrl+q")}, asked, true)) {
            ADD_FAILURE() << "Quit asked nothing: the nudge did not change the design";
            return false;
        }
        return PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); });
    }

    bool send(QDBusConnection& from, const QVariantMap& info)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kAuxletLinkPath),
                                                         QString::fromLatin1(kAuxletLinkInterface),
                                                         QString::fromLatin1(kAuxletLinkSignal));
        signal << QString::fromLatin1(kAuxletHubReqClose) << info;
        return from.send(signal);
    }

    // The exchange file a host writes for the tool at the version, from a
    // design whose document identifier is `documentID`, filled by `fill`.
    void writeExchange(const char* bundle, int32_t toolID, int32_t documentID, int32_t version = 12000,
                       const std::function<void(DocumentModel*)>& fill = {})
    {
        QDVDocument* design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        design->documentModel()->itsDocID = documentID;
        gCurDocument = design->documentModel();
        if (fill)
            fill(gCurDocument);
        const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(bundle);
        ASSERT_TRUE(path);
        ASSERT_TRUE(PlugInFileWrite(path->c_str(), toolID, version, version));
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

    // A tool handed a file of the given version (none of the seven) shows
    // "Unable to launch <name>."; its OK ends the tool with the no-update
    // notification for the file's owner document.
    void expectUnreadableFileEndsToolAfterAlert(const char* program, const char* bundle, int32_t toolID,
                                                const char* name, int32_t version)
    {
        writeExchange(bundle, toolID, 4242);
        {
            // The version word follows the owner document.
            QFile file(QString::fromStdString(PlugInExchangeFilePath(bundle).value_or(std::filesystem::path()).string()));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.seek(4);
            const char bytes[4] = {char(version & 0xff), char(version >> 8), 0, 0};
            file.write(bytes, 4);
        }
        const qint64 pid = startRunningTool(program);
        ASSERT_NE(pid, 0);
        const QString alert = QStringLiteral("Unable to launch %1.").arg(QString::fromLatin1(name));
        ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, alert).isEmpty(); }, 10000)) << "no alert came up";
        ASSERT_TRUE(PressKeysOn(pid, alert, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }))
            << "the alert's OK did not end the tool";
        Pump(300);
        ASSERT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
        EXPECT_EQ(closings(kAuxletClosingNoUpdate)[0].userInfo, AuxletUserInfo(toolID, session(), 4242));
        EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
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
    std::optional<ScopedReplacement<OptionalPath()>> toolsFolder_;
};
