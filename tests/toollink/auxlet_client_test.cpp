// The tool's end of the host link on a real session bus: close requests come
// from connections of their own (the host's and a stranger's), the closing
// notifications are watched by a listener.

#include "platform/session.h"
#include "toollink/auxlet_client.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Identifiers no other test of the shared bus uses: the tool identifier is
// this binary's, the document this process's (its cases run side by side).
constexpr int32_t kTool = 9121;
// The remainder keeps the value between 100000 and 199999: process 1234567 gives 134567. It is
// therefore never zero, which the missing key cases below rely on.
const int32_t kDocument = 100000 + static_cast<int32_t>(CurrentProcessID() % 100000);

QDBusConnection NamedConnection(const char* name)
{
    // Qt hands back the same connection for a name already in use, so the host and the stranger
    // need different names to get bus addresses of their own.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QString::fromLatin1(name));
}

// True means only that the message was queued for sending. Callers must still run the event loop
// before they look for an effect.
bool SendFrom(QDBusConnection& connection, const char* name, const QVariantMap& info)
{
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kAuxletLinkPath),
                                                     QString::fromLatin1(kAuxletLinkInterface),
                                                     QString::fromLatin1(kAuxletLinkSignal));
    signal << QString::fromLatin1(name) << info;
    return connection.send(signal);
}

// Lets the bus deliver for a while.
void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Lets the bus deliver until what is awaited has come, for up to five
// seconds: a loaded machine can hold a message back for longer than a pump.
template <typename Done>
void PumpUntil(Done done)
{
    // Running out of time is not reported, so each caller has to check the awaited result itself
    // afterwards.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class AuxletClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        host = NamedConnection("host");
        stranger = NamedConnection("stranger");
        ASSERT_TRUE(host.isConnected() && stranger.isConnected());
        // The host is known to the client by its unique bus name. One test removes the variable
        // after registration and expects the change to count, so it must not be taken as fixed
        // from here on.
        qputenv(kAuxletHostBusNameVariable, host.baseService().toLatin1());
        client = AuxletClient::sharedAuxletClient();
        client->setIdentifiersSource([] {
            return AuxletIdentifiers{kTool, static_cast<int32_t>(SessionID()), kDocument};
        });
        // Replaces the real quit by a counter, so that an obeyed request can be seen without
        // ending anything.
        client->setQuitAuxlet([this] { ++quits; });
        ASSERT_TRUE(client->registerAllClientObservers());
        ASSERT_TRUE(watcher.listen());
    }
    void TearDown() override
    {
        // The client is shared and the lambda captures this fixture, so it must be taken out
        // before the fixture is destroyed.
        client->setQuitAuxlet({});
        client->setIdentifiersSource({});
        qunsetenv(kAuxletHostBusNameVariable);
        // Dropping the names makes the next SetUp open new connections instead of getting these
        // back.
        QDBusConnection::disconnectFromBus(QStringLiteral("host"));
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    }

    std::vector<AuxletNotification> closings(const char* name) const
    {
        std::vector<AuxletNotification> found;
        // Other tests post on the same bus: only this process's count.
        for (const AuxletNotification& n : seen) {
            if (n.name == QLatin1String(name) && n.sender == AuxletBusName())
                found.push_back(n);
        }
        return found;
    }

    AuxletClient* client = nullptr;
    QDBusConnection host{QString()};
    QDBusConnection stranger{QString()};
    int quits = 0;
    std::vector<AuxletNotification> seen;
    // Declared after seen, so it is destroyed first and its callback cannot append to a vector
    // that is gone.
    AuxletNotificationListener watcher{[this](const AuxletNotification& n) { seen.push_back(n); }};
};

