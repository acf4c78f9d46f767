// Where the pieces land and how the limits correct the record, in the
// record's inches.

#include "tests/tools/kistra/cabinet_fixture.h"

#include "tools/kistra/cabinet_doors.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using CabinetGeometryTest = CabinetTest;

TEST_F(CabinetGeometryTest, BaseUnitDefaultsPlaceEveryPiece)
{
    Build(4000);
    struct {
        int32_t part;
        int index;
        float x1, x2, z1, z2, bottom, top;
    } cases[] = {
        {kBaseBoxPart, 0, -15, 15, -12, 12, 4, 35},
        {kCounterTopPart, 0, -15, 15, -12, 13, 35, 36},
        {kToeKickPart, 0, -15, 15, -12, 10, 0, 4},
        {kBacksplashPart, 0, -15, 15, -12, -11, 36, 40},
        {kBaseDoorPart, 0, -13.95f, -0.55f, 12, 12.5f, 5, 27},
        {kBaseDoorPart, 1, 0.55f, 13.95f, 12, 12.5f, 5, 27},
        {kDrawerFrontPart, 0, -13.95f, -0.55f, 12, 12.5f, 28.05f, 33.9f},
        {kDrawerFrontPart, 1, 0.55f, 13.95f, 12, 12.5f, 28.05f, 33.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << "[" << c.index << "]");
        const std::vector<Objex*> pieces = Pieces(c.part);
        // Stops the test before a missing piece is indexed.
        ASSERT_GT(pieces.size(), static_cast<size_t>(c.index));
        ExpectExtent(ExtentOf(pieces[c.index]), {c.x1, c.x2, c.z1, c.z2, c.bottom, c.top});
    }
    // The same figure as the drawer rows above: 33.9 - 28.05 = 5.85.
    EXPECT_FLOAT_EQ(state.drawerHeight, 5.85f);
}

