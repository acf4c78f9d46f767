/*
 * Implements the sheets that move, rotate, elevate and smooth objects, enter text, name an object
 * and show a photo view's picture. A constructor loads the Ui form and keeps pointers to its
 * widgets, initializeControlStates fills them, takeTypedValues checks typed numbers and keeps them
 * in members, and applySheet works from those members, so it must follow a successful
 * takeTypedValues. Edits go to gCurDocument's layers as commands, or straight into one object; a
 * change to the plan finishes with a redraw and one undo step. Sheets opened on an object hold its
 * ID and look it up again. gTension and gDLOGTopoFloat carry over to the next opening.
 */
#include "shell/core/edit_sheets.h"

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/text_font.h"
#include "engine/model/texture_info.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/view_conversions.h"
#include "engine/tracking/tracking_context.h"
#include "platform/mac_roman.h"
#include "shell/core/event_handler.h"
#include "ui_CurveTensionSheet.h"
#include "ui_MoveObjectsSheet.h"
#include "ui_MovePlanSheet.h"
#include "ui_ObjectElevationSheet.h"
#include "ui_ObjectNameSheet.h"
#include "ui_PhotoViewInfoSheet.h"
#include "ui_RotateObjectsSheet.h"
#include "ui_RotatePlanSheet.h"
#include "ui_TextEntrySheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDial>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

// In inches: set from the selection when the elevation sheet opens and from the typed value when
// it is applied, where a twelfth of it becomes gBaseElevation.
float gDLOGElevation;
// Nonzero while objects are to follow the terrain. It changes as soon as the check box does, and
// the next elevation sheet opens with it.
uint8_t gDLOGTopoFloat;
// The tension applied last, 0 to 10; the curve tension sheet opens with it.
int16_t gTension = 8;

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

// ID 0 stands for no object and gives null without a lookup.
Objex* ObjectOfID(uint32_t id) { return id ? GetObjectFromObjectID(id) : nullptr; }

}  // namespace

// ---- move ----

MoveSheet::MoveSheet(QWidget* parent, const char* nib, bool wholePlan)
    : SheetController(parent, nib), wholePlan_(wholePlan)
{
}

// One body for two Ui forms, which must therefore name these widgets alike. The button group's ids
// are the tags compared below: 0 for X and Y, 1 for angle and distance. idClicked reports clicks
// only, so a button checked by code does not reset the fields.
template <class Nib>
void MoveSheet::loadOutlets(Nib& nib)
{
    loadInterface(nib);
    horiz_ = nib.horizDistText;
    vert_ = nib.vertDistText;
    horizLabel_ = nib.horizDistLabel;
    vertLabel_ = nib.vertDistLabel;
    matrix_ = nib.coordinateSysMatrix;
    TagButtonGroup(matrix_);
    connect(matrix_, &QButtonGroup::idClicked, this, [this](int tag) { coordinateSysMatrixChanged(tag); });
}

MoveObjectsController::MoveObjectsController(QWidget* parent) : MoveSheet(parent, "MoveObjectsSheet", false)
{
    // The form object holds only pointers; the widgets belong to the sheet and outlive this local.
    Ui::MoveObjectsSheet nib;
    loadOutlets(nib);
}

MovePlanController::MovePlanController(QWidget* parent) : MoveSheet(parent, "MovePlanSheet", true)
{
    Ui::MovePlanSheet nib;
    loadOutlets(nib);
}

void MoveSheet::initializeControlStates()
{
    // Left untouched, the zeros make applySheet return without a command or an undo step.
    LineEditField h(horiz_), v(vert_);
    SetFloatItem(&h, 0.0f);
    SetFloatItem(&v, 0.0f);
}

void MoveSheet::coordinateSysMatrixChanged(int tag)
{
    // The first field changes between a length and an angle, so a value typed for one system means
    // nothing in the other. Both fields go back to zero whenever a system is clicked; the second
    // is a length in either, so its reset is shared below.
    LineEditField h(horiz_), v(vert_);
    if (tag == 0) {
        horizLabel_->setText(SheetText("X-Axis:"));
        vertLabel_->setText(SheetText("Y-Axis:"));
        SetFloatItem(&h, 0.0f);
    } else if (tag == 1) {
        horizLabel_->setText(SheetText("Angle:"));
        vertLabel_->setText(SheetText("Distance:"));
        // The last argument is false for degrees and true for radians.
        SetFloatAngleItem(&h, 0.0f, false);
    } else {
        return;
    }
    SetFloatItem(&v, 0.0f);
}