TEST_F(AuxletClientTest, OnlyTheHostsRequestWithAllThreeIdentifiersIsObeyed)
{
    const int32_t session = static_cast<int32_t>(SessionID());
    // Starts from a fully matching set and loses one key, so the other two identifiers cannot be
    // the cause of a refusal.
    QVariantMap missingDocument = AuxletUserInfo(kTool, session, kDocument);
    missingDocument.remove(QString::fromLatin1(AuxDictDocumentIDKey));
    QVariantMap textTool = AuxletUserInfo(kTool, session, kDocument);
    // The digits are the same but the variant now holds a string, so only the type differs.
    textTool.insert(QString::fromLatin1(AuxDictAuxletIDKey), QString::number(kTool));
    struct Case {
        const char* what;
        QVariantMap info;
        bool fromHost;
        int quits;
    };
    // Each refused case departs from the accepted one in a single respect. The accepted case comes
    // last and shows that the link was working, so the refusals before it were not mere silence.
    const std::vector<Case> cases = {
        {"another tool", AuxletUserInfo(kTool - 1, session, kDocument), true, 0},
        {"another session", AuxletUserInfo(kTool, session + 1, kDocument), true, 0},
        {"another document", AuxletUserInfo(kTool, session, kDocument + 1), true, 0},
        {"a missing key", missingDocument, true, 0},
        {"a tool identifier as text", textTool, true, 0},
        {"a stranger's connection", AuxletUserInfo(kTool, session, kDocument), false, 0},
        {"the host", AuxletUserInfo(kTool, session, kDocument), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quits = 0;
        ASSERT_TRUE(SendFrom(c.fromHost ? host : stranger, kAuxletHubReqClose, c.info));
        // An expected quit can be awaited, but one that must not come gives nothing to wait for,
        // so those cases just let 300 ms pass.
        if (c.quits > 0)
            PumpUntil([&] { return quits >= c.quits; });
        else
            Pump(300);
        EXPECT_EQ(quits, c.quits);
    }
    // Nothing is posted by the client itself: the quit decides.
    EXPECT_TRUE(closings(kAuxletClosingNoUpdate).empty());
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

TEST_F(AuxletClientTest, AMissingKeyMatchesOnlyAnIdentifierOfZero)
{
    // With a document identifier of zero the absent key matches. In the test above the same gap is
    // refused, because kDocument is at least 100000.
    client->setIdentifiersSource([] { return AuxletIdentifiers{kTool, static_cast<int32_t>(SessionID()), 0}; });
    QVariantMap info = AuxletUserInfo(kTool, static_cast<int32_t>(SessionID()), 0);
    info.remove(QString::fromLatin1(AuxDictDocumentIDKey));
    ASSERT_TRUE(SendFrom(host, kAuxletHubReqClose, info));
    PumpUntil([&] { return quits > 0; });
    EXPECT_EQ(quits, 1);
}

TEST_F(AuxletClientTest, StartedWithoutAHostAnySenderMayAsk)
{
    // SetUp had named a host. The request then comes from the connection that the first test sees
    // refused.
    qunsetenv(kAuxletHostBusNameVariable);
    ASSERT_TRUE(SendFrom(stranger, kAuxletHubReqClose,
                         AuxletUserInfo(kTool, static_cast<int32_t>(SessionID()), kDocument)));
    PumpUntil([&] { return quits > 0; });
    EXPECT_EQ(quits, 1);
}

TEST_F(AuxletClientTest, TheClosingNotificationsCarryTheGivenIdentifiers)
{
    // These numbers differ from those of the fixture's identifiers source, so they can reach the
    // bus only through the argument.
    ASSERT_TRUE(client->sendCloseAuxletUpdateNotification({9111, 7, 4243}));
    ASSERT_TRUE(client->sendCloseAuxletNoUpdateNotification({9120, 8, 0}));
    PumpUntil([&] {
        return !closings(kAuxletClosingUpdate).empty() && !closings(kAuxletClosingNoUpdate).empty();
    });
    Pump(100);  // and anything that would wrongly follow them
    const auto updates = closings(kAuxletClosingUpdate);
    const auto plain = closings(kAuxletClosingNoUpdate);
    // Exactly one of each: a repeated post would pass the wait above but fail here.
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(updates[0].userInfo, AuxletUserInfo(9111, 7, 4243));
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(9120, 8, 0));
    // A document of zero is still sent as a key and not left out.
    EXPECT_EQ(plain[0].userInfo.size(), 3);
}

TEST_F(AuxletClientTest, TheDefaultQuitPostsTheNoUpdateWithTheCurrentIdentifiers)
{
    // An empty function takes out the counter, so the client's own way of quitting runs and is
    // seen on the bus instead of in quits.
    client->setQuitAuxlet({});
    ASSERT_TRUE(SendFrom(host, kAuxletHubReqClose,
                         AuxletUserInfo(kTool, static_cast<int32_t>(SessionID()), kDocument)));
    PumpUntil([&] { return !closings(kAuxletClosingNoUpdate).empty(); });
    Pump(100);  // and anything that would wrongly follow it
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kTool, static_cast<int32_t>(SessionID()), kDocument));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

}  // namespace
