/*
 * Shows and edits the thickness of floors and cutouts, the pitch of roofs, and the base point and
 * soffit settings of roof panels. A pane is filled through updatePropertiesForObject, with
 * initialize true for the first selected object and false for later ones, so that differing values
 * can be cleared; a null object shows the tool's defaults. Edits run the other way: they change
 * the selected objects of the current floor, call FinishEdit and, apart from the dimension box,
 * store the value as the new default. Pitch edits of both roof panes go through applyPitch, while
 * soffit edits touch the defaults alone.
 */
#include "shell/inspectors/floor_roof_panes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/typed_input.h"
#include "engine/tracking/roof_panel_update.h"
#include "shell/core/event_handler.h"
#include "shell/core/sheet_controller.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {

constexpr int kPaneWidth = 260;
// Thicknesses and pitches no further apart than this count as equal, so entering an unchanged
// number does not rewrite the object.
constexpr float kSameLength = 0.0005f;
constexpr float kSamePitch = 0.005f;
// The elevation cells: the panel's base at its lowest or at its highest point.
constexpr int kElevationAtLowest = 0;
constexpr int kElevationAtHighest = 1;

const FieldRange kThicknessRange{0.01, 10000.0};
const FieldRange kPitchRange{0.0, 1000.0, true};
const FieldRange kAngleRange{0.0, 89.3125, true};

// Collects the top-level objects of the current layer that satisfy pick and are selected; their
// children are not visited. The list is complete before the caller starts editing, so rebuilding
// an object cannot disturb the walk. Without a floor it is empty.
template <class Pick>
std::vector<Objex*> SelectedOnFloor(Pick pick)
{
    std::vector<Objex*> found;
    if (!PaneBase::HaveFloor())
        return found;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (pick(o) && IsObjectSelected(o))
            found.push_back(o);
    }
    return found;
}

bool IsFloorLike(const Objex* o) { return o->type == kFloorObj || o->type == kFloorCutoutObj; }

// The deck cutout tool gives its cutouts the deck height; the others the floor thickness.
float& ThicknessDefault()
{
    // Returning a reference lets one function serve for reading and for writing the default. It is
    // resolved at each call, so the value follows whichever tool is current at that moment.
    return gCurTool == kDeckCutoutTool ? PaneBase::Settings().deckHeight : PaneBase::Settings().floorThickness;
}

