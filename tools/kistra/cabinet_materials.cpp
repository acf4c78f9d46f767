/*
 * Keeps a current texture and colour for each part family and moves them between the globals and
 * the pieces. One table ties a part code to its globals, and the lookup, the reset and both
 * directions of AssignTextures go through it. Applying a material writes it to the matching pieces
 * and then to the family; reading back goes the other way, from pieces to families.
 */
#include "tools/kistra/cabinet_materials.h"

#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "tools/kistra/cabinet_model.h"

// These starting values are repeated in the initial column of kFamilies, which the reset uses;
// change both together.
int32_t gBaseBoxTexture = kFirstWoodTexture, gDoorTexture = kFirstWoodTexture, gDrawerTexture = kFirstWoodTexture,
        gCountopTexture = kFirstTileTexture, gBackSplashTexture = kFirstTileTexture,
        gToeKickTexture = kFirstWoodTexture, gTopBoxTexture = kFirstWoodTexture, gTopDoorTexture = kFirstWoodTexture,
        gDoorTrimTexture = kFirstWoodTexture, gDrawerTrimTexture = kFirstWoodTexture,
        gTopDoorTrimTexture = kFirstWoodTexture;
RGBColor gBaseBoxColor = kCabinetWhite, gDoorColor = kCabinetWhite, gDrawerColor = kCabinetWhite, gCountopColor = kCabinetWhite,
         gBackSplashColor = kCabinetWhite, gToeKickColor = kCabinetWhite, gTopBoxColor = kCabinetWhite, gTopDoorColor = kCabinetWhite,
         gDoorTrimColor = kCabinetWhite, gDrawerTrimColor = kCabinetWhite, gTopDoorTrimColor = kCabinetWhite;

namespace {

// Holds pointers to the globals, so a write through a row changes the global itself.
struct Family {
    int32_t part;
    int32_t* texture;
    RGBColor* color;
    int32_t initial;
};

// A part without a row here has no material: MaterialOfPart gives null members for it, and
// assigning to it does nothing.
const Family kFamilies[] = {
    {kBaseBoxPart, &gBaseBoxTexture, &gBaseBoxColor, kFirstWoodTexture},
    {kBaseDoorPart, &gDoorTexture, &gDoorColor, kFirstWoodTexture},
    {kDrawerFrontPart, &gDrawerTexture, &gDrawerColor, kFirstWoodTexture},
    {kCounterTopPart, &gCountopTexture, &gCountopColor, kFirstTileTexture},
    {kBacksplashPart, &gBackSplashTexture, &gBackSplashColor, kFirstTileTexture},
    {kToeKickPart, &gToeKickTexture, &gToeKickColor, kFirstWoodTexture},
    {kWallBoxPart, &gTopBoxTexture, &gTopBoxColor, kFirstWoodTexture},
    {kUpperDoorPart, &gTopDoorTexture, &gTopDoorColor, kFirstWoodTexture},
    {kBaseDoorTrimPart, &gDoorTrimTexture, &gDoorTrimColor, kFirstWoodTexture},
    {kDrawerTrimPart, &gDrawerTrimTexture, &gDrawerTrimColor, kFirstWoodTexture},
    {kUpperDoorTrimPart, &gTopDoorTrimTexture, &gTopDoorTrimColor, kFirstWoodTexture},
};

void ResetMaterials()
{
    for (const Family& f : kFamilies) {
        *f.texture = f.initial;
        *f.color = kCabinetWhite;
    }
}

// Registers the reset during static initialisation, before any function here is called by name.
const bool sRegistered = RegisterGlobalsReset(&ResetMaterials);

// Takes slot 2 as the material for the whole piece and ignores subtypes outside the table. When
// several pieces share a part, the last one visited decides.
void ReadBack(const Objex* object)
{
    const PartMaterial m = MaterialOfPart(object->subtype);
    if (!m.texture)
        return;
    *m.texture = object->textureID2;
    *m.color = object->color2;
}

void Apply(Objex* piece, int32_t texture, RGBColor color)
{
    piece->textureID2 = piece->textureID3 = texture;
    piece->color2 = piece->color3 = color;
    // The points carry their own textures and colours, so setting the piece's slots alone would
    // leave its segments with the old material.
    for (Poinz* point = piece->firstPoint; point; point = point->next) {
        point->leftTextureID = point->rightTextureID = texture;
        point->leftColor = point->rightColor = color;
    }
}

}  // namespace

PartMaterial MaterialOfPart(int32_t part)
{
    for (const Family& f : kFamilies)
        if (f.part == part)
            return {f.texture, f.color};
    return {nullptr, nullptr};
}

void AssignTextures(int32_t part, int32_t texture, RGBColor color)
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    // The texture and colour arguments play no part in this branch. It reads one level of
    // children, so pieces nested deeper are not visited.
    if (part == kEveryPart) {
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            for (const Objex* object = layer->firstObject; object; object = object->next) {
                ReadBack(object);
                for (const Objex* child = object->firstChild; child; child = child->next)
                    ReadBack(child);
            }
        return;
    }
    const PartMaterial family = MaterialOfPart(part);
    if (!family.texture)
        return;
    // Unlike the read-back, this looks at top-level objects alone; slabs inside a group keep their
    // material.
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        for (Objex* object = layer->firstObject; object; object = object->next)
            if (object->type == kFloorObj && object->subtype == part)
                Apply(object, texture, color);
    // Even without a piece to take it, the choice is kept for the pieces made later.
    *family.texture = texture;
    *family.color = color;
}

// Passes the family's current values by copy, so the store at the end of AssignTextures leaves the
// family unchanged and just the pieces are affected.
void AssignPartTextures(int32_t part)
{
    const PartMaterial family = MaterialOfPart(part);
    if (family.texture)
        AssignTextures(part, *family.texture, *family.color);
}
