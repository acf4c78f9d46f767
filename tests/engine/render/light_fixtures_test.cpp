// What each kind of light asks for in a shadow render, the flood light's
// heads, the progress count, the sun map's tiles and window, and the texts.

#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/render/light_fixtures.h"
#include "engine/render/jitter_tables.h"
#include "engine/render/light_glows.h"
#include "engine/render/light_views.h"
#include "engine/render/shadow_buffers.h"
#include "engine/render/shadow_render.h"
#include "engine/render/sun_shadow_map.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <numbers>

namespace {

// Builds small documents of light objects and compares the planned shots, counts and tile numbers
// with values worked out by hand. With a drawing scale of 72 a height in inches is the same number
// in scene units, so the expected heights can be read directly as offsets from the base elevation.
class LightFixturesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        // The next lines read through doc, so the set-up has to stop here on null.
        ASSERT_NE(doc, nullptr);
        settings = doc->itsDocState;
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
    }

    // A fixture light of the kind at (x, z), centred on its piece's bounds.
    Objex* Light(int16_t kind, bool on, bool ambient, intptr_t dimmer = 0, Layer* layer = nullptr)
    {
        const RGBColor white{65535, 65535, 65535};
        layer = layer ? layer : doc->itsCurLayer;
        // A light is a pair of objects. The group carries the light's kind in textureID and its
        // elevation, and the child piece carries the switch, the ambient flag, the dimmer and the
        // bounds.
        Objex* group = CreateObject(kGroupObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                    layer, nullptr);
        // The expected heights are offsets from this 96: a recessed light at 88 hangs 8 below it
        // and a path light at 126 stands 30 above.
        group->baseElevation = 96.0f;
        group->textureID = kind;
        Objex* piece = CreateObject(kind, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                    nullptr, nullptr);
        // The middle of 90 to 110 is x = 100 and the middle of 190 to 210 is z = 200, the position
        // expected of shots that are not moved sideways.
        piece->bounds3D = Float3DRect{0, 90, 190, 10, 110, 210};
        // The flag is inverted: 1 means switched off.
        piece->optionFlags = on ? 0 : 1;
        // On the piece textureID is the ambient flag; on the group the same field holds the kind.
        piece->textureID = ambient ? 1 : 0;
        // 0 is full strength and 255 is dark.
        piece->optionValue = dimmer;
        // Comes back as the yaw of the landscape lights, 30 degrees.
        piece->param1 = 30.0f;
        piece->param2 = 80.0f;
        piece->param3 = 1.6f;
        AppendChildToObject(piece, group);
        AppendObjectToLayer(group, layer);
        return group;
    }

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
};

TEST_F(LightFixturesTest, ShotsOfEachKind)
{
    struct Case {
        int16_t kind;
        bool on, ambient;
        int shots;
        float height;  // of the first shot or the series, scene units
        float pitch, fov;
        // Whether the plan has an ambient part. When false, the strength and the up and down
        // fields of the case are not compared.
        bool series;
        float seriesStrength;
        bool up, down;
    };
    // h(k) = 96 + k inches at 72 units per inch and scale 72: k inches = k units.
    for (const Case& c : {
             Case{kRecessedLightObj, false, true, 0, 88, 0, 0, true, 0.5f, false, true},
             Case{kRecessedLightObj, true, true, 1, 88, 90, 80, true, 0.25f, false, true},
             Case{kRecessedLightObj, true, false, 1, 88, 90, 80, false, 0, false, false},
             Case{kCeilingFixtureLightObj, true, true, 0, 86, 0, 0, true, 1.0f, false, true},
             Case{kCeilingFixtureLightObj, false, true, 0, 0, 0, 0, false, 0, false, false},
             Case{kRecessedUpLightObj, true, true, 1, 97.5f, -90, 60, true, 0.25f, true, false},
             Case{kPathLightObj, true, true, 1, 126, 90, 110, false, 0, false, false},
             Case{kPathLightObj, false, true, 0, 0, 0, 0, false, 0, false, false},
             Case{kPointUpLightObj, true, false, 1, 98, -90, 80, false, 0, false, false},
             Case{kPointDownLightObj, false, true, 0, 95.5f, 0, 0, true, 0.5f, false, true},
             Case{kPointLightObj, true, true, 2, 101, 90, 80, true, 0.25f, true, true},
         }) {
        // Each case adds one more light to the same document. The earlier ones do not matter,
        // because the plan is made from this group alone.
        Objex* group = Light(c.kind, c.on, c.ambient);
        const LightPlan plan = PlanLightGroup(group, *settings);
        SCOPED_TRACE(c.kind);
        // Must be fatal, since shots[0] is read next; a wrong count therefore also ends the
        // remaining cases.
        ASSERT_EQ(int(plan.shots.size()), c.shots);
        if (c.shots) {
            EXPECT_FLOAT_EQ(plan.shots[0].height, c.height);
            // Positive pitch looks down and negative looks up: 90 for the recessed light, -90 for
            // the up lights.
            EXPECT_FLOAT_EQ(plan.shots[0].pitch, c.pitch);
            EXPECT_FLOAT_EQ(plan.shots[0].fov, c.fov);
            EXPECT_EQ(plan.shots[0].falloff, 2);
            EXPECT_FLOAT_EQ(plan.shots[0].x, 100.0f);
            EXPECT_FLOAT_EQ(plan.shots[0].z, 200.0f);
        }
        ASSERT_EQ(plan.ambient.has_value(), c.series);
        if (c.series) {
            // With shots present the height in the case belongs to the first shot, so the series
            // height is compared only when there are none.
            if (!c.shots) {
                EXPECT_FLOAT_EQ(plan.ambient->height, c.height);
            }
            EXPECT_FLOAT_EQ(plan.ambient->intensity, c.seriesStrength);
            EXPECT_EQ(plan.ambient->up, c.up);
            EXPECT_EQ(plan.ambient->down, c.down);
        }
    }
}

