/*
 * Runs the panel that browses the content library: a pop-up picks a category tree, an outline
 * shows that tree, and a grid shows the entries of the selected category. The controls and trees
 * are built once by windowDidLoad, which the accessors of the controls call first. Selection and
 * expansion are kept as flags on the tree nodes, so the outline can be reset and restored from
 * them; applyingFlags_ mutes the outline's selection handler meanwhile. Searches fill a results
 * node inside a tree, and library notifications change the trees. After such a change the outline
 * is restored first, then loadCategoryItem fills the grid from its selection.
 */
#include "shell/inspectors/content_palette_controller.h"

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "platform/files.h"
#include "engine/openings3d/custom_trims.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/preferences.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/content_view.h"
#include "shell/library/entry_commands.h"
#include "shell/library/entry_info_sheets.h"
#include "shell/library/item_organizer.h"
#include "shell/library/library_notifications.h"
#include "shell/library/library_search.h"
#include "shell/library/plant_search_sheets.h"
#include "toollink/auxlet_link.h"

#include <algorithm>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The context must stay equal to the one in the QT_TRANSLATE_NOOP entries of kPages, or their
// titles would not be found in the translations.
QString Tr(const char* text) { return QCoreApplication::translate("ContentPaletteController", text); }

// The pop-up's pages in order; a separator follows Trim and Templates.
struct Page {
    // Untranslated; the macro in kPages only marks the text for extraction, and Tr looks it up
    // when the pop-up is filled.
    const char* title;
    // Kept as the data of the pop-up item and used as the index into trees_.
    int32_t tag;
    bool separatorAfter;
};
constexpr Page kPages[] = {
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Accessories"), kAccessoriesCategory, false},
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Colors"), kColorsCategory, false},
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Materials"), kMaterialsCategory, false},
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Trim"), kTrimCategory, true},
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Objects"), kObjectsCategory, false},
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Plants"), kPlantsCategory, false},
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Templates"), kTemplatesCategory, true},
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Custom Doors"), kCustomDoorsCategory, false},
    {QT_TRANSLATE_NOOP("ContentPaletteController", "Custom Windows"), kCustomWindowsCategory, false},
};

// Tells whether a tag can index trees_: 0 passes, -1 and kContentPageCount itself do not.
bool IsPage(int32_t page) { return page >= 0 && page < kContentPageCount; }

}  // namespace

// The default answer of ContentPanelPagesFor: each page of kPages in table order, with Materials
// shown first.
ContentPanelPages HostContentPanelPagesFor()
{
    ContentPanelPages all;
    for (const Page& page : kPages)
        all.pages.push_back(page.tag);
    all.first = kMaterialsCategory;
    return all;
}

// Constant-initialised, so it holds the host's list before any dynamic initialiser runs.
// windowDidLoad reads it a single time, so a replacement has to be in place before the panel is
// first loaded.
constinit Replaceable<ContentPanelPages()> ContentPanelPagesFor(&HostContentPanelPagesFor);

// The outline's data source: the tree of the page the pop-up shows.
class CategoryOutlineModel : public QAbstractItemModel {
public:
    // Shows another tree, or none for null. The reset makes the view drop its indexes, which hold
    // raw node pointers, and with them its selection and expansion;
    // expandActiveCategoryTreeAndSelect restores both from the node flags. Passing the same tree
    // again is a valid way to announce that it changed.
    void setTree(CategoryTree* tree)
    {
        beginResetModel();
        tree_ = tree;
        endResetModel();
    }
    CategoryTree* tree() const { return tree_; }

    // The node behind an index, null for an invalid one. The pointer is only good while the node
    // is in its tree, which is why a tree is detached before nodes are removed.
    static ContentCategoryItem* node(const QModelIndex& index)
    {
        return index.isValid() ? static_cast<ContentCategoryItem*>(index.internalPointer()) : nullptr;
    }

    // Finds the row by a linear search among the siblings, since a node does not carry its own
    // position. A null item, or a top node that is not in the shown tree, gives an invalid index.
    QModelIndex indexOf(ContentCategoryItem* item) const
    {
        if (!item || !tree_)
            return {};
        // A node without a parent item is a top node, so its siblings are the tree itself.
        const auto& siblings = item->parentItem() ? item->parentItem()->children() : *tree_;
        for (size_t row = 0; row < siblings.size(); ++row)
            if (siblings[row].get() == item)
                return createIndex(static_cast<int>(row), 0, item);
        return {};
    }

    // The view may ask for any row and column; one past the last child or any column but 0 gets an
    // invalid index instead of a read beyond the vector.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (!tree_ || column != 0 || row < 0)
            return {};
        const auto& children = parent.isValid() ? node(parent)->children() : *tree_;
        if (static_cast<size_t>(row) >= children.size())
            return {};
        return createIndex(row, 0, children[static_cast<size_t>(row)].get());
    }
    // For a top node parentItem() is null, which indexOf turns into the invalid index that stands
    // for the root.
    QModelIndex parent(const QModelIndex& child) const override
    {
        ContentCategoryItem* item = node(child);
        return item ? indexOf(item->parentItem()) : QModelIndex();
    }
    // With no tree the outline is empty. An invalid parent asks for the top nodes, any other for
    // the children of its node.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (!tree_)
            return 0;
        if (!parent.isValid())
            return static_cast<int>(tree_->size());
        return static_cast<int>(node(parent)->numberOfChildren());
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override { return rowCount(parent) > 0; }
    // Only the display text is served; decoration, font and other roles fall back to the view's
    // defaults.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        ContentCategoryItem* item = node(index);
        return item ? QString::fromStdString(TextOrEmpty(item->categoryName())) : QVariant();
    }

private:
    CategoryTree* tree_ = nullptr;
};

ContentPaletteController::ContentPaletteController()
    : ToolPaletteWindow(AppController::kContentLibrary, Tr("Content Library"))
{
    // Sized before its controls exist: the first run places the palettes
    // by their sizes before any is shown.
    window()->resize(250, 480);
}

ContentPaletteController::~ContentPaletteController() = default;

// Null when there is no application controller yet, or when its panel for this slot is missing or
// of another class, so callers must test the result.
ContentPaletteController* ContentPaletteController::sharedContentPaletteController()
{
    AppController* app = AppController::sharedAppController();
    return app ? dynamic_cast<ContentPaletteController*>(app->panel(AppController::kContentLibrary)) : nullptr;
}

// The controls are built before the base class shows the window, so it never appears empty.
void ContentPaletteController::show()
{
    windowDidLoad();
    ToolPaletteWindow::show();
}

void ContentPaletteController::setAutoSaveName() { ToolPaletteWindow::setAutoSaveName(); }

