// A stand-in add-on tool for the host's tests. Started by the host with no
// arguments, it reads the exchange file of its bundle identifier, notes what
// it found in a report file, and then, by FAKE_AUXLET_MODE:
//   update    writes FAKE_AUXLET_OBJECTS squares as its result and posts the
//             closing-with-update notification (with FAKE_AUXLET_TERRAIN as
//             the terrain file when set);
//   damaged   writes a result the host must refuse and posts the update;
//   noupdate  posts the closing-without-update notification;
//   wait      waits for a close request and obeys it only from its host
//             with its own identifiers (then posts the no-update);
//   silent    ends once it has read the file, without a word;
//   crash     aborts at once, before it reads anything.
// FAKE_AUXLET_ID and FAKE_AUXLET_BUNDLE give its tool identifier and bundle
// identifier; FAKE_AUXLET_REPORT the report file (one line per event).

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/document.h"
#include "platform/session.h"
#include "tests/shell/host/fake_auxlet/auxlet_result.h"
#include "toollink/auxlet_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void Report(const QString& line)
{
    const QString path = qEnvironmentVariable("FAKE_AUXLET_REPORT");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

}  // namespace

int main(int argc, char** argv)
{
    // Started by a test, it must not hold the test's output open after it.
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    if (qEnvironmentVariable("FAKE_AUXLET_MODE") == QLatin1String("crash"))
        std::abort();
    QCoreApplication app(argc, argv);
    const int32_t toolID = qEnvironmentVariableIntValue("FAKE_AUXLET_ID");
    const QByteArray bundle = qgetenv("FAKE_AUXLET_BUNDLE");
    const QString mode = qEnvironmentVariable("FAKE_AUXLET_MODE");
    const int count = qEnvironmentVariableIsSet("FAKE_AUXLET_OBJECTS") ? qEnvironmentVariableIntValue("FAKE_AUXLET_OBJECTS") : 1;
    const int32_t session = static_cast<int32_t>(SessionID());

    const auto post = [&](const char* name, QVariantMap info) {
        PostAuxletNotification(QString::fromLatin1(name), info);
        Report(QStringLiteral("posted %1").arg(QString::fromLatin1(name)));
    };
    const auto quitSoon = [&] { QTimer::singleShot(0, &app, &QCoreApplication::quit); };

    // On the bus first, as a tool registers its observer at start-up.
    AuxletNotificationListener listener([&](const AuxletNotification& n) {
        if (n.name != QLatin1String(kAuxletHubReqClose) || mode != QLatin1String("wait"))
            return;
        const bool ours = AuxletUserInfoLong(n.userInfo, AuxDictAuxletIDKey) == toolID &&
                          AuxletUserInfoLong(n.userInfo, AuxDictUserIDKey) == session &&
                          AuxletUserInfoLong(n.userInfo, AuxDictDocumentIDKey) == gAuxletOwnerDocumentID;
        if (!IsFromAuxletHost(n.sender) || !ours) {
            Report(QStringLiteral("close ignored"));
            return;
        }
        Report(QStringLiteral("close obeyed"));
        post(kAuxletClosingNoUpdate, AuxletUserInfo(toolID, session, gAuxletOwnerDocumentID));
        quitSoon();
    });
    if (!listener.listen()) {
        Report(QStringLiteral("no bus"));
        return 1;
    }
    Report(QStringLiteral("host %1").arg(qEnvironmentVariable(kAuxletHostBusNameVariable)));

    gCurDocument = CreateDocumentModel();
    const std::optional<std::filesystem::path> exchange = PlugInExchangeFilePath(bundle.toStdString());
    const bool read = exchange && PlugInFileRead(exchange->c_str(), toolID);
    Report(QStringLiteral("read %1 version %2 document %3").arg(read).arg(gPlugInputVersion).arg(gAuxletOwnerDocumentID));
    if (mode == QLatin1String("silent"))
        return 0;
    const QVariantMap ids = AuxletUserInfo(toolID, session, gAuxletOwnerDocumentID);

    // A real tool lives for the user's work; this one waits a moment so that
    // the host has noted it on the bus before it posts and goes (a host
    // busy opening a window on a loaded machine takes its time to look).
    QTimer::singleShot(1000, &app, [&] {
        if (mode == QLatin1String("update") && exchange) {
            WriteAuxletResult(*exchange, static_cast<uint32_t>(toolID), gPlugInputVersion, count);
            QVariantMap info = ids;
            if (qEnvironmentVariableIsSet("FAKE_AUXLET_TERRAIN"))
                info.insert(AuxDictTopographyKey, qEnvironmentVariable("FAKE_AUXLET_TERRAIN"));
            post(kAuxletClosingUpdate, info);
            quitSoon();
        } else if (mode == QLatin1String("damaged") && exchange) {
            QFile file(QString::fromStdString(exchange->string()));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(QByteArray("\x6f\x00\x00\x00\x70\x2e", 6));
            file.close();
            post(kAuxletClosingUpdate, ids);
            quitSoon();
        } else if (mode == QLatin1String("noupdate")) {
            post(kAuxletClosingNoUpdate, ids);
            quitSoon();
        } else if (mode != QLatin1String("wait")) {
            quitSoon();
        }
    });
    // A tool nobody closes ends by itself.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
