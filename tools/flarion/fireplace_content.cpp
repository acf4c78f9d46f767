/*
 * Limits the content panel to colours and materials by giving the other pages a tree builder that
 * adds nothing.
 */
#ifdef DOMISTO_TOOL_FRAME
#include "tools/flarion/fireplace_content.h"

#include "engine/model/library_pages.h"
#include "shell/library/category_trees.h"

namespace {

void NoCategoryTree(CategoryTree&) {}

}  // namespace

ContentPanelPages FlarionContentPanelPages() { return {{kColorsCategory, kMaterialsCategory}, kMaterialsCategory}; }

void InstallFlarionContentTrees()
{
    for (auto* slot : {&BuildAccessoriesCategoryTree, &BuildObjectCategoryTree, &BuildPlantCategoryTree,
                       &BuildTemplateCategoryTree, &BuildTrimCategoryTree, &BuildCustomDoorCategoryTree,
                       &BuildCustomWindowCategoryTree})
        slot->Install(&NoCategoryTree);
    // The two offered pages go back to the host's builders, whatever stood in these slots before.
    BuildColorCategoryTree.Restore();
    BuildMaterialCategoryTree.Restore();
}
#endif