// Builds the controls, trees and connections on the first call and returns at once on later ones.
// The order matters: trees before the search result nodes are looked up in them, the pop-up before
// its page is selected, and the outline's model before its selection is connected.
void ContentPaletteController::windowDidLoad()
{
    if (loaded_)
        return;
    // Set before the building starts, because functions called further down, such as
    // selectedCategoryItem, call windowDidLoad themselves and would otherwise recurse without end.
    loaded_ = true;
    QWidget* panel = window();
    setAutoSaveName();

    categoryPopUpButton_ = new QComboBox(panel);
    categoryPopUpButton_->setObjectName(QStringLiteral("categoryPopUpButton"));
    actionsPopUpButton_ = new QToolButton(panel);
    actionsPopUpButton_->setObjectName(QStringLiteral("actionsPopUpButton"));
    actionsPopUpButton_->setPopupMode(QToolButton::InstantPopup);
    actionsPopUpButton_->setIcon(panel->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Stays disabled until updateActionsMenu has a menu to offer.
    actionsPopUpButton_->setEnabled(false);

    categoryOutlineView_ = new QTreeView;
    categoryOutlineView_->setObjectName(QStringLiteral("categoryOutlineView"));
    categoryOutlineView_->setHeaderHidden(true);
    categoryOutlineView_->setSelectionMode(QAbstractItemView::SingleSelection);
    categoryOutlineView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outlineModel_ = new CategoryOutlineModel;
    // A view does not take ownership of its model, so the panel is made its parent to delete it.
    outlineModel_->setParent(panel);
    categoryOutlineView_->setModel(outlineModel_);

    contentScroll_ = new QScrollArea;
    contentScroll_->setObjectName(QStringLiteral("contentScrollView"));
    contentScroll_->setBackgroundRole(QPalette::Base);
    contentView_ = new ContentView;
    contentView_->setObjectName(QStringLiteral("contentView"));
    contentView_->setDragSourceObject(this);
    contentScroll_->setWidget(contentView_);
    contentScroll_->setWidgetResizable(false);

    // A child of the scroll area and not of the grid, so it keeps its place over the viewport when
    // the grid scrolls.
    progressIndicator_ = new QProgressBar(contentScroll_);
    progressIndicator_->setObjectName(QStringLiteral("progressIndicator"));
    // A range from 0 to 0 makes the bar a busy indicator, as the number of steps is not known.
    progressIndicator_->setRange(0, 0);
    progressIndicator_->setTextVisible(false);
    progressIndicator_->setFixedSize(32, 12);
    progressIndicator_->hide();

    splitView_ = new QSplitter(Qt::Vertical);
    splitView_->setObjectName(QStringLiteral("splitView"));
    splitView_->addWidget(categoryOutlineView_);
    splitView_->addWidget(contentScroll_);
    // Only the grid has a stretch factor, so extra height goes to it and the outline keeps its
    // size.
    splitView_->setStretchFactor(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(categoryPopUpButton_, 1);
    top->addWidget(actionsPopUpButton_);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(splitView_, 1);

    // The trees, in this order.
    buildAccessoriesCategoryTree();
    buildColorCategoryTree();
    buildMaterialCategoryTree();
    buildObjectCategoryTree();
    buildPlantCategoryTree();
    buildTemplateCategoryTree();
    buildTrimCategoryTree();
    buildCustomDoorCategoryTree();
    buildCustomWindowCategoryTree();
    // Both pointers are borrowed from the trees and stay null when a tree has no such node;
    // releaseSearchResults then ends the search before it starts.
    objectSearchResultsItem_ = FindCategoryOfLibraryType(trees_[kObjectsCategory], kObjectSearchResultsLibrary);
    plantSearchResultsItem_ = FindCategoryOfLibraryType(trees_[kPlantsCategory], kPlantSearchResultsLibrary);

    categoryPopUpButton_->clear();
    // The offered list decides which pages appear and in what order; kPages only supplies title
    // and separator, and a tag it does not know is skipped.
    const ContentPanelPages offered = ContentPanelPagesFor();
    for (const int32_t tag : offered.pages) {
        const auto page = std::find_if(std::begin(kPages), std::end(kPages), [tag](const Page& p) { return p.tag == tag; });
        if (page == std::end(kPages))
            continue;
        categoryPopUpButton_->addItem(Tr(page->title), page->tag);
        // No separator after the last offered page, where it would divide nothing. Separators
        // count as items: with the host's full list Trim is item 3, the separator 4 and Objects 5,
        // so pages are found by findData and never by their place in kPages.
        if (page->separatorAfter && tag != offered.pages.back())
            categoryPopUpButton_->insertSeparator(categoryPopUpButton_->count());
    }
    applySavedSplitFrames();

    // activated comes only from the user's choice, not from setCurrentIndex, so code that switches
    // the page must call changeCategoryPopUpButton itself.
    QObject::connect(categoryPopUpButton_, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int) { changeCategoryPopUpButton(); });
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would be to the old one.
    QObject::connect(categoryOutlineView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this](const QItemSelection&, const QItemSelection& deselected) {
                         // While flags are being applied to the view, its signals must not write
                         // back to them or load the grid for each step.
                         if (applyingFlags_)
                             return;
                         // The flag of the node that loses the selection is cleared here, and
                         // outlineViewSelectionDidChange sets that of the new one, so the choice
                         // survives a switch to another page and back.
                         for (const QModelIndex& index : deselected.indexes())
                             if (ContentCategoryItem* item = CategoryOutlineModel::node(index))
                                 item->setSelected(false);
                         outlineViewSelectionDidChange();
                     });
    // The node remembers that the user opened it, so expandCategoryTree can open it again after
    // the model was reset.
    QObject::connect(categoryOutlineView_, &QTreeView::expanded, this, [](const QModelIndex& index) {
        if (ContentCategoryItem* item = CategoryOutlineModel::node(index))
            item->setExpanded(true);
    });
    QObject::connect(categoryOutlineView_, &QTreeView::collapsed, this, [](const QModelIndex& index) {
        if (ContentCategoryItem* item = CategoryOutlineModel::node(index))
            item->setExpanded(false);
    });

    registerAllContentObservers();

    // A first page out of range falls back to Materials, as trees_ is indexed with it just below.
    const int32_t first = IsPage(offered.first) ? offered.first : kMaterialsCategory;
    // This sets off no handler, so the page number, the outline's tree and the grid are brought in
    // step by hand. expandActiveCategoryTreeAndSelect reads the page from the pop-up, which must
    // therefore be set before it.
    categoryPopUpButton_->setCurrentIndex(categoryPopUpButton_->findData(first));
    selectedCategory_ = first;
    outlineModel_->setTree(&trees_[static_cast<size_t>(first)]);
    expandActiveCategoryTreeAndSelect();
    loadCategoryItem(selectedCategoryItem());
}