QCheckBox* Box(QWidget* parent, const char* name, const char* text)
{
    auto* box = new QCheckBox(PaneBase::Tr(text), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

// ---- the floor pane ----

FloorInspectorController::FloorInspectorController() : PaneBase("FloorInspector")
{
    objectTypeLabel = Label(view(), "objectTypeLabel");
    floorThicknessText = addField("floorThicknessText", FieldKind::kLength, kThicknessRange,
                                  [] { return ThicknessDefault(); });
    displayDimsButton = Box(view(), "displayDimsButton", "Show Dimensions");
    adjustCurveButton = new QPushButton(Tr("Adjust Curve..."), view());
    adjustCurveButton->setObjectName(QStringLiteral("adjustCurveButton"));
    straightenCurveButton = new QPushButton(Tr("Straighten Curve"), view());
    straightenCurveButton->setObjectName(QStringLiteral("straightenCurveButton"));
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(objectTypeLabel);
    form->addRow(Tr("Thickness:"), floorThicknessText);
    form->addRow(displayDimsButton);
    form->addRow(adjustCurveButton);
    form->addRow(straightenCurveButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    // clicked fires for user clicks and not for setChecked, so filling the pane from an object
    // does not start an edit.
    connect(displayDimsButton, &QCheckBox::clicked, this, [this] { displayDimsButtonChanged(); });
    connect(adjustCurveButton, &QPushButton::clicked, this,
            [] { Win32EventHandler::sharedEventHandler()->smoothSelected(); });
    connect(straightenCurveButton, &QPushButton::clicked, this,
            [] { Win32EventHandler::sharedEventHandler()->unsmoothSelected(); });
}

void FloorInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!CurrentDocState())
        return;
    QWidget* const objectControls[] = {displayDimsButton, adjustCurveButton, straightenCurveButton};
    if (o) {
        if (!IsFloorLike(o))
            return;
        fillValue(*field(floorThicknessText), o->param3, init);
        const bool shown = (o->optionFlags & 1) != 0;
        // The first object sets the box and a later one that disagrees clears it, so it ends
        // checked only if bit 0 is set in all of them: on, off, on gives checked, cleared, still
        // cleared.
        if (init)
            displayDimsButton->setChecked(shown);
        else if (displayDimsButton->isChecked() != shown)
            displayDimsButton->setChecked(false);
        const char* title = o->type == kFloorObj               ? "Floor Properties"
                            : o->subtype == kDeckObj ? "Deck Cutout Properties"
                                                               : "Floor Cutout Properties";
        objectTypeLabel->setText(Tr(title));
        for (QWidget* w : objectControls)
            w->show();
        return;
    }
    const char* title = gCurTool == kFloorCutoutTool ? "Floor Cutout Properties"
                        : gCurTool == kDeckCutoutTool ? "Deck Cutout Properties"
                                                      : "Floor Properties";
    objectTypeLabel->setText(Tr(title));
    showValue(*field(floorThicknessText), ThicknessDefault());
    for (QWidget* w : objectControls)
        w->hide();
}

void FloorInspectorController::acceptValue(Field& f, float value)
{
    if (f.edit != floorThicknessText || !HaveFloor())
        return;
    bool changed = false;
    for (Objex* o : SelectedOnFloor(IsFloorLike)) {
        if (std::fabs(o->param3 - value) > kSameLength) {
            o->param3 = value;
            Rebuild3D(o, Rebuild3DReason::kCommand);
            gRenderHooks.ObjectChanged3D(o);
            changed = true;
        }
    }
    FinishEdit(changed, "Flooring Thickness");
    // The default takes the value even when no floor changed, so with nothing selected the field
    // still sets the thickness for the current tool.
    ThicknessDefault() = value;
    showValue(f, value);
}

void FloorInspectorController::displayDimsButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool on = displayDimsButton->isChecked();
    const std::vector<Objex*> floors = SelectedOnFloor(IsFloorLike);
    // Only bit 0 changes; the other option bits are kept. A selected floor counts as edited even
    // if it already had the wanted setting.
    for (Objex* o : floors)
        o->optionFlags = on ? (o->optionFlags | 1) : (o->optionFlags & ~1);
    FinishEdit(!floors.empty(), "Floor Auto-Dimensions");
}

// ---- the pitch controls of both roof panes ----

RoofPaneBase::RoofPaneBase(const char* interfaceName, int16_t kind) : PaneBase(interfaceName), kind_(kind)
{
    pitchRatioText = addField("pitchRatioText", FieldKind::kPitch, kPitchRange, [] { return Settings().roofPitch; });
    // The angle is not stored; its default is worked out from the default pitch.
    pitchAngleText = addField("pitchAngleText", FieldKind::kAngle, kAngleRange,
                              [] { return ConvertPitchToAngle(Settings().roofPitch); });
    pitchRunText = Label(view(), "pitchRunText");
    pitchRatioStepper = new QDoubleSpinBox(view());
    pitchRatioStepper->setObjectName(QStringLiteral("pitchRatioStepper"));
    // The stepper's value is taken unchecked, so its limits are the pitch's.
    pitchRatioStepper->setRange(kPitchRange.lower, kPitchRange.upper);
    pitchRatioStepper->setDecimals(3);
    pitchRatioStepper->setSingleStep(1.0);
    // With keyboard tracking off, valueChanged comes when typing is finished and not for each
    // digit, so entering 12 does not first apply a pitch of 1 to the roofs.
    pitchRatioStepper->setKeyboardTracking(false);
    // Unlike clicked, valueChanged also fires when code calls setValue, so filling_ tells a refill
    // by showPitch from a user's edit.
    connect(pitchRatioStepper, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!filling_)
            pitchStepperChanged();
    });
}

void RoofPaneBase::layOutPitch()
{
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    auto* pitch = new QHBoxLayout;
    pitch->addWidget(pitchRatioText);
    pitch->addWidget(pitchRunText);
    pitch->addWidget(pitchRatioStepper);
    form->addRow(Tr("Pitch:"), pitch);
    form->addRow(Tr("Angle:"), pitchAngleText);
}

