/*
 * Checks how a plant's record is read from its info file, how the plant's size is grown from that
 * record, and how an outline is filled with plants. Tests write an info file first, then create
 * the record directly or have the engine build a plant, which gets its record through the
 * installed library hooks. GetPlantBounds combines the record's rate and maximum height with the
 * age held on the object, and with a last argument of 1 also resizes it. A record is a snapshot:
 * after the file changes, it has to be read again with InitializeUserPlantInfo or
 * UpdateMatchingPlantsInfo.
 */
#include "shell/library/plant_info.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/duplicating.h"
#include "engine/model/library_hooks.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "engine/model/units.h"
#include "engine/openings3d/landscape_plants.h"
#include "shell/library/sym_entry.h"
#include "tests/support/engine_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kShrub = 3000;  // SHRUBS/SHRUB1

class PlantTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setenv("DOMISTO_SUPPORT_ROOT", dir.path().toStdString().c_str(), 1);
        InstallLibraryHooks();
        NewDocument();
        picture = (fs::path(dir.path().toStdString()) / "CustomPlants" / "Rose.png").string();
        Write(picture, "");
    }
    void TearDown() override
    {
        unsetenv("DOMISTO_SUPPORT_ROOT");
        EngineTest::TearDown();
    }
    // Opening the stream empties an existing file, so a rewrite replaces all its keys. That is why
    // tests repeat MaximumGrowthHeight when they change just the rate.
    static void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    static std::string Description(const std::string& keys) { return "[Description]\n" + keys; }
    std::string ShrubInfoPath()
    {
        std::string path;
        GetTextureInfoFileNameFromID(kShrub, path);
        return path;
    }
    // The picture's info file, named in upper case: it is found all the same.
    void WriteRoseInfo(const std::string& keys)
    {
        Write((fs::path(picture).parent_path() / "ROSE.QTI").string(), Description(keys));
    }
    // ASSERT macros cannot be used in a function that returns a value, so a failed build is
    // reported here and the null is handed on for the caller to check.
    Objex* Rose()
    {
        Objex* plant = BuildUserLandscapePlant(gCurDocument->itsCurLayer, 1, picture.c_str());
        EXPECT_NE(plant, nullptr);
        return plant;
    }
    static float PlanWidth(Objex* o) { return o->bounds3D.floatRight - o->bounds3D.floatLeft; }

    QTemporaryDir dir;
    std::string picture;
};

// ---- the record ----

TEST_F(PlantTest, MissingOrNonPositiveValuesTakeTheKindsDefaults)
{
    // The same keys go into a custom and a built-in file, so the differences come from the kind:
    // 72 and 20 against 24 and 0. A height of 0 or -5 counts as missing, while the rate beside it
    // is still taken, as the 7 shows.
    struct Case {
        const char* keys;
        int16_t customHeight, builtInHeight;
        float customRate, builtInRate;
    };
    const Case cases[] = {
        {"", 72, 24, 20.0f, 0.0f},
        {"MaximumGrowthHeight=0\n", 72, 24, 20.0f, 0.0f},
        {"MaximumGrowthHeight=-5\nAnnualGrowthRate=7\n", 72, 24, 7.0f, 7.0f},
        {"MaximumGrowthHeight=180\n", 180, 180, 20.0f, 0.0f},
        // The low 16 bits: 65716 is 180 again.
        {"MaximumGrowthHeight=65716\n", 180, 180, 20.0f, 0.0f},
    };
    for (const Case& c : cases) {
        WriteRoseInfo(c.keys);
        Write(ShrubInfoPath(), Description(c.keys));
        PlantInfo* custom = CreateUserPlantInfo(picture.c_str());
        PlantInfo* builtIn = CreatePlantInfo(kShrub);
        ASSERT_TRUE(custom && builtIn);
        EXPECT_EQ(custom->maximumGrowthHeight, c.customHeight) << c.keys;
        EXPECT_EQ(builtIn->maximumGrowthHeight, c.builtInHeight) << c.keys;
        EXPECT_FLOAT_EQ(custom->annualGrowthRate, c.customRate) << c.keys;
        EXPECT_FLOAT_EQ(builtIn->annualGrowthRate, c.builtInRate) << c.keys;
        DeletePlantInfo(custom);
        DeletePlantInfo(builtIn);
    }
}

