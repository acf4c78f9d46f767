/*
 * Builds category nodes from library folders and fills a node's entries according to its library
 * type. Two host functions create the nodes; a third switches on a node's library type and calls
 * the matching builder. The manager's general build and rebuild methods reach these through
 * replaceable slots, so a program can substitute its own sources. User file kinds share one
 * routine driven by a small description of the kind, while colors, paints and numbered built-in
 * files have their own loops. Builders read their input from the node, so its type, path, texture
 * count and prefix must be set before a rebuild.
 */
#include "shell/library/content_library_manager.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/ini_files.h"
#include "engine/model/support_folders.h"
#include "platform/files.h"
#include "shell/library/folder_listing.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Looked up at each call rather than kept, so the text follows the translation installed when a
// list is rebuilt.
std::string NoDescription()
{
    return QCoreApplication::translate("ContentLibraryManager", "No description").toStdString();
}

// A missing key gives an empty string, which the callers use to choose a fallback. The buffer has
// one byte more than the longest field, for the terminator.
std::string ProfileText(const char* key, const std::string& path)
{
    char field[kLibraryFieldLength + 1] = {};
    GetPrivateProfileString("Description", key, "", field, sizeof field, path.c_str());
    return field;
}

std::string SingleNameDescription(const char* key, const std::string& infoPath)
{
    const std::string name = ProfileText(key, infoPath);
    return name.empty() ? NoDescription() : name;
}

// A path below a library folder without the folder and the separator after it.
std::string RelativeTo(const std::string& path, const std::optional<std::string>& folder)
{
    // A path outside the folder, or the folder itself, comes back whole. With folder "/lib/Doors",
    // "/lib/Doors/Oak/a.QTG" becomes "Oak/a.QTG".
    if (!folder || folder->empty() || path.size() <= folder->size() || path.compare(0, folder->size(), *folder) != 0)
        return path;
    size_t cut = folder->size();
    // Lets the folder be given with or without its final separator; both forms give the same
    // relative path.
    if (path[cut] == '/')
        ++cut;
    return path.substr(cut);
}

// How one folder kind finds its files and names its entries.
struct FileKind {
    // One match is enough, in any letter case. These include the dot, unlike the two companion
    // extensions below.
    std::vector<std::string_view> dataSuffixes;
    std::string_view infoExtension;
    std::string_view previewExtension;
    // When true, a file without a preview still gets an entry, with a null preview path; when
    // false it is skipped.
    bool previewOptional = false;
    const char* nameKey = nullptr;
    const char* descriptionKey = nullptr;  // null: a single-name kind
    int16_t entryType = 0;
    // Gives the folder that stored paths are made relative to. Null keeps the paths as the listing
    // gave them.
    OptionalPath (*relativeTo)() = nullptr;
};

// Shared by the builders of user files. The old entries go before the early return, so a node that
// has gained children, or has no path, ends up empty; its selection index is then left as it was.
void BuildFileKind(ContentCategoryItem& item, const FileKind& kind)
{
    item.removeAllSymEntries();
    if (item.numberOfChildren() > 0 || !item.fullPath())
        return;
    const FolderListing listing(*item.fullPath());
    const std::optional<std::string> base = kind.relativeTo ? kind.relativeTo() : std::nullopt;
    int32_t identifier = 0;
    for (const FolderListing::Entry& file : listing.entries()) {
        // Every suffix in use has four characters, so this demands at least one character before
        // it: "a.QTG" passes, ".QTG" does not.
        if (file.folder || file.name.size() <= 4)
            continue;
        if (std::none_of(kind.dataSuffixes.begin(), kind.dataSuffixes.end(),
                         [&](std::string_view suffix) { return EndsWithNoCase(file.name, suffix); }))
            continue;
        const std::optional<std::string> info = listing.companion(file.name, kind.infoExtension);
        const std::optional<std::string> preview = listing.companion(file.name, kind.previewExtension);
        // The information file is required for all kinds, since the description is read from it.
        if (!info || (!preview && !kind.previewOptional))
            continue;
        const std::string description =
            kind.descriptionKey ? ComposedDescription(ProfileText(kind.nameKey, *info), ProfileText(kind.descriptionKey, *info))
                                : SingleNameDescription(kind.nameKey, *info);
        // The node compares its remembered selection with this data path, so a changed base folder
        // or path form would stop the same file from being re-selected after a rebuild.
        const std::string data = RelativeTo(file.path, base);
        const std::string infoPath = RelativeTo(*info, base);
        // Kept in a local so that the pointer passed below stays valid for the call.
        const std::optional<std::string> previewPath =
            preview ? std::optional<std::string>(RelativeTo(*preview, base)) : std::nullopt;
        // The identifier rises just for accepted files, so entries are numbered 1, 2, 3 without
        // gaps however many files were skipped.
        item.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
            previewPath ? previewPath->c_str() : nullptr, infoPath.c_str(), data.c_str(), description.c_str(),
            ++identifier, kind.entryType);
    }
    // Has to follow the loop: the remembered path can be matched only once the new entries are in
    // place.
    item.synchronizeSelectionIndex();
}

