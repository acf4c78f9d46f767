/*
 * Keeps one preferences window that loads its controls from the stored settings and writes them
 * back on OK. TerravelShowPreferenceWindow fetches or creates the window and fills it, and
 * dismissWindow stores and applies the choices for tag 1 before closing. Closing deletes the
 * window, so closeEvent also forgets the shared pointer and the next request builds a new one.
 */
#ifdef DOMISTO_TOOL_FRAME
#include "tools/terravel/terrain_preferences.h"

#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
#include "tools/common/frame/undo_preferences.h"
#include "tools/terravel/terrain_tracking.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <string_view>

// The shared undo controls store under the host's keys, which are the
// terrain tool's own.
static_assert(std::string_view(TVXUndoEnabledKey) == QDVUndoEnabledKey);
// Comparing string_view objects compares the characters and not the addresses, so a key changed on
// one side only stops the build.
static_assert(std::string_view(TVXUndoLevelKey) == QDVUndoLevelsKey);

namespace terravel {

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks below, or the translations are not
// found.
QString Tr(const char* text) { return QCoreApplication::translate("PreferencesController", text); }

// Null while no window exists. It does not delete the window; Qt does that on closing.
PreferencesController* sShared = nullptr;

// The title is translated here and the object name is not, so the name stays the same in every
// language. The parent owns the box.
QCheckBox* Box(QWidget* parent, const char* name, const char* title)
{
    auto* box = new QCheckBox(Tr(title), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

}  // namespace

PreferencesController* PreferencesController::sharedPreferencesController()
{
    if (!sShared)
        sShared = new PreferencesController();
    return sShared;
}

// Can return null, as it never creates the window.
PreferencesController* PreferencesController::existingPreferencesController() { return sShared; }

PreferencesController::PreferencesController()
    : enableUndoButton(Box(this, "enableUndoButton", QT_TRANSLATE_NOOP("PreferencesController", "Enable undo"))),
      showGeneralToolsButton(Box(this, "showGeneralToolsButton",
                                 QT_TRANSLATE_NOOP("PreferencesController", "Show editing tools at start-up"))),
      showSnapToolsButton(
          Box(this, "showSnapToolsButton", QT_TRANSLATE_NOOP("PreferencesController", "Show snap tools at start-up"))),
      showPlanToolsButton(Box(this, "showPlanToolsButton",
                              QT_TRANSLATE_NOOP("PreferencesController", "Show topography tools at start-up"))),
      showInspectorPanelButton(Box(this, "showInspectorPanelButton",
                                   QT_TRANSLATE_NOOP("PreferencesController", "Show the inspector at start-up"))),
      resetToolsButton(Box(this, "resetToolsButton",
                           QT_TRANSLATE_NOOP("PreferencesController", "Return to the selection tool after drawing"))),
      undoLevelsText(new QLineEdit(this))
{
    // Qt deletes the window once a close is accepted, so a pointer to it must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Preferences"));
    undoLevelsText->setObjectName(QStringLiteral("undoLevelsText"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(enableUndoButton);
    form->addRow(Tr("Undo levels:"), undoLevelsText);
    for (QCheckBox* box : {showGeneralToolsButton, showSnapToolsButton, showPlanToolsButton, showInspectorPanelButton,
                           resetToolsButton})
        form->addRow(box);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    cancelButton = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    okButton = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
    okButton->setDefault(true);
    layout->addWidget(buttons);
    // Undo levels can be typed only while undo is enabled.
    connect(enableUndoButton, &QCheckBox::toggled, this,
            [this] { undoLevelsText->setEnabled(enableUndoButton->isChecked()); });
    connect(okButton, &QPushButton::clicked, this, [this] { dismissWindow(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dismissWindow(0); });
    initializeControls();
}

void PreferencesController::initializeControls()
{
    ShowUndoPreferences(enableUndoButton, undoLevelsText);
    showGeneralToolsButton->setChecked(PreferenceBool(TVXShowGeneralToolsKey));
    showSnapToolsButton->setChecked(PreferenceBool(TVXShowSnapToolsKey));
    showPlanToolsButton->setChecked(PreferenceBool(TVXShowPlanToolsKey));
    showInspectorPanelButton->setChecked(PreferenceBool(TVXShowInspectorPanelKey));
    resetToolsButton->setChecked(PreferenceBool(TVXResetToolsKey));
    // Needed besides the toggled connection, because setChecked sends no signal when the box
    // already has that state.
    undoLevelsText->setEnabled(enableUndoButton->isChecked());
}

void PreferencesController::dismissWindow(int tag)
{
    if (tag == 1) {
        // The undo choice is read from the controls once, then used twice: to store it and, after
        // the settings are written, to restart undo if it changed.
        const UndoPreferencesChoice undo(enableUndoButton, undoLevelsText);
        QSettings settings;
        undo.store(settings);
        settings.setValue(TVXShowGeneralToolsKey, showGeneralToolsButton->isChecked());
        settings.setValue(TVXShowSnapToolsKey, showSnapToolsButton->isChecked());
        settings.setValue(TVXShowPlanToolsKey, showPlanToolsButton->isChecked());
        settings.setValue(TVXShowInspectorPanelKey, showInspectorPanelButton->isChecked());
        settings.setValue(TVXResetToolsKey, resetToolsButton->isChecked());
        settings.sync();
        // The tool behaviour changes at once through this global, while the boxes for the palettes
        // and the inspector are only stored here.
        gResetStdTool = resetToolsButton->isChecked() ? 1 : 0;
        ReloadPlanColorsOfAllDocuments();
        undo.restartUndoIfChanged();
        gRefreshRender = 1;
        gShellServices.SetLiveViewNeedsDisplay();
    }
    // Reached for every tag, so Cancel closes the window without storing anything.
    close();
}

void PreferencesController::closeEvent(QCloseEvent* event)
{
    // Cleared while the window is closing, so that sharedPreferencesController cannot hand out a
    // window that is about to be deleted.
    sShared = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace terravel

bool TerravelLiveViewKeepsFrame() { return false; }

void TerravelShowPreferenceWindow(AppController&)
{
    terravel::PreferencesController* controller = terravel::PreferencesController::sharedPreferencesController();
    // A window that is already open keeps the changes the user has not yet confirmed; only a
    // hidden one is filled again from the settings.
    if (!controller->isVisible())
        controller->initializeControls();
    controller->show();
    controller->raise();
}
#endif
