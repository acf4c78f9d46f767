/*
 * Moves the basic pieces of the exchange format through the byte stream: tags, counts, texts, the
 * two headers and the layer record. Readers test the bytes left before they read, and an
 * impossible value sets a damage flag that stays set, so later tag, count and text reads give
 * nothing until BeginExchangeRead clears it. Names are converted between UTF-8 and Mac Roman on
 * the way. A header has to be read before any objects, because it sets the input version that
 * their readers branch on.
 */
#include "engine/fileformats/exchange_layout.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "platform/mac_roman.h"
#include "platform/session.h"

#include <algorithm>
#include <cstring>
#include <new>

int32_t gAuxletOwnerDocumentID = 0;

namespace {

bool sExchangeDamaged = false;

void ResetExchangeLayoutGlobals()
{
    gAuxletOwnerDocumentID = 0;
    sExchangeDamaged = false;
}

// The variable exists for its initializer, which registers the reset function during static
// initialization.
[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetExchangeLayoutGlobals);

// The two header texts have room for this many bytes in the original readers.
constexpr std::size_t kHeaderTextRoom = 512;
constexpr char kNotUsed[] = "not used";

}  // namespace

bool IsExchangeVersion(int32_t version)
{
    return std::find(std::begin(kExchangeVersions), std::end(kExchangeVersions), version)
           != std::end(kExchangeVersions);
}

int32_t ChooseExchangeWriteVersion(int32_t fileVersion)
{
    // Versions above the newest are capped first, then gaps in the list are sent to the newest:
    // 9000 stays 9000, 13000 becomes 12000, and 8500, which is not listed, also becomes 12000.
    const int32_t version = std::min(fileVersion, kNewestExchangeVersion);
    return IsExchangeVersion(version) ? version : kNewestExchangeVersion;
}

bool IsTokenValid(int16_t tag)
{
    return tag == 100 || tag == 200 || (tag >= 208 && tag <= 216) || (tag >= 300 && tag <= 307)
           || tag == 400 || tag == 401 || tag == 500 || tag == 600 || tag == 601
           || (tag >= 620 && tag <= 623) || (tag >= 650 && tag <= 653);
}

// ---- reading state ----

void BeginExchangeRead()
{
    sExchangeDamaged = false;
    ClearStreamReadFailure();
}

void MarkExchangeDamaged()
{
    sExchangeDamaged = true;
}

bool ExchangeReadDamaged()
{
    return sExchangeDamaged || StreamReadFailed();
}

uint64_t ExchangeBytesRemaining()
{
    const uint64_t length = GetLength();
    const uint64_t mark = GetMark();
    // Both values are unsigned, so a mark beyond the length would wrap to a huge remainder without
    // this test.
    return mark < length ? length - mark : 0;
}

bool ExchangeBytesLeft(uint64_t count)
{
    return ExchangeBytesRemaining() >= count;
}

bool ExchangeReadDone()
{
    return ExchangeReadDamaged() || ExchangeBytesRemaining() == 0;
}

std::optional<int16_t> ReadExchangeTag()
{
    // Running out exactly between two tags is a normal end and leaves the damage flag alone; a
    // single leftover byte is damage.
    if (ExchangeReadDamaged() || ExchangeBytesRemaining() == 0)
        return std::nullopt;
    if (!ExchangeBytesLeft(2)) {
        MarkExchangeDamaged();  // the data ends inside a tag
        return std::nullopt;
    }
    int16_t tag = 0;
    ReadStdShort(&tag);
    return tag;
}

std::optional<int32_t> ReadExchangeLongTag()
{
    if (ExchangeReadDamaged() || ExchangeBytesRemaining() == 0)
        return std::nullopt;
    if (!ExchangeBytesLeft(4)) {
        MarkExchangeDamaged();
        return std::nullopt;
    }
    int32_t tag = 0;
    ReadStdLong(&tag);
    return tag;
}

