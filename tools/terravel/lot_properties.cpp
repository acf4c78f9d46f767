/*
 * Keeps a lot's width, depth and terrain patch size within limits that depend on the unit system,
 * and applies them from a window-modal sheet. The plain functions hold the limits; the sheet runs
 * them whenever a field is finished and once more on OK. The lower limit for the patch follows
 * from the longer lot side, so the sides are always clamped first. On OK the values go into the
 * document state, the contours are scaled if wanted, the terrain is rebuilt if something relevant
 * changed, and an undo step is stored.
 */
#include "tools/terravel/lot_properties.h"

#include <algorithm>
#include <cmath>

// Outlives the sheet: apply stores the checkbox here and the next sheet starts from it.
uint8_t gScaleTopoWithLotChange = 0;

// The result is in the unit the sheet shows, feet or meters. The capped limits nearly agree, as
// 305 meters is about 1000 feet.
int32_t LotSizeLimit(bool imperial, bool capped)
{
    if (imperial)
        return capped ? 1000 : 2650;
    return capped ? 305 : 800;
}

int32_t ClampLotSide(int32_t typed, int32_t limit)
{
    // Zero and negative entries become 1, so a side is never empty; with a limit of 1000, 1500
    // becomes 1000.
    if (typed <= 0)
        return 1;
    return std::min(typed, limit);
}

// The side is in feet in both systems, and both columns hold inches.
float MinimumPatchSize(float largerSideFeet, bool imperial)
{
    static constexpr struct {
        float below;
        float imperial;
        float metric;
    } kSteps[] = {{500, 12, 9.8425f},   {1000, 24, 19.685f},  {1500, 36, 39.37f},   {2000, 48, 49.2125f},
                  {2500, 60, 59.055f},  {3000, 72, 68.8975f}, {3500, 84, 78.74f},   {4000, 96, 88.5825f},
                  {4500, 108, 98.425f}, {5000, 120, 108.26f}};
    // The rows rise, so the first bound above the side decides. The comparison is strict: 499 feet
    // gives 12, exactly 500 gives 24.
    for (const auto& step : kSteps)
        if (largerSideFeet < step.below)
            return imperial ? step.imperial : step.metric;
    return 120.0f;
}

// At least as large as every value MinimumPatchSize returns, including the 120 for sides past the
// table; std::clamp needs its low bound not to exceed its high one.
float MaximumPatchSize(bool imperial) { return imperial ? 120.0f : 120.12f; }

float ClampPatchSize(float typedInches, int32_t width, int32_t depth, bool imperial)
{
    float larger = static_cast<float>(std::max(width, depth));
    // Meters to feet for the table: 300 meters become 984.25 feet, which falls below 1000 and
    // gives a metric minimum of 19.685.
    if (!imperial)
        larger = larger * 39.37f / 12.0f;
    // From 4500 feet on the imperial minimum and maximum are both 120, so the typed value no
    // longer matters.
    if (imperial && larger >= 4500.0f)
        return 120.0f;
    const float minimum = MinimumPatchSize(larger, imperial);
    // A NaN would pass through std::clamp unchanged, because every comparison with it is false.
    // Infinity also gets the minimum here, not the maximum.
    if (!std::isfinite(typedInches))
        return minimum;
    return std::clamp(typedInches, minimum, MaximumPatchSize(imperial));
}

#ifdef DOMISTO_TOOL_FRAME
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/dispatch.h"
#include "engine/model/localized.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/transforms.h"
#include "engine/model/typed_input.h"
#include "engine/model/units.h"
#include "shell/core/sheet_controller.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("LotPropertiesController", text); }

// Unit system 3 is treated as feet and every other value as meters.
bool Imperial(const DocState* s) { return s->unitSystem == 3; }

int32_t WholeNumber(const QLineEdit* field)
{
    const LineEditField reading(const_cast<QLineEdit*>(field));
    return reading.IntValue();
}

}  // namespace

