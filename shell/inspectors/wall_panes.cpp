/*
 * Lets the user set the shape, thickness, flooring, footing and display of walls, in two panes
 * built on one base that makes the shared controls; a third small pane passes curve commands to
 * the event handler. The tool pane reads and writes only the document's settings, while the object
 * pane also edits the selected walls and their selected segments. Both share gWallPropertiesStyle,
 * which decides the enabled shape fields. While a pane fills its controls, filling_ keeps the
 * stepper and the style table from reporting the change as an edit.
 */
#include "shell/inspectors/wall_panes.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/readouts.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/event_handler.h"
#include "shell/core/app_controller.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/style_tables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

// The style the wall panes last showed or took: a row of the style table counting from 0, or -1
// when the selected walls differ. Both panes write it, and the tool pane checks typed heights
// against it.
int32_t gWallPropertiesStyle = 0;

// The style pictures live in the library's resources, which a static library
// has to register itself (outside any namespace).
static void RegisterWallStyleImages()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(WallStyles);
        return true;
    }();
    (void)registered;
}

namespace {

constexpr int kWallStyleCount = 12;
constexpr float kSame = 0.0005f;
constexpr int kPaneWidth = 260;

// Numbers up to about 0.0005 apart count as equal: 6.0 and 6.0004 match, 6.0 and 6.001 do not. The
// object pane uses this to tell whether an edit changes anything.
bool Differs(float a, float b) { return std::fabs(a - b) > kSame; }

bool IsExteriorWall(const Objex* wall) { return wall->subtype == kExteriorWallSubtype; }

// Auto-flooring is off when the first component of the wall's second colour is 1.
bool AutoFlooringOn(const Objex* wall) { return wall->altColor.red != 1; }

std::vector<Objex*> SelectedWalls() { return PaneBase::SelectedTopLevelObjects(kWallObj); }

// Selected walls of the current floor, counted up to `limit`.
int CountSelectedWalls(int limit)
{
    int count = 0;
    // The scan stops at the limit, so asking for 2 is enough to tell one selected wall from
    // several without walking the whole floor. The caller makes sure there is a current layer.
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o && count < limit; o = o->next) {
        if (o->type == kWallObj && IsObjectSelected(o))
            ++count;
    }
    return count;
}

// Call this after the wall's new values are written. The 3D shape is rebuilt first, then the
// attachments are updated, and the render hook is told last, when both are done.
void RebuildWall(Objex* wall)
{
    Rebuild3D(wall, Rebuild3DReason::kCommand);
    gConstructionHooks.UpdateAllWallAttachments(wall);
    gRenderHooks.ObjectChanged3D(wall);
}

const FieldRange kHeightRange{0.01, 10000.0};
const FieldRange kPitchRange{0.01, 51.0, false, true};
const FieldRange kThicknessRange{0.1, 73.0};
const FieldRange kStudRange{1.9, 73.0};
const FieldRange kDepthRange{0.1, 121.0};
const FieldRange kSegmentLengthRange{12.0, 10000.0, true};

// Dimensions and callouts are kept as "hidden" bits: clear while shown.
void SetHiddenBit(int32_t* flags, int32_t bit, bool shown) { *flags = shown ? (*flags & ~bit) : (*flags | bit); }

}  // namespace

// Tells which of the five shape fields a style uses; style 0 leaves a single one on. A style
// outside 0 to 11, such as the -1 of a mixed selection, enables none.
WallStyleFields WallStyleEnables(int32_t style)
{
    if (style == 0)
        return {true, false, false, false, false};
    if (style == 1)
        return {true, true, true, true, false};
    if (style == 2 || style == 3)
        return {true, true, false, false, false};
    if (style >= 4 && style <= 7)
        return {true, true, true, true, true};
    if (style >= 8 && style <= 11)
        return {true, true, false, true, false};
    return {false, false, false, false, false};
}

// Says whether three heights suit a style. Styles 4 to 7 need D at least as high as the higher of
// A and C: with A 96 and C 120, D 118 fails and D 120 passes. Styles 8 to 11 need A no higher than
// C and ignore D. The rest accept any heights.
bool WallHeightsFitStyle(int32_t style, float heightA, float heightC, float heightD)
{
    if (style >= 4 && style <= 7)
        return heightD >= std::max(heightA, heightC);
    if (style >= 8 && style <= 11)
        return heightA <= heightC;
    return true;
}

// ---- the controls both wall panes share ----

