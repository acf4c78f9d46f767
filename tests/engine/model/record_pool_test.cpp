#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/record_pool.h"
#include "engine/model/type_data.h"
#include "tests/engine/model/edit_fixture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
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

using GiveBackWay = void (*)(RecordPool&, void*);

void GiveBackAnyType(RecordPool& pool, void* record) { pool.GiveBack(record); }

template <typename Record>
void GiveBackTyped(RecordPool& pool, void* record)
{
    pool.GiveBackRecord(static_cast<Record*>(record));
}

// Records taken over several blocks, given back in an interleaved order and
// taken again, never share bytes; once all are given back only the block
// records are taken from is held, and the count of all pools' blocks moves
// with the pool's. Pools of many blocks (the last cases) ask for the lines
// of records further on as they are given back, given back typed or not.
// (With AddressSanitizer every record is a heap allocation and no block is
// ever held.)
TEST(RecordPoolTest, RecordsNeverOverlapAndEmptyBlocksAreReleased)
{
    struct Case {
        std::size_t size;
        std::size_t blocks;
        GiveBackWay giveBack;
    };
    const Case cases[] = {{1, 3, &GiveBackAnyType},
                          {40, 3, &GiveBackAnyType},
                          {sizeof(Poinz), 3, &GiveBackAnyType},
                          {sizeof(Objex), 3, &GiveBackAnyType},
                          {sizeof(Objex), 3, &GiveBackTyped<Objex>},
                          {sizeof(Poinz), 140, &GiveBackAnyType},
                          {sizeof(Poinz), 140, &GiveBackTyped<Poinz>}};
    for (const auto& [size, blocks, giveBack] : cases) {
        SCOPED_TRACE(testing::Message() << size << " bytes, " << blocks << " blocks"
                                        << (giveBack == &GiveBackAnyType ? "" : ", typed"));
        const std::size_t othersBlocks = RecordPool::AllBlockCount();
        RecordPool pool(size);
        const std::size_t count = blocks * RecordPool::kBlockBytes / size + 7;
        std::vector<Taken> live;
        for (std::size_t i = 0; i < count; ++i) {
            Taken taken{static_cast<unsigned char*>(pool.Take()), 0};
            ASSERT_NE(taken.room, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(taken.room) % 8, 0u);
            Fill(taken, size, static_cast<unsigned char>(i));
            live.push_back(taken);
        }
        const std::size_t held = pool.BlockCount();
        EXPECT_EQ(RecordPool::AllBlockCount(), othersBlocks + held);
        // Every third record back, then as many again, each refilled.
        std::vector<Taken> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 3 == 1)
                giveBack(pool, live[i].room);
            else
                kept.push_back(live[i]);
        }
        for (std::size_t i = 0; i < count / 3; ++i) {
            Taken taken{static_cast<unsigned char*>(pool.Take()), 0};
            ASSERT_NE(taken.room, nullptr);
            Fill(taken, size, static_cast<unsigned char>(~i));
            kept.push_back(taken);
        }
        EXPECT_LE(pool.BlockCount(), held);  // the room given back was used again
        for (const Taken& taken : kept)
            ASSERT_TRUE(Intact(taken, size));
        for (const Taken& taken : kept)
            giveBack(pool, taken.room);
        EXPECT_LE(pool.BlockCount(), 1u);
        EXPECT_EQ(RecordPool::AllBlockCount(), othersBlocks + pool.BlockCount());
        giveBack(pool, nullptr);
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
    // A few records past three blocks' worth: the last two lie in the block at hand.
    for (std::size_t i = 0; i < 3 * RecordPool::kBlockBytes / sizeof(Poinz) + 9; ++i)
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
    // One to the block at hand in between, then another to the block with
    // room given back: that one is taken first, then the rest of its block's,
    // then the block at hand's.
    const std::size_t atHand = live.size() - 2;
    for (const std::size_t at : {std::size_t{10}, atHand, std::size_t{11}})
        pool.GiveBack(live[at]);
    for (const std::size_t at : {std::size_t{11}, std::size_t{10}, atHand})
        ASSERT_EQ(pool.Take(), live[at]) << at;
    live[middle] = nullptr;  // stays given back
    for (void* record : live)
        pool.GiveBack(record);
    EXPECT_LE(pool.BlockCount(), 1u);
#endif
}

