/*
 * Fills one result category with the objects or plants whose info files match a text or a set of
 * growing conditions. The three searches at the end run a whole search: they empty results_, go
 * through category trees or the built-in plant rows, and name results_ by its final count. For a
 * candidate, one SearchInfoFile serves both the match and the description, and an entry is added
 * only when the files it needs are on disk. The loops ask full() as they go and end early once it
 * is true.
 */
#include "shell/library/library_search.h"

#include "engine/model/ini_files.h"
#include "engine/model/texture_info.h"
#include "platform/files.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/folder_listing.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <optional>

// An info file read once for all the keys a worker asks of it; a missing file
// answers every key with its default.
class SearchInfoFile {
public:
    // Looked up in another letter case only when the path as written fails.
    explicit SearchInfoFile(const std::string& path) : file_(IniFile::Read(path.c_str())) {}
    // Tells a missing file from one that merely lacks a key; text and number answer both cases
    // with the default.
    bool exists() const { return file_.has_value(); }
    // The result is limited to kLibraryFieldLength bytes, so a search does not see text beyond
    // that. The default passes through the same buffer and is cut at the same length.
    std::string text(const char* key, const char* missing) const
    {
        char value[kLibraryFieldLength + 1] = {};
        if (file_)
            file_->GetString("Description", key, missing, value, sizeof value);
        else
            std::snprintf(value, sizeof value, "%s", missing);
        return value;
    }
    // An absent number reads as 0, which ValueInSet refuses, so a plant without the key fails a
    // condition that asks for it.
    int32_t number(const char* key) const { return file_ ? file_->GetInt("Description", key, 0) : 0; }

private:
    std::optional<IniFile> file_;
};

namespace {

constexpr int16_t k2DSymbolLibrary = 18;
constexpr int16_t k3DObjectLibrary = 19;
constexpr int16_t kCustomPlantLibrary = 22;
// The answer asked for when a key is absent. SearchNameMatches refuses exactly this text, so an
// absent key is no match, and neither is a field that holds just this word.
constexpr const char* kMissing = "Done";

// The text must lie within a single field; words spread over two fields do not match.
bool AnyKeyMatches(const SearchInfoFile& info, std::initializer_list<const char*> keys, std::string_view text)
{
    return std::any_of(keys.begin(), keys.end(),
                       [&](const char* key) { return SearchNameMatches(info.text(key, kMissing), text); });
}

// The path with its last three characters replaced.
std::string WithEnding(const std::string& path, std::string_view ending)
{
    // The dot stays, so "Oak.QTI" with "QSY" gives "Oak.QSY". This relies on an extension of three
    // letters; a path shorter than three characters becomes the bare ending.
    return path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + std::string(ending);
}

// The answer may differ from the argument in letter case, so callers must go on with the returned
// path. The error code keeps a failed lookup from throwing.
std::optional<std::string> ExistingPath(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return path;
    if (const auto found = FindPathNoCase(path))
        return found->string();
    return std::nullopt;
}

// A value counts for a bit set when its bit (value n is bit n - 1) is set.
bool ValueInSet(int32_t value, uint32_t set, int32_t highest)
{
    // The range test must come before the shift, since shifting by a negative count is undefined.
    // A set of 5 (bits 0 and 2) holds the values 1 and 3.
    return value >= 1 && value <= highest && (set & (1u << (value - 1))) != 0;
}

// The conditions asked must all hold, while within one set a single matching bit is enough. A set
// of 0 asks nothing, so with no set filled every file would match; the searches test any() first
// for that reason.
bool MatchesConditions(const SearchInfoFile& info, const PlantConditions& c)
{
    if (c.sun && !ValueInSet(info.number("SunLight"), c.sun, 4))
        return false;
    if (c.water && !ValueInSet(info.number("Water"), c.water, 4))
        return false;
    if (c.propagation && !ValueInSet(info.number("Propagation"), c.propagation, 4))
        return false;
    if (c.soil && !ValueInSet(info.number("SoilType"), c.soil, 8))
        return false;
    // Unlike the other conditions, a plant may have several zones, each with its own key set to 1.
    // One chosen zone is enough: with a set of 6 (zones 2 and 3), a plant with Zone3 = 1 passes.
    if (c.zone) {
        bool grows = false;
        for (int zone = 1; zone <= 10 && !grows; ++zone) {
            const std::string key = "Zone" + std::to_string(zone);
            grows = (c.zone & (1u << (zone - 1))) && info.number(key.c_str()) == 1;
        }
        if (!grows)
            return false;
    }
    return true;
}

std::string PlantDescription(const SearchInfoFile& info)
{
    std::string name = info.text("CommonName", "");
    // Covers a missing file, an absent key and an empty field alike.
    if (name.empty())
        name = QCoreApplication::translate("ContentLibraryManager", "No description").toStdString();
    return name;
}

}  // namespace