// A move stays within the plan's reach: 8,333 feet either way.
constexpr double kMoveLimit = 100000.0;

// Lengths are in inches and the angle in degrees. The second field is read only once the first is
// accepted. A refused field leaves 0 in its member, but the false result says not to use it.
bool MoveSheet::takeTypedValues()
{
    const bool polar = matrix_->checkedId() == 1;
    const std::optional<double> h = polar ? TakeTypedValue(horiz_, TypedKind::kAngle, -360.0, 360.0)
                                          : TakeTypedValue(horiz_, TypedKind::kLength, -kMoveLimit, kMoveLimit);
    const std::optional<double> v = h ? TakeTypedValue(vert_, TypedKind::kLength, -kMoveLimit, kMoveLimit) : std::nullopt;
    typedH_ = static_cast<float>(h.value_or(0.0));
    typedV_ = static_cast<float>(v.value_or(0.0));
    return h && v;
}

void HostSheetEditDone() {}

// constinit puts the host's function in place before any dynamic initialization, so a replacement
// made by another file's static code is not overwritten later. The slot runs after a move,
// rotation or smoothing of the selection, before the redraw and the undo step; moves and rotations
// of the entire plan skip it.
constinit Replaceable<void()> SheetEditDone(&HostSheetEditDone);

void MoveSheet::applySheet(DocState* settings)
{
    // Zeroed as a whole, so the height part of the offset stays 0 in the polar case, which fills
    // only x and z.
    TransformRecord record{};
    const int tag = matrix_->checkedId();
    if (tag == 0) {
        const float dx = typedH_;
        const float dy = typedV_;
        if (dx == 0.0f && dy == 0.0f)
            return;
        // A positive Y moves up the plan, where z grows downward.
        record.offset = {ConvertWorldToScreen(dx, settings, false), 0.0f, -ConvertWorldToScreen(dy, settings, false)};
    } else if (tag == 1) {
        const float angle = typedH_;
        // An angle without a distance moves nothing, so only the distance decides whether there is
        // work to do.
        const float distance = typedV_;
        if (distance == 0.0f)
            return;
        GetPointFromLengthAndAngle(angle * kDegreesToRadians, ConvertWorldToScreen(distance, settings, false),
                                   &record.offset.x, &record.offset.z);
    } else {
        // checkedId is -1 when no button is checked.
        return;
    }
    SelectedObjectAllLayers(gCurDocument->itsLayers, 0, wholePlan_ ? kMovePlanCommand : kMoveCommand,
                            Parameter(&record));
    // Once the entire plan has moved, the layers' root bounds are brought up to date before the
    // redraw.
    if (wholePlan_)
        UpdateAllLayerRootBounds(gCurDocument->itsLayers, false, false, false);
    else
        SheetEditDone();
    Refresh();
    // QT_TRANSLATE_NOOP only marks the name for the translators; the untranslated text is what is
    // passed on.
    StoreSheetUndo(wholePlan_ ? QT_TRANSLATE_NOOP("Sheets", "Move Entire Plan") : QT_TRANSLATE_NOOP("Sheets", "Move"));
}

MoveObjectsController* MoveObjectsController::newMoveObjectsPanelForParent(QWidget* parent)
{
    return BeginSheetForParent<MoveObjectsController>(parent);
}

MovePlanController* MovePlanController::newMovePlanPanelForParent(QWidget* parent)
{
    return BeginSheetForParent<MovePlanController>(parent);
}

// ---- rotate ----

RotateSheet::RotateSheet(QWidget* parent, const char* nib, bool wholePlan)
    : SheetController(parent, nib), wholePlan_(wholePlan)
{
}

template <class Nib>
void RotateSheet::loadOutlets(Nib& nib)
{
    loadInterface(nib);
    angle_ = nib.angleText;
    matrix_ = nib.angleUnitSysMatrix;
    TagButtonGroup(matrix_);
    connect(matrix_, &QButtonGroup::idClicked, this, [this](int tag) { angleUnitSysMatrixChanged(tag); });
}

RotateObjectsController::RotateObjectsController(QWidget* parent) : RotateSheet(parent, "RotateObjectsSheet", false)
{
    Ui::RotateObjectsSheet nib;
    loadOutlets(nib);
}

RotatePlanController::RotatePlanController(QWidget* parent) : RotateSheet(parent, "RotatePlanSheet", true)
{
    Ui::RotatePlanSheet nib;
    loadOutlets(nib);
}

