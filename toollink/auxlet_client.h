#pragma once
// A tool's end of the host link, one per program: it announces the tool's
// closing and obeys the host's request to quit without saving.
//
// It knows nothing of documents or windows (the sun tool links it alone):
// the program tells it where its three identifiers come from and what its
// quit does. A close request is judged before anything is touched: the
// three identifiers must be this program's, and then the sender must be the
// host that started it (AUXLET_HOST_BUS_NAME); a request that fails either
// test changes nothing, so no peer on the bus can cancel the user's dialogs.
// A tool started without that variable (by hand) takes a matching request
// from any sender.

#include "toollink/auxlet_link.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

// The identifiers that tag every message of the link.
struct AuxletIdentifiers {
    int32_t toolID = 0;
    int32_t sessionID = 0;
    int32_t documentID = 0;
};

class AuxletClient : public QObject {
public:
    // The program's client, made on first use; it lives to the end.
    static AuxletClient* sharedAuxletClient();

    // Where the identifiers come from at the time they are needed (the
    // session and the owner document are known only later). Until set: tool
    // 0, this login session, document 0.
    using IdentifiersSource = std::function<AuxletIdentifiers()>;
    void setIdentifiersSource(IdentifiersSource source);
    AuxletIdentifiers identifiers() const;

    // What a request that is obeyed runs. Unset (or set empty) it is
    // postNoUpdateAndQuit.
    using QuitAuxlet = std::function<void()>;
    void setQuitAuxlet(QuitAuxlet quit);
    // The default quit: the no-update notification with the current
    // identifiers, then the application's quit.
    void postNoUpdateAndQuit();

    // Subscribes to the host's close request; once per run, later calls
    // answer whether it is subscribed. False without a session bus.
    bool registerAllClientObservers();

    // The two closing notifications with the given identifiers and any
    // further entries of the tool (the terrain tool names its terrain file).
    // False when it could not be posted.
    bool sendCloseAuxletUpdateNotification(const AuxletIdentifiers& ids, const QVariantMap& more = {});
    bool sendCloseAuxletNoUpdateNotification(const AuxletIdentifiers& ids, const QVariantMap& more = {});

    // Whether the notification is a close request this program obeys: the
    // three identifiers first (a missing one reads as 0), then the sender.
    bool isCloseRequestForThisAuxlet(const AuxletNotification& notification) const;
    // Runs the quit when the notification is such a request; otherwise
    // nothing happens. Answers whether it ran.
    bool forceQuitAuxlet(const AuxletNotification& notification);

private:
    AuxletClient();

    IdentifiersSource identifiers_;
    QuitAuxlet quit_;
    std::unique_ptr<AuxletNotificationListener> listener_;
};
