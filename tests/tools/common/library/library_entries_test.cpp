// The tools' entry lists: the shared builders through the library manager
// with the tools' versions installed, in a support root of the test's own.

#include "tools/common/library/library_categories.h"
#include "tools/common/library/library_entries.h"

#include "engine/model/doc_state.h"
#include "engine/model/support_folders.h"
#include "shell/library/content_library_manager.h"
#include "tests/tools/common/library/library_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ToolEntryLists : public ToolLibraryTest {
protected:
    // Writes the three files that share a stem: the object file itself, empty, a QOD text whose
    // ObjectName is the stem, and an empty QPV preview. The extension can be changed to make a set
    // whose info and preview are complete but whose main file is of another kind.
    static void Object(const std::string& folder, const std::string& stem, const std::string& extension = ".QOB")
    {
        Write(folder + "/" + stem + extension);
        Write(folder + "/" + stem + ".QOD", "[Description]\nObjectName=" + stem + "\n");
        Write(folder + "/" + stem + ".QPV");
    }
    // Gives the descriptions in entry order, with an empty string for an entry that has none, so a
    // comparison also checks the number of entries.
    static std::vector<std::string> Descriptions(const ContentCategoryItem& item)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < item.numberOfSymEntries(); ++i)
            out.push_back(item.symEntryAtIndex(i)->objectDescription.value_or(""));
        return out;
    }

};

TEST_F(ToolEntryLists, TheObjectListTakesOnlyObjectFilesWithFullPaths)
{
    const std::string folder = *LocalDomain3DObjectPath() + "/Desks";
    // Chair has its QOD and QPV in place, so only the FGP extension can keep it out of the list.
    Object(folder, "Chair", ".FGP");
    Object(folder, "Desk");
    ContentCategoryItem desks("Desks", folder.c_str(), nullptr, 4, 19);
    manager.rebuildSymEntryListForItem(desks);
    // Must stop the test on a wrong count, since entry 0 is dereferenced next.
    ASSERT_EQ(desks.numberOfSymEntries(), 1u);
    const SymEntryInfo& desk = *desks.symEntryAtIndex(0);
    EXPECT_EQ(desk.type, 2);
    EXPECT_EQ(desk.refNum, 1);
    EXPECT_EQ(desk.objectData, folder + "/Desk.QOB");
    EXPECT_EQ(desk.objectInfo, folder + "/Desk.QOD");
    EXPECT_EQ(desk.objectPreview, folder + "/Desk.QPV");
}

TEST_F(ToolEntryLists, ATextureWithoutItsPreviewIsListedWithoutOne)
{
    const std::string folder = *LocalDomainCustomTexturePath() + "/Stone";
    // Both textures get their data and info files, but only Granite gets a preview afterwards.
    // Slate must still be listed, with its preview unset instead of naming a file that is not
    // there.
    for (const char* stem : {"Granite", "Slate"}) {
        Write(folder + "/" + stem + ".QTX");
        Write(folder + "/" + stem + ".QTI", std::string("[Description]\nName=") + stem + "\n");
    }
    Write(folder + "/Granite.QPV");
    ContentCategoryItem stone("Stone", folder.c_str(), nullptr, 2, 11);
    manager.rebuildSymEntryListForItem(stone);
    ASSERT_EQ(Descriptions(stone), (std::vector<std::string>{"Granite", "Slate"}));
    EXPECT_TRUE(stone.symEntryAtIndex(0)->objectPreview.has_value());
    EXPECT_FALSE(stone.symEntryAtIndex(1)->objectPreview.has_value());
}

