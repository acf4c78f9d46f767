/*
 * Opens the two typed-length sheets, reads their fields and applies the result to a segment or a
 * wall. A press or a finished wall reaches a seam function, which builds a target and a
 * controller; OpenSheet then wires the dialog's signals to dismissSheet and fills the fields. OK
 * goes through TypedLength, and a refusal leaves the sheet open; acceptance or cancelling ends in
 * finish, which hides the dialog and schedules its deletion. The dialog's destruction in turn
 * deletes the controller. InstallKeyEntrySheets must run before either sheet can be reached
 * through the seams.
 */
#include "shell/core/key_entry_sheets.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/typed_input.h"
#include "engine/model/units.h"
#include "engine/tracking/tracking_context.h"
#include "platform/mac_roman.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/sheet_controller.h"

#include "ui_KeyEntrySheet.h"
#include "ui_WallKeyEntrySheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Both sheets look up their texts under the one context "KeyEntryController", so translations for
// the wall sheet belong there too.
QString Tr(const char* text) { return QCoreApplication::translate("KeyEntryController", text); }

constexpr int kOKTag = 1;
const char* const kBadLengthMessage = "Type a length greater than 0.";

// A segment stays within the plan's reach: 8,333 feet.
constexpr double kLongestLength = 100000.0;

// The typed length in plan units; nothing when it is not a length above 0,
// and the reason is shown in the sheet's message.
std::optional<float> TypedLength(QLineEdit* edit, QLabel* message)
{
    // Without document settings the text is not parsed at all: inches stays 0, the refusal is
    // already set and the converted value below goes unused.
    const DocState* settings = CurrentDocState();
    double inches = 0.0;
    QString refusal = settings ? CheckTypedValue(edit, TypedKind::kLength, 0.0, kLongestLength, &inches)
                               : Tr(kBadLengthMessage);
    const float length = ConvertWorldToScreen(static_cast<float>(inches), settings, false);
    // A typed value that passed the range check can still become 0 or infinite when narrowed to
    // float and scaled to plan units, so the result is tested again after conversion.
    if (refusal.isEmpty() && !(std::isfinite(length) && length > 0.0f))
        refusal = Tr(kBadLengthMessage);
    if (!refusal.isEmpty()) {
        message->setText(refusal);
        message->show();
        return std::nullopt;
    }
    return length;
}

// Converts in the opposite direction to TypedLength, so plan units are shown as the real-world
// length the user types.
void ShowLength(QLineEdit* edit, float planUnits)
{
    LineEditField field(edit);
    SetFloatItem(&field, ConvertScreenToWorld(planUnits, CurrentDocState(), false));
}

void StoreUndoNamed(const char* name)
{
    // The UTF-8 bytes belong to a temporary that lives only until this statement ends, so the
    // pointer is valid just for the duration of the call.
    StoreUndo(Tr(name).toUtf8().constData());
}

// A window-modal sheet on the parent; the controller goes with it.
template <typename Controller>
void OpenSheet(QDialog* window, Controller* controller, QPushButton* ok, QPushButton* cancel)
{
    window->setWindowModality(Qt::WindowModal);
    // OK is routed to dismissSheet and not to QDialog::accept, which would close the dialog even
    // when the length is refused.
    QObject::connect(ok, &QPushButton::clicked, window, [controller] { controller->dismissSheet(kOKTag); });
    QObject::connect(cancel, &QPushButton::clicked, window, [controller] { controller->dismissSheet(0); });
    // Escape and the window's close button cancel too.
    QObject::connect(window, &QDialog::rejected, window, [controller] { controller->dismissSheet(0); });
    // Tying the controller to the dialog's destruction covers both a normal close and the parent
    // window being destroyed with the sheet still open. Nothing else may delete the controller.
    QObject::connect(window, &QObject::destroyed, [controller] { delete controller; });
    // Runs before open, so the sheet appears with its fields already filled.
    controller->initializeControlStates();
    window->open();
}

}  // namespace

