/*
 * Shows the tool's preferences in one shared window and, on OK, stores them and applies them to
 * the current document. The controls are filled from the stored preferences, and edits stay in the
 * window until dismissWindow reads them back. That method bounds the stepper step, writes the
 * settings, and then updates the document colours, the steppers, undo and the 3D view. Closing
 * gives the window up, so the next request creates another.
 */
#include "tools/flarion/fireplace_preferences_window.h"

#include <algorithm>

namespace {

constexpr float kLargestStep = 100.0f;
constexpr float kSmallestStep = 0.0625f;

}  // namespace

float FireplaceIncrementStep(float typed)
{
    // Written as a negation so that NaN lands here too, along with zero and negative lengths. A
    // small positive step is kept: 0.01 stays 0.01, 0 becomes 0.0625 and 250 becomes 100.
    if (!(typed > 0.0f))
        return kSmallestStep;
    return std::min(typed, kLargestStep);
}

#ifdef DOMISTO_TOOL_FRAME
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/typed_input.h"
#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
#include "shell/core/sheet_controller.h"
#include "tools/common/frame/undo_preferences.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/flarion/fireplace_start_up.h"
#include "tools/flarion/fireplace_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace flarion {

namespace {

// A QPointer does not own the window; it turns null by itself once the window is destroyed.
QPointer<PreferencesController> sShared;

QString Tr(const char* text) { return QCoreApplication::translate("PreferencesController", text); }

QColor FactoryColor(const int rgb[3]) { return QColor(rgb[0], rgb[1], rgb[2]); }

RGBColor DocumentColor(const QColor& colour)
{
    const double rgb[3] = {colour.redF(), colour.greenF(), colour.blueF()};
    return FireplaceDocumentColor(rgb);
}

}  // namespace

PreferencesController* PreferencesController::sharedPreferencesController()
{
    if (!sShared)
        sShared = new PreferencesController();
    return sShared;
}

// Null while no window is open; unlike sharedPreferencesController it never makes one.
PreferencesController* PreferencesController::existingPreferencesController() { return sShared; }

