#include "tools/portano/stamp_runs.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Every kind of instructions the processor has writes a picture's runs as
// the plain loop does: runs of every length around the vectors' sixteen
// pixels, two to a row with a gap between, each pixel of a run copied and
// nothing else on the page touched; it stops at the first run past the last
// row asked for and says where it stopped.
TEST(StampRunsTest, EveryKindWritesExactlyTheRunsOfTheRowsAskedFor)
{
    const struct {
        StampRunInstructions instructions;
        const char* name;
    } kinds[] = {{StampRunInstructions::kPlain, "plain"}, {StampRunInstructions::kAvx512, "avx512"}};
    const int lengths[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 66};
    constexpr int kWidth = 2 * 66 + 9;
    constexpr int kRows = static_cast<int>(std::size(lengths));
    constexpr int kStride = kWidth + 5;  // pixels: the page is wider than the picture
    constexpr QRgb kPage = 0xff5a3c69u;
    std::vector<QRgb> picture(static_cast<std::size_t>(kWidth * kRows));
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xff000000u | static_cast<QRgb>(i * 977);
    // Row y: a run of lengths[y] from pixel y % 3, then one of
    // lengths[kRows - 1 - y] after a gap of three.
    std::vector<StampRun> runs;
    for (int y = 0; y < kRows; ++y) {
        const int first = y % 3;
        const int second = first + lengths[y] + 3;
        for (const auto& [x, length] : {std::pair{first, lengths[y]}, std::pair{second, lengths[kRows - 1 - y]}})
            runs.push_back({y, x, length, picture.data() + y * kWidth + x});
    }
    const QPoint corner(3, 2);
    for (const auto& kind : kinds) {
        const StampRunsWriter write = StampRunsWriterOf(kind.instructions);
        if (!write)
            continue;  // not on this processor
        for (const int lastRow : {kRows - 1, 4, -1}) {
            for (const std::size_t first : {std::size_t{0}, std::size_t{3}}) {
                std::vector<QRgb> page(static_cast<std::size_t>(kStride * (kRows + 4)), kPage);
                std::vector<QRgb> expected = page;
                std::size_t left = first;
                for (std::size_t i = first; i < runs.size() && runs[i].y <= lastRow; ++i, ++left)
                    for (int k = 0; k < runs[i].length; ++k)
                        expected[static_cast<std::size_t>((corner.y() + runs[i].y) * kStride + corner.x() +
                                                          runs[i].x + k)] = runs[i].source[k];
                auto* at = reinterpret_cast<unsigned char*>(page.data() + corner.y() * kStride + corner.x());
                EXPECT_EQ(write(runs.data(), first, runs.size(), lastRow, at, kStride * sizeof(QRgb)), left)
                    << kind.name << ", to row " << lastRow << " from run " << first;
                EXPECT_EQ(page, expected) << kind.name << ", to row " << lastRow << " from run " << first;
            }
        }
    }
    EXPECT_NE(WidestStampRunsWriter(), nullptr);
}

}  // namespace
