/*
 * Connects the window and door property controls to the selected openings and to the document's
 * tool defaults. A refresh starts with a call that has initialize set, which fills the controls
 * from the first opening. Later calls compare their opening with that first one and blank or
 * disable what differs, while a null object shows the defaults instead. In the other direction,
 * typed values arrive in acceptValue and table picks in styleChosen; both edit the selected
 * records through EditSelectedOpenings and also update the defaults, except for the door's swing
 * angle. Filling the controls makes Qt send the same signals as a user's action, so checkObjects
 * is 0 during a fill and the table and stepper handlers then do nothing.
 */
#include "shell/inspectors/opening_panes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/custom_openings.h"
#include "shell/inspectors/attachment_walks.h"
#include "shell/inspectors/library_pages.h"
#include "shell/inspectors/opening_styles.h"
#include "shell/inspectors/style_tables.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

// Shared by the refresh calls of one selection: the first opening stores its row here and each
// later one is compared with it, so a call with initialize set must come first. A pick in the
// table also stores its row here.
int32_t gWindowPropertiesStyle = 0;
int32_t gDoorPropertiesStyle = 0;

namespace {

constexpr int kPaneWidth = 260;
// Tolerance for treating a stored float as already equal to the new value. It is applied in the
// unit of the field: plan units for sizes and elevation, inches for trim, radians for the swing.
constexpr float kSame = 0.00001f;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;

// The lower bound is above zero, so a width or height cannot be set to nothing; elevation has its
// own range because it may be zero or negative.
const FieldRange kSizeRange{0.01, 10000.0};
const FieldRange kElevationRange{-1201.0, 10000.0};
// Divider counts are whole 16-bit numbers that the frame builder can lay out.
const FieldRange kDividerRange{0.0, 32767.0, true};
const FieldRange kSwingRange{-360.0, 360.0, true};
// The frame styles without a leaf may go without trim.
const FieldRange kTrimRange{0.01, 10000.0, false, false, true};
const FieldRange kNoTrimRange{0.0, 10000.0, false, false, true};

QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(PaneBase::Tr(text), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QSpinBox* Stepper(QWidget* parent, const char* name)
{
    auto* stepper = new QSpinBox(parent);
    stepper->setObjectName(QLatin1String(name));
    stepper->setRange(0, 99);
    // With tracking off, typing 12 reports one change to 12 rather than first 1 and then 12, so
    // the openings are not edited for the half-typed number.
    stepper->setKeyboardTracking(false);
    return stepper;
}

}  // namespace

// ---- what both panes share ----

OpeningPaneBase::OpeningPaneBase(const char* interfaceName, int16_t kind) : PaneBase(interfaceName), kind_(kind) {}

// The derived constructors call this before anything else touches the table, because styleTable_
// is null until then and selectRow passes it on unchecked.
void OpeningPaneBase::makeStyleTable(const char* objectName, const QList<QIcon>& pictures, const char* stem)
{
    styleTable_ = MakeStyleTable(view(), objectName, pictures, stem, kOpeningPictureSize, kPaneWidth);
    connect(styleTable_, &QListWidget::itemSelectionChanged, this, [this] { tableViewSelectionDidChange(); });
}

// Moves the highlight without choosing a style. The old guard value is put back rather than set to
// 1, because a refresh calls this with the guard already at 0 and must keep it there until its
// last line.
void OpeningPaneBase::selectRow(int row)
{
    const uint8_t was = checkObjects;
    checkObjects = 0;
    SelectStyleRow(styleTable_, row);
    checkObjects = was;
}

// Runs for picks by the user and for selections made in code; the guard tells them apart. Without
// it, showing the first opening's row would write that row's style to all the selected openings.
void OpeningPaneBase::tableViewSelectionDidChange()
{
    if (!HaveFloor() || checkObjects == 0)
        return;
    styleChosen(SelectedStyleRow(styleTable_));
}

// The member pointer lets one routine serve width, height, elevation and trim of both panes. The
// default is written even if no opening changed, which is how typing with nothing selected sets up
// the tool.
void OpeningPaneBase::applyLength(Field& f, float value, float AttachmentRecord::*member, bool convert,
                                  const char* undoName, float& documentDefault)
{
    // The opening and the default may hold different units: a typed width of 36 goes to the record
    // as ToPlan(36) but to the default as 36. Trim passes convert as false, so 3.5 is stored as
    // 3.5 in both.
    const float stored = convert ? ToPlan(value) : value;
    // The callback reports whether it wrote anything, so openings that already have the value do
    // not count as changed.
    const bool changed = EditSelectedOpenings(kind_, [&](Objex*, AttachmentRecord* record) {
        if (std::fabs(record->*member - stored) <= kSame)
            return false;
        record->*member = stored;
        return true;
    });
    FinishEdit(changed, undoName);
    documentDefault = value;
    showValue(f, value);
}

// ---- the window pane ----

WindowInspectorController::WindowInspectorController() : OpeningPaneBase("WindowInspector", kWindowObj)
{
    windowStyleImageArray = WindowStylePictures();
    makeStyleTable("windowStyleTableView", windowStyleImageArray, "WindowStyle");
    windowStyleTableView = styleTable();
    windowWidthText = addField("windowWidthText", FieldKind::kLength, kSizeRange, [] { return Settings().windowWidth; });
    windowHeightText = addField("windowHeightText", FieldKind::kLength, kSizeRange,
                                [] { return Settings().windowHeight; });
    windowElevationText = addField("windowElevationText", FieldKind::kLength, kElevationRange,
                                   [] { return Settings().windowElevation; });
    windowTrimText = addField("windowTrimText", FieldKind::kLength, kSizeRange,
                              [] { return Settings().windowCasingWidth; });
    // In windowDivisions y is the horizontal count and x the vertical one; every read and write of
    // the pair in this pane keeps that order.
    horDivsText = addField("horDivsText", FieldKind::kCount, kDividerRange,
                           [] { return static_cast<float>(Settings().windowDivisions.y); });
    verDivsText = addField("verDivsText", FieldKind::kCount, kDividerRange,
                           [] { return static_cast<float>(Settings().windowDivisions.x); });
    horDivsStepper = Stepper(view(), "horDivsStepper");
    verDivsStepper = Stepper(view(), "verDivsStepper");
    flipHorizButton = Button(view(), "flipHorizButton", "Flip Horizontally");
    flipVertButton = Button(view(), "flipVertButton", "Flip Vertically");

    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(windowStyleTableView);
    form->addRow(Tr("Width:"), windowWidthText);
    form->addRow(Tr("Height:"), windowHeightText);
    form->addRow(Tr("Elevation:"), windowElevationText);
    form->addRow(Tr("Trim Width:"), windowTrimText);
    auto* horizontal = new QHBoxLayout;
    horizontal->addWidget(horDivsText);
    horizontal->addWidget(horDivsStepper);
    form->addRow(Tr("Horizontal Dividers:"), horizontal);
    auto* vertical = new QHBoxLayout;
    vertical->addWidget(verDivsText);
    vertical->addWidget(verDivsStepper);
    form->addRow(Tr("Vertical Dividers:"), vertical);
    auto* flips = new QHBoxLayout;
    flips->addWidget(flipHorizButton);
    flips->addWidget(flipVertButton);
    form->addRow(flips);
    // The height is taken after all rows are in the form, since the size hint depends on them.
    view()->resize(kPaneWidth, view()->sizeHint().height());

    // setValue sends valueChanged too, so the guard is tested here; otherwise filling the stepper
    // during a refresh would edit the windows.
    connect(horDivsStepper, &QSpinBox::valueChanged, this, [this] {
        if (checkObjects)
            horDivsStepperChanged();
    });
    connect(verDivsStepper, &QSpinBox::valueChanged, this, [this] {
        if (checkObjects)
            verDivsSetpperChanged();
    });
    connect(flipHorizButton, &QPushButton::clicked, this, [this] { flipHorizButtonChanged(); });
    connect(flipVertButton, &QPushButton::clicked, this, [this] { flipVertButtonChanged(); });
}

void WindowInspectorController::enableDividers(int16_t style)
{
    const bool on = WindowTakesDividers(style);
    // The casts give the braced list a single element type; line edits and spin boxes mixed
    // without them would not compile.
    for (QWidget* w : {static_cast<QWidget*>(horDivsText), static_cast<QWidget*>(verDivsText),
                       static_cast<QWidget*>(horDivsStepper), static_cast<QWidget*>(verDivsStepper)})
        SetEnabled(w, on);
}

void WindowInspectorController::enableFlips(int16_t style)
{
    const bool on = WindowFlipsEnabled(style);
    SetEnabled(flipHorizButton, on);
    SetEnabled(flipVertButton, on);
}

// Takes the vertical count first, matching x and y of windowDivisions. The guard is saved and
// restored because this runs both inside a refresh, where it is 0, and after a style pick, where
// it is 1.
void WindowInspectorController::showDividers(int16_t vertical, int16_t horizontal)
{
    const uint8_t was = checkObjects;
    checkObjects = 0;
    showValue(*field(verDivsText), vertical);
    showValue(*field(horDivsText), horizontal);
    // These remembered counts are what the later windows of a refresh are compared with, so they
    // must be set along with the text.
    field(verDivsText)->shown = vertical;
    field(horDivsText)->shown = horizontal;
    verDivsStepper->setValue(vertical);
    horDivsStepper->setValue(horizontal);
    checkObjects = was;
}

// An object that is not a window, or has no record, matches neither branch and leaves the controls
// as they were. Only a null object brings up the tool's defaults.
void WindowInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!CurrentDocState())
        return;
    checkObjects = 0;
    DocState& s = Settings();
    AttachmentRecord* record = o ? GetAttachmentRecord(o) : nullptr;
    if (o && o->type == kWindowObj && record) {
        fillValue(*field(windowWidthText), FromPlan(record->width), init);
        fillValue(*field(windowHeightText), FromPlan(record->height), init);
        fillValue(*field(windowElevationText), FromPlan(record->elevation), init);
        // Trim is already in inches on the record, so unlike the three lengths above it is not
        // converted.
        fillValue(*field(windowTrimText), record->trimWidth, init);
        if (init) {
            enableDividers(record->style);
            showDividers(record->verticalDividers, record->horizontalDividers);
        } else {
            // Blanks a divider count on which the windows disagree. With vertical counts 2, 3 and
            // 2, the first window sets shown to 2, the second differs and clears it, and the third
            // finds shown empty and leaves the field blank. The stepper is switched off as well,
            // since it has no common number to step from.
            const auto blankIfDiffers = [this](QLineEdit* text, QSpinBox* stepper, int16_t count) {
                std::optional<float>& shown = field(text)->shown;
                if (shown && *shown != count) {
                    text->clear();
                    shown.reset();
                    SetEnabled(stepper, false);
                }
            };
            blankIfDiffers(verDivsText, verDivsStepper, record->verticalDividers);
            blankIfDiffers(horDivsText, horDivsStepper, record->horizontalDividers);
        }
        // The row depends on the divider counts as well as the style, so windows of one style can
        // still land on different rows.
        const int row = WindowRowOfStyle(record->style, record->verticalDividers, record->horizontalDividers);
        if (init) {
            gWindowPropertiesStyle = row;
            selectRow(row);
            for (QWidget* w : {windowWidthText, windowElevationText, windowTrimText})
                SetEnabled(w, true);
            // The height is closed for styles that take it from the width, as styleChosen does
            // when such a style is picked.
            SetEnabled(windowHeightText, !WindowHeightFollowsWidth(record->style));
            enableFlips(record->style);
        } else if (row != gWindowPropertiesStyle) {
            // Once the rows differ the selection stays mixed: with rows 0, 3 and 0 the second
            // window stores -1, and the third is then compared with -1, not with the first
            // window's 0. All controls go off, but the table can still be used to give the windows
            // one style, which turns the fields on again.
            gWindowPropertiesStyle = -1;
            selectRow(-1);
            for (QWidget* w : {static_cast<QWidget*>(windowWidthText), static_cast<QWidget*>(windowHeightText),
                               static_cast<QWidget*>(windowElevationText), static_cast<QWidget*>(windowTrimText),
                               static_cast<QWidget*>(horDivsText), static_cast<QWidget*>(verDivsText),
                               static_cast<QWidget*>(horDivsStepper), static_cast<QWidget*>(verDivsStepper),
                               static_cast<QWidget*>(flipHorizButton), static_cast<QWidget*>(flipVertButton)})
                SetEnabled(w, false);
        }
        flipHorizButton->show();
        flipVertButton->show();
    } else if (!o) {
        // The defaults are kept in inches, so they are shown without FromPlan.
        showValue(*field(windowWidthText), s.windowWidth);
        showValue(*field(windowHeightText), s.windowHeight);
        showValue(*field(windowElevationText), s.windowElevation);
        showValue(*field(windowTrimText), s.windowCasingWidth);
        showDividers(s.windowDivisions.x, s.windowDivisions.y);
        // A mixed selection before left them off; the tool's defaults are all editable.
        for (QWidget* w : {windowWidthText, windowElevationText, windowTrimText})
            SetEnabled(w, true);
        SetEnabled(windowHeightText, !WindowHeightFollowsWidth(s.windowStyle));
        // A default style outside the known span has no row of its own, so the row shown before is
        // kept.
        if (s.windowStyle >= kRectangularWindowStyle && s.windowStyle <= kCustomWindowStyle)
            gWindowPropertiesStyle = WindowRowOfStyle(s.windowStyle, s.windowDivisions.x, s.windowDivisions.y);
        selectRow(gWindowPropertiesStyle);
        enableDividers(s.windowStyle);
        // The flips act on existing windows and have no default to set, so they are hidden rather
        // than disabled; the branch for a selected window shows them again.
        flipHorizButton->hide();
        flipVertButton->hide();
    }
    checkObjects = 1;
}