LotPropertiesController::LotPropertiesController(QWidget* parent)
    : QDialog(parent),
      widthText_(new QLineEdit(this)),
      depthText_(new QLineEdit(this)),
      resolutionText_(new QLineEdit(this)),
      widthUnitsLabel_(new QLabel(this)),
      depthUnitsLabel_(new QLabel(this)),
      generationQualitySlider_(new QSlider(Qt::Horizontal, this)),
      generationQualityLabel_(new QLabel(this)),
      scaleContoursButton_(new QCheckBox(Tr("Scale contours with lot size"), this)),
      generateWhenNeededButton_(new QCheckBox(Tr("Generate topography after every change"), this))
{
    setObjectName(QStringLiteral("LotPropertiesSheet"));
    setWindowTitle(Tr("Lot Properties"));
    setWindowModality(Qt::WindowModal);
    widthText_->setObjectName(QStringLiteral("widthText"));
    depthText_->setObjectName(QStringLiteral("depthText"));
    resolutionText_->setObjectName(QStringLiteral("resolutionText"));
    generationQualitySlider_->setObjectName(QStringLiteral("generationQualitySlider"));
    // Whole steps inside the range the ray cast's sweep advances in.
    generationQualitySlider_->setRange(static_cast<int>(kMinTopoQuality), static_cast<int>(kMaxTopoQuality));
    generationQualitySlider_->setSingleStep(1);

    auto* form = new QFormLayout;
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(widthText_);
    widthRow->addWidget(widthUnitsLabel_);
    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(depthText_);
    depthRow->addWidget(depthUnitsLabel_);
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(generationQualitySlider_);
    qualityRow->addWidget(generationQualityLabel_);
    form->addRow(Tr("Width:"), widthRow);
    form->addRow(Tr("Depth:"), depthRow);
    form->addRow(Tr("Resolution:"), resolutionText_);
    form->addRow(Tr("Quality:"), qualityRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(scaleContoursButton_);
    layout->addWidget(generateWhenNeededButton_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { dismissSheet(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { dismissSheet(0); });
    // Sent on Enter or when the field loses focus, so a half-typed number is not corrected. The
    // handlers' own setText calls do not send it, so they cannot start each other.
    connect(widthText_, &QLineEdit::editingFinished, this, [this] { updateLotSize(); });
    connect(depthText_, &QLineEdit::editingFinished, this, [this] { updateLotSize(); });
    connect(resolutionText_, &QLineEdit::editingFinished, this, [this] {
        updatePatchSizeForLotWidthDepth(static_cast<float>(WholeNumber(widthText_)),
                                        static_cast<float>(WholeNumber(depthText_)));
    });
    connect(generationQualitySlider_, &QSlider::valueChanged, this, [this] { generationQualitySliderChanged(); });
}

LotPropertiesController* LotPropertiesController::newLotPropertiesSheetForParent(QWidget* parent)
{
    if (!parent)
        return nullptr;
    // The sheet deletes itself in dismissSheet, so the returned pointer must not be used or
    // deleted after that.
    auto* sheet = new LotPropertiesController(parent);
    sheet->initializeControlStates();
    sheet->open();
    return sheet;
}

void LotPropertiesController::initializeControlStates()
{
    DocState* s = CurrentDocState();
    if (!gCurDocument || !s)
        return;
    widthText_->setText(QString::number(static_cast<int32_t>(s->lotSizeFeet.floatH)));
    depthText_->setText(QString::number(static_cast<int32_t>(s->lotSizeFeet.floatV)));
    scaleContoursButton_->setChecked(gScaleTopoWithLotChange != 0);
    LineEditField patch(resolutionText_);
    // The spacing is stored in screen units and shown converted to world units; apply converts it
    // back.
    SetFloatItem(&patch, ConvertScreenToWorld(s->terrainGridSpacing, s, false));
    generationQualitySlider_->setValue(static_cast<int>(std::lround(gTopoSettings.topoGenerationQuality)));
    // Called directly because the slider reports only changes: if its value was already right, the
    // label would stay blank.
    generationQualitySliderChanged();
    generateWhenNeededButton_->setChecked(gTopoSettings.generateWhenNeeded != 0);
    const QString unit = Imperial(s) ? Tr("feet") : Tr("meters");
    widthUnitsLabel_->setText(unit);
    depthUnitsLabel_->setText(unit);
}

void LotPropertiesController::updateLotSize()
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    const int32_t limit = LotSizeLimit(Imperial(s), gCapLotAt305Meters != 0);
    const int32_t width = ClampLotSide(WholeNumber(widthText_), limit);
    const int32_t depth = ClampLotSide(WholeNumber(depthText_), limit);
    // The clamped sides are written back first, so the fields show the same numbers the patch
    // limits are worked out from.
    widthText_->setText(QString::number(width));
    depthText_->setText(QString::number(depth));
    updatePatchSizeForLotWidthDepth(static_cast<float>(width), static_cast<float>(depth));
}

void LotPropertiesController::updatePatchSizeForLotWidthDepth(float width, float depth)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    LineEditField patch(resolutionText_);
    const float typed = GetFloatItem(&patch);
    // A larger lot can raise the patch: going from 400 to 1200 feet lifts the minimum from 12 to
    // 36, so a patch of 12 becomes 36.
    SetFloatItem(&patch, ClampPatchSize(typed, static_cast<int32_t>(width), static_cast<int32_t>(depth), Imperial(s)));
}

void LotPropertiesController::generationQualitySliderChanged()
{
    generationQualityLabel_->setText(QString::number(generationQualitySlider_->value()));
}

void LotPropertiesController::dismissSheet(int tag)
{
    if (tag == 1 && gCurDocument && CurrentDocState())
        apply();
    hide();
    done(1);
    // Deferred to the event loop, since this runs inside a click signal from one of the sheet's
    // own buttons.
    deleteLater();
}

// Relies on dismissSheet having checked that a document and its state exist.
void LotPropertiesController::apply()
{
    DocState* s = CurrentDocState();
    // Clamps once more, so the values read below are within limits however OK was reached.
    updateLotSize();
    gScaleTopoWithLotChange = scaleContoursButton_->isChecked() ? 1 : 0;
    // The old values are kept before being overwritten, both to detect a change and to work out
    // the scale factors.
    const FloatPoint oldSize = s->lotSizeFeet;
    const float oldPatch = s->terrainGridSpacing;
    const float oldQuality = gTopoSettings.topoGenerationQuality;
    s->lotSizeFeet.floatH = static_cast<float>(WholeNumber(widthText_));
    s->lotSizeFeet.floatV = static_cast<float>(WholeNumber(depthText_));
    const bool resized = s->lotSizeFeet.floatH != oldSize.floatH || s->lotSizeFeet.floatV != oldSize.floatV;
    if (resized)
        SetupLotBoundsFromDrawingBounds();
    // Fetched again after the bounds were set up, so the spacing is converted with the state as it
    // is now.
    s = CurrentDocState();
    LineEditField patch(resolutionText_);
    s->terrainGridSpacing = ConvertWorldToScreen(GetFloatItem(&patch), s, false);
    gTopoSettings.topoGenerationQuality = ClampTopoQuality(static_cast<float>(generationQualitySlider_->value()));
    gTopoSettings.generateWhenNeeded = generateWhenNeededButton_->isChecked() ? 1 : 0;

    // Changing only the checkboxes skips the scaling and the rebuild, but still stores the undo
    // step at the end.
    if (resized || gTopoSettings.topoGenerationQuality != oldQuality || s->terrainGridSpacing != oldPatch) {
        if (scaleContoursButton_->isChecked() && gCurDocument->itsLayers) {
            SelectAllLayersUnConditional(gCurDocument->itsLayers, kSelect, 0);
            TransformRecord scale;
            // A width going from 100 to 150 gives 1.5. The middle factor stays 1, and an old size
            // of zero also gives 1 instead of a division by zero.
            scale.scale = {oldSize.floatH > 0.0f ? s->lotSizeFeet.floatH / oldSize.floatH : 1.0f, 1.0f,
                           oldSize.floatV > 0.0f ? s->lotSizeFeet.floatV / oldSize.floatV : 1.0f};
            scale.centre = {0.0f, 0.0f, 0.0f};
            SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kScaleCommand, reinterpret_cast<intptr_t>(&scale));
            // The command worked on the selection, so everything was selected for it; afterwards
            // nothing is, whatever was selected before.
            SelectAllLayersUnConditional(gCurDocument->itsLayers, kDeselect, 0);
        }
        SetStatusBarTextAndDisplay(Tr("Generating topography (press Escape to cancel)").toUtf8().constData());
        gShellServices.InitializeTopoProgressIndicator();
        const uint8_t generate = gTopoSettings.generateWhenNeeded;
        // Switched on for this one rebuild even if the box is unchecked; the user's choice is put
        // back afterwards.
        gTopoSettings.generateWhenNeeded = 1;
        gForceTopoSetup = 1;
        SetupTopoGrid();
        UpdateTopo();
        gForceTopoSetup = 0;
        gTopoSettings.generateWhenNeeded = generate;
        gShellServices.ResetTopoProgressIndicator();
        gShellServices.ClearStatusBar();
        AdjustAndCenterMainDocumentView();
    }
    StoreUndo(Localized("Lot Properties").c_str());
}
#endif
