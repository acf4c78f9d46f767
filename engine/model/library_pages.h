#pragma once
// The content panel's library pages, as the shell shows them and the engine
// asks for them (ShellServices::SelectedLibraryPage).

#include <cstdint>

enum ContentCategoryType : int16_t {
    kAccessoriesCategory = 0,
    kColorsCategory = 1,
    kMaterialsCategory = 2,
    kTrimCategory = 3,
    kObjectsCategory = 4,
    kPlantsCategory = 5,
    kTemplatesCategory = 6,
    kCustomDoorsCategory = 7,
    kCustomWindowsCategory = 8,
};
