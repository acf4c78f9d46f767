#pragma once
// The content panel: the floating window through which the user browses the
// content library (a pop-up of the nine pages, the outline of the shown
// page's category tree, the preview grid of the selected category and the
// page's actions pull-down) and through which the rest of the program learns
// the user's library choice. The trees are built once, when the window's
// controls are first needed (which may be before the panel is ever shown:
// the engine asks for the selected entry at any time); a category's entries
// are listed from disk each time it is shown.
//
// Each node keeps its own expanded and selected flags, so that a page shown
// again comes back as it was left.

#include "shell/core/content_panel.h"
#include "shell/core/tool_palettes.h"
#include "shell/library/category_trees.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <memory>

class ContentView;
class QComboBox;
class QMenu;
class QModelIndex;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeView;
class CategoryOutlineModel;

class ContentPaletteController : public ToolPaletteWindow, public ContentPanel {
public:
    ContentPaletteController();
    ~ContentPaletteController() override;

    // The delegate's panel; null without a delegate or with another panel.
    static ContentPaletteController* sharedContentPaletteController();

    // ---- ContentPanel ----
    int32_t selectedCategory() override;
    ContentCategoryItem* selectedCategoryItem() override;
    const SymEntryInfo* selectedSymEntry() override;
    void selectCategoryFirstSymEntry(int32_t page, bool firstSymEntry) override;
    void setCategorySelectionAbility(bool enabled) override;
    void refreshContentView() override;
    void locatePlantForObject(const Objex* object) override;

    // Shows the panel and sets the delegate's visibility flag for it.
    void show() override;
    void showWindow() { show(); }
    // Gives the window the frame name "ContentPanel" and restores the frame
    // stored under it.
    void setAutoSaveName() override;

    // Builds the controls and the trees, once; every other entry calls it.
    void windowDidLoad();
    // Re-applies the shown page's expansion and selection flags to the
    // outline and scrolls the selected row into view.
    void expandActiveCategoryTreeAndSelect();
    // The frames of the scroll views around the outline and the grid, as
    // the application stores them at quit.
    std::optional<QRect> categoryPanelFrame() override;
    std::optional<QRect> contentPanelFrame() override;

    // The pop-up's action: shows the page of its selected tag, unless that
    // page is shown already.
    void changeCategoryPopUpButton();
    // The actions pull-down gets the menu of the selected node's page, or
    // none and is disabled.
    void updateActionsMenu();
    // Whether an item of the actions menu (by its tag) can be chosen now.
    bool validateMenuItem(int tag);
    // The library an organizer item opens (tags 12100 to 12108); any other
    // tag, an untagged call included, opens the accessories.
    struct OrganizerLibrary {
        int16_t libraryType;
        int16_t page;
    };
    static OrganizerLibrary organizerLibraryForTag(int tag);

    // The tree of a page (0 to 8); null for any other number.
    CategoryTree* categoryTree(int32_t page);
    ContentCategoryItem* objectSearchResultsItem() const { return objectSearchResultsItem_; }
    ContentCategoryItem* plantSearchResultsItem() const { return plantSearchResultsItem_; }

    // The controls, for tests and the palettes.
    ContentView* contentView();
    QComboBox* categoryPopUpButton();
    QTreeView* categoryOutlineView();
    QToolButton* actionsPopUpButton();
    QProgressBar* progressIndicator();

    // The nine tree builders, each through its page's replaceable slot
    // (category_trees.h).
    void buildAccessoriesCategoryTree();
    void buildColorCategoryTree();
    void buildMaterialCategoryTree();
    void buildObjectCategoryTree();
    void buildPlantCategoryTree();
    void buildTemplateCategoryTree();
    void buildTrimCategoryTree();
    void buildCustomDoorCategoryTree();
    void buildCustomWindowCategoryTree();

private:
    void loadCategoryItem(ContentCategoryItem* item);
    // Makes the category the selected node of the shown page and loads it;
    // a category selected already only has its grid redrawn.
    void selectLocatedCategory(ContentCategoryItem* category);
    void applySavedSplitFrames();
    void expandCategoryTree(const CategoryTree& tree);
    void outlineViewSelectionDidChange();

    bool loaded_ = false;
    // Set while the flags are applied to the outline: those selection
    // changes are the panel's own, not the user's.
    bool applyingFlags_ = false;
    int32_t selectedCategory_ = 0;
    ContentCategoryItem* objectSearchResultsItem_ = nullptr;
    ContentCategoryItem* plantSearchResultsItem_ = nullptr;
    std::array<CategoryTree, kContentPageCount> trees_;
    ContentView* contentView_ = nullptr;
    QScrollArea* contentScroll_ = nullptr;
    QTreeView* categoryOutlineView_ = nullptr;
    CategoryOutlineModel* outlineModel_ = nullptr;
    QComboBox* categoryPopUpButton_ = nullptr;
    QToolButton* actionsPopUpButton_ = nullptr;
    QProgressBar* progressIndicator_ = nullptr;
    QSplitter* splitView_ = nullptr;
    std::unique_ptr<QMenu> actionsMenu_;
};
