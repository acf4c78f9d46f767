#pragma once
// Texture identifiers of surfaces in the exchange file, by version:
//   5000, 7500     a long; a palette reference is resolved to its entry's texture;
//   8000, 9000     the exchange texture form (a custom texture as -1 and its
//                  path), palette references resolved;
//   10000 and on   the exchange texture form of the identifier as it is.
// A surface whose texture is a palette reference is written with the entry's
// colour and scale, which the writer first stores in the surface itself.

#include "engine/model/records.h"

#include <cstdint>

// Overwrites a surface's colour (each 8-bit component x 257) and scale with
// those of the palette entry its texture refers to; nothing for a texture that
// is no palette reference. Either output may be null.
void RefreshPaletteSurface(int32_t textureID, RGBColor* colour, ShortPoint* scale);

// Writes a texture in the form of sWriteVersion.
void WriteExchangeTexture(int32_t textureID);
// Reads a texture in the form of sInputVersion. A custom texture path becomes
// a custom texture of the running program. A path longer than the data marks
// the file damaged and gives 0.
int32_t ReadExchangeTexture();

// A surface: texture, scale x and y, colour red, green and blue. The writer
// refreshes colour and scale from the palette first.
void WriteExchangeSurface(int32_t textureID, ShortPoint* scale, RGBColor* colour);
void ReadExchangeSurface(int32_t* textureID, ShortPoint* scale, RGBColor* colour);

// Colours and scales in their exchange form.
void WriteExchangeColor(const RGBColor& colour);
void ReadExchangeColor(RGBColor* colour);
void WriteExchangeScale(const ShortPoint& scale);
void ReadExchangeScale(ShortPoint* scale);