// Restores the split between outline and grid. Both frames must be stored as text and be readable,
// otherwise the default split stays.
void ContentPaletteController::applySavedSplitFrames()
{
    const QSettings settings;
    const QVariant category = settings.value(QLatin1String(QDVCategoryPanelFrameKey));
    const QVariant content = settings.value(QLatin1String(QDVContentPanelFrameKey));
    if (category.typeId() != QMetaType::QString || content.typeId() != QMetaType::QString)
        return;
    const std::optional<QRect> categoryFrame = RectFromText(category.toString());
    const std::optional<QRect> contentFrame = RectFromText(content.toString());
    if (!categoryFrame || !contentFrame)
        return;
    // The split view places its panes: their heights carry the frames.
    splitView_->setSizes({categoryFrame->height(), contentFrame->height()});
}

// Unlike the accessors of the controls, this does not build the panel: before loading there is no
// frame to report, and the caller gets nullopt.
std::optional<QRect> ContentPaletteController::categoryPanelFrame()
{
    return loaded_ ? std::optional<QRect>(categoryOutlineView_->geometry()) : std::nullopt;
}

std::optional<QRect> ContentPaletteController::contentPanelFrame()
{
    return loaded_ ? std::optional<QRect>(contentScroll_->geometry()) : std::nullopt;
}

void ContentPaletteController::buildAccessoriesCategoryTree() { BuildAccessoriesCategoryTree(trees_[kAccessoriesCategory]); }
void ContentPaletteController::buildColorCategoryTree() { BuildColorCategoryTree(trees_[kColorsCategory]); }
void ContentPaletteController::buildMaterialCategoryTree() { BuildMaterialCategoryTree(trees_[kMaterialsCategory]); }
void ContentPaletteController::buildObjectCategoryTree() { BuildObjectCategoryTree(trees_[kObjectsCategory]); }
void ContentPaletteController::buildPlantCategoryTree() { BuildPlantCategoryTree(trees_[kPlantsCategory]); }
void ContentPaletteController::buildTemplateCategoryTree() { BuildTemplateCategoryTree(trees_[kTemplatesCategory]); }
void ContentPaletteController::buildTrimCategoryTree() { BuildTrimCategoryTree(trees_[kTrimCategory]); }
void ContentPaletteController::buildCustomDoorCategoryTree() { BuildCustomDoorCategoryTree(trees_[kCustomDoorsCategory]); }
void ContentPaletteController::buildCustomWindowCategoryTree()
{
    BuildCustomWindowCategoryTree(trees_[kCustomWindowsCategory]);
}

// Builds the panel if needed, since the trees are filled there. The pointer refers to the panel's
// own tree; null for a page out of range.
CategoryTree* ContentPaletteController::categoryTree(int32_t page)
{
    windowDidLoad();
    return IsPage(page) ? &trees_[static_cast<size_t>(page)] : nullptr;
}

ContentView* ContentPaletteController::contentView()
{
    windowDidLoad();
    return contentView_;
}

QComboBox* ContentPaletteController::categoryPopUpButton()
{
    windowDidLoad();
    return categoryPopUpButton_;
}

QTreeView* ContentPaletteController::categoryOutlineView()
{
    windowDidLoad();
    return categoryOutlineView_;
}

QToolButton* ContentPaletteController::actionsPopUpButton()
{
    windowDidLoad();
    return actionsPopUpButton_;
}

QProgressBar* ContentPaletteController::progressIndicator()
{
    windowDidLoad();
    return progressIndicator_;
}

// The page last loaded into the outline. It is read from the member and not from the pop-up, so
// changeCategoryPopUpButton can compare the two.
int32_t ContentPaletteController::selectedCategory()
{
    windowDidLoad();
    return selectedCategory_;
}

// Follows the outline's selection and not the node flags, so it is null while the outline is
// detached or when the flagged node has no visible row.
ContentCategoryItem* ContentPaletteController::selectedCategoryItem()
{
    windowDidLoad();
    const QModelIndexList rows = categoryOutlineView_->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : CategoryOutlineModel::node(rows.front());
}

// Takes the entry from the category the grid shows, not from the outline. With 12 entries, index
// 11 gives the last one and 12 or more gives null. The pointer leads into the category's entry
// list, so it must not be kept across a reload.
const SymEntryInfo* ContentPaletteController::selectedSymEntry()
{
    windowDidLoad();
    ContentCategoryItem* source = contentView_->cacheSource();
    if (!source || source->selectionIndex() >= source->numberOfSymEntries())
        return nullptr;
    return source->symEntryAtIndex(source->selectionIndex());
}

// Brings outline and grid to the page the pop-up shows. Choosing the current page again does
// nothing, so its selection and scroll position stay.
void ContentPaletteController::changeCategoryPopUpButton()
{
    const int32_t tag = categoryPopUpButton_->currentData().toInt();
    if (tag == selectedCategory_)
        return;
    selectedCategory_ = tag;
    // The new tree comes with its own flags from the last visit, and the next call applies them.
    // If none is set, no category is selected and loadCategoryItem empties the grid.
    outlineModel_->setTree(IsPage(tag) ? &trees_[static_cast<size_t>(tag)] : nullptr);
    expandActiveCategoryTreeAndSelect();
    loadCategoryItem(selectedCategoryItem());
}

// Runs after the handler has cleared the flags of the deselected nodes, so the new selection ends
// up as the flagged one. With nothing selected the null item empties the grid.
void ContentPaletteController::outlineViewSelectionDidChange()
{
    ContentCategoryItem* item = selectedCategoryItem();
    if (item)
        item->setSelected(true);
    loadCategoryItem(item);
}

