// The panel comes with the inspectors (the full build).
#ifdef DOMISTO_WITH_PANES
#include "tools/portano/component_content.h"

#include "engine/model/library_pages.h"
#include "shell/library/category_trees.h"
#include "tools/portano/tool_builds.h"

#include <cstring>

namespace {

bool IsDoorBuild() { return std::strcmp(CurrentComponentToolBuild().name, kPortanoBuild.name) == 0; }

void NoCategoryTree(CategoryTree&) {}

}  // namespace

ContentPanelPages ComponentToolContentPanelPages()
{
    const int32_t page = IsDoorBuild() ? kCustomDoorsCategory : kCustomWindowsCategory;
    return {{page}, page};
}

void InstallComponentToolContentTrees()
{
    for (auto* slot : {&BuildAccessoriesCategoryTree, &BuildColorCategoryTree, &BuildMaterialCategoryTree,
                       &BuildObjectCategoryTree, &BuildPlantCategoryTree, &BuildTemplateCategoryTree,
                       &BuildTrimCategoryTree})
        slot->Install(&NoCategoryTree);
    if (IsDoorBuild()) {
        BuildCustomDoorCategoryTree.Restore();
        BuildCustomWindowCategoryTree.Install(&NoCategoryTree);
    } else {
        BuildCustomDoorCategoryTree.Install(&NoCategoryTree);
        BuildCustomWindowCategoryTree.Restore();
    }
}
#endif
