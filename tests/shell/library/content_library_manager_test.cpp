/*
 * Writes small library folders into a temporary support root and checks what the shared manager
 * reads from them. One half of the tests rebuilds the entries of a single category item from its
 * folder; the other scans a library's root for category nodes. The LocalDomain paths follow the
 * DOMISTO_SUPPORT_ROOT variable, so SetUp sets it before a test asks for a path. The files must be
 * written before the manager is called, and a changed folder or document shows only after another
 * call.
 */
#include "shell/library/content_library_manager.h"

#include "engine/model/doc_state.h"
#include "engine/model/support_folders.h"
#include "tests/support/engine_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A support root of its own, with the files each test writes.
class LibraryFolders : public EngineTest {
protected:
    // A fatal failure here keeps the test body from running, so no test writes files without a
    // valid temporary folder.
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The 1 overwrites a value that is already set. The variable holds for the whole process,
        // so TearDown has to remove it, or later tests would look in a folder that is gone.
        setenv("DOMISTO_SUPPORT_ROOT", dir.path().toStdString().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("DOMISTO_SUPPORT_ROOT");
        EngineTest::TearDown();
    }
    // Creates the missing parent folders first, as the stream would not. The temporary stream
    // closes at the end of its statement, so the text is on disk before the manager reads it.
    // Without a text the file is empty, which is enough where only its presence counts.
    static void Write(const std::string& path, const std::string& text = "")
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    static std::string Description(const std::string& name, const std::string& description)
    {
        return "[Description]\nObjectName=" + name + "\nObjectDescription=" + description + "\n";
    }

    ContentLibraryManager& manager = ContentLibraryManager::sharedContentLibraryManager();
    QTemporaryDir dir;
};

std::vector<std::string> Descriptions(const ContentCategoryItem& item)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < item.numberOfSymEntries(); ++i)
        out.push_back(TextOrEmpty(item.symEntryAtIndex(i)->objectDescription));
    return out;
}

}  // namespace

TEST_F(LibraryFolders, ObjectsNeedBothCompanionsAndComposeTheirDescriptions)
{
    const std::string folder = *LocalDomain3DObjectPath() + "/Desks";
    Write(folder + "/Desk.QOB");
    Write(folder + "/Desk.QOD", Description("Desk", "Oak"));  // no preview: not listed
    // The lower-case extensions must be found just as the upper-case ones are.
    Write(folder + "/Bench.qob");
    Write(folder + "/Bench.qod", Description("Bench", "Bench"));
    Write(folder + "/Bench.qpv");
    // An .FGP file counts as an object's data file too, with the same two companions.
    Write(folder + "/Chair.FGP");
    Write(folder + "/Chair.QOD", Description("Chair", "Oak"));
    Write(folder + "/Chair.QPV");
    Write(folder + "/Stool.QOB");
    Write(folder + "/Stool.QOD", Description("Stool", ""));
    Write(folder + "/Stool.QPV");
    Write(folder + "/.QOB");  // too short a name
    ContentCategoryItem item("Desks", folder.c_str(), nullptr, kObjectsCategory, 19);
    manager.rebuildSymEntryListForItem(item);
    // The description follows the name in brackets, as in "Chair (Oak)". It is left out when it is
    // empty, as for Stool, or repeats the name, as for Bench.
    EXPECT_EQ(Descriptions(item), (std::vector<std::string>{"Bench", "Chair (Oak)", "Stool"}));
    const SymEntryInfo& chair = *item.symEntryAtIndex(1);
    EXPECT_EQ(chair.type, kObjectFileEntry);
    EXPECT_EQ(chair.refNum, 2);
    EXPECT_EQ(chair.objectData, folder + "/Chair.FGP");
    EXPECT_EQ(chair.objectInfo, folder + "/Chair.QOD");
    EXPECT_EQ(chair.objectPreview, folder + "/Chair.QPV");
}

