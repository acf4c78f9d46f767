#include "tools/portano/component_preferences.h"

#include <algorithm>

namespace {

constexpr int kFewestUndoLevels = 5;
constexpr int kMostUndoLevels = 500;

}  // namespace

int ComponentToolUndoLevels(int typed) { return std::clamp(typed, kFewestUndoLevels, kMostUndoLevels); }

// A window of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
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

namespace portano {

namespace {

QPointer<PreferencesController> sShared;

QString Tr(const char* text) { return QCoreApplication::translate("PreferencesController", text); }

QCheckBox* NamedButton(QWidget* parent, const char* name, const char* title)
{
    auto* button = new QCheckBox(Tr(title), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

PreferencesController* PreferencesController::sharedPreferencesController()
{
    if (!sShared)
        sShared = new PreferencesController();
    return sShared;
}

PreferencesController* PreferencesController::existingPreferencesController() { return sShared; }

PreferencesController::PreferencesController()
    : enableUndoButton(NamedButton(this, "enableUndoButton", "Enable undo")),
      undoLevelsText(new QLineEdit(this)),
      showGeneralToolsButton(NamedButton(this, "showGeneralToolsButton", "Show editing tools at start-up")),
      showSnapToolsButton(NamedButton(this, "showSnapToolsButton", "Show snap tools at start-up")),
      showPlanToolsButton(NamedButton(this, "showPlanToolsButton", "Show drawing tools at start-up")),
      showInspectorPanelButton(NamedButton(this, "showInspectorPanelButton", "Show the inspector at start-up")),
      showContentPanelButton(NamedButton(this, "showContentPanelButton", "Show the content panel at start-up")),
      showGridButton(NamedButton(this, "showGridButton", "Show grid")),
      gridStylePopUpButton(new QComboBox(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Preferences"));
    undoLevelsText->setObjectName(QStringLiteral("undoLevelsText"));
    gridStylePopUpButton->setObjectName(QStringLiteral("gridStylePopUpButton"));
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
    connect(enableUndoButton, &QCheckBox::toggled, this, [this] { enableUndoButtonChanged(); });
    connect(showGridButton, &QCheckBox::toggled, this, [this] { showGridButtonChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { dismissWindow(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dismissWindow(0); });
    initializeControls();
}

void PreferencesController::initializeControls()
{
    enableUndoButton->setChecked(PreferenceBool(QDVUndoEnabledKey));
    showGeneralToolsButton->setChecked(PreferenceBool(QDVShowGeneralToolsKey));
    showSnapToolsButton->setChecked(PreferenceBool(QDVShowSnapToolsKey));
    showPlanToolsButton->setChecked(PreferenceBool(QDVShowPlanToolsKey));
    showInspectorPanelButton->setChecked(PreferenceBool(QDVShowInspectorPanelKey));
    showContentPanelButton->setChecked(PreferenceBool(QDVShowContentPanelKey));
    showGridButton->setChecked(PreferenceBool(kShowGridKey));
    undoLevelsText->setText(QString::number(PreferenceInt(QDVUndoLevelsKey)));
    const int style = gridStylePopUpButton->findData(PreferenceInt(kGridStyleKey));
    gridStylePopUpButton->setCurrentIndex(std::max(style, 0));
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
        const bool wasEnabled = PreferenceBool(QDVUndoEnabledKey);
        const int wasLevels = PreferenceInt(QDVUndoLevelsKey);
        const bool undoEnabled = enableUndoButton->isChecked();
        // Text that is no number reads as 0.
        const int undoLevels = ComponentToolUndoLevels(undoLevelsText->text().trimmed().toInt());
        QSettings settings;
        settings.setValue(QDVUndoEnabledKey, undoEnabled);
        settings.setValue(QDVUndoLevelsKey, undoLevels);
        settings.setValue(QDVShowGeneralToolsKey, showGeneralToolsButton->isChecked());
        settings.setValue(QDVShowSnapToolsKey, showSnapToolsButton->isChecked());
        settings.setValue(QDVShowPlanToolsKey, showPlanToolsButton->isChecked());
        settings.setValue(QDVShowInspectorPanelKey, showInspectorPanelButton->isChecked());
        settings.setValue(QDVShowContentPanelKey, showContentPanelButton->isChecked());
        settings.setValue(kShowGridKey, showGridButton->isChecked());
        settings.setValue(kGridStyleKey, gridStylePopUpButton->currentData().toInt());
        settings.sync();
        ReloadPlanColorsOfAllDocuments();
        if (undoEnabled != wasEnabled || undoLevels != wasLevels)
            RestartUndoOfAllDocuments(undoEnabled, undoLevels);
    }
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
    if (!controller->isVisible())
        controller->initializeControls();
    controller->show();
    controller->raise();
}
#endif
