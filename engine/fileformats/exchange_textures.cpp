/*
 * Converts texture identifiers, colours and scales between the model and the exchange stream, with
 * the texture form chosen by file version. Writing resolves palette references below 10000, then
 * sends a plain long below 8000 or the stored texture form from 8000 on. Reading checks the bytes
 * left before it calls the reader of either form, and a failed check marks the stream damaged and
 * gives 0.
 */
#include "engine/fileformats/exchange_textures.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/object_header.h"
#include "engine/model/palettes.h"

namespace {

// Custom textures travel as -1 and a text; any other identifier as itself.
constexpr int32_t kCustomTextureMark = -1;

bool WritesPlainLong() { return sWriteVersion < 8000; }
bool KeepsPaletteReferences() { return sWriteVersion >= 10000; }

// The stored form reader takes a path's length on trust; look at it first so
// that a damaged file stops here instead of reading past its end.
bool CustomTexturePathFits()
{
    if (!ExchangeBytesLeft(4))
        return false;
    // Looks ahead at little-endian values without moving gInDataBufferPos, so that
    // ReadStdTextureID still starts at the identifier.
    const uint8_t* at = gInDataBuffer.data() + gInDataBufferPos;
    const int32_t id = int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16
                               | uint32_t(at[3]) << 24);
    if (id != kCustomTextureMark)
        return true;
    if (!ExchangeBytesLeft(8))
        return false;
    const int32_t length = int32_t(uint32_t(at[4]) | uint32_t(at[5]) << 8 | uint32_t(at[6]) << 16
                                   | uint32_t(at[7]) << 24);
    // The 8 covers the identifier and the length itself: a path of 10 bytes needs 18 bytes left.
    return length <= 0 || ExchangeBytesLeft(8 + uint64_t(length));
}

}  // namespace

void RefreshPaletteSurface(int32_t textureID, RGBColor* colour, ShortPoint* scale)
{
    if (!IsTextureAPalette(textureID))
        return;
    if (colour) {
        const RGBColor entry = GetPaletteRGBColor(textureID);
        // Widens 8 bits to the full 16-bit range: 255 becomes 65535 and 128 becomes 32896.
        colour->red = static_cast<uint16_t>(entry.red * 257);
        colour->green = static_cast<uint16_t>(entry.green * 257);
        colour->blue = static_cast<uint16_t>(entry.blue * 257);
    }
    if (scale)
        *scale = GetPaletteTextureScale(textureID);
}

void WriteExchangeTexture(int32_t textureID)
{
    const int32_t written = KeepsPaletteReferences() ? textureID : GetPaletteTextureID(textureID);
    if (WritesPlainLong())
        WriteStdLong(written);
    else
        WriteStdTextureID(written);
}

int32_t ReadExchangeTexture()
{
    if (ExchangeReadDamaged())
        return 0;
    if (!ExchangeBytesLeft(4) || (sInputVersion >= 8000 && !CustomTexturePathFits())) {
        MarkExchangeDamaged();
        return 0;
    }
    if (sInputVersion < 8000) {
        int32_t textureID = 0;
        ReadStdLong(&textureID);
        return textureID;
    }
    return ReadStdTextureID();
}

void WriteExchangeColor(const RGBColor& colour)
{
    WriteStdUShort(colour.red);
    WriteStdUShort(colour.green);
    WriteStdUShort(colour.blue);
}

void ReadExchangeColor(RGBColor* colour)
{
    ReadStdUShort(&colour->red);
    ReadStdUShort(&colour->green);
    ReadStdUShort(&colour->blue);
}

void WriteExchangeScale(const ShortPoint& scale)
{
    WriteStdShort(scale.x);
    WriteStdShort(scale.y);
}

void ReadExchangeScale(ShortPoint* scale)
{
    ReadStdShort(&scale->x);
    ReadStdShort(&scale->y);
}

void WriteExchangeSurface(int32_t textureID, ShortPoint* scale, RGBColor* colour)
{
    // Has to come first, because it stores through the caller's pointers and the lines below send
    // those values. They dereference both pointers, so neither may be null here, unlike in
    // RefreshPaletteSurface.
    RefreshPaletteSurface(textureID, colour, scale);
    WriteExchangeTexture(textureID);
    WriteExchangeScale(*scale);
    WriteExchangeColor(*colour);
}

void ReadExchangeSurface(int32_t* textureID, ShortPoint* scale, RGBColor* colour)
{
    *textureID = ReadExchangeTexture();
    ReadExchangeScale(scale);
    ReadExchangeColor(colour);
}