void RotateSheet::initializeControlStates()
{
    LineEditField field(angle_);
    SetFloatAngleItem(&field, 0.0f, false);
}

// Converts the field to the unit just clicked; tag 0 is degrees. convertedAngle_ keeps the full
// value and convertedText_ the text the field made of it. If 1 degree became 0.0174533 and the
// field showed 0.02, switching back gives 1 again, while the text alone would give 1.15.
void RotateSheet::angleUnitSysMatrixChanged(int tag)
{
    // idClicked also comes for the button that is already checked; without this test a second
    // click would convert the angle again.
    if (tag == unitTag_)
        return;
    unitTag_ = tag;
    LineEditField field(angle_);
    const bool toDegrees = tag == 0;
    // Typed in the unit that was selected before; switching back and forth
    // keeps the angle, not its rounded readout.
    float angle = angle_->text() == convertedText_ && !convertedText_.isEmpty() ? convertedAngle_
                                                                               : GetFloatAngleItem(&field, toDegrees);
    angle *= toDegrees ? kRadiansToDegrees : kDegreesToRadians;
    SetFloatAngleItem(&field, angle, !toDegrees);
    convertedAngle_ = angle;
    // Read back from the field rather than formatted here, so the later comparison is with exactly
    // what the field shows.
    convertedText_ = angle_->text();
}

bool RotateSheet::takeTypedValues()
{
    const bool radians = matrix_->checkedId() != 0;
    // A readout nobody has edited since the last unit switch stands for the unrounded angle,
    // already in the selected unit.
    if (angle_->text() == convertedText_ && !convertedText_.isEmpty()) {
        typed_ = convertedAngle_;
        return true;
    }
    // Radians are typed as a plain number.
    const std::optional<double> angle = radians ? TakeTypedValue(angle_, TypedKind::kNumber, -6.2832, 6.2832)
                                                : TakeTypedValue(angle_, TypedKind::kAngle, -360.0, 360.0);
    typed_ = static_cast<float>(angle.value_or(0.0));
    return angle.has_value();
}

void RotateSheet::applySheet(DocState*)
{
    // typed_ is in the unit selected on the sheet, and the commands take radians: 90 degrees goes
    // on as about 1.5708.
    const bool radians = matrix_->checkedId() != 0;
    RotateSelectionOrPlan(wholePlan_, radians ? typed_ : typed_ * kDegreesToRadians);
}

// Turns the selection or the entire plan by an angle in radians. A zero angle or a missing
// document returns before anything is changed, so no empty undo step is stored. Both cases use the
// same centre, so the entire plan also turns about the selection when there is one.
void RotateSelectionOrPlan(bool wholePlan, float radians)
{
    if (radians == 0.0f || !gCurDocument || !gCurDocument->itsLayers)
        return;
    // About the centre of the selection; with nothing selected the empty
    // box's centre, the plan origin.
    Float3DRect b = EmptyBounds3D();
    GetAllLayers3DBounds(gCurDocument->itsLayers, true, &b, false);
    TransformRecord record{};
    record.angle = radians;
    // Midpoint in x and z: a box from 100 to 300 turns about 200. The height is left at 0, as the
    // turn is in the plan.
    record.centre = {b.floatLeft + (b.floatRight - b.floatLeft) * 0.5f, 0.0f,
                     b.floatBack + (b.floatFront - b.floatBack) * 0.5f};
    if (wholePlan) {
        SelectedObjectAllLayers(gCurDocument->itsLayers, 0, kRotatePlanCommand, Parameter(&record));
        UpdateAllLayerRootBounds(gCurDocument->itsLayers, false, false, false);
    } else {
        SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kRotateCommand, Parameter(&record));
        SheetEditDone();
        InspectorRefresh();
    }
    Refresh();
    StoreSheetUndo(wholePlan ? QT_TRANSLATE_NOOP("Sheets", "Rotate Entire Plan") : QT_TRANSLATE_NOOP("Sheets", "Rotate"));
}

RotateObjectsController* RotateObjectsController::newRotateObjectsPanelForParent(QWidget* parent)
{
    return BeginSheetForParent<RotateObjectsController>(parent);
}

RotatePlanController* RotatePlanController::newRotatePlanPanelForParent(QWidget* parent)
{
    return BeginSheetForParent<RotatePlanController>(parent);
}

// ---- elevation ----

