/*
 * Shows the builder's global values in a sheet, checks what is typed and, on apply, stores it and
 * builds floors, ceilings and soffits along gTheWallObject. InitializeAutoCeilingFloorDlgVar has
 * to succeed before a sheet is made, and takeTypedValues has to pass before applySheet, which
 * reads the fields again and takes 0 for a refused one. Each of the three build boxes governs its
 * own fields: while it is off they are disabled, unchecked and not stored.
 */
#include "shell/core/ceiling_builder_sheet.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/ceiling_builder.h"
#include "ui_CeilingBuilderSheet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <optional>
#include <utility>

namespace {

// Thicknesses, elevations and extensions alike: within a hundred feet.
constexpr double kLengthLimit = 1200.0;

// One range serves all nine fields: 100 feet times 12 is 1200 inches, in both directions, so an
// elevation may lie below zero. The result is empty when the text is refused.
std::optional<double> TakeLength(QLineEdit* edit)
{
    return TakeTypedValue(edit, TypedKind::kLength, -kLengthLimit, kLengthLimit);
}

// A length that takeTypedValues has taken.
float ReadLength(QLineEdit* edit) { return static_cast<float>(TakeLength(edit).value_or(0.0)); }

void ShowLength(QLineEdit* edit, float inches)
{
    LineEditField field(edit);
    SetFloatItem(&field, inches);
}

// The wall is still one of the current layer's objects.
bool WallStillThere(const Objex* wall)
{
    if (!wall || !gCurDocument || !gCurDocument->itsCurLayer)
        return false;
    // Only addresses are compared; the wall is not read through, because it may have been deleted
    // while the sheet was open.
    for (const Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
        if (o == wall)
            return true;
    return false;
}

// Walks the linked points; an object without points gives 0.
int PointCount(const Objex* object)
{
    int n = 0;
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        ++n;
    return n;
}

}  // namespace

CeilingBuilderController::CeilingBuilderController(QWidget* parent)
    : SheetController(parent, "CeilingBuilderSheet")
{
    Ui::CeilingBuilderSheet nib;
    loadInterface(nib);
    buildFloors_ = nib.buildFloorsButton;
    buildCeilings_ = nib.buildCeilingsButton;
    buildSoffits_ = nib.buildSoffitsButton;
    joinSoffits_ = nib.joinSoffitsButton;
    floorThickness_ = nib.floorThicknessText;
    floorElevation_ = nib.floorElevationText;
    floorExtension_ = nib.floorExtensionText;
    ceilingThickness_ = nib.ceilingThicknessText;
    ceilingElevation_ = nib.ceilingElevationText;
    ceilingExtension_ = nib.ceilingExtensionText;
    soffitThickness_ = nib.soffitThicknessText;
    soffitElevation_ = nib.soffitElevationText;
    soffitExtension_ = nib.soffitExtensionText;
    for (QLineEdit* edit : {floorThickness_, floorElevation_, floorExtension_, ceilingThickness_, ceilingElevation_,
                            ceilingExtension_, soffitThickness_, soffitElevation_, soffitExtension_}) {
        // Shown again in the document's units once typed.
        connect(edit, &QLineEdit::editingFinished, this, [edit] {
            // Refused text is not rewritten here, so takeTypedValues meets it again later.
            if (const std::optional<double> length = TakeLength(edit))
                ShowLength(edit, static_cast<float>(*length));
        });
    }
    // The boxes start as the file has them (the ceiling alone, what the sheet
    // is mostly opened for); their fields follow them.
    for (QCheckBox* box : {buildFloors_, buildCeilings_, buildSoffits_}) {
        // The signal comes only when a box changes, so the direct call below is needed to bring
        // the fields in line with the starting state.
        connect(box, &QCheckBox::toggled, this, [this, box] { groupChanged(box); });
        groupChanged(box);
    }
}

CeilingBuilderController* CeilingBuilderController::newCeilingBuilderSheetForParent(QWidget* parent)
{
    // Without a parent the initializer is not run at all, since the test stops at the first
    // failure.
    if (!parent || !InitializeAutoCeilingFloorDlgVar())
        return nullptr;
    return BeginSheetForParent<CeilingBuilderController>(parent);
}

// Disabling a group leaves its texts in place, so they are back as they were when the box is
// ticked again. The join box belongs to the soffit group.
void CeilingBuilderController::groupChanged(QCheckBox* box)
{
    const bool on = box->isChecked();
    if (box == buildFloors_) {
        for (QLineEdit* e : {floorThickness_, floorElevation_, floorExtension_})
            e->setEnabled(on);
    } else if (box == buildCeilings_) {
        for (QLineEdit* e : {ceilingThickness_, ceilingElevation_, ceilingExtension_})
            e->setEnabled(on);
    } else if (box == buildSoffits_) {
        for (QLineEdit* e : {soffitThickness_, soffitElevation_, soffitExtension_})
            e->setEnabled(on);
        joinSoffits_->setEnabled(on);
    }
}

// Sets the nine lengths and the join box from the globals. The three build boxes are not touched,
// so they keep the state the constructor found.
void CeilingBuilderController::initializeControlStates()
{
    ShowLength(soffitThickness_, gSoffitThickness);
    ShowLength(soffitElevation_, gSoffitElevation);
    ShowLength(soffitExtension_, gSoffitExtension);
    ShowLength(floorThickness_, gFlooringThickness);
    ShowLength(floorElevation_, gFlooringElevation);
    ShowLength(floorExtension_, gFlooringExtension);
    ShowLength(ceilingThickness_, gCeilingThickness);
    ShowLength(ceilingElevation_, gCeilingElevation);
    ShowLength(ceilingExtension_, gCeilingExtension);
    joinSoffits_->setChecked(gSoffitConfig != 0);
}

// Stops at the first refused field of a ticked group. Unticked groups are passed over, so a bad
// text in a disabled field cannot hold up the sheet. Nothing is stored here; that is left to
// applySheet.
bool CeilingBuilderController::takeTypedValues()
{
    const std::pair<QCheckBox*, std::array<QLineEdit*, 3>> groups[] = {
        {buildFloors_, {floorThickness_, floorElevation_, floorExtension_}},
        {buildCeilings_, {ceilingThickness_, ceilingElevation_, ceilingExtension_}},
        {buildSoffits_, {soffitThickness_, soffitElevation_, soffitExtension_}}};
    for (const auto& [box, fields] : groups) {
        for (QLineEdit* field : fields) {
            if (box->isChecked() && !TakeLength(field))
                return false;
        }
    }
    return true;
}

void CeilingBuilderController::applySheet(DocState*)
{
    // The wall may have gone while the sheet was up.
    Objex* wall = gTheWallObject;
    // Leaving here comes before any global is written, so the typed values are not kept when the
    // wall is gone.
    if (!WallStillThere(wall))
        return;
    const bool floors = buildFloors_->isChecked();
    const bool ceilings = buildCeilings_->isChecked();
    if (floors) {
        gFlooringThickness = ReadLength(floorThickness_);
        gFlooringElevation = ReadLength(floorElevation_);
        gFlooringExtension = ReadLength(floorExtension_);
    }
    if (ceilings) {
        gCeilingThickness = ReadLength(ceilingThickness_);
        gCeilingElevation = ReadLength(ceilingElevation_);
        gCeilingExtension = ReadLength(ceilingExtension_);
    }
    // One call builds both kinds, and the two flags tell which. With only floors ticked, the
    // ceiling arguments are the globals as they stood before.
    if (floors || ceilings)
        BuildAutoCeilingFloor(wall, floors, gFlooringThickness, gFlooringElevation, gFlooringExtension, ceilings,
                              gCeilingThickness, gCeilingElevation, gCeilingExtension);
    if (buildSoffits_->isChecked()) {
        gSoffitThickness = ReadLength(soffitThickness_);
        gSoffitElevation = ReadLength(soffitElevation_);
        gSoffitExtension = ReadLength(soffitExtension_);
        gSoffitConfig = joinSoffits_->isChecked() ? 1 : 0;
        // Soffits need a wall of at least three points. With two points the typed values are still
        // kept in the globals, but no soffit is built.
        if (PointCount(wall) > 2)
            BuildAutoSoffits(wall, gSoffitThickness, gSoffitElevation, gSoffitExtension, gSoffitConfig != 0);
    }
    // Comes after both builders, which work from this wall; the redraw then shows the new objects
    // and the wall deselected.
    SelectObj(wall, kDeselect, 0);
    Refresh();
    gShellServices.UpdatePropertiesState(1);
}