void RoofPaneBase::showPitch(float pitch, bool withStepper)
{
    showValue(*field(pitchRatioText), pitch);
    LineEditField angle(pitchAngleText);
    SetFloatPitchAngleItem(&angle, pitch);
    if (withStepper) {
        // setValue emits valueChanged before it returns, so the flag must be up before the call
        // and down after it. Otherwise showing one roof's pitch would apply it to the whole
        // selection.
        filling_ = true;
        pitchRatioStepper->setValue(pitch);
        filling_ = false;
    }
}

// A roof keeps its pitch in penWidth. The first roof, or the default when o is null, is shown and
// remembered; later roofs are only compared with it. With roofs at 6, 8 and 6, the second clears
// the fields and the remembered value, and the third then has nothing to be compared with, so the
// fields stay blank.
void RoofPaneBase::fillPitch(const Objex* o, bool init)
{
    pitchRunText->setText(Settings().unitSystem == kUnitSystemImperial ? QStringLiteral(": 12")
                                                                       : QStringLiteral(": 10"));
    if (init || !o) {
        showPitch(o ? o->penWidth : Settings().roofPitch, true);
        field(pitchRatioText)->shown = shownValue(pitchRatioText);
        SetEnabled(pitchRatioStepper, true);
        SetEnabled(pitchAngleText, true);
        return;
    }
    const std::optional<float>& shown = field(pitchRatioText)->shown;
    if (shown && std::fabs(*shown - o->penWidth) > kSamePitch) {
        pitchRatioText->clear();
        pitchAngleText->clear();
        field(pitchRatioText)->shown.reset();
        // With mixed pitches only the ratio field stays usable; a ratio accepted there enables the
        // other two controls again in acceptValue.
        SetEnabled(pitchRatioStepper, false);
        SetEnabled(pitchAngleText, false);
    }
}

void RoofPaneBase::applyPitch(float pitch)
{
    if (!HaveFloor())
        return;
    bool changed = false;
    const int16_t kind = kind_;
    for (Objex* roof : SelectedOnFloor([kind](const Objex* o) { return o->type == kind; })) {
        if (std::fabs(roof->penWidth - pitch) <= kSameLength)
            continue;
        // The new pitch has to be stored before pitchChanged runs, since the roof panel's version
        // copies it from penWidth to the slope arrow.
        roof->penWidth = pitch;
        pitchChanged(roof);
        Rebuild3D(roof, Rebuild3DReason::kCommand);
        gRenderHooks.ObjectChanged3D(roof);
        changed = true;
    }
    DocState& s = Settings();
    // The third argument compares with the old default, so this call must come before the defaults
    // are overwritten. With no roof selected and the default going from 4 to 6, changed is false
    // but this argument is true.
    FinishEdit(changed, "Roof Pitch", std::fabs(pitch - s.roofPitch) > kSameLength);
    s.roofPitch = pitch;
    s.roofPitch2 = pitch;
}

void RoofPaneBase::acceptValue(Field& f, float value)
{
    if (f.edit == pitchRatioText) {
        applyPitch(value);
        showPitch(value, true);
        SetEnabled(pitchRatioStepper, true);
        SetEnabled(pitchAngleText, true);
    } else if (f.edit == pitchAngleText) {
        // An angle is turned into a pitch before anything is stored, so roofs and defaults hold
        // pitches only. showPitch then rewrites all three controls from that pitch.
        const float pitch = ConvertAngleToPitch(value);
        applyPitch(pitch);
        showPitch(pitch, true);
    }
}

// Only a refused ratio needs work here: the angle is shown from the default pitch again, and the
// controls that a mixed selection had disabled become usable. No roof is changed.
void RoofPaneBase::refusedValue(Field& f)
{
    if (f.edit != pitchRatioText)
        return;
    LineEditField angle(pitchAngleText);
    SetFloatPitchAngleItem(&angle, Settings().roofPitch);
    SetEnabled(pitchRatioStepper, true);
    SetEnabled(pitchAngleText, true);
}

void RoofPaneBase::pitchStepperChanged()
{
    if (!HaveFloor())
        return;
    const float pitch = static_cast<float>(pitchRatioStepper->value());
    applyPitch(pitch);
    // The stepper is the source of this value, so only the two text fields are written.
    showPitch(pitch, false);
}

// ---- the four-point roof pane ----

