#include "engine/fileformats/cabinet_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/type_data.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/support/engine_fixture.h"

#include <cstring>

namespace {

using CabinetStateTest = EngineTest;

// The block is a fixed little-endian image: single bytes are followed by a
// filler byte so that every wider number sits at an even offset.
TEST_F(CabinetStateTest, BlockLayoutAndRoundTrip)
{
    CabinetState state{};
    state.value1 = 1.5f;
    state.value18 = 0xAB;
    state.value27 = 0xCD;
    state.value39 = 0x1234;
    state.baseElevation = -2.0f;
    for (int i = 0; i < 6; ++i)
        state.values31To36[i] = static_cast<float>(i);
    BeginStreamWrite();
    ApplePortWritePaddedCabinetState(&state);
    const Bytes block = gOutDataBuffer;
    ASSERT_EQ(block.size(), 158u);
    EXPECT_EQ(block[68], 0xAB);
    EXPECT_EQ(block[69], 0);
    EXPECT_EQ(block[102], 0xCD);
    EXPECT_EQ(block[103], 0);
    EXPECT_EQ(block[148], 0x34);  // little-endian
    EXPECT_EQ(block[149], 0x12);
    float last = 0;
    std::memcpy(&last, &block[154], 4);
    EXPECT_EQ(last, -2.0f);

    SetInput(block, 11200);
    CabinetState back{};
    ApplePortReadPaddedCabinetState(&back);
    EXPECT_FALSE(StreamReadFailed());
    EXPECT_EQ(back.value1, 1.5f);
    EXPECT_EQ(back.value18, 0xAB);
    EXPECT_EQ(back.value27, 0xCD);
    EXPECT_EQ(back.value39, 0x1234);
    EXPECT_EQ(back.values31To36[5], 5.0f);
    EXPECT_EQ(back.baseElevation, -2.0f);
}

}  // namespace