// Types not listed, 0 among them, fall under accessories.
int16_t CategoryTypeOfLibrary(int16_t libraryType)
{
    switch (libraryType) {
    case 9: return kColorsCategory;
    case 11: return kMaterialsCategory;
    case 13:
    case 15: return kTrimCategory;
    case 18:
    case 19: return kObjectsCategory;
    case 22: return kPlantsCategory;
    case 24: return kTemplatesCategory;
    case 25: return kCustomDoorsCategory;
    case 26: return kCustomWindowsCategory;
    default: return kAccessoriesCategory;
    }
}

// Adds one level and does not recurse. The node must have a path, which is dereferenced unchecked,
// and must stay at its address, because the new children keep a pointer to it.
void AddSubFolders(ContentCategoryItem& node, int16_t categoryType, int16_t libraryType)
{
    const FolderListing listing(*node.fullPath());
    for (const FolderListing::Entry& entry : listing.entries())
        if (entry.folder)
            node.addChildWithNameFullPathParentCategoryTypeLibraryType(entry.name.c_str(), entry.path.c_str(), &node,
                                                                       categoryType, libraryType);
}

}  // namespace

// The comparison is exact, so "Oak" with "Oak" gives "Oak", but "Oak" with "oak" gives "Oak
// (oak)".
std::string ComposedDescription(const std::string& name, const std::string& description)
{
    if (!description.empty() && description != name)
        return name + " (" + description + ")";
    return name;
}

ContentLibraryManager& ContentLibraryManager::sharedContentLibraryManager()
{
    static ContentLibraryManager manager;
    return manager;
}

// Compares whole names without regard to case. Types other than 11 and 19 accept every folder.
bool ContentLibraryManager::shouldDisplayCategoryComponentLibraryType(std::string_view name, int16_t libraryType) const
{
    if (libraryType == 11)
        return !EqualsNoCase(name, "Accessories");
    if (libraryType == 19)
        return !EqualsNoCase(name, "Symbol2D") && !EqualsNoCase(name, "Symbol3D") && !EqualsNoCase(name, "RecycleBin");
    return true;
}

// Calls the slot rather than the host function, so that a replacement takes effect here too.
void ContentLibraryManager::buildLibraryOfTypeForParent(int16_t libraryType, ContentCategoryItem& parent) const
{
    BuildLibraryOfTypeForParent(libraryType, parent);
}

void ContentLibraryManager::buildLibraryOfTypeForMutalbeArray(
    int16_t libraryType, std::vector<std::unique_ptr<ContentCategoryItem>>& list) const
{
    BuildLibraryOfTypeForMutableArray(libraryType, list);
}

// Types 13 and 15 scan the custom trim folder whatever path the parent has; the others scan the
// parent's own folder. Children are appended, so a caller that rebuilds must remove the old ones
// first or they appear twice.
void HostBuildLibraryOfTypeForParent(int16_t libraryType, ContentCategoryItem& parent)
{
    const ContentLibraryManager& manager = ContentLibraryManager::sharedContentLibraryManager();
    const int16_t categoryType = CategoryTypeOfLibrary(libraryType);
    const OptionalPath folder = libraryType == 13 || libraryType == 15 ? LocalDomainCustomTrimPath() : parent.fullPath();
    if (!folder)
        return;
    const FolderListing listing(*folder);
    for (const FolderListing::Entry& entry : listing.entries()) {
        // The name filter applies to this first level; the subfolders added below are taken
        // unfiltered.
        if (!entry.folder || !manager.shouldDisplayCategoryComponentLibraryType(entry.name, libraryType))
            continue;
        ContentCategoryItem& child = parent.addChildWithNameFullPathParentCategoryTypeLibraryType(
            entry.name.c_str(), entry.path.c_str(), &parent, categoryType, libraryType);
        AddSubFolders(child, categoryType, libraryType);
    }
}