WallPaneBase::WallPaneBase(const char* interfaceName) : PaneBase(interfaceName)
{
    // Each default is given as a function, not a number, so it is read from the settings at the
    // moment the field asks for it.
    wallHeightText = addField("wallHeightText", FieldKind::kLength, kHeightRange, [] { return Settings().wallHeight; });
    wallPitchAText = addField("wallPitchAText", FieldKind::kPitch, kPitchRange, [] { return Settings().wallPitchA; });
    wallPitchBText = addField("wallPitchBText", FieldKind::kPitch, kPitchRange, [] { return Settings().wallPitchB; });
    wallHeightCText = addField("wallHeightCText", FieldKind::kLength, kHeightRange, [] { return Settings().wallHeight2; });
    wallHeightDText = addField("wallHeightDText", FieldKind::kLength, kHeightRange, [] { return Settings().wallHeight3; });
    wallThicknessText = addField("wallThicknessText", FieldKind::kLength, kThicknessRange,
                                 [] { return Settings().exteriorWallThickness; });
    studSpacingText = addField("studSpacingText", FieldKind::kLength, kStudRange, [] { return Settings().studSpacing; });
    floorDepthText = addField("floorDepthText", FieldKind::kLength, kDepthRange, [] { return Settings().floorDepth; });
    foundationWidthText = addField("foundationWidthText", FieldKind::kLength, kDepthRange,
                                   [] { return Settings().foundationWidth; });
    wallPitchALabel = new QLabel(view());
    wallPitchALabel->setObjectName(QStringLiteral("wallPitchALabel"));
    wallPitchBLabel = new QLabel(view());
    wallPitchBLabel->setObjectName(QStringLiteral("wallPitchBLabel"));
    const auto box = [this](const char* name, const char* text) {
        auto* b = new QCheckBox(Tr(text), view());
        b->setObjectName(QLatin1String(name));
        return b;
    };
    autoFlooringButton = box("autoFlooringButton", "Auto-Flooring");
    foundationButton = box("foundationButton", "Foundation Footing");
    displayDimsButton = box("displayDimsButton", "Show Dimensions");
    displayCalloutsButton = box("displayCalloutsButton", "Show Callouts");
    wallThicknessStepper = new QDoubleSpinBox(view());
    wallThicknessStepper->setObjectName(QStringLiteral("wallThicknessStepper"));
    // Steps of one; the pane checks what it is given.
    wallThicknessStepper->setRange(0.0, 100.0);
    // QDoubleSpinBox rounds its value to its decimals; with the usual two, a thickness of 4.125
    // could not be held.
    wallThicknessStepper->setDecimals(4);
    wallThicknessStepper->setSingleStep(1.0);
    // Typing 12 reports 12 once it is finished, not 1 on the way, which would be stored as a
    // thickness.
    wallThicknessStepper->setKeyboardTracking(false);
    RegisterWallStyleImages();
    // The picture names count from 1 and the styles from 0, so row 0 shows WallStyle1.png and row
    // 11 WallStyle12.png.
    for (int i = 1; i <= kWallStyleCount; ++i)
        wallStyleImageArray.append(QIcon(QStringLiteral(":/WallStyle%1.png").arg(i)));
    wallStyleTableView =
        MakeStyleTable(view(), "wallStyleTableView", wallStyleImageArray, "WallStyle", QSize(48, 24), kPaneWidth);

    // clicked comes from a click and not from setChecked(), so the check boxes need no filling_
    // test.
    connect(autoFlooringButton, &QCheckBox::clicked, this, [this] { autoFlooringButtonChanged(); });
    connect(foundationButton, &QCheckBox::clicked, this, [this] { foundationButtonChanged(); });
    connect(displayDimsButton, &QCheckBox::clicked, this, [this] { displayDimsButtonChanged(); });
    connect(displayCalloutsButton, &QCheckBox::clicked, this, [this] { displayCalloutsButtonChanged(); });
    // valueChanged comes for changes made in code too; without the test, filling the pane would
    // run the handler as if the user had stepped. The style table's signal needs the same guard.
    connect(wallThicknessStepper, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!filling_)
            wallThicknessStepperChanged();
    });
    connect(wallStyleTableView, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filling_)
            tableViewSelectionDidChange();
    });
}

