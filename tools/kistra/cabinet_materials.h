#pragma once
// The materials of the cabinet's part families: one texture and one colour
// each, held for the whole run of the tool and given to every piece a
// Create step makes. On a piece the material sits in texture slots 2 and 3
// with their colours and in both segment textures and colours of every point.

#include "engine/model/records.h"

#include <cstdint>

extern int32_t gBaseBoxTexture, gDoorTexture, gDrawerTexture, gCountopTexture, gBackSplashTexture,
    gToeKickTexture, gTopBoxTexture, gTopDoorTexture, gDoorTrimTexture, gDrawerTrimTexture, gTopDoorTrimTexture;
extern RGBColor gBaseBoxColor, gDoorColor, gDrawerColor, gCountopColor, gBackSplashColor, gToeKickColor,
    gTopBoxColor, gTopDoorColor, gDoorTrimColor, gDrawerTrimColor, gTopDoorTrimColor;

// Every piece and every family starts white.
inline constexpr RGBColor kCabinetWhite{0xFFFF, 0xFFFF, 0xFFFF};

// The first built-in tile and wood textures: the counter top and backsplash
// start with the tile, every other family with the wood.
inline constexpr int32_t kFirstTileTexture = 2050;
inline constexpr int32_t kFirstWoodTexture = 2200;

struct PartMaterial {
    int32_t* texture;
    RGBColor* color;
};
// The family's material, or null members for a code that is no part.
PartMaterial MaterialOfPart(int32_t part);

// Applies the material to every top-level floor-kind piece of the part (their
// 3D follows at the next placement) and makes it the family's. With
// kEveryPart the families take the materials of the pieces back instead, from
// the top-level objects and their children, whatever their type. Nothing
// without a document and its settings, or for another code.
void AssignTextures(int32_t part, int32_t texture, RGBColor color);
// The family's own material applied to its pieces.
void AssignPartTextures(int32_t part);