TEST_F(PlantTest, ReadsNamesCodesAndZonesAndTakesDoneAsMissing)
{
    WriteRoseInfo("CommonName=Rose\nBotanicalName=Rosa\nWater=3\nSunLight=2\nSoilType=9\nPropagation=4\n"
                  "Zone3=1\nZone10=1\n");
    PlantInfo* info = CreateUserPlantInfo(picture.c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->commonName, "Rose");
    EXPECT_STREQ(info->botanicalName, "Rosa");
    EXPECT_EQ(info->water, 3);
    EXPECT_EQ(info->sunLight, 2);
    EXPECT_EQ(info->soilType, 9);
    EXPECT_EQ(info->propagation, 4);
    const std::vector<uint8_t> zones(info->zones, info->zones + 10);
    // Zone n is stored at index n-1, so Zone3 and Zone10 set indexes 2 and 9.
    EXPECT_EQ(zones, (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 0, 0, 0, 1}));

    WriteRoseInfo("CommonName=Done\nBotanicalName=Rosa canina\n");
    // Reads into the existing record without clearing it: the common name "Done" counts as
    // missing, so the earlier Rose stays while the botanical name is replaced.
    InitializeUserPlantInfo(info, picture.c_str());
    EXPECT_STREQ(info->commonName, "Rose");
    EXPECT_STREQ(info->botanicalName, "Rosa canina");

    PlantInfo* copy = DuplicatePlantInfo(info);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, info);
    EXPECT_STREQ(copy->botanicalName, "Rosa canina");
    DeletePlantInfo(copy);
    DeletePlantInfo(info);
    DeletePlantInfo(nullptr);
    EXPECT_EQ(DuplicatePlantInfo(nullptr), nullptr);
}

TEST_F(PlantTest, PathsOverTheLimitAreRefusedNotCut)
{
    EXPECT_EQ(CreateUserPlantInfo(nullptr), nullptr);
    const std::string tooLong = picture + std::string(kMaxPlantPathLength, 'x');
    EXPECT_EQ(CreateUserPlantInfo(tooLong.c_str()), nullptr);
    char out[kMaxPlantPathLength + 1];
    EXPECT_FALSE(UserPlantInfoPath(tooLong.c_str(), out, sizeof out));
    // A path with no extension gets qti added as it stands, without a dot.
    ASSERT_TRUE(UserPlantInfoPath("ab", out, sizeof out));
    EXPECT_STREQ(out, "abqti");
    EXPECT_EQ(CreatePlantInfo(15000)->maximumGrowthHeight, 0) << "an identifier outside the built-in range reads nothing";
}

// ---- the engine reaches the record through its hooks ----

TEST_F(PlantTest, EveryLibraryHookIsFilledAndNoRecordingDefaultIsReached)
{
    const LibraryHooks& filled = gLibraryHooks;
    EXPECT_NE(filled.CreatePlantInfo, kRecordingLibraryHooks.CreatePlantInfo);
    EXPECT_NE(filled.CreateUserPlantInfo, kRecordingLibraryHooks.CreateUserPlantInfo);
    EXPECT_NE(filled.DuplicatePlantInfo, kRecordingLibraryHooks.DuplicatePlantInfo);
    EXPECT_NE(filled.DeletePlantInfo, kRecordingLibraryHooks.DeletePlantInfo);
    EXPECT_NE(filled.GetPlantBounds, kRecordingLibraryHooks.GetPlantBounds);

    WriteRoseInfo("CommonName=Rose\n");
    Objex* rose = Rose();
    Objex* shrub = BuildLandscapePlant(gCurDocument->itsCurLayer, 1, kShrub);
    ASSERT_TRUE(rose && shrub && rose->plantInfo && shrub->plantInfo);
    Objex* copy = DuplicateObject(rose, nullptr, nullptr, FloatPoint{}, false, 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->plantInfo, nullptr);
    EXPECT_NE(copy->plantInfo, rose->plantInfo);
    EXPECT_STREQ(copy->plantInfo->commonName, "Rose");
    DeleteObj(copy);
    // The recording defaults count calls by name, so 0 after building, duplicating and deleting
    // means the engine went through the installed functions throughout.
    for (const char* name : {"CreatePlantInfo", "CreateUserPlantInfo", "DuplicatePlantInfo", "DeletePlantInfo",
                             "GetPlantBounds"})
        EXPECT_EQ(shell.CountCalls(name), 0) << name;
}

