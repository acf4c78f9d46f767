// The starter library the build writes, seen through the library manager as
// the content panel sees it, and its copy into the user's shared folder.

#include "shell/library/starter_library.h"

#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/template_file.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/ini_files.h"
#include "engine/model/objects.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/library_images.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class StarterLibrary : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        NewDocument();
        // The built share folder is the machine-wide support folder.
        fs::create_symlink(DOMISTO_BUILD_SHARE_DIR, root.root() / "machine");
        ASSERT_TRUE(InstallStarterLibrary());
    }

    static ContentLibraryManager& manager() { return ContentLibraryManager::sharedContentLibraryManager(); }

    static std::vector<std::string> Names(const ContentCategoryItem& node)
    {
        std::vector<std::string> names;
        for (const auto& child : node.children())
            names.push_back(child->categoryName().value_or(""));
        return names;
    }
    static std::vector<std::string> Descriptions(ContentCategoryItem& node)
    {
        manager().rebuildSymEntryListForItem(node);
        std::vector<std::string> texts;
        for (size_t i = 0; i < node.numberOfSymEntries(); ++i)
            texts.push_back(node.symEntryAtIndex(i)->objectDescription.value_or(""));
        return texts;
    }
    static size_t Pieces() { return CountObjects(gCurDocument->itsCurLayer); }
    static size_t CountObjects(const Layer* layer)
    {
        size_t count = 0;
        for (const Objex* o = layer->firstObject; o; o = o->next)
            ++count;
        return count;
    }

    TempSupportRoot root;
};

// The numbered categories as the materials, plants and trim pages make them.
TEST_F(StarterLibrary, NumberedCategoriesListTheirFirstTextures)
{
    struct Case {
        const char* folder;
        int16_t libraryType;
        int32_t base;
        uint32_t count;
        const char* prefix;
        size_t entries;
    };
    const std::string textures = *LocalDomainTexturePath();
    const std::string plants = *LocalDomainPlantPath();
    const Case cases[] = {
        {"Brick", 10, 850, 66, "BRICK", 3},   {"Fabrics", 10, 1700, 135, "FABRIC", 3},
        {"Sky", 10, 1550, 2, "SKY", 2},       {"Trees", 21, 7000, 461, "TREE", 2},
        {"Edibles", 21, 13000, 23, "EDIBLES", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const bool plant = c.libraryType == 21;
        const std::string folder = (plant ? plants : textures) + "/" + c.folder;
        ContentCategoryItem node(c.folder, folder.c_str(), nullptr, plant ? kPlantsCategory : kMaterialsCategory,
                                 c.libraryType);
        node.setBaseTextureIDTextureCountTextureFilePrefix(c.base, c.count, c.prefix);
        const std::vector<std::string> descriptions = Descriptions(node);
        ASSERT_EQ(descriptions.size(), c.entries);
        const SymEntryInfo& first = *node.symEntryAtIndex(0);
        EXPECT_EQ(first.textureID, c.base);
        EXPECT_NE(descriptions[0], "No description");
        const QImage image = ReadLibraryImage(*first.objectData);
        ASSERT_FALSE(image.isNull());
        if (plant) {
            // A plant is drawn on black, and its preview too.
            EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
            ASSERT_TRUE(first.objectPreview);
            EXPECT_EQ(ReadLibraryImage(*first.objectPreview).pixel(0, 0), qRgb(0, 0, 0));
        }
    }
}

TEST_F(StarterLibrary, PlantInfoFilesCarryNamesAndGrowth)
{
    const std::string info = *LocalDomainPlantPath() + "/Trees/TREE1.QTI";
    char name[61] = {};
    EXPECT_GT(GetPrivateProfileString("Description", "CommonName", "", name, sizeof name, info.c_str()), 0);
    EXPECT_GT(GetPrivateProfileString("Description", "BotanicalName", "", name, sizeof name, info.c_str()), 0);
    EXPECT_GT(GetPrivateProfileInt("Description", "MaximumGrowthHeight", 0, info.c_str()), 0);
    EXPECT_GT(GetPrivateProfileInt("Description", "AnnualGrowthRate", 0, info.c_str()), 0);
}

TEST_F(StarterLibrary, TrimPreviewsFollowTheMeasurementSystem)
{
    const std::string folder = *LocalDomainTexturePath() + "/BaseTrim";
    ContentCategoryItem node("Standard Base Trim", folder.c_str(), nullptr, kTrimCategory, 12);
    node.setBaseTextureIDTextureCountTextureFilePrefix(100, 5, "BASETRIM");
    for (const int16_t units : {int16_t{4}, int16_t{3}}) {
        CurrentDocState()->unitSystem = units;
        ASSERT_EQ(Descriptions(node).size(), 3u);
        const std::string preview = *node.symEntryAtIndex(0)->objectPreview;
        EXPECT_EQ(fs::path(preview).filename(), units == 4 ? "BASETRIM1M.QPV" : "BASETRIM1.QPV");
        EXPECT_FALSE(ReadLibraryImage(preview).isNull());
    }
    for (const auto& [name, prefix] : {std::pair{"CrownTrim", "CROWNTRIM"}, {"LibPanel", "LIBPANEL"}, {"Wc", "WC"}}) {
        const std::string path = *LocalDomainTexturePath() + "/" + name;
        ContentCategoryItem other(name, path.c_str(), nullptr, kTrimCategory, 14);
        other.setBaseTextureIDTextureCountTextureFilePrefix(400, 5, prefix);
        EXPECT_EQ(Descriptions(other).size(), 3u) << name;
    }
}

TEST_F(StarterLibrary, PaintFolderGivesItsColours)
{
    ContentCategoryItem library("Paint Library", LocalDomainPaintPath()->c_str(), nullptr, kColorsCategory, 9);
    manager().buildLibraryOfTypeForParent(9, library);
    ASSERT_EQ(Names(library), std::vector<std::string>{"Starter Colors"});
    ContentCategoryItem& paints = *library.childAtIndex(0);
    const std::vector<std::string> names = Descriptions(paints);
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "Linen White");
    EXPECT_EQ(paints.symEntryAtIndex(0)->textureColor.red, 240);
}

