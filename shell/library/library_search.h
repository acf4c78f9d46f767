#pragma once
// The library searches: objects and symbols by name, plants by name and by
// growing conditions. A search fills a results node with entries made from
// the files it finds on disk and never holds more than the limit it is given:
// every loop, over categories, files and texture numbers, asks whether the
// node is full before its next step, so the limit also bounds the work.
//
// Entries come from the info files (section "Description"). A key that is
// missing reads as "Done" in the name searches, so a value that is exactly
// "Done" never matches; the condition searches read a missing key as 0.
//
// Results come in this order: built-in plants before custom plants (table
// rows in order, numbers ascending), categories in tree order, files in
// listing order, 2D symbols before 3D objects.

#include "shell/library/category_trees.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Whether an info value matches a search text: it is not the missing-key
// text "Done", it is not shorter than the text and it holds the text
// anywhere, letter case aside.
bool SearchNameMatches(std::string_view value, std::string_view text);

// The growing conditions of the plant finder, each a set of bits; 0 accepts
// any plant. Zone n is bit 1 << (n - 1); the values 1 to 4 (sun, water,
// propagation) and 1 to 8 (soil) are bits 1, 2, 4 ...
struct PlantConditions {
    uint32_t zone = 0;
    uint32_t sun = 0;
    uint32_t soil = 0;
    uint32_t water = 0;
    uint32_t propagation = 0;
    bool any() const { return zone || sun || soil || water || propagation; }
};

// Whether the plant of the info file passes every filter that is not 0
// (tested in the order sun, water, propagation, soil, zone).
bool PlantMatchesConditions(const std::string& infoPath, const PlantConditions& conditions);

class SearchInfoFile;

// One search into one results node. The workers are the steps of the three
// searches below and do nothing for a node of a library type they do not
// serve.
class LibrarySearch {
public:
    LibrarySearch(ContentCategoryItem& results, size_t limit) : results_(results), limit_(limit) {}

    bool full() const { return results_.numberOfSymEntries() >= limit_; }

    void search2DObjectsUsingNameItem(std::string_view text, const ContentCategoryItem* item);
    void search3DObjectsUsingNameItem(std::string_view text, const ContentCategoryItem* item);
    // Category bits: 1 << k for row k of kBuiltInPlantCategories.
    void searchOEMPlantsUsingNameFilter(std::string_view text, uint32_t filter);
    void searchUserPlantsUsingNameItemIdentifier(std::string_view text, const ContentCategoryItem* item,
                                                 int32_t* identifier);
    void searchOEMPlantsUsingConditions(const PlantConditions& conditions);
    void searchUserPlantsUsingConditionsItemIdentifier(const PlantConditions& conditions,
                                                       const ContentCategoryItem* item, int32_t* identifier);

    // The three searches: each empties the results node, fills it and
    // names it "Search results (%ld items)".
    void searchObjectsUsingNameSearch2DLibSearch3DLib(std::string_view text, const CategoryTree& objects,
                                                      bool search2D, bool search3D);
    void searchPlantsUsingNameFilterSearchOEMLibSearchUserLib(std::string_view text, uint32_t filter,
                                                              const CategoryTree& plants, bool searchOEM,
                                                              bool searchUser);
    void searchPlantsUsingConditionsSearchOEMLibSearchUserLib(const PlantConditions& conditions,
                                                              const CategoryTree& plants, bool searchOEM,
                                                              bool searchUser);

private:
    // What a custom plant worker tests of an info file.
    template <class Match>
    void searchUserPlants(const ContentCategoryItem* item, int32_t* identifier, const Match& match);
    template <class Match>
    void searchOEMPlantRow(const NumberedCategory& row, int32_t& identifier, const Match& match);
    void addPlant(const SearchInfoFile& info, const std::string& infoPath, int32_t textureID, int32_t identifier,
                  int16_t entryType);
    void searchObjects(std::string_view text, const ContentCategoryItem* item, bool threeD);
    void nameResults();

    ContentCategoryItem& results_;
    size_t limit_;
};

// The localized name of a results node holding `count` entries.
std::string SearchResultsName(size_t count);