// ---- the key-entry sheet ----

KeyEntryController::KeyEntryController(QWidget* parent, const KeyEntryTarget& target)
    : target_(target), window_(new QDialog(parent)), ui_(std::make_unique<Ui::KeyEntrySheet>())
{
    ui_->setupUi(window_);
    // The direction constants serve as button ids, which lets sDirection pick a button and
    // checkedId give a direction back without a lookup table.
    locationButtons_ = new QButtonGroup(window_);
    locationButtons_->addButton(ui_->centerButton, kKeyEntryAboutCentre);
    locationButtons_->addButton(ui_->redButton, kKeyEntryMoveRed);
    locationButtons_->addButton(ui_->greenButton, kKeyEntryMoveGreen);
    ui_->messageText->hide();
}

// Defined here because the header only forward-declares the Ui type, and unique_ptr needs the
// complete type to delete it.
KeyEntryController::~KeyEntryController() = default;

KeyEntryController*
KeyEntryController::newKeyEntrySheetForParentTargetObjectStartPointEndPointLengthOffsetInitialLengthTmpAngle(
    QWidget* parent, Objex* object, Poinz* start, Poinz* end, float lengthOffset, float initialLength,
    float tmpAngle)
{
    if (!parent || !object || !start || !end)
        return nullptr;
    auto* controller = new KeyEntryController(
        parent, MakeKeyEntryTarget(object, start, end, lengthOffset, initialLength, tmpAngle));
    OpenSheet(controller->window_, controller, controller->ui_->okButton, controller->ui_->cancelButton);
    return controller;
}

QLineEdit* KeyEntryController::lengthText() const { return ui_->lengthText; }
QCheckBox* KeyEntryController::linkButton() const { return ui_->linkButton; }
QLabel* KeyEntryController::messageText() const { return ui_->messageText; }

void KeyEntryController::initializeControlStates()
{
    ShowLength(ui_->lengthText, sLength);
    // An sDirection that matches no button id yields null, and the centre button is checked
    // instead.
    QAbstractButton* location = locationButtons_->button(sDirection);
    (location ? location : ui_->centerButton)->setChecked(true);
    ui_->linkButton->setChecked(sKeyEntryLinked != 0);
}

void KeyEntryController::dismissSheet(int tag)
{
    // Closing can raise further signals that lead back here; after the first completed dismissal
    // they are ignored, so the length is applied once at most.
    if (finished_)
        return;
    if (tag == kOKTag) {
        const std::optional<float> length = TypedLength(ui_->lengthText, ui_->messageText);
        if (!length)
            return;
        finished_ = true;
        sKeyEntryLinked = ui_->linkButton->isChecked() ? 1 : 0;
        // checkedId is -1 when no button is checked; the range test then keeps the previous
        // sDirection.
        const int direction = locationButtons_->checkedId();
        if (direction >= kKeyEntryAboutCentre && direction <= kKeyEntryMoveGreen)
            sDirection = static_cast<int16_t>(direction);
        // The remembered length leaves out the offset, while the segment gets the full one. With
        // 120 plan units typed and an offset of 8, sLength becomes 112 and ApplyKeyEntryLength
        // still receives 120.
        sLength = *length - target_.lengthOffset;
        // The undo step is stored only when the call returns true.
        if (ApplyKeyEntryLength(target_, *length, sDirection, sKeyEntryLinked != 0))
            StoreUndoNamed("Resize Segment");
    }
    finished_ = true;
    finish();
}

void KeyEntryController::finish()
{
    // Deselecting comes before Refresh so that the redraw shows the cleared selection.
    if (gCurDocument && gCurDocument->itsLayers)
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    Refresh();
    gMouseCaptured = 0;
    window_->hide();
    // Deletion is deferred because this runs inside a signal from the dialog or its button;
    // deleting at once would destroy the sender and this controller while both are still in use.
    window_->deleteLater();
}

