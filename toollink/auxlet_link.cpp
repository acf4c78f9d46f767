/*
 * Carries notifications over the session bus as one D-Bus signal with two arguments, a name and a
 * dictionary. Posting turns floats into doubles, sends, and waits for a round trip; listening
 * takes the signal from any sender and passes it to the handler with the sender's bus name. The
 * dictionary readers check each value's type and range, since the sender chooses both. The
 * listener also keeps a table from bus name to process ID, filled as programs join and thinned
 * some time after they leave, which senderProcessID consults before it asks the bus.
 */
#include "toollink/auxlet_link.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

// A value as it came off the bus: a variant inside the dictionary's variant
// is taken out.
QVariant Plain(const QVariant& value)
{
    // Without this step a wrapped number would fail IsNumber and read as missing. One layer is
    // taken off, not more.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

bool IsNumber(const QVariant& value)
{
    // The type is tested first because QVariant would also convert text: "12" would become 12.0.
    // Text is therefore no number here, while a bool is one and reads as 0 or 1.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The bus has no single-precision number: floats travel as doubles.
QVariantMap ForTheBus(const QVariantMap& userInfo)
{
    // Works on a copy, so the caller's dictionary keeps its floats. Only the top level is
    // converted; a float inside a nested list or map stays as it is.
    QVariantMap out = userInfo;
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (it.value().metaType().id() == QMetaType::Float)
            it.value() = QVariant(static_cast<double>(it.value().toFloat()));
    }
    return out;
}

// How long a program that left the bus is still known by name: its last
// notifications may be handled after it left.
constexpr int kDepartedNameKeptMs = 10000;

}  // namespace

QVariantMap AuxletUserInfo(int32_t toolID, int32_t sessionID, int32_t documentID)
{
    return {{AuxDictAuxletIDKey, toolID}, {AuxDictUserIDKey, sessionID}, {AuxDictDocumentIDKey, documentID}};
}

int32_t AuxletUserInfoLong(const QVariantMap& userInfo, const char* key)
{
    const auto found = userInfo.constFind(QString::fromLatin1(key));
    if (found == userInfo.constEnd())
        return 0;
    const QVariant value = Plain(found.value());
    if (!IsNumber(value))
        return 0;
    const double number = value.toDouble();
    // These tests must precede the cast, which is undefined for a value outside the range. A
    // double holds every int32_t exactly, so nothing in range is lost: 42.0 gives 42, while 42.5,
    // NaN and 2147483648 give 0. A caller cannot tell such a 0 from a stored one.
    if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(number);
}

std::optional<double> AuxletUserInfoNumber(const QVariantMap& userInfo, const char* key)
{
    // Unlike AuxletUserInfoLong, this keeps a stored 0 (returned as 0.0) apart from a missing key
    // (nothing).
    const auto found = userInfo.constFind(QString::fromLatin1(key));
    if (found == userInfo.constEnd())
        return std::nullopt;
    const QVariant value = Plain(found.value());
    if (!IsNumber(value))
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

bool PostAuxletNotification(const QString& name, const QVariantMap& userInfo)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kAuxletLinkPath),
                                                     QString::fromLatin1(kAuxletLinkInterface),
                                                     QString::fromLatin1(kAuxletLinkSignal));
    // Name first, then dictionary: receive() takes them in this order, and Qt matches the slot by
    // these types. The slot's last parameter, the QDBusMessage, is supplied by Qt and is not sent.
    signal << name << ForTheBus(userInfo);
    if (!bus.send(signal))
        return false;
    // The signal has left before a tool that posts on its way out ends.
    SyncWithSessionBus();
    // True means the signal was queued for sending. It does not tell whether the round trip
    // succeeded or whether any program was listening.
    return true;
}

bool SyncWithSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The bus takes one connection's messages in order, so its answer to the ping shows that it
    // has already taken whatever was sent before. The call blocks until the reply, an error or the
    // timeout; the last two give false.
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString AuxletBusName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() ? bus.baseService() : QString();
}

