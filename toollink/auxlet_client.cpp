/*
 * Announces a tool's closing on the session bus and obeys the host's close request. A received
 * notification goes from the listener's lambda to forceQuitAuxlet, which judges identifiers and
 * sender before it runs the installed quit or the default one. The check and the default quit both
 * ask identifiers() at that moment, so a source set late still counts.
 */
#include "toollink/auxlet_client.h"

#include "platform/session.h"

#include <QCoreApplication>

AuxletClient* AuxletClient::sharedAuxletClient()
{
    // Requests still queued on the bus at the end may reach it: never freed.
    static AuxletClient* client = new AuxletClient();
    return client;
}

AuxletClient::AuxletClient() = default;

void AuxletClient::setIdentifiersSource(IdentifiersSource source) { identifiers_ = std::move(source); }

AuxletIdentifiers AuxletClient::identifiers() const
{
    if (identifiers_)
        return identifiers_();
    return AuxletIdentifiers{0, static_cast<int32_t>(SessionID()), 0};
}

void AuxletClient::setQuitAuxlet(QuitAuxlet quit) { quit_ = std::move(quit); }

void AuxletClient::postNoUpdateAndQuit()
{
    // Posted before quit(), because posting waits for a bus round trip and the signal is then out
    // before the program ends. The quit goes ahead even if the post fails.
    sendCloseAuxletNoUpdateNotification(identifiers());
    QCoreApplication::quit();
}

bool AuxletClient::registerAllClientObservers()
{
    // Made once and kept, so later calls reach the same listener, which answers true at once when
    // it is already subscribed.
    if (!listener_) {
        listener_ = std::make_unique<AuxletNotificationListener>([this](const AuxletNotification& notification) {
            if (notification.name == QLatin1String(kAuxletHubReqClose))
                forceQuitAuxlet(notification);
        });
    }
    return listener_->listen();
}

namespace {

QVariantMap ClosingUserInfo(const AuxletIdentifiers& ids, const QVariantMap& more)
{
    QVariantMap info = AuxletUserInfo(ids.toolID, ids.sessionID, ids.documentID);
    // insert() replaces: an entry of more under one of the three identifier keys wins over the
    // value from ids.
    for (auto entry = more.constBegin(); entry != more.constEnd(); ++entry)
        info.insert(entry.key(), entry.value());
    return info;
}

}  // namespace

bool AuxletClient::sendCloseAuxletUpdateNotification(const AuxletIdentifiers& ids, const QVariantMap& more)
{
    return PostAuxletNotification(QString::fromLatin1(kAuxletClosingUpdate), ClosingUserInfo(ids, more));
}

bool AuxletClient::sendCloseAuxletNoUpdateNotification(const AuxletIdentifiers& ids, const QVariantMap& more)
{
    return PostAuxletNotification(QString::fromLatin1(kAuxletClosingNoUpdate), ClosingUserInfo(ids, more));
}

bool AuxletClient::isCloseRequestForThisAuxlet(const AuxletNotification& notification) const
{
    if (notification.name != QLatin1String(kAuxletHubReqClose))
        return false;
    // With own identifiers 129, 5, 2, a request for 129, 5, 3 is refused here, before its sender
    // is looked at.
    const AuxletIdentifiers own = identifiers();
    const QVariantMap& info = notification.userInfo;
    if (AuxletUserInfoLong(info, AuxDictAuxletIDKey) != own.toolID ||
        AuxletUserInfoLong(info, AuxDictUserIDKey) != own.sessionID ||
        AuxletUserInfoLong(info, AuxDictDocumentIDKey) != own.documentID)
        return false;
    // Started by hand, the tool has no host to tell apart.
    if (qEnvironmentVariableIsEmpty(kAuxletHostBusNameVariable))
        return true;
    return IsFromAuxletHost(notification.sender);
}

bool AuxletClient::forceQuitAuxlet(const AuxletNotification& notification)
{
    if (!isCloseRequestForThisAuxlet(notification))
        return false;
    if (quit_)
        quit_();
    else
        postNoUpdateAndQuit();
    // Says that a quit was run, not that the program is ending; that is up to quit_.
    return true;
}
