#pragma once
// One content library entry and its drag payload.
//
// The payload passes only between this program's views, in the machine's
// order (little-endian here), with no header: a 24-byte head and four texts,
// each a 4-byte length and its bytes. Decoding never reads past the end and
// never allocates for a length that the bytes left cannot hold; it tells how
// many bytes it used and whether every field was there in full, so that a
// receiver can refuse a cut or padded payload.

#include "engine/model/color_conversions.h"
#include "engine/model/records.h"

#include <QByteArray>
#include <QMimeData>

#include <cstdint>
#include <optional>
#include <string>

// The drag types of the library's preview grid. The grid announces its 2D
// libraries with the first and its 3D libraries with the second, but always
// stores the encoded entry under the second.
inline constexpr char kContent2DDragType[] = "Content2DDNDPboardType";
inline constexpr char kContent3DDragType[] = "Content3DDNDPboardType";

// Whether a drag carries a library payload from another program: Qt names
// the source only of a drag this program started, and another program's
// payload could name any file for the plan view to read.
inline bool IsForeignLibraryDrag(const QMimeData* data, const QObject* source)
{
    return data && data->hasFormat(kContent3DDragType) && !source;
}

// Kinds of library entries; no other value is made.
enum SymEntryType : int16_t {
    kObjectFileEntry = 2,
    kTemplateEntry = 3,
    kColorEntry = 4,
    kMaterialEntry = 5,
    kBuiltInPlantEntry = 6,
    kMouldingEntry = 7,
    kCustomMaterialEntry = 9,
    kCustomWindowEntry = 10,
    kCustomDoorEntry = 11,
    kCustomMouldingEntry = 12,
    kUserPlantEntry = 1000,
    kSymbolEntry = 1001,
};

// The 8-bit texts of an entry; nullopt is an absent text.
using EntryText = std::optional<std::string>;

// A copy of a text that may be null.
inline EntryText EntryTextOf(const char* text)
{
    return text ? EntryText(text) : std::nullopt;
}

// The text, or "" when it is absent.
inline const std::string& TextOrEmpty(const EntryText& text)
{
    static const std::string kEmpty;
    return text ? *text : kEmpty;
}

struct SymEntryDecoding;

struct SymEntryInfo {
    int16_t type = 0;
    int32_t refNum = 0;       // running number in its builder's list, from 1
    int32_t colorIndex = 0;   // document colour index or ramp shade
    int32_t textureID = 0;    // built-in material, plant or trim
    ShortPoint textureScale;  // carried, never set by the library
    RGBColor textureColor;    // 8-bit values in 16-bit fields
    EntryText objectPreview;
    EntryText objectData;
    EntryText objectInfo;
    EntryText objectDescription;

    SymEntryInfo() = default;
    SymEntryInfo(const char* preview, const char* info, const char* data, const char* description, int32_t identifier,
                 int16_t entryType);
    SymEntryInfo(const char* preview, const char* info, const char* data, const char* description, int32_t texture,
                 int32_t identifier, int16_t entryType);
    // A colour of the current document's colour table; type 0 and black
    // without a document.
    static SymEntryInfo withColorIndexIdentifierEntryType(int32_t index, int32_t identifier, int16_t entryType);
    // Shade 1 to 45 of the ramp of a hue on the 0 to 255 scale.
    static SymEntryInfo withColorIndexHueIdentifierEntryType(int32_t shade, int32_t hue, int32_t identifier, int16_t entryType);
    static SymEntryInfo withRedGreenBlueDescriptionIdentifierEntryType(uint16_t red, uint16_t green, uint16_t blue, const char* description,
                                         int32_t identifier, int16_t entryType);

    QByteArray encodeSymEntry() const;
    // Reads what is there: a missing field is 0 or null, a cut text keeps
    // the bytes present.
    static SymEntryDecoding decodeSymEntryWithData(const QByteArray& data);
};

struct SymEntryDecoding {
    SymEntryInfo entry;
    qsizetype bytesUsed = 0;
    bool whole = false;  // every field was present in full
};

// The entry of a payload that decodes whole with no bytes left over; nothing
// otherwise.
std::optional<SymEntryInfo> DecodeWholeSymEntry(const QByteArray& data);

// Ramp shade 1 to 45 of a hue on the 0 to 255 scale: saturation rises to
// full over shades 1 to 25, then value falls.
HSVColor RampShadeHSV(int32_t shade, int32_t hue);
