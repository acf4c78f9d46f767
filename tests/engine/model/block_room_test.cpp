#include "engine/model/block_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char*> TakeBlocks(std::size_t count, unsigned char fill)
{
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        auto* block = static_cast<unsigned char*>(BlockRoom::Take());
        EXPECT_NE(block, nullptr);
        if (!block)
            break;
        std::memset(block, fill, BlockRoom::kBlockBytes);
        blocks.push_back(block);
    }
    return blocks;
}

bool Intact(const std::vector<unsigned char*>& blocks, unsigned char fill)
{
    return std::all_of(blocks.begin(), blocks.end(), [&](const unsigned char* block) {
        return block[0] == fill && block[BlockRoom::kBlockBytes / 2] == fill && block[BlockRoom::kBlockBytes - 1] == fill;
    });
}

// No more idle stretches are kept than are in use, after every give-back.
void GiveBackAll(std::vector<unsigned char*>& blocks)
{
    for (unsigned char* block : blocks) {
        BlockRoom::GiveBack(block);
        ASSERT_LE(BlockRoom::IdleStretches(), BlockRoom::Stretches() - BlockRoom::IdleStretches());
    }
    blocks.clear();
}

// As an open uses the room: a design (a) read, the next (b) read beside it,
// the first given back, the one after (c) read. Blocks are aligned to their
// size and never overlap; the room the first gave back is taken again
// without a stretch more; once all are given back the room holds no more
// than twice what was in use before.
TEST(BlockRoomTest, RoomGivenBackIsTakenAgainAndNotKeptBeyondWhatIsInUse)
{
    const std::size_t usedBefore = BlockRoom::Stretches() - BlockRoom::IdleStretches();
    constexpr std::size_t kDesign = 70;  // over two stretches

    std::vector<unsigned char*> a = TakeBlocks(kDesign, 0xA1);
    std::vector<unsigned char*> b = TakeBlocks(kDesign, 0xB2);
    std::vector<unsigned char*> all = a;
    all.insert(all.end(), b.begin(), b.end());
    std::sort(all.begin(), all.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(all[i]) % BlockRoom::kBlockBytes, 0u);
        if (i > 0) {
            EXPECT_GE(static_cast<std::size_t>(all[i] - all[i - 1]), BlockRoom::kBlockBytes);
        }
    }
    EXPECT_TRUE(Intact(a, 0xA1));
    EXPECT_TRUE(Intact(b, 0xB2));

    const std::size_t held = BlockRoom::Stretches();
    GiveBackAll(a);
    EXPECT_GE(BlockRoom::IdleStretches(), 1u);  // kept for the next read
    EXPECT_TRUE(Intact(b, 0xB2));
    std::vector<unsigned char*> c = TakeBlocks(kDesign, 0xC3);
    EXPECT_EQ(BlockRoom::Stretches(), held);
    EXPECT_TRUE(Intact(b, 0xB2));
    EXPECT_TRUE(Intact(c, 0xC3));

    GiveBackAll(b);
    GiveBackAll(c);
    EXPECT_LE(BlockRoom::Stretches(), 2 * usedBefore);
    BlockRoom::GiveBack(nullptr);
}

}  // namespace
