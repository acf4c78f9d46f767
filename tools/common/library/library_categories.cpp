/*
 * Builds the content library's category trees from INI lists rather than from the folders on disk.
 * A library type is looked up in a fixed table to find its file, section and page; the listed
 * names then become nodes, and each node's own name is used as the section that lists its
 * children. One builder appends top-level nodes to a tree, the other hangs nodes under a given
 * parent, and they serve different library types. The install and restore functions switch these
 * builders, together with the tools' entry lists and action menu, in and out of the shell's slots.
 */
#include "tools/common/library/library_categories.h"

#include "engine/model/ini_files.h"
#include "engine/model/library_pages.h"
#include "engine/model/support_folders.h"
#include "shell/core/context_menu_factory.h"
#include "shell/inspectors/content_palette_controller.h"
#include "shell/library/content_library_manager.h"
#include "tools/common/library/library_entries.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Room for 249 characters and the terminator.
constexpr size_t kValueLength = 250;
constexpr const char* kMissing = "Done";

struct ListRow {
    int16_t libraryType;
    const char* file;
    const char* section;
    int16_t categoryType;
};
// Types 13 and 15 share one file, section and page, so their categories are the same.
constexpr ListRow kLists[] = {
    {0, "AccessoriesCat.ini", "Accessories", 0},   {9, "PaintCat.ini", "Paint", 1},
    {11, "CustomMaterialsCat.ini", "Custom Materials", 2}, {13, "TrimCat.ini", "Trim", 3},
    {15, "TrimCat.ini", "Trim", 3},                {18, "SymbolCat.ini", "Symbol", 4},
    {19, "ObjectCat.ini", "Object", 4},            {22, "PlantCat.ini", "Plant", 5},
    {24, "TemplateCat.ini", "Template", 6},        {25, "DoorCat.ini", "Door", 7},
    {26, "WindowCat.ini", "Window", 8},
};

// An absent key yields kMissing, so callers cannot tell it from a value that literally reads
// "Done".
std::string Value(const std::string& file, const std::string& section, const std::string& key)
{
    char value[kValueLength] = {};
    GetPrivateProfileString(section.c_str(), key.c_str(), kMissing, value, sizeof value, file.c_str());
    return value;
}

