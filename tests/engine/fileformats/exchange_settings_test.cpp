/*
 * Pins down the byte layout of the settings, saved views and palettes sections by writing them to
 * a memory stream and reading them back. Most tests follow one path: fill the document, choose a
 * format version, write, check sizes and offsets, feed the bytes to the reader and compare the
 * fields. Other tests patch, cut or hand-build the bytes to show what a reader accepts, limits or
 * refuses. The version, the stream buffers and the second font are globals, so a test has to set
 * them before the call that uses them.
 */
#include "engine/fileformats/exchange_settings.h"

#include "engine/model/document_lists.h"
#include "engine/model/palettes.h"
#include "engine/model/render_flags.h"
#include "engine/model/text_font.h"
#include "tests/engine/fileformats/exchange_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace exchange_test;

class ExchangeSettingsTest : public ExchangeTest {
protected:
    // Gives the bytes of the fixture document's settings as one format version lays them out. The
    // version has to be set before the writer runs because it decides which rows appear. The
    // result is a copy, so a later write does not change it.
    Bytes WriteFields(int32_t version)
    {
        sWriteVersion = version;
        BeginStreamWrite();
        WritePlugInSettingsFields(document->itsDocState);
        return Written();
    }
};

TEST_F(ExchangeSettingsTest, EachVersionHasItsRowsInOrder)
{
    DocState* s = document->itsDocState;
    s->penWidth = 3;
    s->setting291 = 1.0f;
    s->setting292 = 2.0f;
    s->setting328 = 28.0f;
    s->setting329 = 29.0f;
    s->setting330 = 7;
    // Rows of all versions are 795 bytes with both face names "Arial" and no
    // trace image; 8000, 9000, 11000 and 12000 each add their rows.
    const struct {
        int32_t version;
        std::size_t size;
    } cases[] = {{5000, 795}, {7500, 795}, {8000, 838}, {9000, 909}, {10000, 909}, {11000, 921}, {12000, 956}};
    // Each size is the previous one plus the rows that version adds: 795 + 43 = 838, + 71 = 909, +
    // 12 = 921, + 35 = 956. 7500 and 10000 are in the table to show that they add no bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes bytes = WriteFields(c.version);
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(FloatAt(bytes, 20), 3.0f);  // the pen width travels as a float
        if (c.version >= 9000) {
            // 838 is the whole length at 8000, so the rows of 9000 start there and these floats
            // lie at 846 and 850. Later versions append behind them, which keeps the offsets good
            // for 11000 and 12000 too.
            EXPECT_EQ(FloatAt(bytes, 838 + 8), 2.0f);  // 292 before 291
            EXPECT_EQ(FloatAt(bytes, 838 + 12), 1.0f);
        }
        if (c.version == 12000) {
            // Counted from the end, the last nine bytes are two floats and one byte: at 12000 they
            // start at 947, 951 and 955.
            EXPECT_EQ(FloatAt(bytes, c.size - 9), 29.0f);  // 329 before 328
            EXPECT_EQ(FloatAt(bytes, c.size - 5), 28.0f);
            EXPECT_EQ(bytes.back(), 7);
        }
    }
}