// Handles types 0, 24, 25 and 26 and leaves the list untouched for the rest. New nodes follow
// whatever the list already holds.
void HostBuildLibraryOfTypeForMutableArray(int16_t libraryType, std::vector<std::unique_ptr<ContentCategoryItem>>& list)
{
    OptionalPath folder;
    switch (libraryType) {
    case 0: folder = LocalDomainAccessoriesPath(); break;
    case 24: folder = LocalDomainTemplatePath(); break;
    case 25: folder = LocalDomainCustomDoorPath(); break;
    case 26: folder = LocalDomainCustomWindowPath(); break;
    default: return;
    }
    if (!folder)
        return;
    const int16_t categoryType = libraryType == 0 ? static_cast<int16_t>(kAccessoriesCategory) : CategoryTypeOfLibrary(libraryType);
    const FolderListing listing(*folder);
    for (const FolderListing::Entry& entry : listing.entries()) {
        if (!entry.folder)
            continue;
        // A null parent marks a top-level node; the list owns it instead.
        auto node =
            std::make_unique<ContentCategoryItem>(entry.name.c_str(), entry.path.c_str(), nullptr, categoryType, libraryType);
        if (&entry == &listing.entries().front())
            node->setSelected(true);
        // Subfolders may be added before the node joins the list: moving the unique_ptr leaves the
        // node at its address, so the parent pointers stored in its children stay valid.
        AddSubFolders(*node, categoryType, libraryType);
        list.push_back(std::move(node));
    }
}

// constinit guarantees the slots are set before any dynamic initialization runs, so a replacement
// installed by another file's static initializer is not overwritten later.
constinit Replaceable<void(int16_t, ContentCategoryItem&)> BuildLibraryOfTypeForParent(&HostBuildLibraryOfTypeForParent);
constinit Replaceable<void(int16_t, std::vector<std::unique_ptr<ContentCategoryItem>>&)>
    BuildLibraryOfTypeForMutableArray(&HostBuildLibraryOfTypeForMutableArray);

void ContentLibraryManager::rebuildSymEntryListForItem(ContentCategoryItem& item) const
{
    RebuildSymEntryListForItem(item);
}

// Calls the manager's specific builders, not its general rebuild method, which would come straight
// back through the slot.
void HostRebuildSymEntryListForItem(ContentCategoryItem& item)
{
    const ContentLibraryManager& manager = ContentLibraryManager::sharedContentLibraryManager();
    switch (item.libraryType()) {
    case 0:
    case 11: manager.rebuildCustomTextureSymEntryListForItem(item); break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: manager.rebuildColorSymEntryListForItem(item); break;
    case 8: manager.rebuildColorRampSymEntryListForItem(item); break;
    case 9: manager.rebuildPaintSymEntryListForItem(item); break;
    case 10:
    case 21: manager.rebuildTextureSymEntryListForItem(item); break;
    case 12:
    case 14:
    case 16:
    case 17: manager.rebuildTrimSymEntryListForItem(item); break;
    case 13:
    case 15: manager.rebuildCustomTrimSymEntryListForItem(item); break;
    case 18: manager.rebuild2DObjectSymEntryListForItem(item); break;
    case 19: manager.rebuild3DObjectSymEntryListForItem(item); break;
    case 22: manager.rebuildCustomPlantSymEntryListForItem(item); break;
    case 24: manager.rebuildTemplateEntryListForItem(item); break;
    case 25: manager.rebuildCustomDoorSymEntryListForItem(item); break;
    case 26: manager.rebuildCustomWindowSymEntryListForItem(item); break;
    default: break;  // 1, 20, 23: no builder
    }
}

constinit Replaceable<void(ContentCategoryItem&)> RebuildSymEntryListForItem(&HostRebuildSymEntryListForItem);

void ContentLibraryManager::rebuildColorSymEntryListForItem(ContentCategoryItem& item) const
{
    item.removeAllSymEntries();
    // Each type from 2 to 7 covers twelve consecutive indexes: type 2 starts at 0, type 3 at 12,
    // and type 7 covers 60 to 71. The identifiers run from 1 to 12 in each node.
    const int32_t start = (item.libraryType() - 2) * 12;
    for (int32_t i = 0; i < 12; ++i)
        item.addSymEntryWithColorIndexIdentifierEntryType(start + i, i + 1, kColorEntry);
}