bool SearchNameMatches(std::string_view value, std::string_view text)
{
    // A value shorter than the text cannot contain it, which spares the folding. An empty text
    // would be found in any other value, so the searches turn it away beforehand.
    if (value == kMissing || value.size() < text.size())
        return false;
    return FoldNoCase(value).find(FoldNoCase(text)) != std::string::npos;
}

bool PlantMatchesConditions(const std::string& infoPath, const PlantConditions& conditions)
{
    // With a missing file the numbers read as 0, so it matches only when no condition is set.
    return MatchesConditions(SearchInfoFile(infoPath), conditions);
}

std::string SearchResultsName(size_t count)
{
    // The count is put in after translation, so a translated text must keep "%ld" as it stands.
    // Three entries give "Search results (3 items)" when untranslated.
    return QCoreApplication::translate("ContentPaletteController", "Search results (%ld items)")
        .replace(QLatin1String("%ld"), QString::number(count))
        .toStdString();
}

// Walks down to the categories without children and searches their folders. The library type is
// tested at each level, so a sub-category of another type is passed over with everything below it.
void LibrarySearch::searchObjects(std::string_view text, const ContentCategoryItem* item, bool threeD)
{
    if (text.empty() || !item || item->libraryType() != (threeD ? k3DObjectLibrary : k2DSymbolLibrary) || full())
        return;
    if (item->numberOfChildren() > 0) {
        // Files beside sub-categories are not searched.
        for (size_t i = 0; i < item->numberOfChildren() && !full(); ++i)
            searchObjects(text, item->childAtIndex(i), threeD);
        return;
    }
    if (!item->fullPath())
        return;
    const FolderListing listing(*item->fullPath());
    // Counts within this one folder: the entries of the next folder start at 1 again.
    int32_t identifier = 1;
    for (const FolderListing::Entry& file : listing.entries()) {
        if (full())
            return;
        std::string infoPath;
        std::string dataPath;
        if (threeD) {
            if (!EndsWithNoCase(file.name, ".QOB") && !EndsWithNoCase(file.name, ".FGP"))
                continue;
            // Objects are found by their data file and the info file is derived from it; symbols
            // below are found by their info file and the data file is derived.
            infoPath = WithEnding(file.path, "QOD");
            dataPath = file.path;
        } else {
            if (file.name.size() < 4 || !EndsWithNoCase(file.name, ".QTI"))
                continue;
            infoPath = file.path;
        }
        // If no file is found, the path as written is read and fails too, so each key answers
        // kMissing and the candidate drops out below.
        const SearchInfoFile info(ExistingPath(infoPath).value_or(infoPath));
        if (threeD ? !AnyKeyMatches(info, {"ObjectName", "ObjectDescription", "KeyWords"}, text)
                   : !AnyKeyMatches(info, {"ObjectName", "ObjectDescription"}, text))
            continue;
        // Looked up after the match, so that candidates which do not match cost no further disk
        // access. An entry needs both data and preview.
        const std::optional<std::string> data = threeD ? ExistingPath(dataPath) : ExistingPath(WithEnding(infoPath, "QSY"));
        const std::optional<std::string> preview = ExistingPath(WithEnding(threeD ? dataPath : infoPath, "QPV"));
        if (!data || !preview)
            continue;
        // Here an absent key must read as empty, since kMissing would show up in the description.
        const std::string description =
            ComposedDescription(info.text("ObjectName", ""), info.text("ObjectDescription", ""));
        results_.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
            preview->c_str(), ExistingPath(infoPath).value_or(infoPath).c_str(), data->c_str(), description.c_str(),
            identifier++, threeD ? kObjectFileEntry : kSymbolEntry);
    }
}