TEST_F(ExchangeSettingsTest, FieldsReadBackAndLaterRowsKeepTheirDefaults)
{
    DocState* s = document->itsDocState;
    s->showGrid = 1;
    s->gridSpacing = {12.5f, 24.0f};
    s->lotBounds = {1, 2, 3, 4};
    s->floorPlanColor = {1, 2, 3};
    s->textFont.lfHeight = -40;
    std::strcpy(s->textFont.lfFaceName, "Helvetica");
    s->customColorTable[5] = 0x00332211;
    std::strcpy(s->traceImagePath, "/plans/trace.png");
    s->nextObjectID = 4711;
    s->nextPointID = 815;
    s->sunAzimuth = 123.0f;
    s->wireFrameColor = {9, 8, 7};
    s->liveViewDefault2 = 5.5f;
    gTextFontInfo.lfWeight = 700;

    // A fresh record supplies the expected defaults, so the test need not repeat their numbers.
    // The source record is disposed before the copy is used, so compare plain values from the copy
    // and follow no pointer in it.
    const DocState defaults = [] {
        DocState* d = CreateDocState();
        DocState copy = *d;
        DisposeDocState(d);
        return copy;
    }();
    // One version is taken from each side of the steps tested below: 5000 has none of the later
    // rows, 8000 brings the sun azimuth, 11000 the wire frame colour and 12000 the second live
    // view default.
    for (int32_t version : {5000, 8000, 11000, 12000}) {
        SCOPED_TRACE(version);
        const Bytes bytes = WriteFields(version);
        Feed(bytes);
        sInputVersion = version;
        // Cleared after the write and before the read, so a 700 found later can come just from the
        // stream. The reader puts 700 back, and both the rewrite below and the next pass depend on
        // that.
        gTextFontInfo.lfWeight = 0;
        DocState* read = CreateDocState();
        ASSERT_TRUE(ReadPlugInSettingsFields(read));
        EXPECT_EQ(GetMark(), bytes.size());
        EXPECT_EQ(read->showGrid, 1);
        EXPECT_EQ(read->gridSpacing.floatV, 24.0f);
        EXPECT_EQ(read->lotBounds.floatRight, 4.0f);
        EXPECT_EQ(read->floorPlanColor, (RGBColor{1, 2, 3}));
        EXPECT_EQ(read->textFont.lfHeight, -40);
        EXPECT_STREQ(read->textFont.lfFaceName, "Helvetica");
        EXPECT_EQ(gTextFontInfo.lfWeight, 700);  // the second font goes to the application
        EXPECT_EQ(read->customColorTable[5], 0x00332211);
        EXPECT_STREQ(read->traceImagePath, "/plans/trace.png");
        EXPECT_EQ(read->nextObjectID, 4711u);
        EXPECT_EQ(read->nextPointID, 815u);
        EXPECT_EQ(read->sunAzimuth, version >= 8000 ? 123.0f : defaults.sunAzimuth);
        EXPECT_EQ(read->wireFrameColor, (version >= 11000 ? RGBColor{9, 8, 7} : defaults.wireFrameColor));
        EXPECT_EQ(read->liveViewDefault2, version >= 12000 ? 5.5f : defaults.liveViewDefault2);
        // Written again, the record gives the same bytes.
        sWriteVersion = version;
        BeginStreamWrite();
        // This holds for old versions too, although the record read has defaults in its later
        // rows: a 5000 write leaves those rows out, so the differing values never reach the bytes.
        WritePlugInSettingsFields(read);
        EXPECT_EQ(Written(), bytes);
        DisposeDocState(read);
    }
}

TEST_F(ExchangeSettingsTest, PenWidthIsRoundedAndColourTableBytesAreMasked)
{
    Bytes bytes = WriteFields(9000);
    // 2.6 tells rounding from truncation: rounding gives 3, cutting off the fraction would give 2.
    const float width = 2.6f;
    std::memcpy(&bytes[20], &width, 4);
    // Entry 0 of the colour table: rows 2 to 25 take 236 bytes at 9000.
    const std::size_t table = 236;
    // Confirms that offset 236 really is the first table entry before it is patched. If a row is
    // added or resized ahead of the table, the test stops here instead of corrupting another
    // field.
    ASSERT_EQ(ShortAt(bytes, table), document->itsDocState->customColorTable[0] & 0xFF);
    bytes[table] = 0x34;
    bytes[table + 1] = 0x12;  // a short of 0x1234: only its low byte counts
    Feed(bytes);
    sInputVersion = 9000;
    DocState* read = CreateDocState();
    ASSERT_TRUE(ReadPlugInSettingsFields(read));
    EXPECT_EQ(read->penWidth, 3);
    EXPECT_EQ(read->customColorTable[0] & 0xFF, 0x34);
    DisposeDocState(read);
}

TEST_F(ExchangeSettingsTest, LotTextureFollowsTheVersionAndThePalette)
{
    DocState* s = document->itsDocState;
    PaletteList* entry = GetPaletteEntryFromRefID(3);
    ASSERT_NE(entry, nullptr);
    entry->kind = kPaletteEntryTexture;
    entry->textureID = 1158;
    entry->textureScale = {150, 50};
    // The ID -1003 refers to palette entry 3, set up above as texture 1158. The near-black lot
    // colour differs from the white expected after the write, so the refresh from the palette is
    // visible.
    s->lotTextureID = -1003;
    s->lotColor = {1, 1, 1};
    // Lot texture: after rows 2 to 21 (206 bytes at 9000).
    const Bytes at9000 = WriteFields(9000);
    EXPECT_EQ(LongAt(at9000, 206), 1158);  // resolved before 10000
    EXPECT_EQ(s->lotColor, (RGBColor{65535, 65535, 65535}));  // refreshed in the document
    EXPECT_EQ(s->lotTextureScale.x, 150);
    // The first write left the reference in the document untouched, which is why the same state
    // can now be written with -1003 intact.
    const Bytes at10000 = WriteFields(10000);
    EXPECT_EQ(LongAt(at10000, 206), -1003);  // kept from 10000 on
}

