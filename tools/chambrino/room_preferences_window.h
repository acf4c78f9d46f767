#pragma once
// The room tool's preferences window: undo, the inspector at start-up, the
// grid, and the room sizes of the document's measurement system. Nothing is
// stored until OK; the sizes stored take effect at the next start, for a
// design without sizes of its own.
//
// In its own namespace: the host's window of the same name is in the shell
// the tool links.

#include "tools/chambrino/room_kinds.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace chambrino {

// A size typed into the size table: the inches of the text kept within 12
// and 32000; nothing for an empty cell or without a document.
std::optional<float> RoomSizeFromCell(const QString& text);

class PreferencesController : public QWidget {
public:
    PreferencesController();

    // The one window, made on first use; closing it releases it.
    static PreferencesController* sharedPreferencesController();
    static PreferencesController* existingPreferencesController();

    // Tag 1 (OK) with a document open stores everything; any tag closes.
    void dismissWindow(int tag);
    void resetSizesButtonChanged();
    void enableUndoButtonChanged();
    void showGridButtonChanged();
    void tabViewDidSelectTabViewItem(int index);
    // A typed width (column 1) or height (column 2) of a row.
    void setSizeCell(int row, int column, const QString& text);
    void reloadSizeTable();

    QStringList roomNameArray;
    RoomSizeArray roomWidthArray{};
    RoomSizeArray roomHeightArray{};
    QPushButton* resetSizesButton = nullptr;
    QTabWidget* prefTabView = nullptr;
    QCheckBox* enableUndoButton = nullptr;
    QCheckBox* showInspectorPanelButton = nullptr;
    QCheckBox* showGridButton = nullptr;
    QComboBox* gridStylePopUpButton = nullptr;
    QLineEdit* undoLevelsText = nullptr;
    QTableWidget* roomSizeTableView = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool reloading_ = false;
};

}  // namespace chambrino
