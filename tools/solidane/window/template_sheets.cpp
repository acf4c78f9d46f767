/*
 * Runs the four sheets that set the model scale and board thickness or choose what to print. Each
 * sheet is begun by its static function, takes its widgets from the loaded form in the
 * constructor, is filled by initializeControlStates and does its work in applySheet. The first two
 * change the settings or the global thickness, mark the document as changed when the value
 * differs, then refit the walls and redraw. The print sheets change nothing: they turn the choice
 * or the typed number into a template ID, check that there is something to print, and call the
 * print actions or show an alert.
 */
#include "tools/solidane/window/template_sheets.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "engine/model/typed_input.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/print_tiling.h"
#include "tools/solidane/templates.h"
#include "tools/solidane/window/template_commands.h"

#include "ui_MaterialSizeSheet.h"
#include "ui_ModelScaleSheet.h"
#include "ui_PrintMaterialTemplateSheet.h"
#include "ui_PrintTemplateSheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

// Limits of the board thickness in inches. In the points that gMaterialThickness holds they are
// 4.5 and 72.
constexpr float kMinInches = 0.0625f;
constexpr float kMaxInches = 1.0f;
// The button ID of the choice that uses the number field; IDs 0 and 1 print all walls and all
// roofs.
constexpr int kOneTemplate = 2;
constexpr int kFirstTemplateNumber = 1;

QString Tr(const char* text) { return QCoreApplication::translate("Solidane", text); }

void MarkMainDocumentChanged()
{
    if (AppController* app = AppController::sharedAppController()) {
        if (QDVDocument* document = app->mainWindowDocument())
            document->setDocumentEdited(true);
    }
}

// The number typed, as a number field reads it.
long TypedNumber(QLineEdit* field) { return LineEditField(field).IntValue(); }

// A number made a template ID; numbers below 1 name no template (ID 0 is
// what every point outside a template carries).
std::optional<int32_t> TemplateIDOfNumber(long number)
{
    // Number 1 gives kFirstTemplateID itself. The upper bound is tested by subtraction, before
    // anything is added, so the sum cannot overflow: the largest number accepted gives INT32_MAX -
    // 1.
    if (number < kFirstTemplateNumber || number > INT32_MAX - kFirstTemplateID)
        return std::nullopt;
    return static_cast<int32_t>(number + kFirstTemplateID - 1);
}

// The title comes in untranslated and is translated here; callers mark it with QT_TRANSLATE_NOOP
// so that the translation tools still find the text.
void AlertNothingToPrint(const char* title)
{
    AlertRequest request;
    request.message = Tr(title).toStdString();
    request.buttons = {Tr("OK").toStdString()};
    request.sheet = true;
    gShellServices.Alert(request);
}

}  // namespace

// Takes the number as the user typed it, not the template ID made from it, so the alert shows what
// stands in the field.
void AlertTemplateDoesNotExist(long number)
{
    AlertRequest request;
    request.message = Tr("The template ID '%1' does not exist.").arg(number).toStdString();
    request.informative = Tr("Please verify the template ID exists on a wall or roof in your design.").toStdString();
    request.buttons = {Tr("OK").toStdString()};
    request.sheet = true;
    gShellServices.Alert(request);
}

// ---- model scale ----

ModelScaleController* ModelScaleController::newModelScaleSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<ModelScaleController>(parent);
}

ModelScaleController::ModelScaleController(QWidget* parent) : SheetController(parent, "ModelScaleSheet")
{
    Ui::ModelScaleSheet ui;
    loadInterface(ui);
    scaleTypePopUpButton_ = ui.scaleTypePopUpButton;
    scaleButtons_ = ui.scaleButtons;
    TagButtonGroup(scaleButtons_);
    // The item data is the scale group. It is read back with currentData, so the group does not
    // depend on an item's position.
    TagComboItems(scaleTypePopUpButton_, {0, 1, 2});
    connect(scaleTypePopUpButton_, &QComboBox::currentIndexChanged, this, [this] { initializeScaleControls(); });
}

