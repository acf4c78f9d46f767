/*
 * Runs the life of a modal sheet and checks the values typed into it. beginSheet fills and opens
 * the dialog; either button leads to dismissSheet, which lets the subclass read its fields, hides
 * the sheet, calls applySheet and schedules the deletion. Typed text goes from the line edit in
 * Mac Roman to the engine's readers, and a refusal comes back as a translated sentence in a red
 * label by the field. gCurDocument is looked up at dismissal, not kept from the opening, so the
 * edit goes to the document current at that moment.
 */
#include "shell/core/sheet_controller.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "platform/mac_roman.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <climits>

std::string LineEditField::Text() const { return edit_ ? UnicodeToMacRoman(edit_->text()) : std::string(); }

void LineEditField::SetText(std::string_view text)
{
    if (edit_)
        edit_->setText(MacRomanToUnicode(text));
}

// Takes the leading whole number and ignores the rest: "12 ft" gives 12, "3.7" gives 3, and a text
// with no number at its start gives 0.
int32_t LineEditField::IntValue() const
{
    if (!edit_)
        return 0;
    const std::string text = Text();
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // The text is parsed in 64 bits and pinned before the cast, so 3000000000 gives 2147483647
    // instead of wrapping to a negative number.
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void LineEditField::SetIntValue(int32_t value)
{
    if (edit_)
        edit_->setText(QString::number(value));
}

QString SheetText(const char* text) { return QCoreApplication::translate("Sheets", text); }

void StoreSheetUndo(const char* name) { StoreUndo(SheetText(name).toUtf8().constData()); }

void RefreshSelectionElevation(DocState* settings)
{
    if (!settings || !gCurDocument)
        return;
    // The order matters: the state is emptied, the summary command goes through the layers with
    // settings as its argument, and then the controls show the result. Without the first step the
    // old selection's values would still be there when the gathering starts.
    ClearSelectionState40(settings, &settings->elevationSelectionState);
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(settings));
    UpdateSelectionState40Controls(&settings->elevationSelectionState);
}

void SheetAlert(const char* title, const char* message)
{
    // The texts are translated here and passed on as UTF-8, which ShowAlertBox expects. It runs
    // the box with exec, so this call returns after the user has closed the alert.
    AlertRequest request;
    request.message = SheetText(title).toStdString();
    request.informative = SheetText(message).toStdString();
    request.buttons = {SheetText("OK").toStdString()};
    request.sheet = true;
    gShellServices.Alert(request);
}

SheetController::SheetController(QWidget* parent, const char* nibName) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(nibName));
    setWindowModality(Qt::WindowModal);
    // Covers a sheet closed by Escape or its window frame, which goes through QDialog and not
    // through dismissSheet. Hiding the sheet does not set this deletion off.
    setAttribute(Qt::WA_DeleteOnClose);
}

void SheetController::attachButtons(QPushButton* ok, QPushButton* cancel)
{
    okButton_ = ok;
    cancelButton_ = cancel;
    connect(okButton_, &QPushButton::clicked, this, [this] { dismissSheet(kOKTag); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { dismissSheet(kCancelTag); });
}

void TagButtonGroup(QButtonGroup* group)
{
    // A button without the property gets the id 0, since an invalid QVariant converts to 0.
    for (QAbstractButton* button : group->buttons())
        group->setId(button, button->property("tag").toInt());
}

void TagComboItems(QComboBox* box, std::initializer_list<int> tags)
{
    int index = 0;
    for (const int tag : tags) {
        // Tags beyond the last item are dropped, and items beyond the last tag keep the data they
        // had.
        if (index < box->count())
            box->setItemData(index, tag);
        ++index;
    }
}

void SheetController::beginSheet()
{
    // The controls are filled before the sheet is visible. open() returns at once, so the caller
    // goes on while the sheet is up.
    initializeControlStates();
    open();
}

void SheetController::closeSheet()
{
    // Hides instead of calling close(), which with WA_DeleteOnClose would delete the sheet while
    // applySheet may still be running in it. A second call does nothing.
    if (isVisible())
        hide();
}

void SheetController::dismissSheet(int tag)
{
    if (dismissed_)
        return;
    // A refused value leaves before dismissed_ is set, so OK can be pressed again after a
    // correction. Cancel reads no fields, and neither does OK without a document.
    if (tag == kOKTag && gCurDocument && !takeTypedValues())
        return;
    // Set before applySheet, because an alert shown there runs its own event loop, in which a
    // second dismissal could arrive and apply the edit twice.
    dismissed_ = true;
    if (!closesLater_)
        closeSheet();
    DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    // Layers count only for sheets that need them; when the records are missing, OK closes the
    // sheet without applying.
    const bool records = settings && (!needsLayers() || gCurDocument->itsLayers);
    if (tag == kOKTag && records)
        applySheet(settings);
    // Closes a sheet that was kept up during applySheet by setClosesLater; for the others it is
    // already hidden.
    closeSheet();
    // Deferred because this runs inside the clicked signal of one of the sheet's own buttons,
    // which must outlive the signal.
    deleteLater();
}

// ---- typed values ----

namespace {

// The layout that holds the widget, searched from the top.
QLayout* LayoutHolding(QLayout* layout, QWidget* widget)
{
    // Also ends the recursion: an item that holds a widget or a spacer returns null from layout().
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* inner = LayoutHolding(layout->itemAt(i)->layout(), widget))
            return inner;
    }
    return nullptr;
}

