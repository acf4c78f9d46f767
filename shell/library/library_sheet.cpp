/*
 * Builds the library's sheets and their length-limited text fields. A field's validator puts each
 * edit to the field itself, so the length rule lives in one place. Both buttons of a sheet run
 * dismissSheet, which calls the subclass's confirmSheet for the confirming tag and then closes,
 * unless keepOpen was called meanwhile. Subclasses add rows to the form, and those with long work
 * add a progress row that stays hidden until shown.
 */
#include "shell/library/library_sheet.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Refuses any edit that would make the text longer than the field's limit.
class FieldLengthValidator : public QValidator {
public:
    explicit FieldLengthValidator(QDVTextField* field) : QValidator(field), field_(field) {}
    State validate(QString& input, int&) const override
    {
        // The current length cancels out, leaving input.size() <= limit: with a limit of 5, an
        // input of 6 units is Invalid and QLineEdit drops the edit.
        const qsizetype length = field_->text().size();
        // The edit as a replacement of the whole text: the rule only needs
        // the lengths.
        return field_->textViewShouldChangeTextInRangeReplacementString(0, length, input) ? Acceptable : Invalid;
    }

private:
    QDVTextField* field_;
};

}  // namespace

QDVTextField::QDVTextField(QWidget* parent) : QLineEdit(parent) { setValidator(new FieldLengthValidator(this)); }

void QDVTextField::setFieldLength(int32_t length) { fieldLength_ = std::max(0, length); }

bool QDVTextField::textViewShouldChangeTextInRangeReplacementString(qsizetype location, qsizetype length,
                                                                    const QString& replacement) const
{
    if (location < 0)
        return false;
    if (fieldLength_ == 0)
        return true;
    // Equality passes: with a limit of 10 and 8 units present, replacing 2 by 4 gives 10 and is
    // allowed, by 5 gives 11 and is refused.
    return text().size() + replacement.size() - length <= fieldLength_;
}

std::string QDVTextField::Text() const { return text().toLatin1().toStdString(); }

void QDVTextField::SetText(std::string_view value)
{
    setText(QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
}

int32_t QDVTextField::IntValue() const
{
    // Reading stops at the first character that is no digit, so "12 in" gives 12 and an empty
    // field 0; 3000000000 is clamped to 2147483647.
    const long long value = std::strtoll(Text().c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void QDVTextField::SetIntValue(int32_t value) { setText(QString::number(value)); }

QString LibrarySheetText(const char* text) { return QCoreApplication::translate("LibrarySheets", text); }

void LibraryAlert(QWidget* parent, const QString& message, const QString& informative)
{
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("libraryAlert"));
    box.setInformativeText(informative);
    box.button(QMessageBox::Ok)->setText(LibrarySheetText("OK"));
    box.exec();
}

LibrarySheet::LibrarySheet(QWidget* parent, const char* nibName, const QString& confirmTitle) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(nibName));
    setWindowModality(Qt::WindowModal);
    // Closing deletes the sheet, so it has to be created with new and left alone once dismissed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);
    auto* buttons = new QDialogButtonBox;
    cancelButton_ = buttons->addButton(LibrarySheetText("Cancel"), QDialogButtonBox::RejectRole);
    confirmButton_ = buttons->addButton(confirmTitle, QDialogButtonBox::AcceptRole);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    confirmButton_->setObjectName(QStringLiteral("confirmButton"));
    confirmButton_->setDefault(true);
    layout->addWidget(buttons);
    connect(confirmButton_, &QPushButton::clicked, this, [this] { dismissSheet(kConfirmTag); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { dismissSheet(0); });
}

void LibrarySheet::beginSheet() { show(); }

void LibrarySheet::dismissSheet(int tag)
{
    // A refused confirmation leaves this true; without the reset a later Cancel would return early
    // and the sheet would stay up.
    keepOpen_ = false;
    if (tag == kConfirmTag)
        confirmSheet();
    if (keepOpen_)
        return;
    hideProgress();
    close();
}

void LibrarySheet::addProgress(const QString& text)
{
    progressText = new QLabel(text);
    progressText->setObjectName(QStringLiteral("progressText"));
    progressIndicator = new QProgressBar;
    progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    progressIndicator->setRange(0, 0);
    progressIndicator->setTextVisible(false);
    form_->addRow(progressText, progressIndicator);
    progressText->hide();
    progressIndicator->hide();
}

void LibrarySheet::showProgress()
{
    if (!progressText)
        return;
    progressText->show();
    progressIndicator->show();
    // Paints at once, because work that holds up the event loop would otherwise end before the
    // text appears.
    progressText->repaint();
}

void LibrarySheet::hideProgress()
{
    // dismissSheet comes here for sheets without a progress row too.
    if (!progressText)
        return;
    progressText->hide();
    progressIndicator->hide();
}