TEST_F(LightFixturesTest, PointLightShootsDownThenUpAndLandscapeLightsMoveAlongTheirAngle)
{
    const LightPlan point = PlanLightGroup(Light(kPointLightObj, true, false), *settings);
    ASSERT_EQ(point.shots.size(), 2u);
    EXPECT_TRUE(point.shots[0].pointDown);
    EXPECT_FALSE(point.shots[1].pointDown);
    // 101 for the downward shot and 91 for the upward one. The ambient series of a point light
    // starts from the lower of the two.
    EXPECT_FLOAT_EQ(point.shots[1].height, point.shots[0].height - 10.0f);
    EXPECT_FLOAT_EQ(point.shots[1].pitch, -90.0f);
    EXPECT_FLOAT_EQ(PlanLightGroup(Light(kPointLightObj, true, true), *settings).ambient->height,
                    point.shots[1].height);

    // The up light sits at 96 + 12 and the down light at 96 - 8. The pitch of 315 is -45 written
    // as a positive angle, so it looks up.
    for (const auto& [kind, distance, height, pitch] :
         {std::tuple{kLandscapeUpLightObj, 10.0f, 108.0f, 315.0f}, std::tuple{kLandscapeDownLightObj, 16.0f, 88.0f, 45.0f}}) {
        const LightPlan plan = PlanLightGroup(Light(kind, true, true), *settings);
        ASSERT_EQ(plan.shots.size(), 1u);
        // The ambient flag is set on these lights too, but landscape lights ask for no series.
        EXPECT_FALSE(plan.ambient.has_value());
        // The light moves along its angle plus 90, here 120 degrees. For the distance of 10 that
        // gives x = 100 - 5 = 95 and z = 200 - 8.66 = 191.34; the sine is subtracted because z
        // runs down the plan. The yaw stays at 30.
        const float d = (30.0f + 90.0f) * std::numbers::pi_v<float> / 180.0f;
        EXPECT_NEAR(plan.shots[0].x, 100.0f + distance * std::cos(d), 1e-4);
        EXPECT_NEAR(plan.shots[0].z, 200.0f - distance * std::sin(d), 1e-4);
        EXPECT_FLOAT_EQ(plan.shots[0].height, height);
        EXPECT_FLOAT_EQ(plan.shots[0].pitch, pitch);
        EXPECT_FLOAT_EQ(plan.shots[0].yaw, 30.0f);
        EXPECT_FLOAT_EQ(plan.shots[0].fov, 60.0f);
    }
}

TEST_F(LightFixturesTest, DimmerSetsTheStrength)
{
    // The strength is 1 - dimmer / 255, so 51 gives 0.8. Values outside 0 to 255 are held to the
    // nearer end: -7 acts as 0 and 100000 as 255.
    for (const auto& [dimmer, strength] : {std::pair{0, 1.0f}, std::pair{255, 0.0f}, std::pair{51, 0.8f},
                                          std::pair{-7, 1.0f}, std::pair{100000, 0.0f}}) {
        const LightPlan plan = PlanLightGroup(Light(kRecessedLightObj, true, false, dimmer), *settings);
        ASSERT_EQ(plan.shots.size(), 1u);
        EXPECT_FLOAT_EQ(plan.shots[0].intensity, strength) << dimmer;
    }
}

