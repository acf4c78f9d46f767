/*
 * Replaces references to palette entries, held in the texture slots of objects, with the textures,
 * colours and scales they stand for, and rebuilds objects that use a given palette entry. The
 * conversion reads a separate copy of the active palette in gClipBoardPalette, so
 * CreateClipBoardPaletteList has to run before ConvertObjPaletteLinksToActual; without the copy a
 * reference becomes texture 0, white at full scale. Converting and searching for users share one
 * walk, VisitTextureSlots, which knows where each kind of object keeps its textures. The updates
 * after a palette change leave the references in place and rebuild only the objects that hold
 * them.
 */
#include "engine/fileformats/palette_links.h"

#include "engine/fileformats/attachments.h"
#include "engine/model/dispatch.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/palettes.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>
#include <vector>

// Owned here: CreateClipBoardPaletteList replaces it and the globals reset disposes of it. While
// it is null, ClipBoardEntry finds no entry for any reference.
DocPaletteList* gClipBoardPalette = nullptr;
uint8_t gUnlinkClipBoardFromPalette = 0;
// When nonzero, ConvertSlot looks for each converted texture or colour in the active palette and
// links the slot to the matching entry.
uint8_t gLinkClipBoardToCurPalette = 0;

namespace {

void ResetPaletteLinkGlobals()
{
    DisposeDocPaletteList(gClipBoardPalette);
    gClipBoardPalette = nullptr;
    gUnlinkClipBoardFromPalette = 0;
    gLinkClipBoardToCurPalette = 0;
}

// The constant exists for its initializer, which registers the reset during static initialization.
const bool sRegistered = RegisterGlobalsReset(&ResetPaletteLinkGlobals);

constexpr RGBColor kWhite8{255, 255, 255};
constexpr ShortPoint kFullScale{100, 100};
constexpr int16_t kTextureSlotPlaneKind = 6;  // plane kind drawn with its first texture
constexpr int32_t kHighestReference = 999;

// A texture identifier with the colour and scale that belong to it.
struct TextureSlot {
    // Pointers into the object, point or record itself, so a visitor that writes through them
    // changes the object. They must not outlive what they point into.
    int32_t* id;
    RGBColor* color;
    ShortPoint* scale;
};

// Calls `visit` for each slot of the object itself (not of its children), in
// the order of the slot groups; stops when it answers true and answers so.
template <typename Visit>
bool VisitTextureSlots(Objex* object, Visit visit)
{
    // Each texture is paired with its own colour and scale; the first goes with the pen colour.
    const TextureSlot own[] = {
        {&object->textureID, &object->penColor, &object->textureScale1},
        {&object->textureID2, &object->color2, &object->textureScale2},
        {&object->textureID3, &object->color3, &object->textureScale3},
        {&object->textureID4, &object->color4, &object->textureScale4},
        {&object->textureID5, &object->color5, &object->textureScale5},
    };
    for (const TextureSlot& slot : own) {
        if (visit(slot))
            return true;
    }
    for (Poinz* p = object->firstPoint; p; p = p->next) {
        if (visit(TextureSlot{&p->leftTextureID, &p->leftColor, &p->leftTextureScale}) ||
            visit(TextureSlot{&p->rightTextureID, &p->rightColor, &p->rightTextureScale}))
            return true;
    }
    if (object->type == kWallObj) {
        for (Poinz* p = object->firstPoint; p; p = p->next) {
            // The trim fields hold pointers kept as integers, with zero for no trim. The cast is
            // made for walls only, so the type test has to stay in front of it.
            for (intptr_t held : {p->leftTrim, p->rightTrim}) {
                auto* trim = reinterpret_cast<TrimRecord*>(held);
                if (!trim)
                    continue;
                for (int i = 0; i < 5; ++i) {
                    if (visit(TextureSlot{&trim->slotTextureID[i], &trim->slotColor[i], &trim->slotScale[i]}))
                        return true;
                }
            }
        }
    }
    // A wall that owes its pieces has them as far as this walk goes.
    if (object->type == kWallObj && (object->typeData || object->piecesPending)) {
        for (Objex* child = object->firstChild; child; child = child->next) {
            // Only the kinds that carry an attachment record are read as one.
            if (AttachmentRecord* r = AttachmentRecordOf(child)) {
                if (visit(TextureSlot{&r->sideOneTextureID, &r->sideOneColor, &r->sideOneScale}) ||
                    visit(TextureSlot{&r->sideTwoTextureID, &r->sideTwoColor, &r->sideTwoScale}))
                    return true;
            }
        }
    }
    // Attachment records are reached from the roof that holds them, as with walls above. A walk
    // that also descends into the children therefore sees the record here and the child's own
    // slots later.
    if ((object->type == kRoofObj || object->type == kRoofPanelObj) && object->typeData) {
        for (Objex* child = object->firstChild; child; child = child->next) {
            if (RoofAttachmentRecord* r = RoofAttachmentRecordOf(child)) {
                if (visit(TextureSlot{&r->sideOneTextureID, &r->sideOneColor, &r->sideOneScale}) ||
                    visit(TextureSlot{&r->sideTwoTextureID, &r->sideTwoColor, &r->sideTwoScale}))
                    return true;
            }
        }
    }
    return false;
}

// The clipboard palette's entry of a reference, or null.
const PaletteList* ClipBoardEntry(int32_t textureID)
{
    if (!gClipBoardPalette || !IsTextureAPalette(textureID))
        return nullptr;
    // Undoes the offset and sign of a reference: -1005 gives -(-1005 + 1000) = 5, the entry whose
    // refNumber is 5.
    const int32_t number = -(textureID + 1000);
    for (const PaletteList* entry = gClipBoardPalette->firstEntry; entry; entry = entry->next) {
        if (entry->refNumber == number)
            return entry;
    }
    return nullptr;
}

// The custom texture identifier of an entry's path in the current document;
// 0 for an entry without a path.
int32_t EntryCustomTextureID(const PaletteList* entry)
{
    if (!entry->texturePath)
        return 0;
    // A copy: registering rewrites backslashes in place.
    std::string path(entry->texturePath);
    return NewCustomTextureID(path);
}

// A palette component (0-255) as a 16-bit colour component.
uint16_t Widen(uint16_t component)
{
    // 257 spreads 0-255 over the whole 16-bit range: 128 becomes 32896 and 255 becomes 65535. A
    // larger component, such as 256 with 65792, is held at 65535 instead of wrapping.
    return static_cast<uint16_t>(std::min<uint32_t>(uint32_t{component} * 257u, 65535u));
}

// Exact comparison, without rounding: 32896 matches 128, but 32897 matches no component.
bool IsWidened(uint16_t wide, uint16_t component) { return uint32_t{wide} == uint32_t{component} * 257u; }

void ConvertSlot(const TextureSlot& slot)
{
    // Copied first because the slot's identifier is overwritten below, while colour, scale and
    // texture must all be looked up by the old reference.
    const int32_t reference = *slot.id;
    if (!IsTextureAPalette(reference))
        return;
    const RGBColor color = GetClipBoardPaletteRGBColor(reference);
    *slot.color = RGBColor{Widen(color.red), Widen(color.green), Widen(color.blue)};
    *slot.scale = GetClipBoardPaletteTextureScale(reference);
    *slot.id = GetClipBoardPaletteTextureID(reference);
    // Runs after the conversion because the search compares actual textures and widened colours.
    // With no match the number is 0 and the slot keeps its actual texture.
    if (gLinkClipBoardToCurPalette) {
        if (const int32_t number = FindTextureOrColorInPalette(*slot.id, *slot.color))
            *slot.id = PaletteReferenceID(number);
    }
}

void ConvertSlotsBelow(Objex* object)
{
    // The visitor answers false to keep the walk going; true would end it after the first slot.
    VisitTextureSlots(object, [](const TextureSlot& slot) {
        ConvertSlot(slot);
        return false;
    });
    for (Objex* child = object->firstChild; child; child = child->next)
        ConvertSlotsBelow(child);
}

void RebuildAfterTextureChange(Objex* object)
{
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
    Rebuild3D(object, Rebuild3DReason::kCommand);
}

bool UsesTexture(Objex* object, int32_t textureID)
{
    return VisitTextureSlots(object, [textureID](const TextureSlot& slot) { return *slot.id == textureID; });
}

bool SceneDrawsTexture(const std::vector<ScenePlaneTexture>& scene, int32_t refNumber)
{
    if (refNumber < 1 || refNumber > kHighestReference)
        return false;
    const int32_t id = PaletteReferenceID(refNumber);
    return std::any_of(scene.begin(), scene.end(), [id](const ScenePlaneTexture& plane) {
        // Only the texture the plane is drawn with counts, so a match in its other field is
        // ignored.
        return (plane.planeKind == kTextureSlotPlaneKind ? plane.firstTexture : plane.secondTexture) == id;
    });
}

// Callers check gCurDocument first. The next pointer is read after the call, so `fn` must not
// delete the object it is given.
template <typename Fn>
void ForEachTopLevelObject(Fn fn)
{
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next)
            fn(object);
    }
}

}  // namespace

