/*
 * Checks the fixed 680-byte settings block that ApplePortWritePaddedOBJDocState writes and
 * ApplePortReadPaddedOBJDocState reads. One test sends a patterned block through both, one pins
 * single fields to byte offsets, and one covers the length prefix and a block that is too short.
 */
#include "engine/fileformats/object_doc_state.h"

#include "engine/fileformats/library_object_file.h"
#include "tests/engine/fileformats/stream_test_support.h"

#include <gtest/gtest.h>

namespace {

// A block of distinct bytes at every place that is not padding, so a field
// read into the wrong place or skipped changes what is written back.
Bytes PatternBlock()
{
    // Only the size of this block is used.
    const Bytes zeros = WriteWith(10000, [] {
        OBJDocState blank;
        ApplePortWritePaddedOBJDocState(&blank);
    });
    // Write all ones to learn where the padding is (it stays 0).
    OBJDocState ones;
    std::memset(static_cast<void*>(&ones), 0xFF, sizeof ones);
    const Bytes mask = WriteWith(10000, [&] { ApplePortWritePaddedOBJDocState(&ones); });
    Bytes block(zeros.size());
    // The final OR keeps every data byte nonzero: at i = 73 the product wraps to 0 and becomes 1.
    // Padding stays 0, as the writer leaves it.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = mask[i] ? static_cast<uint8_t>(i * 7 + 1) | 1 : 0;
    return block;
}

TEST(OBJDocStateTest, ABlockWrittenAndReadBackGivesTheSameBytes)
{
    const Bytes block = PatternBlock();
    ASSERT_EQ(block.size(), kOBJDocStateSize);
    SetInput(block, 10000);
    OBJDocState read;
    ASSERT_TRUE(ApplePortReadPaddedOBJDocState(&read));
    EXPECT_EQ(gInDataBufferPos, kOBJDocStateSize);
    EXPECT_EQ(WriteWith(10000, [&] { ApplePortWritePaddedOBJDocState(&read); }), block);
}

TEST(OBJDocStateTest, FieldsLieAtTheirOffsetsLittleEndianWithZeroPadding)
{
    OBJDocState s;
    // With all fields full of ones, a zero in the output can only be padding.
    std::memset(static_cast<void*>(&s), 0xFF, sizeof s);
    // The two bytes differ, so the order shows: 0x02 at offset 22 and 0x01 at 23.
    s.viewOrientation = 0x0102;
    s.selectionState.ssStateFresh = 0x11;
    s.selectionState.ssFillPattern = 0x22;
    s.selectionState.ssTextAlignType = 0x0304;
    s.renderStyle = 0x0506;
    s.old388[0] = 0x0708090A;
    s.old678 = 0x33;
    const Bytes b = WriteWith(10000, [&] { ApplePortWritePaddedOBJDocState(&s); });
    ASSERT_EQ(b.size(), 680u);
    EXPECT_EQ(b[22], 0x02);
    EXPECT_EQ(b[23], 0x01);
    for (size_t pad : {31u, 143u, 153u, 191u, 199u, 203u, 211u, 215u, 219u, 223u, 227u, 231u, 339u, 679u})
        EXPECT_EQ(b[pad], 0) << pad;
    EXPECT_EQ(b[186], 0x11);
    EXPECT_EQ(b[187], 0x22);
    EXPECT_EQ(b[232], 0x04);
    EXPECT_EQ(b[234], 0x06);
    EXPECT_EQ(b[388], 0x0A);
    EXPECT_EQ(b[391], 0x07);
    EXPECT_EQ(b[678], 0x33);
    EXPECT_TRUE(WriteWith(10000, [] { ApplePortWritePaddedOBJDocState(nullptr); }).empty());
}

TEST(OBJDocStateTest, TheReaderTakesExactly680AfterTheLengthAndRefusesAShortBlock)
{
    // The tag behind the block must remain unread, so the position ends at 684.
    Bytes section = ByteBuilder().L(kOBJDocStateLength).Append(PatternBlock()).S(400).bytes;
    SetInput(section, 10000);
    ASSERT_TRUE(OBJDoReadDocState());
    EXPECT_EQ(gInDataBufferPos, 4u + 680u);

    // One byte short of a full block.
    section.resize(4 + 679);
    SetInput(section, 10000);
    OBJDocState kept;
    kept.zoom = 2.5f;
    gInDataBufferPos = 4;
    EXPECT_FALSE(ApplePortReadPaddedOBJDocState(&kept));
    // A refusal moves neither the position nor any field, here zoom.
    EXPECT_EQ(gInDataBufferPos, 4u);
    EXPECT_EQ(kept.zoom, 2.5f);
}

}  // namespace
