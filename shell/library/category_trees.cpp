/*
 * Fills the content panel's pages with their category nodes. A builder makes each fixed top node
 * with MakeNode, adds numbered texture categories from a table or lets the shared library manager
 * add to it, and then moves the node into the caller's tree. Pages without fixed nodes hand the
 * whole tree to the manager instead. Library types tie the parts together: they are given to the
 * nodes here, and FindCategoryOfLibraryType later looks a node up by that number. Builders append
 * and do not clear, so a page is rebuilt from an empty tree.
 */
#include "shell/library/category_trees.h"

#include "engine/model/support_folders.h"
#include "shell/library/content_library_manager.h"

#include <QCoreApplication>

#include <span>
#include <string>

namespace {

// A node's name is the localized text of its English key.
std::string Name(const char* key)
{
    // Qt returns the key itself when no translation is installed, so the English text is the
    // fallback. The context string has to match the one in the translation files. Keys arrive here
    // through a variable, so Qt's lupdate cannot collect them from this call.
    return QCoreApplication::translate("ContentPaletteController", key).toStdString();
}

// The sub-folder of a folder; nothing when the folder is unknown.
OptionalPath SubFolder(const OptionalPath& folder, const char* name)
{
    return folder ? OptionalPath(*folder + "/" + name) : std::nullopt;
}

// The pointer refers into the optional's own string and is good only while that optional lives and
// is unchanged. Passing a temporary is fine within one call expression, since the temporary lasts
// until the full expression ends.
const char* PathOrNull(const OptionalPath& path) { return path ? path->c_str() : nullptr; }

std::unique_ptr<ContentCategoryItem> MakeNode(const char* key, const OptionalPath& folder, int16_t page,
                                              int16_t libraryType)
{
    return std::make_unique<ContentCategoryItem>(Name(key).c_str(), PathOrNull(folder), nullptr, page, libraryType);
}

// Appends one child per row in table order, so row k becomes child k of a parent that had no
// children. With an unknown folder the categories are still added, each with a null path.
void AddNumberedCategories(ContentCategoryItem& parent, const OptionalPath& folder, int16_t page, int16_t libraryType,
                           std::span<const NumberedCategory> categories)
{
    for (const NumberedCategory& category : categories)
        parent.addChildWithNameFullPathParentCategoryTypeLibraryTypeBaseTextureIDTextureCountTextureFilePrefix(
            Name(category.name).c_str(), PathOrNull(SubFolder(folder, category.folder)), &parent, page, libraryType,
            category.firstTextureID, category.count, category.filePrefix);
}

// A braced list does not convert to a span by itself, so this overload lets builders write their
// rows inline. The explicit span selects the overload above; passing the list on unchanged would
// call this function again without end.
void AddNumberedCategories(ContentCategoryItem& parent, const OptionalPath& folder, int16_t page, int16_t libraryType,
                           std::initializer_list<NumberedCategory> categories)
{
    AddNumberedCategories(parent, folder, page, libraryType,
                          std::span<const NumberedCategory>(categories.begin(), categories.size()));
}

const ContentLibraryManager& Library() { return ContentLibraryManager::sharedContentLibraryManager(); }

}  // namespace

Replaceable<void(CategoryTree&)> BuildAccessoriesCategoryTree{&HostBuildAccessoriesCategoryTree};
Replaceable<void(CategoryTree&)> BuildColorCategoryTree{&HostBuildColorCategoryTree};
Replaceable<void(CategoryTree&)> BuildMaterialCategoryTree{&HostBuildMaterialCategoryTree};
Replaceable<void(CategoryTree&)> BuildObjectCategoryTree{&HostBuildObjectCategoryTree};
Replaceable<void(CategoryTree&)> BuildPlantCategoryTree{&HostBuildPlantCategoryTree};
Replaceable<void(CategoryTree&)> BuildTemplateCategoryTree{&HostBuildTemplateCategoryTree};
Replaceable<void(CategoryTree&)> BuildTrimCategoryTree{&HostBuildTrimCategoryTree};
Replaceable<void(CategoryTree&)> BuildCustomDoorCategoryTree{&HostBuildCustomDoorCategoryTree};
Replaceable<void(CategoryTree&)> BuildCustomWindowCategoryTree{&HostBuildCustomWindowCategoryTree};

// This page has no fixed nodes: the manager gets the tree itself, where other pages give it a
// parent node. The template, door and window pages work the same way with types 24, 25 and 26.
void HostBuildAccessoriesCategoryTree(CategoryTree& tree) { Library().buildLibraryOfTypeForMutalbeArray(0, tree); }