Roof1InspectorController::Roof1InspectorController() : RoofPaneBase("Roof1Inspector", kRoofObj)
{
    layOutPitch();
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

void Roof1InspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!CurrentDocState() || (o && o->type != kRoofObj))
        return;
    fillPitch(o, init);
}

// ---- the roof panel pane ----

Roof2InspectorController::Roof2InspectorController() : RoofPaneBase("Roof2Inspector", kRoofPanelObj)
{
    layOutPitch();
    // The cast relies on layOutPitch having just installed a QFormLayout on the view.
    auto* form = static_cast<QFormLayout*>(view()->layout());
    elevationButtons = new QButtonGroup(this);
    auto* cells = new QVBoxLayout;
    // The button ids are the very values kept in capDirection and roofElevationMode, so they are
    // compared and stored without translation.
    const std::pair<int, const char*> kCells[] = {{kElevationAtLowest, "Base at Lowest Point"},
                                                  {kElevationAtHighest, "Base at Highest Point"}};
    for (const auto& [tag, text] : kCells) {
        auto* cell = new QRadioButton(Tr(text), view());
        cell->setObjectName(QStringLiteral("elevationButton%1").arg(tag));
        elevationButtons->addButton(cell, tag);
        cells->addWidget(cell);
    }
    form->addRow(cells);

    soffitBox = new QFrame(view());
    soffitBox->setObjectName(QStringLiteral("soffitBox"));
    soffitLabel = Label(soffitBox, "soffitLabel", Tr("Soffits"));
    includeSoffitsButton = Box(soffitBox, "includeSoffitsButton", "Include Soffits");
    baseSoffitButton = Box(soffitBox, "baseSoffitButton", "Base Soffit");
    leftSoffitButton = Box(soffitBox, "leftSoffitButton", "Left Soffit");
    rightSoffitButton = Box(soffitBox, "rightSoffitButton", "Right Soffit");
    soffitDepthLabel = Label(soffitBox, "soffitDepthLabel", Tr("Soffit Depth:"));
    soffitDepthText = addField("soffitDepthText", FieldKind::kLength, kThicknessRange,
                               [] { return Settings().roofSoffitDepth; });
    soffitDepthText->setParent(soffitBox);
    auto* soffits = new QFormLayout(soffitBox);
    soffits->addRow(soffitLabel);
    soffits->addRow(includeSoffitsButton);
    soffits->addRow(baseSoffitButton);
    soffits->addRow(leftSoffitButton);
    soffits->addRow(rightSoffitButton);
    soffits->addRow(soffitDepthLabel, soffitDepthText);
    form->addRow(soffitBox);
    view()->resize(kPaneWidth, view()->sizeHint().height());

    connect(elevationButtons, &QButtonGroup::idClicked, this, [this](int tag) { elevationButtonsChanged(tag); });
    connect(includeSoffitsButton, &QCheckBox::clicked, this, [this] { includeSoffitsButtonChanged(); });
    connect(baseSoffitButton, &QCheckBox::clicked, this, [this] { baseSoffitButtonChanged(); });
    connect(leftSoffitButton, &QCheckBox::clicked, this, [this] { leftSoffitButtonChanged(); });
    connect(rightSoffitButton, &QCheckBox::clicked, this, [this] { rightSoffitButtonChanged(); });
}

// Checks the cell with this id, or leaves both cells unchecked when none has it, as with -1.
void Roof2InspectorController::selectElevation(int tag)
{
    if (QAbstractButton* cell = elevationButtons->button(tag)) {
        cell->setChecked(true);
    } else if (QAbstractButton* checked = elevationButtons->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while the cell is cleared.
        elevationButtons->setExclusive(false);
        checked->setChecked(false);
        elevationButtons->setExclusive(true);
    }
}

void Roof2InspectorController::showSoffits(Soffits which)
{
    const bool shown = which != Soffits::kNone;
    QWidget* const all[] = {soffitLabel, includeSoffitsButton, soffitDepthLabel, soffitDepthText, baseSoffitButton};
    for (QWidget* w : all)
        w->setVisible(shown);
    leftSoffitButton->setVisible(which == Soffits::kAll);
    rightSoffitButton->setVisible(which == Soffits::kAll);
    soffitBox->setFrameShape(shown ? QFrame::Box : QFrame::NoFrame);
}

