/*
 * Runs three windows for the roof options: a sheet that edits one structure's options and then
 * generates the selected structures, a pane that changes the gRegion globals as each field is
 * confirmed, and a preferences window that writes only on OK. gCurRoofState ties the sheet to its
 * target: it is set before the sheet begins and cleared when the sheet is destroyed. The sheet and
 * the preferences window put the same two field sets on plain pages and move their values through
 * RWWizardOptions. After storing, the preferences window reloads gRWWizOpts so that the running
 * tool follows.
 */
#include "tools/tegulo/roof_sheets.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/typed_input.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/undo_preferences.h"
#include "tools/tegulo/replacements.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof_preferences.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Not owned here: newGenerateRoofSheetForParent points it at the state that GetRoofState returned,
// and the sheet's destructor resets it without freeing anything.
RoofState* gCurRoofState = nullptr;

namespace {

// Looks a text up in the RoofOptions translation context; the OK and Cancel buttons use the
// SheetController context instead.
QString Tr(const char* text) { return QCoreApplication::translate("RoofOptions", text); }

// The sheet's layout: the two option sets, then OK and Cancel.
struct GenerateRoofSheetNib {
    QWidget* designPage = nullptr;
    QWidget* generationPage = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* sheet)
    {
        sheet->setObjectName(QStringLiteral("GenerateRoofSheet"));
        sheet->setWindowTitle(Tr("Generate Roof"));
        auto* layout = new QVBoxLayout(sheet);
        // Both pages stay empty here; the controller's constructor builds the option controls onto
        // them.
        designPage = new QWidget(sheet);
        generationPage = new QWidget(sheet);
        layout->addWidget(designPage);
        layout->addWidget(generationPage);
        auto* buttons = new QDialogButtonBox(sheet);
        // The roles let QDialogButtonBox arrange the buttons in the platform's order, so the order
        // of the two addButton calls does not fix their places.
        cancelButton = buttons->addButton(QCoreApplication::translate("SheetController", "Cancel"),
                                          QDialogButtonBox::RejectRole);
        okButton = buttons->addButton(QCoreApplication::translate("SheetController", "OK"), QDialogButtonBox::AcceptRole);
        okButton->setDefault(true);
        layout->addWidget(buttons);
    }
};

}  // namespace

// ---- the generate-roof sheet ----

GenerateRoofController* GenerateRoofController::newGenerateRoofSheetForParent(QWidget* parent, Objex* target)
{
    // Both guards come before the assignment to gCurRoofState, so a refused target leaves it as it
    // was.
    if (!parent || !target || target->type != kWallObj || target->subtype != kExteriorWallSubtype)
        return nullptr;
    RoofState* state = GetRoofState(target);
    if (!state)
        return nullptr;
    // The controller reads this when its controls are filled, so it is set before the sheet is
    // begun.
    gCurRoofState = state;
    return BeginSheetForParent<GenerateRoofController>(parent);
}

GenerateRoofController::GenerateRoofController(QWidget* parent) : SheetController(parent, "GenerateRoofSheet")
{
    // The layout record can be a local: its widgets are children of the sheet, and Qt keeps them
    // after the record is gone.
    GenerateRoofSheetNib nib;
    loadInterface(nib);
    // The pages are null until loadInterface has filled the record, so the field sets can only be
    // made after it.
    design_ = std::make_unique<RoofDesignFields>(nib.designPage);
    generation_ = std::make_unique<RoofGenerationFields>(nib.generationPage);
}

GenerateRoofController::~GenerateRoofController()
{
    // Whichever button ended the sheet.
    gCurRoofState = nullptr;
}

void GenerateRoofController::initializeControlStates()
{
    // Without a target state, as when the public constructor is used directly, the sheet shows the
    // running tool's defaults.
    const RWWizardOptions& shown = gCurRoofState ? gCurRoofState->options : gRWWizOpts;
    design_->showOptions(shown);
    generation_->showOptions(shown);
}

void GenerateRoofController::applySheet(DocState*)
{
    // Without a current layer or a target state nothing is changed, the selection stays and no
    // undo step is stored.
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!layer || !gCurRoofState)
        return;
    // Reading also corrects the values to their limits, so the copies handed to the other
    // structures below are already corrected.
    design_->readOptions(&gCurRoofState->options);
    generation_->readOptions(&gCurRoofState->options);
    // The structures are gathered first, so that the walk along the next pointers is over before
    // GenerateRoof starts to work on the model.
    std::vector<Objex*> structures;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (IsClosedExteriorWallStructure(object) && IsObjectSelected(object))
            structures.push_back(object);
    }
    for (Objex* wall : structures) {
        // A structure without a roof state is still passed to GenerateRoof; it just receives no
        // options.
        if (RoofState* state = GetRoofState(wall))
            state->options = gCurRoofState->options;
        GenerateRoof(wall);
    }
    SelectLayer(layer, kDeselect, 0);
    // Stored once after the loop, so three selected structures give one undo step and not three.
    // With none selected, the target's options have changed but no step is made.
    if (!structures.empty())
        StoreUndo("Automatic Roof Generation");
}