TEST_F(ToolEntryLists, BuiltInTrimHasOnePreviewNameInBothSystems)
{
    const std::string folder = dir.path().toStdString() + "/Trim";
    // Both spellings of each preview exist, for instance BASETRIM1.QPV and BASETRIM1M.QPV, so
    // picking the one without the M is a choice and not a fallback for a missing file.
    for (int n = 1; n <= 5; ++n) {
        Write(folder + "/BASETRIM" + std::to_string(n) + ".QPV");
        Write(folder + "/BASETRIM" + std::to_string(n) + "M.QPV");
        Write(folder + "/BASETRIM" + std::to_string(n) + ".QTI", "[Description]\nName=Base " + std::to_string(n) + "\n");
    }
    // The unit system is changed between rounds and a new item is built each time; the expected
    // names are the same in both.
    for (int32_t system : {3, 4}) {
        SCOPED_TRACE(system);
        if (DocState* state = CurrentDocState())
            state->unitSystem = system;
        ContentCategoryItem trim("Base", folder.c_str(), nullptr, 3, 12);
        // The item is given a first texture ID, a count and a file prefix. IDs count from 900 and
        // file numbers from 1, so the entry at index 2 has texture ID 902 and the preview
        // BASETRIM3.QPV.
        trim.setBaseTextureIDTextureCountTextureFilePrefix(900, 5, "BASETRIM");
        manager.rebuildSymEntryListForItem(trim);
        ASSERT_EQ(trim.numberOfSymEntries(), 5u);
        for (uint32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(trim.symEntryAtIndex(i)->objectPreview, folder + "/BASETRIM" + std::to_string(i + 1) + ".QPV");
            EXPECT_EQ(trim.symEntryAtIndex(i)->textureID, static_cast<int32_t>(900 + i));
            EXPECT_EQ(trim.symEntryAtIndex(i)->type, 7);
        }
    }
}

TEST_F(ToolEntryLists, ADeletedEntryLeavesTheSelectionOnItsIndex)
{
    const std::string folder = *LocalDomain3DObjectPath() + "/Lamps";
    for (const char* stem : {"A", "B", "C"})
        Object(folder, stem);
    ContentCategoryItem lamps("Lamps", folder.c_str(), nullptr, 4, 19);
    manager.rebuildSymEntryListForItem(lamps);
    // Index 1 is B at this point.
    lamps.setSelectionIndex(1);
    // Removing the QOB alone is enough to drop the entry, even though B's QOD and QPV stay in the
    // folder.
    fs::remove(folder + "/B.QOB");
    manager.rebuildSymEntryListForItem(lamps);
    ASSERT_EQ(Descriptions(lamps), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(lamps.selectionIndex(), 1u) << "the same index, now the next entry";
    lamps.setSelectionIndex(1);
    // This leaves A alone. Index 1 is kept but now equals the number of entries, so callers must
    // compare the index with the count before using it as an entry.
    fs::remove(folder + "/C.QOB");
    manager.rebuildSymEntryListForItem(lamps);
    EXPECT_EQ(lamps.numberOfSymEntries(), 1u);
    EXPECT_EQ(lamps.selectionIndex(), 1u) << "past the shorter list: nothing selected";
}

}  // namespace

namespace {

// Each row is a category type, a library type, whether an entry is selected, and the expected
// answer. Types 4 and 5 offer the menu with nothing selected. Type 1 offers it for library 3 only
// once an entry is selected, and for library 9 not even then.
TEST(ToolContentActions, OnlyTheFindersAndAChosenColourOfferTheActionMenu)
{
    struct Case {
        int16_t categoryType, libraryType;
        bool entrySelected, offered;
    };
    const Case cases[] = {
        {0, 0, true, false},   {2, 11, true, false}, {3, 12, true, false}, {6, 24, true, false},
        {7, 25, true, false},  {8, 26, true, false}, {4, 19, false, true}, {5, 22, false, true},
        {1, 3, false, false},  {1, 3, true, true},   {1, 9, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolContentActionsOffered(c.categoryType, c.libraryType, c.entrySelected), c.offered)
            << c.categoryType << "/" << c.libraryType << "/" << c.entrySelected;
}

}  // namespace
