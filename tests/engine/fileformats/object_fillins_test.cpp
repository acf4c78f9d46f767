/*
 * Checks what an object gets when its record comes from an older version, and which objects are
 * refused. ThroughVersion writes an object with distinct values at a chosen version and reads it
 * back at the same version, so each difference is the work of the reader's fill-ins. The tests sit
 * on both sides of each version boundary, kind by kind. The last ones cover objects that are
 * dropped and the rebuild call that each kind makes to the shell.
 */
#include "engine/fileformats/object_fillins.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/deleting.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// Full white in all channels marks a colour slot as unset.
const RGBColor kUnset{65535, 65535, 65535};

class ObjectFillInsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        document = NewDocument();
        layer = document->itsLayers->next;  // a floor above the first
        // This height turns up as a filled-in value: 120 is what old stairs get in param5 and what
        // a wall that is too low gets in param1.
        layer->height = 120.0f;
    }
    void TearDown() override
    {
        DeleteDocumentObjects(document);
        EngineTest::TearDown();
    }

    // An object of the kind with distinct slots, written at the version and read back at it.
    Objex* ThroughVersion(int16_t type, int32_t version, const std::function<void(Objex*)>& prepare = {})
    {
        // The values differ from slot to slot (22, 33, 44, 55 and so on), so a result tells which
        // slot it was copied from. The optional prepare step runs last and can override them.
        Objex* o = MakeObject(type, layer);
        o->textureID2 = 22;
        o->textureID3 = 33;
        o->textureID4 = 44;
        o->textureID5 = 55;
        o->color2 = Rgb(2, 2, 2);
        o->color3 = Rgb(3, 3, 3);
        o->color4 = Rgb(4, 4, 4);
        o->color5 = Rgb(5, 5, 5);
        o->textureScale2 = {20, 20};
        o->textureScale3 = {30, 30};
        o->textureScale4 = {40, 40};
        o->textureScale5 = {50, 50};
        o->penStyle = 3;
        o->fillPattern = 2;
        o->param1 = 50.0f;
        o->param2 = 10.0f;
        o->param5 = 7.0f;
        o->baseElevation = 12.0f;
        if (prepare)
            prepare(o);
        const Bytes bytes = WriteWith(version, [o] { WriteAnObject(o); });
        // The original goes before the read, so the layer afterwards holds nothing but the object
        // that was read.
        DeleteObj(o);
        // The first two bytes are the record's tag, which ReadAnObject expects to be already
        // consumed.
        SetInput(Bytes(bytes.begin() + 2, bytes.end()), version);
        Objex* read = ReadAnObject(layer, true);
        // Dropping an object is not a stream error: the result is null, but the stream must still
        // be good.
        EXPECT_FALSE(StreamReadFailed());
        return read;
    }

    DocumentModel* document = nullptr;
    Layer* layer = nullptr;
};

// At 10750 the document's settings replace the stored parameters; at 10800 the stored ones are
// kept.
TEST_F(ObjectFillInsTest, FencesBefore10800TakeTheFenceToolValues)
{
    DocState* s = document->itsDocState;
    s->setting289 = 1.0f;
    s->setting290 = 2.0f;
    s->setting291 = 3.0f;
    s->setting292 = 4.0f;
    s->setting293 = 5.0f;
    Objex* old = ThroughVersion(kFenceObj, 10750);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->param1, 1.0f);
    EXPECT_EQ(old->param2, 2.0f);
    // The settings are taken crosswise here: param3 comes from setting292 and param4 from
    // setting291.
    EXPECT_EQ(old->param3, 4.0f);
    EXPECT_EQ(old->param4, 3.0f);
    EXPECT_EQ(old->param5, 5.0f);
    EXPECT_EQ(old->textureID2, 850);
    EXPECT_EQ(old->textureID3, 850);
    EXPECT_EQ(old->textureID4, 2200);
    EXPECT_TRUE(old->color4 == kUnset);
    EXPECT_EQ(old->textureScale3.x, 100);
    Objex* current = ThroughVersion(kFenceObj, 10800);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->param1, 50.0f);
    EXPECT_EQ(current->textureID2, 22);
    // One rebuild for each of the two reads.
    EXPECT_EQ(shell.CountCalls("UpdateFenceObject"), 2);
}

