#pragma once
// The door/window tool's preferences window: undo, the palettes and panels
// shown at start-up, and the plan grid. OK stores; the undo history of the
// open documents restarts only when the undo setting or its levels changed.
// Panel and grid choices show from the next start.

class AppController;

// The window itself exists in the full build only.
#if __has_include(<QWidget>)
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace portano {

class PreferencesController : public QWidget {
public:
    PreferencesController();

    // The one window, made on first use; closing it releases it.
    static PreferencesController* sharedPreferencesController();
    static PreferencesController* existingPreferencesController();

    void initializeControls();
    void enableUndoButtonChanged();
    void showGridButtonChanged();
    // Tag 1 (OK) stores and applies; any other tag only closes.
    void dismissWindow(int tag);

    QCheckBox* enableUndoButton = nullptr;
    QLineEdit* undoLevelsText = nullptr;
    QCheckBox* showGeneralToolsButton = nullptr;
    QCheckBox* showSnapToolsButton = nullptr;
    QCheckBox* showPlanToolsButton = nullptr;
    QCheckBox* showInspectorPanelButton = nullptr;
    QCheckBox* showContentPanelButton = nullptr;
    QCheckBox* showGridButton = nullptr;
    QComboBox* gridStylePopUpButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace portano

// The application's Preferences in the door/window tool (the
// ShowPreferenceWindow slot): refilled whenever it is not already shown.
void ComponentToolShowPreferenceWindow(AppController& app);
#endif