std::optional<int32_t> ReadExchangeCount(uint64_t minBytesEach)
{
    if (ExchangeReadDamaged())
        return std::nullopt;
    if (!ExchangeBytesLeft(4)) {
        MarkExchangeDamaged();
        return std::nullopt;
    }
    int32_t count = 0;
    ReadStdLong(&count);
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 100
    // bytes left and 32 bytes each, a count of 3 passes and 4 is damage. A minimum of 0 switches
    // the size test off.
    if (count < 0 || (minBytesEach > 0 && uint64_t(count) > ExchangeBytesRemaining() / minBytesEach)) {
        MarkExchangeDamaged();
        return std::nullopt;
    }
    return count;
}

// ---- texts ----

void WriteExchangeText(std::string_view text)
{
    // The length goes out as a signed long, so the text is cut to what that can hold and the
    // number agrees with the bytes that follow.
    const std::size_t length = std::min<std::size_t>(text.size(), INT32_MAX);
    WriteStdLong(static_cast<int32_t>(length));
    WriteSome(text.data(), length);
}

void WriteExchangeText(const char* text)
{
    // Building a string_view from a null pointer is undefined, so null is turned into an empty
    // view here.
    WriteExchangeText(text ? std::string_view(text) : std::string_view());
}

namespace {

// Reads a text's length and checks it; nullopt marks the file damaged.
std::optional<uint32_t> ReadExchangeTextLength()
{
    if (ExchangeReadDamaged())
        return std::nullopt;
    if (!ExchangeBytesLeft(4)) {
        MarkExchangeDamaged();
        return std::nullopt;
    }
    int32_t length = 0;
    ReadStdLong(&length);
    // After this test the whole text is known to be in the data, which lets the callers allocate
    // or skip by this length.
    if (length < 0 || !ExchangeBytesLeft(uint64_t(length))) {
        MarkExchangeDamaged();
        return std::nullopt;
    }
    return static_cast<uint32_t>(length);
}

}  // namespace

bool ReadExchangeText(char* field, std::size_t capacity)
{
    if (field && capacity > 0)
        field[0] = '\0';
    const std::optional<uint32_t> length = ReadExchangeTextLength();
    if (!length)
        return false;
    // One byte is kept for the terminator: a 600-byte text read into a 512-byte field keeps 511
    // bytes and skips 89. A null field skips the whole text.
    const std::size_t kept = (field && capacity > 0) ? std::min<std::size_t>(*length, capacity - 1) : 0;
    if (kept > 0)
        ReadSome(field, kept);
    if (field && capacity > 0)
        field[kept] = '\0';
    gInDataBufferPos += *length - static_cast<uint32_t>(kept);  // the part that does not fit
    return !ExchangeReadDamaged();
}

std::optional<std::string> ReadExchangeText()
{
    const std::optional<uint32_t> length = ReadExchangeTextLength();
    if (!length)
        return std::nullopt;
    // The allocation is bounded by the file itself, since the length was checked against the bytes
    // left.
    std::string text(*length, '\0');
    if (!ReadSome(text.data(), text.size()))
        return std::nullopt;
    return text;
}

void WriteExchangeString(const char* utf8)
{
    WriteExchangeText(utf8 ? Utf8ToMacRoman(utf8) : std::string());
}

std::optional<std::string> ReadExchangeString()
{
    std::optional<std::string> raw = ReadExchangeText();
    if (!raw)
        return std::nullopt;
    return MacRomanToUtf8(*raw);
}

void CutUtf8(std::string* text, std::size_t maxBytes)
{
    if (text->size() <= maxBytes)
        return;
    // The byte at `end` is the first one dropped. While it is a continuation byte (10xxxxxx) the
    // cut would split a character, so it moves back: 61 C3 A9 cut to 2 bytes gives just 61.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<uint8_t>((*text)[end]) & 0xC0) == 0x80)
        --end;
    text->resize(end);
}

// ---- headers ----

void DoWritePlugInHeader()
{
    WriteStdLong(gCurDocument ? gCurDocument->itsDocID : 0);
    WriteStdLong(sWriteVersion);
    WriteStdShort(kExchangePlatform);
    WriteExchangeText(kNotUsed);
    WriteExchangeText(kNotUsed);
}

