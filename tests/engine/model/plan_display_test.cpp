/*
 * Checks three small decisions made when drawing a plan: how thick a line is, how far the pen
 * shifts to centre it, and whether an object belongs to the plan being shown. Each test runs a
 * table of inputs, and the line weight also depends on the zoom and on global print state.
 */
#include "engine/model/plan_display.h"
#include "tests/engine/model/geometry_fixture.h"

#include <limits>

namespace {

class PlanDisplayTest : public GeometryTest {};

TEST_F(PlanDisplayTest, LineWeights)
{
    Objex* object = Shape(kLineObj, {});
    // Widths round to the nearest whole weight, but a positive width never drops below 1, so 0.4
    // gives 1. Zero, the slightly negative rows and NaN give 0, -3 gives 1, and huge widths stop
    // at the int16_t limit.
    const struct {
        float width;
        int16_t weight;
    } cases[] = {{0.4f, 1},  {2.6f, 3},  {-0.05f, 0}, {-0.1f, 0}, {0.0f, 0}, {-3.0f, 1},
                 {1.0f, 1},  {1.5f, 2},  {std::numeric_limits<float>::quiet_NaN(), 0},
                 {1e9f, 32767}};
    for (const auto& c : cases) {
        object->penWidth = c.width;
        EXPECT_EQ(GetLineWeight(object, 0), c.weight) << c.width;
    }
    EXPECT_EQ(GetLineWeight(nullptr, 1), 1);

    // A second argument of 1 applies the zoom, 2 * 2 = 4. Printing then multiplies by the
    // horizontal scale, 4 * 0.5 = 2.
    object->penWidth = 2.0f;
    settings->zoom = 2.0f;
    EXPECT_EQ(GetLineWeight(object, 1), 4);
    EXPECT_EQ(GetLineWeight(object, 0), 2);
    gPrinting = 1;
    gHPrintScale = 0.5f;
    gVPrintScale = 9.0f;  // only the horizontal scale counts
    EXPECT_EQ(GetLineWeight(object, 1), 2);
    gHPrintScale = 1.0f;
    gPrinting = 0;
}

TEST_F(PlanDisplayTest, PenOffsets)
{
    const struct {
        int16_t weight;
        int16_t offset;
    } cases[] = {{1, 99}, {0, 99}, {2, -1}, {4, -2}, {5, -2}};
    for (const auto& c : cases) {
        // 99 marks an output that was not written: weights 0 and 1 leave it alone. Others give
        // minus half the weight, rounded toward zero, so 5 gives -2.
        int16_t h = 99, v = 99;
        GetPenOffset(c.weight, &h, &v);
        EXPECT_EQ(h, c.offset) << c.weight;
        EXPECT_EQ(v, c.offset) << c.weight;
    }
}

TEST_F(PlanDisplayTest, PlanMembership)
{
    const struct {
        int16_t type;
        int32_t subtype;
        int32_t planBits;
        int32_t flags;
        bool on;
    } cases[] = {
        {kWallObj, 54, 1, 1, true},      // exterior wall on the foundation plan
        {kWallObj, 0, 0, 1, false},      // interior wall: not on the foundation plan
        {kWallObj, 0, 0, 2, true},       // every wall is on the floor plan
        {kDoorObj, 0, 0, 32, true},      // and on the HVAC plan
        {kWindowObj, 0, 0, 16, false},   // but not on the roofing plan
        {kFloorObj, 0, 16, 16, true},    // other objects by their plan bits
        {kFloorObj, 0, 16, 2, false},
        {kPlantObj, 0, 128 | 64, 64, true},
    };
    for (const auto& c : cases) {
        Objex* object = Shape(c.type, {});
        object->subtype = c.subtype;
        object->planBits = c.planBits;
        EXPECT_EQ(IsObjectOnCurrentPlan(object, c.flags), c.on) << c.type << " " << c.flags;
    }
    // All flag bits are set, so a null object is refused whatever the plan.
    EXPECT_FALSE(IsObjectOnCurrentPlan(nullptr, -1));
}

}  // namespace