// The shade number serves as both color index and identifier; the hue comes from the node, so
// nodes of this type differ by their base hue alone.
void ContentLibraryManager::rebuildColorRampSymEntryListForItem(ContentCategoryItem& item) const
{
    item.removeAllSymEntries();
    for (int32_t shade = 1; shade <= 45; ++shade)
        item.addSymEntryWithColorIndexHueIdentifierEntryType(shade, item.baseHue(), shade, kColorEntry);
}

void ContentLibraryManager::rebuildPaintSymEntryListForItem(ContentCategoryItem& item) const
{
    item.removeAllSymEntries();
    if (!item.fullPath())
        return;
    // The paint file bears its folder's name: a folder "Acme" is searched for "Acme.INI".
    const std::string folderName = fs::path(*item.fullPath()).filename().string();
    const std::optional<std::string> paintFile = FolderListing(*item.fullPath()).find(folderName + ".INI");
    // Read once for its 1,681 keys.
    const std::shared_ptr<const IniFile> paints = paintFile ? CachedIniFile(paintFile->c_str()) : nullptr;
    // A missing CatID reads as 0, so a file without a positive one leaves the list empty.
    if (!paints || paints->GetInt("CategoryInfo", "CatID", 0) <= 0)
        return;
    // Accounts for the key count above: four keys for each of 420 colors, plus CatID, make 1,681.
    constexpr int kMostPaintColors = 420;
    for (int n = 1; n <= kMostPaintColors; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        const int32_t red = paints->GetInt("PaintInfo", ("Red" + suffix).c_str(), -1);
        const int32_t green = paints->GetInt("PaintInfo", ("Green" + suffix).c_str(), -1);
        const int32_t blue = paints->GetInt("PaintInfo", ("Blue" + suffix).c_str(), -1);
        // The first number lacking a component ends the list, so colors must be numbered without
        // gaps from 1. Those already added stay.
        if (red == -1 || green == -1 || blue == -1)
            return;
        char field[kLibraryFieldLength + 1] = {};
        paints->GetString("PaintInfo", ("Name" + suffix).c_str(), "", field, sizeof field);
        const std::string name = field[0] ? std::string(field) : NoDescription();
        item.addSymEntryWithRedGreenBlueDescriptionIdentifierEntryType(static_cast<uint16_t>(red), static_cast<uint16_t>(green),
                                                                       static_cast<uint16_t>(blue), name.c_str(), n,
                                                                       kColorEntry);
    }
}

// Looks for numbered files instead of taking whatever the folder holds. A node without a count or
// prefix returns before the clearing and keeps its present entries; one without a path is emptied.
void ContentLibraryManager::rebuildTextureSymEntryListForItem(ContentCategoryItem& item) const
{
    if (item.textureCount() == 0 || !item.textureFilePrefix())
        return;
    item.removeAllSymEntries();
    if (!item.fullPath())
        return;
    const bool plants = item.libraryType() == 21;
    const FolderListing listing(*item.fullPath());
    int32_t identifier = 0;
    for (uint32_t i = 0; i < item.textureCount(); ++i) {
        // The texture ID follows the file number, not the count of files found. With base 100,
        // file 3 has ID 102 even if file 2 is missing, while its identifier is then 2.
        const int32_t texture = item.baseTextureID() + static_cast<int32_t>(i);
        const std::string name = *item.textureFilePrefix() + std::to_string(i + 1) + ".QTX";
        const std::optional<std::string> data = listing.find(name);
        const std::optional<std::string> info = data ? listing.companion(name, "QTI") : std::nullopt;
        if (!info)
            continue;
        // Plants alone look for a preview, and one without it is still listed; other textures pass
        // null.
        const std::optional<std::string> preview = plants ? listing.companion(name, "QPV") : std::nullopt;
        const std::string description = SingleNameDescription(plants ? "CommonName" : "Name", *info);
        item.addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
            preview ? preview->c_str() : nullptr, info->c_str(), data->c_str(), description.c_str(), texture, ++identifier,
            plants ? kBuiltInPlantEntry : kMaterialEntry);
    }
}