// Lays out the shared controls in the view's one layout. A derived constructor calls it once,
// before it casts view()->layout() to a QFormLayout to add its own rows; until then the view has
// no layout to cast.
void WallPaneBase::finishView()
{
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(wallStyleTableView);
    form->addRow(Tr("Height A:"), wallHeightText);
    auto* pitchA = new QHBoxLayout;
    pitchA->addWidget(wallPitchAText);
    pitchA->addWidget(wallPitchALabel);
    form->addRow(Tr("Pitch A:"), pitchA);
    auto* pitchB = new QHBoxLayout;
    pitchB->addWidget(wallPitchBText);
    pitchB->addWidget(wallPitchBLabel);
    form->addRow(Tr("Pitch B:"), pitchB);
    form->addRow(Tr("Height C:"), wallHeightCText);
    form->addRow(Tr("Height D:"), wallHeightDText);
    auto* thickness = new QHBoxLayout;
    thickness->addWidget(wallThicknessText);
    thickness->addWidget(wallThicknessStepper);
    form->addRow(Tr("Thickness:"), thickness);
    form->addRow(Tr("Stud Spacing:"), studSpacingText);
    form->addRow(autoFlooringButton);
    form->addRow(Tr("Floor Depth:"), floorDepthText);
    form->addRow(foundationButton);
    form->addRow(Tr("Footing Width:"), foundationWidthText);
    form->addRow(displayDimsButton);
    form->addRow(displayCalloutsButton);
}

void WallPaneBase::enableFieldsForStyle(int32_t style)
{
    const WallStyleFields on = WallStyleEnables(style);
    SetEnabled(wallHeightText, on.heightA);
    SetEnabled(wallPitchAText, on.pitchA);
    SetEnabled(wallPitchBText, on.pitchB);
    SetEnabled(wallHeightCText, on.heightC);
    SetEnabled(wallHeightDText, on.heightD);
}

void WallPaneBase::setPitchLabels()
{
    // A pitch is the rise over a fixed run, so 6 in the field reads as "6: 12" in imperial units
    // and "6: 10" otherwise. Only the label changes here; the stored number is not converted.
    const QString run = Settings().unitSystem == kUnitSystemImperial ? QStringLiteral(": 12") : QStringLiteral(": 10");
    wallPitchALabel->setText(run);
    wallPitchBLabel->setText(run);
}

// Selects a row without starting an edit. The old filling_ is put back, not set to false, because
// this also runs in the middle of a refresh, where the guard has to stay up until the end.
void WallPaneBase::selectStyleRow(int32_t style)
{
    const bool was = filling_;
    filling_ = true;
    SelectStyleRow(wallStyleTableView, style);
    filling_ = was;
}

// Makes the selected row the default style and the style of the pane, and returns it. With no row
// selected it returns -1 and leaves the settings, the shared style and the fields as they were.
int WallPaneBase::takeStyleRow()
{
    const int row = SelectedStyleRow(wallStyleTableView);
    if (row < 0)
        return row;
    Settings().wallStyle = row;
    gWallPropertiesStyle = row;
    enableFieldsForStyle(row);
    return row;
}

// Writes one thickness for both exterior and interior walls and shows it in the text field. The
// stepper is not touched, so callers follow up with setStepper().
void WallPaneBase::storeThicknessDefault(float value)
{
    Settings().exteriorWallThickness = value;
    Settings().interiorWallThickness = value;
    showValue(*field(wallThicknessText), value);
}

void WallPaneBase::setStepper(float value)
{
    const bool was = filling_;
    filling_ = true;
    wallThicknessStepper->setValue(value);
    filling_ = was;
}

// ---- the wall tool pane ----

WallToolInspectorController::WallToolInspectorController() : WallPaneBase("WallToolInspector")
{
    wallSegmentLengthText = addField("wallSegmentLengthText", FieldKind::kLength, kSegmentLengthRange,
                                     [] { return Settings().curvedWallSegmentLength; });
    finishView();
    // The cast holds because finishView() has just installed a QFormLayout. The resize comes after
    // this last row so that the size hint counts it.
    static_cast<QFormLayout*>(view()->layout())->addRow(Tr("Curve Piece:"), wallSegmentLengthText);
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

// Fills the pane from the document's settings for the current tool. The loop first enables the
// flooring and footing controls by the kind of tool, and the check boxes then turn their number
// fields off. Run the other way round, the loop would enable a depth field whose box is off.
void WallToolInspectorController::updateToolProperties()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    filling_ = true;
    setPitchLabels();
    const bool interior = gCurTool == kInteriorWallTool || gCurTool == kInteriorWallEntryTool;
    for (QWidget* w : {static_cast<QWidget*>(floorDepthText), static_cast<QWidget*>(autoFlooringButton),
                       static_cast<QWidget*>(foundationWidthText), static_cast<QWidget*>(foundationButton)})
        w->setEnabled(!interior);
    showValue(*field(wallThicknessText), settings->exteriorWallThickness);
    setStepper(settings->exteriorWallThickness);
    showValue(*field(studSpacingText), settings->studSpacing);
    showValue(*field(floorDepthText), settings->floorDepth);
    // Stored the other way round: 0 means auto-flooring is on.
    autoFlooringButton->setChecked(settings->wallAutoFlooring == 0);
    if (settings->wallAutoFlooring != 0)
        floorDepthText->setEnabled(false);
    showValue(*field(foundationWidthText), settings->foundationWidth);
    // The footing box is ticked only for these two tool codes and a stored 1; the 2 that
    // foundationButtonChanged() writes means off.
    const bool exteriorTool = gCurTool == kExteriorWallTool || gCurTool == kExteriorWallTool + 1;
    foundationButton->setChecked(exteriorTool && settings->wallFoundation == 1);
    if (!foundationButton->isChecked())
        foundationWidthText->setEnabled(false);
    showValue(*field(wallHeightText), settings->wallHeight);
    showValue(*field(wallHeightCText), settings->wallHeight2);
    showValue(*field(wallHeightDText), settings->wallHeight3);
    showValue(*field(wallPitchAText), settings->wallPitchA);
    showValue(*field(wallPitchBText), settings->wallPitchB);
    displayDimsButton->setChecked((settings->wallDisplayFlags & 1) == 0);
    displayCalloutsButton->setChecked((settings->wallDisplayFlags & 2) == 0);
    showValue(*field(wallSegmentLengthText), settings->curvedWallSegmentLength);
    wallSegmentLengthText->setEnabled(gCurTool == kCurvedWallTool);
    // The shared style has to be set here: the object pane may have left another one, or -1, in
    // it, and acceptValue() checks heights against it.
    gWallPropertiesStyle = settings->wallStyle;
    enableFieldsForStyle(gWallPropertiesStyle);
    selectStyleRow(gWallPropertiesStyle);
    filling_ = false;
}