TEST_F(LightFixturesTest, FloodLightHeadsFollowTheWallFace)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* wall = CreateObject(kWallObj, 0, 1, white, RGBColor{}, 6.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                               doc->itsCurLayer, nullptr);
    wall->param3 = 12.0f;
    AppendPointToObject(CreatePointAt(0, 0, 0, wall), wall);
    AppendPointToObject(CreatePointAt(100, 0, 0, wall), wall);
    AppendObjectToLayer(wall, doc->itsCurLayer);
    auto* record = new AttachmentRecord();
    // The record ties the flood light to one segment of the wall, here the only one, from x = 0 to
    // x = 100 along z = 0.
    record->startPoint = wall->firstPoint;
    record->endPoint = wall->firstPoint->next;
    record->startDistance = 40.0f;
    record->elevation = 80.0f;
    // The component keeps this pointer, so later changes made through record, such as flipped,
    // show up in the next call of FloodLightShots.
    Objex* flood = CreateObject(kComponentObj, 0, 1, white, white, 1, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                nullptr, record);
    flood->subtype = kFloodLightComponent;
    flood->param2 = 100.0f;
    AppendChildToObject(flood, wall);

    const std::vector<LightShot> shots = FloodLightShots(wall, flood, *settings);
    // Two shots, one per head; fatal because both are indexed below.
    ASSERT_EQ(shots.size(), 2u);
    // Segment along +x: theta 0; side cleared faces -90 degrees, which in the
    // plan's z (down) is +z.
    EXPECT_FLOAT_EQ(shots[0].height, 92.0f);
    // The offsets 48 and 132 lie 42 either side of 90, so the heads turn equally far apart: the
    // yaws are -42 and 42.
    EXPECT_FLOAT_EQ(shots[0].yaw, -90.0f + 48.0f);
    EXPECT_FLOAT_EQ(shots[1].yaw, -90.0f + 132.0f);
    EXPECT_FLOAT_EQ(shots[0].pitch, 130.0f);
    EXPECT_FLOAT_EQ(shots[0].fov, 60.0f);
    EXPECT_EQ(shots[0].kind, 83);
    EXPECT_GT(shots[0].z, 6.0f);
    EXPECT_GT(shots[1].z, 6.0f);
    // Flipping moves the light to the other face: the base angle goes from -90 to 90, and both
    // heads go from beyond z = 6 to beyond z = -6.
    record->flipped = 1;
    const std::vector<LightShot> flipped = FloodLightShots(wall, flood, *settings);
    ASSERT_EQ(flipped.size(), 2u);
    EXPECT_FLOAT_EQ(flipped[0].yaw, 90.0f + 48.0f);
    EXPECT_LT(flipped[0].z, -6.0f);
    EXPECT_LT(flipped[1].z, -6.0f);
    // Counted from the wall, which reaches the flood light as its child and finds its two heads.
    EXPECT_EQ(CountLightShots(wall, false, 8), 2);
    // The same flag as on a fixture's piece: 1 switches the light off and it no longer counts.
    flood->optionFlags = 1;
    EXPECT_EQ(CountLightShots(wall, false, 8), 0);
    record->endPoint = nullptr;
    EXPECT_TRUE(FloodLightShots(wall, flood, *settings).empty());
}

TEST_F(LightFixturesTest, ProgressCounts)
{
    struct Case {
        int16_t kind;
        bool on, ambient;
        int plain, antiAliased;  // at 8 passes
    };
    // A shot counts 1 and an ambient series 4, and only the series is multiplied by the passes: 4
    // * 8 = 32. A recessed light with ambient is 1 + 4 = 5, or 1 + 32 = 33. A point light has two
    // shots and a series both up and down: 2 + 8 = 10, or 2 + 64 = 66. The switched-off recessed
    // light counts 0 although its plan does hold a series.
    for (const Case& c : {Case{kCeilingFixtureLightObj, true, false, 4, 32}, Case{kRecessedLightObj, true, false, 1, 1},
                          Case{kRecessedLightObj, true, true, 5, 33}, Case{kRecessedLightObj, false, true, 0, 0},
                          Case{kLandscapeDownLightObj, true, true, 1, 1}, Case{kPointLightObj, true, false, 2, 2},
                          Case{kPointLightObj, true, true, 10, 66}, Case{kPointUpLightObj, true, true, 5, 33}}) {
        Objex* group = Light(c.kind, c.on, c.ambient);
        EXPECT_EQ(CountLightShots(group, false, 8), c.plain) << c.kind;
        EXPECT_EQ(CountLightShots(group, true, 8), c.antiAliased) << c.kind;
    }
}

