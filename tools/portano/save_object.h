#pragma once
// Saving the design to the content library: the user names and describes it
// and picks a leaf category of the build's library (custom doors or custom
// windows); three files named after it go into that category's folder (the
// definition ".qtg", a 100 x 100 preview ".qpv", the info ".qti"), and every
// program's content panels are told that the category changed.
//
// Nothing half-made is left behind: all three files are made in memory
// before the first one is written, each replaces its old file whole or not at
// all, and a failure is named in an alert; the window then stays open,
// nothing is posted and the document stays changed. Without a preview wall
// there is no definition to write, and the save says so.
//
// Only the full build has it (the window is the shell's kind).

#include <QDialog>
#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ContentCategoryItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class SaveObjectController : public QDialog {
public:
    // The window, made with its category tree afresh on first use.
    static SaveObjectController* sharedSaveObjectController();
    // The window made last, or null.
    static SaveObjectController* existingSaveObjectController();
    // Forgets the window, so that the next use loads the tree afresh.
    void windowWillClose();

    // A leaf category chosen, a name that is not blank, and something drawn
    // on the current floor to save.
    bool shouldEnableSaveButton() const;
    // Checks the name (and asks before replacing an entry) and saves; the
    // window then ends with 1. A refused name or a failed save keeps it open.
    void saveButtonChanged();
    void cancelButtonChanged();

    // The category chosen, or null.
    ContentCategoryItem* selectedCategory() const;
    const std::vector<std::unique_ptr<ContentCategoryItem>>& categoryTree() const { return categoryTree_; }

    // The three files' contents for the design as it stands, named `name`.
    // Nothing for the definition without a preview wall, nothing for the
    // preview without a picture of the 3D view.
    static std::optional<std::string> objectFileContents();
    static std::optional<std::string> previewFileContents();
    static std::optional<std::string> descriptorFileContents(const std::string& name, const std::string& description);

    QTreeWidget* categoryOutlineView() const { return categoryOutlineView_; }
    QLineEdit* objectNameText() const { return objectNameText_; }
    QLineEdit* objectDescText() const { return objectDescText_; }
    QPushButton* saveButton() const { return saveButton_; }

    ~SaveObjectController() override;

private:
    explicit SaveObjectController(QWidget* parent);
    void addCategoryItems(QTreeWidgetItem* parent, const ContentCategoryItem& node);
    void updateSaveButton();
    // Writes the three files; false (after its alert) when one failed.
    bool saveDesign(const QString& name, const QString& description, const ContentCategoryItem& category);

    std::vector<std::unique_ptr<ContentCategoryItem>> categoryTree_;
    QTreeWidget* categoryOutlineView_ = nullptr;
    QLabel* selectCategoryLabel_ = nullptr;
    QLabel* objectNameLabel_ = nullptr;
    QLabel* objectDescLabel_ = nullptr;
    QLineEdit* objectNameText_ = nullptr;
    QLineEdit* objectDescText_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

// The design name refused in a library entry's file name: it holds one of
// \ / : * " < > |.
bool IsInvalidDesignName(const QString& name);

// Runs the save window, window-modal on the main window; after a save with
// `terminate` the document counts as unchanged and the tool is asked to quit.
// Whether the design was saved.
bool SaveObjectToLibraryAndTerminate(bool terminate);
