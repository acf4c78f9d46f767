#include "engine/model/deleting.h"
#include "engine/model/record_pool.h"
#include "engine/model/type_data.h"
#include "tests/engine/model/edit_fixture.h"

#include <cstring>
#include <vector>

namespace {

struct Taken {
    unsigned char* room;
    unsigned char fill;
};

void Fill(Taken& taken, std::size_t size, unsigned char fill)
{
    taken.fill = fill;
    std::memset(taken.room, fill, size);
}

bool Intact(const Taken& taken, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (taken.room[i] != taken.fill)
            return false;
    }
    return true;
}

// Records taken over several blocks, given back in an interleaved order and
// taken again, never share bytes; once all are given back only the block
// records are taken from is held. (With AddressSanitizer every record is a
// heap allocation and no block is ever held.)
TEST(RecordPoolTest, RecordsNeverOverlapAndEmptyBlocksAreReleased)
{
    for (std::size_t size : {std::size_t{1}, std::size_t{40}, sizeof(Poinz), sizeof(Objex)}) {
        SCOPED_TRACE(size);
        RecordPool pool(size);
        const std::size_t count = 3 * RecordPool::kBlockBytes / size + 7;
        std::vector<Taken> live;
        for (std::size_t i = 0; i < count; ++i) {
            Taken taken{static_cast<unsigned char*>(pool.Take()), 0};
            ASSERT_NE(taken.room, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(taken.room) % 8, 0u);
            Fill(taken, size, static_cast<unsigned char>(i));
            live.push_back(taken);
        }
        const std::size_t held = pool.BlockCount();
        // Every other record back, then as many again, each refilled.
        std::vector<Taken> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 2)
                pool.GiveBack(live[i].room);
            else
                kept.push_back(live[i]);
        }
        for (std::size_t i = 0; i < count / 2; ++i) {
            Taken taken{static_cast<unsigned char*>(pool.Take()), 0};
            ASSERT_NE(taken.room, nullptr);
            Fill(taken, size, static_cast<unsigned char>(~i));
            kept.push_back(taken);
        }
        EXPECT_LE(pool.BlockCount(), held);  // the room given back was used again
        for (const Taken& taken : kept)
            ASSERT_TRUE(Intact(taken, size));
        for (const Taken& taken : kept)
            pool.GiveBack(taken.room);
        EXPECT_LE(pool.BlockCount(), 1u);
        pool.GiveBack(nullptr);
        // The block kept is the one the next record comes from.
        void* again = pool.Take();
        EXPECT_LE(pool.BlockCount(), 1u);
        pool.GiveBack(again);
    }
}

// What was given back last is taken first, whichever block it is in, so a
// build that frees a piece and makes the next one writes room still in the
// cache. (Not so with AddressSanitizer, where every record is the heap's.)
TEST(RecordPoolTest, TheRecordGivenBackLastIsTakenFirst)
{
#if !defined(__SANITIZE_ADDRESS__)
    RecordPool pool(sizeof(Poinz));
    std::vector<void*> live;
    for (std::size_t i = 0; i < 3 * RecordPool::kBlockBytes / sizeof(Poinz); ++i)
        live.push_back(pool.Take());
    ASSERT_GE(pool.BlockCount(), 3u);
    // From the first block, a middle one and the one taken from now.
    for (const std::size_t at : {std::size_t{3}, live.size() / 2, live.size() - 1}) {
        SCOPED_TRACE(at);
        pool.GiveBack(live[at]);
        ASSERT_EQ(pool.Take(), live[at]);
    }
    // Two of one block: last in, first out.
    pool.GiveBack(live[6]);
    pool.GiveBack(live[7]);
    ASSERT_EQ(pool.Take(), live[7]);
    ASSERT_EQ(pool.Take(), live[6]);
    // One of another block in between: the last given back, into a block
    // holding room given back already, is still taken first.
    const std::size_t middle = live.size() / 2;
    for (const std::size_t at : {std::size_t{8}, middle, std::size_t{9}})
        pool.GiveBack(live[at]);
    ASSERT_EQ(pool.Take(), live[9]);
    ASSERT_EQ(pool.Take(), live[8]);
    live[middle] = nullptr;  // stays given back
    for (void* record : live)
        pool.GiveBack(record);
    EXPECT_LE(pool.BlockCount(), 1u);
#endif
}

class RecordPoolModelTest : public EditTest {};

// A closed design keeps no memory: deleting a layer's objects gives every
// point and object block back (but the one records are taken from), wall
// trims, door records and children included.
TEST_F(RecordPoolModelTest, DeletingADesignReleasesItsBlocks)
{
    const std::size_t points = PointPool().BlockCount();
    const std::size_t objects = ObjectPool().BlockCount();
    const std::size_t trims = TrimRecordPool().BlockCount();
    const std::size_t doors = AttachmentRecordPool().BlockCount();
    for (int i = 0; i < 3000; ++i) {
        const float x = static_cast<float>(i);
        Objex* outline = Make(kClosedPolygonObj, {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 0, 1}, {x, 0, 1}}, true);
        if (i % 10 == 0)
            Child(outline, kLineObj, {{x, 0, 0}, {x, 0, 2}});
        if (i % 10 == 0) {
            Objex* wall = Wall({x, x + 5, x + 10});
            for (Poinz* p = wall->firstPoint; p; p = p->next) {
                p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                p->rightTrim = reinterpret_cast<intptr_t>(new TrimRecord());
            }
            Attach(wall, 0);
            Attach(wall, 1, 1.0f, kWindowObj);
        }
        if (i % 2 == 0)  // made the way the readers make them
            Child(outline, kDoorObj)->typeData = new (std::nothrow) AttachmentRecord();
    }
#if !defined(__SANITIZE_ADDRESS__)
    // 1,800 trim records: more than one block, whichever way they were made;
    // 2,100 door and window records too.
    EXPECT_GT(TrimRecordPool().BlockCount(), trims + 1);
    EXPECT_GT(AttachmentRecordPool().BlockCount(), doors + 1);
#endif
    // A point freed alone goes back to its block too.
    Objex* fifth = Objects(doc->itsCurLayer)[5];
    Poinz* alone = PointAt(fifth, 2);
    UnlinkPoint(fifth, alone);
    DisposePoint(alone);
    DeleteLayerObjects(doc->itsCurLayer);
    EXPECT_LE(PointPool().BlockCount(), points + 1);
    EXPECT_LE(ObjectPool().BlockCount(), objects + 1);
    EXPECT_LE(TrimRecordPool().BlockCount(), trims + 1);
    EXPECT_LE(AttachmentRecordPool().BlockCount(), doors + 1);
}

}  // namespace