void WallToolInspectorController::acceptValue(Field& f, float value)
{
    DocState& s = Settings();
    if (f.edit == wallHeightText || f.edit == wallHeightCText || f.edit == wallHeightDText) {
        // The three heights are judged together: the new value for the edited field, the shown
        // values for the other two. In style 4 with A and C at 96 and D at 120, typing 130 for A
        // fails, as 120 is below 130; nothing is stored and the field shows the document default
        // again.
        const float a = f.edit == wallHeightText ? value : shownValue(wallHeightText);
        const float c = f.edit == wallHeightCText ? value : shownValue(wallHeightCText);
        const float d = f.edit == wallHeightDText ? value : shownValue(wallHeightDText);
        if (!WallHeightsFitStyle(gWallPropertiesStyle, a, c, d)) {
            showValue(f, f.documentDefault());
            return;
        }
        (f.edit == wallHeightText ? s.wallHeight : f.edit == wallHeightCText ? s.wallHeight2 : s.wallHeight3) = value;
    } else if (f.edit == wallPitchAText) {
        s.wallPitchA = value;
    } else if (f.edit == wallPitchBText) {
        s.wallPitchB = value;
    } else if (f.edit == wallThicknessText) {
        storeThicknessDefault(value);
        setStepper(value);
    } else if (f.edit == studSpacingText) {
        s.studSpacing = value;
    } else if (f.edit == floorDepthText) {
        s.floorDepth = value;
    } else if (f.edit == foundationWidthText) {
        s.foundationWidth = value;
        // A typed footing width also marks the footing as on.
        s.wallFoundation = 1;
    } else if (f.edit == wallSegmentLengthText) {
        s.curvedWallSegmentLength = value;
    } else {
        return;
    }
    showValue(f, value);
}

void WallToolInspectorController::tableViewSelectionDidChange()
{
    if (CurrentDocState())
        takeStyleRow();
}

// Stores stepper values from 1 to 72, a narrower span than the 0 to 100 the spin box allows. On 80
// nothing is stored, and the last line puts the stepper back to the stored thickness. On an
// accepted value the same line shows the number as normalized.
void WallToolInspectorController::wallThicknessStepperChanged()
{
    if (!CurrentDocState())
        return;
    float value = static_cast<float>(wallThicknessStepper->value());
    NormalizeInputToPrecision(&value);
    DocState& s = Settings();
    if (value >= 1.0f && value <= 72.0f)
        storeThicknessDefault(value);
    setStepper(s.exteriorWallThickness);
}

void WallToolInspectorController::autoFlooringButtonChanged()
{
    if (!CurrentDocState())
        return;
    // Ticked is stored as 0 and unticked as 1, the reverse of what the box suggests;
    // updateToolProperties() reads it the same way.
    Settings().wallAutoFlooring = autoFlooringButton->isChecked() ? 0 : 1;
    floorDepthText->setEnabled(autoFlooringButton->isChecked());
}

void WallToolInspectorController::foundationButtonChanged()
{
    if (!CurrentDocState())
        return;
    // Off is stored as 2, not 0; the refresh ticks the box only for 1.
    Settings().wallFoundation = foundationButton->isChecked() ? 1 : 2;
    foundationWidthText->setEnabled(foundationButton->isChecked());
}

