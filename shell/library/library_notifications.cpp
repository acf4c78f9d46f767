/*
 * Builds and posts the dictionaries that announce changes to library folders, judges those that
 * arrive, and applies a change to a category tree. Outgoing dictionaries start from BaseInfo,
 * which puts in the page, library type and session ID. Incoming values go through the Checked
 * functions, which answer nothing for a value that fails. The tree functions take their paths as
 * given, so the checks belong before them. Delete, rename and create share Walk and differ in the
 * function they hand it.
 */
#include "shell/library/library_notifications.h"

#include "engine/model/support_folders.h"
#include "platform/files.h"
#include "platform/session.h"
#include "toollink/auxlet_link.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

QString Key(const char* key) { return QString::fromLatin1(key); }

// The session ID goes in as the type that IsFromThisSession reads back and compares.
QVariantMap BaseInfo(int16_t page, int16_t libraryType)
{
    return {{Key(AuxDictContentCatTypeKey), static_cast<int>(page)},
            {Key(AuxDictContentLibTypeKey), static_cast<int>(libraryType)},
            {Key(AuxDictUserIDKey), static_cast<qlonglong>(SessionID())}};
}

QString PathText(const std::string& path) { return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())); }

// Tests the range on the full int before narrowing: 65536 gives nothing, where a bare cast would
// give 0. A missing key or a value that is no number also gives nothing.
std::optional<int16_t> Short(const QVariantMap& info, const char* key)
{
    const auto found = info.constFind(Key(key));
    if (found == info.constEnd())
        return std::nullopt;
    bool ok = false;
    const int value = found.value().toInt(&ok);
    if (!ok || value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(value);
}

// Whether `path` is `root` or lies below it, letter case aside; the part
// below the root goes into `below`.
bool UnderRoot(const fs::path& path, const fs::path& root, fs::path& below)
{
    // Whole steps are compared, not text, so "/u/Library" does not count as below "/u/Lib".
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty())
            continue;  // a trailing separator of the root
        // The end test comes first: a path with fewer steps than the root is refused before p is
        // dereferenced.
        if (p == path.end() || !EqualsNoCase(p->string(), r->string()))
            return false;
    }
    below.clear();
    // "/u/Lib/Trees/Oak" under "/u/Lib" leaves "Trees/Oak"; the root itself leaves nothing.
    for (; p != path.end(); ++p)
        below /= *p;
    return true;
}

// No step below the root may be a symbolic link: a link could lead a delete
// or a move anywhere.
bool NoLinkBelow(const fs::path& root, const fs::path& below)
{
    // The root is where the building starts and is not tested itself, so a library folder may be a
    // link.
    fs::path at = root;
    for (const fs::path& step : below) {
        at /= step;
        std::error_code error;
        // symlink_status looks at the link itself, where status would follow it. A step that does
        // not exist is no link, so a folder still to be made passes.
        if (fs::is_symlink(fs::symlink_status(at, error)))
            return false;
    }
    return true;
}

// Hands `treat` the list and index rather than the node, so that it can erase the node; it answers
// whether it did. `treated` reports a match separately because the return value means "stop now"
// and stays false with everyMatch. The children of a match are not visited.
template <class Treat>
bool Walk(std::vector<std::unique_ptr<ContentCategoryItem>>& list, const std::string& path, bool everyMatch,
          const Treat& treat, bool& treated)
{
    for (size_t i = 0; i < list.size();) {
        ContentCategoryItem* node = list[i].get();
        if (IsCategoryFolder(node, path)) {
            treated = true;
            // Whether the node left the list.
            const bool removed = treat(list, i);
            if (!everyMatch)
                return true;
            // The next node has slid into slot i, so stepping on would skip it. `node` may be gone
            // by now and must not be used.
            if (removed)
                continue;
        } else {
            if (Walk(node->mutableChildren(), path, everyMatch, treat, treated) && !everyMatch)
                return true;
        }
        ++i;
    }
    return false;
}

}  // namespace