// Each case holds the values expected at one version. Slots 4 and 5 copy slot 2 before 11200, the
// pen style is kept from 10900 on, and only 10351 takes the layer height for param5.
TEST_F(ObjectFillInsTest, StairsByVersion)
{
    struct Case {
        int32_t version;
        int16_t penStyle;
        float param5;
        int32_t slot4;
    };
    for (const Case& c : {Case{10351, 0, 120.0f, 22}, Case{10800, 0, 7.0f, 22}, Case{10900, 3, 7.0f, 22},
                          Case{11200, 3, 7.0f, 44}}) {
        Objex* o = ThroughVersion(kStaircaseObj, c.version);
        ASSERT_NE(o, nullptr) << c.version;
        EXPECT_EQ(o->penStyle, c.penStyle) << c.version;
        // The fill pattern is kept or cleared together with the pen style.
        EXPECT_EQ(o->fillPattern, c.penStyle ? 2 : 0) << c.version;
        if (c.version >= 10400)
            EXPECT_EQ(o->param5, c.param5) << c.version;
        else
            EXPECT_EQ(o->param5, c.param5) << c.version;
        EXPECT_EQ(o->textureID4, c.slot4) << c.version;
        EXPECT_EQ(o->textureID5, c.version < 11200 ? 22 : 55) << c.version;
        if (c.version < 11200 && c.version >= 10450) {
            EXPECT_TRUE(o->color5 == Rgb(2, 2, 2));
            EXPECT_EQ(o->textureScale4.x, 20);
        }
    }
}

// The object's 12 units of elevation move into each segment, flagged by 0x20, and the object
// itself drops to 0, so the height is not counted twice. At 11200 the elevation stays on the
// object.
TEST_F(ObjectFillInsTest, RailingsBefore11200MoveTheirElevationIntoTheSegments)
{
    Objex* o = ThroughVersion(kRailingObj, 10900);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->baseElevation, 0.0f);
    EXPECT_EQ(o->textureID3, 22);
    EXPECT_EQ(o->textureID5, 22);
    for (Poinz* p = o->firstPoint; p; p = p->next) {
        EXPECT_EQ(p->segmentBaseElevation, 12.0f);
        EXPECT_EQ(p->segmentFlags & 0x20, 0x20);
    }
    Objex* at11000 = ThroughVersion(kRailingObj, 11000);
    ASSERT_NE(at11000, nullptr);
    // At 11000 the flag is no longer added, although slots and elevation are only left alone at
    // 11200.
    EXPECT_EQ(at11000->firstPoint->segmentFlags & 0x20, 0);
    Objex* current = ThroughVersion(kRailingObj, 11200);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->baseElevation, 12.0f);
    EXPECT_EQ(current->textureID3, 33);
}

// Point 1 carries the curve flag 0x2. Reading adds 0x20 to it and to the point after it, which
// gives 0, 0x22, 0x20, 0.
TEST_F(ObjectFillInsTest, DecksBefore11000MarkTheSegmentsBesideConvertedCurves)
{
    Objex* o = ThroughVersion(kDeckObj, 10900, [](Objex* deck) { PointAt(deck, 1)->segmentFlags = 0x2; });
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->textureID4, 33);
    EXPECT_EQ(o->textureID5, 33);
    const int expected[4] = {0, 0x22, 0x20, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PointAt(o, i)->segmentFlags, expected[i]) << i;
}

// Reading at 10701 empties a slot (slot 2 for roofs, slot 4 for panels), while 10750 is the first
// version whose stored slot survives.
TEST_F(ObjectFillInsTest, RoofsAndPanelsBefore10750)
{
    Objex* roof = ThroughVersion(kRoofObj, 10701);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->textureID2, 0);
    EXPECT_TRUE(roof->color2 == kUnset);
    EXPECT_EQ(roof->textureScale2.x, 100);
    Objex* panel = ThroughVersion(kRoofPanelObj, 10701);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->textureID4, 0);
    EXPECT_TRUE(panel->color4 == kUnset);
    Objex* kept = ThroughVersion(kRoofObj, 10750);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->textureID2, 22);
}

