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
    std::memcpy(face, font->lfFaceName, strnlen(font->lfFaceName, sizeof face - 1));
    WriteSome(face, sizeof face);
}

bool ApplePortReadLOGFONT(LOGFONT* font)
{
    if (!font || StreamBytesLeft() < kLOGFONTFileSize)
        return false;
    LOGFONT read;
    ReadStdLong(&read.lfHeight);
    ReadStdLong(&read.lfWidth);
    ReadStdLong(&read.lfEscapement);
    ReadStdLong(&read.lfOrientation);
    ReadStdLong(&read.lfWeight);
    ReadSome(&read.lfItalic, 1);
    ReadSome(&read.lfUnderline, 1);
    ReadSome(&read.lfStrikeOut, 1);
    ReadSome(&read.lfCharSet, 1);
    ReadSome(&read.lfOutPrecision, 1);
    ReadSome(&read.lfClipPrecision, 1);
    ReadSome(&read.lfQuality, 1);
    ReadSome(&read.lfPitchAndFamily, 1);
    ReadSome(read.lfFaceName, sizeof read.lfFaceName);
    read.lfFaceName[sizeof read.lfFaceName - 1] = '\0';
    *font = read;
    return true;
}