bool DoReadPlugInHeader()
{
    // The 10 bytes are two longs and a short. Testing them together leaves the three globals
    // untouched when the header is too short.
    if (!ExchangeBytesLeft(10)) {
        MarkExchangeDamaged();
        return false;
    }
    ReadStdLong(&gAuxletOwnerDocumentID);
    ReadStdLong(&sInputVersion);
    ReadStdShort(&sInputPlatform);
    char skipped[kHeaderTextRoom];
    // Both texts go into the same buffer because their content is dropped; they are read to bring
    // the stream to the first tag.
    return ReadExchangeText(skipped, sizeof skipped) && ReadExchangeText(skipped, sizeof skipped);
}

void DoWritePlugOutHeader(uint32_t toolID, int32_t version, int16_t platform)
{
    WriteStdULong(toolID);
    WriteStdLong(version);
    WriteStdShort(platform);
}

std::optional<uint32_t> DoReadPlugOutHeader()
{
    if (!ExchangeBytesLeft(10)) {
        MarkExchangeDamaged();
        return std::nullopt;
    }
    uint32_t toolID = 0;
    ReadStdULong(&toolID);
    ReadStdLong(&sInputVersion);
    ReadStdShort(&sInputPlatform);
    return toolID;
}

// ---- layer record ----

void WriteAPlugInLayer(const Layer* layer)
{
    if (!layer)
        return;
    WriteStdShort(kExTagLayer);
    // strnlen bounds the copy in case the name fills its array and has no terminator.
    WriteExchangeString(std::string(layer->name, strnlen(layer->name, sizeof layer->name)).c_str());
    WriteSome(&layer->visible, 1);
    WriteSome(&layer->active, 1);
    WriteStdFloat(layer->height);
}

Layer* ReadPlugInLayerRecord()
{
    std::optional<std::string> name = ReadExchangeString();
    if (!name)
        return nullptr;
    // Cut after the conversion, because a Mac Roman byte can become several UTF-8 bytes. One byte
    // is left for the terminator.
    CutUtf8(&*name, sizeof Layer::name - 1);
    if (*name == "X_TOP")
        *name = "X_TOP_FIRST_FLOOR";
    // Two flag bytes and a 4-byte float.
    if (!ExchangeBytesLeft(6)) {
        MarkExchangeDamaged();
        return nullptr;
    }
    uint8_t visible = 0;
    uint8_t active = 0;
    float height = 0.0f;
    ReadSome(&visible, 1);
    ReadSome(&active, 1);
    ReadStdFloat(&height);
    // If this gives null the record has still been read in full and no damage is marked, so
    // callers must test the pointer too.
    Layer* layer = CreateLayer(name->c_str(), visible, active, nullptr);
    if (layer)
        layer->height = height;
    return layer;
}

// ---- where the file lives ----

std::optional<std::filesystem::path> PlugInExchangeFolder(std::string_view bundleIdentifier)
{
    // A bundle identifier is one folder name: never a path that leads elsewhere.
    if (bundleIdentifier.empty() || bundleIdentifier == "." || bundleIdentifier == ".."
        || bundleIdentifier.find('/') != std::string_view::npos
        || bundleIdentifier.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::optional<std::filesystem::path> temp = PrivateTempFolder();
    if (!temp)
        return std::nullopt;
    // Joining with a name that starts with a slash would replace the temporary folder instead of
    // extending it, hence the checks above.
    std::filesystem::path folder = *temp / std::string(bundleIdentifier);
    if (!EnsurePrivateFolder(folder))
        return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> PlugInExchangeFilePath(std::string_view bundleIdentifier)
{
    std::optional<std::filesystem::path> folder = PlugInExchangeFolder(bundleIdentifier);
    if (!folder)
        return std::nullopt;
    return *folder / kExchangeFileName;
}

int32_t ReadStdLongValue()
{
    int32_t value = 0;
    ReadStdLong(&value);
    return value;
}

int16_t ReadStdShortValue()
{
    int16_t value = 0;
    ReadStdShort(&value);
    return value;
}

float ReadStdFloatValue()
{
    float value = 0.0f;
    ReadStdFloat(&value);
    return value;
}
