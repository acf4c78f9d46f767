/*
 * Supplies the tools' versions of the entry lists and action menu for content library categories.
 * A rebuild is dispatched on the item's library type: some types list numbered texture previews,
 * one filters the shared 3D object list, and the rest go to the host's function. The selected
 * index is carried across the rebuild. The action functions decide by category type whether
 * actions are offered and which menu entries appear.
 */
#include "tools/common/library/library_entries.h"

#include "engine/model/ini_files.h"
#include "shell/library/content_category_item.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/folder_listing.h"

#include <QCoreApplication>
#include <QMenu>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

// Ignores case, so "chair.qob" ends with ".QOB"; a text shorter than the tail does not match. The
// casts matter because std::tolower is undefined for negative char values.
bool EndsWithNoCase(const std::string& text, std::string_view tail)
{
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) !=
            std::tolower(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

std::string TrimDescription(const std::string& info)
{
    char value[kLibraryFieldLength] = {};
    GetPrivateProfileString("Description", "Name", "", value, sizeof value, info.c_str());
    // A missing Name key and an empty one both lead to the translated fallback.
    if (value[0])
        return value;
    return QCoreApplication::translate("ContentLibraryManager", "No description").toStdString();
}

}  // namespace

void ToolRebuild3DObjectSymEntryListForItem(ContentCategoryItem& item)
{
    // The shared list, less every data file that is not a ".QOB".
    ContentLibraryManager::sharedContentLibraryManager().rebuild3DObjectSymEntryListForItem(item);
    // Holds copies, because removeAllSymEntries discards the item's own entries before they are
    // added again.
    std::vector<SymEntryInfo> kept;
    for (size_t i = 0; i < item.numberOfSymEntries(); ++i) {
        const SymEntryInfo& entry = *item.symEntryAtIndex(i);
        // An entry with no data file at all is dropped as well.
        if (entry.objectData && EndsWithNoCase(*entry.objectData, ".QOB"))
            kept.push_back(entry);
    }
    // Nothing was filtered out, so the shared list stands with its identifiers unchanged.
    if (kept.size() == item.numberOfSymEntries())
        return;
    item.removeAllSymEntries();
    // Identifiers are renumbered without gaps: if the third of five entries is dropped, the
    // remaining four get 1 to 4.
    int32_t identifier = 0;
    for (const SymEntryInfo& entry : kept)
        item.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
            entry.objectPreview ? entry.objectPreview->c_str() : nullptr,
            entry.objectInfo ? entry.objectInfo->c_str() : nullptr, entry.objectData->c_str(),
            entry.objectDescription ? entry.objectDescription->c_str() : nullptr, ++identifier, entry.type);
}

void ToolRebuildTrimSymEntryListForItem(ContentCategoryItem& item)
{
    // With no textures the existing entries are left alone; a missing path or prefix, tested after
    // the clearing, leaves the list empty.
    if (item.textureCount() == 0)
        return;
    item.removeAllSymEntries();
    if (!item.fullPath() || !item.textureFilePrefix())
        return;
    const FolderListing listing(*item.fullPath());
    int32_t identifier = 0;
    for (uint32_t i = 0; i < item.textureCount(); ++i) {
        // File numbers start at 1 while i starts at 0: prefix "Trim" and a count of 3 give
        // Trim1.QPV to Trim3.QPV.
        const std::string name = *item.textureFilePrefix() + std::to_string(i + 1) + ".QPV";
        const std::optional<std::string> preview = listing.find(name);
        // A texture needs both its preview and the QTI file beside it; otherwise it is passed
        // over.
        const std::optional<std::string> info = preview ? listing.companion(name, "QTI") : std::nullopt;
        if (!info)
            continue;
        // The texture ID follows the file number, the identifier counts entries made. If only the
        // second of three files is missing, the entries get base + 0 and base + 2 with identifiers
        // 1 and 2.
        item.addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
            preview->c_str(), info->c_str(), nullptr, TrimDescription(*info).c_str(),
            item.baseTextureID() + static_cast<int32_t>(i), ++identifier, kMouldingEntry);
    }
}

bool ToolContentActionsOffered(int16_t categoryType, int16_t libraryType, bool entrySelected)
{
    switch (categoryType) {
    case kObjectsCategory:
    case kPlantsCategory: return true;
    // Changing a color acts on one entry, so it needs a selection as well as a library type from 2
    // to 7.
    case kColorsCategory: return libraryType >= 2 && libraryType <= 7 && entrySelected;
    default: return false;
    }
}

void ToolRebuildSymEntryListForItem(ContentCategoryItem& item)
{
    // Read before the rebuild, which can clear and refill the entries, and put back afterwards.
    const uint32_t selection = item.selectionIndex();
    switch (item.libraryType()) {
    case 12:
    case 14:
    case 16:
    case 17: ToolRebuildTrimSymEntryListForItem(item); break;
    case 19: ToolRebuild3DObjectSymEntryListForItem(item); break;
    default: HostRebuildSymEntryListForItem(item); break;
    }
    item.restoreSelectionIndex(selection);
}

// The menu belongs to the given parent; with a null parent the caller has to delete it.
QMenu* ToolContentActionMenu(void*, int16_t categoryType, int16_t, QWidget* parent)
{
    struct Entry {
        const char* title;  // null: a separator
        const char* action;
        int32_t tag;
    };
    // QT_TRANSLATE_NOOP only marks the titles for extraction. They are translated when the menu is
    // built, under the same context name, so both places must agree.
    static const Entry kObjects[] = {
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "Find Object by Name..."), "findObjectByName:", 0}};
    static const Entry kPlants[] = {
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "PlantFinder..."), "showPlantFinder:", 0},
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "Find Plant by Name..."), "findPlantByName:", 0},
        {nullptr, nullptr, 0},
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "Plant Hardiness Zones..."), "showPlantHardinessZones:", 0}};
    static const Entry kColors[] = {
        {QT_TRANSLATE_NOOP("ContextMenuFactory", "Change Color..."), "changeSymItemColor:", 12000}};
    auto* menu = new QMenu(parent);
    std::span<const Entry> entries;
    switch (categoryType) {
    case kObjectsCategory: entries = kObjects; break;
    case kPlantsCategory: entries = kPlants; break;
    case kColorsCategory: entries = kColors; break;
    // Other categories get an empty menu, without even the hidden face action.
    default: return menu;
    }
    // The pop-up button's face, as on the shared menu.
    QAction* face = menu->addAction(QString());
    face->setObjectName(QStringLiteral("ContentActions"));
    face->setVisible(false);
    for (const Entry& entry : entries) {
        if (!entry.title) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(QCoreApplication::translate("ContextMenuFactory", entry.title));
        // The action name travels as a dynamic property, since nothing is connected here; whoever
        // handles the menu reads it from the chosen action.
        item->setProperty("action", QString::fromLatin1(entry.action));
        // A tag of 0 means none and leaves the action's data unset; only the color entry carries
        // one, 12000.
        if (entry.tag)
            item->setData(entry.tag);
    }
    return menu;
}