// The field is recognised by its widget. The cast of a divider count to 16 bits relies on
// kDividerRange having limited the value to whole numbers up to 32767.
void WindowInspectorController::acceptValue(Field& f, float value)
{
    if (!HaveFloor())
        return;
    DocState& s = Settings();
    if (f.edit == windowWidthText)
        applyLength(f, value, &AttachmentRecord::width, true, "Window Width", s.windowWidth);
    else if (f.edit == windowHeightText)
        applyLength(f, value, &AttachmentRecord::height, true, "Window Height", s.windowHeight);
    else if (f.edit == windowElevationText)
        applyLength(f, value, &AttachmentRecord::elevation, true, "Window Elevation", s.windowElevation);
    else if (f.edit == windowTrimText)
        applyLength(f, value, &AttachmentRecord::trimWidth, false, "Window Trim Width", s.windowCasingWidth);
    else if (f.edit == horDivsText || f.edit == verDivsText)
        applyDividers(f.edit == horDivsText, static_cast<int16_t>(value));
}

// Shared by the text field and the stepper, so either one brings the other into line before the
// windows are edited.
void WindowInspectorController::applyDividers(bool horizontal, int16_t count)
{
    QSpinBox* stepper = horizontal ? horDivsStepper : verDivsStepper;
    QLineEdit* text = horizontal ? horDivsText : verDivsText;
    // With the guard up, a typed 3 would come back through valueChanged and start a second edit
    // inside this one. The stepper also clamps to 99, so a typed 150 would come back as 99.
    checkObjects = 0;
    stepper->setValue(count);
    checkObjects = 1;
    // A refresh with differing counts may have switched the stepper off; now that one count has
    // been given, it can be stepped again.
    stepper->setEnabled(true);
    showValue(*field(text), count);
    int16_t AttachmentRecord::*member =
        horizontal ? &AttachmentRecord::horizontalDividers : &AttachmentRecord::verticalDividers;
    // Only rectangular windows take the count; others in the selection are passed over, while the
    // default below is set in either case.
    const bool changed = EditSelectedOpenings(kind_, [&](Objex*, AttachmentRecord* record) {
        if (record->style != kRectangularWindowStyle || record->*member == count)
            return false;
        record->*member = count;
        return true;
    });
    FinishEdit(changed, horizontal ? "Horizontal Window Dividers" : "Vertical Window Dividers");
    (horizontal ? Settings().windowDivisions.y : Settings().windowDivisions.x) = count;
}