// ---- growth ----

TEST_F(PlantTest, GrowthFollowsRateYearsAndAgePlanted)
{
    WriteRoseInfo("MaximumGrowthHeight=30000\nAnnualGrowthRate=20\n");
    Objex* rose = Rose();
    ASSERT_NE(rose, nullptr);
    // Height starts at 12 and gains 20 % a year, so one year gives 12 * 1.2 = 14.4. Years are
    // rounded to the nearest whole, which is why 0.4 adds nothing and 0.5 adds a full year. The
    // age at planting adds years of its own: 1 adds 4 and 2 adds 5, hence the power 1 + 5 = 6 in
    // the second case. The maximum of 30000 keeps the cap out of the way.
    struct Case {
        float years;
        int16_t agePlanted;
        float height;
    };
    const Case cases[] = {
        {1.0f, 0, 14.4f},
        {1.0f, 2, 12.0f * std::pow(1.2f, 6)},
        {0.4f, 0, 12.0f},
        {0.5f, 0, 14.4f},
        {0.0f, 1, 12.0f * std::pow(1.2f, 4)},
    };
    for (const Case& c : cases) {
        rose->plantAge = c.years;
        // A plant's age at planting is held in fillPattern.
        rose->fillPattern = c.agePlanted;
        float width = -1.0f, height = -1.0f;
        GetPlantBounds(rose, &width, &height, 0);
        EXPECT_NEAR(height, c.height, 1e-3) << c.years << " " << c.agePlanted;
        EXPECT_FLOAT_EQ(width, static_cast<float>(height * 0.85)) << c.years;
    }
    rose->plantAge = 1.0f;
    rose->fillPattern = 2;
    float width = 0.0f, height = 0.0f;
    GetPlantBounds(rose, &width, &height, 0);
    EXPECT_NEAR(height, 35.83f, 0.01f);
    rose->fillPattern = 0;
    GetPlantBounds(rose, &width, &height, 0);
    EXPECT_FLOAT_EQ(height, 14.4f);
    EXPECT_FLOAT_EQ(width, 12.24f);
}

TEST_F(PlantTest, TheCapHoldsAndHugeAgesEndAtOnce)
{
    WriteRoseInfo("MaximumGrowthHeight=1\nAnnualGrowthRate=20\n");
    Objex* rose = Rose();
    ASSERT_NE(rose, nullptr);
    const float cap = ConvertWorldToScreen(1.0f, CurrentDocState(), false);
    ASSERT_LT(cap, 12.0f);
    // The last two ages cannot be counted through year by year, so growth has to stop as soon as
    // the result is settled.
    for (float years : {0.0f, 1.0f, 7.0f, 1e30f, INFINITY}) {
        rose->plantAge = years;
        float width = 0.0f, height = 0.0f;
        GetPlantBounds(rose, &width, &height, 0);
        EXPECT_FLOAT_EQ(height, cap) << years;
    }
    // A shrinking and a sign-flipping rate over two billion years end too.
    for (const char* rate : {"AnnualGrowthRate=-50\n", "AnnualGrowthRate=-300\n"}) {
        // At -50 the height halves each year until it reaches 0. At -300 the factor is 1 - 3 = -2,
        // so 12 goes to -24 and then 48, doubling in size as the sign flips. That is why the check
        // below accepts 0, infinity or the cap.
        WriteRoseInfo(std::string("MaximumGrowthHeight=30000\n") + rate);
        InitializeUserPlantInfo(rose->plantInfo, picture.c_str());
        rose->plantAge = 2e9f;
        float width = 0.0f, height = 0.0f;
        GetPlantBounds(rose, &width, &height, 0);
        EXPECT_TRUE(height == 0.0f || std::isinf(height) || height == ConvertWorldToScreen(30000, CurrentDocState(), false))
            << rate << " " << height;
    }
}

