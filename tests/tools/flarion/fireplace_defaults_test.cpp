/*
 * Compares the records that the five style setters produce with tables of expected values, in
 * imperial and metric documents. Each table row pairs a field's name with a getter that turns the
 * field into a list of doubles, so one loop can check arrays and single values of different types.
 * Records are filled with a byte pattern before a setter runs, which exposes fields it fails to
 * clear. The other tests cover a missing document, a null record, repeated calls and the plain
 * initializer.
 */
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_state.h"

#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/support/engine_fixture.h"

#include <string>
#include <vector>

namespace {

using Setter = void (*)(FireplaceState*);
// The index is the style code minus one: entry 0 writes style 1 and entry 4 writes style 5. The
// columns of both tables follow the same order, so the three must be changed together.
constexpr Setter kSetters[5] = {SetSingleFireplaceDefaults, SetSplitFireplaceDefaults, SetCornerFireplaceDefaults,
                                SetPeninsulaFireplaceDefaults, SetSplitSingleFireplaceDefaults};

// Chosen over the overload below for array fields, because it is the more specialized template.
// Converting to double lets flags, texture numbers and lengths share one comparison; the integer
// and float values used here convert without loss.
template <typename T, std::size_t N>
std::vector<double> All(const T (&values)[N])
{
    return std::vector<double>(std::begin(values), std::end(values));
}
// Wraps a single value as a list of one, so that rows for scalar and array fields look the same to
// the loops.
template <typename T>
std::vector<double> All(const T& value)
{
    return {static_cast<double>(value)};
}

// Expands to two initializers, the field's name for failure messages and its getter. The lambda
// captures nothing, which is what allows it to convert to the function pointer stored in the row.
#define FIELD(name) #name, [](const FireplaceState& s) { return All(s.name); }

// Lengths per style (single, split, corner, peninsula, split single), in
// inches for imperial documents and in centimetres for metric ones; the
// elements not listed are 0.
struct LengthRow {
    const char* field;
    std::vector<double> (*get)(const FireplaceState&);
    // One list per style. A list may be shorter than the field's array, and an empty entry such as
    // {0} works the same way, since the missing elements are filled with zeros before the
    // comparison.
    std::vector<double> imperial[5];
    std::vector<double> centimetres[5];
};

// The metric column is not a conversion of the imperial one: a face 60 inches wide pairs with 150
// cm, where an exact conversion would give 152.4. A changed default therefore has to be entered in
// both columns.
const LengthRow kLengths[] = {
    {FIELD(faceWidth), {{60}, {60, 60}, {0}, {40, 60, 60}, {60, 60}}, {{150}, {150, 150}, {0}, {100, 150, 150}, {150, 150}}},
    {FIELD(faceHeight), {{55}, {55, 55}, {55}, {65, 65, 65}, {55, 55}}, {{140}, {140, 140}, {140}, {165, 165, 165}, {140, 140}}},
    {FIELD(faceDepth), {{36}, {24, 24}, {30}, {40}, {24, 24}}, {{90}, {60, 60}, {75}, {100}, {60, 60}}},
    {FIELD(fireboxWidth), {{36}, {36, 36}, {36}, {36}, {36, 36}}, {{90}, {90, 90}, {90}, {85}, {90, 90}}},
    {FIELD(fireboxHeight), {{28}, {28, 28}, {28}, {28}, {28, 28}}, {{70}, {70, 70}, {70}, {70}, {70, 70}}},
    {FIELD(fireboxDepth), {{24}, {20, 20}, {14}, {36}, {48, 48}}, {{60}, {50, 50}, {35}, {90}, {120, 120}}},
    {FIELD(fireboxElevation), {{15}, {15, 15}, {15}, {26}, {15, 15}}, {{40}, {40, 40}, {40}, {65}, {40, 40}}},
    {FIELD(hearthWidth), {{60}, {60, 60}, {60}, {60, 40, 40}, {60, 60}}, {{150}, {150, 150}, {150}, {150, 100, 100}, {150, 150}}},
    {FIELD(hearthHeight), {{10}, {10, 10}, {10}, {10, 10, 10}, {10, 10}}, {{25}, {25, 25}, {25}, {25, 25, 25}, {25, 25}}},
    {FIELD(hearthDepth), {{18}, {18, 18}, {18}, {18, 18, 18}, {18, 18}}, {{45}, {45, 45}, {45}, {45, 45, 45}, {45, 45}}},
    {FIELD(mantleWidth), {{48}, {48, 48}, {48}, {38, 38, 38}, {48, 48}}, {{120}, {120, 120}, {120}, {95, 95, 95}, {120, 120}}},
    {FIELD(mantleHeight), {{4}, {4, 4}, {4}, {2, 2, 2}, {4, 4}}, {{10}, {10, 10}, {10}, {5, 5, 5}, {10, 10}}},
    {FIELD(mantleDepth), {{6}, {6, 6}, {6}, {6, 6, 6}, {6, 6}}, {{15}, {15, 15}, {15}, {15, 15, 15}, {15, 15}}},
    {FIELD(mantleElevation), {{2}, {2, 2}, {2}, {2, 2, 2}, {2, 2}}, {{5}, {5, 5}, {5}, {5, 5, 5}, {5, 5}}},
    {FIELD(chimneyWidth), {{24}, {24}, {24}, {24}, {24}}, {{60}, {60}, {60}, {60}, {60}}},
    {FIELD(chimneyHeight), {{96}, {96}, {96}, {76}, {96}}, {{240}, {240}, {240}, {195}, {240}}},
    {FIELD(chimneyDepth), {{24}, {24}, {24}, {24}, {24}}, {{60}, {60}, {60}, {60}, {60}}},
    {FIELD(chimneyElevation), {{55}, {55}, {55}, {75}, {55}}, {{140}, {140}, {140}, {165}, {140}}},
    {FIELD(chimneyPotWidth), {{6}, {6, 6}, {6}, {6}, {6, 6}}, {{15}, {15, 15}, {15}, {15}, {15, 15}}},
    {FIELD(chimneyPotHeight), {{10}, {10, 10}, {10}, {10}, {10, 10}}, {{25}, {25, 25}, {25}, {25}, {25, 25}}},
    {FIELD(chimneyPotDepth), {{6}, {6, 6}, {6}, {6}, {6, 6}}, {{15}, {15, 15}, {15}, {15}, {15, 15}}},
    {FIELD(chimneyPotElevation), {{151}, {151, 151}, {151}, {151}, {151, 151}}, {{380}, {380, 380}, {380}, {380}, {380, 380}}},
};

// Flags, counts and textures per style, the same in both systems.
struct CodeRow {
    const char* field;
    std::vector<double> (*get)(const FireplaceState&);
    // Same layout as the lengths, but with a single set of lists, since these values do not depend
    // on the unit system.
    std::vector<double> perStyle[5];
};

// The include rows also show which elements a style uses: the peninsula sets three faces, three
// hearths and three mantels but one pot, while both split styles set two of each.
const CodeRow kCodes[] = {
    {FIELD(style), {{1}, {2}, {3}, {4}, {5}}},
    {FIELD(defaultStyle), {{1}, {2}, {3}, {4}, {5}}},
    {FIELD(faceCount), {{1}, {2}, {1}, {3}, {2}}},
    {FIELD(activeFace), {{0}, {0}, {0}, {0}, {0}}},
    {FIELD(isBuilt), {{0}, {0}, {0}, {0}, {0}}},
    {FIELD(rotationAngle), {{0}, {0}, {0}, {0}, {0}}},
    {FIELD(angledHearth), {{0}, {0}, {0}, {0}, {0}}},
    {FIELD(faceInclude), {{1}, {1, 1}, {1}, {1, 1, 1}, {1, 1}}},
    {FIELD(hearthInclude), {{1}, {1, 1}, {1}, {1, 1, 1}, {1, 1}}},
    {FIELD(mantleInclude), {{1}, {1, 1}, {1}, {1, 1, 1}, {1, 1}}},
    {FIELD(chimneyInclude), {{1}, {1}, {1}, {1}, {1}}},
    {FIELD(chimneyPotInclude), {{1}, {1, 1}, {1}, {1}, {1, 1}}},
    {FIELD(faceTextureID), {{866}, {866, 866}, {866}, {1400}, {866, 866}}},
    {FIELD(fireboxTextureID), {{876}, {876, 876}, {876}, {876}, {876, 876}}},
    {FIELD(hearthTextureID), {{866}, {866, 866}, {866}, {2084, 2084, 2084}, {866, 866}}},
    {FIELD(mantleTextureID), {{1358}, {1358, 1358}, {1358}, {2221, 2221, 2221}, {1358, 1358}}},
    {FIELD(chimneyTextureID), {{866}, {866}, {866}, {866}, {866}}},
    {FIELD(chimneyPotTextureID), {{953}, {953, 953}, {953}, {953}, {953, 953}}},
};

#undef FIELD

// Brings a listed row to the form a getter returns, so that the lists can be compared exactly. The
// length becomes that of the field's array, with zeros at the end. Each value is divided, rounded
// to float and widened again: 150 / 2.54 becomes the float 59.055119, and without that rounding
// the double quotient would differ from the stored float.
std::vector<double> Padded(std::vector<double> values, std::size_t size, double scale)
{
    values.resize(size, 0.0);
    for (double& v : values)
        v = static_cast<float>(v / scale);  // the float nearest to the length in inches
    return values;
}

// Takes the table index and prints the style code, so index 0 reads as style 1.
std::string Name(int style, int16_t unitSystem)
{
    return "style " + std::to_string(style + 1) + ", unit system " + std::to_string(unitSystem);
}

class FireplaceDefaultsTest : public EngineTest {
protected:
    // Returns a copy of the record, so a result stays valid when a later call changes the unit
    // system. The unit system has to be set before the setter runs, because the setter picks its
    // values by it.
    FireplaceState DefaultsIn(int16_t unitSystem, int style)
    {
        // A document is made on the first call and reused afterwards; later calls change just its
        // unit system.
        if (!CurrentDocState())
            NewDocument();
        CurrentDocState()->unitSystem = unitSystem;
        FireplaceState s = DirtyRecord();
        kSetters[style](&s);
        return s;
    }