// The guard is tested in the connected lambda, not here, so a direct call always applies the
// stepper's value when there is a floor.
void WindowInspectorController::horDivsStepperChanged()
{
    if (HaveFloor())
        applyDividers(true, static_cast<int16_t>(horDivsStepper->value()));
}

void WindowInspectorController::verDivsSetpperChanged()
{
    if (HaveFloor())
        applyDividers(false, static_cast<int16_t>(verDivsStepper->value()));
}

void WindowInspectorController::flipHorizButtonChanged()
{
    if (!HaveFloor())
        return;
    // Each window is toggled from its own state, so two windows flipped opposite ways trade states
    // instead of ending up alike.
    const bool changed = EditSelectedOpenings(kind_, [](Objex*, AttachmentRecord* record) {
        record->flipped = record->flipped ? 0 : 1;
        return true;
    });
    FinishEdit(changed, "Flip Window Horizontally");
}

void WindowInspectorController::flipVertButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool changed = EditSelectedOpenings(kind_, [](Objex*, AttachmentRecord* record) {
        // For windows the swing code serves as the vertical flip: 1 becomes 0, and any other code
        // becomes 1.
        record->swingCode = record->swingCode == 1 ? 0 : 1;
        return true;
    });
    FinishEdit(changed, "Flip Window Vertically");
}