TEST_F(PlantTest, RescaleSizesThePlantAboutItsCentreButNeverToNoWidth)
{
    WriteRoseInfo("MaximumGrowthHeight=30000\nAnnualGrowthRate=20\n");
    Objex* rose = Rose();
    ASSERT_NE(rose, nullptr);
    rose->plantAge = 5.0f;
    const Float3DRect before = rose->bounds3D;
    float width = 0.0f, height = 0.0f;
    GetPlantBounds(rose, &width, &height, 1);
    EXPECT_NEAR(PlanWidth(rose), width, 1e-3);
    EXPECT_NEAR(rose->bounds3D.floatLeft + rose->bounds3D.floatRight, before.floatLeft + before.floatRight, 1e-3);
    EXPECT_TRUE(IsObjectSelected(rose));

    // -100 % a year grows to nothing: the outputs say so, the plant keeps its size.
    WriteRoseInfo("MaximumGrowthHeight=30000\nAnnualGrowthRate=-100\n");
    InitializeUserPlantInfo(rose->plantInfo, picture.c_str());
    const float kept = PlanWidth(rose);
    GetPlantBounds(rose, &width, &height, 1);
    EXPECT_EQ(width, 0.0f);
    EXPECT_FLOAT_EQ(PlanWidth(rose), kept);
    // Scaling to no width would leave nothing to scale from next time, so a second call checks
    // that the plant is still intact.
    GetPlantBounds(rose, &width, &height, 1);
    EXPECT_FLOAT_EQ(PlanWidth(rose), kept);
}

TEST_F(PlantTest, UpdateMatchingPlantsRereadsOnlyTheMatchingOnes)
{
    WriteRoseInfo("MaximumGrowthHeight=30000\nAnnualGrowthRate=0\n");
    Write(ShrubInfoPath(), Description("MaximumGrowthHeight=30000\n"));
    Objex* rose = Rose();
    Objex* shrub = BuildLandscapePlant(gCurDocument->itsCurLayer, 1, kShrub);
    ASSERT_TRUE(rose && shrub);
    // The age is set before the update, which resizes the matching plant by it: 12 * 1.2^3 * 0.85
    // is about 17.63.
    rose->plantAge = shrub->plantAge = 3.0f;
    WriteRoseInfo("MaximumGrowthHeight=30000\nAnnualGrowthRate=20\nCommonName=Tall Rose\n");
    Write(ShrubInfoPath(), Description("MaximumGrowthHeight=30000\nAnnualGrowthRate=20\n"));
    std::string otherCase = picture;
    // The last 8 characters are Rose.png, so this changes the stem to ROSE and leaves the folder
    // alone; the match has to ignore case.
    otherCase.replace(otherCase.size() - 8, 4, "ROSE");
    UpdateMatchingPlantsInfo(0, otherCase.c_str());
    EXPECT_STREQ(rose->plantInfo->commonName, "Tall Rose");
    EXPECT_NEAR(PlanWidth(rose), 12.0f * std::pow(1.2f, 3) * 0.85f, 1e-3);
    EXPECT_FALSE(IsObjectSelected(rose));
    EXPECT_FLOAT_EQ(shrub->plantInfo->annualGrowthRate, 0.0f) << "another plant is left alone";
    // A custom plant is named by its picture path with ID 0, a built-in one by its ID with a null
    // path.
    UpdateMatchingPlantsInfo(kShrub, nullptr);
    EXPECT_FLOAT_EQ(shrub->plantInfo->annualGrowthRate, 20.0f);
}

// ---- the fill ----

