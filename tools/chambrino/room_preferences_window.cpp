// A window of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/chambrino/room_preferences_window.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
#include "shell/core/sheet_controller.h"
#include "tools/chambrino/room_preferences.h"
#include "tools/common/frame/undo_preferences.h"
#include "tools/common/typed_length.h"
#include "ui_PreferencesWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

namespace chambrino {

namespace {

// The pointer turns null by itself if the window is destroyed in some other way than through
// closeEvent.
QPointer<PreferencesController> sShared;

constexpr float kSmallestRoomSize = 12.0f;
constexpr float kLargestRoomSize = 32000.0f;

// Without a document, or without its settings, the answer is 3, so the window still opens and
// shows the imperial sizes.
int16_t DocumentSystem()
{
    return gCurDocument && gCurDocument->itsDocState ? gCurDocument->itsDocState->unitSystem : 3;
}

QString LengthText(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return QString::fromStdString(text);
}

}  // namespace

// A blank cell is told apart from a small number: blank gives nothing and the old size stays,
// while a text worth 5 inches gives 12 and one worth 40000 gives 32000.
std::optional<float> RoomSizeFromCell(const QString& text)
{
    if (text.trimmed().isEmpty() || !gCurDocument)
        return std::nullopt;
    const float inches = ConvertStrToInches(text.toStdString());
    return std::clamp(inches, kSmallestRoomSize, kLargestRoomSize);
}

// Fills the controls from the stored preferences, then connects them. The order matters: setting
// the values before the connections are made sends nothing to the handlers, so the three that set
// dependent states are called once by hand in between.
PreferencesController::PreferencesController()
{
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::RoomPreferencesWindow ui;
    ui.setupUi(this);
    // The ui object is a local that only holds pointers, so the ones needed later are copied into
    // members; the widgets themselves belong to this window.
    resetSizesButton = ui.resetSizesButton;
    prefTabView = ui.prefTabView;
    enableUndoButton = ui.enableUndoButton;
    showInspectorPanelButton = ui.showInspectorPanelButton;
    showGridButton = ui.showGridButton;
    gridStylePopUpButton = ui.gridStylePopUpButton;
    // The items carry the style values 1 and 2, so the code below looks styles up by value and
    // does not depend on their position in the pop-up.
    TagComboItems(gridStylePopUpButton, {1, 2});
    undoLevelsText = ui.undoLevelsText;
    roomSizeTableView = ui.roomSizeTableView;
    okButton = ui.okButton;
    cancelButton = ui.cancelButton;

    for (const RoomKind& kind : kRoomKinds)
        roomNameArray << QCoreApplication::translate("PreferencesController", kind.preferencesName);
    const bool metric = DocumentSystem() == 4;
    roomWidthArray = RoomSizePreference(metric ? ASXMetricRoomWidthKey : ASXImperialRoomWidthKey);
    roomHeightArray = RoomSizePreference(metric ? ASXMetricRoomHeightKey : ASXImperialRoomHeightKey);

    roomSizeTableView->setColumnCount(3);
    roomSizeTableView->setRowCount(kRoomKindCount);
    roomSizeTableView->setHorizontalHeaderLabels({QCoreApplication::translate("PreferencesController", "Room"),
                                                  QCoreApplication::translate("PreferencesController", "Width"),
                                                  QCoreApplication::translate("PreferencesController", "Height")});
    roomSizeTableView->verticalHeader()->hide();
    reloadSizeTable();
    // Placing an item in the table also signals a change, so the reloading_ flag keeps a refill
    // from being taken for typing and calling setSizeCell again. The text is passed as a copy,
    // which stays valid when the refill replaces the item it came from.
    connect(roomSizeTableView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!reloading_)
            setSizeCell(item->row(), item->column(), item->text());
    });

    ShowUndoPreferences(enableUndoButton, undoLevelsText);
    showInspectorPanelButton->setChecked(PreferenceBool(QDVShowInspectorPanelKey));
    showGridButton->setChecked(PreferenceBool(ASXShowGridKey));
    // findData gives -1 for a style the pop-up does not have; the max below turns that into the
    // first item.
    const int style = gridStylePopUpButton->findData(PreferenceInt(ASXGridStyleKey));
    gridStylePopUpButton->setCurrentIndex(std::max(style, 0));
    enableUndoButtonChanged();
    showGridButtonChanged();
    tabViewDidSelectTabViewItem(prefTabView->currentIndex());

    connect(enableUndoButton, &QCheckBox::toggled, this, [this] { enableUndoButtonChanged(); });
    connect(showGridButton, &QCheckBox::toggled, this, [this] { showGridButtonChanged(); });
    connect(prefTabView, &QTabWidget::currentChanged, this, [this](int index) { tabViewDidSelectTabViewItem(index); });
    connect(resetSizesButton, &QPushButton::clicked, this, [this] { resetSizesButtonChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { dismissWindow(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dismissWindow(0); });
}

PreferencesController* PreferencesController::sharedPreferencesController()
{
    if (!sShared)
        sShared = new PreferencesController();
    return sShared;
}

PreferencesController* PreferencesController::existingPreferencesController() { return sShared; }

// Deletion on close is deferred to the event loop, so the shared pointer would still give out the
// closing window for a while if it were not cleared here.
void PreferencesController::closeEvent(QCloseEvent* event)
{
    // The next call makes a fresh window from the stored values.
    sShared = nullptr;
    QWidget::closeEvent(event);
}

// Rebuilds every cell from the two arrays, which hold the true values; the table is only their
// display. setItem takes ownership of the new item and deletes the one it replaces. The name
// column is made read-only.
void PreferencesController::reloadSizeTable()
{
    reloading_ = true;
    for (int row = 0; row < kRoomKindCount; ++row) {
        auto* name = new QTableWidgetItem(roomNameArray[row]);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        roomSizeTableView->setItem(row, 0, name);
        roomSizeTableView->setItem(row, 1, new QTableWidgetItem(LengthText(roomWidthArray[row])));
        roomSizeTableView->setItem(row, 2, new QTableWidgetItem(LengthText(roomHeightArray[row])));
    }
    reloading_ = false;
}

// The table is refilled whether or not the entry was taken: a refused one goes back to the last
// size, and an accepted one is shown as converted and limited, so a width below the minimum reads
// as 12 inches.
void PreferencesController::setSizeCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= kRoomKindCount || (column != 1 && column != 2))
        return;
    if (const std::optional<float> inches = RoomSizeFromCell(text))
        (column == 1 ? roomWidthArray : roomHeightArray)[row] = *inches;
    reloadSizeTable();
}

