// The panel comes with the inspectors (the full build).
#ifdef DOMISTO_WITH_PANES
#include "tools/portano/component_content.h"

#include "engine/model/library_pages.h"
#include "engine/model/support_folders.h"
#include "shell/core/app_controller.h"
#include "shell/library/category_trees.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/content_view.h"
#include "shell/library/library_notifications.h"
#include "shell/library/sym_entry.h"
#include "tools/portano/tool_builds.h"
#include "toollink/auxlet_link.h"

#include <cstring>

namespace {

// Narrows the shared content library panel to the one page the running build works with, custom
// doors or custom windows, and keeps that page's category tree in step with notices of changed
// folders. Each notice arrives as a map whose path, page and library type are checked before use;
// nodes are then found by exact folder path. Notices about contents rebuild the selected
// category's entry list and the grid, while those about categories edit the tree itself and reload
// the outline. Deleting and creating detach the outline before the tree changes, since it must not
// hold nodes that go.
bool IsDoorBuild() { return std::strcmp(CurrentComponentToolBuild().name, kPortanoBuild.name) == 0; }

int32_t BuildPage() { return IsDoorBuild() ? kCustomDoorsCategory : kCustomWindowsCategory; }

// Stands in as the builder for pages the tool does not show; it leaves the tree as it was given.
void NoCategoryTree(CategoryTree&) {}

// The match is on exact text: "/lib/Old" and "/lib/Old/" differ, and a node without a path matches
// nothing.
bool IsFolder(const ContentCategoryItem& node, const std::string& path)
{
    return node.fullPath() && *node.fullPath() == path;
}

// The list holding the first node (depth first) whose folder is the path,
// and its index there.
struct Found {
    // Null means not found; index has a meaning only when this is set, and only until that list is
    // changed.
    CategoryTree* list = nullptr;
    size_t index = 0;
};

Found FindExact(CategoryTree& tree, const std::string& path)
{
    for (size_t i = 0; i < tree.size(); ++i) {
        if (IsFolder(*tree[i], path))
            return {&tree, i};
        // A node's children are searched before its next sibling, and the first hit ends the
        // search.
        if (Found found = FindExact(tree[i]->mutableChildren(), path); found.list)
            return found;
    }
    return {};
}

// The tree keeps ownership; the pointer is good only until the node or one of its ancestors is
// erased.
ContentCategoryItem* FindNode(CategoryTree& tree, const std::string& path)
{
    const Found found = FindExact(tree, path);
    return found.list ? (*found.list)[found.index].get() : nullptr;
}

// Folder "/lib" and entry "Oak/a.dat" give "/lib/Oak/a.dat". If either is missing, the entry's
// text comes back as it was.
EntryText Joined(const std::optional<std::string>& folder, const EntryText& relative)
{
    if (!relative || !folder)
        return relative;
    return *folder + "/" + *relative;
}

}  // namespace

ContentPanelPages ComponentToolContentPanelPages()
{
    const int32_t page = BuildPage();
    return {{page}, page};
}

void InstallComponentToolContentTrees()
{
    for (auto* slot : {&BuildAccessoriesCategoryTree, &BuildColorCategoryTree, &BuildMaterialCategoryTree,
                       &BuildObjectCategoryTree, &BuildPlantCategoryTree, &BuildTemplateCategoryTree,
                       &BuildTrimCategoryTree})
        slot->Install(&NoCategoryTree);
    // Just one of the two custom builders is restored; the other gets the empty one, like the
    // seven above.
    if (IsDoorBuild()) {
        BuildCustomDoorCategoryTree.Restore();
        BuildCustomWindowCategoryTree.Install(&NoCategoryTree);
    } else {
        BuildCustomDoorCategoryTree.Install(&NoCategoryTree);
        BuildCustomWindowCategoryTree.Restore();
    }
}

std::optional<std::string> ComponentToolLibraryFolder()
{
    return IsDoorBuild() ? LocalDomainCustomDoorPath() : LocalDomainCustomWindowPath();
}

// Rebuilds the item's entry list with the rebuild that fits its page. False means no rebuild
// matched and the item was left alone.
bool RebuildForNotice(int16_t categoryType, int16_t libraryType, ContentCategoryItem& item)
{
    const ContentLibraryManager& manager = ContentLibraryManager::sharedContentLibraryManager();
    switch (categoryType) {
    case kAccessoriesCategory:
    case kMaterialsCategory: manager.rebuildCustomTextureSymEntryListForItem(item); return true;
    case kTrimCategory: manager.rebuildCustomTrimSymEntryListForItem(item); return true;
    case kObjectsCategory:
        // The objects page holds two kinds of list: library type 18 rebuilds the 2D one and 19 the
        // 3D one; other types do nothing and give false.
        if (libraryType == 18)
            manager.rebuild2DObjectSymEntryListForItem(item);
        else if (libraryType == 19)
            manager.rebuild3DObjectSymEntryListForItem(item);
        return libraryType == 18 || libraryType == 19;
    case kPlantsCategory: manager.rebuildCustomPlantSymEntryListForItem(item); return true;
    case kTemplatesCategory: manager.rebuildTemplateEntryListForItem(item); return true;
    case kCustomDoorsCategory: manager.rebuildCustomDoorSymEntryListForItem(item); return true;
    case kCustomWindowsCategory: manager.rebuildCustomWindowSymEntryListForItem(item); return true;
    default: return false;
    }
}