// Needs a current document for its unit system; without one the old entries stay. The preview is
// the file searched for here, and no data path is given.
void ContentLibraryManager::rebuildTrimSymEntryListForItem(ContentCategoryItem& item) const
{
    const DocState* state = CurrentDocState();
    if (item.textureCount() == 0 || !item.textureFilePrefix() || !state)
        return;
    item.removeAllSymEntries();
    if (!item.fullPath())
        return;
    constexpr int16_t kMetricUnits = 4;
    // Metric documents use a separate set of files: for prefix "Base", number 3 is "Base3M.QPV"
    // instead of "Base3.QPV". The information file is named from the same form, so it becomes
    // "Base3M.QTI".
    const char* form = state->unitSystem == kMetricUnits ? "M.QPV" : ".QPV";
    const FolderListing listing(*item.fullPath());
    int32_t identifier = 0;
    for (uint32_t i = 0; i < item.textureCount(); ++i) {
        const std::string name = *item.textureFilePrefix() + std::to_string(i + 1) + form;
        const std::optional<std::string> preview = listing.find(name);
        const std::optional<std::string> info = preview ? listing.companion(name, "QTI") : std::nullopt;
        if (!info)
            continue;
        const std::string description = SingleNameDescription("Name", *info);
        item.addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
            preview->c_str(), info->c_str(), nullptr, description.c_str(), item.baseTextureID() + static_cast<int32_t>(i),
            ++identifier, kMouldingEntry);
    }
}

// Serves types 0 and 11. Files outside the custom texture folder keep their full paths.
void ContentLibraryManager::rebuildCustomTextureSymEntryListForItem(ContentCategoryItem& item) const
{
    BuildFileKind(item, {{".QTX"}, "QTI", "QPV", true, "Name", nullptr, kCustomMaterialEntry, LocalDomainCustomTexturePath});
}

void ContentLibraryManager::rebuildCustomPlantSymEntryListForItem(ContentCategoryItem& item) const
{
    BuildFileKind(item, {{".QTX"}, "QTI", "QPV", true, "CommonName", nullptr, kUserPlantEntry, nullptr});
}

// Files are matched one by one, so "Chair.QOB" and "Chair.FGP" share "Chair.QOD" and its preview
// but give two entries.
void ContentLibraryManager::rebuild3DObjectSymEntryListForItem(ContentCategoryItem& item) const
{
    BuildFileKind(item, {{".QOB", ".FGP"}, "QOD", "QPV", false, "ObjectName", "ObjectDescription", kObjectFileEntry, nullptr});
}

void ContentLibraryManager::rebuild2DObjectSymEntryListForItem(ContentCategoryItem& item) const
{
    BuildFileKind(item, {{".QSY"}, "QTI", "QPV", false, "ObjectName", "ObjectDescription", kSymbolEntry, nullptr});
}

// Templates have companion extensions of their own, and their paths are stored in full.
void ContentLibraryManager::rebuildTemplateEntryListForItem(ContentCategoryItem& item) const
{
    BuildFileKind(item, {{".QTG"}, "QTD", "QTP", false, "ObjectName", "ObjectDescription", kTemplateEntry, nullptr});
}

// Paths are stored relative to the custom door folder, the same one the type 25 categories are
// built from.
void ContentLibraryManager::rebuildCustomDoorSymEntryListForItem(ContentCategoryItem& item) const
{
    BuildFileKind(item, {{".QTG"}, "QTI", "QPV", false, "AttachmentName", "AttachmentDescription", kCustomDoorEntry,
                         LocalDomainCustomDoorPath});
}

void ContentLibraryManager::rebuildCustomWindowSymEntryListForItem(ContentCategoryItem& item) const
{
    BuildFileKind(item, {{".QTG"}, "QTI", "QPV", false, "AttachmentName", "AttachmentDescription", kCustomWindowEntry,
                         LocalDomainCustomWindowPath});
}

// Uses the folder that the host tree builder scans for types 13 and 15, so entry paths begin with
// the category folder's name.
void ContentLibraryManager::rebuildCustomTrimSymEntryListForItem(ContentCategoryItem& item) const
{
    BuildFileKind(item, {{".QTG"}, "QTI", "QPV", false, "TrimName", "TrimDescription", kCustomMouldingEntry,
                         LocalDomainCustomTrimPath});
}