void WallToolInspectorController::displayDimsButtonChanged()
{
    // Ticking clears bit 1 of the flags and unticking sets it; the callouts bit stays as it is.
    if (CurrentDocState())
        SetHiddenBit(&Settings().wallDisplayFlags, 1, displayDimsButton->isChecked());
}

void WallToolInspectorController::displayCalloutsButtonChanged()
{
    if (CurrentDocState())
        SetHiddenBit(&Settings().wallDisplayFlags, 2, displayCalloutsButton->isChecked());
}

// ---- the wall object pane ----

WallObjectInspectorController::WallObjectInspectorController() : WallPaneBase("WallObjectInspector")
{
    flipDimensionsButton = new QPushButton(Tr("Flip Dimensions"), view());
    flipDimensionsButton->setObjectName(QStringLiteral("flipDimensionsButton"));
    ceilingBuilderButton = new QPushButton(Tr("Ceiling Builder..."), view());
    ceilingBuilderButton->setObjectName(QStringLiteral("ceilingBuilderButton"));
    dimensionButtons = new QButtonGroup(this);
    // This layout has no parent until form->addRow() takes it over, which has to wait until
    // finishView() has made the form.
    auto* methods = new QVBoxLayout;
    const char* const kMethods[] = {"Dimension to Center", "Dimension to Inside", "Dimension to Outside"};
    for (int tag = 0; tag < 3; ++tag) {
        auto* cell = new QRadioButton(Tr(kMethods[tag]), view());
        cell->setObjectName(QStringLiteral("dimensionButton%1").arg(tag));
        dimensionButtons->addButton(cell, tag);
        methods->addWidget(cell);
    }
    finishView();
    auto* form = static_cast<QFormLayout*>(view()->layout());
    form->addRow(methods);
    form->addRow(flipDimensionsButton);
    form->addRow(ceilingBuilderButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(flipDimensionsButton, &QPushButton::clicked, this, [this] { flipDimensionsButtonChanged(); });
    connect(ceilingBuilderButton, &QPushButton::clicked, this, [this] { ceilingBuilderButtonChanged(); });
    connect(dimensionButtons, &QButtonGroup::idClicked, this, [this](int tag) { dimensionButtonsChanged(tag); });
}

// Fills the pane one wall at a time: the call with `init` sets the controls from its wall, and
// each further call compares its wall with what is shown and blanks or unticks what differs.
// checkObjects_ is 0 while this runs, so that a row selected here is not applied to the walls;
// each way out sets it to 1 again.
void WallObjectInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    checkObjects_ = 0;
    if (!o || o->type != kWallObj || !CurrentDocState() || !gCurDocument->itsCurLayer) {
        checkObjects_ = 1;
        return;
    }
    filling_ = true;
    setPitchLabels();
    // One selected wall of three points or more; a later wall of the same
    // refresh makes two.
    if (init)
        ceilingBuilderButton->setEnabled(o->pointCount >= 3 && CountSelectedWalls(2) == 1);
    else
        ceilingBuilderButton->setEnabled(false);
    QWidget* const exteriorControls[] = {floorDepthText, autoFlooringButton, foundationWidthText, foundationButton};
    // A later interior wall leaves these controls alone, while a later exterior one enables them,
    // so an interior wall that came first does not lock them for a mixed selection.
    for (QWidget* w : exteriorControls) {
        if (init || IsExteriorWall(o))
            SetEnabled(w, IsExteriorWall(o));
    }
    if (init) {
        setStepper(o->penWidth);
        wallThicknessStepper->setEnabled(true);
    } else {
        // Compared before fillValue() below, which may blank the shown number. The stepper is
        // turned off when this wall's thickness differs or the field holds no number.
        const std::optional<float>& shown = field(wallThicknessText)->shown;
        SetEnabled(wallThicknessStepper, shown && !Differs(o->penWidth, *shown));
    }
    fillValue(*field(wallThicknessText), o->penWidth, init);
    fillValue(*field(studSpacingText), o->param2, init);
    if (init) {
        showValue(*field(floorDepthText), o->param3);
        autoFlooringButton->setChecked(AutoFlooringOn(o));
        // isEnabled() still carries the exterior test from the loop above, so an interior wall's
        // depth stays off even with the box ticked.
        floorDepthText->setEnabled(autoFlooringButton->isChecked() && floorDepthText->isEnabled());
    } else {
        fillValue(*field(floorDepthText), o->param3, false);
        // The tick survives only while each further wall has auto-flooring: once one clears it,
        // later walls cannot set it again.
        const bool on = AutoFlooringOn(o) && autoFlooringButton->isChecked();
        autoFlooringButton->setChecked(on);
        floorDepthText->setEnabled(on);
    }
    // Reads the low bit of planBits, on exterior walls only: a planBits of 1 gives 1 for on, 2
    // gives 2 for off, and an interior wall always gives 2.
    const int footing = IsExteriorWall(o) && (o->planBits & 1) ? 1 : 2;
    fillValue(*field(foundationWidthText), o->param4, init);
    if (init) {
        foundationButton->setChecked(footing == 1);
        foundationWidthText->setEnabled(footing == 1);
    } else if (footing == 2 && foundationButton->isChecked()) {
        foundationButton->setChecked(false);
        foundationWidthText->setEnabled(false);
    }
    ForEachSelectedSegment(o, [&](Poinz* p) {
        // Counts segments, not walls: a wall with four selected segments adds 4.
        ++gCurPropertiesObjectCount;
        // With init every segment of the first wall sets the fields, so the
        // last one shows; later walls blank what differs.
        fillValue(*field(wallHeightText), p->startHeight, init);
        fillValue(*field(wallHeightCText), p->endHeight, init);
        fillValue(*field(wallHeightDText), p->heightD, init);
        fillValue(*field(wallPitchAText), p->pitchA, init);
        fillValue(*field(wallPitchBText), p->pitchB, init);
        if (init) {
            displayDimsButton->setChecked((p->segmentFlags & 1) == 0);
            displayCalloutsButton->setChecked((p->segmentFlags & 2) == 0);
            if (QAbstractButton* cell = dimensionButtons->button(p->dimensionMethod))
                cell->setChecked(true);
            gWallPropertiesStyle = p->topStyle;
            selectStyleRow(gWallPropertiesStyle);
        } else {
            // A later wall can untick a box but not tick it, so shown, hidden, shown over three
            // walls ends unticked.
            if (displayDimsButton->isChecked() != ((p->segmentFlags & 1) == 0))
                displayDimsButton->setChecked(false);
            if (displayCalloutsButton->isChecked() != ((p->segmentFlags & 2) == 0))
                displayCalloutsButton->setChecked(false);
            if (dimensionButtons->checkedId() != p->dimensionMethod && dimensionButtons->checkedButton()) {
                // An exclusive group does not let its checked button be unchecked, so the rule is
                // lifted for that one call to leave all three off.
                dimensionButtons->setExclusive(false);
                dimensionButtons->checkedButton()->setChecked(false);
                dimensionButtons->setExclusive(true);
            }
            if (p->topStyle != gWallPropertiesStyle) {
                // -1 matches no row: the table ends with nothing selected, and
                // enableFieldsForStyle() below turns off all five shape fields.
                gWallPropertiesStyle = -1;
                selectStyleRow(-1);
            }
        }
    });
    enableFieldsForStyle(gWallPropertiesStyle);
    filling_ = false;
    checkObjects_ = 1;
}

