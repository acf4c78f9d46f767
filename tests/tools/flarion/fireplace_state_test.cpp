/*
 * Tests the byte form in which a fireplace record is saved, along with copying and initializing
 * the record. A record filled with a computed pattern is written, and the bytes are either judged
 * by a separate Python script or read back and compared. Comparing written bytes is also the usual
 * way here to compare two records, but reserved words are written as zero, so they are checked on
 * their own. The script tests use the engine fixture and are skipped without Python; the stream
 * tests need neither.
 */
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_state.h"

#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/support/engine_fixture.h"

#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

// Fills the fields in the layout's order, field k element e with the value
// the codec script's pattern gives it, so that a field out of place shows.
class PatternFiller {
public:
    // The style, count and active-face codes get positive values, while Set makes other 16-bit
    // fields negative. With k_ at 1, style becomes 1 x 8 + 1 = 9.
    void Code(int16_t& v) { v = static_cast<int16_t>(k_ * 8 + 1), ++k_; }
    template <typename T>
    void Field(T& v)
    {
        // A single value counts as element 0 of its field, so it follows the same formula as an
        // array.
        Set(v, 0);
        ++k_;
    }
    // Chosen over the version above for arrays, as the more specialized template. k_ moves on once
    // for the whole array, not once for each element.
    template <typename T, std::size_t N>
    void Field(T (&values)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            Set(values[i], static_cast<int>(i));
        ++k_;
    }

private:
    void Set(uint8_t& v, int e) { v = static_cast<uint8_t>(k_ + e + 1); }
    // Steps of a quarter and a half are exact in binary, so the float bytes can be compared
    // without rounding.
    void Set(float& v, int e) { v = k_ + e * 0.25f + 0.5f; }
    void Set(int16_t& v, int e) { v = static_cast<int16_t>(-(k_ * 8 + e + 1)); }
    void Set(int32_t& v, int e) { v = -(k_ * 8 + e + 1); }
    void Set(uint32_t& v, int e) { v = static_cast<uint32_t>(k_ * 8 + e + 1); }
    // A colour or a scale is several elements of its field.
    void Set(RGBColor& c, int e)
    {
        // Each colour takes three numbers in a row: element 1 of field k gets k x 8 + 4, + 5 and +
        // 6.
        c.red = static_cast<uint16_t>(k_ * 8 + 3 * e + 1);
        c.green = static_cast<uint16_t>(k_ * 8 + 3 * e + 2);
        c.blue = static_cast<uint16_t>(k_ * 8 + 3 * e + 3);
    }
    void Set(ShortPoint& p, int e)
    {
        p.x = static_cast<int16_t>(-(k_ * 8 + 2 * e + 1));
        p.y = static_cast<int16_t>(-(k_ * 8 + 2 * e + 2));
    }

    // Number of the current field, counted from 0. It rises with each call, so the values depend
    // entirely on the order of the calls.
    int k_ = 0;
};

