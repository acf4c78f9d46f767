#pragma once
// The one pattern of the modal sheets: a window-modal dialog on a document
// window, made per use by a class method that does nothing without a parent,
// filled from the current document by initializeControlStates, and closed by
// dismissSheet from either button. Only OK (tag 1) applies, and only while
// the current document has its settings and layers. The sheet owns itself
// from creation to dismissal.
//
// Typed lengths and angles go through the engine's readers over a TextField
// (LineEditField), so they read and show as everywhere else in the program.
// On OK a sheet first takes its typed values through the checked readers: a
// refused text is named under its field and the sheet stays up unchanged.

#include "engine/model/typed_input.h"

#include <QDialog>

#include <initializer_list>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
struct DocState;

// A TextField over a line edit. Texts cross in the suite's 8-bit set.
class LineEditField : public TextField {
public:
    explicit LineEditField(QLineEdit* edit = nullptr) : edit_(edit) {}
    std::string Text() const override;
    void SetText(std::string_view text) override;
    // The leading whole number of the text, as a number field reads it.
    int32_t IntValue() const override;
    void SetIntValue(int32_t value) override;
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

class SheetController : public QDialog {
public:
    static constexpr int kOKTag = 1;
    static constexpr int kCancelTag = 0;

    // What both buttons send: closes the sheet, applies for OK with a
    // document that has its records, and lets the sheet go.
    void dismissSheet(int tag);

    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // Fills the controls and puts the sheet on its parent.
    void beginSheet();

protected:
    // Makes no layout: every sheet is laid out by its interface file.
    SheetController(QWidget* parent, const char* nibName);
    // Lays the sheet out by its interface file, whose OK and Cancel then send
    // dismissSheet with their tags.
    template <class Nib>
    void loadInterface(Nib& nib)
    {
        nib.setupUi(this);
        attachButtons(nib.okButton, nib.cancelButton);
    }

    virtual void initializeControlStates() {}
    // Reads the typed fields with TakeTypedValue before anything is applied;
    // false keeps the sheet up with the field's message.
    virtual bool takeTypedValues() { return true; }
    // The edit of OK; the sheet is closed already unless it closes later.
    virtual void applySheet(DocState* settings) = 0;
    // Sheets that also work without the current document's layers.
    virtual bool needsLayers() const { return true; }
    // Closes the sheet now (before an alert); the dismissal closes nothing more.
    void closeSheet();
    // Leaves the sheet up past the dismissal; the sheet closes itself.
    void setClosesLater(bool later) { closesLater_ = later; }

private:
    void attachButtons(QPushButton* ok, QPushButton* cancel);

    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool closesLater_ = false;
    bool dismissed_ = false;
};

// Interface files carry the tags of a matrix's cells as a "tag" property:
// each button of the group takes its tag as its id.
void TagButtonGroup(QButtonGroup* group);
// A pop-up's items from an interface file take their tags in order.
void TagComboItems(QComboBox* box, std::initializer_list<int> tags);

// What a typed field holds, for its checked reader and its messages.
enum class TypedKind { kLength, kAngle, kNumber, kWholeNumber };

// The value typed into the field (lengths in inches, angles in degrees),
// checked against the range. A refused text gets its reason under the field,
// which takes the focus, and nothing is returned.
std::optional<double> TakeTypedValue(QLineEdit* field, TypedKind kind, double minimum, double maximum);
// The same check without a message shown: the refusal's text, empty when the
// value was taken into *value.
QString CheckTypedValue(const QLineEdit* field, TypedKind kind, double minimum, double maximum, double* value);
// A message in a label under the field, named after it ("<field>Message");
// the next edit of the field hides it.
void ShowFieldMessage(QLineEdit* field, const QString& message);

// Makes a sheet for the parent and begins it; null without a parent.
template <class Sheet, class... Args>
Sheet* BeginSheetForParent(QWidget* parent, Args&&... args)
{
    if (!parent)
        return nullptr;
    auto* sheet = new Sheet(parent, std::forward<Args>(args)...);
    sheet->beginSheet();
    return sheet;
}

// The user-visible text of the sheets, looked up in the translations.
QString SheetText(const char* text);
// Stores the undo step under its translated name.
void StoreSheetUndo(const char* name);
// The selection's elevation gathered afresh and shown on the main window.
void RefreshSelectionElevation(DocState* settings);
// An alert sheet with one "OK" on the main document window.
void SheetAlert(const char* title, const char* message);
