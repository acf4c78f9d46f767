/*
 * Converts a font record to and from its 60-byte file form. Reading takes the bytes straight from
 * the input or through a local buffer, and both ways end in DecodeLOGFONT, so the layout is
 * decoded in one place.
 */
#include "engine/fileformats/logfont_stream.h"

#include "engine/fileformats/byte_stream.h"

#include <cstring>

void ApplePortWriteLOGFONT(const LOGFONT* font)
{
    if (!font)
        return;
    WriteStdLong(font->lfHeight);
    WriteStdLong(font->lfWidth);
    WriteStdLong(font->lfEscapement);
    WriteStdLong(font->lfOrientation);
    WriteStdLong(font->lfWeight);
    const uint8_t flags[8] = {font->lfItalic,       font->lfUnderline,     font->lfStrikeOut,
                              font->lfCharSet,      font->lfOutPrecision,  font->lfClipPrecision,
                              font->lfQuality,      font->lfPitchAndFamily};
    WriteSome(flags, sizeof flags);
    // Nothing after the terminator reaches the file, and a terminator always does.
    char face[sizeof font->lfFaceName] = {};
    // At most 31 characters are copied, so a name filling all 32 places loses its last one and the
    // final zero stays.
    std::memcpy(face, font->lfFaceName, strnlen(font->lfFaceName, sizeof face - 1));
    WriteSome(face, sizeof face);
}

void DecodeLOGFONT(const uint8_t* raw, LOGFONT* font)
{
    // Copies the bytes out because raw + at need not be aligned for a 32-bit read.
    const auto value = [raw](std::size_t at) {
        uint32_t bits;
        std::memcpy(&bits, raw + at, sizeof bits);
        return static_cast<int32_t>(byte_stream_detail::LittleEndianOrder(bits));
    };
    LOGFONT read;
    // Offsets follow the writer: five int32 at 0 to 19, eight single bytes at 20 to 27, the name
    // from 28 to 59.
    read.lfHeight = value(0);
    read.lfWidth = value(4);
    read.lfEscapement = value(8);
    read.lfOrientation = value(12);
    read.lfWeight = value(16);
    read.lfItalic = raw[20];
    read.lfUnderline = raw[21];
    read.lfStrikeOut = raw[22];
    read.lfCharSet = raw[23];
    read.lfOutPrecision = raw[24];
    read.lfClipPrecision = raw[25];
    read.lfQuality = raw[26];
    read.lfPitchAndFamily = raw[27];
    static_assert(28 + sizeof read.lfFaceName == kLOGFONTFileSize);
    std::memcpy(read.lfFaceName, raw + 28, sizeof read.lfFaceName);
    read.lfFaceName[sizeof read.lfFaceName - 1] = '\0';
    *font = read;
}

bool ApplePortReadLOGFONT(LOGFONT* font)
{
    if (!font || StreamBytesLeft() < kLOGFONTFileSize)
        return false;
    // The whole record is there: taken in one piece and decoded from it,
    // where it lies in the input when it can.
    if (const uint8_t* at = TakeFixedRun(kLOGFONTFileSize)) {
        DecodeLOGFONT(at, font);
        return true;
    }
    // Reached when the bytes are there but TakeFixedRun gave no pointer to them.
    uint8_t raw[kLOGFONTFileSize];
    if (!ReadSome(raw, sizeof raw))
        return false;
    DecodeLOGFONT(raw, font);
    return true;
}