void Roof2InspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!CurrentDocState())
        return;
    DocState& s = Settings();
    if (o) {
        if (o->type == kRoofPanelObj) {
            fillPitch(o, init);
            // A panel that differs from the checked cell clears the choice. checkedId is then -1,
            // which is neither cell's id, so the choice stays clear for the panels after it: 0, 1,
            // 0 ends with no cell checked.
            if (init)
                selectElevation(o->capDirection);
            else if (elevationButtons->checkedId() != o->capDirection)
                selectElevation(-1);
        }
        showSoffits(Soffits::kNone);
        return;
    }
    fillPitch(nullptr, true);
    selectElevation(s.roofElevationMode);
    showSoffits(gCurTool == kFourPointRoofTool    ? Soffits::kAll
                : gCurTool == kThreePointRoofTool ? Soffits::kNoSides
                                                  : Soffits::kNone);
    // The include flag governs the other soffit controls: when it is off they are disabled but
    // still show their stored values.
    const bool include = s.roofIncludeSoffits != 0;
    for (QWidget* w : {static_cast<QWidget*>(soffitDepthText), static_cast<QWidget*>(baseSoffitButton),
                       static_cast<QWidget*>(leftSoffitButton), static_cast<QWidget*>(rightSoffitButton)})
        w->setEnabled(include);
    showValue(*field(soffitDepthText), s.roofSoffitDepth);
    includeSoffitsButton->setChecked(include);
    baseSoffitButton->setChecked(s.roofBaseSoffit != 0);
    leftSoffitButton->setChecked(s.roofLeftSoffit != 0);
    rightSoffitButton->setChecked(s.roofRightSoffit != 0);
}

// Keeps the slope arrow in step with its panel. applyPitch calls this after storing the panel's
// pitch and before rebuilding the panel; a panel without an arrow needs nothing more.
void Roof2InspectorController::pitchChanged(Objex* panel)
{
    if (Objex* arrow = FindSlopeDirectionArrowObject(panel))
        arrow->penWidth = panel->penWidth;
}

void Roof2InspectorController::acceptValue(Field& f, float value)
{
    if (f.edit == soffitDepthText) {
        // The depth goes to the document default alone: no selected panel changes and FinishEdit
        // is not called.
        Settings().roofSoffitDepth = value;
        showValue(f, value);
        return;
    }
    RoofPaneBase::acceptValue(f, value);
}

void Roof2InspectorController::elevationButtonsChanged(int tag)
{
    if (!HaveFloor())
        return;
    bool changed = false;
    for (Objex* panel : SelectedOnFloor([](const Objex* o) { return o->type == kRoofPanelObj; })) {
        if (panel->capDirection == tag)
            continue;
        panel->capDirection = static_cast<int16_t>(tag);
        Rebuild3D(panel, Rebuild3DReason::kCommand);
        gRenderHooks.ObjectChanged3D(panel);
        changed = true;
    }
    DocState& s = Settings();
    // As with the pitch, the old default is compared here before the next line replaces it, so a
    // new default is reported even when no panel changed.
    FinishEdit(changed, "Roof Elevation", s.roofElevationMode != tag);
    s.roofElevationMode = static_cast<int16_t>(tag);
}

void Roof2InspectorController::includeSoffitsButtonChanged()
{
    if (!CurrentDocState())
        return;
    // Turning soffits off leaves the depth and the base and side flags as stored, so turning them
    // on again brings back the earlier choices.
    const bool on = includeSoffitsButton->isChecked();
    Settings().roofIncludeSoffits = on ? 1 : 0;
    for (QWidget* w : {static_cast<QWidget*>(soffitDepthText), static_cast<QWidget*>(baseSoffitButton),
                       static_cast<QWidget*>(leftSoffitButton), static_cast<QWidget*>(rightSoffitButton)})
        w->setEnabled(on);
}

void Roof2InspectorController::baseSoffitButtonChanged()
{
    if (CurrentDocState())
        Settings().roofBaseSoffit = baseSoffitButton->isChecked() ? 1 : 0;
}

void Roof2InspectorController::leftSoffitButtonChanged()
{
    if (CurrentDocState())
        Settings().roofLeftSoffit = leftSoffitButton->isChecked() ? 1 : 0;
}

void Roof2InspectorController::rightSoffitButtonChanged()
{
    if (CurrentDocState())
        Settings().roofRightSoffit = rightSoffitButton->isChecked() ? 1 : 0;
}
