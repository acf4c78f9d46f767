/*
 * Checks flipping, moving and rotating whole plan objects. Each test builds an object, applies one
 * operation and reads back its points together with the data that must follow them: tangents, wall
 * sides, stored angles and the skylights of a roof. Points are deliberately left unselected or
 * locked in several cases, because these operations act on the entire object. Flips read the view
 * from settings, while moves and rotations take their amounts from a TransformRecord.
 */
#include "engine/model/plan_transforms.h"

#include "engine/model/type_data.h"
#include "tests/engine/model/transform_fixture.h"

#include <numbers>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

using PlanTransformTest = TransformTest;

// In view 2 the two commands negate x and z, tangents included. In views 1 and 3 left-right
// negates x and z respectively and top-bottom negates y, with positions alone changing.
TEST_F(PlanTransformTest, FlipsNegateTheAxisOfTheirViewAndCommand)
{
    struct Case {
        int16_t orientation;
        int32_t command;
        Vector3 position, tangent;
    } cases[] = {
        {2, kFlipPlanLeftRight, {-10, -3, 4}, {-2, 1, 5}},
        {2, kFlipPlanTopBottom, {10, -3, -4}, {2, 1, -5}},
        {1, kFlipPlanLeftRight, {-10, -3, 4}, {2, 1, 5}},  // elevations keep the tangents
        {1, kFlipPlanTopBottom, {10, 3, 4}, {2, 1, 5}},
        {3, kFlipPlanLeftRight, {10, -3, -4}, {2, 1, 5}},
        {3, kFlipPlanTopBottom, {10, 3, 4}, {2, 1, 5}},
    };
    for (const Case& c : cases) {
        // Must be set before the flip, which picks its axis from this setting.
        settings->viewOrientation = c.orientation;
        // Unselected and locked: the plan flip takes every point.
        Objex* object = Shape(kOpenPolygonObj, {{{10, -3, 4}, {2, 1, 5}, {2, 1, 5}, false, true}});
        FlipPlanObject(object, c.command);
        ExpectVector(object->firstPoint->position, c.position);
        ExpectVector(object->firstPoint->outTangent, c.tangent);
        ExpectVector(object->firstPoint->inTangent, c.tangent);
        FlipPlanObject(object, c.command);  // twice is the identity
        ExpectVector(object->firstPoint->position, {10, -3, 4});
        ExpectVector(object->firstPoint->outTangent, {2, 1, 5});
    }
}

TEST_F(PlanTransformTest, FlipsExchangeTheSidesOfWallsOnly)
{
    Objex* wall = Wall({0, 10});
    Objex* path = Shape(kPathwayObj, {{{0, 0, 0}}});
    for (Objex* object : {wall, path}) {
        object->firstPoint->leftTextureID = 5;
        object->firstPoint->rightTextureID = 9;
        object->firstPoint->leftColor = {1, 2, 3};
        object->firstPoint->rightTrim = 77;
    }
    // Mirroring a wall puts its left face on the right, so texture, colour and trim change places,
    // whichever flip is used. The pathway carries the same values but keeps them where they are.
    FlipPlanObject(wall, kFlipPlanTopBottom);
    FlipPlanObject(path, kFlipPlanLeftRight);
    EXPECT_EQ(wall->firstPoint->leftTextureID, 9);
    EXPECT_EQ(wall->firstPoint->rightTextureID, 5);
    EXPECT_EQ(wall->firstPoint->rightColor, (RGBColor{1, 2, 3}));
    EXPECT_EQ(wall->firstPoint->leftTrim, 77);
    wall->firstPoint->leftTrim = 0;  // not a real trim record
    EXPECT_EQ(path->firstPoint->leftTextureID, 5);
    EXPECT_EQ(path->firstPoint->rightTrim, 77);
    path->firstPoint->rightTrim = 0;
}

TEST_F(PlanTransformTest, FlipsMirrorKeptAngles)
{
    // The two kinds mirror the opposite way for the same command. For a panel at 30, left-right
    // gives 180 - 30 = 150 and top-bottom gives -30, brought up to 330. A cabinet gets 330 and 150
    // instead.
    struct Case {
        float start;
        int32_t command;
        float panel, cabinet;
    } cases[] = {
        {30, kFlipPlanLeftRight, 150, 330},
        {30, kFlipPlanTopBottom, 330, 150},
        {0, kFlipPlanLeftRight, 180, 360},  // exactly 360 is not corrected
        {0, kFlipPlanTopBottom, 0, 180},
    };
    for (const Case& c : cases) {
        Objex* panel = Shape(kRoofPanelObj, {{{0, 0, 0}}});
        panel->param1 = c.start;
        Objex* cabinet = Make(kGroupObj, {});
        cabinet->subtype = kCabinetGroup;
        // The cabinet keeps its angle in this record rather than in param1, and the pointer is
        // held so the result can be read after the flip.
        auto* state = new CabinetState();
        state->angle = c.start;
        cabinet->typeData = state;
        FlipPlanObject(panel, c.command);
        FlipPlanObject(cabinet, c.command);
        EXPECT_NEAR(panel->param1, c.panel, 1e-3f) << c.start << " " << c.command;
        EXPECT_NEAR(state->angle, c.cabinet, 1e-3f) << c.start << " " << c.command;
    }
}

