#include "shell/library/sym_entry.h"

#include "engine/model/doc_state.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

// The payload written by hand, to hold the entry's codec against.
QByteArray ExpectedPayload(const SymEntryInfo& e)
{
    QByteArray out;
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>(value >> (8 * i)));
    };
    put(static_cast<uint16_t>(e.type), 2);
    put(static_cast<uint32_t>(e.refNum), 4);
    put(static_cast<uint32_t>(e.colorIndex), 4);
    put(static_cast<uint32_t>(e.textureID), 4);
    put(static_cast<uint16_t>(e.textureScale.x), 2);
    put(static_cast<uint16_t>(e.textureScale.y), 2);
    put(e.textureColor.red, 2);
    put(e.textureColor.green, 2);
    put(e.textureColor.blue, 2);
    for (const EntryText* t : {&e.objectPreview, &e.objectData, &e.objectInfo, &e.objectDescription}) {
        put(t->has_value() ? static_cast<uint32_t>((*t)->size()) : 0u, 4);
        if (*t)
            out.append((*t)->data(), static_cast<qsizetype>((*t)->size()));
    }
    return out;
}

SymEntryInfo FullEntry()
{
    SymEntryInfo e("/lib/Desk.QPV", "/lib/Desk.QOD", "/lib/Desk.QOB", "Desk (Oak)", -7, 3, kObjectFileEntry);
    e.colorIndex = 0x01020304;
    e.textureScale = {-2, 300};
    e.textureColor = {255, 128, 1};
    return e;
}

void ExpectSameEntry(const SymEntryInfo& a, const SymEntryInfo& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.refNum, b.refNum);
    EXPECT_EQ(a.colorIndex, b.colorIndex);
    EXPECT_EQ(a.textureID, b.textureID);
    EXPECT_EQ(a.textureScale.x, b.textureScale.x);
    EXPECT_EQ(a.textureScale.y, b.textureScale.y);
    EXPECT_EQ(a.textureColor, b.textureColor);
    EXPECT_EQ(a.objectPreview, b.objectPreview);
    EXPECT_EQ(a.objectData, b.objectData);
    EXPECT_EQ(a.objectInfo, b.objectInfo);
    EXPECT_EQ(a.objectDescription, b.objectDescription);
}

}  // namespace

TEST(SymEntryPayload, MatchesTheLayoutAndRoundTrips)
{
    const SymEntryInfo entry = FullEntry();
    const QByteArray payload = entry.encodeSymEntry();
    EXPECT_EQ(payload, ExpectedPayload(entry));
    EXPECT_EQ(payload.size(), 40 + 13 + 13 + 13 + 10);

    const SymEntryDecoding back = SymEntryInfo::decodeSymEntryWithData(payload);
    EXPECT_TRUE(back.whole);
    EXPECT_EQ(back.bytesUsed, payload.size());
    ExpectSameEntry(back.entry, entry);
    ASSERT_TRUE(DecodeWholeSymEntry(payload));
}

TEST(SymEntryPayload, NullAndEmptyTextsAreFourZeroLengthsAndDecodeAsNull)
{
    SymEntryInfo nulls;
    nulls.type = kColorEntry;
    EXPECT_EQ(nulls.encodeSymEntry().size(), 40);

    SymEntryInfo empties("", "", "", "", 1, kTemplateEntry);
    ASSERT_TRUE(empties.objectData.has_value());
    const QByteArray payload = empties.encodeSymEntry();
    EXPECT_EQ(payload.size(), 40);
    const std::optional<SymEntryInfo> back = DecodeWholeSymEntry(payload);
    ASSERT_TRUE(back);
    for (const EntryText* t : {&back->objectPreview, &back->objectData, &back->objectInfo, &back->objectDescription})
        EXPECT_FALSE(t->has_value());
}

TEST(SymEntryPayload, ATwoBytePayloadGivesTheTypeOnly)
{
    const QByteArray payload = FullEntry().encodeSymEntry().left(2);
    const SymEntryDecoding back = SymEntryInfo::decodeSymEntryWithData(payload);
    SymEntryInfo expected;
    expected.type = kObjectFileEntry;
    ExpectSameEntry(back.entry, expected);
    EXPECT_FALSE(back.whole);
    EXPECT_FALSE(DecodeWholeSymEntry(payload));
}