// A name that stays one folder inside the library folder.
bool IsPlainFolderName(const std::string& name)
{
    // An empty name would mean the library folder itself. Two dots anywhere are refused, so
    // "Old..New" is left out too.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

// Appending an absolute path would replace the folder altogether, so names read from a list must
// pass IsPlainFolderName first.
std::string Joined(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

// Calls `each` with every listed category's name in `section`, in order, to
// the first missing name; categories without their Directory key and names
// that leave the folder are passed over.
template <class Each>
void ForEachListed(const std::string& file, const std::string& section, Each each)
{
    // In section "Door" the keys are "1Door" with "1DoorDirectory", then "2Door" and so on. If
    // "2Door" is missing, "3Door" is not reached.
    for (int n = 1;; ++n) {
        const std::string key = std::to_string(n) + section;
        const std::string name = Value(file, section, key);
        if (name == kMissing)
            return;
        // Passing over a category does not end the list, and its number stays used: n is the
        // number in the key, not a count of accepted names.
        if (Value(file, section, key + "Directory") == kMissing || !IsPlainFolderName(name))
            continue;
        each(n, name);
    }
}

// Adds one level and does not recurse, which limits the tree to two levels. A node named "Oak"
// gets its children from section "Oak", keys "1Oak", "2Oak" and so on.
void AddListedChildren(const std::string& file, ContentCategoryItem& node, int16_t categoryType, int16_t libraryType)
{
    const std::string folder = node.fullPath().value_or(std::string());
    const std::string section = node.categoryName().value_or(std::string());
    ForEachListed(file, section, [&](int, const std::string& name) {
        node.addChildWithNameFullPathParentCategoryTypeLibraryType(name.c_str(), Joined(folder, name).c_str(), &node,
                                                                   categoryType, libraryType);
    });
}

// A type without a folder here makes ToolBuildLibraryOfTypeForMutableArray return with the list
// untouched.
OptionalPath TopLevelFolder(int16_t libraryType)
{
    switch (libraryType) {
    case 0: return LocalDomainAccessoriesPath();
    case 24: return LocalDomainTemplatePath();
    case 25: return LocalDomainCustomDoorPath();
    case 26: return LocalDomainCustomWindowPath();
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<CategoryListFile> CategoryListFileOfLibrary(int16_t libraryType)
{
    const OptionalPath shared = LocalDomainUserSharedPath();
    if (!shared)
        return std::nullopt;
    // The returned section points to a string literal in the table, so it stays valid after the
    // return.
    for (const ListRow& row : kLists)
        if (row.libraryType == libraryType)
            return CategoryListFile{Joined(Joined(*shared, kMakerFolder), row.file), row.section, row.categoryType};
    return std::nullopt;
}

void ToolBuildLibraryOfTypeForMutableArray(int16_t libraryType, CategoryTree& list)
{
    const OptionalPath folder = TopLevelFolder(libraryType);
    const std::optional<CategoryListFile> file = CategoryListFileOfLibrary(libraryType);
    if (!folder || !file)
        return;
    ForEachListed(file->path, file->section, [&](int n, const std::string& name) {
        auto node = std::make_unique<ContentCategoryItem>(name.c_str(), Joined(*folder, name).c_str(), nullptr,
                                                          file->categoryType, libraryType);
        // The mark belongs to key number 1 and does not move to a later category if that one is
        // passed over.
        if (n == 1)
            node->setSelected(true);
        // The children must be added before the move below, which leaves node empty.
        AddListedChildren(file->path, *node, file->categoryType, libraryType);
        list.push_back(std::move(node));
    });
}

void ToolBuildLibraryOfTypeForParent(int16_t libraryType, ContentCategoryItem& parent)
{
    // These types are top-level and are built by ToolBuildLibraryOfTypeForMutableArray, not under
    // a parent.
    if (libraryType == 0 || libraryType == 24 || libraryType == 25 || libraryType == 26)
        return;
    const std::optional<CategoryListFile> file = CategoryListFileOfLibrary(libraryType);
    if (!file)
        return;
    const OptionalPath folder =
        libraryType == 13 || libraryType == 15 ? LocalDomainCustomTrimPath() : parent.fullPath();
    if (!folder)
        return;
    ForEachListed(file->path, file->section, [&](int, const std::string& name) {
        // The returned reference is used at once, before another child is added to the parent.
        ContentCategoryItem& child = parent.addChildWithNameFullPathParentCategoryTypeLibraryType(
            name.c_str(), Joined(*folder, name).c_str(), &parent, file->categoryType, libraryType);
        AddListedChildren(file->path, child, file->categoryType, libraryType);
    });
}

// Every slot filled here needs its counterpart in RestoreToolLibraryCategories, or the tool's
// function would stay installed after a restore.
void InstallToolLibraryCategories()
{
    BuildLibraryOfTypeForParent.Install(&ToolBuildLibraryOfTypeForParent);
    BuildLibraryOfTypeForMutableArray.Install(&ToolBuildLibraryOfTypeForMutableArray);
    RebuildSymEntryListForItem.Install(&ToolRebuildSymEntryListForItem);
    ContentActionsOffered.Install(&ToolContentActionsOffered);
    ContentActionMenu.Install(&ToolContentActionMenu);
}

void RestoreToolLibraryCategories()
{
    BuildLibraryOfTypeForParent.Restore();
    BuildLibraryOfTypeForMutableArray.Restore();
    RebuildSymEntryListForItem.Restore();
    ContentActionsOffered.Restore();
    ContentActionMenu.Restore();
}
