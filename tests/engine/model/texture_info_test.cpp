#include "engine/model/document_lists.h"
#include "engine/model/texture_info.h"
#include "engine/model/units.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace {

class TextureInfoTest : public EngineTest {
protected:
    TempSupportRoot support;
};

TEST_F(TextureInfoTest, BuiltInFileNamesFollowTheRangeTable)
{
    const struct {
        int32_t id;
        const char* name;
    } cases[] = {
        {1, "SKY/SKY1.QTX"},          {1551, "SKY/SKY2.QTX"},          {2, "GROUND/GROUND1.QTX"},
        {1150, "GROUND/GROUND1.QTX"}, {3, ""},                         {300, "SHRUBS/SHRUB1.QTX"},
        {326, "SHRUBS/SHRUB27.QTX"},  {327, ""},                       {7000, "TREES/TREE1.QTX"},
        {7460, "TREES/TREE461.QTX"},  {7461, "TREES/VELMOR1.QTX"},     {14000, "LIGHT/LIGHT1.QTX"},
        {14060, "WIREPLANTS/WireTree.qtx"}, {14071, "WIREPLANTS/WireEdible.qtx"}, {14072, ""},
    };
    for (const auto& c : cases) {
        std::string name = "untouched";
        EXPECT_TRUE(GetTextureFileNameFromID(c.id, name)) << c.id;
        EXPECT_EQ(name, c.name) << c.id;
    }
    for (int32_t id : {0, -1, 15000, 20000}) {
        std::string name = "untouched";
        EXPECT_FALSE(GetTextureFileNameFromID(id, name));
        EXPECT_EQ(name, "untouched") << id;
    }
}

TEST_F(TextureInfoTest, InfoFilesLieInTheMachineOrTheSharedFolder)
{
    const std::string machine = *LocalDomainTexturePath();
    const std::string shared = *LocalDomainUserSharedTexturePath();
    const struct {
        int32_t id;
        std::string path;
    } cases[] = {
        {14000, machine + "/LIGHT/LIGHT1.QTI"}, {3000, shared + "/SHRUBS/SHRUB1.QTI"},
        {2999, machine + "/"},                  {13024, machine + "/"},
        {13022, shared + "/EDIBLES/EDIBLES23.QTI"}, {14060, machine + "/"},
    };
    for (const auto& c : cases) {
        std::string path;
        EXPECT_TRUE(GetTextureInfoFileNameFromID(c.id, path));
        EXPECT_EQ(path, c.path) << c.id;
    }
    std::string untouched = "x";
    EXPECT_FALSE(GetTextureInfoFileNameFromID(15000, untouched));
    EXPECT_EQ(untouched, "x");
}

TEST_F(TextureInfoTest, CustomInfoFileIsTheStoredPathWithQTI)
{
    NewDocument();
    AddCustomTextureID(20000, "stone.jpg");
    std::string path = "x";
    EXPECT_TRUE(GetCustomTextureInfoFileNameFromID(20000, path));
    EXPECT_EQ(path, *LocalDomainCustomTexturePath() + "/stone.QTI");
    EXPECT_FALSE(GetCustomTextureInfoFileNameFromID(20001, path));
    EXPECT_EQ(path, *LocalDomainCustomTexturePath() + "/");
    path = "x";
    EXPECT_FALSE(GetCustomTextureInfoFileNameFromID(19999, path));
    EXPECT_EQ(path, "x");
}

