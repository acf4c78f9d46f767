/*
 * Builds library entries from given texts, from the document's color table, from a hue ramp or
 * from plain color parts, and turns an entry into bytes and back. Encoding writes little-endian
 * fixed fields first and then four length-prefixed texts; decoding reads them in the same order
 * through a reader that notes whether the data ran out. Both sides have to change together, since
 * the bytes carry no version or field names. DecodeWholeSymEntry adds the strict check that the
 * data holds one entry and nothing more.
 */
#include "shell/library/sym_entry.h"

#include "engine/model/color_conversions.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"

#include <iterator>

namespace {

// Little-endian fields at a running position; a field that does not fit
// reads what is there and marks the record as not whole.
class PayloadReader {
public:
    explicit PayloadReader(const QByteArray& data) : data_(data) {}

    // Bytes 34 12 read as 0x1234. A cut field yields the bytes it has, with zeros above, and past
    // the end every further number is 0; whole_ once false stays false.
    uint32_t Unsigned(int bytes)
    {
        const qsizetype left = data_.size() - offset_;
        if (left <= 0) {
            whole_ = false;
            return 0;
        }
        const int present = left < bytes ? static_cast<int>(left) : bytes;
        whole_ = whole_ && present == bytes;
        uint32_t value = 0;
        for (int i = 0; i < present; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(data_[offset_ + i])) << (8 * i);
        offset_ += present;
        return value;
    }
    int32_t Signed(int bytes)
    {
        const uint32_t value = Unsigned(bytes);
        // The cast through int16_t extends the sign: FF FF becomes -1 and not 65535.
        return bytes == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
    }
    // The length is held against the bytes left before a byte is copied.
    EntryText Text()
    {
        const uint32_t length = Unsigned(4);
        if (length == 0)
            return std::nullopt;
        const qsizetype left = data_.size() - offset_;
        qsizetype take = static_cast<qsizetype>(length);
        // The comparison is unsigned and 64 bits wide, so a length such as 0xFFFFFFFF cannot turn
        // negative and slip past the limit.
        if (static_cast<uint64_t>(length) > static_cast<uint64_t>(left)) {
            whole_ = false;
            take = left;
        }
        if (take <= 0)
            return std::nullopt;
        EntryText text(std::string(data_.constData() + offset_, static_cast<size_t>(take)));
        offset_ += take;
        return text;
    }
    qsizetype Offset() const { return offset_; }
    bool Whole() const { return whole_; }

private:
    // A reference, not a copy: the byte array has to outlive the reader.
    const QByteArray& data_;
    qsizetype offset_ = 0;
    bool whole_ = true;
};

void PutUnsigned(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutText(QByteArray& out, const EntryText& text)
{
    // An absent text and an empty one are both written as length 0, so an empty text comes back
    // from decoding as absent.
    const size_t size = text ? text->size() : 0;
    PutUnsigned(out, static_cast<uint32_t>(size), 4);
    if (size)
        out.append(text->data(), static_cast<qsizetype>(size));
}

}  // namespace

SymEntryInfo::SymEntryInfo(const char* preview, const char* info, const char* data, const char* description,
                           int32_t identifier, int16_t entryType)
    : type(entryType), refNum(identifier), objectPreview(EntryTextOf(preview)), objectData(EntryTextOf(data)), objectInfo(EntryTextOf(info)),
      objectDescription(EntryTextOf(description))
{
}

SymEntryInfo::SymEntryInfo(const char* preview, const char* info, const char* data, const char* description,
                           int32_t texture, int32_t identifier, int16_t entryType)
    : SymEntryInfo(preview, info, data, description, identifier, entryType)
{
    textureID = texture;
}

SymEntryInfo SymEntryInfo::withColorIndexIdentifierEntryType(int32_t index, int32_t identifier, int16_t entryType)
{
    SymEntryInfo entry;
    entry.refNum = identifier;
    entry.colorIndex = index;
    const DocState* state = CurrentDocState();
    // Without a current document state the entry keeps its default type and color; only the number
    // and the index are set.
    if (!state)
        return entry;
    entry.type = entryType;
    if (index >= 0 && index < static_cast<int32_t>(std::size(state->customColorTable))) {
        // Red sits in the lowest byte: 0x336699 gives red 153, green 102 and blue 51.
        const uint32_t packed = static_cast<uint32_t>(state->customColorTable[index]);
        entry.textureColor = {static_cast<uint16_t>(packed & 0xFF), static_cast<uint16_t>((packed >> 8) & 0xFF),
                              static_cast<uint16_t>((packed >> 16) & 0xFF)};
    }
    return entry;
}

// The ramp runs from white over the full hue toward black. Shade 10 has saturation 25700 at full
// value; shade 30 has full saturation and value 65535 - 5 * 2570 = 52685. Shades 0 to 50 and hues
// 0 to 255 keep the results within 16 bits.
HSVColor RampShadeHSV(int32_t shade, int32_t hue)
{
    constexpr int32_t kStep = 2570;
    HSVColor hsv;
    hsv.hue = static_cast<uint16_t>(hue * 257);
    if (shade <= 25) {
        hsv.saturation = static_cast<uint16_t>(shade * kStep);
        hsv.value = 65535;
    } else {
        hsv.saturation = 65535;
        hsv.value = static_cast<uint16_t>(65535 - (shade - 25) * kStep);
    }
    return hsv;
}

SymEntryInfo SymEntryInfo::withColorIndexHueIdentifierEntryType(int32_t shade, int32_t hue, int32_t identifier, int16_t entryType)
{
    SymEntryInfo entry;
    entry.type = entryType;
    entry.refNum = identifier;
    entry.colorIndex = shade;
    const HSVColor hsv = RampShadeHSV(shade, hue);
    RGBColor rgb;
    HSVtoRGB(&hsv, &rgb);
    // Dividing by 257 maps 65535 to 255, the same 0 to 255 range that the color table's entries
    // give.
    entry.textureColor = {static_cast<uint16_t>(rgb.red / 257), static_cast<uint16_t>(rgb.green / 257),
                          static_cast<uint16_t>(rgb.blue / 257)};
    return entry;
}

SymEntryInfo SymEntryInfo::withRedGreenBlueDescriptionIdentifierEntryType(uint16_t red, uint16_t green, uint16_t blue, const char* description,
                                            int32_t identifier, int16_t entryType)
{
    SymEntryInfo entry;
    entry.type = entryType;
    entry.refNum = identifier;
    entry.textureColor = {red, green, blue};
    entry.objectDescription = EntryTextOf(description);
    return entry;
}

// The fixed fields take 24 bytes and each text a 4-byte length, so an entry without texts is 40
// bytes long.
QByteArray SymEntryInfo::encodeSymEntry() const
{
    QByteArray out;
    PutUnsigned(out, static_cast<uint16_t>(type), 2);
    for (const int32_t field : {refNum, colorIndex, textureID})
        PutUnsigned(out, static_cast<uint32_t>(field), 4);
    for (const int16_t field : {textureScale.x, textureScale.y})
        PutUnsigned(out, static_cast<uint16_t>(field), 2);
    for (const uint16_t component : {textureColor.red, textureColor.green, textureColor.blue})
        PutUnsigned(out, component, 2);
    for (const EntryText* text : {&objectPreview, &objectData, &objectInfo, &objectDescription})
        PutText(out, *text);
    return out;
}

SymEntryDecoding SymEntryInfo::decodeSymEntryWithData(const QByteArray& data)
{
    SymEntryDecoding result;
    PayloadReader reader(data);
    SymEntryInfo& entry = result.entry;
    entry.type = static_cast<int16_t>(reader.Signed(2));
    entry.refNum = reader.Signed(4);
    entry.colorIndex = reader.Signed(4);
    entry.textureID = reader.Signed(4);
    entry.textureScale.x = static_cast<int16_t>(reader.Signed(2));
    entry.textureScale.y = static_cast<int16_t>(reader.Signed(2));
    entry.textureColor.red = static_cast<uint16_t>(reader.Unsigned(2));
    entry.textureColor.green = static_cast<uint16_t>(reader.Unsigned(2));
    entry.textureColor.blue = static_cast<uint16_t>(reader.Unsigned(2));
    for (EntryText* text : {&entry.objectPreview, &entry.objectData, &entry.objectInfo, &entry.objectDescription})
        *text = reader.Text();
    // The offset lets a caller find what follows the entry when the data goes on after it.
    result.bytesUsed = reader.Offset();
    result.whole = reader.Whole();
    return result;
}

std::optional<SymEntryInfo> DecodeWholeSymEntry(const QByteArray& data)
{
    SymEntryDecoding decoded = SymEntryInfo::decodeSymEntryWithData(data);
    if (!decoded.whole || decoded.bytesUsed != data.size())
        return std::nullopt;
    return std::move(decoded.entry);
}