// Applies a picked row to the default style and to the selected windows, then reopens the fields,
// which a mixed selection may have left disabled.
void WindowInspectorController::styleChosen(int row)
{
    bool found = false;
    const int16_t style = WindowStyleOfRow(row, &found);
    // No row, no style: nothing is written, neither default nor window.
    if (!found)
        return;
    DocState& s = Settings();
    gWindowPropertiesStyle = row;
    s.windowStyle = style;
    FollowStyleOnLibraryPage(row == kCustomWindowRow, kCustomWindowCategory, gCurTool == kWindowTool, true);
    // The callback returns true without comparing, so a window that already had the style still
    // counts as changed.
    const bool changed = EditSelectedOpenings(kind_, [&](Objex* window, AttachmentRecord* record) {
        record->style = style;
        if (WindowHeightFollowsWidth(style))
            record->height = record->width;
        // Only a window with the plain counts, 0 vertical and 1 horizontal, is given 2 and 2. One
        // that already has 3 and 4 keeps them.
        if (row == kDividedWindowRow && record->verticalDividers == 0 && record->horizontalDividers == 1) {
            record->verticalDividers = 2;
            record->horizontalDividers = 2;
        } else if (row == kPlainWindowRow) {
            // No vertical and one horizontal divider is how a plain window is stored, so going
            // back to plain drops the earlier counts.
            record->verticalDividers = 0;
            record->horizontalDividers = 1;
        } else if (row == kCustomWindowRow) {
            ReadCustomWindowDoorFile(window);
        }
        return true;
    });
    FinishEdit(changed, "Window Style");
    // Just these two rows define divider counts; picking another style leaves the default counts
    // as they were.
    if (row == kPlainWindowRow)
        s.windowDivisions = {0, 1};
    else if (row == kDividedWindowRow)
        s.windowDivisions = {2, 2};
    showDividers(s.windowDivisions.x, s.windowDivisions.y);
    SetEnabled(windowHeightText, !WindowHeightFollowsWidth(style));
    for (QWidget* w : {windowWidthText, windowElevationText, windowTrimText})
        SetEnabled(w, true);
    enableDividers(style);
    enableFlips(style);
}