// Room given back to the block records are taken from is handed out again,
// last in first out, before any fresh room of that block or another.
TEST(RecordPoolTest, RoomGivenBackToTheBlockAtHandIsTakenBeforeFreshRoom)
{
#if !defined(__SANITIZE_ADDRESS__)
    RecordPool pool(sizeof(Objex));
    std::vector<void*> live;
    for (int i = 0; i < 10; ++i)
        live.push_back(pool.Take());
    ASSERT_EQ(pool.BlockCount(), 1u);
    for (const int at : {2, 5, 9, 0})
        pool.GiveBack(live[at]);
    for (const int at : {0, 9, 5, 2})
        ASSERT_EQ(pool.Take(), live[at]);
    void* fresh = pool.Take();
    EXPECT_EQ(std::find(live.begin(), live.end(), fresh), live.end());
    live.push_back(fresh);
    for (void* record : live)
        pool.GiveBack(record);
    EXPECT_LE(pool.BlockCount(), 1u);
#endif
}

// A design made in a fresh run while the one before it is held lies in
// blocks of its own: room given back to the older blocks is not taken until
// the run ends, and freeing the older design then gives all its blocks back,
// round after round.
TEST(RecordPoolTest, AFreshRunTakesNoRoomFromOlderBlocks)
{
#if !defined(__SANITIZE_ADDRESS__)
    const std::size_t othersBlocks = RecordPool::AllBlockCount();
    RecordPool pool(sizeof(Poinz));
    const std::size_t count = 2 * RecordPool::kBlockBytes / sizeof(Poinz) + 5;
    std::vector<void*> held;
    for (std::size_t i = 0; i < count; ++i)
        held.push_back(pool.Take());
    const std::size_t blocks = pool.BlockCount();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Holes among the held records, as the edits of a design leave them.
        for (std::size_t i = 1; i < held.size(); i += 3) {
            pool.GiveBack(held[i]);
            held[i] = nullptr;
        }
        ASSERT_TRUE(pool.BeginFreshRun());
        EXPECT_FALSE(pool.BeginFreshRun());
        std::vector<void*> fresh;
        for (std::size_t i = 0; i < count; ++i) {
            fresh.push_back(pool.Take());
            // One of the older design given back now is not handed out again.
            if (i == count / 2)
                pool.GiveBack(std::exchange(held[0], nullptr));
            ASSERT_EQ(std::find(held.begin(), held.end(), fresh.back()), held.end());
        }
        pool.EndFreshRun();
        for (void* record : held)
            pool.GiveBack(record);
        EXPECT_LE(pool.BlockCount(), blocks) << "the older design's blocks went back whole";
        EXPECT_EQ(RecordPool::AllBlockCount(), othersBlocks + pool.BlockCount());
        held = std::move(fresh);
    }
    // After the run, the room given back is taken again as before.
    pool.GiveBack(held[4]);
    EXPECT_EQ(pool.Take(), held[4]);
    for (void* record : held)
        pool.GiveBack(record);
    EXPECT_LE(pool.BlockCount(), 1u);
#endif
}

