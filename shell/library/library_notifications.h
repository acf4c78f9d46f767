#pragma once
// The library change notifications as the content panels and the item
// organizers send and judge them, and the changes they make to a category
// tree. The names and keys are the link's (toollink/auxlet_link.h); every
// notification also carries this session's ID, since anyone on the session
// bus can send the signal.
//
// A receiver takes a notification only when it comes from this login session
// and every path it names is a plain folder path inside one of the library
// folders: absolute, without "." or ".." steps, with no symbolic link below
// the library folder. The categories created, deleted and renamed must lie
// below a library folder, never be one. Anything else leaves every tree and
// every file as it was.

#include "shell/library/category_trees.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <string>

// The dictionary of a notification about one category (ContentViewUpdated,
// the three category notifications): its page, library type and folder.
QVariantMap LibraryCategoryInfo(int16_t page, int16_t libraryType, const std::string& path);
// Of a move between two categories (ContentDNDUpdated).
QVariantMap LibraryMoveInfo(int16_t page, int16_t libraryType, const std::string& source, const std::string& target);
// Of a rename (ContentCategoryRenamed).
QVariantMap LibraryRenameInfo(int16_t page, int16_t libraryType, const std::string& oldPath,
                              const std::string& newPath);
// The dictionary of the category node.
QVariantMap LibraryCategoryInfo(const ContentCategoryItem& category);

// Posts one notification; false without a session bus.
bool PostLibraryNotification(const char* name, const QVariantMap& userInfo);

// Whether the dictionary carries this session's ID.
bool IsFromThisSession(const QVariantMap& userInfo);

// The folders the library's categories lie in.
std::vector<std::string> LibraryRootFolders();

enum class LibraryPathUse {
    kShown,     // a category to show again: a library folder itself counts
    kCategory,  // a category created, deleted or renamed: below a library folder
};

// The path under the key when it passes the rules above; nothing otherwise.
std::optional<std::string> CheckedLibraryPath(const QVariantMap& userInfo, const char* key, LibraryPathUse use);
// The page (0 to 8) and library type under their keys; nothing when either
// is missing or the page is outside the nine.
std::optional<int16_t> CheckedLibraryPage(const QVariantMap& userInfo);
std::optional<int16_t> CheckedLibraryType(const QVariantMap& userInfo);

// ---- tree updates ----
// A node is treated when its folder equals the path (letter case aside).
// With everyMatch the whole tree is walked and every match is treated, and
// the answer is always true (the trim page shows each user trim folder
// twice); otherwise the walk stops at the first match, depth first, and
// answers whether there was one.

// Removes the matching node with its children.
bool DeleteCategoryWithPathTree(const std::string& path, CategoryTree& tree, bool everyMatch);
// The matching node takes the new folder and its last component as its
// name; its direct children's folders become the new folder joined with
// their names.
bool RenameCategoryWithOldPathToNewPathTree(const std::string& oldPath, const std::string& newPath,
                                            CategoryTree& tree, bool everyMatch);
// Appends a node for `path` to the children of each node whose folder is
// `parentPath`, with the parent's page and the library type its folders get
// (13 under "Base Trim", 15 under "Crown Trim", else the parent's own).
bool CreateCategoryWithPathParentPathTree(const std::string& path, const std::string& parentPath,
                                          CategoryTree& tree, bool everyMatch);

// The page's tree walks every match on the trim page only.
inline bool EveryMatchOnPage(int32_t page) { return page == kTrimCategory; }

// The path without its last component ("" when it has none), and that
// component.
std::string ParentFolderOf(const std::string& path);
std::string LastComponentOf(const std::string& path);

// Whether the node's folder is the path, letter case aside.
bool IsCategoryFolder(const ContentCategoryItem* node, const std::string& path);
// Whether the node or one of its ancestors has that folder: the node goes
// when the category of the folder is deleted.
bool IsInCategoryFolder(const ContentCategoryItem* node, const std::string& path);
// The first node, depth first, whose folder is the path; null when none.
ContentCategoryItem* FindCategoryWithPath(const CategoryTree& tree, const std::string& path);
