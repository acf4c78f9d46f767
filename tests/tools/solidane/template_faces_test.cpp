// The template images on the faces of the 3D scene: every side face of a
// wall segment carries the segment's template ID on both sides.

#include "tools/solidane/templates.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/openings3d/wall_faces.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SolidaneTemplateFacesTest : public CarvingTest {};

TEST_F(SolidaneTemplateFacesTest, AnOpenFourPointWallsFacesCarryTheirSegmentsIDs)
{
    ScopedReplacement<void(PlaneObject*, const Poinz*)> faces(WallFaceMaterialsTaken, &SolidaneWallFaceMaterialsTaken);
    Objex* wall = MakeWall({0, 0, 0}, {100, 0, 0});
    AppendPointToObject(CreatePointAt(100, 0, 100, wall), wall);
    AppendPointToObject(CreatePointAt(200, 0, 100, wall), wall);
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        p->startHeight = 96.0f;
        p->leftTextureID = 4;  // the host's materials give way
        p->rightTextureID = 5;
    }
    ResetTemplateCounter();
    NumberTemplates(wall);
    Update3DWall(wall);
    RenderSingleObject(wall);

    std::multiset<int32_t> ids;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
        if (p->planeKind != kWallFacePlane)
            continue;
        EXPECT_EQ(p->faceMaterial.textureID, p->surfaceMaterial.textureID);
        ids.insert(p->faceMaterial.textureID);
    }
    // Two sides of each of the three segments.
    EXPECT_EQ(ids, (std::multiset<int32_t>{10, 10, 11, 11, 12, 12}));
    std::string name;
    ASSERT_TRUE(SolidaneGetTextureFileNameFromID(*ids.rbegin(), name));
    EXPECT_EQ(name, "TEMPLATE/T3.QTX");
}

TEST_F(SolidaneTemplateFacesTest, TheHostsFacesKeepTheirMaterials)
{
    Objex* wall = MakeWall({0, 0, 0}, {100, 0, 0});
    wall->firstPoint->startHeight = 96.0f;
    wall->firstPoint->leftTextureID = 4;
    wall->firstPoint->rightTextureID = 4;
    ResetTemplateCounter();
    NumberTemplates(wall);
    Update3DWall(wall);
    RenderSingleObject(wall);
    int faces = 0;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
        if (p->planeKind == kWallFacePlane) {
            ++faces;
            EXPECT_EQ(p->faceMaterial.textureID, 4);
        }
    }
    EXPECT_EQ(faces, 2);
}

}  // namespace