// A design freed whole lets its records go (LetGoRecord) without linking
// them for reuse; what it leaves must match what giving each back leaves:
// the blocks only it used go back whole, the records of others sharing its
// blocks stay intact and are never handed out, room of the block at hand is
// taken again, and once the others go too no block is held. The same steps
// run with each record given back the plain way, for the counts to compare.
TEST(RecordPoolTest, LettingADesignGoMatchesGivingBackEachRecord)
{
#if !defined(__SANITIZE_ADDRESS__)
    struct Case {
        const char* name;
        std::size_t count;  // records taken
        std::size_t otherEvery;  // every n-th belongs to another design (0: none)
        bool roomReused;  // taking as many again fits in the blocks held
    };
    // A block holds some 340 points.
    const Case cases[] = {{"alone, several blocks", 3 * RecordPool::kBlockBytes / sizeof(Poinz) + 9, 0, true},
                          {"sharing its blocks", 3 * RecordPool::kBlockBytes / sizeof(Poinz) + 9, 7, false},
                          {"only in the block at hand", 300, 0, true},
                          {"sharing the block at hand", 300, 3, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Given back, let go, let go asking for the records further on.
        std::size_t blocksAfter[3] = {};
        for (const int way : {0, 1, 2}) {
            SCOPED_TRACE(way);
            const std::size_t othersBlocks = RecordPool::AllBlockCount();
            RecordPool pool(sizeof(Poinz));
            std::vector<Taken> design;
            std::vector<Taken> others;
            for (std::size_t i = 0; i < test.count; ++i) {
                Taken taken{static_cast<unsigned char*>(pool.Take()), 0};
                ASSERT_NE(taken.room, nullptr);
                Fill(taken, sizeof(Poinz), static_cast<unsigned char>(i));
                (test.otherEvery && i % test.otherEvery == 0 ? others : design).push_back(taken);
            }
            const std::size_t held = pool.BlockCount();
            for (const Taken& taken : design) {
                auto* record = reinterpret_cast<Poinz*>(taken.room);
                if (way == 0)
                    pool.GiveBackRecord(record);
                else if (way == 1)
                    pool.LetGoRecord<false>(record);
                else
                    pool.LetGoRecord<true>(record);
            }
            blocksAfter[way] = pool.BlockCount();
            if (others.empty()) {
                EXPECT_LE(pool.BlockCount(), 1u);
            }
            // Records taken now share no byte with the others' and leave
            // them intact.
            std::vector<Taken> again;
            for (std::size_t i = 0; i < design.size(); ++i) {
                Taken taken{static_cast<unsigned char*>(pool.Take()), 0};
                ASSERT_NE(taken.room, nullptr);
                Fill(taken, sizeof(Poinz), static_cast<unsigned char>(~i));
                again.push_back(taken);
            }
            for (const Taken& taken : others)
                ASSERT_TRUE(Intact(taken, sizeof(Poinz)));
            for (const Taken& taken : again)
                ASSERT_TRUE(Intact(taken, sizeof(Poinz)));
            if (test.roomReused) {
                EXPECT_LE(pool.BlockCount(), held);
            }
            for (const Taken& taken : others)
                pool.GiveBack(taken.room);
            for (const Taken& taken : again)
                pool.GiveBack(taken.room);
            EXPECT_LE(pool.BlockCount(), 1u) << "a block was never given back";
            EXPECT_EQ(RecordPool::AllBlockCount(), othersBlocks + pool.BlockCount());
        }
        if (!test.otherEvery) {  // blocks of its own go back whole either way
            EXPECT_EQ(blocksAfter[1], blocksAfter[0]);
            EXPECT_EQ(blocksAfter[2], blocksAfter[0]);
        }
    }
#endif
}

template <std::size_t Size>
struct Bytes {
    unsigned char bytes[Size];
};

// A record zeroed store by store is the record value-initialisation gives,
// padding and all, whatever the room held before.
template <typename Record>
void ExpectZeroedAsValueInitialised()
{
    alignas(Record) unsigned char room[sizeof(Record)];
    alignas(Record) unsigned char plain[sizeof(Record)];
    std::memset(room, 0xA5, sizeof room);
    std::memset(plain, 0x5A, sizeof plain);
    ZeroRecord(::new (room) Record);
    ::new (plain) Record();
    EXPECT_EQ(std::memcmp(room, plain, sizeof(Record)), 0) << sizeof(Record);
}

TEST(RecordPoolTest, RecordsZeroedStoreByStoreAreValueInitialised)
{
    ExpectZeroedAsValueInitialised<Objex>();
    ExpectZeroedAsValueInitialised<Poinz>();
    ExpectZeroedAsValueInitialised<TrimRecord>();
    ExpectZeroedAsValueInitialised<AttachmentRecord>();
    ExpectZeroedAsValueInitialised<Bytes<16>>();
    ExpectZeroedAsValueInitialised<Bytes<17>>();
    ExpectZeroedAsValueInitialised<Bytes<40>>();
    ExpectZeroedAsValueInitialised<Bytes<392>>();
}

// Records lent are handed out first, in the order of their links, then the
// pool's own room; the ones not taken go back when the loan ends, and a
// second loan is refused while one is open.
TEST(RecordPoolTest, ALoanHandsOutTheLentRecordsInTheirOrderFirst)
{
    constexpr std::size_t kLink = 24;  // where each lent record keeps the next
    RecordPool pool(sizeof(Poinz));
    const auto linkOf = [&](void* record) -> void*& {
        return *reinterpret_cast<void**>(static_cast<char*>(record) + kLink);
    };
    for (const std::size_t taken : {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{6}}) {
        SCOPED_TRACE(taken);
        std::vector<void*> live;
        for (int i = 0; i < 6; ++i)
            live.push_back(pool.Take());
        // A chain of four, not in the order they were taken.
        const std::vector<void*> chain{live[4], live[1], live[5], live[2]};
        for (std::size_t i = 0; i < chain.size(); ++i)
            linkOf(chain[i]) = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        ASSERT_TRUE(pool.Lend(chain.front(), kLink));
        EXPECT_TRUE(pool.Lending());
        EXPECT_FALSE(pool.Lend(live[0], kLink));
        std::vector<void*> got;
        for (std::size_t i = 0; i < taken; ++i)
            got.push_back(pool.Take());
        for (std::size_t i = 0; i < taken; ++i) {
            if (i < chain.size())
                EXPECT_EQ(got[i], chain[i]);
            else
                EXPECT_TRUE(std::find(live.begin(), live.end(), got[i]) == live.end());
        }
        pool.EndLoan();
        EXPECT_FALSE(pool.Lending());
        // What was not taken is the pool's again: given back in chain order,
        // so taken again last one first.
        std::vector<void*> again;
        for (std::size_t i = taken; i < chain.size(); ++i) {
            again.push_back(pool.Take());
#if !defined(__SANITIZE_ADDRESS__)
            EXPECT_EQ(again.back(), chain[chain.size() - 1 - (i - taken)]);
#endif
        }
        for (void* record : got)
            pool.GiveBack(record);
        for (void* record : again)
            pool.GiveBack(record);
        for (void* record : {live[0], live[3]})
            pool.GiveBack(record);
        EXPECT_LE(pool.BlockCount(), 1u);
    }
}

class RecordPoolModelTest : public EditTest {};

// Every byte of two points alike but their links and owners.
bool SameBytesButLinks(const Poinz* a, const Poinz* b)
{
    unsigned char bytes[2][sizeof(Poinz)];
    std::memcpy(bytes[0], a, sizeof(Poinz));
    std::memcpy(bytes[1], b, sizeof(Poinz));
    for (auto& record : bytes)
        for (const std::size_t at : {offsetof(Poinz, prev), offsetof(Poinz, next), offsetof(Poinz, owner)})
            std::memset(record + at, 0, sizeof(void*));
    return std::memcmp(bytes[0], bytes[1], sizeof(Poinz)) == 0;
}

// Points made while an object's points are on loan are made in their room,
// in the object's order, and are the points made anywhere else: same fields,
// same identifiers. The object is left without points; what the loan did not
// use goes back, and a wall's points (owners of trim records) are not lent.
TEST_F(RecordPoolModelTest, PointsMadeInLentRoomAreThePointsMadeElsewhere)
{
    const auto make = [](Objex* owner, int i) {
        const float f = static_cast<float>(i);
        return CreatePoint(static_cast<int16_t>(i % 3), 1, 0, f, -f, 0.5f, 10 * f, 0, -3 * f, 0, 1, f, 0, 0, 2, owner);
    };
    for (const int made : {0, 3, 5, 8}) {
        SCOPED_TRACE(made);
        const std::size_t blocks = PointPool().BlockCount();
        Objex* old = Make(kClosedPolygonObj, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 2}}, true);
        std::vector<Poinz*> room;
        for (Poinz* p = old->firstPoint; p; p = p->next) {
            p->leftTextureID = 77;  // nothing of the old values may stay
            p->lengthAlongRing = 9.0f;
            room.push_back(p);
        }
        Objex* fresh = Make(kClosedPolygonObj, {}, true);
        Objex* plain = Make(kClosedPolygonObj, {}, true);
        const uint32_t firstID = doc->itsDocState->nextPointID;
        {
            PointRoomLoan loan(old);
            EXPECT_EQ(old->firstPoint, nullptr);
            EXPECT_EQ(old->pointCount, 0);
            DeleteObj(old);
            for (int i = 0; i < made; ++i) {
                Poinz* p = make(fresh, i);
                if (static_cast<std::size_t>(i) < room.size()) {
                    EXPECT_EQ(p, room[static_cast<std::size_t>(i)]);
                }
                AppendPointToObject(p, fresh);
            }
        }
        EXPECT_FALSE(PointPool().Lending());
        doc->itsDocState->nextPointID = firstID;
        for (int i = 0; i < made; ++i)
            AppendPointToObject(make(plain, i), plain);
        ASSERT_EQ(fresh->pointCount, plain->pointCount);
        for (const Poinz *a = fresh->firstPoint, *b = plain->firstPoint; a && b; a = a->next, b = b->next) {
            EXPECT_EQ(a->owner, fresh);
            EXPECT_EQ(a->pointID, b->pointID);
            EXPECT_TRUE(SameBytesButLinks(a, b));
        }
        DeleteObj(fresh);
        DeleteObj(plain);
        EXPECT_LE(PointPool().BlockCount(), blocks + 1);
    }
    Objex* wall = Wall({0, 5, 10});
    Poinz* first = wall->firstPoint;
    {
        PointRoomLoan loan(wall);
        EXPECT_FALSE(PointPool().Lending());
        EXPECT_EQ(wall->firstPoint, first);
    }
    DeleteObj(wall);
}

