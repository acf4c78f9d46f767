/*
 * Checks the byte layout of the exchange stream: version choice, the two headers, texts, counts,
 * layer records and the folder the file lives in. Expected bytes are built by hand with the Put
 * helpers or produced by the writers into gOutDataBuffer, then passed to the readers through Feed.
 * Writers and readers share global state, namely the buffers, sWriteVersion, sInputVersion and the
 * damage flag. A writer therefore needs BeginStreamWrite first, and a reader needs a freshly fed
 * buffer.
 */
#include "engine/fileformats/exchange_layout.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/objects.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the lowest byte first, so 9000 (0x2328) becomes 28 23 00 00. The cast to unsigned keeps
// the shifts plain for negative values such as the -8 length used below.
void PutLong(Bytes* bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes->push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
}

void PutShort(Bytes* bytes, int16_t value)
{
    bytes->push_back(static_cast<uint8_t>(value));
    bytes->push_back(static_cast<uint8_t>(uint16_t(value) >> 8));
}

// A text is a four-byte length and its bytes without a terminator, so "not used" takes 12 bytes.
void PutText(Bytes* bytes, const std::string& text)
{
    PutLong(bytes, static_cast<int32_t>(text.size()));
    bytes->insert(bytes->end(), text.begin(), text.end());
}

class ExchangeLayoutTest : public EngineTest {
protected:
    void Feed(const Bytes& bytes)
    {
        gInDataBuffer = bytes;
        gInDataBufferPos = 0;
        BeginExchangeRead();
    }
};

TEST_F(ExchangeLayoutTest, WriteVersionFollowsTheDescriptor)
{
    // A version outside the known set becomes 12000 instead of the nearest lower one: 11500 gives
    // 12000, not 11000, and zero or negative values do the same.
    const struct {
        int32_t fileVersion, expected;
    } cases[] = {{13000, 12000}, {12000, 12000}, {11500, 12000}, {11000, 11000}, {7500, 7500},
                 {6000, 12000}, {5000, 5000}, {0, 12000}, {-5, 12000}};
    for (const auto& c : cases)
        EXPECT_EQ(ChooseExchangeWriteVersion(c.fileVersion), c.expected) << c.fileVersion;
    for (int32_t v : {5000, 7500, 8000, 9000, 10000, 11000, 12000})
        EXPECT_TRUE(IsExchangeVersion(v));
    for (int32_t v : {8500, 9500, 11200, 0})
        EXPECT_FALSE(IsExchangeVersion(v));
}

TEST_F(ExchangeLayoutTest, HostHeaderIs34BytesWithNotUsedTwice)
{
    DocumentModel* document = NewDocument();
    sWriteVersion = 9000;
    BeginStreamWrite();
    DoWritePlugInHeader();
    Bytes expected;
    PutLong(&expected, document->itsDocID);
    PutLong(&expected, 9000);
    PutShort(&expected, 2);
    PutText(&expected, "not used");
    PutText(&expected, "not used");
    // Two longs, a short and two texts of 12 bytes: 4 + 4 + 2 + 12 + 12 = 34.
    ASSERT_EQ(expected.size(), 34u);
    EXPECT_EQ(gOutDataBuffer, expected);

    Feed(gOutDataBuffer);
    // Cleared so that the 9000 expected below can only come from the header just read.
    sInputVersion = 0;
    EXPECT_TRUE(DoReadPlugInHeader());
    EXPECT_EQ(gAuxletOwnerDocumentID, document->itsDocID);
    EXPECT_EQ(sInputVersion, 9000);
    EXPECT_EQ(sInputPlatform, 2);
    EXPECT_EQ(GetMark(), 34u);
}

