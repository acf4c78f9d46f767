// The row views are widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/chambrino/room_entry.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "ui_RoomEntryView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace {

// One inch is 0.0254 m, so the factor is squared for an area.
constexpr double kSquareMetresPerSquareInch = 0.0254 * 0.0254;

QString LengthText(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return QString::fromStdString(text);
}

void SetTextColor(QLabel* label, const QColor& color)
{
    // Works on a copy of the label's palette, so its other colour roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

RoomEntry::RoomEntry(const QString& name, const QString& imageName, float* width, float* height, int16_t toolID)
{
    // Leaves the name, picture and tool number at their defaults too, not just the size.
    if (!width || !height)
        return;
    roomName_ = name;
    roomImage_ = QImage(QStringLiteral(":/chambrino/") + imageName);
    // Keeps the addresses, not the values, so both floats must outlive the entry.
    roomWidth_ = width;
    roomHeight_ = height;
    toolID_ = toolID;
}

QString RoomAreaText(float width, float height, int16_t unitSystem)
{
    // Rounded to whole units: 120 x 144 inches is 17280 square inches, shown as 120 ft² or, at
    // about 11.15, as 11 m².
    const double squareInches = static_cast<double>(width) * static_cast<double>(height);
    const QChar two(0x00B2);
    if (unitSystem == 4) {
        return QCoreApplication::translate("RoomEntryController", "Area: %1 m%2.")
            .arg(QString::number(squareInches * kSquareMetresPerSquareInch, 'f', 0), two);
    }
    return QCoreApplication::translate("RoomEntryController", "Area: %1 ft%2")
        .arg(QString::number(squareInches / 144.0, 'f', 0), two);
}

std::unique_ptr<RoomEntryController> RoomEntryController::newRoomEntryControllerUsingEntry(
    std::unique_ptr<RoomEntry> entry)
{
    if (!entry)
        return nullptr;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<RoomEntryController> controller(new RoomEntryController());
    controller->entryView_ = new QWidget();
    // The form is only a local list of pointers; the labels belong to the view and stay valid
    // after it is gone.
    Ui::RoomEntryView form;
    form.setupUi(controller->entryView_);
    controller->roomImageView = form.roomImageView;
    controller->roomNameText = form.roomNameText;
    controller->roomDimsText = form.roomDimsText;
    controller->roomAreaText = form.roomAreaText;
    // The back link must be set before the move, which leaves `entry` null. updateControls comes
    // last because it needs both the labels and the owner.
    entry->setRoomEntryController(controller.get());
    controller->setRoomOwner(std::move(entry));
    controller->updateControls();
    return controller;
}

// Deleting the view takes its labels along. A parent widget that holds the view must not be
// destroyed before the controller, since entryView_ is a plain pointer.
RoomEntryController::~RoomEntryController() { delete entryView_; }

void RoomEntryController::setRoomOwner(std::unique_ptr<RoomEntry> entry) { roomOwner_ = std::move(entry); }

void RoomEntryController::updateControls()
{
    if (!roomOwner_)
        return;
    roomNameText->setText(roomOwner_->roomName());
    roomImageView->setPixmap(QPixmap::fromImage(roomOwner_->roomImage()));
    const float width = roomOwner_->roomWidth();
    const float height = roomOwner_->roomHeight();
    roomDimsText->setText(QStringLiteral("%1 x %2").arg(LengthText(width), LengthText(height)));
    // Without a document the system is 3, which RoomAreaText shows in square feet.
    const int16_t system = gCurDocument && gCurDocument->itsDocState ? gCurDocument->itsDocState->unitSystem : 3;
    roomAreaText->setText(RoomAreaText(width, height, system));
}

void RoomEntryController::highlightEntryText(bool highlighted)
{
    // Read at each call, so the row follows a change of the application's colours.
    const QPalette palette = QApplication::palette();
    if (highlighted) {
        const QColor selected = palette.color(QPalette::HighlightedText);
        for (QLabel* label : {roomNameText, roomDimsText, roomAreaText})
            SetTextColor(label, selected);
        return;
    }
    SetTextColor(roomNameText, palette.color(QPalette::WindowText));
    // Size and area are set in a dark grey, one third of full brightness, to stand back behind the
    // name.
    const QColor grey = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f);
    SetTextColor(roomDimsText, grey);
    SetTextColor(roomAreaText, grey);
}

#endif  // DOMISTO_TOOL_FRAME