TEST_F(StarterLibrary, ObjectsAndSymbolsAreListedAndRead)
{
    ContentCategoryItem objects("3D Objects", LocalDomain3DObjectPath()->c_str(), nullptr, kObjectsCategory, 19);
    manager().buildLibraryOfTypeForParent(19, objects);
    ASSERT_EQ(Names(objects), (std::vector<std::string>{"Furniture", "Outdoor"}));
    EXPECT_EQ(Descriptions(*objects.childAtIndex(0)), (std::vector<std::string>{"Bookcase (Painted)", "Table (Oak)"}));
    const SymEntryInfo& table = *objects.childAtIndex(0)->symEntryAtIndex(1);
    ASSERT_TRUE(ObjectFileRead(table.objectData->c_str()));
    EXPECT_EQ(Pieces(), 5u * 6u);  // a top and four legs, six faces each
    EXPECT_FALSE(ReadLibraryImage(*table.objectPreview).isNull());

    ContentCategoryItem symbols("2D Objects", LocalDomain2DObjectPath()->c_str(), nullptr, kObjectsCategory, 18);
    manager().buildLibraryOfTypeForParent(18, symbols);
    ASSERT_EQ(Names(symbols), std::vector<std::string>{"Furniture"});
    EXPECT_EQ(Descriptions(*symbols.childAtIndex(0)), (std::vector<std::string>{"Desk", "Queen Bed (60 x 80)"}));
    const size_t before = Pieces();
    ASSERT_TRUE(TemplateFileRead(symbols.childAtIndex(0)->symEntryAtIndex(1)->objectData->c_str()));
    EXPECT_EQ(Pieces(), before + 1);  // the symbol's group
}

TEST_F(StarterLibrary, TemplatesAndDefinitionsAreListedAndRead)
{
    std::vector<std::unique_ptr<ContentCategoryItem>> templates;
    manager().buildLibraryOfTypeForMutalbeArray(24, templates);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_TRUE(templates[0]->selected());
    EXPECT_EQ(Descriptions(*templates[0]), (std::vector<std::string>{"Garage (Two cars)", "Small Room (12 x 10 ft)"}));
    ASSERT_TRUE(TemplateFileRead(templates[0]->symEntryAtIndex(1)->objectData->c_str()));
    EXPECT_EQ(Pieces(), 4u);  // the room's walls

    for (const auto& [libraryType, name] : {std::pair<int16_t, const char*>{25, "Four Panel Door (36 x 80)"},
                                            {26, "Four Lite Window (36 x 48)"}}) {
        std::vector<std::unique_ptr<ContentCategoryItem>> list;
        manager().buildLibraryOfTypeForMutalbeArray(libraryType, list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(Descriptions(*list[0]), std::vector<std::string>{name});
        // Stored relative to its library folder.
        EXPECT_EQ(fs::path(*list[0]->symEntryAtIndex(0)->objectData).parent_path(), "Starter");
    }

    ContentCategoryItem base("Base Trim", LocalDomainCustomTrimPath()->c_str(), nullptr, kTrimCategory, 12);
    manager().buildLibraryOfTypeForParent(13, base);
    ASSERT_EQ(Names(base), std::vector<std::string>{"Starter"});
    EXPECT_EQ(Descriptions(*base.childAtIndex(0)), std::vector<std::string>{"Cove (3 in.)"});
}

TEST_F(StarterLibrary, TheCopyIsMadeOnceAndKeepsTheUsersFiles)
{
    const fs::path info = fs::path(*LocalDomainPaintPath()) / "Starter Colors" / "Starter Colors.INI";
    root.Write(info, "[CategoryInfo]\nCatID=1\n[PaintInfo]\nRed-1=1\nGreen-1=2\nBlue-1=3\nName-1=Mine\n");
    const fs::path table = fs::path(*LocalDomain3DObjectPath()) / "Furniture" / "Table.QOB";
    fs::remove(table);
    EXPECT_TRUE(InstallStarterLibrary());
    EXPECT_NE(TempContent::Read(info).find("Mine"), std::string::npos);
    EXPECT_FALSE(fs::exists(table));  // a file the user removed stays removed

    // Without the stamp (an older installation), missing files are added and
    // the user's own kept.
    fs::remove(fs::path(*LocalDomainUserSharedPath()) / kMakerFolder / kStarterStampFile);
    EXPECT_TRUE(InstallStarterLibrary());
    EXPECT_TRUE(fs::exists(table));
    EXPECT_NE(TempContent::Read(info).find("Mine"), std::string::npos);
}

}  // namespace
