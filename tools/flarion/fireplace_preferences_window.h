#pragma once
// The fireplace tool's preferences window: undo, the content panel and the
// assistant at start-up, the camera put back in front of the face being
// edited, the steppers' step, and the 3D view's ground and background
// colours. OK stores and applies at once: the colours reach the design and
// the 3D view, the step the steppers; the undo ring restarts only when the
// undo switch or its levels changed. Full build only.

class AppController;

// The step stored for a typed length: at most 100 inches, 0.0625 when not
// above 0.
float FireplaceIncrementStep(float typed);

#if __has_include(<QWidget>)
#include <QWidget>

class ColorWell;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace flarion {

class PreferencesController : public QWidget {
public:
    PreferencesController();

    // The one window, made on first use; closing it releases it.
    static PreferencesController* sharedPreferencesController();
    static PreferencesController* existingPreferencesController();

    void initializeControls();
    void enableUndoButtonChanged();
    // The factory colours into the wells; nothing is stored before OK.
    void resetColorsButtonChanged();
    // Tag 1 (OK) stores and applies; any other tag only closes.
    void dismissWindow(int tag);

    QPushButton* resetColorsButton = nullptr;
    QCheckBox* enableUndoButton = nullptr;
    QCheckBox* showContentPanelButton = nullptr;
    QCheckBox* showAssistantButton = nullptr;
    QCheckBox* repositionCameraButton = nullptr;
    QLineEdit* undoLevelsText = nullptr;
    QLineEdit* incrementAmountText = nullptr;
    ColorWell* foregroundWell = nullptr;
    ColorWell* backgroundWell = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace flarion

// The application's Preferences in the fireplace tool (the
// ShowPreferenceWindow slot): refilled whenever it is not already shown.
void FlarionShowPreferenceWindow(AppController& app);
#endif