QByteArray ComponentToolEncodeSymEntry(const SymEntryInfo& entry)
{
    const std::optional<std::string> folder = ComponentToolLibraryFolder();
    // The paths are completed in a copy, so the caller's entry keeps its relative ones. Without a
    // library folder they are encoded unchanged.
    SymEntryInfo whole = entry;
    whole.objectPreview = Joined(folder, entry.objectPreview);
    whole.objectData = Joined(folder, entry.objectData);
    whole.objectInfo = Joined(folder, entry.objectInfo);
    return whole.encodeSymEntry();
}

std::unique_ptr<QMimeData> ComponentToolContentGridDragData(int16_t libraryType, const SymEntryInfo& entry)
{
    auto data = std::make_unique<QMimeData>();
    // Types 25 and 26 also offer the 2D format, but with no bytes in it; the encoded entry travels
    // in the 3D format.
    if (libraryType == 25 || libraryType == 26)
        data->setData(QLatin1String(kContent2DDragType), QByteArray());
    data->setData(QLatin1String(kContent3DDragType), ComponentToolEncodeSymEntry(entry));
    return data;
}

bool ComponentToolContentGridAppliesEntries(int16_t) { return false; }

bool ComponentToolPlantNameSearchAllowed(bool searchOEMLib, bool searchUserLib, int)
{
    // Searching needs at least one of the two libraries; the last argument is not used.
    return searchOEMLib || searchUserLib;
}

// ---- the panel ----

bool ComponentContentPaletteController::deleteCategoryWithPathTree(const std::string& path, CategoryTree& tree)
{
    const Found found = FindExact(tree, path);
    if (!found.list)
        return false;
    // Erasing destroys the node together with its children, so pointers into that branch must be
    // dropped before this call.
    found.list->erase(found.list->begin() + static_cast<std::ptrdiff_t>(found.index));
    return true;
}

// Returns false and adds nothing when the parent is not in the tree. The child takes its name from
// the last part of the path, and its category and library type from the parent.
bool ComponentContentPaletteController::createCategoryWithPathParentPathTree(const std::string& path,
                                                                             const std::string& parentPath,
                                                                             CategoryTree& tree)
{
    ContentCategoryItem* parent = FindNode(tree, parentPath);
    if (!parent)
        return false;
    const std::string name = LastComponentOf(path);
    parent->addChildWithNameFullPathParentCategoryTypeLibraryType(name.c_str(), path.c_str(), parent,
                                                                  parent->categoryType(), parent->libraryType());
    return true;
}

// Null tells the caller to ignore the notice, whether its page is unreadable or not this build's.
CategoryTree* ComponentContentPaletteController::noticeTree(const QVariantMap& userInfo)
{
    const std::optional<int16_t> page = CheckedLibraryPage(userInfo);
    // The other pages' trees were never built: nothing to change there.
    if (!page || *page != BuildPage())
        return nullptr;
    return categoryTree(*page);
}

// The entry list is rebuilt first, because the grid is then pointed at it. The grid is reset and
// refreshed even when the notice lacks a usable page or type.
void ComponentContentPaletteController::rebuildSelected(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<int16_t> page = CheckedLibraryPage(userInfo);
    const std::optional<int16_t> libraryType = CheckedLibraryType(userInfo);
    if (selected && page && libraryType)
        RebuildForNotice(*page, *libraryType, *selected);
    // The grid's slots follow the rebuilt list.
    contentView()->invalidateCacheAndSetNewSource(selected);
    refreshContentView();
}

void ComponentContentPaletteController::contentViewUpdate(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> path =
        CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kShown);
    if (!selected || !path || !CheckedLibraryPage(userInfo) || !CheckedLibraryType(userInfo))
        return;
    // Only the category now selected is rebuilt; a notice about another folder changes nothing
    // here.
    if (IsFolder(*selected, *path))
        rebuildSelected(userInfo);
}

void ComponentContentPaletteController::contentDNDUpdate(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> source = CheckedLibraryPath(userInfo, AuxDictSourcePathKey, LibraryPathUse::kShown);
    const std::optional<std::string> target =
        CheckedLibraryPath(userInfo, AuxDictContentTargetPathKey, LibraryPathUse::kShown);
    if (!selected || !source || !target || !CheckedLibraryPage(userInfo) || !CheckedLibraryType(userInfo))
        return;
    // A move touches two folders. Going from A to B, it counts when A or B is selected, but not
    // when C is.
    if (IsFolder(*selected, *source) || IsFolder(*selected, *target))
        rebuildSelected(userInfo);
}