class PlantFillTest : public PlantTest {
protected:
    // The fill asks the shell which library entry is selected, and these answers name the built-in
    // shrub. Its info file is written first, so plants placed later can read it.
    void SetUp() override
    {
        PlantTest::SetUp();
        Write(ShrubInfoPath(), Description("MaximumGrowthHeight=30000\n"));
        gShellServices.SelectedSymEntryType = [] { return std::optional<int32_t>(kBuiltInPlantEntry); };
        gShellServices.SelectedSymEntryTextureID = [] { return std::optional<int32_t>(kShrub); };
    }
    // Corners are x and z on the ground, with y at 0. The box can be measured only once the points
    // are in place, and is stored by hand so that the outline has its extent before a fill.
    Objex* Outline(std::vector<std::pair<float, float>> corners, bool closed)
    {
        Objex* o = CreateObject(closed ? kClosedPolygonObj : kLineObj, closed, 1, {}, {}, 1.0f, 0, 0,
                                EmptyBounds(), nullptr, nullptr, nullptr, nullptr, nullptr);
        for (auto [x, z] : corners)
            AppendPointToObject(CreatePointAt(x, 0.0f, z, o), o);
        AppendObjectToLayer(o, gCurDocument->itsCurLayer);
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(o, false, &box, false);
        o->bounds3D = box;
        return o;
    }
    // Collects into a vector first, so a caller can delete the plants without walking a list that
    // changes under it.
    std::vector<Objex*> Plants()
    {
        std::vector<Objex*> plants;
        for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
            if (o->type == kPlantObj)
                plants.push_back(o);
        }
        return plants;
    }
    static float CentreX(Objex* o) { return (o->bounds3D.floatLeft + o->bounds3D.floatRight) / 2.0f; }
};

TEST_F(PlantFillTest, AnOpenLineGetsPlantsAtEverySpacingAndOnlyTheLastStaysSelected)
{
    // Plants stand at 0, 60 and 120; the next step, 180, is past the end at 150.
    Objex* line = Outline({{0.0f, 0.0f}, {150.0f, 0.0f}}, false);
    gPlantSpacing = 60.0f;
    ApplePortFillObjectWithPlants(line);
    const std::vector<Objex*> plants = Plants();
    ASSERT_EQ(plants.size(), 3u);
    for (size_t i = 0; i < plants.size(); ++i)
        EXPECT_NEAR(CentreX(plants[i]), 60.0f * i, 1e-3) << i;
    EXPECT_FALSE(IsObjectSelected(line));
    EXPECT_FALSE(IsObjectSelected(plants[0]));
    EXPECT_FALSE(IsObjectSelected(plants[1]));
    EXPECT_TRUE(IsObjectSelected(plants[2]));
}

TEST_F(PlantFillTest, TheAreaFillsItsInsideAndANarrowBoxGetsNone)
{
    gFillPerimeter = 0;
    gPlantSpacing = 10.0f;
    // The first plant is half a unit inside the box, and 30.5 would be outside the square, so 3 by
    // 3 remain.
    Objex* square = Outline({{0.0f, 0.0f}, {30.0f, 0.0f}, {30.0f, 30.0f}, {0.0f, 30.0f}}, true);
    ApplePortFillObjectWithPlants(square);
    EXPECT_EQ(Plants().size(), 9u) << "x and z at 0.5, 10.5 and 20.5";
    for (Objex* plant : Plants())
        DeleteObj(plant);

    // The box is 0.4 wide, so the first position, 0.5, is already outside.
    Objex* sliver = Outline({{0.0f, 0.0f}, {0.4f, 0.0f}, {0.4f, 30.0f}, {0.0f, 30.0f}}, true);
    ApplePortFillObjectWithPlants(sliver);
    EXPECT_TRUE(Plants().empty());
}

TEST_F(PlantFillTest, NothingIsPlacedWithoutAPlantEntryOrWithASpacingThatCannotMove)
{
    Objex* line = Outline({{0.0f, 0.0f}, {150.0f, 0.0f}}, false);
    gShellServices.SelectedSymEntryType = [] { return std::optional<int32_t>(kMaterialEntry); };
    ApplePortFillObjectWithPlants(line);
    EXPECT_TRUE(Plants().empty());
    gShellServices.SelectedSymEntryType = [] { return std::optional<int32_t>(kBuiltInPlantEntry); };
    // Steps of 0 or -5 would not move towards the end of the line, and NaN fails each ordered
    // comparison, so such a spacing has to be turned away before placing starts.
    for (float spacing : {0.0f, -5.0f, NAN}) {
        gPlantSpacing = spacing;
        ApplePortFillObjectWithPlants(line);
        EXPECT_TRUE(Plants().empty()) << spacing;
    }
}

}  // namespace