QVariantMap LibraryCategoryInfo(int16_t page, int16_t libraryType, const std::string& path)
{
    QVariantMap info = BaseInfo(page, libraryType);
    info.insert(Key(AuxDictContentCatPathKey), PathText(path));
    return info;
}

QVariantMap LibraryCategoryInfo(const ContentCategoryItem& category)
{
    return LibraryCategoryInfo(category.categoryType(), category.libraryType(), TextOrEmpty(category.fullPath()));
}

QVariantMap LibraryMoveInfo(int16_t page, int16_t libraryType, const std::string& source, const std::string& target)
{
    QVariantMap info = BaseInfo(page, libraryType);
    info.insert(Key(AuxDictSourcePathKey), PathText(source));
    info.insert(Key(AuxDictContentTargetPathKey), PathText(target));
    return info;
}

// Both name keys carry whole folder paths, not last components.
QVariantMap LibraryRenameInfo(int16_t page, int16_t libraryType, const std::string& oldPath,
                              const std::string& newPath)
{
    QVariantMap info = BaseInfo(page, libraryType);
    info.insert(Key(AuxDictContentOldNameKey), PathText(oldPath));
    info.insert(Key(AuxDictContentNewNameKey), PathText(newPath));
    return info;
}

bool PostLibraryNotification(const char* name, const QVariantMap& userInfo)
{
    return PostAuxletNotification(QString::fromLatin1(name), userInfo);
}

bool IsFromThisSession(const QVariantMap& userInfo)
{
    const auto found = userInfo.constFind(Key(AuxDictUserIDKey));
    if (found == userInfo.constEnd())
        return false;
    // toLongLong gives 0 on failure, so the ID counts only together with ok.
    bool ok = false;
    const qlonglong id = found.value().toLongLong(&ok);
    return ok && id == static_cast<qlonglong>(SessionID());
}

std::vector<std::string> LibraryRootFolders()
{
    std::vector<std::string> roots;
    // An empty root must stay out of the list: it has no steps to compare, so UnderRoot would find
    // every path below it.
    for (const OptionalPath& folder :
         {LocalDomainAccessoriesPath(), LocalDomainCustomTexturePath(), LocalDomainCustomTrimPath(),
          LocalDomain2DObjectPath(), LocalDomain3DObjectPath(), LocalDomainCustomPlantPath(), LocalDomainTemplatePath(),
          LocalDomainCustomDoorPath(), LocalDomainCustomWindowPath(), LocalDomainPaintPath(), LocalDomainPlantPath(),
          LocalDomainTexturePath()})
        if (folder && !folder->empty())
            roots.push_back(*folder);
    return roots;
}

std::optional<std::string> CheckedLibraryPath(const QVariantMap& userInfo, const char* key, LibraryPathUse use)
{
    const auto found = userInfo.constFind(Key(key));
    // The type is tested because toString would also turn a number into text.
    if (found == userInfo.constEnd() || found.value().typeId() != QMetaType::QString)
        return std::nullopt;
    const QByteArray bytes = found.value().toString().toUtf8();
    const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    const fs::path path(text);
    // The normal form keeps a trailing slash, so that needs its own test; with one,
    // LastComponentOf would give an empty name.
    if (text.empty() || !path.is_absolute() || text.back() == '/' || path.lexically_normal() != path)
        return std::nullopt;
    for (const fs::path& step : path)
        if (step == "." || step == "..")
            return std::nullopt;
    for (const std::string& rootText : LibraryRootFolders()) {
        const fs::path root = fs::path(rootText).lexically_normal();
        fs::path below;
        if (!UnderRoot(path, root, below))
            continue;
        // The first root that holds the path decides; after a refusal here no later root is tried.
        if (below.empty() && use == LibraryPathUse::kCategory)
            return std::nullopt;
        if (!NoLinkBelow(root, below))
            return std::nullopt;
        return text;
    }
    return std::nullopt;
}

std::optional<int16_t> CheckedLibraryPage(const QVariantMap& userInfo)
{
    const std::optional<int16_t> page = Short(userInfo, AuxDictContentCatTypeKey);
    return page && *page >= 0 && *page < kContentPageCount ? page : std::nullopt;
}