TEST_F(PlanTransformTest, FlipsCarryEverySkylightAndToggleItsMirrorFlag)
{
    Objex* roof = Shape(kRoofPanelObj, {{{0, 0, 0}, {}, {}, false}});
    Objex* skylight = Skylight(roof, false);
    // The skylight is never passed in: flipping the roof has to carry both its own point and the
    // outline kept in its record.
    FlipPlanObject(roof, kFlipPlanLeftRight);
    ExpectVector(skylight->firstPoint->position, {-10, 0, 10});
    ExpectVector(RoofRecord(skylight)->symbolList->firstPoint->next->position, {-12, 0, 10});
    // Left-right toggles byte 0 and top-bottom byte 1, so the second flip must leave its mark in
    // the other byte.
    EXPECT_EQ(RoofRecord(skylight)->extraBytes[0], 1);
    EXPECT_EQ(RoofRecord(skylight)->extraBytes[1], 0);
    FlipPlanObject(roof, kFlipPlanTopBottom);
    EXPECT_EQ(RoofRecord(skylight)->extraBytes[1], 1);
}

TEST_F(PlanTransformTest, MoveTakesEveryPointAndEverySkylight)
{
    Objex* roof = Shape(kRoofObj, {{{0, 0, 0}, {}, {}, false}, {{5, 0, 5}, {}, {}, true, true}});
    Objex* skylight = Skylight(roof, false);
    TransformRecord record;
    // The height of 7 is expected to be ignored: the points stay at y = 0 while x grows by 3 and z
    // drops by 1.
    record.offset = {3, 7, -1};
    TranslatePlanObject(roof, &record);
    ExpectVector(PointAt(roof, 0)->position, {3, 0, -1});
    ExpectVector(PointAt(roof, 1)->position, {8, 0, 4});
    ExpectVector(skylight->firstPoint->position, {13, 0, 9});
    ExpectVector(RoofRecord(skylight)->symbolList->firstPoint->position, {13, 0, 9});
    // Moving must also mark the roof for drawing again, or the old picture would remain.
    EXPECT_EQ(roof->needsRender, 1);
}

TEST_F(PlanTransformTest, RotationTurnsEveryPointAndKeptAngles)
{
    Objex* group = Make(kGroupObj, {});
    Objex* piece = ChildShape(group, kImportedSolidObj, {{{10, 0, 0}, {}, {1, 0, 0}, false}});
    // Stored angles are in degrees while the record's angle is in radians, so a quarter turn adds
    // 90: 300 + 90 = 390, which wraps to 30.
    group->param5 = 300;
    TransformRecord record;
    record.angle = kPi / 2;
    RotatePlanObject(group, &record);
    // The piece must end up turned once in total. A second quarter turn would put it at (-10, 0,
    // 0).
    RotatePlanObject(piece, &record);
    EXPECT_NEAR(group->param5, 30, 1e-3f);
    // A positive angle takes +x to -z, and the tangent turns the same way without being shifted.
    ExpectVector(piece->firstPoint->position, {0, 0, -10});
    ExpectVector(piece->firstPoint->outTangent, {0, 0, -1});

    // The roof panel's angle turns whether or not it is selected.
    Objex* panel = Shape(kRoofPanelObj, {{{0, 0, 0}, {}, {}, false}});
    panel->param1 = 350;
    Objex* skylight = Skylight(panel, false);
    RotatePlanObject(panel, &record);
    // 350 + 90 = 440 wraps to 80.
    EXPECT_NEAR(panel->param1, 80, 1e-3f);
    EXPECT_NEAR(RoofRecord(skylight)->extraFloat, 90, 1e-3f);
    // The skylight travels around the origin with its panel, from (10, 0, 10) to (10, 0, -10), as
    // well as turning its own angle.
    ExpectVector(skylight->firstPoint->position, {10, 0, -10});
}
}  // namespace