// Applies a typed number to the selected walls. Values of a segment go through segmentField and
// values of a whole wall through wallField; both write only where the number really differs and
// then finish the edit under its undo name. The number also becomes the document default, even
// when no wall changed.
void WallObjectInspectorController::acceptValue(Field& f, float value)
{
    DocState& s = Settings();
    const std::vector<Objex*> walls = SelectedWalls();
    bool changed = false;
    const auto segmentField = [&](float Poinz::*member, float& documentDefault, const char* undoName,
                                  bool heightRule) {
        if (heightRule) {
            // Each segment keeps its own heights in the order its style needs.
            bool fits = true;
            // All segments are tested before any is written, so the edit is taken whole or not at
            // all.
            for (Objex* wall : walls) {
                ForEachSelectedSegment(wall, [&](Poinz* p) {
                    // Works on copies of the segment's heights, with the typed one put in place.
                    // For style 8 with A 96 and C 120, typing 130 for A fails, as 130 is above
                    // 120; no segment is written and the field shows the document default.
                    float a = p->startHeight, c = p->endHeight, d = p->heightD;
                    (member == &Poinz::startHeight ? a : member == &Poinz::endHeight ? c : d) = value;
                    fits = fits && WallHeightsFitStyle(p->topStyle, a, c, d);
                });
            }
            if (!fits) {
                showValue(f, f.documentDefault());
                return;
            }
        }
        for (Objex* wall : walls) {
            ForEachSelectedSegment(wall, [&](Poinz* p) {
                if (Differs(p->*member, value)) {
                    p->*member = value;
                    changed = true;
                }
            });
            RebuildWall(wall);
        }
        FinishEdit(changed, undoName);
        documentDefault = value;
        showValue(f, value);
    };
    // `exteriorOnly` leaves interior walls out. `rebuild` is false for the stud spacing alone,
    // which skips RebuildWall() and is passed on to FinishEdit().
    const auto wallField = [&](float Objex::*member, bool exteriorOnly, bool rebuild, const char* undoName) {
        for (Objex* wall : walls) {
            if (exteriorOnly && !IsExteriorWall(wall))
                continue;
            bool wallChanged = false;
            if (Differs(wall->*member, value)) {
                wall->*member = value;
                wallChanged = true;
            }
            // A footing width also turns the wall's footing on, so a wall can count as changed
            // here even when it already had the typed width.
            if (member == &Objex::param4 && wall->planBits != 1) {
                wall->planBits = 1;
                wallChanged = true;
            }
            if (wallChanged && rebuild)
                RebuildWall(wall);
            changed = changed || wallChanged;
        }
        FinishEdit(changed, undoName, false, rebuild);
    };
    if (f.edit == wallHeightText) {
        segmentField(&Poinz::startHeight, s.wallHeight, "Wall Base Height", true);
    } else if (f.edit == wallPitchAText) {
        segmentField(&Poinz::pitchA, s.wallPitchA, "Wall Pitch A", false);
    } else if (f.edit == wallPitchBText) {
        segmentField(&Poinz::pitchB, s.wallPitchB, "Wall Pitch B", false);
    } else if (f.edit == wallHeightCText) {
        segmentField(&Poinz::endHeight, s.wallHeight2, "Wall Height C", true);
    } else if (f.edit == wallHeightDText) {
        segmentField(&Poinz::heightD, s.wallHeight3, "Wall Height D", true);
    } else if (f.edit == wallThicknessText) {
        wallField(&Objex::penWidth, false, true, "Wall Thickness");
        storeThicknessDefault(value);
        // The selected walls now share one thickness, so a stepper disabled for a mixed selection
        // can be used again.
        wallThicknessStepper->setEnabled(true);
        setStepper(value);
    } else if (f.edit == studSpacingText) {
        wallField(&Objex::param2, false, false, "Wall Stud Spacing");
        s.studSpacing = value;
        showValue(f, value);
    } else if (f.edit == floorDepthText) {
        wallField(&Objex::param3, true, true, "Auto-Flooring Depth");
        s.floorDepth = value;
        showValue(f, value);
    } else if (f.edit == foundationWidthText) {
        wallField(&Objex::param4, true, true, "Foundation Footing Width");
        s.wallFoundation = 1;
        s.foundationWidth = value;
        showValue(f, value);
    }
}