void CreateClipBoardPaletteList()
{
    // The old copy goes first, so that without an active palette the result is no clipboard
    // palette rather than an outdated one.
    DisposeDocPaletteList(gClipBoardPalette);
    gClipBoardPalette = nullptr;
    const DocPaletteList* active = GetActiveDocPaletteList();
    if (!active)
        return;
    DocPaletteList* palette = CreateDocPaletteList();
    if (!palette)
        return;
    SetPaletteFixedText(palette->name, kPaletteNameSize, "ClipBoard Palette");
    palette->active = 0;
    for (int section = 0; section < gTotalPaletteSections; ++section) {
        SetPaletteFixedText(palette->sectionNames[section], kPaletteSectionNameSize, active->sectionNames[section]);
        palette->sectionCollapsed[section] = active->sectionCollapsed[section];
    }
    PaletteList* to = palette->firstEntry;
    // Pairwise, ending with the shorter of the two lists.
    for (const PaletteList* from = active->firstEntry; from && to; from = from->next, to = to->next)
        CopyPaletteListEntry(from, to);
    gClipBoardPalette = palette;
}

int32_t GetClipBoardPaletteTextureID(int32_t textureID)
{
    if (!IsTextureAPalette(textureID))
        return textureID;
    const PaletteList* entry = ClipBoardEntry(textureID);
    if (!entry)
        return 0;
    // Colour and empty entries answer 0, the identifier of a plain colour; an identifier that is
    // no palette reference came back unchanged above.
    switch (entry->kind) {
    case kPaletteEntryTexture: return entry->textureID;
    case kPaletteEntryCustomTexture: return EntryCustomTextureID(entry);
    default: return 0;
    }
}