TEST_F(LibraryFolders, CustomDoorsFindLowerCaseCompanionsAndKeepRelativePaths)
{
    const std::string folder = *LocalDomainCustomDoorPath() + "/Entry";
    Write(folder + "/Oak Door.qtg");
    Write(folder + "/Oak Door.qti", "[Description]\nAttachmentName=Oak Door\nAttachmentDescription=Panel\n");
    Write(folder + "/Oak Door.qpv");
    ContentCategoryItem item("Entry", folder.c_str(), nullptr, kCustomDoorsCategory, 25);
    manager.rebuildSymEntryListForItem(item);
    ASSERT_EQ(item.numberOfSymEntries(), 1u);
    const SymEntryInfo& door = *item.symEntryAtIndex(0);
    EXPECT_EQ(door.type, kCustomDoorEntry);
    // Door paths are kept relative to the custom door folder, with the category's own folder in
    // front, while the object entries above hold full paths.
    EXPECT_EQ(door.objectData, "Entry/Oak Door.qtg");
    EXPECT_EQ(door.objectInfo, "Entry/Oak Door.qti");
    EXPECT_EQ(door.objectPreview, "Entry/Oak Door.qpv");
    EXPECT_EQ(door.objectDescription, "Oak Door (Panel)");
}

TEST_F(LibraryFolders, TrimPreviewsFollowTheDocumentsUnitSystem)
{
    const std::string folder = *LocalDomainTexturePath() + "/BaseTrim";
    // Number 1 exists both plain and with an M at the end, number 2 only plain, so the two unit
    // systems give lists of different length.
    for (const char* name : {"BASETRIM1", "BASETRIM1M", "BASETRIM2"}) {
        Write(folder + "/" + name + ".QPV");
        Write(folder + "/" + name + ".QTI", std::string("[Description]\nName=") + name + "\n");
    }
    ContentCategoryItem item("Standard Base Trim", folder.c_str(), nullptr, kTrimCategory, 12);
    // File names are the prefix and a number counted from 1, while texture numbers count from the
    // base: BASETRIM1 is 500 and BASETRIM2 is 501.
    item.setBaseTextureIDTextureCountTextureFilePrefix(500, 2, "BASETRIM");
    manager.rebuildSymEntryListForItem(item);
    EXPECT_EQ(item.numberOfSymEntries(), 0u) << "no document";

    NewDocument();
    // This unit system picks the names ending in M. Number 2 has none and is dropped; the plain
    // file does not stand in for it.
    CurrentDocState()->unitSystem = 4;
    manager.rebuildSymEntryListForItem(item);
    ASSERT_EQ(item.numberOfSymEntries(), 1u) << "no BASETRIM2M";
    EXPECT_EQ(item.symEntryAtIndex(0)->objectPreview, folder + "/BASETRIM1M.QPV");
    EXPECT_EQ(item.symEntryAtIndex(0)->objectInfo, folder + "/BASETRIM1M.QTI");
    EXPECT_EQ(item.symEntryAtIndex(0)->textureID, 500);
    EXPECT_FALSE(item.symEntryAtIndex(0)->objectData);

    CurrentDocState()->unitSystem = 3;
    manager.rebuildSymEntryListForItem(item);
    // Two entries, not three: a rebuild replaces the earlier list instead of adding to it.
    ASSERT_EQ(item.numberOfSymEntries(), 2u);
    EXPECT_EQ(item.symEntryAtIndex(0)->objectPreview, folder + "/BASETRIM1.QPV");
    EXPECT_EQ(item.symEntryAtIndex(1)->textureID, 501);
}