// Every cut reads only the bytes present; the fields before the cut are
// the original's, and the receivers' decoder refuses it.
TEST(SymEntryPayload, EveryCutStaysInsideItsBytesAndIsRefusedWhole)
{
    const SymEntryInfo entry = FullEntry();
    const QByteArray payload = entry.encodeSymEntry();
    for (qsizetype size = 0; size < payload.size(); ++size) {
        const QByteArray cut = payload.left(size);  // its own buffer: reading past it is a sanitizer fault
        const SymEntryDecoding back = SymEntryInfo::decodeSymEntryWithData(cut);
        EXPECT_FALSE(back.whole) << size;
        EXPECT_LE(back.bytesUsed, size);
        if (size >= 24) {
            EXPECT_EQ(back.entry.textureColor, entry.textureColor) << size;
        }
        if (size >= 28 + 13) {
            EXPECT_EQ(back.entry.objectPreview, entry.objectPreview) << size;
        }
        EXPECT_FALSE(DecodeWholeSymEntry(cut)) << size;
    }
}

TEST(SymEntryPayload, ALengthPastTheEndOrBytesLeftOverAreRefused)
{
    QByteArray huge = SymEntryInfo().encodeSymEntry();
    huge[24 + 3] = '\x7f';  // the preview length's high byte: about 2 GB
    huge.append("abc");
    const SymEntryDecoding back = SymEntryInfo::decodeSymEntryWithData(huge);
    EXPECT_FALSE(back.whole);
    ASSERT_TRUE(back.entry.objectPreview);
    EXPECT_EQ(*back.entry.objectPreview, std::string(12, '\0') + "abc") << "no more than the bytes present";

    const QByteArray padded = FullEntry().encodeSymEntry() + "x";
    EXPECT_TRUE(SymEntryInfo::decodeSymEntryWithData(padded).whole);
    EXPECT_FALSE(DecodeWholeSymEntry(padded));
}

TEST(ColorRamp, ShadesRiseInSaturationThenFallInValue)
{
    struct Case {
        int32_t shade;
        uint16_t saturation, value;
    };
    for (const Case c : {Case{1, 2570, 65535}, Case{25, 64250, 65535}, Case{26, 65535, 62965}, Case{45, 65535, 14135}}) {
        const HSVColor hsv = RampShadeHSV(c.shade, 100);
        EXPECT_EQ(hsv.hue, 100 * 257) << c.shade;
        EXPECT_EQ(hsv.saturation, c.saturation) << c.shade;
        EXPECT_EQ(hsv.value, c.value) << c.shade;
    }
    // Hue 0 is red: shade 45 keeps red alone at 14135 / 257.
    const SymEntryInfo dark = SymEntryInfo::withColorIndexHueIdentifierEntryType(45, 0, 45, kColorEntry);
    EXPECT_EQ(dark.textureColor, (RGBColor{55, 0, 0}));
    EXPECT_EQ(dark.colorIndex, 45);
    EXPECT_EQ(dark.refNum, 45);
}

class DocumentColorEntry : public EngineTest {};

TEST_F(DocumentColorEntry, TakesTheTableColourAndStaysBlackWithoutADocument)
{
    const SymEntryInfo none = SymEntryInfo::withColorIndexIdentifierEntryType(3, 4, kColorEntry);
    EXPECT_EQ(none.type, 0);
    EXPECT_EQ(none.textureColor, RGBColor{});

    NewDocument();
    CurrentDocState()->customColorTable[3] = 0x00123456;
    const SymEntryInfo entry = SymEntryInfo::withColorIndexIdentifierEntryType(3, 4, kColorEntry);
    EXPECT_EQ(entry.type, kColorEntry);
    EXPECT_EQ(entry.colorIndex, 3);
    EXPECT_EQ(entry.textureColor, (RGBColor{0x56, 0x34, 0x12}));
}