TEST_F(ExchangeLayoutTest, DamagedHeadersAreRefused)
{
    // The length is passed apart from the text, so a case can claim more or fewer bytes than
    // really follow.
    const auto header = [](int32_t firstTextLength, const std::string& text) {
        Bytes bytes;
        PutLong(&bytes, 1);
        PutLong(&bytes, 12000);
        PutShort(&bytes, 2);
        PutLong(&bytes, firstTextLength);
        bytes.insert(bytes.end(), text.begin(), text.end());
        PutText(&bytes, "not used");
        return bytes;
    };
    const struct {
        const char* name;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"regular", header(8, "not used"), true},
        {"long text kept within its room", header(600, std::string(600, 'x')), true},
        {"length past the end", header(100000, "not used"), false},
        {"negative length", header(-8, "not used"), false},
        {"cut inside the numbers", Bytes{1, 0, 0, 0, 0x20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(c.bytes);
        EXPECT_EQ(DoReadPlugInHeader(), c.ok);
        EXPECT_EQ(ExchangeReadDamaged(), !c.ok);
        if (c.ok) {
            // Nothing left over shows that the 600-byte text was consumed to its end, however
            // little of it was kept, so the second text was read from the right place.
            EXPECT_EQ(ExchangeBytesRemaining(), 0u);
        }
    }
}

TEST_F(ExchangeLayoutTest, ReturnedHeaderGivesTheTool)
{
    BeginStreamWrite();
    DoWritePlugOutHeader(111, 10000, 2);
    ASSERT_EQ(gOutDataBuffer.size(), 10u);
    Feed(gOutDataBuffer);
    EXPECT_EQ(DoReadPlugOutHeader(), std::optional<uint32_t>(111));
    EXPECT_EQ(sInputVersion, 10000);
    // One byte short of the ten-byte header, so no tool may be returned.
    Feed(Bytes(9, 0));
    EXPECT_EQ(DoReadPlugOutHeader(), std::nullopt);
}

TEST_F(ExchangeLayoutTest, TextsAreCutToTheirFieldAndNeverOverrun)
{
    Bytes bytes;
    PutText(&bytes, "abcdefgh");
    PutText(&bytes, "");
    PutText(&bytes, "next");
    Feed(bytes);
    char field[5];
    // Filled with a visible character so that a missing terminator would show in the comparisons.
    std::memset(field, 'z', sizeof field);
    EXPECT_TRUE(ReadExchangeText(field, sizeof field));
    // Five bytes hold four characters and the terminator. The other four characters must still be
    // skipped, or the texts after this one would be read from the wrong place.
    EXPECT_STREQ(field, "abcd");
    EXPECT_TRUE(ReadExchangeText(field, sizeof field));
    EXPECT_STREQ(field, "");
    EXPECT_EQ(ReadExchangeText(), std::optional<std::string>("next"));
    EXPECT_FALSE(ExchangeReadDamaged());
    // Nothing left: a text read now is damage, and the field is emptied.
    std::strcpy(field, "old");
    EXPECT_FALSE(ReadExchangeText(field, sizeof field));
    EXPECT_STREQ(field, "");
    EXPECT_TRUE(ExchangeReadDamaged());
}

TEST_F(ExchangeLayoutTest, CountsMustFitTheBytesLeft)
{
    Bytes bytes;
    PutLong(&bytes, 3);
    // Twelve bytes follow the count of 3: enough for items of 4 bytes (12), too few for items of 5
    // (15).
    bytes.resize(bytes.size() + 12);
    Feed(bytes);
    EXPECT_EQ(ReadExchangeCount(4), std::optional<int32_t>(3));
    Feed(bytes);
    EXPECT_EQ(ReadExchangeCount(5), std::nullopt);
    EXPECT_TRUE(ExchangeReadDamaged());
    Bytes negative;
    PutLong(&negative, -1);
    Feed(negative);
    // With an item size of 0 the bytes left cannot rule out a count, so the sign alone must cause
    // the refusal.
    EXPECT_EQ(ReadExchangeCount(0), std::nullopt);
}

TEST_F(ExchangeLayoutTest, LayerRecordRoundTripsAndRenamesTheOldTopView)
{
    NewDocument();
    // Different values for visible and active reveal the two being swapped on the way.
    Layer* source = CreateLayer("X_TOP", 0, 1, nullptr);
    source->height = 120.5f;
    BeginStreamWrite();
    WriteAPlugInLayer(source);
    DisposeLayer(source);
    Feed(gOutDataBuffer);
    EXPECT_EQ(ReadExchangeTag(), std::optional<int16_t>(kExTagLayer));
    Layer* layer = ReadPlugInLayerRecord();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "X_TOP_FIRST_FLOOR");
    EXPECT_EQ(layer->visible, 0);
    EXPECT_EQ(layer->active, 1);
    EXPECT_EQ(layer->height, 120.5f);
    DisposeLayer(layer);
}

