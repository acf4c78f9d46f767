/*
 * Pins the byte layout of the cabinet record and checks that it can be read back without loss. One
 * test writes a record, looks at single offsets in the global output buffer and feeds the same
 * bytes to the reader. The other starts from stored bytes, reads them in the cabinet file form and
 * the exchange file form, and expects the matching writer to reproduce them exactly. A field
 * added, moved or resized breaks both the offsets and the stored bytes.
 */
#include "engine/fileformats/cabinet_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/type_data.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/support/engine_fixture.h"

#include <cstring>
#include <memory>

namespace {

using CabinetStateTest = EngineTest;

// The block is a fixed little-endian image: single bytes are followed by a
// filler byte so that every wider number sits at an even offset.
TEST_F(CabinetStateTest, BlockLayoutAndRoundTrip)
{
    CabinetState state{};
    state.angle = 1.5f;
    state.backsplashOn = 0xAB;
    state.drawersOn = 0xCD;
    state.applianceCode = 0x1234;
    state.elevation = -2.0f;
    state.drawerTrimElevation = 5.0f;
    BeginStreamWrite();
    ApplePortWritePaddedCabinetState(&state);
    // Takes a copy of the global output buffer, so the checks and the later read do not depend on
    // what happens to that buffer.
    const Bytes block = gOutDataBuffer;
    ASSERT_EQ(block.size(), 158u);
    // The flags sit at 68 and 102, each with a zero behind it at 69 and 103, so the numbers after
    // them start at 70 and 104.
    EXPECT_EQ(block[68], 0xAB);
    EXPECT_EQ(block[69], 0);
    EXPECT_EQ(block[102], 0xCD);
    EXPECT_EQ(block[103], 0);
    EXPECT_EQ(block[148], 0x34);  // little-endian
    EXPECT_EQ(block[149], 0x12);
    float last = 0;
    // Offset 154 is not a multiple of 4, so the float is copied out instead of being read through
    // a cast pointer. It is the last field: 154 + 4 gives the block size of 158.
    std::memcpy(&last, &block[154], 4);
    EXPECT_EQ(last, -2.0f);

    SetInput(block, 11200);
    CabinetState back{};
    ApplePortReadPaddedCabinetState(&back);
    EXPECT_FALSE(StreamReadFailed());
    EXPECT_EQ(back.angle, 1.5f);
    EXPECT_EQ(back.backsplashOn, 0xAB);
    EXPECT_EQ(back.drawersOn, 0xCD);
    EXPECT_EQ(back.applianceCode, 0x1234);
    EXPECT_EQ(back.drawerTrimElevation, 5.0f);
    EXPECT_EQ(back.elevation, -2.0f);
}

// A block as the writer wrote it before the fields had their names: every
// field its own value (floats n + 0.5 for field n, bytes 1, codes of a real
// unit).
const Bytes kEarlierBlock = {
    0x00, 0x00, 0xA0, 0x3F, 0xA2, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x60, 0x40,
    0x00, 0x00, 0x90, 0x40, 0x00, 0x00, 0xB0, 0x40, 0x00, 0x00, 0xD0, 0x40,
    0x00, 0x00, 0xF0, 0x40, 0x00, 0x00, 0x08, 0x41, 0x00, 0x00, 0x18, 0x41,
    0x00, 0x00, 0x28, 0x41, 0x00, 0x00, 0x38, 0x41, 0x00, 0x00, 0x48, 0x41,
    0x00, 0x00, 0x58, 0x41, 0x00, 0x00, 0x68, 0x41, 0x00, 0x00, 0x78, 0x41,
    0x00, 0x00, 0x84, 0x41, 0x00, 0x00, 0x8C, 0x41, 0x01, 0x00, 0x00, 0x00,
    0x9C, 0x41, 0x00, 0x00, 0xA4, 0x41, 0x00, 0x00, 0xAC, 0x41, 0x16, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xBC, 0x41, 0x00, 0x00, 0xC4, 0x41, 0x00, 0x00,
    0xCC, 0x41, 0x00, 0x00, 0xD4, 0x41, 0x01, 0x00, 0x00, 0x00, 0xE4, 0x41,
    0x00, 0x00, 0xEC, 0x41, 0xCB, 0x0F, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x41,
    0x00, 0x00, 0x02, 0x42, 0x00, 0x00, 0x06, 0x42, 0x00, 0x00, 0x0A, 0x42,
    0x00, 0x00, 0x0E, 0x42, 0x00, 0x00, 0x12, 0x42, 0xDB, 0xFF, 0xFF, 0xFF,
    0x00, 0x00, 0x1A, 0x42, 0xB1, 0x0F, 0x00, 0x00, 0x22, 0x42, 0x00, 0x00,
    0x26, 0x42,
};

// Puts a four-byte length in front of the stored block. Both callers give 164, high byte first for
// the cabinet file and low byte first for the exchange file; the block behind it is the same in
// both and is 158 bytes long, not 164.
Bytes WithPrefix(std::initializer_list<uint8_t> prefix)
{
    Bytes bytes(prefix);
    bytes.insert(bytes.end(), kEarlierBlock.begin(), kEarlierBlock.end());
    return bytes;
}

TEST_F(CabinetStateTest, EarlierCabinetAndExchangeFormsReadByNameAndWriteTheSameBytes)
{
    struct {
        const char* form;
        Bytes bytes;
        CabinetState* (*read)();
        void (*write)(const CabinetState*);
    } cases[] = {
        {"cabinet file", WithPrefix({0x00, 0x00, 0x00, 0xA4}), &DoReadCabinetState, &DoWriteCabinetState},
        {"exchange file", WithPrefix({0xA4, 0x00, 0x00, 0x00}), &DoReadPlugInCabinetState,
         [](const CabinetState* s) { DoWritePlugInCabinetState(const_cast<CabinetState*>(s)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        SetInput(c.bytes, 12000);
        // The reader hands over a new record, which the unique_ptr frees at the end of each pass.
        std::unique_ptr<CabinetState> state(c.read());
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->angle, 1.25f);
        EXPECT_EQ(state->kind, 4002);
        EXPECT_EQ(state->length, 3.5f);
        EXPECT_EQ(state->counterOverhang, 17.5f);
        EXPECT_EQ(state->backsplashOn, 1);
        EXPECT_EQ(state->backsplashHeight, 19.5f);
        EXPECT_EQ(state->backsplashElevation, 21.5f);
        EXPECT_EQ(state->doorCount, 22);
        EXPECT_EQ(state->topDoorElevation, 26.5f);
        EXPECT_EQ(state->drawersOn, 1);
        EXPECT_EQ(state->drawerElevation, 29.5f);
        EXPECT_EQ(state->trimStyle, 4043);
        EXPECT_EQ(state->doorTrimHeight, 31.5f);
        EXPECT_EQ(state->drawerTrimElevation, 36.5f);
        EXPECT_EQ(state->reservedLong, -37);
        EXPECT_EQ(state->topBoxElevation, 38.5f);
        EXPECT_EQ(state->applianceCode, 4017);
        EXPECT_EQ(state->applianceElevation, 40.5f);
        EXPECT_EQ(state->elevation, 41.5f);
        BeginStreamWrite();
        c.write(state.get());
        // Compares the whole output, so the length in front and the filler bytes must come back as
        // well as the fields, including those not checked by name above.
        EXPECT_EQ(gOutDataBuffer, c.bytes);
    }
}

}  // namespace