TEST_F(TextureInfoTest, StoredPathsAreRepairedFromTheContentFolder)
{
    const std::string deck = support.Write(LocalDomainContentPath(), "Deck.jpg", "").string();
    const std::string here = support.Write("pictures/oak.jpg", "").string();
    const struct {
        std::string stored;
        std::string repaired;
    } cases[] = {
        {"C:\\Plans\\deck.jpg", deck},
        {"/elsewhere/DECK.JPG", deck},
        {here, here},
        {(support.root() / "Pictures/OAK.jpg").string(), here},
        {"C:\\Plans\\missing.jpg", "C:\\Plans\\missing.jpg"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string path = c.stored;
        Validate512Pathname(path);
        EXPECT_EQ(path, c.repaired) << c.stored;
    }
}

TEST_F(TextureInfoTest, SizesAndTransparencyComeFromTheInfoFiles)
{
    NewDocument();
    support.Write(LocalDomainTexturePath(), "LIGHT/LIGHT1.QTI", "[Size]\nWidth=48\nHeight=-1\n");
    support.Write(LocalDomainCustomTexturePath(), "stone.qti", "[Size]\nWidth=30\nHeight=20\n[Opacity]\nAlpha=1\n");
    support.Write(LocalDomainCustomTexturePath(), "plain.QTI", "[Description]\nName=Plain\n");
    AddCustomTextureID(20000, "stone.jpg");
    AddCustomTextureID(20001, "plain.jpg");

    const struct {
        int32_t id;
        int32_t width;
        int32_t height;
    } cases[] = {
        {14000, 48, -1},   // built-in with an info file
        {1, 100, 100},     // built-in without one
        {20000, 30, 20},   // custom, info file in another letter case
        {20001, 12, 12},   // custom without a size
        {20002, 12, 12},   // not in the list
        {5, 100, 100},     // a built-in number without a file
        {15000, -5, -5},   // outside every range: outputs untouched
        {-1001, -5, -5},   // palette reference without a palette
    };
    for (const auto& c : cases) {
        int32_t width = -5;
        int32_t height = -5;
        if (c.id >= kFirstCustomTextureID)
            LoadCustomTextureWH(c.id, width, height);
        else
            LoadTextureWH(c.id, width, height);
        EXPECT_EQ(width, c.width) << c.id;
        EXPECT_EQ(height, c.height) << c.id;
    }
    int32_t width = -5;
    int32_t height = -5;
    LoadCustomTextureWH(14000, width, height);
    LoadTextureWH(20000, width, height);
    EXPECT_EQ(width, -5);

    EXPECT_EQ(LoadCustomTextureAlpha(20000), 1);
    EXPECT_EQ(LoadCustomTextureAlpha(20001), 0);
    EXPECT_EQ(LoadCustomTextureAlpha(14000), 1);
}

TEST_F(TextureInfoTest, TextureScaleFromTheRealSize)
{
    float u = 0.0f;
    float v = 0.0f;
    ComputeTextureScale(14000, 48.0f, 96.0f, u, v);
    EXPECT_EQ(u, 1.0f);
    EXPECT_EQ(v, 1.0f) << "no document";
    ComputeTextureScale(20000, 48.0f, 96.0f, u, v);
    EXPECT_EQ(v, 1.0f) << "no document";

    NewDocument();
    const DocState* settings = gCurDocument->itsDocState;
    ASSERT_EQ(ConvertWorldToScreen(12.0f, settings, false), 24.0f);
    support.Write(LocalDomainTexturePath(), "LIGHT/LIGHT1.QTI", "[Size]\nWidth=12\nHeight=24\n");
    support.Write(LocalDomainTexturePath(), "LIGHT/LIGHT2.QTI", "[Size]\nWidth=-1\nHeight=-1\n");
    support.Write(LocalDomainCustomTexturePath(), "fit.QTI", "[Size]\nWidth=-1\nHeight=24\n");
    AddCustomTextureID(20000, "plain.jpg");
    AddCustomTextureID(20001, "fit.jpg");
    const struct {
        int32_t id;
        float u;
        float v;
    } cases[] = {
        {14000, 2.0f, -2.0f},  // 48 / 24 and 96 / -48
        {14001, 1.0f, 1.0f},   // fitted both ways
        {1, 48.0f / ConvertWorldToScreen(100.0f, settings, false), 96.0f / -ConvertWorldToScreen(100.0f, settings, false)},
        {20000, 2.0f, -4.0f},  // 12 by 12: 48 / 24 and 96 / -24
        {20001, 1.0f, -2.0f},  // width fitted
        {0, 1.0f, 1.0f},
        {15000, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        ComputeTextureScale(c.id, 48.0f, 96.0f, u, v);
        EXPECT_EQ(u, c.u) << c.id;
        EXPECT_EQ(v, c.v) << c.id;
    }
}

}  // namespace

namespace {

TEST_F(TextureInfoTest, PlantsMapToTheirWireFrameFamily)
{
    const struct {
        int32_t id;
        int32_t wire;
    } cases[] = {
        {300, 14061},  {3000, 14061},  {5681, 14061}, {425, 14062},   {6000, 14062}, {3600, 14063},
        {9085, 14064}, {3733, 14065},  {10000, 14066}, {11098, 14067}, {3850, 14068}, {4034, 14069},
        {4050, 14070}, {13022, 14071}, {500, 14060},  {7461, 14060},  {1, 14060},    {14999, 14060},
        {0, 0},        {-5, 0},        {15000, 0},    {20000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWireFramePlantTextureIDNameFromID(c.id), c.wire) << c.id;
}

TEST_F(TextureInfoTest, FileNameIsWhatFollowsTheLastSlash)
{
    EXPECT_STREQ(SetPathPtrToFilename("a/b\\c.jpg"), "c.jpg");
    EXPECT_STREQ(SetPathPtrToFilename("C:\\pics\\deck.jpg"), "deck.jpg");
    EXPECT_STREQ(SetPathPtrToFilename("plain.jpg"), "plain.jpg");
    EXPECT_STREQ(SetPathPtrToFilename("folder/"), "");
    EXPECT_EQ(SetPathPtrToFilename(""), nullptr);
    EXPECT_EQ(SetPathPtrToFilename(nullptr), nullptr);
}

TEST_F(TextureInfoTest, VerifyOrFindFileFallsBackToContentThenPlaceholder)
{
    const std::string content = support.Write(LocalDomainContentPath(), "Deck.jpg", "").string();
    const std::string placeholder = support.Write(LocalDomainCustomTexturePath(), "na.qtx", "").string();
    const std::string present = support.Write("pictures/oak.jpg", "").string();
    const std::string missing = (support.root() / "gone" / "deck.jpg").string();
    const std::string missingElsewhere = (support.root() / "gone" / "pine.jpg").string();
    const struct {
        std::string path;
        bool searchContent;
        bool placeholder;
        int32_t answer;
        std::string after;
    } cases[] = {
        {present, true, true, 1, present},
        {missing, true, false, 1, content},
        {"C:\\old\\DECK.JPG", true, false, 1, content},
        {missingElsewhere, true, true, 0, missingElsewhere},
        {missing, false, true, 0, placeholder},
        {missing, false, false, 0, missing},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(VerifyOrFindFile(path, c.searchContent, c.placeholder), c.answer) << c.path;
        EXPECT_EQ(path, c.after) << c.path;
    }
}

}  // namespace
