// The sheet exists in the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/grill_builder.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "engine/model/shell_services.h"
#include "engine/model/typed_input.h"
#include "engine/model/units.h"
#include "tools/portano/grill_generation.h"
#include "tools/portano/preview_wall.h"
#include "ui_GrillBuilderSheet.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <cfloat>

namespace {

// Turns what is typed in the sheet into one call that builds bars in the selected windows. The
// include boxes enable or disable their own count and angle controls as they are toggled.
// Thickness is parsed first and kept in typedThickness_, which applySheet then reads, so
// takeTypedValues must have succeeded before it. Counts are read straight from their fields only
// when the sheet is applied.
constexpr int32_t kDefaultGrillCount = 4;
constexpr int32_t kMostGrills = 50;
constexpr float kThickestGrill = 60.0f;
constexpr float kNegativeGrillThickness = 1.0f;
constexpr float kImperialGrillThickness = 1.0f;
constexpr float kMetricGrillThickness = 1.1811f;  // 3 cm

int32_t TypedCount(QLineEdit* field)
{
    LineEditField text(field);
    return text.IntValue();
}

}  // namespace

GrillBuilderController::GrillBuilderController(QWidget* parent) : SheetController(parent, "GrillBuilderSheet")
{
    // The form struct is local, so the widget pointers used later are copied to members before it
    // goes away.
    Ui::GrillBuilderSheet nib;
    loadInterface(nib);
    includeHorz_ = nib.includeHorzGrillsButton;
    angledHorz_ = nib.angledHorzGrillsButton;
    includeVert_ = nib.includeVertGrillsButton;
    angledVert_ = nib.angledVertGrillsButton;
    horzCount_ = nib.horzGrillCountText;
    vertCount_ = nib.vertGrillCountText;
    thickness_ = nib.grillThicknessText;
    // The box is captured by value because the loop variable is gone when the signal fires.
    for (QCheckBox* box : {includeHorz_, includeVert_})
        connect(box, &QCheckBox::toggled, this, [this, box] { includeGrillsButtonChanged(box); });
}

GrillBuilderController* GrillBuilderController::newGrillBuilderSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<GrillBuilderController>(parent);
}

// A typed 70 gives 50 and -3 gives 0, which counts as no bars in that direction.
int32_t GrillBuilderController::ClampedGrillCount(int32_t typed) { return std::clamp(typed, 0, kMostGrills); }

// Zero is not negative and passes through as 0, while -2 gives 1 and 75 gives 60.
float GrillBuilderController::ClampedGrillThickness(float inches)
{
    if (inches < 0.0f)
        return kNegativeGrillThickness;
    return std::min(inches, kThickestGrill);
}

// Any box other than includeHorz_ is taken as the vertical one. Disabling leaves the typed count
// and the angle choice in place, so they return when the box is checked again.
void GrillBuilderController::includeGrillsButtonChanged(QCheckBox* box)
{
    const bool on = box->isChecked();
    QLineEdit* count = box == includeHorz_ ? horzCount_ : vertCount_;
    QCheckBox* angled = box == includeHorz_ ? angledHorz_ : angledVert_;
    count->setEnabled(on);
    angled->setEnabled(on);
}

void GrillBuilderController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    includeHorz_->setChecked(true);
    includeVert_->setChecked(true);
    // setChecked emits toggled only on a change, so a box that was already checked needs this
    // direct call to bring its controls in line.
    for (QCheckBox* box : {includeHorz_, includeVert_})
        includeGrillsButtonChanged(box);
    for (QLineEdit* count : {horzCount_, vertCount_}) {
        LineEditField text(count);
        text.SetIntValue(kDefaultGrillCount);
    }
    LineEditField text(thickness_);
    // The value is in inches in both cases: 1.1811 x 2.54 is about 3 cm.
    SetFloatItem(&text, settings->unitSystem == kUnitSystemImperial ? kImperialGrillThickness : kMetricGrillThickness);
}

bool GrillBuilderController::takeTypedValues()
{
    // Any finite length is taken; the range is applied afterwards, silently.
    const std::optional<double> typed = TakeTypedValue(thickness_, TypedKind::kLength, -FLT_MAX, FLT_MAX);
    if (!typed)
        return false;
    typedThickness_ = static_cast<float>(*typed);
    return true;
}

void GrillBuilderController::applySheet(DocState*)
{
    const bool angledHorizontal = angledHorz_->isChecked();
    const bool angledVertical = angledVert_->isChecked();
    // An unchecked box gives 0 whatever its disabled field still holds.
    const int32_t horizontal = includeHorz_->isChecked() ? ClampedGrillCount(TypedCount(horzCount_)) : 0;
    const int32_t vertical = includeVert_->isChecked() ? ClampedGrillCount(TypedCount(vertCount_)) : 0;
    const float thickness = ClampedGrillThickness(typedThickness_);
    // Tested after clamping, so a typed -3 with the other box off also leaves here, before an undo
    // step is stored.
    if (horizontal <= 0 && vertical <= 0)
        return;
    // The counts go in vertical first but the angle flags horizontal first; swapped arguments
    // would still compile.
    BuildGrillsForSelectedWindows(thickness, vertical, horizontal, angledHorizontal, angledVertical);
    UpdateCasingRelated(false);
    Refresh();
    StoreSheetUndo("Grill Builder");
}

#endif