// Gives the selected segments the chosen style. A row selected by the refresh is ignored through
// checkObjects_, and a cleared selection through the -1 of takeStyleRow(). Otherwise that call has
// already stored the row as the default before any wall is touched.
void WallObjectInspectorController::tableViewSelectionDidChange()
{
    if (checkObjects_ == 0 || !CurrentDocState())
        return;
    const int row = takeStyleRow();
    if (row < 0)
        return;
    bool changed = false;
    for (Objex* wall : SelectedWalls()) {
        ForEachSelectedSegment(wall, [&](Poinz* p) {
            if (p->topStyle != row) {
                p->topStyle = row;
                changed = true;
            }
        });
        RebuildWall(wall);
    }
    FinishEdit(changed, "Wall Style");
}

// Unlike the tool pane's version this also changes the selected walls, and it works in whole
// numbers: 5.75 is cut to 5 for the walls, the default and the stepper. Outside 1 to 72 no wall is
// touched and the stepper goes back to the stored thickness.
void WallObjectInspectorController::wallThicknessStepperChanged()
{
    if (!CurrentDocState())
        return;
    float value = static_cast<float>(wallThicknessStepper->value());
    NormalizeInputToPrecision(&value);
    DocState& s = Settings();
    if (value >= 1.0f && value <= 72.0f) {
        value = std::trunc(value);
        bool changed = false;
        for (Objex* wall : SelectedWalls()) {
            if (Differs(wall->penWidth, value)) {
                wall->penWidth = value;
                RebuildWall(wall);
                changed = true;
            }
        }
        FinishEdit(changed, "Wall Thickness");
        storeThicknessDefault(value);
    }
    setStepper(s.exteriorWallThickness);
}

void WallObjectInspectorController::autoFlooringButtonChanged()
{
    if (!CurrentDocState())
        return;
    const bool on = autoFlooringButton->isChecked();
    floorDepthText->setEnabled(on);
    bool changed = false;
    for (Objex* wall : SelectedWalls()) {
        if (IsExteriorWall(wall) && AutoFlooringOn(wall) != on) {
            wall->altColor.red = on ? 0 : 1;
            RebuildWall(wall);
            changed = true;
        }
    }
    // Takes no undo name, unlike the FinishEdit() that closes the other edits of this pane.
    FinishEditWithoutUndo(changed);
    Settings().wallAutoFlooring = on ? 0 : 1;
}