void GenerateRoofUsingOptionsForObject(Objex* object, QWidget* window)
{
    // The returned controller is not needed: an object that does not qualify simply brings up no
    // sheet.
    GenerateRoofController::newGenerateRoofSheetForParent(window, object);
}

// ---- the custom roof region's pane ----

RoofRegionToolInspectorController* RoofRegionToolInspectorController::sharedInspectorController()
{
    // Made without a parent on the first call. Nothing here deletes it, so the same pane with its
    // connections serves every later call.
    static RoofRegionToolInspectorController* shared = new RoofRegionToolInspectorController();
    return shared;
}

// The controls end up as children of the pane, so Qt frees them with it and the raw pointers need
// no delete.
RoofRegionToolInspectorController::RoofRegionToolInspectorController()
    : includeSoffitsButton(NamedOptionButton(this, "includeSoffitsButton", "Include soffits")),
      pitchRatioText(NamedOptionField(this, "pitchRatioText")),
      pitchAngleText(NamedOptionField(this, "pitchAngleText")),
      pitchRatioLabel(new QLabel(this)),
      soffitElevationText(NamedOptionField(this, "soffitElevationText")),
      soffitDepthText(NamedOptionField(this, "soffitDepthText"))
{
    setObjectName(QStringLiteral("RoofRegionToolInspector"));
    auto* form = new QFormLayout(this);
    auto* pitchRow = new QHBoxLayout;
    pitchRow->addWidget(pitchRatioText);
    pitchRow->addWidget(pitchRatioLabel);
    form->addRow(Tr("Pitch:"), pitchRow);
    form->addRow(Tr("Angle:"), pitchAngleText);
    form->addRow(includeSoffitsButton);
    form->addRow(Tr("Soffit elevation:"), soffitElevationText);
    form->addRow(Tr("Soffit depth:"), soffitDepthText);
    // editingFinished comes on Return and when the field loses focus, so a value takes effect
    // without a button. Setting the text from code does not emit it, so the handlers can write
    // corrected values back without calling themselves again.
    connect(pitchRatioText, &QLineEdit::editingFinished, this, [this] { pitchConfirmed(); });
    connect(pitchAngleText, &QLineEdit::editingFinished, this, [this] { angleConfirmed(); });
    connect(soffitElevationText, &QLineEdit::editingFinished, this, [this] { soffitElevationConfirmed(); });
    connect(soffitDepthText, &QLineEdit::editingFinished, this, [this] { soffitDepthConfirmed(); });
    // clicked comes only from the user's action, so setChecked in updateToolProperties does not
    // run the handler.
    connect(includeSoffitsButton, &QCheckBox::clicked, this, [this] { includeSoffitsButtonChanged(); });
}

void RoofRegionToolInspectorController::updateToolProperties()
{
    // The pitch label and the lengths follow the current document's units, so without a document
    // the controls keep what they show.
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    pitchRatioLabel->setText(PitchRatioLabelText());
    ShowOptionFieldPitch(pitchRatioText, pitchAngleText, gRegionRoofPitch);
    includeSoffitsButton->setChecked(gRegionIncludeSoffits);
    ShowOptionFieldLength(soffitElevationText, gRegionSoffitElevation);
    ShowOptionFieldLength(soffitDepthText, gRegionSoffitDepth);
    // Both soffit fields can be edited only while soffits are on; includeSoffitsButtonChanged
    // keeps the same rule after a click.
    soffitElevationText->setEnabled(gRegionIncludeSoffits);
    soffitDepthText->setEnabled(gRegionIncludeSoffits);
}

void RoofRegionToolInspectorController::pitchConfirmed()
{
    // The corrected pitch is both stored and shown, so an entry outside the limits is replaced in
    // the field and the angle follows it.
    const float pitch = OptionFieldPitch(pitchRatioText);
    gRegionRoofPitch = pitch;
    ShowOptionFieldPitch(pitchRatioText, pitchAngleText, pitch);
}

