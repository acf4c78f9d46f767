// New plants: their footprint from the plant data, their texture identifiers
// and whether they follow the terrain.

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/library_hooks.h"
#include "engine/model/objects.h"
#include "engine/openings3d/landscape_plants.h"
#include "tests/support/engine_fixture.h"

#include <cstring>
#include <vector>

namespace {

int gFakeInfo = 0;

class LandscapePlantsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        gLibraryHooks.DeletePlantInfo = [](PlantInfo*) {};
    }
    void TearDown() override
    {
        DeleteAllRendererObjects();
        EngineTest::TearDown();
    }
    static std::vector<Vector3> Corners(const Objex* plant)
    {
        std::vector<Vector3> corners;
        for (const Poinz* p = plant->firstPoint; p; p = p->next)
            corners.push_back(p->position);
        return corners;
    }
    DocumentModel* doc = nullptr;
};

TEST_F(LandscapePlantsTest, FootprintComesFromThePlantData)
{
    const struct {
        bool hasData;
        float width;
    } cases[] = {{false, 200.0f}, {true, 85.0f}};
    for (const auto& c : cases) {
        if (c.hasData) {
            gLibraryHooks.CreatePlantInfo = [](long) { return reinterpret_cast<PlantInfo*>(&gFakeInfo); };
            gLibraryHooks.GetPlantBounds = [](Objex*, float* width, float* height, int rescale) {
                EXPECT_EQ(rescale, 0);
                *width = 10.0f;
                *height = 100.0f;
            };
        } else {
            gLibraryHooks.CreatePlantInfo = [](long) -> PlantInfo* { return nullptr; };
        }
        Objex* plant = BuildLandscapePlant(doc->itsCurLayer, 1, 7);
        ASSERT_NE(plant, nullptr);
        EXPECT_EQ(plant->layer, doc->itsCurLayer);
        EXPECT_EQ(plant->type, kPlantObj);
        EXPECT_EQ(plant->ringCount, 1);
        const float w = c.width;
        const float y = GetLayerAbsBaseHeight(doc->itsCurLayer);
        const std::vector<Vector3> expected = {{0, y, 0}, {w, y, 0}, {w, y, w}, {0, y, w}};
        const std::vector<Vector3> corners = Corners(plant);
        ASSERT_EQ(corners.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(corners[i].x, expected[i].x) << i;
            EXPECT_EQ(corners[i].z, expected[i].z) << i;
            EXPECT_EQ(corners[i].y, expected[i].y) << i;
        }
        EXPECT_EQ(plant->firstPoint->leftTextureID, 7);
        EXPECT_EQ(plant->bounds3D.floatFront, w);
    }
    EXPECT_EQ(BuildLandscapePlant(nullptr, 1, 7), nullptr);
}

TEST_F(LandscapePlantsTest, UserPlantsGetTextureIdentifiersOfTheirOwn)
{
    gLibraryHooks.CreateUserPlantInfo = [](const char*) -> PlantInfo* { return nullptr; };
    const int32_t next = gCurrentPhotoTextureID;
    EXPECT_GE(next, kFirstCustomTextureID);
    Objex* first = BuildUserLandscapePlant(doc->itsCurLayer, 1, "Plants/My Fern.plant");
    Objex* second = BuildUserLandscapePlant(doc->itsCurLayer, 1, "Plants/My Palm.plant");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->textureID2, next);
    EXPECT_EQ(second->textureID2, next + 1);
    EXPECT_EQ(second->firstPoint->rightTextureID, next + 1);
    EXPECT_EQ(first->subtype, kOwnPicturePlantSubtype);
    EXPECT_STREQ(static_cast<const char*>(first->typeData), "Plants/My Fern.plant");
    EXPECT_EQ(BuildUserLandscapePlant(doc->itsCurLayer, 1, nullptr), nullptr);
}

TEST_F(LandscapePlantsTest, OnlyPlantsPlacedAtBaseElevationZeroFollowTheTerrain)
{
    gLibraryHooks.CreatePlantInfo = [](long) -> PlantInfo* { return nullptr; };
    for (float elevation : {0.0f, 12.0f}) {
        doc->itsDocState->workingElevation = elevation;
        doc->itsDocState->plantAge = 5.0f;
        Objex* plant = BuildLandscapePlant(doc->itsCurLayer, 0, 3);
        ASSERT_NE(plant, nullptr);
        EXPECT_EQ(plant->followsTerrain, elevation == 0.0f ? 1 : 0);
        EXPECT_EQ(plant->plantAge, 5.0f);
        EXPECT_EQ(plant->penStyle, 6);  // without the document's pen
        EXPECT_EQ(plant->fillColor.red, 65535);
    }
}

}  // namespace
