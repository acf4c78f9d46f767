/*
 * Carries palette references over from a replaced object to the object that takes its place.
 * UpdateObjectPaletteLinks pairs the surfaces of the two by position: first the object's own, then
 * those of its points, then its members by recursion. Relink settles each pair and writes the old
 * reference only where IsTextureIDLinkedToPalette finds that the new surface shows what the
 * reference stands for. The replaced object is only read; the new one is changed in place and then
 * rebuilt.
 */
#include "engine/fileformats/exchange_palette_links.h"

#include "engine/model/dispatch.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/palettes.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"

#include <strings.h>

namespace {

// Widens 8-bit palette components to the 16-bit range of surface colours: 255 * 257 gives 65535
// and 128 * 257 gives 32896. The comparison that uses the result is exact.
RGBColor Scaled(const RGBColor& paletteColour)
{
    return RGBColor{static_cast<uint16_t>(paletteColour.red * 257), static_cast<uint16_t>(paletteColour.green * 257),
                    static_cast<uint16_t>(paletteColour.blue * 257)};
}

// One surface: the replaced object's texture gives the reference; the new
// object's texture and colour are judged against it.
void Relink(int32_t replacedTexture, int32_t* texture, const RGBColor& colour)
{
    if (IsTextureIDLinkedToPalette(*texture, colour, replacedTexture))
        *texture = replacedTexture;
}

void RelinkTrim(const TrimRecord* replaced, TrimRecord* trim)
{
    if (!replaced || !trim)
        return;
    for (int slot = 0; slot < 5; ++slot)
        Relink(replaced->slotTextureID[slot], &trim->slotTextureID[slot], trim->slotColor[slot]);
}

void RebuildObject(Objex* object)
{
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
    Rebuild3D(object, Rebuild3DReason::kCommand);
}

}  // namespace

bool IsTextureIDLinkedToPalette(int32_t textureID, const RGBColor& colour, int32_t paletteRef)
{
    if (!IsTextureAPalette(paletteRef))
        return false;
    // A surface that already refers to an existing palette entry keeps its own reference. One
    // whose entry is gone goes on to the comparisons below.
    if (IsTextureAPalette(textureID) && GetPaletteEntryFromRefID(-(textureID + 1000)))
        return false;
    // References are negative and offset by 1000, so -1003 looks up entry 3.
    const PaletteList* entry = GetPaletteEntryFromRefID(-(paletteRef + 1000));
    if (!entry)
        return false;
    switch (entry->kind) {
    case kPaletteEntryTexture: return textureID == entry->textureID;
    case kPaletteEntryCustomTexture: {
        if (textureID < kFirstCustomTextureID || !entry->texturePath)
            return false;
        // Custom textures are compared by path, not by identifier, so one file known under two
        // identifiers still matches.
        const char* path = GetCustomTextureIDPath(textureID);
        return path && strcasecmp(path, entry->texturePath) == 0;
    }
    case kPaletteEntryColor: return colour == Scaled(entry->color);
    default: return false;
    }
}

void UpdateObjectPaletteLinks(Objex* replaced, Objex* object)
{
    if (!replaced || !object || replaced->type != object->type)
        return;
    Relink(replaced->textureID, &object->textureID, object->penColor);
    Relink(replaced->textureID2, &object->textureID2, object->color2);
    Relink(replaced->textureID3, &object->textureID3, object->color3);
    Relink(replaced->textureID4, &object->textureID4, object->color4);
    Relink(replaced->textureID5, &object->textureID5, object->color5);

    const bool wall = object->type == kWallObj;
    // Points pair by position and the walk ends with the shorter list: with 4 old points and 6 new
    // ones, the last two keep their plain materials.
    for (Poinz *old = replaced->firstPoint, *point = object->firstPoint; old && point;
         old = old->next, point = point->next) {
        Relink(old->leftTextureID, &point->leftTextureID, point->leftColor);
        Relink(old->rightTextureID, &point->rightTextureID, point->rightColor);
        if (wall) {
            RelinkTrim(reinterpret_cast<const TrimRecord*>(old->leftTrim), reinterpret_cast<TrimRecord*>(point->leftTrim));
            RelinkTrim(reinterpret_cast<const TrimRecord*>(old->rightTrim),
                       reinterpret_cast<TrimRecord*>(point->rightTrim));
        }
    }

    const bool roof = object->type == kRoofObj || object->type == kRoofPanelObj;
    for (Objex *old = replaced->firstChild, *member = object->firstChild; old && member;
         old = old->next, member = member->next) {
        if (wall && old->typeData && member->typeData) {
            const auto* from = static_cast<const AttachmentRecord*>(old->typeData);
            auto* to = static_cast<AttachmentRecord*>(member->typeData);
            Relink(from->sideOneTextureID, &to->sideOneTextureID, to->sideOneColor);
            Relink(from->sideTwoTextureID, &to->sideTwoTextureID, to->sideTwoColor);
        }
        // The casts below read typeData as a roof attachment, so both members must be of the same
        // one of these two types.
        if (roof && (member->type == kSkylightObj || member->type == kDormerObj) && old->type == member->type
            && old->typeData && member->typeData) {
            const auto* from = static_cast<const RoofAttachmentRecord*>(old->typeData);
            auto* to = static_cast<RoofAttachmentRecord*>(member->typeData);
            Relink(from->sideOneTextureID, &to->sideOneTextureID, to->sideOneColor);
            Relink(from->sideTwoTextureID, &to->sideTwoTextureID, to->sideTwoColor);
        }
        // A pair of unlike type returns at once, neither relinked nor rebuilt by this call.
        UpdateObjectPaletteLinks(old, member);
    }

    // Runs even when no surface was relinked. Paired members were already rebuilt by the recursion
    // above.
    if (object->type != kGroupObj)
        RebuildObject(object);
}
