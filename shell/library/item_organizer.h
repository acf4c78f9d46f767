#pragma once
// The item organizer: a modal window in which the user arranges one user
// library on disk (its category folders on the left, the selected
// category's entries on the right). Every change is made to the files at
// once and announced to every running program; the organizer's own
// observers bring its tree in step, as those of any other open organizer.
//
// Files are never replaced: a move or rename whose target exists fails and
// is reported. Entries moved into a new first sub-category are moved only by
// the program that created it; the others update their trees.

#include "shell/library/category_trees.h"
#include "shell/library/library_sheet.h"

#include <QDialog>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <set>
#include <string>

class AuxletNotificationListener;
class QLabel;
class QProgressBar;
class QPushButton;
class ItemOrganizerController;

// The drag type of the organizer's table rows; the drag carries no data.
inline constexpr char ItemOrganizerDNDPboardType[] = "ItemOrganizerDNDPboardType";

// The outline, which takes drops of table rows onto a category.
class OrganizerOutlineView : public QTreeWidget {
public:
    explicit OrganizerOutlineView(ItemOrganizerController* owner);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ContentCategoryItem* dropTarget(const QPoint& position);
    ItemOrganizerController* owner_;
};

// The table, whose rows drag under ItemOrganizerDNDPboardType.
class OrganizerTableView : public QTableWidget {
public:
    OrganizerTableView();

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
};

class ItemOrganizerController : public QDialog {
public:
    // The caller runs the window (exec) and lets it go afterwards.
    static std::unique_ptr<ItemOrganizerController> newItemOrganizerControllerForLibraryTypeCategoryType(
        int16_t libraryType, int16_t categoryType, QWidget* parent = nullptr);
    ItemOrganizerController(int16_t libraryType, int16_t categoryType, QWidget* parent);
    ~ItemOrganizerController() override;

    int16_t libraryType() const { return libraryType_; }
    int16_t categoryType() const { return categoryType_; }
    CategoryTree& categoryTree() { return categoryTree_; }

    ContentCategoryItem* selectedCategoryEntry() const;
    // Selects the category's row (null: none) and loads it.
    void selectCategory(ContentCategoryItem* category);
    void rebuildSymListForSelectedEntry();
    void setButtonStates();
    void enableProgressIndicators(bool on);

    // ---- the buttons ----
    void newCategoryButtonChanged();
    void renameCategoryButtonChanged();
    void deleteCategoryButtonChanged();
    void deleteItemButtonChanged();
    // What they do once the user agreed.
    void deleteSelectedObjects();
    void deleteSelectedMaterials();
    void deleteObjectCategory();
    void deleteMaterialCategory();

    // ---- drops ----
    // Whether table rows may be dropped onto the category (onItem: onto the
    // row itself, not between rows).
    bool outlineViewValidateDrop(const ContentCategoryItem* target, bool onItem) const;
    // Moves the selected table rows' files into the target's folder; always
    // answers true (failures are reported by an alert).
    bool outlineViewAcceptDrop(ContentCategoryItem* target);

    // ---- observers ----
    void registerAllOrganizerObservers();
    void unregisterAllOrganizerObservers();
    void receiveNotification(const QString& name, const QVariantMap& userInfo);
    void organizerViewUpdate(const QVariantMap& userInfo);
    void organizerDNDUpdate(const QVariantMap& userInfo);
    void organizerCategoryDeleted(const QVariantMap& userInfo);
    void organizerCategoryRenamed(const QVariantMap& userInfo);
    void organizerCategoryCreated(const QVariantMap& userInfo);
    // A category folder this program has just created: only here are the
    // parent's entries moved into it when its notification comes back.
    void noteCategoryCreatedHere(const std::string& path) { createdHere_.insert(path); }

    // The entry's file paths as this library keeps them.
    std::optional<std::string> entryFilePath(const SymEntryInfo& entry, const EntryText& path) const;

    QPushButton* newCategoryButton;
    QPushButton* deleteCategoryButton;
    QPushButton* renameCategoryButton;
    QPushButton* deleteItemButton;
    OrganizerOutlineView* categoryOutlineView;
    OrganizerTableView* itemTableView;
    QProgressBar* progressIndicator;
    QLabel* progressLabel;

    // The alerts the organizer shows; the default shows a message box. A
    // test answers them itself. The answer is the index of the button.
    std::function<int(const QString& message, const QString& informative, const QStringList& buttons)> alert;

private:
    void awakeFromNib();
    void reloadOutline();
    void reloadTable();
    void categorySelectionChanged();
    bool isMaterialLibrary() const;
    // Whether any entry of the category uses a custom texture of the current
    // document (material libraries only).
    bool reloadTexturesFor(const std::vector<std::string>& dataPaths) const;
    void postCategoryInfo(const char* first, const char* second, const ContentCategoryItem& category);
    bool moveEntryInto(const SymEntryInfo& entry, const std::string& folder) const;

    int16_t libraryType_;
    int16_t categoryType_;
    CategoryTree categoryTree_;
    bool reloading_ = false;
    std::unique_ptr<AuxletNotificationListener> listener_;
    std::set<std::string> createdHere_;
};

// The sheets that ask for a category name, on the organizer's window.
class CategoryNameSheet : public LibrarySheet {
public:
    void controlTextDidChange();
    QDVTextField* categoryNameText;
    int16_t categoryType;
    int16_t libraryType;
    std::string path;

    // Whether a trimmed name may name a category of the library type.
    static bool IsValidCategoryName(const QString& name, int16_t libraryType);

protected:
    CategoryNameSheet(QWidget* parent, const char* nibName, const QString& confirmTitle, int16_t categoryType,
                      int16_t libraryType, std::string path);
    ItemOrganizerController* organizer() const;
    // The trimmed name when it may name a category; otherwise nothing, after
    // the invalid-name alert (none for an empty name). The sheet stays up.
    std::optional<QString> takeName();
};

class NewCategoryController : public CategoryNameSheet {
public:
    NewCategoryController(QWidget* parent, int16_t categoryType, int16_t libraryType, std::string path);
    static NewCategoryController* newNewCategorySheetForParentCategoryTypeLibraryTypePath(
        QWidget* parent, int16_t categoryType, int16_t libraryType, const std::string& path);
    QPushButton* createButton() const { return confirmButton(); }

protected:
    void confirmSheet() override;
};

class RenameCategoryController : public CategoryNameSheet {
public:
    RenameCategoryController(QWidget* parent, int16_t categoryType, int16_t libraryType, std::string path);
    static RenameCategoryController* newRenameCategorySheetForParentCategoryTypeLibraryTypePath(
        QWidget* parent, int16_t categoryType, int16_t libraryType, const std::string& path);
    QPushButton* renameButton() const { return confirmButton(); }

protected:
    void confirmSheet() override;
};