// Walks the tree from parent to child and carries the node flags over to the view. A parent is
// expanded before its children are visited, which the test for shown ancestors relies on. Each
// selection clears the one before, so if several visible nodes are flagged, the last in tree order
// stays selected.
void ContentPaletteController::expandCategoryTree(const CategoryTree& tree)
{
    for (const auto& node : tree) {
        const QModelIndex index = outlineModel_->indexOf(node.get());
        if (node->expanded())
            categoryOutlineView_->expand(index);
        // A flagged node under a collapsed ancestor has no row to select.
        if (node->selected()) {
            // One collapsed ancestor is enough to hide the node, so the whole chain up to the top
            // is tested.
            bool shown = true;
            for (ContentCategoryItem* up = node->parentItem(); up; up = up->parentItem())
                shown = shown && categoryOutlineView_->isExpanded(outlineModel_->indexOf(up));
            if (shown)
                categoryOutlineView_->selectionModel()->select(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // Also done below collapsed nodes, so that inner nodes regain their expansion for when the
        // user opens the outer one.
        expandCategoryTree(node->children());
    }
}

// Restores expansion and selection after the model was reset or flags were changed. The handler is
// muted, so the grid is not loaded here; callers that need it follow with
// loadCategoryItem(selectedCategoryItem()).
void ContentPaletteController::expandActiveCategoryTreeAndSelect()
{
    windowDidLoad();
    const int32_t tag = categoryPopUpButton_->currentData().toInt();
    if (IsPage(tag)) {
        applyingFlags_ = true;
        expandCategoryTree(trees_[static_cast<size_t>(tag)]);
        applyingFlags_ = false;
    }
    // Asked again from the view, as a flagged node may not have been selected, and then there is
    // nothing to scroll to.
    const QModelIndexList rows = categoryOutlineView_->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        categoryOutlineView_->scrollTo(rows.front());
}

// Reads the entries of the category anew and shows them in the grid. A null item empties the grid.
// It runs in one go without returning to the event loop, hence the immediate repaint before the
// work and the indicator's removal after it.
void ContentPaletteController::loadCategoryItem(ContentCategoryItem* item)
{
    if (!item) {
        contentView_->clearCacheAndRemoveSource();
        contentView_->rebuildPreviewCache();
        return;
    }
    // On the trim page the choice of category also sets the global flag: library types 12 and 13
    // give 1, other types 0. Items of other pages leave it as it was.
    if (item->categoryType() == kTrimCategory)
        gApplyTrimAsBase = item->libraryType() == 12 || item->libraryType() == 13 ? 1 : 0;
    contentView_->setFadeVisibleRect(true);
    // repaint draws at once, whereas update would wait for the event loop and the fading would
    // only be drawn after the work was done.
    contentView_->repaint();
    QWidget* viewport = contentScroll_->viewport();
    const QSize free = viewport->size() - progressIndicator_->size();
    // Centres the indicator over the viewport: with a viewport of 232 by 412 and an indicator of
    // 32 by 12, 200 by 400 is free and the offset is 100, 200. The viewport's corner is added
    // because the indicator is placed in the scroll area's coordinates.
    progressIndicator_->move(viewport->geometry().topLeft() + QPoint(free.width() / 2, free.height() / 2));
    progressIndicator_->show();
    progressIndicator_->raise();

    // The entry list is rebuilt before the grid takes the item as its source, so that the previews
    // are made from the new entries.
    ContentLibraryManager::sharedContentLibraryManager().rebuildSymEntryListForItem(*item);
    contentView_->invalidateCacheAndSetNewSource(item);
    contentView_->rebuildPreviewCache();

    progressIndicator_->hide();
    contentView_->setFadeVisibleRect(false);
    // Comes last, because the offer may depend on the selected entry, which is read from the
    // grid's new source.
    updateActionsMenu();
}

// Switches to the page and selects its first leaf category, going down from the selected node
// through the first child at each level. Without a selected node the page is shown and nothing
// more is done. The second argument is not used.
void ContentPaletteController::selectCategoryFirstSymEntry(int32_t page, bool)
{
    if (!IsPage(page))
        return;
    windowDidLoad();
    categoryPopUpButton_->setCurrentIndex(categoryPopUpButton_->findData(page));
    // setCurrentIndex does not emit activated, so the handler is called directly; it does nothing
    // when the page is already shown.
    changeCategoryPopUpButton();
    ContentCategoryItem* item = selectedCategoryItem();
    if (!item)
        return;
    while (item->numberOfChildren() > 0) {
        // Each node on the way is flagged as expanded, as the leaf has a row to select only when
        // its ancestors are open.
        item->setExpanded(true);
        item = item->childAtIndex(0);
    }
    item->setSelected(true);
    expandActiveCategoryTreeAndSelect();
    loadCategoryItem(selectedCategoryItem());
}

namespace {

// Library types of the plants page's two top nodes.
constexpr int16_t kBuiltInPlantsLibrary = 21;
constexpr int16_t kCustomPlantsLibrary = 22;

// The last top node of the tree with the library type; null when none.
ContentCategoryItem* LastTopNodeOfLibraryType(const CategoryTree& tree, int16_t libraryType)
{
    ContentCategoryItem* found = nullptr;
    for (const auto& node : tree)
        if (node->libraryType() == libraryType)
            found = node.get();
    return found;
}

// A node without a path never matches; letter case is ignored.
bool SameFolder(const ContentCategoryItem& node, const std::string& folder)
{
    return node.fullPath() && EqualsNoCase(*node.fullPath(), folder);
}

}  // namespace

// Makes a category the outline's selection and loads its entries, so that the caller can look
// through them afterwards. The caller must have flagged its ancestors as expanded.
void ContentPaletteController::selectLocatedCategory(ContentCategoryItem* category)
{
    ContentCategoryItem* shown = selectedCategoryItem();
    // The entries are already loaded, so the category is not read again.
    if (category == shown) {
        contentView_->update();
        contentView_->makeSelectedItemVisible();
        return;
    }
    // The old flag is cleared first; if it stayed and its node came later in tree order,
    // expandCategoryTree would end on the old category.
    if (shown)
        shown->setSelected(false);
    category->setSelected(true);
    expandActiveCategoryTreeAndSelect();
    loadCategoryItem(selectedCategoryItem());
}

// Shows the plants page and selects the entry a plant object was made from. Plants with their own
// picture are looked up by its path among the custom plants, others by texture number among the
// built-in ones. If no entry matches, the user gets an alert. An object without a first point is
// ignored silently.
void ContentPaletteController::locatePlantForObject(const Objex* object)
{
    if (!object || !object->firstPoint)
        return;
    windowDidLoad();
    const CategoryTree& plants = trees_[kPlantsCategory];
    ContentCategoryItem* builtIn = LastTopNodeOfLibraryType(plants, kBuiltInPlantsLibrary);
    ContentCategoryItem* custom = LastTopNodeOfLibraryType(plants, kCustomPlantsLibrary);
    if (!isVisible())
        show();
    // The page must be current before a category is selected, because
    // expandActiveCategoryTreeAndSelect works on the page in the pop-up. If plants are already
    // shown, the user's category is kept for now.
    if (selectedCategory_ != kPlantsCategory)
        selectCategoryFirstSymEntry(kPlantsCategory, false);

    bool found = false;
    // Without a custom plants node even an own picture plant takes this branch and is looked up by
    // its texture number.
    if (!custom || object->subtype != kOwnPicturePlantSubtype) {
        const int32_t id = object->firstPoint->leftTextureID;
        ContentCategoryItem* category = nullptr;
        for (size_t i = 0; builtIn && i < builtIn->numberOfChildren() && !category; ++i) {
            ContentCategoryItem* child = builtIn->childAtIndex(i);
            // Each category covers the numbers from its base up to, but not including, base plus
            // count: base 5000 with 120 textures takes 5000 to 5119. The sum is formed in 64 bits,
            // as a base near the top of the 32-bit range would overflow.
            if (id >= child->baseTextureID() &&
                static_cast<int64_t>(id) < int64_t{child->baseTextureID()} + child->textureCount())
                category = child;
        }
        if (category) {
            // The parent is opened first, so that the category has a row; selecting it then loads
            // its entries, which the loop below searches.
            builtIn->setExpanded(true);
            selectLocatedCategory(category);
            // By texture number: a missing picture file shifts the indexes
            // of the entries after it.
            for (size_t i = 0; i < category->numberOfSymEntries() && !found; ++i) {
                if (category->symEntryAtIndex(i)->textureID != id)
                    continue;
                category->setSelectionIndex(static_cast<uint32_t>(i));
                contentView_->update();
                contentView_->makeSelectedItemVisible();
                found = true;
            }
        }
    } else if (const char* image = static_cast<const char*>(object->typeData)) {
        // The folder is the text before the last slash: "Custom/Roses/red.png" gives
        // "Custom/Roses". A path without a slash gives an empty folder.
        const std::string path = image;
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        custom->setExpanded(true);
        ContentCategoryItem* category = nullptr;
        ContentCategoryItem* visited = nullptr;
        // Looks two levels deep. A child without children is compared itself; for one with
        // children only those are compared. The loop stops as soon as a category is found, so
        // visited is then either the category or its parent.
        for (size_t i = 0; i < custom->numberOfChildren() && !category; ++i) {
            visited = custom->childAtIndex(i);
            if (visited->numberOfChildren() == 0) {
                if (SameFolder(*visited, folder))
                    category = visited;
                continue;
            }
            for (size_t j = 0; j < visited->numberOfChildren() && !category; ++j)
                if (SameFolder(*visited->childAtIndex(j), folder))
                    category = visited->childAtIndex(j);
        }
        if (category) {
            // A category on the second level is visible only when its parent is open too; on the
            // first level visited is the category itself.
            if (visited != category)
                visited->setExpanded(true);
            category->setExpanded(true);
            selectLocatedCategory(category);
            // The entry must match by its full path, since the folder has only led to the
            // category. Entries without data are passed over.
            for (size_t i = 0; i < category->numberOfSymEntries(); ++i) {
                const SymEntryInfo* entry = category->symEntryAtIndex(i);
                if (entry->objectData && EqualsNoCase(*entry->objectData, path)) {
                    category->setSelectionIndex(static_cast<uint32_t>(i));
                    contentView_->update();
                    contentView_->makeSelectedItemVisible();
                    found = true;
                    break;
                }
            }
        }
    }
    // Reached without a hit when the category, the entry or the picture path is missing; the alert
    // covers these cases alike.
    if (found)
        return;
    AlertRequest alert;
    alert.message = Tr("Unable to locate the selected plant.").toStdString();
    alert.informative = Tr("The plant definition files might be missing or are damaged.").toStdString();
    alert.sheet = true;
    gShellServices.Alert(alert);
}

// Locks or frees the pop-up only; the outline and the grid stay usable.
void ContentPaletteController::setCategorySelectionAbility(bool enabled)
{
    windowDidLoad();
    categoryPopUpButton_->setEnabled(enabled);
}

// Redraws the previews from the entries already loaded; the folder is not read again as in
// loadCategoryItem.
void ContentPaletteController::refreshContentView()
{
    windowDidLoad();
    contentView_->rebuildPreviewCache();
}

// The default rule: pages other than Colors always offer actions. On the Colors page it takes a
// library type from 2 to 7 and a selected entry, so type 2 with an entry is offered, while type 8
// or no entry is not.
bool HostContentActionsOffered(int16_t categoryType, int16_t libraryType, bool entrySelected)
{
    return categoryType != kColorsCategory || (libraryType >= 2 && libraryType <= 7 && entrySelected);
}

// Asked anew at each updateActionsMenu, so a replacement takes effect when a category is next
// loaded.
constinit Replaceable<bool(int16_t, int16_t, bool)> ContentActionsOffered(&HostContentActionsOffered);

// Builds the actions menu for the selected category. Without a selected category the existing menu
// and the button's state are left alone.
void ContentPaletteController::updateActionsMenu()
{
    ContentCategoryItem* item = selectedCategoryItem();
    if (!item)
        return;
    const int16_t libraryType = item->libraryType();
    const bool offered = ContentActionsOffered(item->categoryType(), libraryType, selectedSymEntry() != nullptr);
    // The button lets go of the old menu before the menu is dropped, so it is not left with a
    // pointer to a deleted one.
    actionsPopUpButton_->setMenu(nullptr);
    actionsMenu_.reset();
    if (offered) {
        actionsMenu_.reset(ContextMenuFactory::contentActionMenuUsingTarget(this, item->categoryType(), libraryType,
                                                                            nullptr));
        QMenu* menu = actionsMenu_.get();
        for (QAction* action : menu->actions()) {
            // The factory stores the command's name as a property and its tag as the action's
            // data; performAction gets both. An action without a name is not connected.
            const QString name = action->property("action").toString();
            if (!name.isEmpty())
                QObject::connect(action, &QAction::triggered, this,
                                 [this, name, action] { performAction(name, action->data().toInt()); });
        }
        // The state is worked out each time the menu opens, as the selected entry and the current
        // document can change while the menu exists.
        QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isVisible())
                    action->setEnabled(validateMenuItem(action->data().toInt()));
        });
        actionsPopUpButton_->setMenu(menu);
    }
    actionsPopUpButton_->setEnabled(offered);
}

