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

#include "engine/model/replaceable.h"
#include "shell/core/content_panel.h"
#include "shell/core/tool_palettes.h"
#include "shell/library/category_trees.h"

#include <QRect>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include <string>

class AuxletNotificationListener;
class ContentView;
class QColor;
class QColorDialog;
class QComboBox;
class QMenu;
class QModelIndex;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeView;
class CategoryOutlineModel;

// Whether the action button offers its menu for the selected category (by
// its page and library type, and whether an entry is selected): the host's
// for every page but a colour category without a colour entry; a tool
// program varies it (shell/inspectors/slots.h).
bool HostContentActionsOffered(int16_t categoryType, int16_t libraryType, bool entrySelected);
extern Replaceable<bool(int16_t, int16_t, bool)> ContentActionsOffered;

// The pages the panel's pop-up offers, in order, and the page it opens on.
struct ContentPanelPages {
    std::vector<int32_t> pages;
    int32_t first = 0;
};
// The host's: all nine pages, opening on the materials. A slot: a tool's
// panel shows its own library only.
ContentPanelPages HostContentPanelPagesFor();
extern Replaceable<ContentPanelPages()> ContentPanelPagesFor;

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

    // ---- searches: fill the page's results node and show it ----
    void searchObjectsUsingNameSearch2DLibSearch3DLib(const std::string& text, bool search2DLib, bool search3DLib);
    void searchPlantsUsingNameFilterSearchOEMLibSearchUserLib(const std::string& text, uint32_t filter,
                                                              bool searchOEMLib, bool searchUserLib);
    void searchPlantsUsingZoneFilterSunFilterSoilFilterWaterFilterPropagationFilterSearchOEMLibSearchUserLIB(
        uint32_t zone, uint32_t sun, uint32_t soil, uint32_t water, uint32_t propagation, bool searchOEMLib,
        bool searchUserLib);

    // ---- library change notifications, this program's own included ----
    // Listens for the five content notifications for the rest of the run;
    // called when the window loads.
    void registerAllContentObservers();
    // One notification as the bus delivers it; the observers below take it
    // only from this session and with plain library paths.
    void receiveLibraryNotification(const QString& name, const QVariantMap& userInfo);
    // A tool's panel (a subclass) treats them its own way.
    virtual void contentViewUpdate(const QVariantMap& userInfo);
    virtual void contentDNDUpdate(const QVariantMap& userInfo);
    virtual void contentCategoryDeleted(const QVariantMap& userInfo);
    virtual void contentCategoryRenamed(const QVariantMap& userInfo);
    virtual void contentCategoryCreated(const QVariantMap& userInfo);

    // ---- entry commands ----
    // Opens the shared colour panel on the selected entry's colour; each
    // colour picked then goes to the document colour table.
    void changeSymItemColor();
    void symItemColorChanged(const QColor& color);
    // Ask, remove the selected entry's files and tell every panel.
    void deleteObject();
    void deleteMaterial();
    // The colour panel, made on first use; null before.
    QColorDialog* colorPanel() const { return colorPanel_; }

    // ---- the sheets of the actions menu ----
    void setObjectInfo();
    void setMaterialInfo();
    void setPlantInfo();
    void findObjectByName();
    void findPlantByName();
    void showPlantFinder();
    void showPlantHardinessZones();
    // Runs the organizer of the item's library modally.
    void showItemOrganizer(int tag);
    // An item of the actions menu: its action name and tag.
    void performAction(const QString& action, int tag);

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

protected:
    // Rebuilds the category's entries and shows them (none: an empty grid).
    void loadCategoryItem(ContentCategoryItem* item);
    // Around a change of the shown page's tree: the outline lets go of its
    // nodes, then shows the tree again with the nodes' flags.
    void detachCategoryOutline();
    void reloadCategoryOutline();

private:
    // Loads the panel and lets the grid go of the results node's entries;
    // false without the node.
    bool releaseSearchResults(ContentCategoryItem* results);
    void showSearchResults(ContentCategoryItem* results);
    // Runs a change of a page's tree; the outline is reset around it when
    // the page is shown, so that it never holds a node that is gone.
    template <class Change>
    bool changeTree(int32_t page, const Change& change);
    // The window the sheets go on.
    QWidget* sheetParent() const;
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
    std::unique_ptr<AuxletNotificationListener> listener_;
    QColorDialog* colorPanel_ = nullptr;
};