ObjectElevationController::ObjectElevationController(QWidget* parent)
    : SheetController(parent, "ObjectElevationSheet")
{
    Ui::ObjectElevationSheet nib;
    loadInterface(nib);
    elevation_ = nib.elevationText;
    floatButton_ = nib.floatAboveTopoButton;
    connect(floatButton_, &QCheckBox::toggled, this, [this] { floatAboveTopoButtonChanged(); });
}

ObjectElevationController* ObjectElevationController::newObjectElevationSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<ObjectElevationController>(parent);
}

void ObjectElevationController::initializeControlStates()
{
    const DocState* settings = CurrentDocState();
    const float value = settings ? settings->elevationSelectionState.ssBaseElevationValue : 0.0f;
    LineEditField field(elevation_);
    SetFloatItem(&field, value);
    gDLOGElevation = value;
    // If this changes the box, the toggled handler runs and writes the same flag back. If it does
    // not, no signal comes, which is why the field is enabled or disabled explicitly on the next
    // line.
    floatButton_->setChecked(gDLOGTopoFloat != 0);
    elevation_->setEnabled(!gDLOGTopoFloat);
}

void ObjectElevationController::floatAboveTopoButtonChanged()
{
    gDLOGTopoFloat = floatButton_->isChecked() ? 1 : 0;
    elevation_->setEnabled(!gDLOGTopoFloat);
}

bool ObjectElevationController::takeTypedValues()
{
    // A hundred feet up or down; the field is unused while objects float.
    if (floatButton_->isChecked()) {
        // Keeps the elevation found at opening, so applySheet stores the same number again.
        typed_ = gDLOGElevation;
        return true;
    }
    const std::optional<double> elevation = TakeTypedValue(elevation_, TypedKind::kLength, -1200.0, 1200.0);
    typed_ = static_cast<float>(elevation.value_or(0.0));
    return elevation.has_value();
}

void ObjectElevationController::applySheet(DocState* settings)
{
    gDLOGElevation = typed_;
    if (floatButton_->isChecked()) {
        // Cleared first, so that a nonzero value after the command comes from this run and not an
        // earlier one.
        gTopoFloatNA = 0;
        TopLevelObjectAllLayers(gCurDocument->itsLayers, kFollowTerrainCommand, 0);
        if (gTopoFloatNA) {
            // The sheet goes away before the alert is put up; the rest of the edit, undo step
            // included, still follows.
            closeSheet();
            SheetAlert(QT_TRANSLATE_NOOP("Sheets", "Unable to elevate some objects."),
                       QT_TRANSLATE_NOOP("Sheets", "Wall and cabinet objects cannot float above the topography.  "
                                                   "The elevation of these objects will not be changed."));
        }
    } else {
        // The command gets 0 as its parameter; the height travels in this global, in feet. 18
        // inches typed gives 1.5.
        gBaseElevation = gDLOGElevation / 12.0f;
        TopLevelObjectAllLayers(gCurDocument->itsLayers, kSetElevationCommand, 0);
    }
    RefreshSelectionElevation(settings);
    Refresh();
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Object Elevation"));
}

// ---- curve tension ----

CurveTensionController::CurveTensionController(QWidget* parent)
    : SheetController(parent, "CurveTensionSheet")
{
    Ui::CurveTensionSheet nib;
    loadInterface(nib);
    tension_ = nib.tensionText;
    stepper_ = nib.tensionStepper;
    connect(stepper_, &QSpinBox::valueChanged, this, [this] { tensionStepperChanged(); });
}

CurveTensionController* CurveTensionController::newCurveTensionSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<CurveTensionController>(parent);
}

void CurveTensionController::initializeControlStates()
{
    // Keeps setValue from calling tensionStepperChanged. The text is then set directly, which also
    // covers a stepper that already held this value and would send no signal.
    const QSignalBlocker block(stepper_);
    stepper_->setValue(gTension);
    tension_->setText(QString::number(gTension));
}

// Goes one way only: typing in the text leaves the stepper where it was, and takeTypedValues reads
// the text.
void CurveTensionController::tensionStepperChanged() { tension_->setText(QString::number(stepper_->value())); }

// The tension is brought into the stepper's 0 to 10; only a text that is no
// whole number is refused.
bool CurveTensionController::takeTypedValues()
{
    // The wide limits let an oversized number through to be clamped later, yet keep it within what
    // int32_t can hold.
    const std::optional<double> tension = TakeTypedValue(tension_, TypedKind::kWholeNumber, -1e9, 1e9);
    typed_ = static_cast<int32_t>(tension.value_or(0.0));
    return tension.has_value();
}