// Tells whether the command with this tag can be used now. Tags 12001 to 12008 and 12013 need a
// selected entry, 12009 to 12012 and 12014 one of a certain type, and tags not listed need an open
// document.
bool ContentPaletteController::validateMenuItem(int tag)
{
    const SymEntryInfo* entry = selectedSymEntry();
    switch (tag) {
    // Off while any colour dialog of the application is visible, the panel's own included.
    case 12000:
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QColorDialog*>(top) && top->isVisible())
                return false;
        return true;
    case 12001:
    case 12002:
    case 12003:
    case 12004:
    case 12005:
    case 12006:
    case 12007:
    case 12008:
    case 12013: return entry != nullptr;
    case 12009:
    case 12010: return entry && entry->type == kCustomMouldingEntry;
    case 12011:
    case 12012: return entry && entry->type == kCustomMaterialEntry;
    case 12014: return entry && entry->type == kUserPlantEntry;
    default: return gCurDocument != nullptr;
    }
}

// Gives the library type and page an organizer command works on: 12104 gives type 19 on the
// Objects page. The types do not follow the tags in step, as 12107 gives 26 and 12108 gives 25, so
// they are listed and not computed.
ContentPaletteController::OrganizerLibrary ContentPaletteController::organizerLibraryForTag(int tag)
{
    switch (tag) {
    case 12101: return {11, kMaterialsCategory};
    case 12102: return {13, kTrimCategory};
    case 12103: return {18, kObjectsCategory};
    case 12104: return {19, kObjectsCategory};
    case 12105: return {22, kPlantsCategory};
    case 12106: return {24, kTemplatesCategory};
    case 12107: return {26, kCustomWindowsCategory};
    case 12108: return {25, kCustomDoorsCategory};
    default: return {0, kAccessoriesCategory};  // 12100 and any other
    }
}