// ---- the door pane ----

DoorInspectorController::DoorInspectorController() : OpeningPaneBase("DoorInspector", kDoorObj)
{
    doorStyleImageArray = DoorStylePictures();
    makeStyleTable("doorStyleTableView", doorStyleImageArray, "DoorStyle");
    doorStyleTableView = styleTable();
    doorWidthText = addField("doorWidthText", FieldKind::kLength, kSizeRange, [] { return Settings().doorWidth; });
    doorHeightText = addField("doorHeightText", FieldKind::kLength, kSizeRange, [] { return Settings().doorHeight; });
    doorElevationText = addField("doorElevationText", FieldKind::kLength, kElevationRange,
                                 [] { return Settings().doorElevation; });
    doorTrimText = addField("doorTrimText", FieldKind::kLength, kTrimRange, [] { return Settings().doorCasingWidth; });
    // The swing has no document default, so the fallback is the pane's own last angle, read
    // through this at the time it is needed.
    doorSwingText = addField("doorSwingText", FieldKind::kAngle, kSwingRange, [this] { return prevDoorSwingAngle; });
    doorSwingLabel = new QLabel(Tr("Swing Angle:"), view());
    doorSwingLabel->setObjectName(QStringLiteral("doorSwingLabel"));
    flipDoorButton = Button(view(), "flipDoorButton", "Flip Door");

    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(doorStyleTableView);
    form->addRow(Tr("Width:"), doorWidthText);
    form->addRow(Tr("Height:"), doorHeightText);
    form->addRow(Tr("Elevation:"), doorElevationText);
    form->addRow(Tr("Trim Width:"), doorTrimText);
    form->addRow(doorSwingLabel, doorSwingText);
    form->addRow(flipDoorButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(flipDoorButton, &QPushButton::clicked, this, [this] { flipDoorButtonDidChange(); });
}

// Applies the rules that depend on the row. The trim range has to follow the row, or a 0 allowed
// for one style would still be accepted after switching to another.
void DoorInspectorController::enableForRow(int row)
{
    // The trim may be 0 only while a frame style without a leaf is shown.
    field(doorTrimText)->range = DoorRowTakesNoTrim(row) ? kNoTrimRange : kTrimRange;
    SetEnabled(doorSwingText, DoorRowSwings(row));
    SetEnabled(flipDoorButton, DoorRowFlips(row));
}

// Works like the window pane's refresh: the first door fills the controls, later doors are
// compared with it, and a null object shows the defaults. An object of another kind changes
// nothing.
void DoorInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!CurrentDocState())
        return;
    checkObjects = 0;
    DocState& s = Settings();
    AttachmentRecord* record = o ? GetAttachmentRecord(o) : nullptr;
    if (o && o->type == kDoorObj && record) {
        fillValue(*field(doorWidthText), FromPlan(record->width), init);
        fillValue(*field(doorHeightText), FromPlan(record->height), init);
        fillValue(*field(doorElevationText), FromPlan(record->elevation), init);
        fillValue(*field(doorTrimText), record->trimWidth, init);
        // The record holds radians and the field degrees, so a stored 1.5708 is shown as about 90.
        const float degrees = static_cast<float>(record->swingAngle * kRadiansToDegrees);
        // Set from the first door only, and before the field is filled, so that a refused entry
        // falls back to this door's angle and not to that of an earlier selection.
        if (init)
            prevDoorSwingAngle = degrees;
        fillValue(*field(doorSwingText), degrees, init);
        const int row = DoorRowOfStyle(record->style);
        QWidget* const lengths[] = {doorWidthText, doorHeightText, doorElevationText, doorTrimText};
        if (init) {
            gDoorPropertiesStyle = row;
            selectRow(row);
            for (QWidget* w : lengths)
                SetEnabled(w, true);
            enableForRow(row);
        } else if (row != gDoorPropertiesStyle) {
            // As with windows, -1 matches no later door's row, so the pane stays in its mixed
            // state for the rest of the refresh.
            gDoorPropertiesStyle = -1;
            selectRow(-1);
            for (QWidget* w : lengths)
                SetEnabled(w, false);
            enableForRow(-1);
        }
        doorSwingLabel->show();
        doorSwingText->show();
        flipDoorButton->show();
    } else if (!o) {
        showValue(*field(doorWidthText), s.doorWidth);
        showValue(*field(doorHeightText), s.doorHeight);
        showValue(*field(doorElevationText), s.doorElevation);
        showValue(*field(doorTrimText), s.doorCasingWidth);
        // The style is turned into a row and back; if it does not come back unchanged, the row
        // does not really stand for it and the row shown before is kept.
        if (DoorStyleOfRow(DoorRowOfStyle(s.doorStyle)) == s.doorStyle)
            gDoorPropertiesStyle = DoorRowOfStyle(s.doorStyle);
        selectRow(gDoorPropertiesStyle);
        // A mixed selection before left them off; the tool's defaults are all editable.
        for (QWidget* w : {doorWidthText, doorHeightText, doorElevationText, doorTrimText})
            SetEnabled(w, true);
        // Only the trim range is set here, not the other row rules, because the swing field and
        // the flip button are hidden just below.
        field(doorTrimText)->range = DoorRowTakesNoTrim(gDoorPropertiesStyle) ? kNoTrimRange : kTrimRange;
        doorSwingLabel->hide();
        doorSwingText->hide();
        flipDoorButton->hide();
    }
    checkObjects = 1;
}