// ---- the wall sheet ----

WallKeyEntryController::WallKeyEntryController(QWidget* parent, const WallKeyEntryTarget& target)
    : target_(target), tool_(gCurTool), window_(new QDialog(parent)),
      ui_(std::make_unique<Ui::WallKeyEntrySheet>())
{
    ui_->setupUi(window_);
    ui_->messageText->hide();
}

WallKeyEntryController::~WallKeyEntryController() = default;

WallKeyEntryController* WallKeyEntryController::newWallKeyEntrySheetForParentStartPointEndPointWallObject(
    QWidget* parent, Poinz* start, Poinz* end, Objex* wall)
{
    if (!parent || !start || !end || !wall)
        return nullptr;
    auto* controller = new WallKeyEntryController(parent, MakeWallKeyEntryTarget(wall, start, end));
    OpenSheet(controller->window_, controller, controller->ui_->okButton, controller->ui_->cancelButton);
    return controller;
}

QLineEdit* WallKeyEntryController::lengthText() const { return ui_->lengthText; }
QLabel* WallKeyEntryController::messageText() const { return ui_->messageText; }

// Starts from the target's own length, so unlike the key-entry sheet it carries nothing over from
// an earlier use.
void WallKeyEntryController::initializeControlStates() { ShowLength(ui_->lengthText, target_.wallLength); }

void WallKeyEntryController::dismissSheet(int tag)
{
    if (finished_)
        return;
    if (tag == kOKTag) {
        const std::optional<float> length = TypedLength(ui_->lengthText, ui_->messageText);
        if (!length)
            return;
        finished_ = true;
        // No undo is stored here: finish does that for OK and cancel alike, and since it runs
        // after this call, drawing and resizing form one step.
        ApplyWallKeyEntryLength(target_, *length);
    }
    finished_ = true;
    finish();
}

void WallKeyEntryController::finish()
{
    // The wall drawn before the sheet is recorded here: these tools store no
    // undo step of their own.
    StoreUndoNamed(tool_ == kExteriorWallEntryTool ? "Exterior Wall Tool" : "Interior Wall Tool");
    window_->hide();
    window_->deleteLater();
}

// ---- the seams ----

namespace {

// Null when no plan view is current; both sheet factories then return null and open nothing.
QWidget* PlanWindow()
{
    QDVDocumentView* view = QDVDocumentView::currentDocumentView();
    return view ? view->window() : nullptr;
}

// Three stages, each able to end the press quietly: tracking must yield a segment, the event
// handler must supply sheet values for it, and the factory must get a window.
void OpenKeyEntrySheetForPress(POINT where)
{
    const std::optional<KeyEntrySegment> segment = TrackKeyEntry(where);
    if (!segment)
        return;
    const std::optional<Win32EventHandler::KeyEntrySheetValues> values =
        Win32EventHandler::sharedEventHandler()->keyEntrySheetForObject(segment->object, segment->start,
                                                                       segment->end);
    if (!values)
        return;
    KeyEntryController::newKeyEntrySheetForParentTargetObjectStartPointEndPointLengthOffsetInitialLengthTmpAngle(
        PlanWindow(), values->object, values->startPoint, values->endPoint, values->lengthOffset,
        values->initialLength, values->tmpAngle);
}

void BeginWallKeyEntrySheet(Poinz* start, Poinz* end, Objex* wall)
{
    WallKeyEntryController::newWallKeyEntrySheetForParentStartPointEndPointWallObject(PlanWindow(), start, end,
                                                                                      wall);
}

}  // namespace

// The two entries sit in different tables: the key-entry tool is called through the plan click
// seams, the wall sheet through the shell services.
void InstallKeyEntrySheets()
{
    gPlanClickSeams.TrackKeyEntry = &OpenKeyEntrySheetForPress;
    gShellServices.BeginWallKeyEntrySheet = &BeginWallKeyEntrySheet;
}
