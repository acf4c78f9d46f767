#pragma once
// The link between the host and its add-on tools: three notifications, each
// one signal of the suite on the session bus that carries the notification's
// name and a dictionary. The host and every tool post and receive them through
// this file only, so the names, keys and the signal itself have one home.
//
// Anyone on the session bus can send the signal, so a receiver judges the
// sender: a tool obeys close requests only from the host that started it
// (AUXLET_HOST_BUS_NAME in its environment), and the host counts a closing
// notification only from the process it started for that tool
// (AuxletNotificationListener::senderProcessID).

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

class QDBusMessage;

// ---- notification names ----
inline constexpr const char* kAuxletClosingUpdate = "com.velmorworks.AuxletClosingUpdate";
inline constexpr const char* kAuxletClosingNoUpdate = "com.velmorworks.AuxletClosingNoUpdate";
inline constexpr const char* kAuxletHubReqClose = "com.velmorworks.AuxletHubReqClose";
// The library change notifications: every content panel (Content...) and
// every open item organizer (Organizer...) brings its trees and its shown
// category in step with a change another program, or itself, made on disk.
// The entries of one category changed:
inline constexpr const char* kContentViewUpdated = "com.velmorworks.ContentViewUpdated";
// Entries were moved from one category to another:
inline constexpr const char* kContentDNDUpdated = "com.velmorworks.ContentDNDUpdated";
// A category folder was created, deleted or given a new name:
inline constexpr const char* kContentCategoryCreated = "com.velmorworks.ContentCategoryCreated";
inline constexpr const char* kContentCategoryDeleted = "com.velmorworks.ContentCategoryDeleted";
inline constexpr const char* kContentCategoryRenamed = "com.velmorworks.ContentCategoryRenamed";
inline constexpr const char* kOrganizerViewUpdated = "com.velmorworks.OrganizerViewUpdated";
inline constexpr const char* kOrganizerDNDUpdated = "com.velmorworks.OrganizerDNDUpdated";
inline constexpr const char* kOrganizerCategoryCreated = "com.velmorworks.OrganizerCategoryCreated";
inline constexpr const char* kOrganizerCategoryDeleted = "com.velmorworks.OrganizerCategoryDeleted";
inline constexpr const char* kOrganizerCategoryRenamed = "com.velmorworks.OrganizerCategoryRenamed";

// ---- dictionary keys ----
// Every notification carries these three (signed 32-bit numbers).
inline constexpr const char* AuxDictAuxletIDKey = "AuxDictAuxletIDKey";
inline constexpr const char* AuxDictUserIDKey = "AuxDictUserIDKey";
inline constexpr const char* AuxDictDocumentIDKey = "AuxDictDocumentIDKey";
// The terrain tool names its terrain file (text).
inline constexpr const char* AuxDictTopographyKey = "AuxDictTopographyKey";
// The category of a content view update: its category type and library type
// (16-bit numbers) and its folder (text).
inline constexpr const char* AuxDictContentCatTypeKey = "AuxDictContentCatTypeKey";
inline constexpr const char* AuxDictContentLibTypeKey = "AuxDictContentLibTypeKey";
inline constexpr const char* AuxDictContentCatPathKey = "AuxDictContentCatPathKey";
// Moved entries: the folders they came from and went to (texts).
inline constexpr const char* AuxDictSourcePathKey = "AuxDictSourcePathKey";
inline constexpr const char* AuxDictContentTargetPathKey = "AuxDictContentTargetPathKey";
// A renamed category: its folder before and after (texts).
inline constexpr const char* AuxDictContentOldNameKey = "AuxDictContentOldNameKey";
inline constexpr const char* AuxDictContentNewNameKey = "AuxDictContentNewNameKey";
// The sun tool's lighting values.
inline constexpr const char* AuxDictZLVSunLotAngleKey = "AuxDictZLVSunLotAngleKey";
inline constexpr const char* AuxDictZLVSunOverheadAngleKey = "AuxDictZLVSunOverheadAngleKey";
inline constexpr const char* AuxDictZLVAdjustBkgLightKey = "AuxDictZLVAdjustBkgLightKey";
inline constexpr const char* AuxDictZLVSceneBrightnessKey = "AuxDictZLVSceneBrightnessKey";
inline constexpr const char* AuxDictZLVSunBrightnessKey = "AuxDictZLVSunBrightnessKey";
inline constexpr const char* AuxDictZLVShadingIntensityKey = "AuxDictZLVShadingIntensityKey";

// The environment variable through which the host hands a tool its unique
// bus name.
inline constexpr const char* kAuxletHostBusNameVariable = "AUXLET_HOST_BUS_NAME";

// ---- the signal ----
inline constexpr const char* kAuxletLinkPath = "/com/velmorworks/AuxletLink";
inline constexpr const char* kAuxletLinkInterface = "com.velmorworks.AuxletLink";
inline constexpr const char* kAuxletLinkSignal = "Notification";

// The three identifiers as a notification's dictionary.
QVariantMap AuxletUserInfo(int32_t toolID, int32_t sessionID, int32_t documentID);
// A number of the dictionary as a signed 32-bit value: 0 when the key is
// missing or holds no whole number in that range.
int32_t AuxletUserInfoLong(const QVariantMap& userInfo, const char* key);
// A number of the dictionary as a double; nothing when the key is missing,
// holds no number or a value that is not finite.
std::optional<double> AuxletUserInfoNumber(const QVariantMap& userInfo, const char* key);

// Posts the notification to every program of the session. False when there
// is no session bus or the signal could not be sent.
bool PostAuxletNotification(const QString& name, const QVariantMap& userInfo);

// One round trip to the session bus. Every message the bus routed to this
// program before it answered is then queued here ahead of anything posted
// after the call returns. False without a bus.
bool SyncWithSessionBus();

// This program's unique name on the session bus; empty without a bus.
QString AuxletBusName();
// True when the sender of a received signal is the host named in this
// program's environment (a tool's test of a close request).
bool IsFromAuxletHost(const QString& sender);

// One received notification.
struct AuxletNotification {
    QString name;
    QVariantMap userInfo;
    QString sender;  // the sender's unique bus name
};

// Receives the notifications of the session and hands each one to the
// handler. It also notes the process of every program that joins the bus
// while it listens, so that the sender of a notification posted just before
// its program ended can still be named.
class AuxletNotificationListener : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const AuxletNotification&)>;
    explicit AuxletNotificationListener(Handler handler, QObject* parent = nullptr);
    ~AuxletNotificationListener() override;

    // Starts listening; false without a session bus.
    bool listen();
    bool isListening() const { return listening_; }

    // The process ID of a bus name: as noted when it joined, else asked of
    // the bus. Nothing when neither knows it.
    std::optional<int64_t> senderProcessID(const QString& sender);

private Q_SLOTS:
    void receive(const QString& name, const QVariantMap& userInfo, const QDBusMessage& message);
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    Handler handler_;
    bool listening_ = false;
    QHash<QString, int64_t> processes_;
};
