#pragma once
// Turns the library folders into category nodes and fills a leaf's entries
// with the builder its library type names. Entries are found by file name
// alone: a data file (or a numbered built-in name) with its information file
// and, for most kinds, a preview, named by replacing the data file's last
// three characters and found in any letter case (the tools save lower-case
// ".qti" and ".qpv"). A folder is listed once per rebuild, sorted by name; a
// missing folder gives nothing, and a file without its companions is skipped.

#include "engine/model/replaceable.h"
#include "shell/library/content_category_item.h"

#include <memory>
#include <string_view>
#include <vector>

// The longest text an information file gives an entry.
inline constexpr size_t kLibraryFieldLength = 250;

class ContentLibraryManager {
public:
    static ContentLibraryManager& sharedContentLibraryManager();

    // Folder categories two levels deep under an existing node.
    void buildLibraryOfTypeForParent(int16_t libraryType, ContentCategoryItem& parent) const;
    // Top-level folder categories of the accessories, template, custom door
    // and custom window folders, appended to the list.
    void buildLibraryOfTypeForMutalbeArray(int16_t libraryType,
                                           std::vector<std::unique_ptr<ContentCategoryItem>>& list) const;
    // Whether a first-level folder becomes a category.
    bool shouldDisplayCategoryComponentLibraryType(std::string_view name, int16_t libraryType) const;

    // Refills the node's entries by its library type; nothing for the types
    // without a builder.
    void rebuildSymEntryListForItem(ContentCategoryItem& item) const;

    void rebuildColorSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildColorRampSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildPaintSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildTextureSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildTrimSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildCustomTextureSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildCustomPlantSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuild3DObjectSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuild2DObjectSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildTemplateEntryListForItem(ContentCategoryItem& item) const;
    void rebuildCustomDoorSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildCustomWindowSymEntryListForItem(ContentCategoryItem& item) const;
    void rebuildCustomTrimSymEntryListForItem(ContentCategoryItem& item) const;
};

// Where the user categories come from: the host scans the library folders
// (two levels, first-level folders the manager displays); a tool program
// lists them otherwise (shell/library/slots.h). The manager's two build
// calls go through these.
void HostBuildLibraryOfTypeForParent(int16_t libraryType, ContentCategoryItem& parent);
void HostBuildLibraryOfTypeForMutableArray(int16_t libraryType, std::vector<std::unique_ptr<ContentCategoryItem>>& list);
extern Replaceable<void(int16_t, ContentCategoryItem&)> BuildLibraryOfTypeForParent;
extern Replaceable<void(int16_t, std::vector<std::unique_ptr<ContentCategoryItem>>&)> BuildLibraryOfTypeForMutableArray;
// Which builder fills a node by its library type (the manager's
// rebuildSymEntryListForItem goes through it).
void HostRebuildSymEntryListForItem(ContentCategoryItem& item);
extern Replaceable<void(ContentCategoryItem&)> RebuildSymEntryListForItem;

// The description of a name and its description: "Name (Description)", or
// the name alone when the description is empty or the same.
std::string ComposedDescription(const std::string& name, const std::string& description);