TEST_F(ExchangeSettingsTest, ASectionWithoutItsTagLeavesEveryDefault)
{
    document->itsDocState->showGrid = 1;
    document->itsDocState->nextObjectID = 999;
    Bytes bytes;
    PutShort(&bytes, kExTagLayer);
    PutShort(&bytes, 1234);
    Feed(bytes);
    sInputVersion = 12000;
    // A foreign tag counts as an absent section, not as damage: the call succeeds, the document
    // gets default settings in place of 999, and the reader takes just the two tag bytes.
    EXPECT_TRUE(DoReadPlugInDocState());
    EXPECT_NE(document->itsDocState->nextObjectID, 999u);
    EXPECT_EQ(GetMark(), 2u);  // the object section goes on after that tag
    EXPECT_EQ(ReadExchangeTag(), std::optional<int16_t>(1234));
}

TEST_F(ExchangeSettingsTest, DamagedSectionsFailCleanly)
{
    sWriteVersion = 12000;
    BeginStreamWrite();
    DoWritePlugInDocState();
    const Bytes whole = Written();
    // Every cut of the section is refused without reading past its end.
    for (std::size_t cut = 3; cut < whole.size(); cut += 7) {
        // Cuts start at 3 bytes, so the two-byte tag is whole and the section has begun; a shorter
        // input would test the tag and not the fields. Steps of 7 make the cuts fall at varied
        // places within the rows.
        Feed(Bytes(whole.begin(), whole.begin() + cut));
        sInputVersion = 12000;
        EXPECT_FALSE(DoReadPlugInDocState()) << cut;
    }
    Feed(whole);
    sInputVersion = 12000;
    EXPECT_TRUE(DoReadPlugInDocState());
    EXPECT_EQ(ExchangeBytesRemaining(), 0u);
}

// ---- saved views ----

TEST_F(ExchangeSettingsTest, SavedViewsTravelFromVersion10000)
{
    document->itsDocState->liveViewDefault1 = 31;
    for (int32_t version : {11000, 12000}) {
        SCOPED_TRACE(version);
        // The previous pass leaves the view it read in the document. Without this the second pass
        // would write two views and miss the expected size.
        DeleteLiveViewsList();
        LiveViewsList* view = AddLiveViewsListEntry();
        std::strcpy(view->name, "Porch");
        view->renderStyle = 4;
        view->setting317 = 5;
        view->setting190 = 6;
        view->setting328 = 11.0f;
        view->setting329 = 12.0f;
        view->liveViewDefault1 = 77;
        sWriteVersion = version;
        BeginStreamWrite();
        DoWritePlugInLiveViews();
        const Bytes bytes = Written();
        // One view takes a 4-byte count, 91 fixed bytes and the 5 letters of the name, 100 in all;
        // the rows of 12000 bring it to 121.
        ASSERT_EQ(bytes.size(), 4 + 91 + 5u + (version >= 12000 ? 21 : 0));
        EXPECT_EQ(LongAt(bytes, 0), 1);
        // Field 20 comes before fields 18 and 19.
        const std::size_t fields20 = 4 + 4 + 5 + 3 + 36 + 16;
        // The sum above is 68. The render style is a short there, the next field a single byte at
        // 70, and the last a short at 71.
        EXPECT_EQ(ShortAt(bytes, fields20), 4);
        EXPECT_EQ(bytes[fields20 + 2], 5);
        EXPECT_EQ(ShortAt(bytes, fields20 + 3), 6);

        // Data before 12000 has no value for this flag, so the reader takes the application's
        // current one. Likewise the live view default falls back to the document's 31, while
        // settings 328 and 329 fall back to 270 and 2400.
        gTexturedWire = 1;
        Feed(bytes);
        sInputVersion = version;
        ASSERT_TRUE(DoReadPlugInLiveViews());
        ASSERT_EQ(CountLiveViewsList(), 1);
        const LiveViewsList* read = document->itsLiveViews;
        EXPECT_STREQ(read->name, "Porch");
        EXPECT_EQ(read->setting190, 6);
        EXPECT_EQ(read->setting328, version >= 12000 ? 11.0f : 270.0f);
        EXPECT_EQ(read->setting329, version >= 12000 ? 12.0f : 2400.0f);
        EXPECT_EQ(read->liveViewDefault1, version >= 12000 ? 77 : 31);
        if (version < 12000) {
            EXPECT_EQ(read->texturedWire, 1);
        }
    }
}