// Every field distinct, the reserved words too (which the form never holds).
FireplaceState PatternRecord()
{
    // The calls below must keep the order of the stream layout. Swapping two of them, or leaving
    // one out, shifts the number of the fields that follow and the script's pattern no longer
    // matches.
    FireplaceState s{};
    PatternFiller f;
    f.Field(s.fireplaceID);
    f.Code(s.style);
    f.Code(s.defaultStyle);
    f.Code(s.faceCount);
    f.Code(s.activeFace);
    f.Field(s.isBuilt);
    f.Field(s.incrementAmount);
    f.Field(s.rotationAngle);
    f.Field(s.faceInclude);
    f.Field(s.faceWidth);
    f.Field(s.faceHeight);
    f.Field(s.faceDepth);
    f.Field(s.faceTextureID);
    f.Field(s.faceColor);
    f.Field(s.faceTextureScale);
    f.Field(s.fireboxWidth);
    f.Field(s.fireboxHeight);
    f.Field(s.fireboxDepth);
    f.Field(s.fireboxElevation);
    f.Field(s.fireboxTextureID);
    f.Field(s.fireboxColor);
    f.Field(s.fireboxTextureScale);
    f.Field(s.hearthInclude);
    f.Field(s.hearthWidth);
    f.Field(s.hearthHeight);
    f.Field(s.hearthDepth);
    f.Field(s.hearthTextureID);
    f.Field(s.hearthColor);
    f.Field(s.hearthTextureScale);
    f.Field(s.angledHearth);
    f.Field(s.mantleInclude);
    f.Field(s.mantleWidth);
    f.Field(s.mantleHeight);
    f.Field(s.mantleDepth);
    f.Field(s.mantleElevation);
    f.Field(s.mantleTextureID);
    f.Field(s.mantleColor);
    f.Field(s.mantleTextureScale);
    f.Field(s.chimneyInclude);
    f.Field(s.chimneyWidth);
    f.Field(s.chimneyHeight);
    f.Field(s.chimneyDepth);
    f.Field(s.chimneyElevation);
    f.Field(s.chimneyTextureID);
    f.Field(s.chimneyColor);
    f.Field(s.chimneyTextureScale);
    f.Field(s.chimneyPotInclude);
    f.Field(s.chimneyPotWidth);
    f.Field(s.chimneyPotHeight);
    f.Field(s.chimneyPotDepth);
    f.Field(s.chimneyPotElevation);
    f.Field(s.chimneyPotTextureID);
    f.Field(s.chimneyPotColor);
    f.Field(s.chimneyPotTextureScale);
    // Set directly and not through the filler, so they take no field number. Being non-zero, they
    // let the tests see that the writer puts out zeros instead.
    s.reserved1 = 0xDEADBEEF;
    s.reserved2 = 0x01020304;
    return s;
}

// Returns the bytes the writer produces for one record. A null state gives an empty result.
Bytes Write(const FireplaceState* state)
{
    return WriteWith(sWriteVersion, [&] { WriteFireplaceState(state); });
}

// The script's verdict on the bytes: "ok", or the first differing byte.
std::string CheckWithCodec(const char* mode, const Bytes& bytes)
{
    cadkit_test::TempFolder folder;
    const auto file = folder.path() / "record.bin";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the script opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const auto result = cadkit_test::Run("/usr/bin/python3 " + cadkit_test::Quote(FLARION_CODEC_SCRIPT) + " " +
                                         mode + " " + cadkit_test::Quote(file.string()));
    std::string verdict = result.output;
    // The script's output ends in a line break, which would spoil the comparison with "ok".
    while (!verdict.empty() && verdict.back() == '\n')
        verdict.pop_back();
    return verdict;
}

class FireplaceStateTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Skipping in SetUp keeps the test body from running, so a machine without the interpreter
        // reports a skip and not a failure.
        if (access("/usr/bin/python3", X_OK) != 0)
            GTEST_SKIP() << "the codec check needs /usr/bin/python3";
    }
};

TEST_F(FireplaceStateTest, TheStreamFormMatchesAnIndependentCodec)
{
    FireplaceState fresh{};
    // A leftover value in a reserved word, to show that it has no effect on the bytes of an
    // initialized record.
    fresh.reserved1 = 7;
    InitializeFireplace(&fresh);
    EXPECT_EQ(CheckWithCodec("init", Write(&fresh)), "ok");

    const FireplaceState pattern = PatternRecord();
    EXPECT_EQ(CheckWithCodec("pattern", Write(&pattern)), "ok");
}

TEST(FireplaceStream, PadBytesAndReservedWordsAreZeroWhateverTheRecordHolds)
{
    const FireplaceState pattern = PatternRecord();
    const Bytes bytes = Write(&pattern);
    ASSERT_EQ(bytes.size(), kFireplaceStreamSize);
    // A pad byte follows each run of flags that ends on an even offset. The flag at 12 is padded
    // at 13, the three face flags at 30 to 32 are padded at 33, and the chimney flag at 350 is
    // padded at 351.
    for (std::size_t pad : {13u, 33u, 175u, 259u, 351u})
        EXPECT_EQ(bytes[pad], 0) << "pad byte " << pad;
    // The two reserved words, four bytes each.
    for (std::size_t at = 22; at < 30; ++at)
        EXPECT_EQ(bytes[at], 0) << "reserved byte " << at;
    // The pot flags run straight into the pot widths.
    EXPECT_EQ(bytes[382], pattern.chimneyPotInclude[0]);
    EXPECT_EQ(bytes[383], pattern.chimneyPotInclude[1]);
}