void HostBuildColorCategoryTree(CategoryTree& tree)
{
    auto custom = MakeNode("Custom Colors", std::nullopt, kColorsCategory, 1);
    custom->setSelected(true);
    static constexpr const char* kDocumentColors[] = {"Winter Colors", "Spring Colors", "Summer Colors",
                                                      "Fall Colors",   "Contemporary",  "Gray Tones"};
    // The six names take types 2 to 7 in order, from Winter Colors at 2 to Gray Tones at 7. A
    // seventh name would take 8, the ramp's type, and a search for 8 would then stop at that
    // child, because this node comes first in the tree.
    int16_t libraryType = 2;
    for (const char* name : kDocumentColors)
        custom->addChildWithNameFullPathParentCategoryTypeLibraryType(Name(name).c_str(), nullptr, custom.get(),
                                                                      kColorsCategory, libraryType++);
    // The children already hold a raw pointer to this node. Moving the unique_ptr hands over
    // ownership but leaves the node at its address, so those pointers stay valid.
    tree.push_back(std::move(custom));

    auto ramp = MakeNode("Color Ramp", std::nullopt, kColorsCategory, 8);
    // Makes 25 categories, A to Y, with base hues 10 apart: A gets 0, B gets 10 and Y gets 240.
    // They share type 8 with the ramp node, so a search by type returns the ramp itself.
    for (int letter = 0; letter < 25; ++letter) {
        const std::string key = std::string("Category ") + static_cast<char>('A' + letter);
        ramp->addChildWithNameParentCategoryTypeLibraryTypeBaseHue(Name(key.c_str()).c_str(), ramp.get(),
                                                                  kColorsCategory, 8, 10 * letter);
    }
    tree.push_back(std::move(ramp));

    auto paint = MakeNode("Paint Library", LocalDomainPaintPath(), kColorsCategory, 9);
    Library().buildLibraryOfTypeForParent(9, *paint);
    tree.push_back(std::move(paint));
}

void HostBuildMaterialCategoryTree(CategoryTree& tree)
{
    const OptionalPath textures = LocalDomainTexturePath();
    auto builtIn = MakeNode("Velmor! Library", textures, kMaterialsCategory, 10);
    builtIn->setSelected(true);
    // Each row gives the name key, sub-folder, first texture ID, count and file prefix. Key and
    // folder can differ: Mulch lies in Fills and Grass in Ground. Counted up from the first ID the
    // ranges do not overlap, but some gaps are small: Siding's 48 from 1300 end at 1347, and Stone
    // starts at 1350. Check the neighbours before raising a count.
    AddNumberedCategories(*builtIn, textures, kMaterialsCategory, 10,
                          {{"Brick", "Brick", 850, 66, "BRICK"},
                           {"Siding", "Siding", 1300, 48, "SIDING"},
                           {"Stone", "Stone", 1350, 42, "STONE"},
                           {"Stucco", "Stucco", 1400, 10, "STUCCO"},
                           {"Block", "Block", 800, 23, "BLOCK"},
                           {"Carpet", "Carpet", 1900, 56, "CARPET"},
                           {"Tile", "Tile", 2050, 102, "TILE"},
                           {"Fabric", "Fabrics", 1700, 135, "FABRIC"},
                           {"Wall Covering", "WallCvrs", 1600, 31, "COVER"},
                           {"Wood", "Wood", 2200, 48, "WOOD"},
                           {"Wood Deck", "Deck", 2300, 45, "DECK"},
                           {"Mulch", "Fills", 1100, 30, "FILL"},
                           {"Gravel", "Gravel", 2000, 15, "GRAVEL"},
                           {"Paver Brick", "Pavers", 1200, 16, "PAVER"},
                           {"Concrete", "Concrete", 950, 6, "CONCRE"},
                           {"Roofing", "Roofing", 1250, 36, "ROOF"},
                           {"Grass", "Ground", 1150, 21, "GROUND"},
                           {"Sky", "Sky", 1550, 2, "SKY"}});
    tree.push_back(std::move(builtIn));

    auto custom = MakeNode("Vendor & Custom Library", LocalDomainCustomTexturePath(), kMaterialsCategory, 11);
    Library().buildLibraryOfTypeForParent(11, *custom);
    tree.push_back(std::move(custom));
}

void HostBuildObjectCategoryTree(CategoryTree& tree)
{
    auto symbols = MakeNode("2D Objects", LocalDomain2DObjectPath(), kObjectsCategory, 18);
    symbols->setSelected(true);
    Library().buildLibraryOfTypeForParent(18, *symbols);
    tree.push_back(std::move(symbols));

    auto objects = MakeNode("3D Objects", LocalDomain3DObjectPath(), kObjectsCategory, 19);
    Library().buildLibraryOfTypeForParent(19, *objects);
    tree.push_back(std::move(objects));

    // A top node without a folder, placed last and found again by its library type constant. The
    // plants page ends with a node of the same kind under its own constant.
    tree.push_back(MakeNode("Search Results (0 items)", std::nullopt, kObjectsCategory, kObjectSearchResultsLibrary));
}