void CurveTensionController::applySheet(DocState* settings)
{
    // A typed 25 becomes 10 and -3 becomes 0. The command reads the tension from the document
    // state, so it is put there just for the call.
    const auto tension = static_cast<int16_t>(std::clamp(typed_, 0, 10));
    const int16_t own = settings->curveTension;
    settings->curveTension = tension;
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kCurveTensionCommand, Parameter(settings));
    // The document keeps its own tension, in the undo snapshot too.
    settings->curveTension = own;
    gTension = tension;
    SheetEditDone();
    Refresh();
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Smooth Objects"));
}

// ---- text ----

int MapControlAngleToTextAngle(int control)
{
    // Dial angles and text angles run in opposite directions, a quarter turn apart: dial 0 is text
    // 90, 90 is 0, 91 is 359 and 180 is 270. The split at 90 keeps results for 0 to 359 within 0
    // to 359.
    return static_cast<unsigned>(control) <= 90u ? 90 - control : 450 - control;
}

int MapTextAngleToControlAngle(int angle)
{
    // The same formula, as the mapping is its own inverse: 120 gives 330, and 330 gives 120 again.
    return static_cast<unsigned>(angle) <= 90u ? 90 - angle : 450 - angle;
}

// A null target stands for new text and leaves the ID at 0. The ID is kept instead of the pointer
// because the object may be deleted while the sheet is open. editingFinished comes on Return or
// loss of focus, so a half-typed angle does not move the dial.
TextEntryController::TextEntryController(QWidget* parent, Objex* target)
    : SheetController(parent, "TextEntrySheet"), targetID_(target ? target->objectID : 0)
{
    Ui::TextEntrySheet nib;
    loadInterface(nib);
    textView_ = nib.textView;
    alignment_ = nib.alignmentButtons;
    TagButtonGroup(alignment_);
    angle_ = nib.angleText;
    slider_ = nib.angleSlider;
    connect(alignment_, &QButtonGroup::idClicked, this, [this] { alignmentButtonsChanged(); });
    connect(slider_, &QDial::valueChanged, this, [this] { angleSliderChanged(); });
    connect(angle_, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
    connect(nib.fontButton, &QPushButton::clicked, this, [this] { fontButtonChanged(); });
}

TextEntryController* TextEntryController::newTextEntrySheetForParent(QWidget* parent)
{
    return BeginSheetForParent<TextEntryController>(parent, nullptr);
}

TextEntryController* TextEntryController::newTextEntrySheetForParentObject(QWidget* parent, Objex* object)
{
    return object ? BeginSheetForParent<TextEntryController>(parent, object) : nullptr;
}

Objex* TextEntryController::target() const { return ObjectOfID(targetID_); }

void TextEntryController::setSelectedFont(const QFont& font)
{
    // font_ is what OK turns into the object's LOGFONT; the text view only displays it.
    font_ = font;
    textView_->setFont(font);
}

void TextEntryController::selectCurrentFont(Objex* object)
{
    // A text object's optionValue holds the address of its own LOGFONT. Without an object, or with
    // no font on it, the shared gTextFontInfo is used.
    const auto* record = object && object->optionValue ? reinterpret_cast<const LOGFONT*>(object->optionValue)
                                                       : &gTextFontInfo;
    float size = 12.0f;
    uint32_t traits = 0;
    ConvertWin32FontInfoToApple(record, &size, &traits);
    QFont font(QString::fromLatin1(record->lfFaceName));
    // Qt takes only point sizes above zero, hence the fallback to 12.
    font.setPointSizeF(size > 0.0f ? size : 12.0f);
    font.setBold((traits & kBoldFontTrait) != 0);
    font.setItalic((traits & kItalicFontTrait) != 0);
    setSelectedFont(font);
}

void TextEntryController::showTarget(Objex* object, bool setEnabling)
{
    // Selects the object being edited; editText deselects it when the edit is done.
    SelectObj(object, kSelect, 1);
    selectCurrentFont(object);
    const char* text = static_cast<const char*>(object->typeData);
    textView_->setPlainText(text ? MacRomanToUnicode(text) : QString());
    // The two kinds use the fields differently. A standard text keeps its alignment in optionFlags
    // and has no angle; a dynamic text keeps its angle in param1 and its width in optionFlags,
    // which must not be taken for an alignment.
    const bool box = object->type == kStandardTextObj;
    if (setEnabling) {
        for (QAbstractButton* cell : alignment_->buttons())
            cell->setEnabled(box);
        slider_->setEnabled(!box);
        angle_->setEnabled(!box);
    }
    if (box) {
        if (QAbstractButton* cell = alignment_->button(object->optionFlags))
            cell->setChecked(true);
        angle_->setText(QStringLiteral("0"));
    } else {
        const int angle = static_cast<int>(object->param1);
        angle_->setText(QString::number(angle));
        setAngleSliderUsingTextAngle(angle);
    }
}

// Whether a sheet opened on an object enables only the controls of that object's kind. It is not
// asked for a text found under the mouse, where the controls keep their state.
bool HostTextSheetSetsEnabling() { return true; }

constinit Replaceable<bool()> TextSheetSetsEnabling(&HostTextSheetSetsEnabling);

// Three ways to start: on the given object, on a text already at the last mouse point, or empty
// with the default font and angle 0.
void TextEntryController::initializeControlStates()
{
    if (!gCurDocument || !gCurDocument->itsDocState || !gCurDocument->itsLayers)
        return;
    if (Objex* object = target()) {
        showTarget(object, TextSheetSetsEnabling());
        return;
    }
    // Inserting on an existing text edits that one.
    ClickInfo click;
    click.mousePoint = gEndMouse;
    const int16_t kinds[2] = {kDynamicTextObj, kStandardTextObj};
    if (SelectFromAllLayers(gCurDocument->itsLayers, &click, false, kinds, 2) && click.hitObject &&
        click.hitObject->typeData) {
        // From here on the sheet edits: applySheet chooses between editing and inserting by this
        // ID.
        targetID_ = click.hitObject->objectID;
        showTarget(click.hitObject, false);
        return;
    }
    selectCurrentFont(nullptr);
    angle_->setText(QStringLiteral("0"));
    setAngleSliderUsingTextAngle(0);
}

int TextEntryController::mapControlAngleToTextAngle() const { return MapControlAngleToTextAngle(slider_->value()); }

void TextEntryController::setAngleSliderUsingTextAngle(int angle)
{
    // Without the blocker, moving the dial would write back into the angle field.
    const QSignalBlocker block(slider_);
    slider_->setValue(MapTextAngleToControlAngle(angle));
}

void TextEntryController::controlTextDidEndEditing()
{
    LineEditField field(angle_);
    int angle = field.IntValue();
    // An angle outside 0 to 359 becomes 0 instead of being wrapped: 360 and -5 both give 0.
    if (angle > 359 || angle < 0) {
        angle = 0;
        field.SetIntValue(0);
    }
    setAngleSliderUsingTextAngle(angle);
}

void TextEntryController::alignmentButtonsChanged()
{
    // An existing text keeps its kind, so the choice matters only for new text. There, alignment 0
    // leaves the angle free, and any other makes a standard text, which has none.
    if (targetID_)
        return;
    const bool free = alignment_->checkedId() == 0;
    slider_->setEnabled(free);
    angle_->setEnabled(free);
}

// setText does not emit editingFinished, so this does not come back to the dial.
void TextEntryController::angleSliderChanged() { angle_->setText(QString::number(mapControlAngleToTextAngle())); }

void TextEntryController::fontButtonChanged()
{
    // open() returns at once, so the font arrives by signal, and the dialog deletes itself on
    // closing.
    auto* dialog = new QFontDialog(font_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, [this](const QFont& font) { setSelectedFont(font); });
    dialog->open();
}

namespace {

// The measured size of a text in plan units, 3 % larger and rounded, held
// in the 16-bit range that the frame's sizes take.
QSizeF MeasuredTextSize(const std::string& text, const LOGFONT& record, const QFont& font)
{
    QSizeF size;
    // The document view measures with the LOGFONT; without a main document window Qt's metrics for
    // the matching font stand in.
    if (Base2DView* view = MainWindowDocumentView())
        size = view->textMetricsForStringWithFontInfo(text.c_str(), &record);
    else
        size = QFontMetricsF(font).size(0, MacRomanToUnicode(text));
    // A measured 110 becomes 113.3, then 113.8 with the half added, and is cut to 113.
    const auto grow = [](double v) { return static_cast<double>(ClampToShort(std::trunc(v * 1.03 + 0.5))); };
    return {grow(size.width()), grow(size.height())};
}

// The object owns its LOGFONT, so the old one is freed here; the record passed in must be a copy
// and not the object's own. If the allocation fails, optionValue becomes 0, which readers treat as
// the shared font.
void GiveFont(Objex* object, const LOGFONT& record)
{
    delete reinterpret_cast<LOGFONT*>(object->optionValue);
    object->optionValue = reinterpret_cast<intptr_t>(new (std::nothrow) LOGFONT(record));
}

}  // namespace

void TextEntryController::editText(DocState*, Objex* object, int angle, int alignment)
{
    // Collects the first four corners, stopping at the end of a shorter list; p[3] is then null
    // and the object is left alone.
    Poinz* p[4] = {object->firstPoint, nullptr, nullptr, nullptr};
    for (int i = 1; i < 4 && p[i - 1]; ++i)
        p[i] = p[i - 1]->next;
    const std::string text = UnicodeToMacRoman(textView_->toPlainText());
    if (!p[3] || text.empty())
        return;
    // Copied before the old text is freed, so a failed copy leaves the object as it was.
    char* copy = CopyText(text.c_str());
    if (!copy)
        return;
    delete[] static_cast<char*>(object->typeData);
    object->typeData = copy;
    LOGFONT record = object->optionValue ? *reinterpret_cast<const LOGFONT*>(object->optionValue) : gTextFontInfo;
    ConvertAppleFontToWin32FontInfo(&font_, &record);
    GiveFont(object, record);

    const QSizeF size = MeasuredTextSize(text, record, font_);
    const auto w = static_cast<float>(size.width());
    const auto h = static_cast<float>(size.height());
    // Corners 0 and 2 lie opposite each other; min and max give the box whichever way it was
    // drawn.
    const float minX = std::min(p[0]->position.x, p[2]->position.x);
    const float maxX = std::max(p[0]->position.x, p[2]->position.x);
    const float minZ = std::min(p[0]->position.z, p[2]->position.z);
    const float maxZ = std::max(p[0]->position.z, p[2]->position.z);
    bool across = false;
    bool down = false;
    if (object->type == kStandardTextObj) {
        object->param1 = 0.0f;
        object->optionFlags = alignment;
        // A standard text's box only grows, each direction on its own; a box with room to spare
        // keeps its size.
        if (w > maxX - minX) {
            object->param2 = w;
            across = true;
        }
        if (h > maxZ - minZ) {
            object->param3 = h;
            down = true;
        }
    } else if (object->type == kDynamicTextObj) {
        // A dynamic text has no box of its own to keep, so both sizes always follow the new text.
        object->param1 = static_cast<float>(angle);
        object->optionFlags = static_cast<int32_t>(w);
        object->param2 = w;
        object->param3 = h;
        across = down = true;
    }
    if (across) {
        // Corners 0 and 3 form one side, 1 and 2 the other. The changed direction is first set to
        // 20 units from the low edge, so minX 100 gives 100 and 120; AdjustEnhancedTextObjectSize
        // then works from that and the new param2 and param3.
        p[0]->position.x = p[3]->position.x = minX;
        p[1]->position.x = p[2]->position.x = minX + 20.0f;
    }
    if (down) {
        p[0]->position.z = p[1]->position.z = minZ;
        p[2]->position.z = p[3]->position.z = minZ + 20.0f;
    }
    if (across || down)
        AdjustEnhancedTextObjectSize(object);
    SelectObj(object, kDeselect, 0);
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Edit Text"));
    Refresh();
}

void TextEntryController::insertText(DocState* settings, int angle, int alignment)
{
    const std::string text = UnicodeToMacRoman(textView_->toPlainText());
    LOGFONT record = gTextFontInfo;
    ConvertAppleFontToWin32FontInfo(&font_, &record);
    const QSizeF size = MeasuredTextSize(text, record, font_);
    const auto w = static_cast<float>(size.width());
    const auto h = static_cast<float>(size.height());
    // From the gUp point across by the width, then down by the height, in the corner order that
    // editText relies on.
    const Vector3 corners[4] = {{gUpX, gUpY, gUpZ}, {gUpX + w, gUpY, gUpZ}, {gUpX + w, gUpY, gUpZ + h},
                                {gUpX, gUpY, gUpZ + h}};
    const Vector3 zero[4] = {};
    Objex* object = BuildClosedPoly(corners, nullptr, zero, zero, nullptr, nullptr, 4, gCurDocument->itsCurLayer, true);
    // A polygon without its text is of no use, so it is deleted again and no undo step is stored.
    char* copy = object ? CopyText(text.c_str()) : nullptr;
    if (!copy) {
        if (object)
            DeleteObj(object);
        return;
    }
    // Only alignment 0 with a nonzero angle makes a dynamic text. Angle 30 with alignment 0 is
    // kept at 30; with alignment 1 it is dropped and the text is a standard one.
    if (angle == 0 || alignment != 0) {
        object->type = kStandardTextObj;
        object->param1 = 0.0f;
        object->optionFlags = alignment;
    } else {
        object->type = kDynamicTextObj;
        object->param1 = static_cast<float>(angle);
        object->optionFlags = static_cast<int32_t>(w);
    }
    object->planBits = settings->currentPlan;
    object->param2 = w;
    object->param3 = h;
    object->optionValue = reinterpret_cast<intptr_t>(new (std::nothrow) LOGFONT(record));
    object->typeData = copy;
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Insert Text"));
    Refresh();
}

bool TextEntryController::takeTypedValues()
{
    const std::optional<double> angle = TakeTypedValue(angle_, TypedKind::kAngle, 0.0, 359.0);
    // Rounded to whole degrees: 44.6 gives 45.
    typedAngle_ = static_cast<int>(std::lround(angle.value_or(0.0)));
    return angle.has_value();
}

void TextEntryController::applySheet(DocState* settings)
{
    const int angle = typedAngle_;
    // checkedId is -1 with no button checked, which counts as alignment 0.
    const int alignment = std::max(alignment_->checkedId(), 0);
    if (!gCurDocument->itsCurLayer)
        return;
    if (targetID_) {
        // Gone since the sheet opened: nothing to edit.
        if (Objex* object = target())
            editText(settings, object, angle, alignment);
    } else {
        insertText(settings, angle, alignment);
    }
    targetID_ = 0;
}

// ---- photo view ----

PhotoViewInfoController::PhotoViewInfoController(QWidget* parent, Objex* target)
    : SheetController(parent, "PhotoViewInfoSheet"), targetID_(target ? target->objectID : 0)
{
    Ui::PhotoViewInfoSheet nib;
    loadInterface(nib);
    preview_ = nib.previewImageView;
    path_ = nib.pathTextView;
    width_ = nib.imageWidthText;
    height_ = nib.imageHeightText;
}

PhotoViewInfoController* PhotoViewInfoController::newPhotoViewInfoSheetForParentObject(QWidget* parent,
                                                                                       Objex* object)
{
    return object ? BeginSheetForParent<PhotoViewInfoController>(parent, object) : nullptr;
}

void PhotoViewInfoController::initializeControlStates()
{
    const Objex* object = ObjectOfID(targetID_);
    const char* stored = object ? static_cast<const char*>(object->sourceObject) : nullptr;
    if (!stored)
        return;
    // A photo view keeps its picture's path in sourceObject. The search works on this copy, so a
    // path it changes is shown here without altering the object.
    std::string path = stored;
    VerifyOrFindFile(path, true, false);
    const QString file = QFile::decodeName(path.c_str());
    const QImage image = QFileInfo::exists(file) ? QImage(file) : QImage();
    // A missing file and one that Qt cannot read as an image end in the same message.
    if (image.isNull()) {
        path_->setPlainText(SheetText("Image not found."));
        width_->setText(SheetText("n/a"));
        height_->setText(SheetText("n/a"));
        return;
    }
    path_->setPlainText(file);
    preview_->setPixmap(QPixmap::fromImage(image));
    width_->setText(SheetText("%1 pixels").arg(image.width()));
    height_->setText(SheetText("%1 pixels").arg(image.height()));
}

// ---- name ----

ObjectNameController::ObjectNameController(QWidget* parent, Objex* target)
    : SheetController(parent, "ObjectNameSheet"), targetID_(target ? target->objectID : 0)
{
    Ui::ObjectNameSheet nib;
    loadInterface(nib);
    name_ = nib.objectNameText;
}

ObjectNameController* ObjectNameController::newObjectNameSheetForParentObject(QWidget* parent, Objex* object)
{
    return object ? BeginSheetForParent<ObjectNameController>(parent, object) : nullptr;
}

void ObjectNameController::initializeControlStates()
{
    const Objex* object = ObjectOfID(targetID_);
    name_->setText(object && object->name ? MacRomanToUnicode(object->name) : QString());
}

void ObjectNameController::applySheet(DocState*)
{
    Objex* object = ObjectOfID(targetID_);
    // The sheet lets go of the object whether or not it still exists.
    targetID_ = 0;
    if (!object)
        return;
    // A name is not part of the undo history and shows nowhere in the plan.
    SetObjectName(object, nullptr);
    const std::string name = UnicodeToMacRoman(name_->text());
    if (!name.empty())
        SetObjectName(object, name.c_str());
}
