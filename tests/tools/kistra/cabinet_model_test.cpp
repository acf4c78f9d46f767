/*
 * Checks the cabinet model from the wizard's defaults to the finished set of pieces.
 * SetCabinetDefaults fills the wizard's record by kind, appliance and unit system; the fixture's
 * Build copies it into the current record, lets a test adjust it, then creates the pieces and
 * sizes them. The tests mostly count pieces by part code or read fields of the record afterwards.
 * The record, the wizard's record and the current document are reached through globals, so a test
 * that redirects one affects the calls after it.
 */
#include "tests/tools/kistra/cabinet_fixture.h"

#include "engine/model/builders.h"
#include "tools/kistra/cabinet_materials.h"

#include <gtest/gtest.h>

namespace {

using CabinetModelTest = CabinetTest;

// Unit system 4 has its own defaults, round in centimetres but kept in inches: 75 / 2.54 =
// 29.527559 for the length and 5 / 2.54 = 1.968504 for the counter.
TEST_F(CabinetModelTest, DefaultsByKindApplianceAndUnits)
{
    struct {
        int32_t kind;
        int16_t code;
        int16_t units;
        float length, height, depth;
        int32_t doors;
        uint8_t drawers, backsplash;
        float doorHeight, counterThickness;
    } cases[] = {
        {4000, 4008, 3, 30, 35, 24, 0, 0, 1, 0, 1},
        {4000, 0, 3, 30, 35, 24, 2, 1, 1, 22, 1},
        {4000, 4008, 4, 29.527559f, 35.433071f, 25.590551f, 0, 0, 1, 0, 1.968504f},
        {4001, 4009, 3, 24, 0, 0, 2, 0, 0, 0, 0},
        {4004, 0, 3, 48, 35, 24, 3, 1, 0, 22, 1},
        {4006, 4007, 3, 30, 84, 24, 2, 0, 0, 26, 0},
        {4006, 4007, 4, 29.527559f, 84.645669f, 23.622047f, 2, 0, 0, 25.590551f, 0},
        // A kind-4000 code the tables leave out: only what every base row shares.
        {4000, 4009, 3, 0, 0, 0, 0, 0, 1, 0, 1},
        // No kind at all: every input cleared, the trim style none.
        {4045, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.code << " units " << c.units);
        // Must be set before the defaults are asked for, because it decides which set of sizes
        // they come from.
        settings->unitSystem = c.units;
        wizard = CabinetState{};
        // Marks the record with values no row expects. The 99 has to be replaced or cleared, while
        // 7, 8 and 5 have to survive.
        wizard.length = 99;
        wizard.kind = 7;
        wizard.applianceCode = 8;
        wizard.baseBoxHeight = 5;
        SetCabinetDefaults(c.kind, c.code);
        EXPECT_FLOAT_EQ(wizard.length, c.length);
        EXPECT_FLOAT_EQ(wizard.height, c.height);
        EXPECT_FLOAT_EQ(wizard.depth, c.depth);
        EXPECT_EQ(wizard.doorCount, c.doors);
        EXPECT_EQ(wizard.drawersOn, c.drawers);
        EXPECT_EQ(wizard.backsplashOn, c.backsplash);
        EXPECT_FLOAT_EQ(wizard.doorHeight, c.doorHeight);
        EXPECT_FLOAT_EQ(wizard.counterThickness, c.counterThickness);
        EXPECT_EQ(wizard.trimStyle, kNoTrim);
        // Kind, appliance and the derived fields are the wizard's to set.
        EXPECT_EQ(wizard.kind, 7);
        EXPECT_EQ(wizard.applianceCode, 8);
        EXPECT_EQ(wizard.baseBoxHeight, 5);
    }
}

// A base unit adds up to 35 + 1 + 4 = 40 with counter and backsplash. The island has no backsplash
// and stops at 36.
TEST_F(CabinetModelTest, TotalHeightByKind)
{
    struct {
        int32_t kind;
        int16_t code;
        float total;
    } cases[] = {{4000, 0, 40}, {4002, 0, 84}, {4003, 0, 40}, {4004, 0, 36}, {4005, 0, 84}, {4001, 0, 84},
                 {4045, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SetCabinetDefaults(c.kind, c.code);
        // SetCabinetDefaults leaves the kind alone, and the total depends on it, so it is set by
        // hand.
        wizard.kind = c.kind;
        EXPECT_FLOAT_EQ(CabinetTotalHeight(wizard), c.total);
        // CalculateCabTotalHeight takes no argument and works on the current record, so that is
        // pointed at the wizard's. Its result is in plan units, two to the inch: 40 becomes 80.
        gCurCabinetState = &wizard;
        CalculateCabTotalHeight();
        EXPECT_FLOAT_EQ(gCabinetHeight, 2 * c.total);  // plan units
    }
}

TEST_F(CabinetModelTest, MinAndMaxDims)
{
    EXPECT_EQ(MinDim(999, 1200), 999);
    EXPECT_EQ(MinDim(999, 12), 12);
    EXPECT_EQ(MaxDim(-3, 0), 0);
    EXPECT_EQ(MaxDim(4, 0), 4);
    // Nested like this the two calls keep a value between 0 and 999: -7 passes the upper bound and
    // is then raised to 0.
    EXPECT_EQ(MaxDim(MinDim(999, -7), 0), 0);
}

// A shaker front has four trim pieces and a raised one has one, so two upper doors give 8 or 2 and
// the island's six fronts give 24. Where there are no fronts the chosen style adds nothing. The
// corner kind 4003 has two toe kicks and two backsplashes, and an unknown kind builds nothing.
TEST_F(CabinetModelTest, EachKindBuildsItsPieces)
{
    struct {
        int32_t kind;
        int16_t code;
        int32_t trim;
        size_t box, counter, toeKick, backsplash, wallBox, doors, drawers, upperDoors, doorTrim, drawerTrim,
            upperTrim;
    } cases[] = {
        {4000, 0, kNoTrim, 1, 1, 1, 1, 0, 2, 2, 0, 0, 0, 0},
        {4000, 4017, kShakerTrim, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {4001, 0, kShakerTrim, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 8},
        {4002, 0, kRaisedTrim, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2},
        {4003, 0, kShakerTrim, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0},
        {4004, 0, kShakerTrim, 1, 1, 1, 0, 0, 6, 6, 0, 24, 24, 0},
        {4005, 4015, kRaisedTrim, 1, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0},
        {4006, 4006, kShakerTrim, 1, 0, 1, 0, 0, 2, 0, 2, 8, 0, 8},
        {4045, 0, kShakerTrim, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.code);
        Build(c.kind, c.code, [&](CabinetState& s) { s.trimStyle = c.trim; });
        EXPECT_EQ(Pieces(kBaseBoxPart).size(), c.box);
        EXPECT_EQ(Pieces(kCounterTopPart).size(), c.counter);
        EXPECT_EQ(Pieces(kToeKickPart).size(), c.toeKick);
        EXPECT_EQ(Pieces(kBacksplashPart).size(), c.backsplash);
        EXPECT_EQ(Pieces(kWallBoxPart).size(), c.wallBox);
        EXPECT_EQ(Pieces(kBaseDoorPart).size(), c.doors);
        EXPECT_EQ(Pieces(kDrawerFrontPart).size(), c.drawers);
        EXPECT_EQ(Pieces(kUpperDoorPart).size(), c.upperDoors);
        EXPECT_EQ(Pieces(kBaseDoorTrimPart).size(), c.doorTrim);
        EXPECT_EQ(Pieces(kDrawerTrimPart).size(), c.drawerTrim);
        EXPECT_EQ(Pieces(kUpperDoorTrimPart).size(), c.upperTrim);
    }
}

TEST_F(CabinetModelTest, APieceIsAWhiteFloorSlabWithItsPartCode)
{
    Build(4000);
    const std::vector<Objex*> doors = Pieces(kBaseDoorPart);
    ASSERT_EQ(doors.size(), 2u);
    const Objex* door = doors[0];
    EXPECT_EQ(door->pointCount, 4);
    EXPECT_EQ(door->closed, 1);
    EXPECT_EQ(door->planBits, 2);
    EXPECT_EQ(door->textureID, 0);
    EXPECT_EQ(door->fillColor, (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(door->textureID2, kFirstWoodTexture);
    EXPECT_EQ(Pieces(kCounterTopPart)[0]->textureID2, kFirstTileTexture);
    for (const Poinz* p = door->firstPoint; p; p = p->next) {
        // Height is not kept in the points: they stay at 0, and the piece's base elevation and
        // thickness carry it.
        EXPECT_EQ(p->position.y, 0.0f);
        EXPECT_EQ(p->leftTextureID, kFirstWoodTexture);
    }
}

TEST_F(CabinetModelTest, ZeroDoorsMakesNoFrontsAndLeavesTheirFieldsAlone)
{
    Build(4000, 0, [](CabinetState& s) {
        s.doorCount = 0;
        s.trimStyle = kShakerTrim;
        // The 7 and 9 are markers that no layout would give. They show that neither creating nor
        // resizing writes these fields when there are no doors.
        s.doorElevation = 7;
        s.drawerElevation = 9;
    });
    EXPECT_TRUE(Pieces(kBaseDoorPart).empty());
    EXPECT_TRUE(Pieces(kDrawerFrontPart).empty());
    EXPECT_TRUE(Pieces(kBaseDoorTrimPart).empty());
    EXPECT_TRUE(Pieces(kDrawerTrimPart).empty());
    EXPECT_EQ(state.doorElevation, 7);
    EXPECT_EQ(state.drawerElevation, 9);
    EXPECT_EQ(Pieces(kBaseBoxPart).size(), 1u);
}

TEST_F(CabinetModelTest, IndicesCountPerLayer)
{
    Build(4000);
    // A toe kick of the same part on another layer is that layer's index 0.
    Layer* other = doc->itsLayers->next;
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, doc->itsCurLayer);
    Layer* current = doc->itsCurLayer;
    // A piece is created on the current layer, so the layer is switched for this one call and put
    // back before the resize.
    doc->itsCurLayer = other;
    CreateCabinetPieceOf(kToeKickPart, {0, 0, 1, 1});
    doc->itsCurLayer = current;
    ASSERT_NE(other->firstObject, nullptr);
    state.length = 40;
    ResizeCabinet();
    // Half of the new length of 40. Were the index counted across layers, the second toe kick
    // would be taken for index 1 and not be sized as this one is.
    EXPECT_NEAR(ExtentOf(other->firstObject).x2, 20, kNear);
    EXPECT_NEAR(ExtentOf(Pieces(kToeKickPart)[0]).x2, 20, kNear);
}

TEST_F(CabinetModelTest, ABuildStartsFromAnEmptyDocumentAndNeedsAState)
{
    // A stray object from before the build, which has to be gone afterwards.
    BuildRect(0, 0, 10, 10, doc->itsCurLayer, true);
    Build(4003);
    for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
        EXPECT_EQ(o->type, kFloorObj);
    const size_t built = Pieces(kBaseBoxPart).size();
    EXPECT_EQ(built, 1u);

    // Without a current record both calls return and leave the pieces as they are, so the count
    // stays at 1.
    gCurCabinetState = nullptr;
    CreateCabinet();
    ResizeCabinet();
    EXPECT_EQ(Pieces(kBaseBoxPart).size(), 1u);
}

TEST_F(CabinetModelTest, DrawersOnlyWhereTheKindHasThem)
{
    for (int32_t kind : {4001, 4003, 4005, 4006}) {
        SCOPED_TRACE(kind);
        Build(kind, 0, [](CabinetState& s) {
            // The switch is forced on, so the missing drawers come from the kind and not from its
            // defaults.
            s.drawersOn = 1;
            s.doorCount = 2;
            s.trimStyle = kShakerTrim;
        });
        EXPECT_TRUE(Pieces(kDrawerFrontPart).empty());
        EXPECT_TRUE(Pieces(kDrawerTrimPart).empty());
    }
}

TEST_F(CabinetModelTest, DeletingTheFrontsKeepsTheBody)
{
    // This kind has both base and upper doors, and the shaker style gives them trim, so the parts
    // to be deleted are there to begin with.
    Build(4002, 0, [](CabinetState& s) { s.trimStyle = kShakerTrim; });
    // The backsplash goes together with the fronts and their trim, although the name speaks of
    // doors only. The boxes, counter top and toe kick stay.
    DeleteDoorObjects();
    for (int32_t part : {kBaseDoorPart, kDrawerFrontPart, kBacksplashPart, kUpperDoorPart, kBaseDoorTrimPart,
                         kDrawerTrimPart, kUpperDoorTrimPart})
        EXPECT_TRUE(Pieces(part).empty()) << part;
    for (int32_t part : {kBaseBoxPart, kCounterTopPart, kToeKickPart, kWallBoxPart})
        EXPECT_EQ(Pieces(part).size(), 1u) << part;
}

}  // namespace