void RoofRegionToolInspectorController::angleConfirmed()
{
    const LineEditField field(pitchAngleText);
    float angle = GetFloatAngleItem(&field, true);
    ValidatePitchAngleValue(&angle);
    // Only the pitch is kept, so the angle is limited first and then converted. The angle field is
    // then rewritten from the pitch, and rounding may make it differ slightly from what was typed.
    gRegionRoofPitch = static_cast<float>(AngleToPitch(angle));
    ShowOptionFieldPitch(pitchRatioText, pitchAngleText, gRegionRoofPitch);
}

void RoofRegionToolInspectorController::soffitElevationConfirmed()
{
    // The value is parsed, corrected, stored and then shown again, so the global never holds an
    // uncorrected entry from this field. soffitDepthConfirmed goes the same way with its own
    // limits.
    float elevation = OptionFieldLength(soffitElevationText);
    ValidateBaseElevationValue(&elevation);
    gRegionSoffitElevation = elevation;
    ShowOptionFieldLength(soffitElevationText, elevation);
}

void RoofRegionToolInspectorController::soffitDepthConfirmed()
{
    float depth = OptionFieldLength(soffitDepthText);
    ValidateSoffitDepthValue(&depth);
    gRegionSoffitDepth = depth;
    ShowOptionFieldLength(soffitDepthText, depth);
}

void RoofRegionToolInspectorController::includeSoffitsButtonChanged()
{
    const bool on = includeSoffitsButton->isChecked();
    soffitElevationText->setEnabled(on);
    soffitDepthText->setEnabled(on);
    // Only the flag changes. The elevation and depth stay in their globals while their fields are
    // disabled, so they are still there when soffits are switched on again.
    gRegionIncludeSoffits = on;
}

// ---- the preferences window ----

