#pragma once
// The add-on tool launcher: a modal window with one row per tool of the tool
// list (picture, name, "Available" or "Running", description). Launch or a
// double click starts the selected tool for the current document, Cancel
// leaves, and the close button asks a running tool to quit. Rows follow their
// entries: an entry's lock release updates its row and the buttons, also
// while the launcher is not shown.

#include <QObject>

#include <memory>
#include <vector>

class AuxletEntry;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace Ui {
class AuxletEntryView;
class AuxletLauncher;
}  // namespace Ui

// One row of the launcher.
class AuxletEntryController {
public:
    // The row of the entry, linked to it both ways; null for a null entry.
    static std::unique_ptr<AuxletEntryController> newAuxletEntryControllerUsingEntry(AuxletEntry* entry);
    ~AuxletEntryController();
    AuxletEntryController(const AuxletEntryController&) = delete;
    AuxletEntryController& operator=(const AuxletEntryController&) = delete;

    // The row's view; the table owns it once it shows it.
    QWidget* view() const { return entryView_; }
    AuxletEntry* auxletOwner() const { return owner_; }
    void setAuxletOwner(AuxletEntry* entry) { owner_ = entry; }

    void updateControls();
    // White texts for the selected row; black, with a grey description, otherwise.
    void highlightEntryText(bool highlighted);

    QLabel* auxletImageView() const;
    QLabel* auxletNameText() const;
    QLabel* auxletStatusText() const;
    QLabel* auxletDescriptionText() const;

private:
    AuxletEntryController();

    AuxletEntry* owner_ = nullptr;
    QWidget* entryView_ = nullptr;
    std::unique_ptr<Ui::AuxletEntryView> ui_;
};

class AuxletLauncherController : public QObject {
public:
    // The one launcher, built with its rows on first use.
    static AuxletLauncherController* sharedAuxletLauncherController();
    // The launcher if it was built; never builds it.
    static AuxletLauncherController* existingAuxletLauncherController();
    // Drops the launcher (its rows belong to the tool list it was built for).
    static void discardSharedAuxletLauncherController();
    ~AuxletLauncherController() override;

    QDialog* window() const { return window_; }
    // Centres the window and runs it modally: 1 after a launch, -1 after Cancel.
    int runModal();

    void launchButtonChanged();
    void doubleClickLaunchAuxlet();
    void cancelButtonChanged();
    void closeAuxletButtonChanged();
    void updateButtonStates();

    const std::vector<std::unique_ptr<AuxletEntryController>>& auxletEntryControllers() const { return rows_; }
    QTableWidget* auxletEntryTableView() const;
    QPushButton* launchButton() const;
    QPushButton* cancelButton() const;
    QPushButton* closeAuxletButton() const;
    // Selects a row of the table (-1: none).
    void selectRow(int row);

private:
    AuxletLauncherController();
    void awakeFromNib();
    // The selected row's controller when the row is within the tool list and the rows.
    AuxletEntryController* selectedRowController() const;

    QDialog* window_ = nullptr;
    std::unique_ptr<Ui::AuxletLauncher> ui_;
    std::vector<std::unique_ptr<AuxletEntryController>> rows_;
    int highlightedRow_ = -1;
};
