/*
 * Binds the roof option controls to an options record in both directions. Showing fills the
 * controls from the record and sets which of them are enabled; reading turns their text and check
 * marks back into the record, passing the numbers through the validation functions. In between,
 * confirming a field rewrites it with its validated value, so the user sees what will be stored.
 * Lengths and pitches go through small helpers that wrap a Qt line edit for the typed-input
 * functions.
 */
#include "tools/tegulo/roof_option_fields.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/typed_input.h"
#include "shell/core/preferences.h"
#include "shell/core/sheet_controller.h"
#include "tools/tegulo/roof_preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("RoofOptions", text); }

// Reuses the page's form when it already has one, so that several groups of fields can be built on
// one page and their rows follow one another; the first group on a bare page creates the form.
QFormLayout* FormOf(QWidget* page)
{
    if (auto* form = qobject_cast<QFormLayout*>(page->layout()))
        return form;
    return new QFormLayout(page);
}

}  // namespace

QLineEdit* NamedOptionField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

QCheckBox* NamedOptionButton(QWidget* parent, const char* name, const char* title)
{
    auto* button = new QCheckBox(Tr(title), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Answers the length as parsed, without limits; callers that store or redisplay it apply the
// validation that fits their option.
float OptionFieldLength(QLineEdit* edit)
{
    const LineEditField field(edit);
    return GetFloatItem(&field);
}

void ShowOptionFieldLength(QLineEdit* edit, float inches)
{
    LineEditField field(edit);
    SetFloatItem(&field, inches);
}

// Both fields are written from the one pitch value, so ratio and angle cannot drift apart
// whichever of them the user edited.
void ShowOptionFieldPitch(QLineEdit* pitchEdit, QLineEdit* angleEdit, float pitch)
{
    LineEditField pitchField(pitchEdit);
    LineEditField angleField(angleEdit);
    SetFloatPitchItem(&pitchField, pitch);
    SetFloatPitchAngleItem(&angleField, pitch);
}

// The validation works in place on the local copy, so callers receive the pitch after validation
// while the text in the field stays as typed until it is shown again.
float OptionFieldPitch(QLineEdit* edit)
{
    const LineEditField field(edit);
    float pitch = GetFloatPitchItem(&field);
    ValidatePitchRatioValue(&pitch);
    return pitch;
}

// Without current settings the label falls back to the ten-based text, the same as for a unit
// system other than 3.
QString PitchRatioLabelText()
{
    const DocState* settings = CurrentDocState();
    return settings && settings->unitSystem == 3 ? QStringLiteral(": 12") : QStringLiteral(": 10");
}

// ---- the pitch and the soffit ----

RoofDesignFields::RoofDesignFields(QWidget* page)
    : includeSoffitButton(NamedOptionButton(page, "includeSoffitButton", "Include soffits")),
      pitchRatioText(NamedOptionField(page, "pitchRatioText")),
      pitchAngleText(NamedOptionField(page, "pitchAngleText")),
      pitchRatioLabel(new QLabel(page)),
      soffitDepthText(NamedOptionField(page, "soffitDepthText"))
{
    pitchRatioLabel->setObjectName(QStringLiteral("pitchRatioLabel"));
    QFormLayout* form = FormOf(page);
    auto* pitchRow = new QHBoxLayout;
    pitchRow->addWidget(pitchRatioText);
    pitchRow->addWidget(pitchRatioLabel);
    form->addRow(Tr("Pitch:"), pitchRow);
    form->addRow(Tr("Angle:"), pitchAngleText);
    form->addRow(includeSoffitButton);
    form->addRow(Tr("Soffit depth:"), soffitDepthText);
    // The handlers capture this object's address while the connections last as long as the page
    // and its controls, so the object must stay where it is, neither moved nor destroyed, while
    // those controls can still send signals.
    QObject::connect(pitchRatioText, &QLineEdit::editingFinished, page, [this] { pitchConfirmed(); });
    QObject::connect(pitchAngleText, &QLineEdit::editingFinished, page, [this] { angleConfirmed(); });
    QObject::connect(soffitDepthText, &QLineEdit::editingFinished, page, [this] { soffitDepthConfirmed(); });
    QObject::connect(includeSoffitButton, &QCheckBox::clicked, page, [this] { includeSoffitButtonChanged(); });
}

void RoofDesignFields::showOptions(const RWWizardOptions& options)
{
    pitchRatioLabel->setText(PitchRatioLabelText());
    ShowOptionFieldPitch(pitchRatioText, pitchAngleText, options.pitchRatio);
    includeSoffitButton->setChecked(options.includeSoffit);
    ShowOptionFieldLength(soffitDepthText, options.soffitDepth);
    // Set here directly because setChecked does not emit clicked, so the button's handler does not
    // run when options are shown by code.
    soffitDepthText->setEnabled(options.includeSoffit);
}

void RoofDesignFields::readOptions(RWWizardOptions* options) const
{
    if (!options)
        return;
    // Validated again here because the text may still be unconfirmed: editingFinished comes only
    // on Return or when the field loses focus.
    options->pitchRatio = OptionFieldPitch(pitchRatioText);
    options->includeSoffit = includeSoffitButton->isChecked();
    // Read even when soffits are switched off, so the depth is kept for when they are switched on
    // again.
    float depth = OptionFieldLength(soffitDepthText);
    ValidateSoffitDepthValue(&depth);
    options->soffitDepth = depth;
}

void RoofDesignFields::pitchConfirmed() { ShowOptionFieldPitch(pitchRatioText, pitchAngleText, OptionFieldPitch(pitchRatioText)); }

// The typed angle is validated as an angle first, then converted to a pitch, and both fields are
// redrawn from that pitch. The pitch is what readOptions takes, so an angle counts only once it
// has passed through here.
void RoofDesignFields::angleConfirmed()
{
    const LineEditField field(pitchAngleText);
    float angle = GetFloatAngleItem(&field, true);
    ValidatePitchAngleValue(&angle);
    ShowOptionFieldPitch(pitchRatioText, pitchAngleText, static_cast<float>(AngleToPitch(angle)));
}

void RoofDesignFields::soffitDepthConfirmed()
{
    float depth = OptionFieldLength(soffitDepthText);
    ValidateSoffitDepthValue(&depth);
    ShowOptionFieldLength(soffitDepthText, depth);
}

void RoofDesignFields::includeSoffitButtonChanged() { soffitDepthText->setEnabled(includeSoffitButton->isChecked()); }

// ---- the panel flags and the wall heights ----

RoofGenerationFields::RoofGenerationFields(QWidget* page)
    : trimPanelsButton(NamedOptionButton(page, "trimPanelsButton", "Trim roof panels against the floor above")),
      removeExistingPanelsButton(NamedOptionButton(page, "removeExistingPanelsButton", "Remove existing roof panels")),
      lockRoofPanelsButton(NamedOptionButton(page, "lockRoofPanelsButton", "Lock roof panel movement")),
      flattenGablesButton(NamedOptionButton(page, "flattenGablesButton", "Flatten gables")),
      applyHeightPolicyButton(NamedOptionButton(page, "applyHeightPolicyButton", "Adjust wall heights")),
      heightPolicyPopUpButton(new QComboBox(page)),
      wallHeightText(NamedOptionField(page, "wallHeightText"))
{
    heightPolicyPopUpButton->setObjectName(QStringLiteral("heightPolicyPopUpButton"));
    // An entry's position is the number stored as wallHeightPolicy and compared with
    // kCustomWallHeight, so reordering these texts would change the meaning of stored options.
    for (const char* text : {"Use the shortest wall's height", "Use the tallest wall's height",
                             "Use an averaged wall height", "Use a custom wall height"})
        heightPolicyPopUpButton->addItem(Tr(text));
    QFormLayout* form = FormOf(page);
    for (QCheckBox* button : {trimPanelsButton, removeExistingPanelsButton, lockRoofPanelsButton, flattenGablesButton,
                              applyHeightPolicyButton})
        form->addRow(button);
    form->addRow(Tr("Wall heights:"), heightPolicyPopUpButton);
    form->addRow(Tr("Custom wall height:"), wallHeightText);
    QObject::connect(wallHeightText, &QLineEdit::editingFinished, page, [this] { wallHeightConfirmed(); });
    QObject::connect(applyHeightPolicyButton, &QCheckBox::clicked, page, [this] { applyHeightPolicyButtonChanged(); });
    QObject::connect(heightPolicyPopUpButton, &QComboBox::activated, page, [this](int) { heightPolicyPopUpButtonChanged(); });
}

void RoofGenerationFields::showOptions(const RWWizardOptions& options)
{
    trimPanelsButton->setChecked(options.trimPanels);
    removeExistingPanelsButton->setChecked(options.removeExistingPanels);
    lockRoofPanelsButton->setChecked(options.lockRoofPanelMovement);
    flattenGablesButton->setChecked(options.flattenGables);
    applyHeightPolicyButton->setChecked(options.adjustWallHeights);
    // A policy outside the list selects the first entry: with four entries, 0 to 3 are kept, while
    // -1 or 4 becomes 0.
    heightPolicyPopUpButton->setCurrentIndex(
        options.wallHeightPolicy >= 0 && options.wallHeightPolicy < heightPolicyPopUpButton->count()
            ? options.wallHeightPolicy
            : 0);
    ShowOptionFieldLength(wallHeightText, options.customWallHeight);
    // Must follow the check box and the pop-up, since it reads both to decide what is enabled. It
    // is called by hand because setting them from code emits neither clicked nor activated.
    applyHeightPolicyButtonChanged();
}

void RoofGenerationFields::readOptions(RWWizardOptions* options) const
{
    if (!options)
        return;
    options->trimPanels = trimPanelsButton->isChecked();
    options->removeExistingPanels = removeExistingPanelsButton->isChecked();
    options->lockRoofPanelMovement = lockRoofPanelsButton->isChecked();
    options->flattenGables = flattenGablesButton->isChecked();
    options->adjustWallHeights = applyHeightPolicyButton->isChecked();
    options->wallHeightPolicy = heightPolicyPopUpButton->currentIndex();
    float height = OptionFieldLength(wallHeightText);
    ValidateWallHeightValue(&height);
    options->customWallHeight = height;
}

void RoofGenerationFields::wallHeightConfirmed()
{
    float height = OptionFieldLength(wallHeightText);
    ValidateWallHeightValue(&height);
    ShowOptionFieldLength(wallHeightText, height);
}

// The custom height can be edited only when adjustment is on and the custom entry is chosen;
// switching adjustment off disables both controls but keeps their values.
void RoofGenerationFields::applyHeightPolicyButtonChanged()
{
    const bool on = applyHeightPolicyButton->isChecked();
    heightPolicyPopUpButton->setEnabled(on);
    wallHeightText->setEnabled(on && heightPolicyPopUpButton->currentIndex() == kCustomWallHeight);
}

// Need not look at the check box: activated comes only from a user's choice, and the pop-up is
// disabled while adjustment is off.
void RoofGenerationFields::heightPolicyPopUpButtonChanged()
{
    wallHeightText->setEnabled(heightPolicyPopUpButton->currentIndex() == kCustomWallHeight);
}

// LoadTeguloOptions writes into the global options, so these are saved first and put back
// afterwards. The loaded values must be copied before the restore. With a pitch of 6 in use and 4
// in the preferences, the answer holds 4 and the global still holds 6.
RWWizardOptions RoofOptionsFromPreferences()
{
    const RWWizardOptions kept = gRWWizOpts;
    LoadTeguloOptions();
    const RWWizardOptions stored = gRWWizOpts;
    gRWWizOpts = kept;
    return stored;
}
#endif