// A closed design keeps no memory: deleting a layer's objects gives every
// point and object block back (but the one records are taken from), wall
// trims, door records, texts' fonts and children included; so does freeing
// the document's design whole, which leaves the records' links as they were,
// and so does freeing it from its walk.
TEST_F(RecordPoolModelTest, DeletingADesignReleasesItsBlocks)
{
    enum Freed { kLayer, kWhole, kWalked };
    std::vector<std::size_t> heldAfter[3];
    for (const Freed freed : {kLayer, kWhole, kWalked}) {
        SCOPED_TRACE(freed == kWalked ? "design freed from its walk"
                     : freed == kWhole ? "design freed whole"
                                       : "layer's objects deleted");
        const std::size_t points = PointPool().BlockCount();
        const std::size_t objects = ObjectPool().BlockCount();
        const std::size_t trims = TrimRecordPool().BlockCount();
        const std::size_t doors = AttachmentRecordPool().BlockCount();
        const std::size_t fonts = FontRecordPool().BlockCount();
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
            Objex* text = Child(outline, kStandardTextObj);
            text->typeData = std::strcpy(new char[5], "Hall");
            text->optionValue = reinterpret_cast<intptr_t>(new (std::nothrow) LOGFONT());
            if (i % 100 == 0)  // a list beside the children
                outline->firstCompanion = Loose(kLineObj, {{x, 1, 0}, {x, 1, 2}});
        }
#if !defined(__SANITIZE_ADDRESS__)
        // 1,800 trim records: more than one block, whichever way they were made;
        // 2,100 door and window records and 3,000 texts' fonts too.
        EXPECT_GT(TrimRecordPool().BlockCount(), trims + 1);
        EXPECT_GT(AttachmentRecordPool().BlockCount(), doors + 1);
        EXPECT_GT(FontRecordPool().BlockCount(), fonts + 1);
#endif
        // A point freed alone goes back to its block too.
        Objex* fifth = Objects(doc->itsCurLayer)[5];
        Poinz* alone = PointAt(fifth, 2);
        UnlinkPoint(fifth, alone);
        DisposePoint(alone);
        if (freed == kWalked) {
            ScopedGlobal<std::size_t> from(gDisposeWalkFromBlocks, 0);
            DesignDisposeWalk walk(*doc);
            ASSERT_TRUE(walk.Started());
            EXPECT_TRUE(DeleteDesignObjects(doc, walk));
        } else if (freed == kWhole) {
            DeleteDesignObjects(doc);
        } else {
            DeleteLayerObjects(doc->itsCurLayer);
        }
        EXPECT_EQ(doc->itsCurLayer->firstObject, nullptr);
        EXPECT_LE(PointPool().BlockCount(), points + 1);
        EXPECT_LE(ObjectPool().BlockCount(), objects + 1);
        EXPECT_LE(TrimRecordPool().BlockCount(), trims + 1);
        EXPECT_LE(AttachmentRecordPool().BlockCount(), doors + 1);
        EXPECT_LE(FontRecordPool().BlockCount(), fonts + 1);
        heldAfter[freed] = {PointPool().BlockCount(), ObjectPool().BlockCount(), TrimRecordPool().BlockCount(),
                            AttachmentRecordPool().BlockCount(), FontRecordPool().BlockCount(),
                            RecordPool::AllBlockCount()};
    }
    // A record the walk missed would keep its block.
    EXPECT_EQ(heldAfter[kWalked], heldAfter[kWhole]);
}

}  // namespace