// The label goes under the field in whatever layout holds it.
void PlaceUnder(QLineEdit* field, QLabel* label)
{
    QWidget* parent = field->parentWidget();
    QLayout* layout = parent ? LayoutHolding(parent->layout(), field) : nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(field, &row, &role);
        // Later rows move down, and the empty row label puts the message in the field's column.
        form->insertRow(row + 1, QString(), label);
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        box->insertWidget(box->indexOf(field) + 1, label);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
        // A new last row is used because a grid cannot insert one without moving its items. In a
        // grid of 4 rows, a field at row 1, column 2 gets its label at row 4, column 2, with the
        // same column span.
        grid->addWidget(label, grid->rowCount(), column, 1, columns);
    } else if (parent) {
        label->move(field->x(), field->geometry().bottom() + 2);
        label->resize(std::max(field->width(), label->sizeHint().width()), label->sizeHint().height());
    }
}

QString RangeText(TypedKind kind, double value)
{
    std::string text;
    if (kind == TypedKind::kLength)
        ConvertInchesToStr(static_cast<float>(value), &text);
    else if (kind == TypedKind::kAngle)
        ConvertAngleToStr(static_cast<float>(value), &text);
    // Plain numbers arrive here with no text, as does a value the converter left empty. Fifteen
    // digits keep 100000 from showing as 1e+05.
    if (text.empty())
        return QString::number(value, 'g', 15);
    return MacRomanToUnicode(text);
}

QString RefusalMessage(TypedKind kind, const TypedReading& reading, const QString& typed, double minimum,
                       double maximum)
{
    const bool whole = kind == TypedKind::kWholeNumber;
    switch (reading.refusal) {
    case TypedRefusal::kEmpty:
        return kind == TypedKind::kLength  ? SheetText("Type a length.")
               : kind == TypedKind::kAngle ? SheetText("Type an angle.")
                                           : SheetText("Type a number.");
    case TypedRefusal::kNotANumber:
        if (kind == TypedKind::kLength)
            return SheetText("\"%1\" is not a length. Type a number with ft, in, m, cm or mm.").arg(typed);
        if (kind == TypedKind::kAngle)
            return SheetText("\"%1\" is not an angle. Type degrees, with minutes after them if needed.").arg(typed);
        return SheetText("\"%1\" is not a number.").arg(typed);
    case TypedRefusal::kUnknownUnit: {
        const QString unit = MacRomanToUnicode(reading.unit);
        if (kind == TypedKind::kLength)
            return SheetText("\"%1\" is not a unit of length. Use ft, in, m, cm or mm.").arg(unit);
        if (kind == TypedKind::kAngle)
            return SheetText("\"%1\" is not a unit of angle. Type degrees.").arg(unit);
        return SheetText("\"%1\" is not understood here. Type the number alone.").arg(unit);
    }
    case TypedRefusal::kNotWhole:
        return SheetText("Type a whole number.");
    // Both leave the switch for the range sentence below, such as "Type a whole number from 1 to
    // 100."
    case TypedRefusal::kOutOfRange:
    case TypedRefusal::kNone:
        break;
    }
    const QString from = RangeText(kind, minimum);
    const QString to = RangeText(kind, maximum);
    if (kind == TypedKind::kLength)
        return SheetText("Type a length from %1 to %2.").arg(from, to);
    if (kind == TypedKind::kAngle)
        return SheetText("Type an angle from %1 to %2.").arg(from, to);
    return (whole ? SheetText("Type a whole number from %1 to %2.") : SheetText("Type a number from %1 to %2."))
        .arg(from, to);
}

}  // namespace

void ShowFieldMessage(QLineEdit* field, const QString& message)
{
    if (!field)
        return;
    QWidget* parent = field->parentWidget();
    const QString name = field->objectName() + QStringLiteral("Message");
    // The label is found again by its name, so repeated refusals of one field reuse a single
    // label.
    auto* label = parent ? parent->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly) : nullptr;
    if (!label) {
        label = new QLabel(parent);
        label->setObjectName(name);
        label->setWordWrap(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0xB0, 0x10, 0x10));
        label->setPalette(palette);
        PlaceUnder(field, label);
        // Connected once, when the label is made. textEdited fires for the user's typing but not
        // for setText, so a text set by code leaves the message up.
        QObject::connect(field, &QLineEdit::textEdited, label, &QLabel::hide);
    }
    label->setText(message);
    label->show();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

QString CheckTypedValue(const QLineEdit* field, TypedKind kind, double minimum, double maximum, double* value)
{
    const std::string text = field ? UnicodeToMacRoman(field->text()) : std::string();
    TypedReading reading;
    switch (kind) {
    case TypedKind::kLength: reading = ReadTypedLength(text, minimum, maximum); break;
    case TypedKind::kAngle: reading = ReadTypedAngle(text, minimum, maximum); break;
    case TypedKind::kNumber: reading = ReadTypedNumber(text, minimum, maximum, false); break;
    case TypedKind::kWholeNumber: reading = ReadTypedNumber(text, minimum, maximum, true); break;
    }
    // *value is written only on success; after a refusal the caller's variable is unchanged.
    if (reading.value) {
        if (value)
            *value = *reading.value;
        return {};
    }
    return RefusalMessage(kind, reading, MacRomanToUnicode(text).trimmed(), minimum, maximum);
}

std::optional<double> TakeTypedValue(QLineEdit* field, TypedKind kind, double minimum, double maximum)
{
    if (!field)
        return std::nullopt;
    double value = 0.0;
    const QString refusal = CheckTypedValue(field, kind, minimum, maximum, &value);
    if (refusal.isEmpty()) {
        // Removes a message left from an earlier refusal when the text was since corrected by
        // code, which does not fire textEdited.
        if (QWidget* parent = field->parentWidget()) {
            if (auto* label = parent->findChild<QLabel*>(field->objectName() + QStringLiteral("Message"),
                                                         Qt::FindDirectChildrenOnly))
                label->hide();
        }
        return value;
    }
    ShowFieldMessage(field, refusal);
    return std::nullopt;
}