void HostBuildPlantCategoryTree(CategoryTree& tree)
{
    const OptionalPath plants = LocalDomainPlantPath();
    auto builtIn = MakeNode("Velmor! Library", plants, kPlantsCategory, 21);
    builtIn->setSelected(true);
    // The rows come from the shared table, whose order also sets the search bits. Shrubs is row 1,
    // so it is child 1 here and bit 1 << 1, which is 2. Reordering the table changes both
    // together.
    AddNumberedCategories(*builtIn, plants, kPlantsCategory, 21, kBuiltInPlantCategories);
    tree.push_back(std::move(builtIn));

    auto custom = MakeNode("Custom Library", LocalDomainCustomPlantPath(), kPlantsCategory, 22);
    Library().buildLibraryOfTypeForParent(22, *custom);
    tree.push_back(std::move(custom));

    tree.push_back(MakeNode("Search Results (0 items)", std::nullopt, kPlantsCategory, kPlantSearchResultsLibrary));
}

void HostBuildTemplateCategoryTree(CategoryTree& tree) { Library().buildLibraryOfTypeForMutalbeArray(24, tree); }

void HostBuildTrimCategoryTree(CategoryTree& tree)
{
    const OptionalPath textures = LocalDomainTexturePath();
    const OptionalPath customTrim = LocalDomainCustomTrimPath();

    // Base and crown share the custom trim folder: every user trim category
    // shows under both, as base trim (13) and as crown trim (15).
    auto base = MakeNode("Base Trim", customTrim, kTrimCategory, 12);
    base->setSelected(true);
    // The built-in category reads from the texture folder although its parent's path is the custom
    // trim folder. It also carries the parent's type 12, so a search for 12 returns the parent.
    AddNumberedCategories(*base, textures, kTrimCategory, 12, {{"Standard Base Trim", "BaseTrim", 100, 5, "BASETRIM"}});
    Library().buildLibraryOfTypeForParent(13, *base);
    tree.push_back(std::move(base));

    auto crown = MakeNode("Crown Trim", customTrim, kTrimCategory, 14);
    AddNumberedCategories(*crown, textures, kTrimCategory, 14,
                          {{"Standard Crown Trim", "CrownTrim", 400, 5, "CROWNTRIM"}});
    Library().buildLibraryOfTypeForParent(15, *crown);
    tree.push_back(std::move(crown));

    auto paneling = MakeNode("Library Paneling", SubFolder(textures, "LibPanel"), kTrimCategory, 16);
    // Paneling and wainscot have no child categories; the top node carries the texture numbering
    // itself.
    paneling->setBaseTextureIDTextureCountTextureFilePrefix(200, 5, "LIBPANEL");
    tree.push_back(std::move(paneling));

    auto wainscot = MakeNode("Wainscot", SubFolder(textures, "Wc"), kTrimCategory, 17);
    wainscot->setBaseTextureIDTextureCountTextureFilePrefix(300, 5, "WC");
    tree.push_back(std::move(wainscot));
}

void HostBuildCustomDoorCategoryTree(CategoryTree& tree) { Library().buildLibraryOfTypeForMutalbeArray(25, tree); }

void HostBuildCustomWindowCategoryTree(CategoryTree& tree) { Library().buildLibraryOfTypeForMutalbeArray(26, tree); }

namespace {

// Looks below the node only; the caller checks the node itself. A child's whole subtree is
// searched before its next sibling, so with duplicate types the earliest branch wins, even against
// a shallower node further on.
ContentCategoryItem* FindIn(const ContentCategoryItem& node, int16_t libraryType)
{
    for (const auto& child : node.children()) {
        if (child->libraryType() == libraryType)
            return child.get();
        if (ContentCategoryItem* found = FindIn(*child, libraryType))
            return found;
    }
    return nullptr;
}

}  // namespace

// The result is not owned by the caller and is valid while the tree keeps that node. It can be
// modified although the tree is const, because constness of a unique_ptr does not extend to what
// it points to.
ContentCategoryItem* FindCategoryOfLibraryType(const CategoryTree& tree, int16_t libraryType)
{
    for (const auto& top : tree) {
        if (top->libraryType() == libraryType)
            return top.get();
        if (ContentCategoryItem* found = FindIn(*top, libraryType))
            return found;
    }
    return nullptr;
}