// Only the window's arrays change here. The registered defaults reach the settings if OK follows,
// and Cancel still drops them.
void PreferencesController::resetSizesButtonChanged()
{
    const RoomSizePreferences defaults = RegisteredRoomSizePreferences();
    const bool imperial = DocumentSystem() == 3;
    roomWidthArray = imperial ? defaults.imperialWidths : defaults.metricWidths;
    roomHeightArray = imperial ? defaults.imperialHeights : defaults.metricHeights;
    reloadSizeTable();
}

void PreferencesController::enableUndoButtonChanged() { undoLevelsText->setEnabled(enableUndoButton->isChecked()); }

void PreferencesController::showGridButtonChanged()
{
    gridStylePopUpButton->setEnabled(showGridButton->isChecked());
}

void PreferencesController::tabViewDidSelectTabViewItem(int index) { resetSizesButton->setVisible(index == 1); }

// The undo choice is read from its controls before anything is written, and undo is restarted only
// after the settings were stored and synced.
void PreferencesController::dismissWindow(int tag)
{
    if (tag == 1 && gCurDocument) {
        const UndoPreferencesChoice undo(enableUndoButton, undoLevelsText);
        QSettings settings;
        undo.store(settings);
        settings.setValue(QDVShowInspectorPanelKey, showInspectorPanelButton->isChecked());
        settings.setValue(ASXShowGridKey, showGridButton->isChecked());
        settings.setValue(ASXGridStyleKey, gridStylePopUpButton->currentData().toInt());
        // Only the arrays of the document's own system are written, so the sizes kept for the
        // other system stay as they were.
        const bool imperial = DocumentSystem() == 3;
        settings.setValue(imperial ? ASXImperialRoomWidthKey : ASXMetricRoomWidthKey, RoomSizeVariant(roomWidthArray));
        settings.setValue(imperial ? ASXImperialRoomHeightKey : ASXMetricRoomHeightKey,
                          RoomSizeVariant(roomHeightArray));
        settings.sync();
        undo.restartUndoIfChanged();
    }
    close();
}

}  // namespace chambrino

#endif  // DOMISTO_TOOL_FRAME