TEST_F(ObjectFillInsTest, Walls)
{
    // Texture scales of 7 on the object and on a point both have to be replaced by 100 at this
    // version.
    Objex* at10410 = ThroughVersion(kWallObj, 10410, [](Objex* wall) {
        wall->textureScale1 = {7, 7};
        wall->firstPoint->leftTextureScale = {7, 7};
    });
    ASSERT_NE(at10410, nullptr);
    EXPECT_EQ(at10410->textureID5, 850);
    EXPECT_TRUE(at10410->color5 == kUnset);
    EXPECT_EQ(at10410->textureScale1.x, 100);
    EXPECT_EQ(at10410->firstPoint->leftTextureScale.x, 100);

    // These corrections are not tied to old versions: even at 11200 a height of 0.3 becomes the
    // layer's 120 and a param2 of 5 is raised to 16.
    Objex* low = ThroughVersion(kWallObj, 11200, [](Objex* wall) {
        wall->param1 = 0.3f;
        wall->param2 = 5.0f;
    });
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->param1, 120.0f);
    EXPECT_EQ(low->param2, 16.0f);
}

// Pairs of cases mark the limits: a plant with texture 14050 is dropped at 10750 but kept at
// 10800, and 14049 is kept at both sides of that rule. Two points are too few for a floor but
// enough for a line.
TEST_F(ObjectFillInsTest, ObjectsThatCannotStandAreDropped)
{
    struct Case {
        std::string what;
        int16_t type;
        int32_t version;
        std::function<void(Objex*)> prepare;
        bool kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"slope arrow", kRoofArrowObj, 11200, {}, false},
        {"stale plant", kPlantObj, 10750, [](Objex* o) { o->firstPoint->leftTextureID = 14050; }, false},
        {"plant of 10800", kPlantObj, 10800, [](Objex* o) { o->firstPoint->leftTextureID = 14050; }, true},
        {"plant in range", kPlantObj, 10750, [](Objex* o) { o->firstPoint->leftTextureID = 14049; }, true},
        {"far point", kRectangleObj, 11200, [](Objex* o) { o->firstPoint->position.x = 2e6f; }, false},
        {"nan point", kRectangleObj, 11200, [nan](Objex* o) { o->firstPoint->position.z = nan; }, false},
        {"two-point floor", kFloorObj, 11200, [](Objex* o) {
             // Points are removed from the end with pointCount kept in step. More than two remain
             // at each turn, so last->prev exists.
             while (CountPoints(o) > 2) {
                 Poinz* last = LastPoint(o);
                 last->prev->next = nullptr;
                 DisposePoint(last);
                 o->pointCount--;
             }
         }, false},
        {"two-point line", kLineObj, 11200, [](Objex* o) {
             while (CountPoints(o) > 2) {
                 Poinz* last = LastPoint(o);
                 last->prev->next = nullptr;
                 DisposePoint(last);
                 o->pointCount--;
             }
         }, true},
    };
    for (const Case& c : cases) {
        Objex* o = ThroughVersion(c.type, c.version, c.prepare);
        EXPECT_EQ(o != nullptr, c.kept) << c.what;
        EXPECT_EQ(CountObjects(layer), c.kept ? 1 : 0) << c.what;
        // Empties the layer so that the next case counts only its own object.
        DeleteDocumentObjects(document);
    }
}

// Each kind must ask the shell exactly once for its rebuild, even at the current version where
// nothing is filled in.
TEST_F(ObjectFillInsTest, EveryRebuildGoesThroughTheShell)
{
    struct Case {
        int16_t type;
        const char* call;
    };
    for (const Case& c : {Case{kFloorObj, "Update3DFloorSkirting"}, Case{kFloorCutoutObj, "Update3DFloorSkirting"},
                          Case{kCabinetPieceObj, "Update3DFloorSkirting"}, Case{kRoofObj, "Update3DRoof"},
                          Case{kPathwayObj, "Update3DPath"}, Case{kEdgingObj, "UpdateEdgingObject"},
                          Case{kPlantObj, "GetPlantBounds"}, Case{kStaircaseObj, "UpdateStairObject"},
                          Case{kRailingObj, "UpdateRailObject"}, Case{kDeckObj, "Update3DDeck"},
                          Case{kRoofPanelObj, "Update3DRoofPanel"}, Case{kPhotoObj, "Update3DPhoto"},
                          Case{kExcavationObj, "Update3DTopoCutoutDepthObject"}, Case{kCeilingObj, "Update3DCeiling"}}) {
        // Forgets the calls of the kind before, three of which share the same call.
        shell.Clear();
        ASSERT_NE(ThroughVersion(c.type, 11200), nullptr) << c.type;
        EXPECT_EQ(shell.CountCalls(c.call), 1) << c.type;
    }
}

}  // namespace
