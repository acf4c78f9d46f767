#pragma once
// The tools' user categories of the content library: not a scan of the
// library folders but the category list files (INI form) in the maker's
// folder of the users' shared folder, shown exactly as listed, in their
// order, two levels deep. A section lists its categories under the keys
// "<n><section>" with "<n><section>Directory" beside each (only its presence
// counts); a category's own section lists its children the same way. The
// first missing name (or the name "Done") ends a list; a category without
// its Directory key is left out. A name that would lead out of the library
// folder ("/", "\\", "..", an absolute path) is left out as well.
//
// Fill the shell's BuildLibraryOfTypeForParent and
// BuildLibraryOfTypeForMutableArray slots (shell/library/slots.h) with these
// from a tool's replacements.cpp (InstallToolLibraryCategories, which also
// installs the tools' entry lists, action button and action menu of
// library_entries.h).

#include "shell/library/category_trees.h"

#include <cstdint>
#include <optional>
#include <string>

// The category list file of a library type, with its section and the page
// (category type) its nodes belong to; none for a type without one.
struct CategoryListFile {
    std::string path;
    const char* section;
    int16_t categoryType;
};
std::optional<CategoryListFile> CategoryListFileOfLibrary(int16_t libraryType);

// Top-level categories of the accessories (0), templates (24), custom doors
// (25) and custom windows (26); the first listed one is marked selected.
void ToolBuildLibraryOfTypeForMutableArray(int16_t libraryType, CategoryTree& list);
// Categories of paint (9), custom materials (11), custom trim (13, 15), 2D
// (18) and 3D objects (19) and custom plants (22) under the parent; trim
// folders lie in the custom trim folder, the others in the parent's.
void ToolBuildLibraryOfTypeForParent(int16_t libraryType, ContentCategoryItem& parent);

void InstallToolLibraryCategories();
void RestoreToolLibraryCategories();