TEST_F(LightFixturesTest, ProgressTotalOfZeroShowsAsOne)
{
    // Totals below 1 are raised to 1, and larger ones pass unchanged.
    EXPECT_EQ(ShownProgressTotal(0), 1);
    EXPECT_EQ(ShownProgressTotal(-4), 1);
    EXPECT_EQ(ShownProgressTotal(7), 7);
    // One switched-on recessed light, the sun on, no scene: 1 + 2 + 1.
    Light(kRecessedLightObj, true, false);
    settings->sunEnabled = 1;
    EXPECT_EQ(InitializeLightProgressBar(0), 1);
    EXPECT_EQ(gTotalLightsToRender, 4);
    // Electrical hidden: no light counts.
    settings->setting222 = 128;
    EXPECT_EQ(InitializeLightProgressBar(0), 0);
    // With the light hidden the last shell call carries 2, against the total of 4 before.
    EXPECT_EQ(shell.calls().back().detail, "2");
}

TEST_F(LightFixturesTest, SunTilesAndWindow)
{
    struct Case {
        int32_t quality;
        float halfWidth;
        int32_t tiles;
    };
    // Quality -1 picks the tiles from the half width: 4 for 500, and more once it passes 1000,
    // 2000 and 3000. Qualities 1 to 6 fix the number whatever the width, so 9000 at quality 1
    // still gives 1. Those tested below that range give 1 and those above it give 2.
    for (const Case& c : {Case{-1, 500, 4}, Case{-1, 1000.5f, 6}, Case{-1, 2000.5f, 8}, Case{-1, 3000.5f, 10},
                          Case{1, 9000, 1}, Case{0, 500, 1}, Case{-5, 500, 1}, Case{2, 500, 2}, Case{3, 500, 4},
                          Case{4, 500, 6}, Case{5, 500, 8}, Case{6, 500, 10}, Case{7, 500, 2}, Case{300, 500, 2}})
        EXPECT_EQ(SunTilesPerSide(c.quality, c.halfWidth), c.tiles) << c.quality << " " << c.halfWidth;

    // An empty plan: the object rectangle is empty and D becomes 500.
    FloatRect objects = kOpenSunBounds;
    GetObjectsBoundsForSun(doc->itsLayers, &objects);
    EXPECT_EQ(objects.floatLeft, 0.0f);
    EXPECT_EQ(objects.floatRight, 0.0f);
    EXPECT_FLOAT_EQ(SunWindowHalfWidth(objects), 500.0f);
    // 1200 by 1600 has a diagonal of 2000, and 7/12 of that is about 1166.7, above the least half
    // width of 500.
    EXPECT_FLOAT_EQ(SunWindowHalfWidth(FloatRect{0, 0, 1200, 1600}), 7.0f / 12.0f * 2000.0f);

    // Objects on hidden layers count; objects that cast no shadow do not.
    Layer* hidden = doc->itsLayers->next;
    hidden->visible = 0;
    const RGBColor white{65535, 65535, 65535};
    Objex* box = CreateObject(kSolidObj, 1, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr, hidden,
                              nullptr);
    // The points' x values become left and right of the rectangle and their z values top and
    // bottom.
    AppendPointToObject(CreatePointAt(-30, 0, 40, box), box);
    AppendPointToObject(CreatePointAt(70, 0, 90, box), box);
    AppendObjectToLayer(box, hidden);
    Objex* shadowless = CreateObject(kSolidObj, 1, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                     hidden, nullptr);
    AppendPointToObject(CreatePointAt(-3000, 0, 0, shadowless), shadowless);
    // Marks the object as casting no shadow. Its point at x = -3000 would pull the left edge far
    // out if it were counted.
    shadowless->altColor.green = 1;
    AppendObjectToLayer(shadowless, hidden);
    // The rectangle is both input and output, so the second scan has to start from the open bounds
    // again and not from the last result.
    objects = kOpenSunBounds;
    GetObjectsBoundsForSun(doc->itsLayers, &objects);
    EXPECT_EQ(objects.floatLeft, -30.0f);
    EXPECT_EQ(objects.floatRight, 70.0f);
    EXPECT_EQ(objects.floatTop, 40.0f);
    EXPECT_EQ(objects.floatBottom, 90.0f);
}

