#include "shell/core/sheet_controller.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "platform/mac_roman.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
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

int32_t LineEditField::IntValue() const
{
    if (!edit_)
        return 0;
    const std::string text = Text();
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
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
    ClearSelectionState40(settings, &settings->elevationSelectionState);
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(settings));
    UpdateSelectionState40Controls(&settings->elevationSelectionState);
}

void SheetAlert(const char* title, const char* message)
{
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
    for (QAbstractButton* button : group->buttons())
        group->setId(button, button->property("tag").toInt());
}

void TagComboItems(QComboBox* box, std::initializer_list<int> tags)
{
    int index = 0;
    for (const int tag : tags) {
        if (index < box->count())
            box->setItemData(index, tag);
        ++index;
    }
}

void SheetController::beginSheet()
{
    initializeControlStates();
    open();
}

void SheetController::closeSheet()
{
    if (isVisible())
        hide();
}

void SheetController::dismissSheet(int tag)
{
    if (dismissed_)
        return;
    dismissed_ = true;
    if (!closesLater_)
        closeSheet();
    DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    const bool records = settings && (!needsLayers() || gCurDocument->itsLayers);
    if (tag == kOKTag && records)
        applySheet(settings);
    closeSheet();
    deleteLater();
}
