/*
 * Turns an entry's stored paths into full ones and uses them to delete its files, chooses the
 * delete question, and writes a picked colour into the current document. ResolvedEntryPath is the
 * shared step for path work: the deletion goes through it for each of the three files. The colour
 * functions work in two steps, components to bytes and then bytes to the document's table. The
 * colour store and the texture reload act on global document state, so both check that a document
 * is open first.
 */
#include "shell/library/entry_commands.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ContentPaletteController", text); }

// The kinds listed here must match those in HasRelativePaths: a kind named only there resolves to
// nothing, and one named only here keeps its stored path unprefixed.
OptionalPath EntryFolder(int16_t entryType)
{
    switch (entryType) {
    case kCustomWindowEntry: return LocalDomainCustomWindowPath();
    case kCustomDoorEntry: return LocalDomainCustomDoorPath();
    case kCustomMouldingEntry: return LocalDomainCustomTrimPath();
    case kCustomMaterialEntry: return LocalDomainCustomTexturePath();
    default: return std::nullopt;
    }
}

bool HasRelativePaths(int16_t entryType)
{
    return entryType == kCustomWindowEntry || entryType == kCustomDoorEntry || entryType == kCustomMouldingEntry ||
           entryType == kCustomMaterialEntry;
}

void RemoveFile(const std::optional<std::string>& path)
{
    if (!path)
        return;
    std::error_code error;
    std::filesystem::remove(*path, error);  // a file that cannot be removed is passed over
}

uint8_t Byte(double component)
{
    if (!(component > 0.0))
        return 0;
    return static_cast<uint8_t>(std::min(255.0, std::trunc(component * 255.0)));
}

}  // namespace

std::optional<std::string> ResolvedEntryPath(int16_t entryType, const EntryText& path)
{
    if (!path)
        return std::nullopt;
    if (!HasRelativePaths(entryType))
        return *path;
    const OptionalPath folder = EntryFolder(entryType);
    if (!folder)
        return std::nullopt;
    return *folder + "/" + *path;
}

bool DeleteEntryFiles(const SymEntryInfo& entry)
{
    if (!entry.objectData || !entry.objectInfo)
        return false;
    RemoveFile(ResolvedEntryPath(entry.type, entry.objectData));
    RemoveFile(ResolvedEntryPath(entry.type, entry.objectInfo));
    RemoveFile(ResolvedEntryPath(entry.type, entry.objectPreview));
    return true;
}

QString DeleteEntryQuestion(int16_t entryType)
{
    switch (entryType) {
    case kObjectFileEntry:
    case kSymbolEntry: return Tr("Are you sure you want to delete this object?");
    case kTemplateEntry: return Tr("Are you sure you want to delete this template?");
    case kCustomWindowEntry: return Tr("Are you sure you want to delete this custom window?");
    case kCustomDoorEntry: return Tr("Are you sure you want to delete this custom door?");
    case kCustomMouldingEntry: return Tr("Are you sure you want to delete this custom trim profile?");
    case kUserPlantEntry: return Tr("Are you sure you want to delete this plant?");
    case kCustomMaterialEntry: return Tr("Are you sure you want to delete this image?");
    default: return {};
    }
}

ColorBytes ColorBytesFromComponents(double red, double green, double blue)
{
    return {Byte(red), Byte(green), Byte(blue)};
}

bool StoreDocumentColor(SymEntryInfo& entry, int16_t categoryLibraryType, ColorBytes color)
{
    if (categoryLibraryType < 2 || categoryLibraryType > 7)
        return false;
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return false;
    if (entry.colorIndex < 0 || entry.colorIndex >= static_cast<int32_t>(std::size(settings->customColorTable)))
        return false;
    // Red fills the low byte, so the bytes 1, 2, 3 are stored as 0x030201, or 197121.
    settings->customColorTable[entry.colorIndex] = static_cast<int32_t>(color.tableValue());
    entry.textureColor.red = color.red;
    entry.textureColor.green = color.green;
    entry.textureColor.blue = color.blue;
    return true;
}

bool ReloadCustomTexturesIfUsed(const std::string& relativePath)
{
    if (!gCurDocument || !IsTexturePathLoaded(relativePath.c_str()))
        return false;
    // The cache is emptied before the redraw, which would otherwise run with the old textures
    // still cached.
    DeleteAllCachedCustomTextures();
    RenderAllLayers();
    Refresh();
    return true;
}