TEST_F(LightFixturesTest, SunMapStaysUnderTheBufferLimit)
{
    // The limit is global. The checks before it is restored are not fatal, so a failing one cannot
    // skip the restore.
    const size_t saved = gShadowBufferByteLimit;
    // Bytes of one tile's buffer. It has to come from ShadowBufferElements, because a buffer holds
    // more elements than width times height.
    const size_t one = ShadowBufferElements(100, 50) * sizeof(float);
    // The limit covers all tiles together, so n per side needs n * n buffers. Room for 99 allows 9
    // per side, as 81 fit and 100 do not; room for 3 allows 1; one byte less than a single buffer
    // allows none.
    for (const auto& [limit, tiles, expected] :
         {std::tuple{one * 100, 10, 10}, std::tuple{one * 99, 10, 9}, std::tuple{one * 4, 8, 2},
          std::tuple{one * 3, 8, 1}, std::tuple{one - 1, 8, 0}}) {
        gShadowBufferByteLimit = limit;
        EXPECT_EQ(SunTilesWithinLimit(tiles, 100, 50), expected) << limit;
    }
    gShadowBufferByteLimit = saved;
    EXPECT_EQ(ShadowBufferElements(0, 10), 0u);
    EXPECT_EQ(ShadowBufferElements(10, 10), 14u * 11u);
    // 2^62 times 8 does not fit in 64 bits. The size must not wrap round to a small allocation, so
    // the result is null.
    EXPECT_EQ(AllocShadowBuffer(size_t(1) << 62, 8), nullptr);

    // A coarse 8 x 4 view cut into 2 x 2 tiles: only the top right shows depth.
    std::vector<float> coarse(8 * 4, 1.0f);
    coarse[3 * 8 + 6] = 0.5f;  // row 3 (top), column 6
    // Each tile covers 4 x 2 cells. The last two arguments count from 1, first the tile row from
    // the top and then the column, while row 0 of the buffer is the bottom one. Cell (6, 3)
    // therefore belongs to tile 1, 2. A depth of 1.0 means nothing was drawn.
    EXPECT_TRUE(SunTileHasDepth(coarse.data(), 8, 4, 2, 1, 2));
    EXPECT_FALSE(SunTileHasDepth(coarse.data(), 8, 4, 2, 1, 1));
    EXPECT_FALSE(SunTileHasDepth(coarse.data(), 8, 4, 2, 2, 2));
}

TEST_F(LightFixturesTest, LightSamplesNeverReadPastTheirJitterTable)
{
    struct Case {
        int32_t passes;
        const JitterPoint* table;
        int32_t entries;
    };
    // One pass borrows the table of 4, and 5 to 7 use the table of 8. Counts with no table of
    // their own, such as 9 and -3, also get the table of 8.
    for (const Case& c : {Case{1, j4, 4}, Case{2, j2, 2}, Case{3, j3, 3}, Case{4, j4, 4}, Case{5, j8, 8},
                          Case{6, j8, 8}, Case{7, j8, 8}, Case{8, j8, 8}, Case{15, j15, 15}, Case{24, j24, 24},
                          Case{9, j8, 8}, Case{-3, j8, 8}}) {
        int32_t entries = 0;
        // Compares addresses, so it has to be the very table and not merely equal points.
        EXPECT_EQ(LightJitterTable(c.passes, &entries), c.table) << c.passes;
        EXPECT_EQ(entries, c.entries) << c.passes;
        // Every pass count the frame renders finds an entry per sample.
        if (c.passes >= 1 && c.passes <= 8) {
            EXPECT_GE(entries, c.passes);
        }
    }
}

TEST_F(LightFixturesTest, ElapsedTimeAndGlowAlphaTexts)
{
    // Whole seconds up to 59; from 60 on, minutes with two decimals, so 135 / 60 shows as 2.25.
    EXPECT_EQ(ElapsedRenderStatus(0), "0 seconds to render");
    EXPECT_EQ(ElapsedRenderStatus(59), "59 seconds to render");
    EXPECT_EQ(ElapsedRenderStatus(60), "1.00 minutes to render");
    EXPECT_EQ(ElapsedRenderStatus(135), "2.25 minutes to render");
    // Alpha is 4 * luminance - 765, not below 0: 191 gives -1 and so 0, 192 gives 3, 200 gives 35
    // and 255 gives 255.
    for (const auto& [lum, alpha] : {std::pair{0, 0}, std::pair{191, 0}, std::pair{192, 3}, std::pair{200, 35},
                                    std::pair{255, 255}})
        EXPECT_EQ(GlowAlphaFromLuminance(lum), alpha) << lum;
    EXPECT_EQ(GlowLuminance(255, 255, 255), 255);
    // Red contributes about three tenths of its value, and the three weights together keep white
    // at 255.
    EXPECT_EQ(GlowLuminance(100, 0, 0), 30);
}

}  // namespace
