#pragma once
// The door/window tool's content panel shows one library: the custom doors
// in the door build, the custom windows in the window build. The other
// pages' trees are never built.
//
// The panel follows the library notifications of every program: a notice
// rebuilds the shown category by the notice's page and library type, and the
// category notices edit the build's tree. Folders compare exactly (two
// folders that differ in letter case are two folders here), and a notice
// naming a folder outside the build's library finds no node and changes
// nothing. A drag from the grid carries the entry with its paths whole,
// below the build's library folder, since the drop reads the files named.

#include "shell/inspectors/content_palette_controller.h"

#include <QByteArray>
#include <QMimeData>

#include <memory>
#include <optional>
#include <string>

struct SymEntryInfo;

// ContentPanelPagesFor: the build's one page, opened on it.
ContentPanelPages ComponentToolContentPanelPages();

// Installs the tree builders of the build's panel: its own library's, and
// none for every other page.
void InstallComponentToolContentTrees();

// The build's library folder (doors or windows); nothing when the shared
// folder is unknown.
std::optional<std::string> ComponentToolLibraryFolder();

// Rebuilds the node's entries with the builder the notice's page and
// library type name; false (nothing rebuilt) for a page without one.
bool RebuildForNotice(int16_t categoryType, int16_t libraryType, ContentCategoryItem& item);

// The drag payload of an entry: its three stored paths joined to the
// build's library folder, carried whole; the description as stored.
QByteArray ComponentToolEncodeSymEntry(const SymEntryInfo& entry);

// ContentGridDragData: announced under the 2D type for the custom door and
// window libraries, the payload under the 3D type.
std::unique_ptr<QMimeData> ComponentToolContentGridDragData(int16_t libraryType, const SymEntryInfo& entry);
// ContentGridAppliesEntries: a click only selects; the drag loads a design.
bool ComponentToolContentGridAppliesEntries(int16_t libraryType);

// PlantNameSearchAllowed: either library box on is enough; no category
// cell need be on.
bool ComponentToolPlantNameSearchAllowed(bool searchOEMLib, bool searchUserLib, int checkedCells);

class ComponentContentPaletteController : public ContentPaletteController {
public:
    void contentViewUpdate(const QVariantMap& userInfo) override;
    void contentDNDUpdate(const QVariantMap& userInfo) override;
    void contentCategoryDeleted(const QVariantMap& userInfo) override;
    void contentCategoryRenamed(const QVariantMap& userInfo) override;
    void contentCategoryCreated(const QVariantMap& userInfo) override;

    // Depth first, the first node whose folder is `path` exactly; true when
    // one was found (and removed, or given the new child).
    static bool deleteCategoryWithPathTree(const std::string& path, CategoryTree& tree);
    static bool createCategoryWithPathParentPathTree(const std::string& path, const std::string& parentPath,
                                                     CategoryTree& tree);

private:
    // The tree of the notice's page when this panel built it: the build's own.
    CategoryTree* noticeTree(const QVariantMap& userInfo);
    // Rebuilds the selected category by the notice's types and redraws the grid.
    void rebuildSelected(const QVariantMap& userInfo);
};

// Makes the application's content panel the tool's (before it is first made).
void RegisterComponentToolContentPanel();
