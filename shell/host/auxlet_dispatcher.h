#pragma once
// The host end of the add-on tools (Auxlets): the tool list read once from the
// ".QEG" descriptors of the Plugins folder, starting a tool for the current
// document with the exchange file, the lock that keeps one document per tool,
// and the tools' closing notifications, which take the progress sheet down
// and merge a result into the document the tool worked for as one undo step.
//
// The notifications come over the session bus, where anyone may post: one
// counts only when it carries this session, a document a tool runs for, that
// entry's tool identifier, and comes from the process started for it.

#include "engine/fileformats/tool_result_merge.h"
#include "engine/model/records.h"
#include "shell/core/auxlet_entry.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class AuxletNotificationListener;
struct AuxletNotification;
struct DocumentModel;

class AuxletDispatcher {
public:
    static AuxletDispatcher* sharedAuxletDispatcher();
    // Discards the dispatcher, its tool list and the launcher; the next
    // sharedAuxletDispatcher makes an empty one.
    static void resetSharedAuxletDispatcher();
    ~AuxletDispatcher();

    // ---- the tool list ----
    // Reads the descriptors of the Plugins folder afresh, in file name order.
    void buildPluginList();
    // One descriptor; null when it does not make a valid entry.
    std::unique_ptr<AuxletEntry> createAuxletEntryWithContentsAtPath(const char* path, int32_t fileVersion,
                                                                     int32_t minFileVersion) const;
    const std::vector<std::unique_ptr<AuxletEntry>>& pluginList() const { return pluginList_; }
    // The tool identifiers of the list, in list order.
    std::vector<int32_t> pluginIDs() const;
    AuxletEntry* auxletEntryForID(int32_t toolID) const;
    AuxletEntry* auxletEntryForDocument(const DocumentModel* model) const;
    AuxletEntry* auxletEntryForDocumentID(int32_t documentID) const;

    // ---- starting ----
    // Starts the tool for the current document; false when it was not started.
    bool launchAuxlet(AuxletEntry* entry);
    bool launchAuxletWithID(int32_t toolID);

    // ---- the lock ----
    void releaseLockForAuxlet(AuxletEntry* entry);
    void releaseLockForAuxletOwnedByDocument(const DocumentModel* model);
    // Asks every tool running for the document to quit and frees it at once.
    void forceQuitAuxletOwnedByDocument(const DocumentModel* model);

    // ---- the tools' notifications ----
    // Starts listening on the session bus (once); false without a bus.
    bool registerAllServerObservers();
    void auxletDidCloseUpdate(const AuxletNotification& notification);
    void auxletDidCloseNoUpdate(const AuxletNotification& notification);
    // What a counted update does: the sheet down, the lock freed, the result
    // merged into the entry's owner as one undo step, the palettes back.
    void auxletDidCloseUpdateForEntry(AuxletEntry* entry, const QVariantMap& userInfo);
    // The entry a closing notification is about, when it counts: this
    // session, a running entry owned by the document, the entry's tool, sent
    // by the entry's process. Null otherwise.
    AuxletEntry* entryForClosingNotification(const AuxletNotification& notification);

    // ---- tools that end without a word ----
    // The started processes are looked at a few times a second; one found
    // gone on kGoneLooks looks in a row, with no closing notification
    // counted meanwhile (the bus may still hold one sent just before it
    // ended), quit unexpectedly.
    static constexpr int kWatchIntervalMs = 250;
    static constexpr int kGoneLooks = 4;
    void watchRunningAuxlets();
    // The sheet down, the lock freed with the design unchanged, and the
    // user told that the tool quit unexpectedly.
    void auxletQuitUnexpectedly(AuxletEntry* entry);

private:
    AuxletDispatcher();
    void receive(const AuxletNotification& notification);
    void startWatching();
    // The run ends with the design as it is: the sheet down, the lock freed,
    // the palettes back.
    void endRunUnchanged(AuxletEntry* entry);

    std::vector<std::unique_ptr<AuxletEntry>> pluginList_;
    std::unique_ptr<AuxletNotificationListener> listener_;
    std::unique_ptr<QTimer> watch_;
    std::map<const AuxletEntry*, int> goneLooks_;
};

// Puts the dispatcher behind the core's add-on tool entries (gPlanClickSeams)
// and the tool list of the engine's services; called by StartHost.
void InstallAuxletDispatcher();
