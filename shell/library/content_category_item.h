#pragma once
// A node of a content library category tree. A node owns its children and
// its entries (held by pointer, so that what the makers return stays valid
// while the lists grow); the parent is only referenced. Only leaves are
// given entries.
//
// The node remembers the data path of the entry last selected in it, so that
// rebuilding its list (its folder changed, the page shown again) re-selects
// the same file even when only its letter case changed.

#include "engine/model/library_pages.h"
#include "shell/library/sym_entry.h"

#include <cstdint>
#include <memory>
#include <vector>

class ContentCategoryItem {
public:
    ContentCategoryItem(const char* name, const char* fullPath, ContentCategoryItem* parent, int16_t categoryType,
                        int16_t libraryType);
    ContentCategoryItem(const ContentCategoryItem&) = delete;
    ContentCategoryItem& operator=(const ContentCategoryItem&) = delete;

    // Each returns the new child, which this node owns; the parent is stored
    // as given.
    ContentCategoryItem& addChildWithNameFullPathParentCategoryTypeLibraryType(const char* name, const char* fullPath,
                                                                               ContentCategoryItem* parent,
                                                                               int16_t categoryType, int16_t libraryType);
    ContentCategoryItem& addChildWithNameFullPathParentCategoryTypeLibraryTypeBaseTextureIDTextureCountTextureFilePrefix(
        const char* name, const char* fullPath, ContentCategoryItem* parent, int16_t categoryType, int16_t libraryType,
        int32_t baseTextureID, uint32_t textureCount, const char* textureFilePrefix);
    ContentCategoryItem& addChildWithNameParentCategoryTypeLibraryTypeBaseHue(const char* name, ContentCategoryItem* parent,
                                                                             int16_t categoryType, int16_t libraryType,
                                                                             int32_t baseHue);

    // Each appends a new entry and returns it.
    SymEntryInfo& addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
        const char* preview, const char* info, const char* data, const char* description, int32_t identifier,
        int16_t entryType);
    SymEntryInfo& addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
        const char* preview, const char* info, const char* data, const char* description, int32_t textureID,
        int32_t identifier, int16_t entryType);
    SymEntryInfo& addSymEntryWithColorIndexIdentifierEntryType(int32_t index, int32_t identifier, int16_t entryType);
    SymEntryInfo& addSymEntryWithColorIndexHueIdentifierEntryType(int32_t shade, int32_t hue, int32_t identifier,
                                                                 int16_t entryType);
    SymEntryInfo& addSymEntryWithRedGreenBlueDescriptionIdentifierEntryType(uint16_t red, uint16_t green, uint16_t blue,
                                                                           const char* description, int32_t identifier,
                                                                           int16_t entryType);
    // The selection index and the remembered path stay.
    void removeAllSymEntries() { symEntries_.clear(); }


    // An index past the list changes nothing. Selecting an entry of a file
    // kind remembers its data path; other kinds leave the path as it was.
    void setSelectionIndex(uint32_t index);
    // After a rebuild: the first entry whose data path matches the remembered
    // one without regard to case, else the first entry.
    void synchronizeSelectionIndex();
    // Puts back the index a rebuild started from, as a number, whatever the
    // list holds now (past its end no entry is selected).
    void restoreSelectionIndex(uint32_t index) { selectionIndex_ = index; }

    void setBaseTextureIDTextureCountTextureFilePrefix(int32_t baseTextureID, uint32_t textureCount,
                                                       const char* textureFilePrefix);

    bool expanded() const { return expanded_; }
    bool selected() const { return selected_; }
    int16_t categoryType() const { return categoryType_; }
    int16_t libraryType() const { return libraryType_; }
    int32_t baseTextureID() const { return baseTextureID_; }
    int32_t baseHue() const { return baseHue_; }
    uint32_t textureCount() const { return textureCount_; }
    uint32_t selectionIndex() const { return selectionIndex_; }
    ContentCategoryItem* parentItem() const { return parentItem_; }
    const EntryText& selectedItemDataPath() const { return selectedItemDataPath_; }
    const EntryText& categoryName() const { return categoryName_; }
    const EntryText& textureFilePrefix() const { return textureFilePrefix_; }
    const EntryText& fullPath() const { return fullPath_; }
    const std::vector<std::unique_ptr<ContentCategoryItem>>& children() const { return children_; }
    // For the tree updates that remove or reorder children.
    std::vector<std::unique_ptr<ContentCategoryItem>>& mutableChildren() { return children_; }
    // Null past the end.
    ContentCategoryItem* childAtIndex(size_t index) const;
    SymEntryInfo* symEntryAtIndex(size_t index) const;
    size_t numberOfChildren() const { return children_.size(); }
    size_t numberOfSymEntries() const { return symEntries_.size(); }

    void setExpanded(bool value) { expanded_ = value; }
    void setSelected(bool value) { selected_ = value; }
    void setCategoryType(int16_t value) { categoryType_ = value; }
    void setLibraryType(int16_t value) { libraryType_ = value; }
    void setBaseHue(int32_t value) { baseHue_ = value; }
    void setParentItem(ContentCategoryItem* parent) { parentItem_ = parent; }
    void setCategoryName(const char* name);
    void setFullPath(const char* path);

private:
    SymEntryInfo& append(SymEntryInfo entry);

    bool expanded_ = false;
    bool selected_ = false;
    int16_t categoryType_ = 0;
    int16_t libraryType_ = 0;
    int32_t baseTextureID_ = 0;
    int32_t baseHue_ = 0;
    uint32_t textureCount_ = 0;
    uint32_t selectionIndex_ = 0;
    ContentCategoryItem* parentItem_ = nullptr;
    EntryText selectedItemDataPath_;
    EntryText categoryName_;
    EntryText textureFilePrefix_;
    EntryText fullPath_;
    std::vector<std::unique_ptr<ContentCategoryItem>> children_;
    std::vector<std::unique_ptr<SymEntryInfo>> symEntries_;
};
