// A window of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/component_preferences.h"

#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
#include "tools/common/frame/undo_preferences.h"
#include "tools/portano/tool_launch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace portano {

namespace {

// A guarded pointer turns null by itself when the window is destroyed, so neither accessor can
// hand out a dangling one even if closeEvent never ran.
QPointer<PreferencesController> sShared;

// The class has no Q_OBJECT and so no translation context of its own; its name is passed here by
// hand as the context.
QString Tr(const char* text) { return QCoreApplication::translate("PreferencesController", text); }

}  // namespace

PreferencesController* PreferencesController::sharedPreferencesController()
{
    if (!sShared)
        sShared = new PreferencesController();
    return sShared;
}

// Null while no window is open: unlike sharedPreferencesController, this never makes one.
PreferencesController* PreferencesController::existingPreferencesController() { return sShared; }

// The constructor lays out the rows, connects the signals and fills the controls last, so a window
// is complete with the stored values before it is first shown.
PreferencesController::PreferencesController()
    : enableUndoButton(NamedPreferencesCheckBox(this, "enableUndoButton", "Enable undo")),
      undoLevelsText(new QLineEdit(this)),
      showGeneralToolsButton(NamedPreferencesCheckBox(this, "showGeneralToolsButton", "Show editing tools at start-up")),
      showSnapToolsButton(NamedPreferencesCheckBox(this, "showSnapToolsButton", "Show snap tools at start-up")),
      showPlanToolsButton(NamedPreferencesCheckBox(this, "showPlanToolsButton", "Show drawing tools at start-up")),
      showInspectorPanelButton(NamedPreferencesCheckBox(this, "showInspectorPanelButton", "Show the inspector at start-up")),
      showContentPanelButton(NamedPreferencesCheckBox(this, "showContentPanelButton", "Show the content panel at start-up")),
      showGridButton(NamedPreferencesCheckBox(this, "showGridButton", "Show grid")),
      gridStylePopUpButton(new QComboBox(this))
{
    // Closing deletes the window too, so closeEvent has to let go of it first and a caller must
    // not keep the pointer past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Preferences"));
    undoLevelsText->setObjectName(QStringLiteral("undoLevelsText"));
    gridStylePopUpButton->setObjectName(QStringLiteral("gridStylePopUpButton"));
    // The item data, 1 or 2, is what gets stored, not the row: Lines sits at index 0 but has the
    // value 1.
    gridStylePopUpButton->addItem(Tr("Lines"), 1);
    gridStylePopUpButton->addItem(Tr("Dots"), 2);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    form->addRow(enableUndoButton);
    form->addRow(Tr("Undo levels:"), undoLevelsText);
    for (QCheckBox* button : {showGeneralToolsButton, showSnapToolsButton, showPlanToolsButton,
                              showInspectorPanelButton, showContentPanelButton, showGridButton})
        form->addRow(button);
    form->addRow(Tr("Grid style:"), gridStylePopUpButton);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    cancelButton = buttons->addButton(QCoreApplication::translate("SheetController", "Cancel"),
                                      QDialogButtonBox::RejectRole);
    okButton = buttons->addButton(QCoreApplication::translate("SheetController", "OK"), QDialogButtonBox::AcceptRole);
    okButton->setDefault(true);
    layout->addWidget(buttons);
    // toggled also fires for a change made in code, so the dependent field follows setChecked as
    // well as a click.
    connect(enableUndoButton, &QCheckBox::toggled, this, [this] { enableUndoButtonChanged(); });
    connect(showGridButton, &QCheckBox::toggled, this, [this] { showGridButtonChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { dismissWindow(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dismissWindow(0); });
    initializeControls();
}

void PreferencesController::initializeControls()
{
    ShowUndoPreferences(enableUndoButton, undoLevelsText);
    showGeneralToolsButton->setChecked(PreferenceBool(QDVShowGeneralToolsKey));
    showSnapToolsButton->setChecked(PreferenceBool(QDVShowSnapToolsKey));
    showPlanToolsButton->setChecked(PreferenceBool(QDVShowPlanToolsKey));
    showInspectorPanelButton->setChecked(PreferenceBool(QDVShowInspectorPanelKey));
    showContentPanelButton->setChecked(PreferenceBool(QDVShowContentPanelKey));
    showGridButton->setChecked(PreferenceBool(kShowGridKey));
    // findData gives -1 for a stored style that is neither 1 nor 2, and max turns that into index
    // 0, so such a value shows as Lines.
    const int style = gridStylePopUpButton->findData(PreferenceInt(kGridStyleKey));
    gridStylePopUpButton->setCurrentIndex(std::max(style, 0));
    // setChecked emits nothing when the box already has that state, so the two dependent controls
    // are brought in line explicitly.
    enableUndoButtonChanged();
    showGridButtonChanged();
}

void PreferencesController::enableUndoButtonChanged() { undoLevelsText->setEnabled(enableUndoButton->isChecked()); }

void PreferencesController::showGridButtonChanged()
{
    gridStylePopUpButton->setEnabled(showGridButton->isChecked());
}

void PreferencesController::dismissWindow(int tag)
{
    if (tag == 1) {
        // Made before anything is written, since the same object first stores the undo choice and
        // at the end decides whether the undo history restarts.
        const UndoPreferencesChoice undo(enableUndoButton, undoLevelsText);
        QSettings settings;
        undo.store(settings);
        settings.setValue(QDVShowGeneralToolsKey, showGeneralToolsButton->isChecked());
        settings.setValue(QDVShowSnapToolsKey, showSnapToolsButton->isChecked());
        settings.setValue(QDVShowPlanToolsKey, showPlanToolsButton->isChecked());
        settings.setValue(QDVShowInspectorPanelKey, showInspectorPanelButton->isChecked());
        settings.setValue(QDVShowContentPanelKey, showContentPanelButton->isChecked());
        settings.setValue(kShowGridKey, showGridButton->isChecked());
        settings.setValue(kGridStyleKey, gridStylePopUpButton->currentData().toInt());
        // Flushes the settings before the open documents reload and the undo history is dealt
        // with, instead of leaving the write to a later moment.
        settings.sync();
        ReloadPlanColorsOfAllDocuments();
        undo.restartUndoIfChanged();
    }
    // OK and Cancel both end here, and closeEvent then empties the shared pointer.
    close();
}

void PreferencesController::closeEvent(QCloseEvent* event)
{
    // The next call makes a fresh window from the stored values.
    sShared = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace portano

void ComponentToolShowPreferenceWindow(AppController&)
{
    portano::PreferencesController* controller = portano::PreferencesController::sharedPreferencesController();
    // A window that is already open keeps the user's unsaved entries; only a hidden one is
    // refilled.
    if (!controller->isVisible())
        controller->initializeControls();
    controller->show();
    controller->raise();
}
#endif