void ComponentContentPaletteController::contentCategoryDeleted(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> path =
        CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kCategory);
    CategoryTree* tree = noticeTree(userInfo);
    if (!selected || !path || !tree)
        return;
    // Copied as text because the selected node may be destroyed below, and its pointer with it.
    const std::string remembered = TextOrEmpty(selected->fullPath());
    ContentCategoryItem* doomed = FindNode(*tree, *path);
    if (!doomed)
        return;
    // The grid must not keep a node that goes.
    for (const ContentCategoryItem* up = selected; up; up = up->parentItem())
        if (up == doomed)
            contentView()->clearCacheAndRemoveSource();
    detachCategoryOutline();
    deleteCategoryWithPathTree(*path, *tree);
    // The selection is found again by its path. If it went with the deleted folder, the first
    // top-level category takes its place; in an empty tree nothing is selected.
    ContentCategoryItem* keep = remembered != *path ? FindNode(*tree, remembered) : nullptr;
    if (!keep && !tree->empty())
        keep = tree->front().get();
    if (keep)
        keep->setSelected(true);
    reloadCategoryOutline();
    // Asked for again, since the pointer taken at the start may be gone.
    loadCategoryItem(selectedCategoryItem());
}

void ComponentContentPaletteController::contentCategoryRenamed(const QVariantMap& userInfo)
{
    const std::optional<std::string> oldPath =
        CheckedLibraryPath(userInfo, AuxDictContentOldNameKey, LibraryPathUse::kCategory);
    const std::optional<std::string> newPath =
        CheckedLibraryPath(userInfo, AuxDictContentNewNameKey, LibraryPathUse::kCategory);
    CategoryTree* tree = noticeTree(userInfo);
    if (!selectedCategoryItem() || !oldPath || !newPath || !tree || !CheckedLibraryType(userInfo))
        return;
    ContentCategoryItem* node = FindNode(*tree, *oldPath);
    if (!node)
        return;
    const std::string name = LastComponentOf(*newPath);
    // The node is changed in place, not replaced, so pointers to it and the selection stay good.
    node->setFullPath(newPath->c_str());
    node->setCategoryName(name.c_str());
    // Child paths are put together from the new folder: after "/lib/Old" becomes "/lib/New", child
    // "Red" gets "/lib/New/Red".
    for (const auto& child : node->children())
        child->setFullPath((*newPath + "/" + TextOrEmpty(child->categoryName())).c_str());
    // Both values may be read without a test: noticeTree has already required the page, and the
    // check above the library type. The paths must be renamed before this rebuild.
    if (ContentCategoryItem* selected = selectedCategoryItem())
        RebuildForNotice(*CheckedLibraryPage(userInfo), *CheckedLibraryType(userInfo), *selected);
    detachCategoryOutline();
    reloadCategoryOutline();
    contentView()->invalidateCacheAndSetNewSource(selectedCategoryItem());
    refreshContentView();
}

void ComponentContentPaletteController::contentCategoryCreated(const QVariantMap& userInfo)
{
    ContentCategoryItem* selected = selectedCategoryItem();
    const std::optional<std::string> path =
        CheckedLibraryPath(userInfo, AuxDictContentCatPathKey, LibraryPathUse::kCategory);
    const std::optional<int16_t> libraryType = CheckedLibraryType(userInfo);
    CategoryTree* tree = noticeTree(userInfo);
    if (!selected || !path || !libraryType || !tree)
        return;
    const std::string parentPath = ParentFolderOf(*path);
    // A path without a parent folder has no place in the tree and is ignored.
    if (parentPath.empty())
        return;
    // A notice that comes twice adds nothing twice.
    if (FindNode(*tree, *path))
        return;
    detachCategoryOutline();
    const bool foundParent = createCategoryWithPathParentPathTree(*path, parentPath, *tree);
    if (!foundParent) {
        const std::string name = LastComponentOf(*path);
        // With no parent in the tree the category goes to the top level, taking this build's page
        // and the notice's library type, as there is no parent to copy them from.
        tree->push_back(std::make_unique<ContentCategoryItem>(name.c_str(), path->c_str(), nullptr,
                                                              static_cast<int16_t>(BuildPage()), *libraryType));
    }
    reloadCategoryOutline();
    // Needed only when the selected category gets its first child: going from 0 to 1 rebuilds it,
    // from 1 to 2 does not.
    if (foundParent && IsFolder(*selected, parentPath) && selected->numberOfChildren() == 1)
        rebuildSelected(userInfo);
}

void RegisterComponentToolContentPanel()
{
    // Registering creates no panel; the maker returns a new controller, owned by the caller, each
    // time it is run.
    AppController::registerPanelMaker(AppController::kContentLibrary, []() -> std::unique_ptr<FloatingPanel> {
        return std::make_unique<ComponentContentPaletteController>();
    });
}
#endif