// Each row changes the defaults of a kind; the resize corrects the record.
TEST_F(CabinetGeometryTest, LimitsCorrectTheRecord)
{
    // One case of the table: `typed` changes the defaults before the unit is built, and `check`
    // looks at the record after the resize has corrected it.
    struct Row {
        const char* what;
        int32_t kind;
        int16_t code;
        std::function<void(CabinetState&)> typed;
        std::function<void(const CabinetState&)> check;
    };
    // A row that types a toe-kick height types the depth as well, because Build halves the default
    // height before it runs `typed`. Without drawers the door runs from 5 up to the top rail at 35
    // - 1 = 34, which gives the 29 expected below.
    const Row rows[] = {
        {"toe kick 10 fits", 4000, 0, [](CabinetState& s) { s.toeKickHeight = 10, s.toeKickDepth = 5; },
         [](const CabinetState& s) {
             EXPECT_FLOAT_EQ(s.toeKickHeight, 10);
             EXPECT_FLOAT_EQ(s.toeKickDepth, 5);
         }},
        {"toe kick 30 leaves room for rails and fronts", 4000, 0,
         [](CabinetState& s) { s.toeKickHeight = 30, s.toeKickDepth = 15; },
         [](const CabinetState& s) {
             // On a box 35 high the toe kick stops at 24, which leaves 11 for the rest, and its
             // depth ends at half the corrected height.
             EXPECT_FLOAT_EQ(s.toeKickHeight, 24);
             EXPECT_FLOAT_EQ(s.toeKickDepth, 12);
         }},
        {"four doors on 10 with stile 3", 4000, 0,
         [](CabinetState& s) { s.doorCount = 4, s.length = 10, s.stileWidth = 3, s.drawersOn = 0; },
         [](const CabinetState& s) {
             // Four doors have five stiles, and 5 * 3 = 15 is more than the length of 10. The
             // stiles are given up first, then the length grows to 12, which is 3 for a door.
             EXPECT_FLOAT_EQ(s.stileWidth, 0);
             EXPECT_FLOAT_EQ(s.length, 12);
         }},
        {"dishwasher on 30 by 30", 4000, 4017, [](CabinetState& s) { s.length = 30, s.height = 30, s.depth = 8; },
         [](const CabinetState& s) {
             // The appliance's needs win over the typed size: length and height grow to 32 and 31,
             // the toe kick goes to 0 and the depth rises from 8 to 12.
             EXPECT_FLOAT_EQ(s.length, 32);
             EXPECT_FLOAT_EQ(s.height, 31);
             EXPECT_FLOAT_EQ(s.toeKickHeight, 0);
             EXPECT_FLOAT_EQ(s.depth, 12);
         }},
        {"refrigerator enclosure of 60 with two doors", 4005, 4015, [](CabinetState& s) { s.height = 60; },
         [](const CabinetState& s) {
             // The typed 60 is too low for the appliance with doors above it, so the height grows
             // to 71 while the rail shrinks to nothing.
             EXPECT_FLOAT_EQ(s.railHeight, 0);
             EXPECT_FLOAT_EQ(s.height, 71);
             EXPECT_FLOAT_EQ(s.applianceElevation, 0);
         }},
        {"tall double oven of 40", 4006, 4006, [](CabinetState& s) { s.height = 40; },
         [](const CabinetState& s) {
             EXPECT_FLOAT_EQ(s.applianceElevation, 20);
             EXPECT_FLOAT_EQ(s.height, 78);
         }},
        {"door height 26 makes room for the drawer", 4000, 0, [](CabinetState& s) { s.doorHeight = 26; },
         [](const CabinetState& s) {
             // The door gives up one inch so that a drawer still fits. It ends at 5 + 25 = 30, the
             // rail of 1 brings 31, and the drawer starts 0.05 higher at 31.05. Its height of 2.85
             // keeps the top at 33.9, the same as with the defaults.
             EXPECT_FLOAT_EQ(s.doorHeight, 25);
             EXPECT_NEAR(s.drawerHeight, 2.85f, kNear);
             EXPECT_NEAR(s.drawerElevation, 31.05f, kNear);
         }},
        {"without drawers the door fills the box", 4000, 0, [](CabinetState& s) { s.drawersOn = 0; },
         [](const CabinetState& s) { EXPECT_FLOAT_EQ(s.doorHeight, 29); }},
        {"the microwave's wall box", 4001, 4009,
         [](CabinetState& s) { s.length = 10, s.topHeight = 8, s.topDepth = 3; },
         [](const CabinetState& s) {
             // The wall box has limits of its own for length, height and depth, and the three
             // typed values are raised to them.
             EXPECT_FLOAT_EQ(s.length, 23);
             EXPECT_FLOAT_EQ(s.topHeight, 17);
             EXPECT_FLOAT_EQ(s.topDepth, 7);
         }},
        {"a unit too small for anything", 4000, 0,
         [](CabinetState& s) { s.length = -5, s.height = 0, s.depth = 1, s.doorCount = 0; },
         [](const CabinetState& s) {
             // Negative and zero sizes are corrected and not refused: the three dimensions come
             // back as 2, and no toe kick is left.
             EXPECT_FLOAT_EQ(s.length, 2);
             EXPECT_FLOAT_EQ(s.depth, 2);
             EXPECT_FLOAT_EQ(s.height, 2);
             EXPECT_FLOAT_EQ(s.toeKickHeight, 0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Build starts again from the wizard's defaults, so nothing typed in one row reaches the
        // next.
        Build(row.kind, row.code, row.typed);
        row.check(state);
    }
}

// Looks at the band of heights only. A single oven in a unit 84 high with a rail of 1 has doors
// that end at 84 - 1 = 83.
TEST_F(CabinetGeometryTest, FrontsOfTheTallUnitsAndTheWallUnit)
{
    struct {
        const char* what;
        int32_t kind;
        int16_t code;
        int32_t part;
        float bottom, top;
    } cases[] = {
        {"refrigerator enclosure", 4005, 4016, kBaseDoorPart, 67, 83},
        {"double oven", 4006, 4006, kUpperDoorPart, 72, 83},
        {"single oven", 4006, 4007, kUpperDoorPart, 49, 83},
        {"microwave", 4001, 4009, kUpperDoorPart, 67.05f, 83.05f},
        {"wall unit", 4001, 0, kUpperDoorPart, 55.05f, 82.95f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tall units get fixed door, rail and toe-kick values in place of their defaults, so
        // the expected heights rest on numbers seen here.
        Build(c.kind, c.code, [&](CabinetState& s) {
            if (c.kind == 4006) {
                s.doorCount = 2, s.doorHeight = 14, s.railHeight = 1, s.toeKickHeight = 4;
            }
        });
        const std::vector<Objex*> doors = Pieces(c.part);
        ASSERT_EQ(doors.size(), 2u);
        // The second door is measured, which also shows that the resize reaches past index 0.
        const Extent e = ExtentOf(doors[1]);
        EXPECT_NEAR(e.bottom, c.bottom, kNear);
        EXPECT_NEAR(e.top, c.top, kNear);
    }
}

// A shaker frame is four pieces in a fixed order: top rail, bottom rail, -x stile, +x stile. The
// rails fit between the stiles, so they run from -12 to -2.5 while the stiles reach the column's
// edges at -14 and -0.5. A raised panel is one piece, 0.5 inside the column sideways (-14 + 0.5 =
// -13.5) and 0.5 inside the front in height (5 + 0.5 = 5.5).
TEST_F(CabinetGeometryTest, TrimsFrameTheirFronts)
{
    struct {
        const char* what;
        int32_t style;
        int32_t part;
        int index;
        float x1, x2, bottom, top;
    } cases[] = {
        {"door top rail", kShakerTrim, kBaseDoorTrimPart, 0, -12, -2.5f, 25.05f, 27.05f},
        {"door bottom rail", kShakerTrim, kBaseDoorTrimPart, 1, -12, -2.5f, 4.95f, 6.95f},
        {"door -x stile", kShakerTrim, kBaseDoorTrimPart, 2, -14, -12, 4.95f, 27.05f},
        {"door +x stile", kShakerTrim, kBaseDoorTrimPart, 3, -2.5f, -0.5f, 4.95f, 27.05f},
        {"door raised panel", kRaisedTrim, kBaseDoorTrimPart, 0, -13.5f, -1, 5.5f, 26.5f},
        {"drawer top rail", kShakerTrim, kDrawerTrimPart, 0, -12, -2.5f, 31.95f, 33.95f},
        {"drawer bottom rail", kShakerTrim, kDrawerTrimPart, 1, -12, -2.5f, 28, 30},
        {"drawer -x stile", kShakerTrim, kDrawerTrimPart, 2, -14, -12, 28, 33.95f},
        {"drawer +x stile", kShakerTrim, kDrawerTrimPart, 3, -2.5f, -0.5f, 28, 33.95f},
        {"drawer raised panel", kRaisedTrim, kDrawerTrimPart, 0, -13.5f, -1, 28.55f, 33.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(4000, 0, [&](CabinetState& s) { s.trimStyle = c.style; });
        const std::vector<Objex*> pieces = Pieces(c.part);
        ASSERT_GT(pieces.size(), static_cast<size_t>(c.index));
        // Trim starts at the same face as the front but is 0.75 thick against the front's 0.5, so
        // it stands out by 0.25.
        ExpectExtent(ExtentOf(pieces[c.index]), {c.x1, c.x2, 12, 12.75f, c.bottom, c.top});
    }
}

// Three doors to a face make six fronts, the +z face first and the back after it, and 6 * 4 = 24
// shaker pieces.
TEST_F(CabinetGeometryTest, AnIslandHasFrontsOnBothFaces)
{
    Build(4004, 0, [](CabinetState& s) {
        s.doorCount = 3;
        s.trimStyle = kShakerTrim;
    });
    const std::vector<Objex*> doors = Pieces(kBaseDoorPart);
    ASSERT_EQ(doors.size(), 6u);
    EXPECT_EQ(Pieces(kBaseDoorTrimPart).size(), 24u);
    EXPECT_EQ(Pieces(kDrawerFrontPart).size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const Extent e = ExtentOf(doors[i]);
        EXPECT_NEAR(e.z1, i < 3 ? 12 : -12.5f, kNear) << i;
        EXPECT_NEAR(e.z2, i < 3 ? 12.5f : -12, kNear) << i;
        // Door i and door i + 3 share a column.
        EXPECT_NEAR(e.x1, ExtentOf(doors[i % 3]).x1, kNear) << i;
    }
    // The back door's trim stands proud of the back face.
    const Extent backTrim = ExtentOf(Pieces(kBaseDoorTrimPart)[4 * 3]);
    EXPECT_NEAR(backTrim.z1, -12.75f, kNear);
    // The counter overhangs all four sides, the toe kick is set back on all four.
    ExpectExtent(ExtentOf(Pieces(kCounterTopPart)[0]), {-29, 29, -17, 17, 35, 36});
    // The unit is 48 by 24, so its half sizes are 24 and 12. An overhang of 5 gives the counter 29
    // and 17, and a set-back of 2 gives the toe kick 22 and 10.
    ExpectExtent(ExtentOf(Pieces(kToeKickPart)[0]), {-22, 22, -10, 10, 0, 4});
}

// Set-backs that nearly or wholly use up the unit must not turn a piece inside out. On 24 by 24 a
// set-back of 30 would put the end piece's edge at -12 + 30 = 18, so it stops at the far side, 12.
// A set-back of 2 gives the plain case, -12 + 2 = -10.
TEST_F(CabinetGeometryTest, ToeKicksOfSmallUnits)
{
    struct {
        int32_t kind;
        float length, depth, setBack;
        int index;
        float x1, x2, z1, z2;
    } cases[] = {
        {4004, 9, 11, 5, 0, -1, 1, -0.5f, 0.5f},      // narrower than twice the set-back
        {4003, 24, 24, 30, 1, 12, 12, -12, 12},        // the end piece has no width
        {4003, 24, 24, 30, 0, -12, 12, -12, -12},      // the front piece has no depth
        {4003, 24, 24, 2, 1, -10, 12, -12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " piece " << c.index);
        Build(c.kind, 0, [&](CabinetState& s) {
            // This replaces the set-back that Build has just derived from the toe-kick height.
            s.length = c.length, s.depth = c.depth, s.toeKickDepth = c.setBack;
            s.doorCount = 0;
        });
        const Extent e = ExtentOf(Pieces(kToeKickPart)[c.index]);
        EXPECT_NEAR(e.x1, c.x1, kNear);
        EXPECT_NEAR(e.x2, c.x2, kNear);
        EXPECT_NEAR(e.z1, c.z1, kNear);
        EXPECT_NEAR(e.z2, c.z2, kNear);
    }
}

TEST_F(CabinetGeometryTest, AWallBoxThatWidensTheUnitTakesTheBasePartAlong)
{
    // Eight upper doors need a wall box of 40: one resize leaves the base
    // doors, the counter top and the wall box on the same length.
    Build(4002, 0, [](CabinetState& s) { s.doorCount = 8; });
    EXPECT_FLOAT_EQ(state.length, 40);
    ExpectExtent(ExtentOf(Pieces(kBaseBoxPart)[0]), {-20, 20, -12, 12, 4, 35});
    ExpectExtent(ExtentOf(Pieces(kCounterTopPart)[0]), {-20, 20, -12, 13, 35, 36});
    // Index 7 is the last of eight doors. Its right edge lies one stile and 0.05 inside the unit's
    // end in both rows, so both were laid out for a length of 40.
    EXPECT_NEAR(ExtentOf(Pieces(kBaseDoorPart)[7]).x2, 20 - state.stileWidth - 0.05f, kNear);
    EXPECT_NEAR(ExtentOf(Pieces(kUpperDoorPart)[7]).x2, 20 - state.stileWidth - 0.05f, kNear);
}

// Over random valid units: every front keeps 0.05 inside its column and every
// shaker frame encloses its front with 0.05 to spare on each side.
TEST_F(CabinetGeometryTest, FrontsStayInTheirColumnsAndFramesFrameThem)
{
    // The fixed seed makes a failing round come back on the next run. An added or moved draw
    // changes the units of the rounds that follow it.
    std::mt19937 random(117);
    std::uniform_real_distribution<float> length(10, 200), height(20, 60), rail(0, 3), stile(0, 3), door(5, 40);
    // The bounds are inclusive, so the kind runs from 0 to 2 and must match the number of entries
    // in `kinds` below.
    std::uniform_int_distribution<int> doors(1, 8), kind(0, 2), coin(0, 1);
    const int32_t kinds[] = {4000, 4002, 4004};
    for (int round = 0; round < 60; ++round) {
        const int32_t k = kinds[kind(random)];
        Build(k, 0, [&](CabinetState& s) {
            s.length = length(random), s.height = height(random), s.railHeight = rail(random);
            s.stileWidth = stile(random), s.doorHeight = door(random), s.doorCount = doors(random);
            s.drawersOn = static_cast<uint8_t>(coin(random));
            s.trimStyle = kShakerTrim;
        });
        // The trace comes after Build so that it shows the corrected length and door count, not
        // the drawn ones.
        SCOPED_TRACE(testing::Message() << "round " << round << " kind " << k << " L " << state.length << " N "
                                        << state.doorCount);
        const std::vector<Objex*> fronts = Pieces(kBaseDoorPart);
        const std::vector<Objex*> frames = Pieces(kBaseDoorTrimPart);
        // Needed before the lookup by 4 * i + m below: front i owns the four frame pieces from 4 *
        // i on.
        ASSERT_EQ(frames.size(), 4 * fronts.size());
        for (size_t i = 0; i < fronts.size(); ++i) {
            // An island has twice as many fronts as columns. With three doors, front 4 is on the
            // back and 4 % 3 = 1 is its column.
            const DoorColumn column = DoorColumnOf(state, static_cast<int32_t>(i % state.doorCount));
            const Extent f = ExtentOf(fronts[i]);
            EXPECT_NEAR(f.x1, column.x0 + 0.05f, kNear) << i;
            EXPECT_NEAR(f.x2, column.x0 + column.w - 0.05f, kNear) << i;
            // Starts inside out so that the first piece sets the bounds. The depth plays no part
            // here, so z is simply set to 0 as the four pieces are joined.
            Extent frame{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
            for (int m = 0; m < 4; ++m) {
                const Extent e = ExtentOf(frames[4 * i + m]);
                frame = {std::min(frame.x1, e.x1), std::max(frame.x2, e.x2), 0, 0, std::min(frame.bottom, e.bottom),
                         std::max(frame.top, e.top)};
            }
            EXPECT_NEAR(f.x1 - frame.x1, 0.05f, kNear) << i;
            EXPECT_NEAR(frame.x2 - f.x2, 0.05f, kNear) << i;
            EXPECT_NEAR(f.bottom - frame.bottom, 0.05f, kNear) << i;
            EXPECT_NEAR(frame.top - f.top, 0.05f, kNear) << i;
        }
    }
}

}  // namespace