void DoorInspectorController::acceptValue(Field& f, float value)
{
    if (!HaveFloor())
        return;
    DocState& s = Settings();
    if (f.edit == doorWidthText) {
        applyLength(f, value, &AttachmentRecord::width, true, "Door Width", s.doorWidth);
    } else if (f.edit == doorHeightText) {
        applyLength(f, value, &AttachmentRecord::height, true, "Door Height", s.doorHeight);
    } else if (f.edit == doorElevationText) {
        applyLength(f, value, &AttachmentRecord::elevation, true, "Door Elevation", s.doorElevation);
    } else if (f.edit == doorTrimText) {
        applyLength(f, value, &AttachmentRecord::trimWidth, false, "Door Trim Width", s.doorCasingWidth);
    } else if (f.edit == doorSwingText) {
        const float radians = static_cast<float>(value * kDegreesToRadians);
        // The swing code is worked out from the typed degrees, while the record's angle takes the
        // radians; a typed 90 is stored as about 1.5708.
        const int16_t code = DoorSwingCodeForAngle(value);
        const bool changed = EditSelectedOpenings(kind_, [&](Objex*, AttachmentRecord* record) {
            // Angle and code must both match for a door to be skipped, so one with the right angle
            // but another code is still brought into line.
            if (std::fabs(record->swingAngle - radians) <= kSame && record->swingCode == code)
                return false;
            record->swingAngle = radians;
            record->swingCode = code;
            return true;
        });
        FinishEdit(changed, "Door Swing Angle");
        // Kept in degrees, as typed, because the field's fallback shows it without converting.
        prevDoorSwingAngle = value;
        showValue(f, value);
    }
}

