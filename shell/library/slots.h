#pragma once
// Every function of shell_library that a tool program may replace
// (Replaceable, engine/model/replaceable.h), with the header that declares
// the slot and its host version. A tool installs its versions in
// tools/<program>/replacements.cpp, as it does the engine's and the core's.
//
//   slot                           header             host version
//   BuildAccessoriesCategoryTree   category_trees.h   HostBuildAccessoriesCategoryTree
//   BuildColorCategoryTree         category_trees.h   HostBuildColorCategoryTree
//   BuildMaterialCategoryTree      category_trees.h   HostBuildMaterialCategoryTree
//   BuildObjectCategoryTree        category_trees.h   HostBuildObjectCategoryTree
//   BuildPlantCategoryTree         category_trees.h   HostBuildPlantCategoryTree
//   BuildTemplateCategoryTree      category_trees.h   HostBuildTemplateCategoryTree
//   BuildTrimCategoryTree          category_trees.h   HostBuildTrimCategoryTree
//   BuildCustomDoorCategoryTree    category_trees.h   HostBuildCustomDoorCategoryTree
//   BuildCustomWindowCategoryTree  category_trees.h   HostBuildCustomWindowCategoryTree
//   BuildLibraryOfTypeForParent    content_library_manager.h  HostBuildLibraryOfTypeForParent
//   BuildLibraryOfTypeForMutableArray  content_library_manager.h  HostBuildLibraryOfTypeForMutableArray
//   RebuildSymEntryListForItem     content_library_manager.h  HostRebuildSymEntryListForItem
//   ContentGridAppliesEntries      content_view.h     HostContentGridAppliesEntries
//   ContentGridDragData            content_view.h     HostContentGridDragData
//   PlantNameSearchAllowed         plant_search_sheets.h  HostPlantNameSearchAllowed

#include "shell/library/category_trees.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/content_view.h"
#include "shell/library/plant_search_sheets.h"
