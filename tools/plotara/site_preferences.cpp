// A window of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/plotara/site_preferences.h"

#include "shell/core/preferences.h"
#include "tools/common/frame/undo_preferences.h"
#include "tools/plotara/survey_points.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace plotara {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("PreferencesController", text); }

// Null while no window is open: set by the first request and cleared by closeEvent.
PreferencesController* sShared = nullptr;

}  // namespace

PreferencesController* PreferencesController::sharedPreferencesController()
{
    if (!sShared)
        sShared = new PreferencesController();
    return sShared;
}

// Returns null when no window is open and, unlike sharedPreferencesController, never creates one.
PreferencesController* PreferencesController::existingPreferencesController() { return sShared; }

PreferencesController::PreferencesController()
    : enableUndoButton(NamedPreferencesCheckBox(this, "enableUndoButton", "Enable undo")),
      confirmDeleteButton(NamedPreferencesCheckBox(this, "confirmDeleteButton", "Confirm before deleting coordinates")),
      autoFitToWindowButton(NamedPreferencesCheckBox(this, "autoFitToWindowButton", "Fit the survey to the window after an edit")),
      undoLevelsText(new QLineEdit(this))
{
    // Qt deletes the widget once it has closed, so a caller must not keep the pointer past that
    // point.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Preferences"));
    undoLevelsText->setObjectName(QStringLiteral("undoLevelsText"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(enableUndoButton);
    form->addRow(Tr("Undo levels:"), undoLevelsText);
    form->addRow(confirmDeleteButton);
    form->addRow(autoFitToWindowButton);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    cancelButton = buttons->addButton(QCoreApplication::translate("SheetController", "Cancel"),
                                      QDialogButtonBox::RejectRole);
    okButton = buttons->addButton(QCoreApplication::translate("SheetController", "OK"), QDialogButtonBox::AcceptRole);
    okButton->setDefault(true);
    layout->addWidget(buttons);
    connect(enableUndoButton, &QCheckBox::toggled, this, [this] { enableUndoButtonChanged(); });
    // The tags carry the user's answer to dismissWindow: 1 stores, 0 only closes.
    connect(okButton, &QPushButton::clicked, this, [this] { dismissWindow(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dismissWindow(0); });
    initializeControls();
}

// Fills the controls from the stored preferences and discards whatever was typed but not accepted.
// It runs at the end of the constructor and again when a hidden window is about to be shown.
void PreferencesController::initializeControls()
{
    ShowUndoPreferences(enableUndoButton, undoLevelsText);
    confirmDeleteButton->setChecked(PreferenceBool(PlotaraConfirmDeleteKey));
    autoFitToWindowButton->setChecked(PreferenceBool(PlotaraAutoFitToWindowKey));
    // Called directly because Qt emits toggled only when the state changes. A box that already
    // held the stored value would otherwise leave the levels field in the wrong state.
    enableUndoButtonChanged();
}

void PreferencesController::enableUndoButtonChanged() { undoLevelsText->setEnabled(enableUndoButton->isChecked()); }

void PreferencesController::dismissWindow(int tag)
{
    // Without a survey even an accepted window stores nothing, since the block also writes to
    // gCurSurvey.
    if (tag == 1 && gCurSurvey) {
        // The choice is taken from the controls once, then stored, and is asked to restart undo
        // only at the end, when the new settings are already written.
        const UndoPreferencesChoice undo(enableUndoButton, undoLevelsText);
        QSettings settings;
        undo.store(settings);
        settings.setValue(PlotaraConfirmDeleteKey, confirmDeleteButton->isChecked());
        settings.setValue(PlotaraAutoFitToWindowKey, autoFitToWindowButton->isChecked());
        settings.sync();
        // The open survey keeps its own copies of these two flags, so they are updated along with
        // the stored values; otherwise the change would not reach it.
        gCurSurvey->confirmDelete = confirmDeleteButton->isChecked() ? 1 : 0;
        gCurSurvey->autoFitToWindow = autoFitToWindowButton->isChecked() ? 1 : 0;
        undo.restartUndoIfChanged();
    }
    // Reached for OK and Cancel alike; closing leads to closeEvent, which forgets the window.
    close();
}

// Runs however the window is closed, including by its title bar, so the shared pointer is cleared
// before Qt deletes the widget it refers to.
void PreferencesController::closeEvent(QCloseEvent* event)
{
    // The next call makes a fresh window from the stored values.
    sShared = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace plotara

void PlotaraShowPreferenceWindow(AppController&)
{
    plotara::PreferencesController* controller = plotara::PreferencesController::sharedPreferencesController();
    // Only a hidden window is refilled. Choosing Preferences again while it is open brings it
    // forward and keeps the user's unsaved changes.
    if (!controller->isVisible())
        controller->initializeControls();
    controller->show();
    controller->raise();
}
#endif