void LibrarySearch::search2DObjectsUsingNameItem(std::string_view text, const ContentCategoryItem* item)
{
    searchObjects(text, item, false);
}

void LibrarySearch::search3DObjectsUsingNameItem(std::string_view text, const ContentCategoryItem* item)
{
    searchObjects(text, item, true);
}

// Adds nothing when the image or the info file is missing, and does not report it; callers compare
// the entry count before and after.
void LibrarySearch::addPlant(const SearchInfoFile& info, const std::string& infoPath, int32_t textureID,
                             int32_t identifier, int16_t entryType)
{
    const std::optional<std::string> image = ExistingPath(WithEnding(infoPath, "QTX"));
    if (!image || !info.exists())
        return;
    const std::optional<std::string> preview = ExistingPath(WithEnding(infoPath, "QPV"));
    const std::string description = PlantDescription(info);
    // A plant may lack a preview, which is passed as null. The pointer reaches into `preview`,
    // which must live until the entry is added.
    const char* previewPath = preview ? preview->c_str() : nullptr;
    // The texture ID is passed on for built-in plants; for user plants the argument goes unused.
    if (entryType == kBuiltInPlantEntry)
        results_.addSymEntryWithPreviewPathInfoPathDataPathDescriptionTextureIDIdentifierEntryType(
            previewPath, infoPath.c_str(), image->c_str(), description.c_str(), textureID, identifier, entryType);
    else
        results_.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
            previewPath, infoPath.c_str(), image->c_str(), description.c_str(), identifier, entryType);
}

// The recursion shares one identifier through the pointer, so numbering runs on across folders,
// unlike in searchObjects. `match` decides by the info file alone, which lets the name and
// condition searches share this walk.
template <class Match>
void LibrarySearch::searchUserPlants(const ContentCategoryItem* item, int32_t* identifier, const Match& match)
{
    if (!item || item->libraryType() != kCustomPlantLibrary || !identifier)
        return;
    if (item->numberOfChildren() > 0) {
        for (size_t i = 0; i < item->numberOfChildren() && !full(); ++i)
            searchUserPlants(item->childAtIndex(i), identifier, match);
        return;
    }
    if (!item->fullPath())
        return;
    const FolderListing listing(*item->fullPath());
    for (const FolderListing::Entry& file : listing.entries()) {
        if (full())
            return;
        if (file.name.size() < 4 || !EndsWithNoCase(file.name, ".QTI"))
            continue;
        const SearchInfoFile info(file.path);
        if (!match(info))
            continue;
        const size_t before = results_.numberOfSymEntries();
        addPlant(info, file.path, 0, *identifier, kUserPlantEntry);
        // The number moves on only when an entry was really added, so skipped plants leave no
        // gaps.
        if (results_.numberOfSymEntries() > before)
            ++*identifier;
    }
}

// The texture IDs of a row are consecutive: a first ID of 500 with a count of 3 covers 500, 501
// and 502. An ID without an info file name is skipped and the row goes on.
template <class Match>
void LibrarySearch::searchOEMPlantRow(const NumberedCategory& row, int32_t& identifier, const Match& match)
{
    for (uint32_t i = 0; i < row.count && !full(); ++i) {
        const int32_t textureID = row.firstTextureID + static_cast<int32_t>(i);
        std::string infoPath;
        if (!GetTextureInfoFileNameFromID(textureID, infoPath) || infoPath.empty())
            continue;
        SearchInfoFile info(infoPath);
        if (!info.exists()) {
            const std::optional<std::string> found = ExistingPath(infoPath);
            if (!found)
                continue;
            // The path is replaced as well as the info, because addPlant derives the image and
            // preview paths from it.
            infoPath = *found;
            info = SearchInfoFile(infoPath);
        }
        if (!match(info))
            continue;
        const size_t before = results_.numberOfSymEntries();
        addPlant(info, infoPath, textureID, identifier, kBuiltInPlantEntry);
        if (results_.numberOfSymEntries() > before)
            ++identifier;
    }
}