void ModelScaleController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const int16_t code = settings->planScaleIndex;
    // Codes 12 to 15 belong to group 1, 16 to 19 to group 2 and all others to group 0; code 17,
    // for example, selects group 2.
    const int group = code >= 12 && code <= 15 ? 1 : code >= 16 && code <= 19 ? 2 : 0;
    {
        // Blocked so that the titles are not filled by the signal as well. The call below must be
        // explicit in any case, because setting the index already shown sends no signal.
        const QSignalBlocker block(scaleTypePopUpButton_);
        scaleTypePopUpButton_->setCurrentIndex(scaleTypePopUpButton_->findData(group));
    }
    initializeScaleControls();
    if (const ModelScale* scale = FindModelScale(code)) {
        if (QAbstractButton* cell = scaleButtons_->button(scale->cell)) {
            cell->setChecked(true);
            // The arrow keys move from the scale in use.
            cell->setFocus();
        }
    }
}

// Only the titles change. The checked cell stays checked when the group does, so cell 2 of one
// group becomes cell 2 of the next, and applySheet reads it that way.
void ModelScaleController::initializeScaleControls()
{
    const int group = scaleTypePopUpButton_->currentData().toInt();
    if (group < 0 || group > 2)
        return;
    for (int cell = 0; cell < 4; ++cell) {
        const ModelScale* scale = FindModelScaleCell(group, cell);
        if (QAbstractButton* button = scaleButtons_->button(cell); button && scale)
            button->setText(Tr(scale->title));
    }
}

void ModelScaleController::applySheet(DocState* settings)
{
    // Read before the new code is stored below; afterwards the old scale could no longer be told.
    const float oldDenominator = ScaleDenominator(settings->planScaleIndex, 1.0f);
    const ModelScale* chosen =
        FindModelScaleCell(scaleTypePopUpButton_->currentData().toInt(), scaleButtons_->checkedId());
    // If no scale matches the group and the checked cell, the code in use stays, and the ratio of
    // 1 leaves the zooms alone.
    const int16_t code = chosen ? chosen->code : settings->planScaleIndex;
    const float newDenominator = ScaleDenominator(code, 1.0f);
    // Going from a denominator of 24 to one of 48 gives 0.5, so the three zoom values halve.
    const float ratio = oldDenominator / newDenominator;
    settings->zoom *= ratio;
    settings->printZoom *= ratio;
    settings->printScale *= ratio;
    settings->planScaleIndex = code;
    if (oldDenominator != newDenominator)
        MarkMainDocumentChanged();
    // Comes after the new code is in the settings, so that the refit and the redraw work with the
    // new scale.
    AdjustWallMaterialThickness();
    Refresh();
}

// ---- material size ----

MaterialSizeController* MaterialSizeController::newMaterialSizeSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<MaterialSizeController>(parent);
}

MaterialSizeController::MaterialSizeController(QWidget* parent) : SheetController(parent, "MaterialSizeSheet")
{
    Ui::MaterialSizeSheet ui;
    loadInterface(ui);
    materialSizeText_ = ui.materialSizeText;
}

void MaterialSizeController::initializeControlStates()
{
    LineEditField field(materialSizeText_);
    // The thickness is kept in points, 72 to the inch, and shown in inches: 27 points appear as
    // 0.375.
    SetFloatItem(&field, gMaterialThickness / 72.0f);
}

bool MaterialSizeController::takeTypedValues()
{
    // Out of range is held to the limits: any length is taken here.
    const std::optional<double> value = TakeTypedValue(materialSizeText_, TypedKind::kLength, -1e9, 1e9);
    // Kept for applySheet, which does not read the field again. An entry that gives no value
    // leaves 0 here and answers false.
    typedInches_ = static_cast<float>(value.value_or(0.0));
    return value.has_value();
}