// Components are in the palette's 0-255 range, which ConvertSlot widens. Entries of any kind but
// colour give white, so a converted texture slot loses its earlier colour.
RGBColor GetClipBoardPaletteRGBColor(int32_t textureID)
{
    const PaletteList* entry = ClipBoardEntry(textureID);
    return entry && entry->kind == kPaletteEntryColor ? entry->color : kWhite8;
}

ShortPoint GetClipBoardPaletteTextureScale(int32_t textureID)
{
    const PaletteList* entry = ClipBoardEntry(textureID);
    return entry ? entry->textureScale : kFullScale;
}

void ConvertObjPaletteLinksToActual(Objex* object)
{
    if (!gCurDocument || !object)
        return;
    ConvertSlotsBelow(object);
    // The slots of all descendants are converted, but only the object passed in is rebuilt, and a
    // group is not.
    if (object->type != kGroupObj)
        RebuildAfterTextureChange(object);
}

// Answers the reference number of the first matching entry, or 0 for none. `color` is 16-bit per
// component and matters only when textureID is 0.
int32_t FindTextureOrColorInPalette(int32_t textureID, RGBColor color)
{
    const DocPaletteList* active = GetActiveDocPaletteList();
    if (!active)
        return 0;
    for (const PaletteList* entry = active->firstEntry; entry; entry = entry->next) {
        switch (entry->kind) {
        case kPaletteEntryTexture:
            if (textureID == entry->textureID)
                return entry->refNumber;
            break;
        case kPaletteEntryCustomTexture:
            // An entry without a path names no texture; it must not match the
            // 0 of a plain colour.
            if (textureID != 0 && entry->texturePath && textureID == EntryCustomTextureID(entry))
                return entry->refNumber;
            break;
        case kPaletteEntryColor:
            if (textureID == 0 && IsWidened(color.red, entry->color.red) &&
                IsWidened(color.green, entry->color.green) && IsWidened(color.blue, entry->color.blue))
                return entry->refNumber;
            break;
        default:
            // The first empty entry ends the used part of the palette.
            return 0;
        }
    }
    return 0;
}