PreferencesController::PreferencesController()
    : resetColorsButton(new QPushButton(Tr("Reset Colors"), this)),
      enableUndoButton(NamedPreferencesCheckBox(this, "enableUndoButton", "Enable undo")),
      showContentPanelButton(NamedPreferencesCheckBox(this, "showContentPanelButton", "Show the content panel at start-up")),
      showAssistantButton(NamedPreferencesCheckBox(this, "showAssistantButton", "Show the assistant at start-up")),
      repositionCameraButton(NamedPreferencesCheckBox(this, "repositionCameraButton", "Reposition the camera on the active face")),
      undoLevelsText(new QLineEdit(this)),
      incrementAmountText(new QLineEdit(this)),
      foregroundWell(new ColorWell(this)),
      backgroundWell(new ColorWell(this))
{
    // Qt destroys the window after it closes, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Preferences"));
    resetColorsButton->setObjectName(QStringLiteral("resetColorsButton"));
    undoLevelsText->setObjectName(QStringLiteral("undoLevelsText"));
    incrementAmountText->setObjectName(QStringLiteral("incrementAmountText"));
    foregroundWell->setObjectName(QStringLiteral("foregroundWell"));
    backgroundWell->setObjectName(QStringLiteral("backgroundWell"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    form->addRow(enableUndoButton);
    form->addRow(Tr("Undo levels:"), undoLevelsText);
    for (QCheckBox* button : {showContentPanelButton, showAssistantButton, repositionCameraButton})
        form->addRow(button);
    form->addRow(Tr("Stepper increment:"), incrementAmountText);
    form->addRow(Tr("Ground color:"), foregroundWell);
    form->addRow(Tr("Background color:"), backgroundWell);
    form->addRow(resetColorsButton);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    cancelButton = buttons->addButton(QCoreApplication::translate("SheetController", "Cancel"),
                                      QDialogButtonBox::RejectRole);
    okButton = buttons->addButton(QCoreApplication::translate("SheetController", "OK"), QDialogButtonBox::AcceptRole);
    okButton->setDefault(true);
    layout->addWidget(buttons);
    connect(enableUndoButton, &QCheckBox::toggled, this, [this] { enableUndoButtonChanged(); });
    connect(resetColorsButton, &QPushButton::clicked, this, [this] { resetColorsButtonChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { dismissWindow(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dismissWindow(0); });
    // The fill comes after the connections and needs every control to exist.
    initializeControls();
}

// Puts the stored values into the controls, overwriting whatever was typed but not confirmed.
void PreferencesController::initializeControls()
{
    ShowUndoPreferences(enableUndoButton, undoLevelsText);
    showContentPanelButton->setChecked(PreferenceBool(QDVShowContentPanelKey));
    showAssistantButton->setChecked(PreferenceBool(HVXShowAssistantKey));
    repositionCameraButton->setChecked(PreferenceBool(HVXRepositionCameraKey));
    LineEditField step(incrementAmountText);
    SetFloatItem(&step, Preference(HVXIncrementAmountKey).toFloat());
    foregroundWell->setColor(PreferenceColor(HVXForegroundColorKey));
    backgroundWell->setColor(PreferenceColor(HVXBackgroundColorKey));
    // A check box signals only a change of state. If the stored value equals the one already
    // shown, no signal comes, so the levels field is brought into line here.
    enableUndoButtonChanged();
}

void PreferencesController::enableUndoButtonChanged() { undoLevelsText->setEnabled(enableUndoButton->isChecked()); }

void PreferencesController::resetColorsButtonChanged()
{
    foregroundWell->setColor(FactoryColor(kFireplaceForegroundRGB));
    backgroundWell->setColor(FactoryColor(kFireplaceBackgroundRGB));
}

void PreferencesController::dismissWindow(int tag)
{
    // Without a current document and its settings OK stores nothing and the window just closes.
    if (tag == 1 && gCurDocument && gCurDocument->itsDocState) {
        const LineEditField typedStep(incrementAmountText);
        // The bounded step is used both for the stored preference and for the steppers, so a typed
        // 250 reaches both as 100.
        const float step = FireplaceIncrementStep(GetFloatItem(&typedStep));
        const UndoPreferencesChoice undo(enableUndoButton, undoLevelsText);
        QSettings settings;
        undo.store(settings);
        settings.setValue(QDVShowContentPanelKey, showContentPanelButton->isChecked());
        settings.setValue(HVXShowAssistantKey, showAssistantButton->isChecked());
        settings.setValue(HVXRepositionCameraKey, repositionCameraButton->isChecked());
        settings.setValue(HVXIncrementAmountKey, step);
        settings.setValue(HVXForegroundColorKey, foregroundWell->color());
        settings.setValue(HVXBackgroundColorKey, backgroundWell->color());
        // Written out before anything is applied, so code that reads the preferences during the
        // updates below finds the new values.
        settings.sync();

        DocState* state = gCurDocument->itsDocState;
        // The foreground preference is the one labelled as the ground colour and goes to lotColor;
        // the background goes to background3DColor. Only the current document's settings are
        // written here.
        state->background3DColor = DocumentColor(backgroundWell->color());
        state->lotColor = DocumentColor(foregroundWell->color());
        UpdateStepperIncrementWithValue(step);
        ReloadPlanColorsOfAllDocuments();
        undo.restartUndoIfChanged();
        // The flag is set before the view is asked to redraw, so that the redraw finds it.
        gRefreshRender = 1;
        gShellServices.SetLiveViewNeedsDisplay();
    }
    // Reached for every tag, so Cancel differs from OK only in skipping the block above.
    close();
}

// Deletion on close is deferred until the event loop runs again. Until then the QPointer would
// still hand out the closing window, which is why it is cleared by hand.
void PreferencesController::closeEvent(QCloseEvent* event)
{
    // The next call makes a fresh window from the stored values.
    sShared = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace flarion

void FlarionShowPreferenceWindow(AppController&)
{
    flarion::PreferencesController* controller = flarion::PreferencesController::sharedPreferencesController();
    // A window already on screen keeps its unconfirmed edits and is only brought to the front. A
    // new one is not visible yet, so it is filled here a second time after its constructor, with
    // the same values.
    if (!controller->isVisible())
        controller->initializeControls();
    controller->show();
    controller->raise();
}
#endif