void WallObjectInspectorController::foundationButtonChanged()
{
    if (!CurrentDocState())
        return;
    const bool on = foundationButton->isChecked();
    foundationWidthText->setEnabled(on);
    const int32_t v = on ? 1 : 2;
    bool changed = false;
    for (Objex* wall : SelectedWalls()) {
        // Compares and replaces all of planBits, while the refresh reads only its low bit, so
        // other bits in it do not outlive a change made here.
        if (IsExteriorWall(wall) && wall->planBits != v) {
            wall->planBits = v;
            RebuildWall(wall);
            changed = true;
        }
    }
    Settings().wallFoundation = v;
    FinishEdit(changed, "Wall Foundation");
}

namespace {

// Shows or hides one item on the selected segments and in the settings, leaving the other bits
// alone. `any` tells whether a segment was visited, not whether its bit changed, so with a segment
// selected the edit is finished as a change even if the bit was already right.
void SetSegmentFlag(bool shown, int32_t bit, const char* undoName)
{
    bool any = false;
    for (Objex* wall : SelectedWalls()) {
        ForEachSelectedSegment(wall, [&](Poinz* p) {
            SetHiddenBit(&p->segmentFlags, bit, shown);
            any = true;
        });
    }
    SetHiddenBit(&PaneBase::Settings().wallDisplayFlags, bit, shown);
    PaneBase::FinishEdit(any, undoName);
}

}  // namespace

void WallObjectInspectorController::displayDimsButtonChanged()
{
    if (CurrentDocState())
        SetSegmentFlag(displayDimsButton->isChecked(), 1, "Wall Auto-Dimensions");
}

void WallObjectInspectorController::displayCalloutsButtonChanged()
{
    if (CurrentDocState())
        SetSegmentFlag(displayCalloutsButton->isChecked(), 2, "Wall Callouts");
}

void WallObjectInspectorController::dimensionButtonsChanged(int tag)
{
    if (!CurrentDocState())
        return;
    bool changed = false;
    for (Objex* wall : SelectedWalls()) {
        ForEachSelectedSegment(wall, [&](Poinz* p) {
            if (p->dimensionMethod != tag) {
                p->dimensionMethod = static_cast<int16_t>(tag);
                changed = true;
            }
        });
    }
    // The default is stored even when no segment changes, but FinishEdit() is told of segment
    // changes alone; the wall dimension pane counts a new default too.
    Settings().wallDimensionFrom = static_cast<int16_t>(tag);
    FinishEdit(changed, "Dimension Wall Style");
}

// Turns over each segment's own state instead of setting one for all: segments at 0 and 1 become 1
// and 0, and a second click brings them back. No document setting goes with it.
void WallObjectInspectorController::flipDimensionsButtonChanged()
{
    if (!CurrentDocState())
        return;
    bool changed = false;
    for (Objex* wall : SelectedWalls()) {
        ForEachSelectedSegment(wall, [&](Poinz* p) {
            p->dimensionFlipped = p->dimensionFlipped ? 0 : 1;
            changed = true;
        });
    }
    FinishEdit(changed, "Flip Wall Dimensions", true);
}

void WallObjectInspectorController::ceilingBuilderButtonChanged()
{
    // Without an application controller or a main window controller the click does nothing.
    AppController* app = AppController::sharedAppController();
    QDVWindowController* controller = app ? app->mainWindowController() : nullptr;
    if (controller)
        Win32EventHandler::sharedEventHandler()->showCeilingBuilderUsingWindow(controller->window());
}

// ---- the generic pane ----

GenericObjInspectorController::GenericObjInspectorController() : PaneBase("GenericObjInspector")
{
    adjustCurveButton = new QPushButton(Tr("Adjust Curve..."), view());
    adjustCurveButton->setObjectName(QStringLiteral("adjustCurveButton"));
    straightenCurveButton = new QPushButton(Tr("Straighten Curve"), view());
    straightenCurveButton->setObjectName(QStringLiteral("straightenCurveButton"));
    auto* column = new QVBoxLayout(view());
    column->addWidget(adjustCurveButton);
    column->addWidget(straightenCurveButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    // The lambda captures nothing; `this` ties the connection to the pane's lifetime, so it ends
    // when the pane is destroyed.
    connect(adjustCurveButton, &QPushButton::clicked, this, [] { Win32EventHandler::sharedEventHandler()->smoothSelected(); });
    connect(straightenCurveButton, &QPushButton::clicked, this,
            [] { Win32EventHandler::sharedEventHandler()->unsmoothSelected(); });
}