    // Every field that no default sets must still come back cleared.
    static FireplaceState DirtyRecord()
    {
        FireplaceState s{};
        std::memset(static_cast<void*>(&s), 0x5A, sizeof s);
        return s;
    }
};

TEST_F(FireplaceDefaultsTest, EveryStyleInBothSystemsHasTheTableValues)
{
    for (int16_t unitSystem : {int16_t{3}, int16_t{4}}) {
        const bool metric = unitSystem != 3;
        for (int style = 0; style < 5; ++style) {
            const FireplaceState s = DefaultsIn(unitSystem, style);
            const std::string where = Name(style, unitSystem);
            for (const LengthRow& row : kLengths) {
                const std::vector<double> got = row.get(s);
                // The expected list takes its size from the field itself. Elements a style does
                // not use must therefore be 0, and a leftover of the fill pattern in them fails
                // the comparison.
                const auto& listed = metric ? row.centimetres[style] : row.imperial[style];
                EXPECT_EQ(got, Padded(listed, got.size(), metric ? 2.54 : 1.0)) << where << ", " << row.field;
            }
            for (const CodeRow& row : kCodes) {
                const std::vector<double> got = row.get(s);
                EXPECT_EQ(got, Padded(row.perStyle[style], got.size(), 1.0)) << where << ", " << row.field;
            }
            // The step is one inch, or one centimetre expressed in inches: 1 / 2.54 = 0.3937008.
            EXPECT_FLOAT_EQ(s.incrementAmount, metric ? 0.3937008f : 1.0f) << where;
            EXPECT_EQ(s.fireplaceID, 0u) << where;
            // Generic over its containers, so it accepts the array fields as well as the vectors
            // built for the chimney. The defaults are full white in each channel and a scale of
            // 100 on both axes.
            auto expectUnsetAndFull = [&](const auto& colors, const auto& scales, const char* what) {
                for (const RGBColor& c : colors)
                    EXPECT_TRUE(c.red == 65535 && c.green == 65535 && c.blue == 65535) << where << ", " << what;
                for (const ShortPoint& p : scales)
                    EXPECT_TRUE(p.x == 100 && p.y == 100) << where << ", " << what;
            };
            expectUnsetAndFull(s.faceColor, s.faceTextureScale, "face");
            expectUnsetAndFull(s.fireboxColor, s.fireboxTextureScale, "firebox");
            expectUnsetAndFull(s.hearthColor, s.hearthTextureScale, "hearth");
            expectUnsetAndFull(s.mantleColor, s.mantleTextureScale, "mantel");
            // The chimney has one colour and one scale instead of arrays, so each is wrapped in a
            // vector that the loops can walk.
            expectUnsetAndFull(std::vector<RGBColor>{s.chimneyColor}, std::vector<ShortPoint>{s.chimneyTextureScale},
                               "chimney");
            expectUnsetAndFull(s.chimneyPotColor, s.chimneyPotTextureScale, "pots");
            EXPECT_EQ(s.reserved1, 0x5A5A5A5Au) << where;  // never touched
        }
    }
}

TEST_F(FireplaceDefaultsTest, OnlyCodeThreeIsImperial)
{
    // The expected figures are the centimetre values 150, 140 and 90 divided by 2.54.
    const FireplaceState metric = DefaultsIn(4, 0);
    EXPECT_FLOAT_EQ(metric.faceWidth[0], 59.055119f);
    EXPECT_FLOAT_EQ(metric.faceHeight[0], 55.118111f);
    EXPECT_FLOAT_EQ(metric.faceDepth[0], 35.433071f);
    EXPECT_FLOAT_EQ(metric.incrementAmount, 0.3937008f);
    // Codes 7 and 0 must give the metric width too: whatever is not 3 takes the metric branch.
    EXPECT_EQ(DefaultsIn(7, 0).faceWidth[0], metric.faceWidth[0]);
    EXPECT_EQ(DefaultsIn(0, 0).faceWidth[0], metric.faceWidth[0]);
    EXPECT_EQ(DefaultsIn(3, 0).faceWidth[0], 60.0f);
}

TEST_F(FireplaceDefaultsTest, WithoutADocumentTheRecordIsUntouched)
{
    // No document has been created in this test yet, and the setters must then leave the record as
    // it is. The serialized bytes are compared before and after, with the style and a reserved
    // word checked directly as well.
    FireplaceState s = DirtyRecord();
    s.style = kSplitFireplace;
    const Bytes before = WriteWith(sWriteVersion, [&] { WriteFireplaceState(&s); });
    for (Setter set : kSetters)
        set(&s);
    EXPECT_EQ(s.style, kSplitFireplace);
    EXPECT_EQ(WriteWith(sWriteVersion, [&] { WriteFireplaceState(&s); }), before);
    EXPECT_EQ(s.reserved2, 0x5A5A5A5Au);

    // Now that a document exists, the null record is the one thing left that can make the setters
    // return early.
    NewDocument();
    for (Setter set : kSetters)
        set(nullptr);  // no record: nothing to do, nothing to crash on
}

TEST_F(FireplaceDefaultsTest, AStyleAppliedTwiceGivesTheSameBytes)
{
    NewDocument();
    for (int style = 0; style < 5; ++style) {
        // The offset of 3 modulo 5 never picks the style under test: index 0 is preceded by 3, and
        // index 4 by 2. The fresh record at the end, which starts zeroed, must give the same
        // bytes, so nothing of the earlier style survives.
        FireplaceState s{};
        // Another style first, so that every field the second call sets is overwritten.
        kSetters[(style + 3) % 5](&s);
        kSetters[style](&s);
        const Bytes once = WriteWith(sWriteVersion, [&] { WriteFireplaceState(&s); });
        kSetters[style](&s);
        EXPECT_EQ(WriteWith(sWriteVersion, [&] { WriteFireplaceState(&s); }), once) << style + 1;
        FireplaceState fresh{};
        kSetters[style](&fresh);
        EXPECT_EQ(WriteWith(sWriteVersion, [&] { WriteFireplaceState(&fresh); }), once) << style + 1;
    }
}

// Runs without the document fixture, since clearing a record does not depend on the unit system.
TEST(FireplaceInitialize, ClearsEverythingButTheReservedWords)
{
    FireplaceState s{};
    std::memset(static_cast<void*>(&s), 0x33, sizeof s);
    InitializeFireplace(&s);
    EXPECT_EQ(s.reserved1, 0x33333333u);
    EXPECT_EQ(s.reserved2, 0x33333333u);
    EXPECT_EQ(s.style, 0);
    // Elements beyond index 0 are examined here and in the scale check, so a reset that stops
    // after the first entry would be noticed. Colours and scales go back to 65535 and 100, not to
    // zero.
    EXPECT_EQ(s.chimneyPotElevation[1], 0.0f);
    EXPECT_EQ(s.angledHearth, 0);
    EXPECT_EQ(s.chimneyColor.green, 65535);
    EXPECT_EQ(s.mantleTextureScale[2].y, 100);
}

}  // namespace
