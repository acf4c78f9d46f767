#include "engine/render/red_blue_swap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Every kind of instructions the processor has turns rows of any width, from
// any byte a word apart, into B, G, R, A bytes, and leaves the words beside
// the row as they were.
TEST(RedBlueSwapTest, EveryKindTurnsExactlyTheRow)
{
    const struct {
        SwapInstructions instructions;
        const char* name;
    } kinds[] = {{SwapInstructions::kPlain, "plain"},
                 {SwapInstructions::kAvx2, "avx2"},
                 {SwapInstructions::kAvx512, "avx512"}};
    // Below, at and around each vector's pixels, and a frame's row.
    const int widths[] = {1, 5, 7, 8, 9, 15, 16, 17, 31, 33, 301, 1920};
    constexpr uint32_t kBeside = 0x5A3C691Eu;
    for (const auto& kind : kinds) {
        for (const int width : widths) {
            for (const int shift : {0, 1, 3}) {
                std::vector<uint32_t> words(size_t(width) + 8, kBeside);
                std::vector<uint32_t> expected = words;
                for (int x = 0; x < width; ++x) {
                    const uint8_t r = static_cast<uint8_t>(x * 7 + width), g = static_cast<uint8_t>(x + 1),
                                  b = static_cast<uint8_t>(x * 3 + 128), a = static_cast<uint8_t>(255 - x);
                    const uint8_t bytes[4] = {r, g, b, a};
                    std::memcpy(&words[size_t(shift + x)], bytes, 4);
                    const uint8_t turned[4] = {b, g, r, a};
                    std::memcpy(&expected[size_t(shift + x)], turned, 4);
                }
                if (!SwapRedAndBlueWith(kind.instructions, reinterpret_cast<uchar*>(words.data() + shift), width))
                    continue;  // not on this processor
                EXPECT_EQ(words, expected) << kind.name << ", " << width << " pixels from word " << shift;
            }
        }
    }
    std::vector<uint32_t> row(301, 0x11223344u);
    SwapRedAndBlue(reinterpret_cast<uchar*>(row.data()), 301);
    EXPECT_EQ(row, std::vector<uint32_t>(301, 0x11443322u));
}

}  // namespace