// ---- searches ----

namespace {

// A negative preference becomes 0. Cast directly to size_t, -1 would turn into the largest
// possible limit.
size_t SearchLimit() { return static_cast<size_t>(std::max(0, PreferenceInt(QDVMaxSearchResultsKey))); }

}  // namespace

// Prepares the results node for a new search; false means the tree has no such node and the search
// must not run.
bool ContentPaletteController::releaseSearchResults(ContentCategoryItem* results)
{
    windowDidLoad();
    if (!results)
        return false;
    // The grid may show the entries the search replaces.
    if (contentView_->cacheSource() == results)
        contentView_->clearCacheAndRemoveSource();
    return true;
}

// Brings finished results into view if their page is the one shown; otherwise they wait in their
// node and the page is not switched.
void ContentPaletteController::showSearchResults(ContentCategoryItem* results)
{
    categoryOutlineView_->viewport()->update();
    ContentCategoryItem* shown = selectedCategoryItem();
    // The node is already selected, so no selection change would refresh the grid; it is given the
    // source again, since releaseSearchResults took it away.
    if (shown == results) {
        contentView_->invalidateCacheAndSetNewSource(results);
        contentView_->rebuildPreviewCache();
        return;
    }
    if (results->categoryType() != selectedCategory_)
        return;
    if (shown)
        shown->setSelected(false);
    results->setSelected(true);
    expandActiveCategoryTreeAndSelect();
    loadCategoryItem(selectedCategoryItem());
}

// The three searches share one course: free the results node, let LibrarySearch fill it from the
// page's tree within the limit, then show it. Freeing first keeps the grid from holding entries
// that the search replaces.
void ContentPaletteController::searchObjectsUsingNameSearch2DLibSearch3DLib(const std::string& text, bool search2DLib,
                                                                            bool search3DLib)
{
    if (!releaseSearchResults(objectSearchResultsItem_))
        return;
    LibrarySearch(*objectSearchResultsItem_, SearchLimit())
        .searchObjectsUsingNameSearch2DLibSearch3DLib(text, trees_[kObjectsCategory], search2DLib, search3DLib);
    showSearchResults(objectSearchResultsItem_);
}

void ContentPaletteController::searchPlantsUsingNameFilterSearchOEMLibSearchUserLib(const std::string& text,
                                                                                    uint32_t filter, bool searchOEMLib,
                                                                                    bool searchUserLib)
{
    if (!releaseSearchResults(plantSearchResultsItem_))
        return;
    LibrarySearch(*plantSearchResultsItem_, SearchLimit())
        .searchPlantsUsingNameFilterSearchOEMLibSearchUserLib(text, filter, trees_[kPlantsCategory], searchOEMLib,
                                                              searchUserLib);
    showSearchResults(plantSearchResultsItem_);
}

void ContentPaletteController::
    searchPlantsUsingZoneFilterSunFilterSoilFilterWaterFilterPropagationFilterSearchOEMLibSearchUserLIB(
        uint32_t zone, uint32_t sun, uint32_t soil, uint32_t water, uint32_t propagation, bool searchOEMLib,
        bool searchUserLib)
{
    if (!releaseSearchResults(plantSearchResultsItem_))
        return;
    // The order of the values must match the members of PlantConditions, as they are all numbers
    // and the compiler would not notice a swap.
    const PlantConditions conditions{zone, sun, soil, water, propagation};
    LibrarySearch(*plantSearchResultsItem_, SearchLimit())
        .searchPlantsUsingConditionsSearchOEMLibSearchUserLib(conditions, trees_[kPlantsCategory], searchOEMLib,
                                                              searchUserLib);
    showSearchResults(plantSearchResultsItem_);
}

// ---- notifications ----

void ContentPaletteController::registerAllContentObservers()
{
    // A second listener would handle each notification twice, so only the first call creates one.
    if (listener_)
        return;
    listener_ = std::make_unique<AuxletNotificationListener>(
        [this](const AuxletNotification& note) { receiveLibraryNotification(note.name, note.userInfo); });
    listener_->listen();
}

// Hands a notification to its handler by name. Those from another session are dropped first, and
// unknown names are ignored.
void ContentPaletteController::receiveLibraryNotification(const QString& name, const QVariantMap& userInfo)
{
    if (!IsFromThisSession(userInfo))
        return;
    if (name == QLatin1String(kContentViewUpdated))
        contentViewUpdate(userInfo);
    else if (name == QLatin1String(kContentDNDUpdated))
        contentDNDUpdate(userInfo);
    else if (name == QLatin1String(kContentCategoryDeleted))
        contentCategoryDeleted(userInfo);
    else if (name == QLatin1String(kContentCategoryRenamed))
        contentCategoryRenamed(userInfo);
    else if (name == QLatin1String(kContentCategoryCreated))
        contentCategoryCreated(userInfo);
}

template <class Change>
bool ContentPaletteController::changeTree(int32_t page, const Change& change)
{
    // The page indexes trees_ directly, so callers must pass one in range. Only the shown page
    // needs its outline detached.
    const bool shown = page == selectedCategory_;
    if (shown) {
        applyingFlags_ = true;
        // The view's indexes point straight at nodes that the change may delete, so they are
        // dropped beforehand. The node flags survive, but the caller has to apply them again with
        // expandActiveCategoryTreeAndSelect.
        outlineModel_->setTree(nullptr);
    }
    const bool changed = change(trees_[static_cast<size_t>(page)]);
    if (shown) {
        outlineModel_->setTree(&trees_[static_cast<size_t>(page)]);
        applyingFlags_ = false;
    }
    return changed;
}

// For callers that change the shown tree themselves. It leaves the outline empty and its selection
// handler muted, so it must be followed by reloadCategoryOutline.
void ContentPaletteController::detachCategoryOutline()
{
    windowDidLoad();
    applyingFlags_ = true;
    outlineModel_->setTree(nullptr);
}

// Ends what detachCategoryOutline began: the tree is shown again and its flags applied. The grid
// is not loaded.
void ContentPaletteController::reloadCategoryOutline()
{
    windowDidLoad();
    if (CategoryTree* tree = categoryTree(selectedCategory_))
        outlineModel_->setTree(tree);
    applyingFlags_ = false;
    expandActiveCategoryTreeAndSelect();
}

void ContentPaletteController::contentViewUpdate(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> path =
        CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kShown);
    // Other categories need no work now, because loadCategoryItem reads a category's entries
    // whenever it is selected.
    if (selected && path && IsCategoryFolder(selected, *path))
        loadCategoryItem(selected);
}