TEST_F(ExchangeLayoutTest, LayerNamesAreMacRomanInTheFile)
{
    NewDocument();
    // "Küche": ü is 0xFC in UTF-8's second byte, 0x9F in Mac OS Roman.
    Layer* source = CreateLayer("K\xC3\xBC" "che", 1, 1, nullptr);
    BeginStreamWrite();
    WriteAPlugInLayer(source);
    DisposeLayer(source);
    const std::vector<uint8_t> expected{'K', 0x9F, 'c', 'h', 'e'};
    ASSERT_GE(gOutDataBuffer.size(), 11u);
    // The name starts after the two-byte tag and the four-byte length, and its five characters
    // take one byte apiece.
    EXPECT_EQ(std::vector<uint8_t>(gOutDataBuffer.begin() + 6, gOutDataBuffer.begin() + 11), expected);
    Feed(gOutDataBuffer);
    ReadExchangeTag();
    Layer* layer = ReadPlugInLayerRecord();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "K\xC3\xBC" "che");
    DisposeLayer(layer);

    // A name of 255 characters that grows in UTF-8 is cut on a character.
    std::vector<uint8_t> bytes{0xC8, 0, 0};  // tag 200
    // Leaves just the two bytes of the tag, 0xC8 being 200.
    bytes.resize(2);
    const std::string roman(255, '\x9F');
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(roman.size() >> (8 * i)));
    bytes.insert(bytes.end(), roman.begin(), roman.end());
    // Two flag bytes, then the height as a float with its lowest byte first: 0x42C00000 is 96.0.
    bytes.insert(bytes.end(), {1, 1, 0, 0, 0xC0, 0x42});
    Feed(bytes);
    ReadExchangeTag();
    layer = ReadPlugInLayerRecord();
    ASSERT_NE(layer, nullptr);
    // Converted, the 255 characters need 510 bytes. The kept length is even because a 255th byte
    // would be half a character.
    EXPECT_EQ(std::strlen(layer->name), 254u);  // 127 two-byte characters
    EXPECT_EQ(layer->height, 96.0f);
    DisposeLayer(layer);
}

TEST_F(ExchangeLayoutTest, TheExchangeFolderIsOneNameInsideThePrivateFolder)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/exchange_layout_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // The environment belongs to the whole process, so both variables are saved here and put back
    // at the end for the tests that follow.
    const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    const std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("TMPDIR", pattern, 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    const auto path = PlugInExchangeFilePath("com.velmorworks.flarion");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->filename(), "data.azf");
    EXPECT_EQ(path->parent_path().filename(), "com.velmorworks.flarion");
    EXPECT_TRUE(std::filesystem::is_directory(path->parent_path()));
    // A name must be a single path component; an empty one, a parent step or a separator would
    // lead to some other folder.
    for (const char* bad : {"", "..", "a/b", "../x"})
        EXPECT_FALSE(PlugInExchangeFolder(bad).has_value()) << bad;
    if (saved.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", saved.c_str(), 1);
    if (!savedRuntime.empty())
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    std::filesystem::remove_all(pattern);
}

}  // namespace