bool IsFromAuxletHost(const QString& sender)
{
    const QString host = qEnvironmentVariable(kAuxletHostBusNameVariable);
    // Without the first test an empty sender would equal an unset variable and pass as the host.
    return !host.isEmpty() && sender == host;
}

AuxletNotificationListener::AuxletNotificationListener(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler))
{
}

AuxletNotificationListener::~AuxletNotificationListener()
{
    if (!listening_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The arguments repeat those of listen(); a connection is removed only when they match, so
    // change both places together.
    bus.disconnect(QString(), QString::fromLatin1(kAuxletLinkPath), QString::fromLatin1(kAuxletLinkInterface),
                   QString::fromLatin1(kAuxletLinkSignal), this,
                   SLOT(receive(QString, QVariantMap, QDBusMessage)));
    bus.disconnect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                   SLOT(nameOwnerChanged(QString, QString, QString)));
}

bool AuxletNotificationListener::listen()
{
    if (listening_)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Programs that join from now on are noted while they are there to ask.
    bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                SLOT(nameOwnerChanged(QString, QString, QString)));
    // The empty service name subscribes to the signal from every sender, which leaves judging the
    // sender to the handler. The SLOT text is looked up at run time: if the signature of receive()
    // changes and this text does not, it still compiles but the connection fails.
    listening_ = bus.connect(QString(), QString::fromLatin1(kAuxletLinkPath),
                             QString::fromLatin1(kAuxletLinkInterface), QString::fromLatin1(kAuxletLinkSignal), this,
                             SLOT(receive(QString, QVariantMap, QDBusMessage)));
    // The bus is asked to route the signals without waiting for its answer:
    // a round trip makes sure it has taken the request, so a notification
    // sent by another program from now on reaches this one.
    return listening_ && SyncWithSessionBus();
}

std::optional<int64_t> AuxletNotificationListener::senderProcessID(const QString& sender)
{
    if (sender.isEmpty())
        return std::nullopt;
    // The table comes first because the bus can no longer name the process of a program that has
    // left, while its entry here outlives it by kDepartedNameKeptMs.
    if (const auto known = processes_.constFind(sender); known != processes_.constEnd())
        return known.value();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return std::nullopt;
    // Reached for programs that joined before listen(), and it can succeed only while they are
    // still on the bus. The call blocks, and its answer is not added to processes_.
    const QDBusReply<uint> reply = bus.interface()->servicePid(sender);
    if (!reply.isValid())
        return std::nullopt;
    return static_cast<int64_t>(reply.value());
}

void AuxletNotificationListener::receive(const QString& name, const QVariantMap& userInfo,
                                         const QDBusMessage& message)
{
    // The bus fills in message.service(), so the posting program cannot choose it, unlike the name
    // and everything in userInfo.
    if (handler_)
        handler_(AuxletNotification{name, userInfo, message.service()});
}

void AuxletNotificationListener::nameOwnerChanged(const QString& name, const QString& oldOwner,
                                                  const QString& newOwner)
{
    // Only the unique names (":1.42") are programs.
    if (!name.startsWith(QLatin1Char(':')))
        return;
    // A joining program appears as a change from no owner to an owner. Its process is asked for at
    // once, since it may leave soon; if it is already gone, the reply is invalid and nothing is
    // noted.
    if (oldOwner.isEmpty() && !newOwner.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.interface())
            return;
        const QDBusReply<uint> reply = bus.interface()->servicePid(name);
        if (reply.isValid())
            processes_.insert(name, static_cast<int64_t>(reply.value()));
    } else if (newOwner.isEmpty()) {
        // Removal waits 10000 ms so that a closing notification handled after the sender left
        // still finds its process. With this as the timer's context, the lambda does not run once
        // the listener is destroyed.
        QTimer::singleShot(kDepartedNameKeptMs, this, [this, name] { processes_.remove(name); });
    }
}