void ContentPaletteController::contentDNDUpdate(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> source = CheckedLibraryPath(userInfo, AuxDictSourcePathKey, LibraryPathUse::kShown);
    const std::optional<std::string> target =
        CheckedLibraryPath(userInfo, AuxDictContentTargetPathKey, LibraryPathUse::kShown);
    // A move changes two folders, so the grid is reloaded when the selected category is either the
    // source or the target.
    if (selected && source && target && (IsCategoryFolder(selected, *source) || IsCategoryFolder(selected, *target)))
        loadCategoryItem(selected);
}

// Removes the category's nodes from the page's tree. If the selected category was among them, the
// tree's first top node is selected instead; if not, the old selection is restored after the
// outline's reset. A change on a page that is not shown needs no display work.
void ContentPaletteController::contentCategoryDeleted(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> path =
        CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kCategory);
    const std::optional<int16_t> page = CheckedLibraryPage(userInfo);
    if (!selected || !path || !page || *page == kColorsCategory)
        return;
    const std::string remembered = TextOrEmpty(selected->fullPath());
    // The grid must not keep a node that goes with the category.
    const bool selectedGoes = IsInCategoryFolder(selected, *path);
    // Done before the tree is changed, while the grid's source node still exists.
    if (selectedGoes && *page == selectedCategory_)
        contentView_->clearCacheAndRemoveSource();
    const bool changed = changeTree(*page, [&](CategoryTree& tree) {
        return DeleteCategoryWithPathTree(*path, tree, EveryMatchOnPage(*page));
    });
    // Nothing was removed, or the tree is not on display, so outline and grid need no reload.
    if (!changed || *page != selectedCategory_)
        return;
    CategoryTree& tree = trees_[static_cast<size_t>(*page)];
    if (!selectedGoes) {
        expandActiveCategoryTreeAndSelect();
        loadCategoryItem(selectedCategoryItem());
        return;
    }
    // An empty tree leaves nothing to select, and the last call then empties the grid.
    if (!tree.empty()) {
        tree.front()->setSelected(true);
        expandActiveCategoryTreeAndSelect();
    }
    loadCategoryItem(selectedCategoryItem());
}

void ContentPaletteController::contentCategoryRenamed(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> oldPath =
        CheckedLibraryPath(userInfo, AuxDictContentOldNameKey, LibraryPathUse::kCategory);
    const std::optional<std::string> newPath =
        CheckedLibraryPath(userInfo, AuxDictContentNewNameKey, LibraryPathUse::kCategory);
    const std::optional<int16_t> page = CheckedLibraryPage(userInfo);
    if (!selected || !oldPath || !newPath || !page || *page == kColorsCategory)
        return;
    // The nodes stay and only their paths change, so the flags still lead to the same selection
    // afterwards.
    const bool changed = changeTree(*page, [&](CategoryTree& tree) {
        return RenameCategoryWithOldPathToNewPathTree(*oldPath, *newPath, tree, EveryMatchOnPage(*page));
    });
    if (!changed)
        return;
    if (*page == selectedCategory_)
        expandActiveCategoryTreeAndSelect();
    loadCategoryItem(selectedCategoryItem());
}

void ContentPaletteController::contentCategoryCreated(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> path =
        CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kCategory);
    const std::optional<int16_t> page = CheckedLibraryPage(userInfo);
    const std::optional<int16_t> libraryType = CheckedLibraryType(userInfo);
    if (!selected || !path || !page || !libraryType || *page == kColorsCategory)
        return;
    // Without a parent folder there is no place in the tree for the category, so the notification
    // is ignored.
    const std::string parentPath = ParentFolderOf(*path);
    if (parentPath.empty())
        return;
    // A notification that comes twice adds nothing twice.
    if (FindCategoryWithPath(trees_[static_cast<size_t>(*page)], *path))
        return;
    bool foundParent = false;
    changeTree(*page, [&](CategoryTree& tree) {
        foundParent = CreateCategoryWithPathParentPathTree(*path, parentPath, tree, EveryMatchOnPage(*page));
        // No node stands for the parent folder, so the category becomes a top node at the end of
        // the tree, named after the last part of its path.
        if (!foundParent) {
            const std::string name = LastComponentOf(*path);
            tree.push_back(
                std::make_unique<ContentCategoryItem>(name.c_str(), path->c_str(), nullptr, *page, *libraryType));
        }
        return true;
    });
    if (*page == selectedCategory_)
        expandActiveCategoryTreeAndSelect();
    // Exactly one child means that the selected category was a leaf until now, so its grid is
    // loaded again. The pointer is still good, because the change only adds nodes.
    if (foundParent && IsCategoryFolder(selected, parentPath) && selected->numberOfChildren() == 1)
        loadCategoryItem(selected);
}

// ---- entry commands ----

void ContentPaletteController::changeSymItemColor()
{
    const SymEntryInfo* entry = selectedSymEntry();
    if (!entry)
        return;
    // Created at the first use and kept; later calls show the same panel with another colour. It
    // has no buttons, as each change is stored at once by symItemColorChanged.
    if (!colorPanel_) {
        colorPanel_ = new QColorDialog(window());
        colorPanel_->setObjectName(QStringLiteral("colorPanel"));
        colorPanel_->setOption(QColorDialog::NoButtons, true);
        colorPanel_->setWindowModality(Qt::NonModal);
        QObject::connect(colorPanel_, &QColorDialog::currentColorChanged, this,
                         [this](const QColor& color) { symItemColorChanged(color); });
    }
    // Setting the start colour would emit currentColorChanged and store the entry's own colour
    // again as if the user had chosen it.
    const QSignalBlocker quiet(colorPanel_);
    // The entry's components run from 0 to 255 and Qt takes 0 to 1, so 51 becomes 0.2.
    colorPanel_->setCurrentColor(QColor::fromRgbF(entry->textureColor.red / 255.0f, entry->textureColor.green / 255.0f,
                                                  entry->textureColor.blue / 255.0f, 1.0f));
    colorPanel_->show();
    colorPanel_->raise();
    colorPanel_->activateWindow();
}

// Looks up the entry anew at each change, as the panel stays open while the user selects others;
// the colour goes to the entry selected now. The previews are rebuilt only when the colour was
// stored.
void ContentPaletteController::symItemColorChanged(const QColor& color)
{
    ContentCategoryItem* category = selectedCategoryItem();
    ContentCategoryItem* source = contentView_->cacheSource();
    if (!category || !source || source->selectionIndex() >= source->numberOfSymEntries())
        return;
    SymEntryInfo* entry = source->symEntryAtIndex(source->selectionIndex());
    const QColor rgb = color.toRgb();
    if (!StoreDocumentColor(*entry, category->libraryType(),
                            ColorBytesFromComponents(rgb.redF(), rgb.greenF(), rgb.blueF())))
        return;
    contentView_->rebuildPreviewCache();
}