TEST_F(LibraryFolders, PaintStopsAtTheFirstGapInItsNumbering)
{
    const std::string folder = *LocalDomainPaintPath() + "/Reds";
    // The file bears its folder's name. Number 4 lacks its red value, so reading ends there with
    // three colours, and the complete number 5 is not reached. Number 2 has no name, so it gets
    // the stock description checked below.
    Write(folder + "/Reds.INI",
          "[CategoryInfo]\nCatID=3\n[PaintInfo]\nRed-1=255\nGreen-1=0\nBlue-1=0\nName-1=Fire\n"
          "Red-2=200\nGreen-2=10\nBlue-2=10\nRed-3=100\nGreen-3=0\nBlue-3=0\nGreen-4=5\nBlue-4=5\n"
          "Red-5=1\nGreen-5=1\nBlue-5=1\n");
    ContentCategoryItem item("Reds", folder.c_str(), nullptr, kColorsCategory, 9);
    manager.rebuildSymEntryListForItem(item);
    ASSERT_EQ(item.numberOfSymEntries(), 3u);
    EXPECT_EQ(item.symEntryAtIndex(0)->textureColor, (RGBColor{255, 0, 0}));
    EXPECT_EQ(item.symEntryAtIndex(0)->objectDescription, "Fire");
    EXPECT_EQ(item.symEntryAtIndex(1)->objectDescription, "No description");
}

TEST_F(LibraryFolders, ScansGoTwoLevelsDeepAndHideTheObjectFoldersSystemFolders)
{
    // Both roots get the same folders and a loose file, so a difference between the two results
    // comes from the library type alone.
    for (const std::string& root : {*LocalDomain3DObjectPath(), *LocalDomain2DObjectPath()}) {
        for (const char* sub : {"Symbol3D", "recyclebin", "Kitchen/Chairs/Old"})
            fs::create_directories(root + "/" + sub);
        Write(root + "/loose.QOB");
    }
    for (int libraryType : {19, 18}) {
        const OptionalPath root = libraryType == 19 ? LocalDomain3DObjectPath() : LocalDomain2DObjectPath();
        ContentCategoryItem parent("Objects", root->c_str(), nullptr, kObjectsCategory, static_cast<int16_t>(libraryType));
        manager.buildLibraryOfTypeForParent(static_cast<int16_t>(libraryType), parent);
        std::vector<std::string> names;
        for (const auto& child : parent.children())
            names.push_back(*child->categoryName());
        // Type 19 hides Symbol3D and recyclebin, type 18 lists them. Capitals sort before small
        // letters, which puts recyclebin last. The loose file makes no category in either.
        if (libraryType == 19)
            EXPECT_EQ(names, std::vector<std::string>{"Kitchen"});
        else
            EXPECT_EQ(names, (std::vector<std::string>{"Kitchen", "Symbol3D", "recyclebin"}));
        const ContentCategoryItem* kitchen = parent.childAtIndex(0);
        ASSERT_TRUE(kitchen);
        ASSERT_EQ(kitchen->numberOfChildren(), 1u);
        EXPECT_EQ(kitchen->childAtIndex(0)->categoryName(), "Chairs");
        EXPECT_EQ(kitchen->childAtIndex(0)->categoryType(), kObjectsCategory);
        EXPECT_EQ(kitchen->childAtIndex(0)->numberOfChildren(), 0u) << "a third level is never a category";
    }
}

TEST_F(LibraryFolders, TemplateTopNodesMarkTheFirstSelectedOnlyWhenItIsAFolder)
{
    const std::string root = *LocalDomainTemplatePath();
    fs::create_directories(root + "/Houses/Small");
    fs::create_directories(root + "/Rooms");
    std::vector<std::unique_ptr<ContentCategoryItem>> list;
    // Here the nodes go into a plain list with no parent node above them.
    manager.buildLibraryOfTypeForMutalbeArray(24, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0]->selected());
    EXPECT_EQ(list[0]->categoryType(), kTemplatesCategory);
    EXPECT_EQ(list[0]->numberOfChildren(), 1u);

    // This name sorts ahead of "Houses", so the first thing in the folder is now a file. It gets
    // no node, and the selection does not pass on to the first folder.
    Write(root + "/A first file.txt");
    // Emptied so that the count below covers the second scan alone.
    list.clear();
    manager.buildLibraryOfTypeForMutalbeArray(24, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0]->selected() || list[1]->selected());
}
