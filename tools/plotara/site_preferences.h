#pragma once
// The site survey tool's preferences window (full build only): undo, the
// question before legs are deleted and the fit of the plan after an edit.
// Nothing is stored until the user accepts.

#include <QWidget>

class AppController;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace plotara {

class PreferencesController : public QWidget {
public:
    // The one window, made on first use; closing it releases it.
    static PreferencesController* sharedPreferencesController();
    static PreferencesController* existingPreferencesController();

    void initializeControls();
    // Tag 1 stores the values when the survey exists; every tag closes the
    // window. The undo levels are kept within 5 to 500, and every document's
    // undo starts afresh when undo was switched or its levels changed.
    void dismissWindow(int tag);
    void enableUndoButtonChanged();

    QCheckBox* enableUndoButton;
    QCheckBox* confirmDeleteButton;
    QCheckBox* autoFitToWindowButton;
    QLineEdit* undoLevelsText;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PreferencesController();
};

}  // namespace plotara

// The application's Preferences (slot ShowPreferenceWindow): the tool's
// window, filled from the preferences when it comes up.
void PlotaraShowPreferenceWindow(AppController& app);