TEST_F(ExchangeSettingsTest, NoSavedViewsWritesZeroAndKeepsTheReadersViews)
{
    sWriteVersion = 10000;
    BeginStreamWrite();
    DoWritePlugInLiveViews();
    EXPECT_EQ(Written(), (Bytes{0, 0, 0, 0}));
    AddLiveViewsListEntry();
    // No new write has begun, so the stream still holds the four zero bytes. A count of zero
    // leaves the existing list alone, and the view added above survives.
    Feed(Written());
    sInputVersion = 10000;
    EXPECT_TRUE(DoReadPlugInLiveViews());
    EXPECT_EQ(CountLiveViewsList(), 1);
}

// ---- palettes ----

TEST_F(ExchangeSettingsTest, PalettesRoundTrip)
{
    DocPaletteList* palette = GetActiveDocPaletteList();
    ASSERT_NE(palette, nullptr);
    std::strcpy(palette->name, "Brick House");
    std::strcpy(palette->sectionNames[0], "Wood");
    palette->sectionCollapsed[2] = 1;
    PaletteList* entry = palette->firstEntry->next;
    entry->kind = kPaletteEntryColor;
    entry->color = {200, 100, 50};
    SetPaletteEntryText(&entry->label, "Red oak");
    DocPaletteList* second = AddNewDocPaletteList();
    std::strcpy(second->name, "Spare");

    sWriteVersion = 12000;
    BeginStreamWrite();
    DoWritePlugInPalettes();
    const Bytes bytes = Written();
    EXPECT_EQ(LongAt(bytes, 0), 2);
    EXPECT_EQ(LongAt(bytes, bytes.size() - 4), kExPalettesEnd);

    // Emptying the document first ensures that every palette found below was built from the
    // stream.
    DeleteAllDocPalettes();
    Feed(bytes);
    sInputVersion = 12000;
    ASSERT_TRUE(DoReadPlugInPalettes());
    DocPaletteList* read = GetActiveDocPaletteList();
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "Brick House");
    EXPECT_STREQ(read->sectionNames[0], "Wood");  // replaces "Group 1" whole
    EXPECT_EQ(read->sectionCollapsed[2], 1);
    const PaletteList* readEntry = GetPaletteEntryFromRefID(2);
    ASSERT_NE(readEntry, nullptr);
    EXPECT_EQ(readEntry->kind, kPaletteEntryColor);
    EXPECT_EQ(readEntry->color, (RGBColor{200, 100, 50}));
    EXPECT_STREQ(readEntry->label, "Red oak");
    EXPECT_EQ(readEntry->texturePath, nullptr);
    ASSERT_NE(read->next, nullptr);
    EXPECT_STREQ(read->next->name, "Spare");
    EXPECT_EQ(read->next->active, 0);
}

TEST_F(ExchangeSettingsTest, PaletteRecordsOutsideTheLimitsAreReadSafely)
{
    // One palette with 20 sections (5 too many) and no entries at all.
    Bytes bytes;
    PutLong(&bytes, 1);
    PutLong(&bytes, kExPaletteBegin);
    bytes.push_back(1);
    PutText(&bytes, std::string(300, 'n'));
    PutLong(&bytes, 20);
    for (int i = 0; i < 20; ++i) {
        bytes.push_back(0);
        PutText(&bytes, "S" + std::to_string(i));
    }
    PutLong(&bytes, 0);
    PutLong(&bytes, kExPaletteEnd);
    PutLong(&bytes, kExPalettesEnd);
    Feed(bytes);
    ASSERT_TRUE(DoReadPlugInPalettes());
    // All 20 sections must be consumed even though the last five have no slot; otherwise the entry
    // count and end marks would be read from the wrong place.
    EXPECT_EQ(ExchangeBytesRemaining(), 0u);
    DocPaletteList* read = GetActiveDocPaletteList();
    ASSERT_NE(read, nullptr);
    // The 300-letter name is cut to 127 characters, and index 14 is the last of the 15 sections
    // kept.
    EXPECT_EQ(std::strlen(read->name), 127u);
    EXPECT_STREQ(read->sectionNames[14], "S14");

    // A section count that cannot fit the data is damage.
    Bytes damaged(bytes.begin(), bytes.begin() + 8 + 1 + 4 + 300);
    // The copied part ends right after the name, so this count is followed by no data at all. The
    // reader has to reject it rather than loop or allocate for a million sections.
    PutLong(&damaged, 1000000);
    Feed(damaged);
    EXPECT_FALSE(DoReadPlugInPalettes());
}

}  // namespace