namespace {

// The answer is taken as the position in the button list, so 0 means Delete; any other answer
// keeps the files.
bool ConfirmDelete(const QString& question)
{
    AlertRequest alert;
    alert.message = question.toStdString();
    alert.informative = Tr("This operation cannot be undone.").toStdString();
    alert.buttons = {Tr("Delete").toStdString(), Tr("Cancel").toStdString()};
    return gShellServices.Alert(alert) == 0;
}

}  // namespace

void ContentPaletteController::deleteObject()
{
    const SymEntryInfo* entry = selectedSymEntry();
    ContentCategoryItem* category = selectedCategoryItem();
    if (!entry || !entry->objectData || !entry->objectInfo || !category)
        return;
    const QString question = DeleteEntryQuestion(entry->type);
    // An empty question means that entries of this type are not deleted by this command.
    if (question.isEmpty() || !ConfirmDelete(question))
        return;
    DeleteEntryFiles(*entry);
    // Sent after the files are gone, so that a panel reloading the category does not list them
    // again. The grid is not touched here; contentViewUpdate does that.
    PostLibraryNotification(kContentViewUpdated, LibraryCategoryInfo(*category));
}

void ContentPaletteController::deleteMaterial()
{
    const SymEntryInfo* entry = selectedSymEntry();
    ContentCategoryItem* category = selectedCategoryItem();
    if (!entry || !entry->objectData || !entry->objectInfo || !category)
        return;
    if (!ConfirmDelete(DeleteEntryQuestion(kCustomMaterialEntry)))
        return;
    // The path is copied before the deletion, because the textures can be reloaded only after the
    // file is gone.
    const std::string image = *entry->objectData;
    SymEntryInfo files = *entry;
    files.type = kCustomMaterialEntry;  // accessories lie under the custom texture folder too
    DeleteEntryFiles(files);
    ReloadCustomTexturesIfUsed(image);
    PostLibraryNotification(kContentViewUpdated, LibraryCategoryInfo(*category));
}

// ---- the sheets of the actions menu ----

QWidget* ContentPaletteController::sheetParent() const { return window(); }

namespace {

// Copies the entry and the category's data, so a sheet does not depend on lists that may be
// rebuilt while it is open. Parts that are not selected stay unset.
SelectedLibraryEntry Selection(ContentPaletteController& panel)
{
    SelectedLibraryEntry selection;
    if (const SymEntryInfo* entry = panel.selectedSymEntry())
        selection.entry = *entry;
    if (const ContentCategoryItem* category = panel.selectedCategoryItem())
        selection.categoryInfo = LibraryCategoryInfo(*category);
    return selection;
}

}  // namespace

void ContentPaletteController::setObjectInfo()
{
    ObjectInfoController::newObjectInfoSheetForParent(sheetParent(), Selection(*this));
}

void ContentPaletteController::setMaterialInfo()
{
    MaterialInfoController::newMaterialInfoSheetForParent(sheetParent(), Selection(*this));
}

void ContentPaletteController::setPlantInfo()
{
    const SymEntryInfo* entry = selectedSymEntry();
    std::optional<SymEntryInfo> copy;
    if (entry)
        copy = *entry;
    const EntryText data = entry ? entry->objectData : std::nullopt;
    // The callback holds the entry's data by value and finds the entry again by it, as the
    // selection may have changed since the sheet opened. Without data nothing matches and the
    // panel stays as it is.
    PlantInfoController::newPlantInfoSheetForParent(sheetParent(), copy, [this, data](const std::string& name) {
        // The panel shows the new name, when the same entry is still selected.
        ContentCategoryItem* source = contentView_->cacheSource();
        if (!source || source->selectionIndex() >= source->numberOfSymEntries())
            return;
        SymEntryInfo* selected = source->symEntryAtIndex(source->selectionIndex());
        if (data && selected->objectData && EqualsNoCase(*selected->objectData, *data)) {
            selected->objectDescription = name;
            contentView_->update();
        }
    });
}

void ContentPaletteController::findObjectByName()
{
    FindObjectByNameController::newFindObjectByNameSheetForParent(
        sheetParent(), [this](const std::string& text, bool search2D, bool search3D) {
            searchObjectsUsingNameSearch2DLibSearch3DLib(text, search2D, search3D);
        });
}

void ContentPaletteController::findPlantByName()
{
    FindPlantByNameController::newFindPlantByNameSheetForParent(
        sheetParent(), [this](const std::string& text, uint32_t filter, bool builtIn, bool custom) {
            searchPlantsUsingNameFilterSearchOEMLibSearchUserLib(text, filter, builtIn, custom);
        });
}

void ContentPaletteController::showPlantFinder()
{
    PlantFinderController::sharedPlantFinderSheetForParent(
        sheetParent(), [this](uint32_t zone, uint32_t sun, uint32_t soil, uint32_t water, uint32_t propagation,
                              bool builtIn, bool custom) {
            searchPlantsUsingZoneFilterSunFilterSoilFilterWaterFilterPropagationFilterSearchOEMLibSearchUserLIB(
                zone, sun, soil, water, propagation, builtIn, custom);
        });
}

void ContentPaletteController::showPlantHardinessZones() { PlantZoneController::newPlantZoneSheetForParent(sheetParent()); }

void ContentPaletteController::showItemOrganizer(int tag)
{
    const OrganizerLibrary library = organizerLibraryForTag(tag);
    std::unique_ptr<ItemOrganizerController> organizer =
        ItemOrganizerController::newItemOrganizerControllerForLibraryTypeCategoryType(library.libraryType, library.page,
                                                                                       sheetParent());
    // Blocks until the organizer is closed; it is destroyed when this function returns.
    organizer->exec();
}

// Maps a menu action's name to its method. The names carry a trailing colon that is part of the
// comparison, and unknown names do nothing. The tag matters only for the organizer, where it
// chooses the library.
void ContentPaletteController::performAction(const QString& action, int tag)
{
    const std::string name = action.toStdString();
    if (name == "changeSymItemColor:")
        changeSymItemColor();
    else if (name == "deleteObject:")
        deleteObject();
    else if (name == "deleteMaterial:")
        deleteMaterial();
    else if (name == "setObjectInfo:")
        setObjectInfo();
    else if (name == "setMaterialInfo:")
        setMaterialInfo();
    else if (name == "setPlantInfo:")
        setPlantInfo();
    else if (name == "findObjectByName:")
        findObjectByName();
    else if (name == "findPlantByName:")
        findPlantByName();
    else if (name == "showPlantFinder:")
        showPlantFinder();
    else if (name == "showPlantHardinessZones:")
        showPlantHardinessZones();
    else if (name == "showItemOrganizer:")
        showItemOrganizer(tag);
}