void MaterialSizeController::applySheet(DocState*)
{
    // A typed 2 becomes 1 inch, or 72 points; a typed 0.01 becomes 1/16 inch, or 4.5 points.
    const float inches = std::clamp(typedInches_, kMinInches, kMaxInches);
    const float points = inches * 72.0f;
    // Compared before the global is overwritten, so applying the same thickness does not mark the
    // document as changed.
    if (points != gMaterialThickness)
        MarkMainDocumentChanged();
    gMaterialThickness = points;
    AdjustWallMaterialThickness();
    Refresh();
}

// ---- print template ----

PrintTemplateController* PrintTemplateController::newPrintTemplateSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<PrintTemplateController>(parent);
}

PrintTemplateController::PrintTemplateController(QWidget* parent) : SheetController(parent, "PrintTemplateSheet")
{
    Ui::PrintTemplateSheet ui;
    loadInterface(ui);
    printButtons_ = ui.printButtons;
    templateIDText_ = ui.templateIDText;
    TagButtonGroup(printButtons_);
    connect(printButtons_, &QButtonGroup::idClicked, this, [this] { printButtonsChanged(); });
}

void PrintTemplateController::initializeControlStates()
{
    templateIDText_->setText(QStringLiteral("1"));
    // Called directly because idClicked is sent only for clicks, and the number field must match
    // the choice from the start.
    printButtonsChanged();
}

void PrintTemplateController::printButtonsChanged()
{
    templateIDText_->setEnabled(printButtons_->checkedId() == kOneTemplate);
}

// The existence tests come before the print actions, so the user gets an alert instead of a print
// panel for nothing.
void PrintTemplateController::applySheet(DocState*)
{
    switch (printButtons_->checkedId()) {
    case 0:
        if (WallTemplatesExist())
            PrintSLNAllWallTemplates();
        else
            AlertNothingToPrint(QT_TRANSLATE_NOOP("Solidane", "Could not find any wall templates to print."));
        break;
    case 1:
        if (RoofTemplatesExist())
            PrintSLNAllRoofTemplates();
        else
            AlertNothingToPrint(QT_TRANSLATE_NOOP("Solidane", "Could not find any roof templates to print."));
        break;
    // Takes the single template choice and also the case of no checked button, for which checkedId
    // answers -1.
    default: {
        const long number = TypedNumber(templateIDText_);
        const std::optional<int32_t> id = TemplateIDOfNumber(number);
        // The ID is tested before it is dereferenced. Both a number out of range and an unused ID
        // end in the same alert.
        if (id && TemplateIDExists(*id))
            PrintSLNSingleTemplate(*id);
        else
            AlertTemplateDoesNotExist(number);
        break;
    }
    }
}

// ---- print material template ----

PrintMaterialTemplateController* PrintMaterialTemplateController::newPrintMaterialTemplateSheetForParent(
    QWidget* parent)
{
    return BeginSheetForParent<PrintMaterialTemplateController>(parent);
}

PrintMaterialTemplateController::PrintMaterialTemplateController(QWidget* parent)
    : SheetController(parent, "PrintMaterialTemplateSheet")
{
    Ui::PrintMaterialTemplateSheet ui;
    loadInterface(ui);
    templateIDText_ = ui.templateIDText;
}

void PrintMaterialTemplateController::initializeControlStates() { templateIDText_->setText(QStringLiteral("1")); }

void PrintMaterialTemplateController::applySheet(DocState*)
{
    const long number = TypedNumber(templateIDText_);
    const std::optional<int32_t> id = TemplateIDOfNumber(number);
    int16_t type = 0;
    int32_t texture1 = 0, texture2 = 0;
    RGBColor color1{}, color2{};
    // One lookup both tells whether the template exists and fills in its type, textures and
    // colours. The zeros set above reach no print, since a failed lookup goes to the alert.
    if (id && FindObjectTypeAndMaterialsForTemplateID(*id, &type, &texture1, &color1, &texture2, &color2))
        PrintSLNTextureTemplate(type, texture1, color1, texture2, color2);
    else
        AlertTemplateDoesNotExist(number);
}