void DoorInspectorController::flipDoorButtonDidChange()
{
    if (!HaveFloor())
        return;
    // Each door toggles its own flag, so doors that differ before the click still differ after it.
    const bool changed = EditSelectedOpenings(kind_, [](Objex*, AttachmentRecord* record) {
        record->flipped = record->flipped ? 0 : 1;
        return true;
    });
    FinishEdit(changed, "Flip Door");
}

// An unknown row, including no row at all, returns before the default or any door is touched.
void DoorInspectorController::styleChosen(int row)
{
    bool found = false;
    const int16_t style = DoorStyleOfRow(row, &found);
    if (!found)
        return;
    gDoorPropertiesStyle = row;
    Settings().doorStyle = style;
    FollowStyleOnLibraryPage(row == kCustomDoorRow, kCustomDoorCategory, gCurTool == kDoorTool, false);
    const bool changed = EditSelectedOpenings(kind_, [&](Objex* door, AttachmentRecord* record) {
        // Unlike the window pane, a door that already has the style is skipped, and its custom
        // file is then not read again.
        if (record->style == style)
            return false;
        record->style = style;
        if (row == kCustomDoorRow)
            ReadCustomWindowDoorFile(door);
        return true;
    });
    for (QWidget* w : {doorWidthText, doorHeightText, doorElevationText, doorTrimText})
        SetEnabled(w, true);
    // Runs after the shared fields are enabled, since the new row decides the trim range and
    // whether the swing and flip controls are open.
    enableForRow(row);
    FinishEdit(changed, "Door Style");
}
