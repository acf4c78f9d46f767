/*
 * Checks how materials move between the per-family globals and the pieces of a cabinet.
 * AssignTextures with a part code sets that family's global and paints the pieces already there,
 * and a later build paints new pieces from the same globals. With the code for every part it works
 * the other way and reads the globals back from the pieces in the document. The globals outlive a
 * single build, so the order of assigning and building decides what a piece looks like.
 */
#include "tests/tools/kistra/cabinet_fixture.h"

#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "tools/kistra/cabinet_materials.h"

#include <gtest/gtest.h>

namespace {

using CabinetMaterialTest = CabinetTest;

constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kOak{40000, 30000, 10000};

TEST_F(CabinetMaterialTest, FamiliesStartWithWoodAndTile)
{
    for (int32_t part : {kBaseBoxPart, kBaseDoorPart, kDrawerFrontPart, kToeKickPart, kWallBoxPart, kUpperDoorPart,
                         kBaseDoorTrimPart, kDrawerTrimPart, kUpperDoorTrimPart}) {
        EXPECT_EQ(*MaterialOfPart(part).texture, kFirstWoodTexture) << part;
        EXPECT_EQ(*MaterialOfPart(part).color, kWhite) << part;
    }
    EXPECT_EQ(gCountopTexture, kFirstTileTexture);
    EXPECT_EQ(gBackSplashTexture, kFirstTileTexture);
    // The code for every part names no single family, so its texture pointer is null and must be
    // tested before use.
    EXPECT_EQ(MaterialOfPart(kEveryPart).texture, nullptr);
}

TEST_F(CabinetMaterialTest, AMaterialGoesOnItsFamilysPiecesOnly)
{
    Build(4000);
    AssignTextures(kCounterTopPart, 2077, kOak);
    const Objex* counter = Pieces(kCounterTopPart)[0];
    EXPECT_EQ(counter->textureID2, 2077);
    EXPECT_EQ(counter->textureID3, 2077);
    EXPECT_EQ(counter->color2, kOak);
    EXPECT_EQ(counter->color3, kOak);
    // The points carry textures and colours for the sides of the slab, apart from those of the
    // piece itself, so both have to be painted.
    for (const Poinz* p = counter->firstPoint; p; p = p->next) {
        EXPECT_EQ(p->leftTextureID, 2077);
        EXPECT_EQ(p->rightTextureID, 2077);
        EXPECT_EQ(p->rightColor, kOak);
    }
    // The backsplash starts with the same tile as the counter top but is a family of its own, so
    // it keeps it.
    EXPECT_EQ(Pieces(kBacksplashPart)[0]->textureID2, kFirstTileTexture);
    EXPECT_EQ(gCountopTexture, 2077);
    EXPECT_EQ(gCountopColor, kOak);
    // A code of no family changes nothing.
    AssignTextures(4099, 1, kWhite);
    EXPECT_EQ(Pieces(kCounterTopPart)[0]->textureID2, 2077);
}

TEST_F(CabinetMaterialTest, AChoiceWithoutPiecesIsKeptForLaterOnes)
{
    // With no doors there is nothing to paint, so the choice can survive only in the globals until
    // the second Build.
    Build(4000, 0, [](CabinetState& s) { s.doorCount = 0; });
    ASSERT_TRUE(Pieces(kBaseDoorPart).empty());
    AssignTextures(kBaseDoorPart, 2301, kOak);
    EXPECT_EQ(gDoorTexture, 2301);
    EXPECT_EQ(gDoorColor, kOak);
    Build(4000);
    for (const Objex* door : Pieces(kBaseDoorPart)) {
        EXPECT_EQ(door->textureID2, 2301);
        EXPECT_EQ(door->color2, kOak);
    }
}

TEST_F(CabinetMaterialTest, MaterialsAreReadBackFromACabinetGroup)
{
    // A cabinet group as it comes from the host: its pieces are its children.
    Objex* group = CreateObject(kGroupObj, 0, 1, kWhite, kWhite, 1, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                doc->itsCurLayer, nullptr);
    ASSERT_NE(group, nullptr);
    AppendObjectToLayer(group, doc->itsCurLayer);
    Objex* door = BuildRect(0, 0, 10, 10, doc->itsCurLayer, true);
    ASSERT_NE(door, nullptr);
    // BuildRect has put the door on the layer, so it is taken out of that list before it joins the
    // group's children.
    UnlinkObject(door);
    door->type = kCabinetPieceObj;  // the type plays no part
    door->subtype = kBaseDoorPart;
    door->textureID2 = 2305;
    door->color2 = kOak;
    AppendChildToObject(door, group);
    // This piece stays at the top level, so the test covers both places from which a material is
    // read.
    Objex* counter = BuildRect(0, 0, 10, 10, doc->itsCurLayer, true);
    counter->subtype = kCounterTopPart;
    counter->textureID2 = 2060;

    // The texture 0 and white passed here are not applied, since the families take what their
    // pieces carry. Drawers have no piece here and keep the first wood.
    AssignTextures(kEveryPart, 0, kWhite);
    EXPECT_EQ(gDoorTexture, 2305);
    EXPECT_EQ(gDoorColor, kOak);
    EXPECT_EQ(gCountopTexture, 2060);
    EXPECT_EQ(gDrawerTexture, kFirstWoodTexture);

    Build(4000);
    const std::vector<Objex*> doors = Pieces(kBaseDoorPart);
    ASSERT_EQ(doors.size(), 2u);
    for (const Objex* d : doors)
        EXPECT_EQ(d->textureID2, 2305);
}

}  // namespace