void UpdatePalettedObjectFromPaletteEntry(Objex* object, int32_t refNumber)
{
    if (!gCurDocument || !gRenderHooks.SceneHasPlaneObjects() || !object)
        return;
    // For a wall or roof this includes the records of its attachments, so a texture used only on a
    // door's side still rebuilds the wall.
    const bool uses = UsesTexture(object, PaletteReferenceID(refNumber));
    for (Objex* child = object->firstChild; child; child = child->next)
        UpdatePalettedObjectFromPaletteEntry(child, refNumber);
    // Children have been handled by now. A group is never rebuilt itself; its members are, through
    // the recursion above.
    if (uses && object->type != kGroupObj) {
        RebuildAfterTextureChange(object);
        gRenderHooks.ObjectChanged3D(object);
    }
}

void UpdateAllPalettedObjectsFromPaletteEntry(int32_t refNumber)
{
    if (!gCurDocument)
        return;
    ShellServices& services = gShellServices;
    services.InitializeAnimatedLVStatus();
    services.SetLVStatusString(
        QCoreApplication::translate("PaletteLinks", "Updating paletted objects").toStdString());
    ForEachTopLevelObject([refNumber](Objex* object) { UpdatePalettedObjectFromPaletteEntry(object, refNumber); });
    services.ResetAnimatedLVStatus();
    services.SetLVStatusString("");
}

void UpdateAllPalettedObjectsFromPaletteList()
{
    if (!gCurDocument)
        return;
    for (const PaletteList* entry = GetCurrentPaletteList(); entry; entry = entry->next) {
        // Colour entries are skipped. An object that uses several of the other entries is rebuilt
        // once for each of them.
        if (entry->kind == kPaletteEntryColor)
            continue;
        const int32_t number = entry->refNumber;
        ForEachTopLevelObject([number](Objex* object) { UpdatePalettedObjectFromPaletteEntry(object, number); });
    }
}

bool IsPaletteLoaded(int32_t refNumber)
{
    if (refNumber < 1 || refNumber > kHighestReference)
        return false;
    return SceneDrawsTexture(gRenderHooks.ScenePlaneTextures(), refNumber);
}

bool IsAnyPaletteLoaded()
{
    if (!gRenderHooks.SceneHasPlaneObjects())
        return false;
    // Fetched once and searched for every entry, where calling IsPaletteLoaded in the loop would
    // fetch it each time.
    const std::vector<ScenePlaneTexture> scene = gRenderHooks.ScenePlaneTextures();
    for (const PaletteList* entry = GetCurrentPaletteList(); entry; entry = entry->next) {
        if (SceneDrawsTexture(scene, entry->refNumber))
            return true;
    }
    return false;
}
