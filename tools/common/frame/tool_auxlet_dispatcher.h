#pragma once
// The tool build of the add-on tool dispatcher and its launcher window. A
// tool program carries them so that the shell's core, which asks for a
// dispatcher through its seams (gPlanClickSeams, the tool list of the
// engine's services), is complete; it never uses them to start another tool.
// Nothing in a tool builds the list and nothing subscribes it to the tools'
// closing notifications (the host's to observe), so the list stays empty and
// the launcher window shows no tool.
//
// Where the tool build differs from the host's: the list is read from the
// tools folder of a tool build (LocalDomainAuxletPath), a launch neither
// closes the 3D view nor tests the program first, a forced quit only frees
// the locks, and the launcher's Launch and Close buttons and a tool's launch
// announcement do nothing.

#include "engine/model/replaceable.h"
#include "shell/core/auxlet_entry.h"

#include <QObject>

#include <memory>
#include <vector>

class QDialog;
class QPushButton;
class QTableWidget;
struct AuxletNotification;

namespace Ui {
class AuxletLauncher;
}  // namespace Ui

class ToolAuxletDispatcher {
public:
    static ToolAuxletDispatcher* sharedAuxletDispatcher();
    // Discards the dispatcher and the launcher; the next one starts empty.
    static void resetSharedAuxletDispatcher();

    const std::vector<std::unique_ptr<AuxletEntry>>& pluginList() const { return pluginList_; }
    std::vector<int32_t> pluginIDs() const;
    AuxletEntry* auxletEntryForID(int32_t toolID) const;
    AuxletEntry* auxletEntryForDocument(const DocumentModel* model) const;

    // Empties the list and reads the descriptors of the tools folder.
    void buildAuxletList();
    // False for a null entry. The tool that runs in-process (109) is only
    // locked to the current document; any other gets the exchange file in
    // the folder of its bundle identifier and is started. True when started.
    bool launchAuxlet(AuxletEntry* entry);
    // Frees the lock of every entry the document owns; asks no tool to quit.
    void forceQuitAuxletOwnedByDocument(const DocumentModel* model);
    void releaseLockForAuxlet(AuxletEntry* entry);
    void releaseLockForAuxletOwnedByDocument(const DocumentModel* model);
    // Does nothing.
    void auxletDidLaunch(const AuxletNotification& notification);

private:
    ToolAuxletDispatcher() = default;
    std::vector<std::unique_ptr<AuxletEntry>> pluginList_;
};

class ToolAuxletLauncherController : public QObject {
public:
    // The one launcher, built with one row per entry on first use.
    static ToolAuxletLauncherController* sharedAuxletLauncherController();
    static ToolAuxletLauncherController* existingAuxletLauncherController();
    static void discardSharedAuxletLauncherController();
    ~ToolAuxletLauncherController() override;

    QDialog* window() const { return window_; }
    // Runs the window modally: -1 after Cancel.
    int runModal();
    // Do nothing.
    void launchButtonChanged();
    void closeAuxletButtonChanged();
    void cancelButtonChanged();
    // The rows afresh from the dispatcher's list.
    void reloadEntries();

    QTableWidget* auxletEntryTableView() const;
    QPushButton* launchButton() const;
    QPushButton* cancelButton() const;
    QPushButton* closeAuxletButton() const;

private:
    ToolAuxletLauncherController();
    void awakeFromNib();

    QDialog* window_ = nullptr;
    std::unique_ptr<Ui::AuxletLauncher> ui_;
};

// Puts the tool build behind the core's add-on tool seams and the engine's
// tool list; called from a tool's replacements.
void InstallToolAuxletDispatcher();

// What a launch does first, once it has an entry. The tool build's does
// nothing; the roof and terrain tools install CloseLiveViewForLaunch, which
// hides and closes the 3D view's window.
void KeepLiveViewForLaunch();
void CloseLiveViewForLaunch();
extern Replaceable<void()> PrepareToolLaunch;