std::optional<int16_t> CheckedLibraryType(const QVariantMap& userInfo)
{
    // No range is tested beyond 16 bits, unlike the page.
    return Short(userInfo, AuxDictContentLibTypeKey);
}

// "/a/b" gives "/a", while "/a" and "a" both give "".
std::string ParentFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LastComponentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A node without a folder matches no path, not even an empty one.
bool IsCategoryFolder(const ContentCategoryItem* node, const std::string& path)
{
    return node && node->fullPath() && EqualsNoCase(*node->fullPath(), path);
}

bool IsInCategoryFolder(const ContentCategoryItem* node, const std::string& path)
{
    // Begins with the node itself and climbs until parentItem is null; a null node gives false.
    for (const ContentCategoryItem* up = node; up; up = up->parentItem())
        if (IsCategoryFolder(up, path))
            return true;
    return false;
}

// A node is tested before its children. The tree keeps ownership, so the pointer is good only
// until that node is deleted.
ContentCategoryItem* FindCategoryWithPath(const CategoryTree& tree, const std::string& path)
{
    for (const auto& node : tree) {
        if (IsCategoryFolder(node.get(), path))
            return node.get();
        if (ContentCategoryItem* found = FindCategoryWithPath(node->children(), path))
            return found;
    }
    return nullptr;
}

bool DeleteCategoryWithPathTree(const std::string& path, CategoryTree& tree, bool everyMatch)
{
    bool treated = false;
    Walk(tree, path, everyMatch,
         [](std::vector<std::unique_ptr<ContentCategoryItem>>& list, size_t i) {
             // Erasing the owning pointer destroys the node, so pointers kept to it must be
             // dropped. Answering true makes Walk stay at this index.
             list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
             return true;
         },
         treated);
    return everyMatch || treated;
}

bool RenameCategoryWithOldPathToNewPathTree(const std::string& oldPath, const std::string& newPath,
                                            CategoryTree& tree, bool everyMatch)
{
    bool treated = false;
    const std::string name = LastComponentOf(newPath);
    Walk(tree, oldPath, everyMatch,
         [&](std::vector<std::unique_ptr<ContentCategoryItem>>& list, size_t i) {
             ContentCategoryItem& node = *list[i];
             node.setFullPath(newPath.c_str());
             node.setCategoryName(name.c_str());
             // The folder is rebuilt from the child's name: after a rename to "/u/Lib/Elm", the
             // child "Old" gets "/u/Lib/Elm/Old".
             for (const auto& child : node.children())
                 child->setFullPath((newPath + "/" + TextOrEmpty(child->categoryName())).c_str());
             return false;
         },
         treated);
    return everyMatch || treated;
}

bool CreateCategoryWithPathParentPathTree(const std::string& path, const std::string& parentPath,
                                          CategoryTree& tree, bool everyMatch)
{
    bool treated = false;
    const std::string name = LastComponentOf(path);
    Walk(tree, parentPath, everyMatch,
         [&](std::vector<std::unique_ptr<ContentCategoryItem>>& list, size_t i) {
             ContentCategoryItem& parent = *list[i];
             // The mapping applies to a trim node without a parent: 12 gives 13 and 14 gives 15.
             // Further down, a parent of 13 or 15 passes its own type on.
             int16_t libraryType = parent.libraryType();
             // The custom trim folder's sub-folders are base trim under
             // "Base Trim" and crown trim under "Crown Trim".
             if (parent.categoryType() == kTrimCategory && !parent.parentItem())
                 libraryType = libraryType == 12 ? 13 : libraryType == 14 ? 15 : libraryType;
             parent.addChildWithNameFullPathParentCategoryTypeLibraryType(name.c_str(), path.c_str(), &parent,
                                                                          parent.categoryType(), libraryType);
             // The new node went into the parent's children, not into `list`, so index i still
             // holds and Walk may step on.
             return false;
         },
         treated);
    return everyMatch || treated;
}
