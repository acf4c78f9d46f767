#pragma once
// The pattern of the content library's sheets: a window-modal dialog on the
// window that opened it, made per use and gone once dismissed. Both buttons
// send dismissSheet with their tag; only tag 1 confirms. A sheet that stays
// open after a refused confirmation says so with keepOpen().
//
// Library sheets work on a copy of what they show: the panel's trees may be
// rebuilt by a notification while a sheet is up.

#include "engine/model/typed_input.h"

#include <QDialog>
#include <QLineEdit>

#include <cstdint>

class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;

// A text field with an optional limit on its length, counted in 16-bit text
// units: an edit that would make the text longer than the limit is refused
// whole (a paste is not cut). It is also a TextField, so typed lengths are
// read and shown as everywhere else.
class QDVTextField : public QLineEdit, public TextField {
public:
    explicit QDVTextField(QWidget* parent = nullptr);

    // A negative limit is taken as 0, no limit.
    void setFieldLength(int32_t length);
    int32_t fieldLength() const { return fieldLength_; }
    // Whether the characters of a range (location -1: none) may be replaced
    // by the string.
    bool textViewShouldChangeTextInRangeReplacementString(qsizetype location, qsizetype length,
                                                          const QString& replacement) const;

    // ---- TextField, in ISO Latin-1 ----
    std::string Text() const override;
    void SetText(std::string_view text) override;
    int32_t IntValue() const override;
    void SetIntValue(int32_t value) override;

private:
    int32_t fieldLength_ = 0;
};

class LibrarySheet : public QDialog {
public:
    static constexpr int kConfirmTag = 1;

    void dismissSheet(int tag);
    QPushButton* confirmButton() const { return confirmButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    // Puts the sheet on its parent window.
    void beginSheet();

protected:
    LibrarySheet(QWidget* parent, const char* nibName, const QString& confirmTitle);
    // The confirmation's work; the sheet closes afterwards unless keepOpen
    // was called.
    virtual void confirmSheet() {}
    void keepOpen() { keepOpen_ = true; }
    // The rows above the buttons.
    QFormLayout* form() const { return form_; }
    // A progress text and indicator, hidden until a search or fill runs.
    void addProgress(const QString& text);
    void showProgress();
    void hideProgress();
    QLabel* progressText = nullptr;
    QProgressBar* progressIndicator = nullptr;

private:
    QFormLayout* form_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool keepOpen_ = false;
};

// The sheet, begun on the parent; null without a parent.
template <class Sheet, class... Args>
Sheet* BeginLibrarySheet(QWidget* parent, Args&&... args)
{
    if (!parent)
        return nullptr;
    auto* sheet = new Sheet(parent, std::forward<Args>(args)...);
    sheet->beginSheet();
    return sheet;
}

// The user-visible texts of the library's sheets.
QString LibrarySheetText(const char* text);
// A modal alert with one "OK".
void LibraryAlert(QWidget* parent, const QString& message, const QString& informative);