namespace tegulo {

namespace {

// The open window, or null. The window is deleted when it closes, so closeEvent has to clear this,
// or the next caller would get a dangling pointer.
PreferencesController* sShared = nullptr;

}  // namespace

PreferencesController* PreferencesController::sharedPreferencesController()
{
    if (!sShared)
        sShared = new PreferencesController();
    return sShared;
}

// Never makes a window, so a caller can look for an open one without bringing it into being; null
// means there is none.
PreferencesController* PreferencesController::existingPreferencesController() { return sShared; }

PreferencesController::PreferencesController()
    : prefTabView(new QTabWidget(this)),
      enableUndoButton(NamedOptionButton(this, "enableUndoButton", "Enable undo")),
      showGeneralToolsButton(NamedOptionButton(this, "showGeneralToolsButton", "Show editing tools at start-up")),
      showSnapToolsButton(NamedOptionButton(this, "showSnapToolsButton", "Show snap tools at start-up")),
      showPlanToolsButton(NamedOptionButton(this, "showPlanToolsButton", "Show roofing tools at start-up")),
      showInspectorPanelButton(NamedOptionButton(this, "showInspectorPanelButton", "Show the inspector at start-up")),
      showAssistantButton(NamedOptionButton(this, "showAssistantButton", "Show the assistant at start-up")),
      undoLevelsText(NamedOptionField(this, "undoLevelsText"))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Preferences"));
    auto* layout = new QVBoxLayout(this);
    prefTabView->setObjectName(QStringLiteral("prefTabView"));
    layout->addWidget(prefTabView);
    auto* general = new QWidget(prefTabView);
    auto* form = new QFormLayout(general);
    form->addRow(enableUndoButton);
    form->addRow(Tr("Undo levels:"), undoLevelsText);
    for (QCheckBox* button : {showGeneralToolsButton, showSnapToolsButton, showPlanToolsButton,
                              showInspectorPanelButton, showAssistantButton})
        form->addRow(button);
    prefTabView->addTab(general, Tr("General"));
    auto* roof = new QWidget(prefTabView);
    auto* roofLayout = new QVBoxLayout(roof);
    auto* designPage = new QWidget(roof);
    auto* generationPage = new QWidget(roof);
    roofLayout->addWidget(designPage);
    roofLayout->addWidget(generationPage);
    design_ = std::make_unique<RoofDesignFields>(designPage);
    generation_ = std::make_unique<RoofGenerationFields>(generationPage);
    prefTabView->addTab(roof, Tr("Roof"));
    auto* buttons = new QDialogButtonBox(this);
    cancelButton = buttons->addButton(QCoreApplication::translate("SheetController", "Cancel"),
                                      QDialogButtonBox::RejectRole);
    okButton = buttons->addButton(QCoreApplication::translate("SheetController", "OK"), QDialogButtonBox::AcceptRole);
    okButton->setDefault(true);
    layout->addWidget(buttons);
    // Unlike clicked, toggled also comes when code changes the box, so the levels field follows in
    // both cases.
    connect(enableUndoButton, &QCheckBox::toggled, this, [this] { enableUndoButtonChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { dismissWindow(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dismissWindow(0); });
    // Has to come last, because it fills the controls and both field sets made above.
    initializeControls();
}

void PreferencesController::initializeControls()
{
    ShowUndoPreferences(enableUndoButton, undoLevelsText);
    showGeneralToolsButton->setChecked(PreferenceBool(QDVShowGeneralToolsKey));
    showSnapToolsButton->setChecked(PreferenceBool(QDVShowSnapToolsKey));
    showPlanToolsButton->setChecked(PreferenceBool(QDVShowPlanToolsKey));
    showInspectorPanelButton->setChecked(PreferenceBool(QDVShowInspectorPanelKey));
    showAssistantButton->setChecked(PreferenceBool(ASXShowAssistantKey));
    // toggled is silent when the box already had the value it is given, so the levels field is set
    // here explicitly.
    enableUndoButtonChanged();
    const RWWizardOptions stored = RoofOptionsFromPreferences();
    design_->showOptions(stored);
    generation_->showOptions(stored);
}

void PreferencesController::enableUndoButtonChanged() { undoLevelsText->setEnabled(enableUndoButton->isChecked()); }

void PreferencesController::dismissWindow(int tag)
{
    // With any other tag the edits are dropped, since nothing has been written to the settings
    // before this point.
    if (tag == 1) {
        // Taken once and used twice: the same object stores the undo choice and, after the
        // settings are written, decides whether undo has to restart.
        const UndoPreferencesChoice undo(enableUndoButton, undoLevelsText);
        RWWizardOptions options;
        // Both sets have to read into the same record, because each supplies its part of the ten
        // roof options stored below.
        design_->readOptions(&options);
        generation_->readOptions(&options);
        QSettings settings;
        undo.store(settings);
        settings.setValue(QDVShowGeneralToolsKey, showGeneralToolsButton->isChecked());
        settings.setValue(QDVShowSnapToolsKey, showSnapToolsButton->isChecked());
        settings.setValue(QDVShowPlanToolsKey, showPlanToolsButton->isChecked());
        settings.setValue(QDVShowInspectorPanelKey, showInspectorPanelButton->isChecked());
        settings.setValue(ASXShowAssistantKey, showAssistantButton->isChecked());
        settings.setValue(ASXPitchRatioKey, options.pitchRatio);
        settings.setValue(ASXIncludeSoffitKey, options.includeSoffit);
        settings.setValue(ASXSoffitDepthKey, options.soffitDepth);
        settings.setValue(ASXTrimPanelsKey, options.trimPanels);
        settings.setValue(ASXRemoveExistingPanelsKey, options.removeExistingPanels);
        settings.setValue(ASXLockRoofPanelMovementKey, options.lockRoofPanelMovement);
        settings.setValue(ASXFlattenGablesKey, options.flattenGables);
        settings.setValue(ASXAdjustWallHeightsKey, options.adjustWallHeights);
        settings.setValue(ASXWallHeightPolicyKey, options.wallHeightPolicy);
        settings.setValue(ASXCustomWallHeightKey, options.customWallHeight);
        // Writes the values to permanent storage at once instead of leaving that to a later
        // moment.
        settings.sync();

        ReloadPlanColorsOfAllDocuments();
        undo.restartUndoIfChanged();
        gRefreshRender = 1;
        gShellServices.SetLiveViewNeedsDisplay();
        // Runs after the values are stored because it reads them back through the preferences;
        // this is how new options reach gRWWizOpts without a restart.
        LoadTeguloOptions();
    }
    // Reached for OK and Cancel alike. It leads to closeEvent and then to the window's deletion,
    // so nothing should use the window after it.
    close();
}

void PreferencesController::closeEvent(QCloseEvent* event)
{
    // The next call makes a fresh window from the stored values.
    sShared = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace tegulo

void TeguloShowPreferenceWindow(AppController&)
{
    tegulo::PreferencesController* controller = tegulo::PreferencesController::sharedPreferencesController();
    // An open window keeps the edits in progress, while one that is not showing is filled from the
    // preferences. A window just made was already filled by its constructor and is filled once
    // more here.
    if (!controller->isVisible())
        controller->initializeControls();
    controller->show();
    // A window that was already showing may lie behind others, and show alone would not bring it
    // to the front.
    controller->raise();
}
#endif
