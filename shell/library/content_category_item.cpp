/*
 * Implements one node of a category tree, which owns its child nodes and its entries and points
 * back to its parent without owning it. Every way of adding a child goes through one function and
 * every way of adding an entry through append, so both lists are filled in one place each. The
 * selection is kept as an index together with the data path of the chosen file. After the entries
 * have been rebuilt, synchronizeSelectionIndex turns that path back into an index.
 */
#include "shell/library/content_category_item.h"

#include "platform/files.h"

namespace {

// The kinds whose data path names the file to re-select after a rebuild.
bool RemembersDataPath(int16_t type)
{
    // A new file-backed kind has to be listed here, otherwise choosing such an entry records its
    // index but not its path, and the choice cannot be found again after a rebuild.
    switch (type) {
    case kObjectFileEntry:
    case kTemplateEntry:
    case kCustomMaterialEntry:
    case kCustomWindowEntry:
    case kCustomDoorEntry:
    case kCustomMouldingEntry:
    case kUserPlantEntry:
    case kSymbolEntry: return true;
    default: return false;
    }
}

}  // namespace

// Only records the parent; it does not add the node to the parent's children. Top nodes pass null,
// and the add functions below put the new node in the list.
ContentCategoryItem::ContentCategoryItem(const char* name, const char* fullPath, ContentCategoryItem* parent,
                                         int16_t categoryType, int16_t libraryType)
    : categoryType_(categoryType), libraryType_(libraryType), parentItem_(parent), categoryName_(EntryTextOf(name)),
      fullPath_(EntryTextOf(fullPath))
{
}

// The new node goes into this node's children whatever parent is passed, and nothing checks that
// the two agree. Callers pass this node's own address so that the link up matches the link down.
ContentCategoryItem& ContentCategoryItem::addChildWithNameFullPathParentCategoryTypeLibraryType(
    const char* name, const char* fullPath, ContentCategoryItem* parent, int16_t categoryType, int16_t libraryType)
{
    children_.push_back(std::make_unique<ContentCategoryItem>(name, fullPath, parent, categoryType, libraryType));
    return *children_.back();
}

ContentCategoryItem&
ContentCategoryItem::addChildWithNameFullPathParentCategoryTypeLibraryTypeBaseTextureIDTextureCountTextureFilePrefix(
    const char* name, const char* fullPath, ContentCategoryItem* parent, int16_t categoryType, int16_t libraryType,
    int32_t baseTextureID, uint32_t textureCount, const char* textureFilePrefix)
{
    ContentCategoryItem& child =
        addChildWithNameFullPathParentCategoryTypeLibraryType(name, fullPath, parent, categoryType, libraryType);
    child.setBaseTextureIDTextureCountTextureFilePrefix(baseTextureID, textureCount, textureFilePrefix);
    return child;
}

// Hue categories are not backed by a folder, so the path is null.
ContentCategoryItem& ContentCategoryItem::addChildWithNameParentCategoryTypeLibraryTypeBaseHue(
    const char* name, ContentCategoryItem* parent, int16_t categoryType, int16_t libraryType, int32_t baseHue)
{
    ContentCategoryItem& child =
        addChildWithNameFullPathParentCategoryTypeLibraryType(name, nullptr, parent, categoryType, libraryType);
    child.setBaseHue(baseHue);
    return child;
}

// Entries are allocated one by one, so the returned reference stays valid when the vector grows
// and moves its pointers.
SymEntryInfo& ContentCategoryItem::append(SymEntryInfo entry)
{
    symEntries_.push_back(std::make_unique<SymEntryInfo>(std::move(entry)));
    return *symEntries_.back();
}

SymEntryInfo& ContentCategoryItem::addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
    const char* preview, const char* info, const char* data, const char* description, int32_t identifier,
    int16_t entryType)
{
    return append(SymEntryInfo(preview, info, data, description, identifier, entryType));
}

SymEntryInfo& ContentCategoryItem::addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
    const char* preview, const char* info, const char* data, const char* description, int32_t textureID,
    int32_t identifier, int16_t entryType)
{
    return append(SymEntryInfo(preview, info, data, description, textureID, identifier, entryType));
}

SymEntryInfo& ContentCategoryItem::addSymEntryWithColorIndexIdentifierEntryType(int32_t index, int32_t identifier,
                                                                                int16_t entryType)
{
    return append(SymEntryInfo::withColorIndexIdentifierEntryType(index, identifier, entryType));
}

SymEntryInfo& ContentCategoryItem::addSymEntryWithColorIndexHueIdentifierEntryType(int32_t shade, int32_t hue,
                                                                                   int32_t identifier, int16_t entryType)
{
    return append(SymEntryInfo::withColorIndexHueIdentifierEntryType(shade, hue, identifier, entryType));
}

SymEntryInfo& ContentCategoryItem::addSymEntryWithRedGreenBlueDescriptionIdentifierEntryType(
    uint16_t red, uint16_t green, uint16_t blue, const char* description, int32_t identifier, int16_t entryType)
{
    return append(SymEntryInfo::withRedGreenBlueDescriptionIdentifierEntryType(red, green, blue, description,
                                                                               identifier, entryType));
}

void ContentCategoryItem::setSelectionIndex(uint32_t index)
{
    // An index past the end leaves both the selection and the remembered path as they were. With
    // no entries even index 0 is refused.
    if (index >= symEntries_.size())
        return;
    selectionIndex_ = index;
    // Entries without a data path, or of a kind not listed above, change the index only; an
    // earlier remembered path stays.
    const SymEntryInfo& entry = *symEntries_[index];
    if (entry.objectData && RemembersDataPath(entry.type))
        selectedItemDataPath_ = entry.objectData;
}

// Call this once the new entries are in place. If the remembered file was at index 3 and now
// stands at 5, the selection becomes 5. Without a remembered path or a match it is 0, which on an
// empty list names no entry, so symEntryAtIndex returns null for it. The path is kept after a
// miss, so a file that returns in a later rebuild is selected again.
void ContentCategoryItem::synchronizeSelectionIndex()
{
    selectionIndex_ = 0;
    if (!selectedItemDataPath_)
        return;
    for (size_t i = 0; i < symEntries_.size(); ++i) {
        const EntryText& data = symEntries_[i]->objectData;
        // Case is ignored, so a path that differs only in upper and lower case still matches. The
        // first match wins.
        if (data && EqualsNoCase(*data, *selectedItemDataPath_)) {
            selectionIndex_ = static_cast<uint32_t>(i);
            return;
        }
    }
}

void ContentCategoryItem::setBaseTextureIDTextureCountTextureFilePrefix(int32_t baseTextureID, uint32_t textureCount,
                                                                        const char* textureFilePrefix)
{
    baseTextureID_ = baseTextureID;
    textureCount_ = textureCount;
    textureFilePrefix_ = EntryTextOf(textureFilePrefix);
}

// Returns null past the end. The node keeps ownership, so the pointer must not be deleted or used
// after the node is gone.
ContentCategoryItem* ContentCategoryItem::childAtIndex(size_t index) const
{
    return index < children_.size() ? children_[index].get() : nullptr;
}

SymEntryInfo* ContentCategoryItem::symEntryAtIndex(size_t index) const
{
    return index < symEntries_.size() ? symEntries_[index].get() : nullptr;
}

void ContentCategoryItem::setCategoryName(const char* name)
{
    categoryName_ = EntryTextOf(name);
}

void ContentCategoryItem::setFullPath(const char* path)
{
    fullPath_ = EntryTextOf(path);
}