TEST(FireplaceStream, ReadingBackGivesTheSameRecordAndTheSameBytes)
{
    FireplaceState source = PatternRecord();
    source.style = -2;  // the unsigned file form keeps the bits of negative codes
    source.activeFace = -1;
    const Bytes bytes = Write(&source);
    // Style follows the four-byte id, low byte first: -2 is 0xFFFE, so 0xFE comes before 0xFF.
    EXPECT_EQ(bytes[4], 0xFE);
    EXPECT_EQ(bytes[5], 0xFF);

    SetInput(bytes, sInputVersion);
    FireplaceState read{};
    // Reading has to overwrite this with zero, not leave it as it was.
    read.reserved1 = 5;
    ASSERT_TRUE(ReadFireplaceState(&read));
    EXPECT_EQ(gInDataBufferPos, kFireplaceStreamSize);
    EXPECT_FALSE(StreamReadFailed());
    EXPECT_EQ(read.style, -2);
    EXPECT_EQ(read.activeFace, -1);
    EXPECT_EQ(read.chimneyPotTextureScale[1].y, source.chimneyPotTextureScale[1].y);
    EXPECT_EQ(read.reserved1, 0u);
    EXPECT_EQ(read.reserved2, 0u);
    EXPECT_EQ(Write(&read), bytes);
}

TEST(FireplaceStream, ACutRecordIsRefusedAndChangesNothing)
{
    const FireplaceState source = PatternRecord();
    const Bytes whole = Write(&source);
    const FireplaceState zero{};
    const Bytes zeroBytes = Write(&zero);
    // Tries each length short of a full record, so a cut inside any field is covered. The cursor
    // must stay at 0 and the target must still write as a zero record, which rules out a partial
    // read.
    for (std::size_t length = 0; length < kFireplaceStreamSize; ++length) {
        SetInput(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)), sInputVersion);
        FireplaceState target{};
        EXPECT_FALSE(ReadFireplaceState(&target)) << length;
        EXPECT_TRUE(StreamReadFailed()) << length;
        EXPECT_EQ(gInDataBufferPos, 0u) << length;
        EXPECT_EQ(Write(&target), zeroBytes) << length;
    }
    // A full record after other bytes is read where the cursor stands.
    Bytes longer = {9, 9};
    longer.insert(longer.end(), whole.begin(), whole.end());
    SetInput(longer, sInputVersion);
    // Skips the two foreign bytes. The length check therefore has to count from the cursor and not
    // from the start of the buffer.
    gInDataBufferPos = 2;
    FireplaceState target{};
    EXPECT_TRUE(ReadFireplaceState(&target));
    EXPECT_EQ(Write(&target), whole);
}

TEST(FireplaceStream, NullRecordsDoNothing)
{
    EXPECT_TRUE(Write(nullptr).empty());
    // There are enough bytes for a full record, so the refusal can only come from the null target.
    SetInput(Bytes(kFireplaceStreamSize, 1), sInputVersion);
    EXPECT_FALSE(ReadFireplaceState(nullptr));
    EXPECT_EQ(gInDataBufferPos, 0u);

    FireplaceState record = PatternRecord();
    const Bytes before = Write(&record);
    CopyFireplaceState(nullptr, &record);
    CopyFireplaceState(&record, nullptr);
    EXPECT_EQ(Write(&record), before);
    InitializeFireplace(nullptr);
}

TEST(FireplaceStream, CopyTakesEveryFieldButTheReservedWords)
{
    const FireplaceState source = PatternRecord();
    FireplaceState destination{};
    destination.reserved1 = 11;
    destination.reserved2 = 12;
    CopyFireplaceState(&source, &destination);
    // Equal bytes cover the fields that are stored. They say nothing about the reserved words,
    // which the next two checks show still hold the destination's own values.
    EXPECT_EQ(Write(&destination), Write(&source));
    EXPECT_EQ(destination.reserved1, 11u);
    EXPECT_EQ(destination.reserved2, 12u);
}

}  // namespace
