/*
 * Checks how ValidateInput corrects a typed dimension against the current fireplace record. The
 * function changes the value through a pointer and takes the limits from the record, the index and
 * the kind. One test walks both ends of the ranges for a single style, and a table then covers
 * rules that depend on style, included parts and neighbouring sizes. The last test covers a null
 * value and a null record.
 */
#include "tools/flarion/fireplace_rules.h"

#include "tests/tools/flarion/fireplace_build_fixture.h"

#include <cstring>
#include <limits>
#include <string>

namespace {

using FireplaceRulesTest = FireplaceBuildTest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Takes the typed value as a copy and returns it after correction, so a case can be written as one
// expression. The record is reached through gCurFireplace, not passed in.
float Validated(float typed, int index, int kind)
{
    ValidateInput(&typed, index, kind);
    return typed;
}

// Style 1 defaults: face 60 x 55 x 36, firebox 36 x 28 x 24 at 15, mantel
// 48 x 4 x 6 at 2, chimney 24 x 96 x 24, pot 6 x 10 x 6.
TEST_F(FireplaceRulesTest, StandardDefaultsHoldEachKindInItsRange)
{
    Defaults(SetSingleFireplaceDefaults);
    // The limits follow from the defaults above. The lowest face height is 15 + 28 + 2 + 4 = 49:
    // firebox elevation and height, then mantel elevation and height. Turned round, the same sum
    // gives the highest firebox, 55 - 15 - 2 - 4 = 34, and the highest mantel elevation, 55 - 15 -
    // 28 - 4 = 8. Firebox width stops at 60 - 4 = 56, and face depth starts at 24 + 2 = 26.
    const struct {
        int kind;
        float low;
        float high;
    } ranges[] = {
        {kFaceWidthDimension, 48, 999},       {kFaceHeightDimension, 49, 999},
        {kFaceDepthDimension, 26, 997},       {kFireboxWidthDimension, 1, 56},
        {kFireboxHeightDimension, 1, 34},     {kFireboxElevationDimension, 0, 21},
        {kHearthHeightDimension, 1, 43},      {kMantelWidthDimension, 1, 60},
        {kMantelHeightDimension, 1, 10},      {kMantelElevationDimension, 0, 8},
        {kChimneyWidthDimension, 6, 60},      {kChimneyDepthDimension, 6, 36},
        {kChimneyPotWidthDimension, 1, 24},   {kChimneyPotDepthDimension, 1, 24},
    };
    // Kept to show that validation corrects the typed value only. The record must be the same
    // after every kind has been tried.
    const FireplaceState before = record_;
    for (const auto& r : ranges) {
        SCOPED_TRACE("kind " + std::to_string(r.kind));
        // Half a unit outside is pulled to the limit, while the limit itself and the middle of the
        // range come back unchanged. For the elevations this means that -0.5 becomes 0.
        EXPECT_EQ(Validated(r.low - 0.5f, 0, r.kind), r.low);
        EXPECT_EQ(Validated(r.low, 0, r.kind), r.low);
        const float inside = (r.low + r.high) / 2;
        EXPECT_EQ(Validated(inside, 0, r.kind), inside);
        EXPECT_EQ(Validated(r.high, 0, r.kind), r.high);
        EXPECT_EQ(Validated(r.high + 0.5f, 0, r.kind), r.high);
        // No NaN or infinity reaches the record: any of them is the lower limit.
        for (const float bad : {kNaN, kInf, -kInf})
            EXPECT_EQ(Validated(bad, 0, r.kind), r.low) << bad;
    }
    EXPECT_EQ(memcmp(&before, &record_, sizeof record_), 0) << "validating changed the record";
}

// One row of the rule table. The defaults are loaded first, then change adjusts the record, and
// only then is typed validated for the given index and kind.
struct RuleCase {
    const char* what;
    void (*defaults)(FireplaceState*);
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    void (*change)(FireplaceState&);
    int index;
    int kind;
    float typed;
    float expected;
};

// For rows in which the style's defaults already bring out the rule.
void NoChange(FireplaceState&) {}

// Some rows worked through. Split pots share the chimney's depth, so one pot gets 24 - 6 = 18. A
// firebox of 990 needs a face of 15 + 990 + 2 + 4 = 1011, and the raise stands although it exceeds
// 999. Without a mantel the face must hold the chimney, 24, and without a chimney just the
// firebox, 10 + 4 = 14. Under the peninsula's lowest mantel the firebox may be 65 - 26 - 10 - 2 =
// 27 high, and with no mantels 65 - 26 - 2 = 37.
const RuleCase kRules[] = {
    {"corner: face depth clears the firebox opening", SetCornerFireplaceDefaults,
     [](FireplaceState& s) { s.fireboxWidth[0] = 36, s.fireboxDepth[0] = 14; }, 0, kFaceDepthDimension, 10, 29.4f},
    {"corner: face depth holds a deep chimney", SetCornerFireplaceDefaults,
     [](FireplaceState& s) { s.fireboxWidth[0] = 36, s.fireboxDepth[0] = 14, s.chimneyDepth = 40; }, 0,
     kFaceDepthDimension, 10, 40},
    {"split: primary pot beside the secondary in the chimney", SetSplitFireplaceDefaults,
     [](FireplaceState& s) { s.chimneyPotDepth[0] = s.chimneyPotDepth[1] = 6, s.chimneyDepth = 24; }, 0,
     kChimneyPotDepthDimension, 20, 18},
    {"split: secondary pot likewise", SetSplitFireplaceDefaults, NoChange, 1, kChimneyPotDepthDimension, 20, 18},
    {"split: a lone pot takes the whole chimney", SetSplitFireplaceDefaults,
     [](FireplaceState& s) { s.chimneyPotInclude[1] = 0; }, 0, kChimneyPotDepthDimension, 20, 20},
    {"split single: firebox depth is both face depths", SetSplitSingleFireplaceDefaults, NoChange, 0,
     kFireboxDepthDimension, 10, 48},
    {"split single: face depth below 3 is the firebox depth + 2", SetSplitSingleFireplaceDefaults, NoChange, 0,
     kFaceDepthDimension, 2, 50},
    {"split: two halves hold the chimney", SetSplitFireplaceDefaults,
     [](FireplaceState& s) { s.chimneyDepth = 40, s.fireboxDepth[1] = 2; }, 1, kFaceDepthDimension, 5, 16},
    {"standard: mantel 1000 wide, face width cut last", SetSingleFireplaceDefaults,
     [](FireplaceState& s) { s.mantleWidth[0] = 1000; }, 0, kFaceWidthDimension, 60, 999},
    {"peninsula: mantel 1000 wide, face width cut last", SetPeninsulaFireplaceDefaults,
     [](FireplaceState& s) { s.mantleWidth[0] = 1000; }, 0, kFaceWidthDimension, 60, 999},
    {"split: mantel 1000 wide, face width raised last", SetSplitFireplaceDefaults,
     [](FireplaceState& s) { s.mantleWidth[0] = 1000; }, 0, kFaceWidthDimension, 60, 1000},
    {"split single: mantel 1000 wide, face width raised last", SetSplitSingleFireplaceDefaults,
     [](FireplaceState& s) { s.mantleWidth[1] = 1000; }, 0, kFaceWidthDimension, 60, 1000},
    {"standard: a raise skips the cut (else)", SetSingleFireplaceDefaults,
     [](FireplaceState& s) { s.fireboxHeight[0] = 990; }, 0, kFaceHeightDimension, 5, 1011},
    {"standard: face width without a mantel holds the chimney", SetSingleFireplaceDefaults,
     [](FireplaceState& s) { s.mantleInclude[0] = 0, s.fireboxWidth[0] = 10; }, 0, kFaceWidthDimension, 5, 24},
    {"peninsula: firebox height under the lowest mantel", SetPeninsulaFireplaceDefaults,
     [](FireplaceState& s) { s.mantleElevation[1] = 10; }, 2, kFireboxHeightDimension, 40, 27},
    {"peninsula: firebox height without mantels", SetPeninsulaFireplaceDefaults,
     [](FireplaceState& s) { s.mantleInclude[0] = s.mantleInclude[1] = s.mantleInclude[2] = 0; }, 0,
     kFireboxHeightDimension, 40, 37},
    {"peninsula: face depth holds the side mantels", SetPeninsulaFireplaceDefaults,
     [](FireplaceState& s) { s.mantleWidth[2] = 45; }, 1, kFaceDepthDimension, 10, 45},
    {"split: chimney width raised to the wider included pot", SetSplitFireplaceDefaults,
     [](FireplaceState& s) { s.chimneyPotWidth[1] = 9, s.chimneyPotWidth[0] = 12, s.chimneyPotInclude[0] = 0; }, 0,
     kChimneyWidthDimension, 2, 9},
    {"split: chimney depth holds both pots", SetSplitFireplaceDefaults, NoChange, 0, kChimneyDepthDimension, 2, 12},
    {"no chimney: pot width keeps to the stored chimney", SetSingleFireplaceDefaults,
     [](FireplaceState& s) { s.chimneyInclude = 0; }, 0, kChimneyPotWidthDimension, 30, 24},
    {"no chimney: a small pot width is raised", SetSingleFireplaceDefaults,
     [](FireplaceState& s) { s.chimneyInclude = 0; }, 0, kChimneyPotWidthDimension, 0.5f, 1},
    {"no chimney: pot depth keeps to the stored chimney", SetSplitFireplaceDefaults,
     [](FireplaceState& s) { s.chimneyInclude = 0; }, 0, kChimneyPotDepthDimension, 30, 18},
    {"no chimney: face width needs no room for it", SetSingleFireplaceDefaults,
     [](FireplaceState& s) { s.chimneyInclude = 0, s.mantleInclude[0] = 0, s.fireboxWidth[0] = 10; }, 0,
     kFaceWidthDimension, 5, 14},
    {"corner: firebox width fits the corner", SetCornerFireplaceDefaults,
     [](FireplaceState& s) { s.faceWidth[0] = 60; }, 0, kFireboxWidthDimension, 50, 40},
    {"corner: firebox depth leaves room for the opening", SetCornerFireplaceDefaults, NoChange, 0,
     kFireboxDepthDimension, 20, 15.6f},
    {"kind 20 changes nothing", SetSingleFireplaceDefaults, NoChange, 0, 20, -5, -5},
    {"kind 20 changes nothing, not even a NaN", SetSingleFireplaceDefaults, NoChange, 0, 20, kInf, kInf},
    {"an index past the faces reads face 0", SetSingleFireplaceDefaults, NoChange, 7, kFaceWidthDimension, 5, 48},
};

// The two groups of rows with a mantel 1000 wide differ only in the order of the limits. Where the
// cut comes last the result is 999; where the raise comes last it is 1000. Reordering the steps
// for a style would change these results.
TEST_F(FireplaceRulesTest, RulesHangOnStyleFaceIncludesAndOtherDimensions)
{
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.what);
        // Cleared before the defaults are loaded, so that no change made by an earlier row can
        // reach this one.
        record_ = FireplaceState{};
        c.defaults(&record_);
        c.change(record_);
        // Compared as floats with a small tolerance, which results such as 29.4 and 15.6 need.
        // This comparison never accepts a NaN, so the non-finite row for kind 20 uses infinity,
        // which does equal itself.
        EXPECT_FLOAT_EQ(Validated(c.typed, c.index, c.kind), c.expected);
    }
}

TEST_F(FireplaceRulesTest, NothingWithoutRecordOrValue)
{
    Defaults(SetSingleFireplaceDefaults);
    // A null value pointer must simply return, even with a valid record in place.
    ValidateInput(nullptr, 0, kFaceWidthDimension);
    // Without a record there are no limits to apply. With these defaults 5 would have become 48,
    // and so would the NaN, so getting both back untouched shows that nothing was corrected.
    gCurFireplace = nullptr;
    EXPECT_EQ(Validated(5, 0, kFaceWidthDimension), 5);
    EXPECT_TRUE(std::isnan(Validated(kNaN, 0, kFaceWidthDimension)));
}

}  // namespace