void LibrarySearch::searchUserPlantsUsingNameItemIdentifier(std::string_view text, const ContentCategoryItem* item,
                                                            int32_t* identifier)
{
    if (text.empty())
        return;
    // The lambda holds a view of the text, which is enough because it is used only during this
    // call.
    searchUserPlants(item, identifier,
                     [text](const SearchInfoFile& info) { return AnyKeyMatches(info, {"CommonName", "BotanicalName"}, text); });
}

void LibrarySearch::searchUserPlantsUsingConditionsItemIdentifier(const PlantConditions& conditions,
                                                                  const ContentCategoryItem* item, int32_t* identifier)
{
    // Without this test an empty set of conditions would match each plant that has its files.
    if (!conditions.any())
        return;
    searchUserPlants(item, identifier,
                     [&conditions](const SearchInfoFile& info) { return MatchesConditions(info, conditions); });
}

void LibrarySearch::searchOEMPlantsUsingNameFilter(std::string_view text, uint32_t filter)
{
    if (text.empty() || filter == 0)
        return;
    // One count for all chosen rows, so identifiers run on from row to row.
    int32_t identifier = 1;
    const auto match = [text](const SearchInfoFile& info) {
        return AnyKeyMatches(info, {"CommonName", "BotanicalName"}, text);
    };
    for (size_t row = 0; row < std::size(kBuiltInPlantCategories) && !full(); ++row)
        if (filter & (1u << row))
            searchOEMPlantRow(kBuiltInPlantCategories[row], identifier, match);
}

void LibrarySearch::searchOEMPlantsUsingConditions(const PlantConditions& conditions)
{
    if (!conditions.any())
        return;
    int32_t identifier = 1;
    const auto match = [&conditions](const SearchInfoFile& info) { return MatchesConditions(info, conditions); };
    // Conditions have no row filter, so the whole table is searched until the results are full.
    for (const NumberedCategory& row : kBuiltInPlantCategories) {
        if (full())
            return;
        searchOEMPlantRow(row, identifier, match);
    }
}

// Must come after the last entry is added, since the name holds the count.
void LibrarySearch::nameResults() { results_.setCategoryName(SearchResultsName(results_.numberOfSymEntries()).c_str()); }

// Old entries go first, or a second search would add to the first. An empty text therefore leaves
// an empty category, named for 0 items.
void LibrarySearch::searchObjectsUsingNameSearch2DLibSearch3DLib(std::string_view text, const CategoryTree& objects,
                                                                 bool search2D, bool search3D)
{
    results_.removeAllSymEntries();
    for (const auto& top : objects) {
        if (top->libraryType() == k2DSymbolLibrary && search2D)
            search2DObjectsUsingNameItem(text, top.get());
        else if (top->libraryType() == k3DObjectLibrary && search3D)
            search3DObjectsUsingNameItem(text, top.get());
    }
    nameResults();
}

void LibrarySearch::searchPlantsUsingNameFilterSearchOEMLibSearchUserLib(std::string_view text, uint32_t filter,
                                                                         const CategoryTree& plants, bool searchOEM,
                                                                         bool searchUser)
{
    results_.removeAllSymEntries();
    if (searchOEM && filter != 0)
        searchOEMPlantsUsingNameFilter(text, filter);
    if (searchUser) {
        // Stands outside the loop so that numbering runs on across the top categories. It starts
        // at 1 again after the built-in plants, whose entries differ by entry type. Those come
        // first, so when they fill the results no user plant is searched.
        int32_t identifier = 1;
        for (size_t i = 0; i < plants.size() && !full(); ++i)
            searchUserPlantsUsingNameItemIdentifier(text, plants[i].get(), &identifier);
    }
    nameResults();
}

void LibrarySearch::searchPlantsUsingConditionsSearchOEMLibSearchUserLib(const PlantConditions& conditions,
                                                                         const CategoryTree& plants, bool searchOEM,
                                                                         bool searchUser)
{
    results_.removeAllSymEntries();
    // Without conditions nothing is searched, yet the old entries are gone and the category is
    // still renamed.
    if (conditions.any()) {
        if (searchOEM)
            searchOEMPlantsUsingConditions(conditions);
        if (searchUser) {
            int32_t identifier = 1;
            for (size_t i = 0; i < plants.size() && !full(); ++i)
                searchUserPlantsUsingConditionsItemIdentifier(conditions, plants[i].get(), &identifier);
        }
    }
    nameResults();
}
