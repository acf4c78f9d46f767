#pragma once
// The category trees of the content panel's nine pages: the fixed nodes
// (numbered built-in texture categories, colour categories, the search
// results nodes) with the library's folders added under them by the library
// manager. Each page's builder is a replaceable slot, so that a tool program
// that offers fewer pages or other categories fills them from its
// replacements.cpp; the host's builders are the defaults.

#include "engine/model/replaceable.h"
#include "shell/library/content_category_item.h"

#include <memory>
#include <vector>

// The top nodes of one page, owned.
using CategoryTree = std::vector<std::unique_ptr<ContentCategoryItem>>;

inline constexpr int kContentPageCount = 9;

// Library types of the fixed nodes that other code looks for.
inline constexpr int16_t kObjectSearchResultsLibrary = 20;
inline constexpr int16_t kPlantSearchResultsLibrary = 23;

// A built-in category of numbered textures in a sub-folder.
struct NumberedCategory {
    const char* name;
    const char* folder;
    int32_t firstTextureID;
    uint32_t count;
    const char* filePrefix;
};

// The built-in plant categories in the order of the plants page, which is
// also the order of the plant name search's category bits (row k is 1 << k).
inline constexpr NumberedCategory kBuiltInPlantCategories[] = {
    {"Trees", "Trees", 7000, 461, "TREE"},
    {"Shrubs", "Shrubs", 5000, 682, "SHRUB"},
    {"Hedges", "Hedges", 10000, 56, "HEDGE"},
    {"Cacti", "Cacti", 9000, 86, "CACTI"},
    {"Bulbs", "Bulbs", 8000, 83, "BULB"},
    {"Annuals", "Annuals", 6000, 214, "ANNUAL"},
    {"Perennials", "Perennials", 12000, 505, "PEREN"},
    {"Wild Flowers", "WildFlowers", 4050, 17, "WILDF"},
    {"Ground Cover", "GroundCover", 3700, 34, "GRDCVR"},
    {"Ornamental Grass", "Grasses", 11000, 99, "ORNAM"},
    {"Tropicals", "Tropicals", 4000, 35, "TROP"},
    {"Edibles", "Edibles", 13000, 23, "EDIBLES"},
};

// Each appends its page's top nodes to the tree.
extern Replaceable<void(CategoryTree&)> BuildAccessoriesCategoryTree;
extern Replaceable<void(CategoryTree&)> BuildColorCategoryTree;
extern Replaceable<void(CategoryTree&)> BuildMaterialCategoryTree;
extern Replaceable<void(CategoryTree&)> BuildObjectCategoryTree;
extern Replaceable<void(CategoryTree&)> BuildPlantCategoryTree;
extern Replaceable<void(CategoryTree&)> BuildTemplateCategoryTree;
extern Replaceable<void(CategoryTree&)> BuildTrimCategoryTree;
extern Replaceable<void(CategoryTree&)> BuildCustomDoorCategoryTree;
extern Replaceable<void(CategoryTree&)> BuildCustomWindowCategoryTree;

void HostBuildAccessoriesCategoryTree(CategoryTree& tree);
void HostBuildColorCategoryTree(CategoryTree& tree);
void HostBuildMaterialCategoryTree(CategoryTree& tree);
void HostBuildObjectCategoryTree(CategoryTree& tree);
void HostBuildPlantCategoryTree(CategoryTree& tree);
void HostBuildTemplateCategoryTree(CategoryTree& tree);
void HostBuildTrimCategoryTree(CategoryTree& tree);
void HostBuildCustomDoorCategoryTree(CategoryTree& tree);
void HostBuildCustomWindowCategoryTree(CategoryTree& tree);

// The first node of the tree, depth first, with this library type; null
// when there is none.
ContentCategoryItem* FindCategoryOfLibraryType(const CategoryTree& tree, int16_t libraryType);
