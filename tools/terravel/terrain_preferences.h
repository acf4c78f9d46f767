#pragma once
// The terrain tool's preferences window (the full build only): undo, the
// palettes shown at start-up and whether the plan view goes back to the
// standard tool after a drawing; no colours or plan defaults.
//   ShowPreferenceWindow (shell/core/app_controller.h)  <- TerravelShowPreferenceWindow

inline constexpr const char* TVXUndoEnabledKey = "UndoEnabled";
inline constexpr const char* TVXUndoLevelKey = "UndoLevels";
inline constexpr const char* TVXShowGeneralToolsKey = "ShowGeneralTools";
inline constexpr const char* TVXShowSnapToolsKey = "ShowSnapTools";
inline constexpr const char* TVXShowPlanToolsKey = "ShowPlanTools";
inline constexpr const char* TVXShowInspectorPanelKey = "ShowInspectorPanel";
inline constexpr const char* TVXResetToolsKey = "ResetTools";

#ifdef DOMISTO_TOOL_FRAME
#include <QWidget>

class AppController;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace terravel {

class PreferencesController : public QWidget {
public:
    static PreferencesController* sharedPreferencesController();
    static PreferencesController* existingPreferencesController();

    void initializeControls();
    // Tag 1 is OK; every button closes the window.
    void dismissWindow(int tag);

    QCheckBox* enableUndoButton;
    QCheckBox* showGeneralToolsButton;
    QCheckBox* showSnapToolsButton;
    QCheckBox* showPlanToolsButton;
    QCheckBox* showInspectorPanelButton;
    QCheckBox* resetToolsButton;
    QLineEdit* undoLevelsText;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PreferencesController();
};

}  // namespace terravel

void TerravelShowPreferenceWindow(AppController& app);
// The 3D view's window opens where it is placed anew each run.
//   LiveViewKeepsFrame (shell/core/live_view_controller.h)  <- TerravelLiveViewKeepsFrame
bool TerravelLiveViewKeepsFrame();
#endif
