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

QLineEdit* NamedField(QWidget* page, const char* name)
{
    auto* field = new QLineEdit(page);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

QCheckBox* NamedButton(QWidget* page, const char* name, const char* title)
{
    auto* button = new QCheckBox(Tr(title), page);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QFormLayout* FormOf(QWidget* page)
{
    if (auto* form = qobject_cast<QFormLayout*>(page->layout()))
        return form;
    return new QFormLayout(page);
}

float ReadLength(QLineEdit* edit)
{
    const LineEditField field(edit);
    return GetFloatItem(&field);
}

void ShowLength(QLineEdit* edit, float inches)
{
    LineEditField field(edit);
    SetFloatItem(&field, inches);
}

void ShowPitch(QLineEdit* pitchEdit, QLineEdit* angleEdit, float pitch)
{
    LineEditField pitchField(pitchEdit);
    LineEditField angleField(angleEdit);
    SetFloatPitchItem(&pitchField, pitch);
    SetFloatPitchAngleItem(&angleField, pitch);
}

float ReadPitch(QLineEdit* edit)
{
    const LineEditField field(edit);
    float pitch = GetFloatPitchItem(&field);
    ValidatePitchRatioValue(&pitch);
    return pitch;
}

}  // namespace

QString PitchRatioLabelText()
{
    const DocState* settings = CurrentDocState();
    return settings && settings->unitSystem == 3 ? QStringLiteral(": 12") : QStringLiteral(": 10");
}

// ---- the pitch and the soffit ----

RoofDesignFields::RoofDesignFields(QWidget* page)
    : includeSoffitButton(NamedButton(page, "includeSoffitButton", "Include soffits")),
      pitchRatioText(NamedField(page, "pitchRatioText")),
      pitchAngleText(NamedField(page, "pitchAngleText")),
      pitchRatioLabel(new QLabel(page)),
      soffitDepthText(NamedField(page, "soffitDepthText"))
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
    QObject::connect(pitchRatioText, &QLineEdit::editingFinished, page, [this] { pitchConfirmed(); });
    QObject::connect(pitchAngleText, &QLineEdit::editingFinished, page, [this] { angleConfirmed(); });
    QObject::connect(soffitDepthText, &QLineEdit::editingFinished, page, [this] { soffitDepthConfirmed(); });
    QObject::connect(includeSoffitButton, &QCheckBox::clicked, page, [this] { includeSoffitButtonChanged(); });
}

void RoofDesignFields::showOptions(const RWWizardOptions& options)
{
    pitchRatioLabel->setText(PitchRatioLabelText());
    ShowPitch(pitchRatioText, pitchAngleText, options.pitchRatio);
    includeSoffitButton->setChecked(options.includeSoffit);
    ShowLength(soffitDepthText, options.soffitDepth);
    soffitDepthText->setEnabled(options.includeSoffit);
}

void RoofDesignFields::readOptions(RWWizardOptions* options) const
{
    if (!options)
        return;
    options->pitchRatio = ReadPitch(pitchRatioText);
    options->includeSoffit = includeSoffitButton->isChecked();
    float depth = ReadLength(soffitDepthText);
    ValidateSoffitDepthValue(&depth);
    options->soffitDepth = depth;
}

void RoofDesignFields::pitchConfirmed() { ShowPitch(pitchRatioText, pitchAngleText, ReadPitch(pitchRatioText)); }

void RoofDesignFields::angleConfirmed()
{
    const LineEditField field(pitchAngleText);
    float angle = GetFloatAngleItem(&field, true);
    ValidatePitchAngleValue(&angle);
    ShowPitch(pitchRatioText, pitchAngleText, static_cast<float>(AngleToPitch(angle)));
}

void RoofDesignFields::soffitDepthConfirmed()
{
    float depth = ReadLength(soffitDepthText);
    ValidateSoffitDepthValue(&depth);
    ShowLength(soffitDepthText, depth);
}

void RoofDesignFields::includeSoffitButtonChanged() { soffitDepthText->setEnabled(includeSoffitButton->isChecked()); }

// ---- the panel flags and the wall heights ----

RoofGenerationFields::RoofGenerationFields(QWidget* page)
    : trimPanelsButton(NamedButton(page, "trimPanelsButton", "Trim roof panels against the floor above")),
      removeExistingPanelsButton(NamedButton(page, "removeExistingPanelsButton", "Remove existing roof panels")),
      lockRoofPanelsButton(NamedButton(page, "lockRoofPanelsButton", "Lock roof panel movement")),
      flattenGablesButton(NamedButton(page, "flattenGablesButton", "Flatten gables")),
      applyHeightPolicyButton(NamedButton(page, "applyHeightPolicyButton", "Adjust wall heights")),
      heightPolicyPopUpButton(new QComboBox(page)),
      wallHeightText(NamedField(page, "wallHeightText"))
{
    heightPolicyPopUpButton->setObjectName(QStringLiteral("heightPolicyPopUpButton"));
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
    heightPolicyPopUpButton->setCurrentIndex(
        options.wallHeightPolicy >= 0 && options.wallHeightPolicy < heightPolicyPopUpButton->count()
            ? options.wallHeightPolicy
            : 0);
    ShowLength(wallHeightText, options.customWallHeight);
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
    float height = ReadLength(wallHeightText);
    ValidateWallHeightValue(&height);
    options->customWallHeight = height;
}

void RoofGenerationFields::wallHeightConfirmed()
{
    float height = ReadLength(wallHeightText);
    ValidateWallHeightValue(&height);
    ShowLength(wallHeightText, height);
}

void RoofGenerationFields::applyHeightPolicyButtonChanged()
{
    const bool on = applyHeightPolicyButton->isChecked();
    heightPolicyPopUpButton->setEnabled(on);
    wallHeightText->setEnabled(on && heightPolicyPopUpButton->currentIndex() == kCustomWallHeight);
}

void RoofGenerationFields::heightPolicyPopUpButtonChanged()
{
    wallHeightText->setEnabled(heightPolicyPopUpButton->currentIndex() == kCustomWallHeight);
}

RWWizardOptions RoofOptionsFromPreferences()
{
    const RWWizardOptions kept = gRWWizOpts;
    LoadTeguloOptions();
    const RWWizardOptions stored = gRWWizOpts;
    gRWWizOpts = kept;
    return stored;
}
#endif
