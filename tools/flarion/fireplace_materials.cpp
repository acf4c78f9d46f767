/*
 * Paints the parts of a fireplace and keeps the materials in its record in step with those on the
 * points of the drawn pieces. A piece carries its element in textureID4 and its component in
 * textureID5, and FindComponentEntry turns that pair into pointers to a texture, colour and scale
 * inside a record. A pick in 3D leads to one of two apply functions, which write the current
 * record first and then repaint the pieces of the current layer that have the same tags.
 * ExtractTexturesFromHub runs the other way, from the pieces of a group back into the stored state
 * with the group's object ID.
 */
#include "tools/flarion/fireplace_materials.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/shell_services.h"
#include "engine/render/apply_material.h"
#include "engine/render/pick_3d.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_pieces.h"
#include "tools/flarion/fireplace_state.h"

namespace {

// Goes with a texture; a plain colour is stored the opposite way, with texture ID 0.
constexpr RGBColor kNoColor{65535, 65535, 65535};
constexpr ShortPoint kFullScale{100, 100};
// Plane kinds of a polygon face (planar-surface rendering gives every face 6).
constexpr int16_t kPolygonFacePlane = 6;
constexpr int16_t kPlainPlane = 0;

struct Tags {
    int32_t element;
    int32_t component;
};

// The whole words: a tag from the host beyond 16 bits must not wrap onto an
// entry.
Tags TagsOf(const Objex* piece) { return {piece->textureID4, piece->textureID5}; }

// The three arrays share N, so a component whose arrays differ in length does not compile. On
// false, *e is left as it was.
template <size_t N>
bool Entry(int32_t (&id)[N], RGBColor (&color)[N], ShortPoint (&scale)[N], int32_t element, ComponentEntry* e)
{
    // An element tag of 65536 is refused here, whereas cut to 16 bits it would become 0 and select
    // the first entry.
    if (element < 0 || element >= static_cast<int32_t>(N))
        return false;
    *e = {&id[element], &color[element], &scale[element]};
    return true;
}

// Every piece of the current layer with the tags gets the material; a
// texture rebuilds only those pieces, a colour the whole scene afterwards.
template <typename Write>
void RepaintLikePieces(Tags tags, bool rebuildEach, Write write)
{
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (o->textureID4 != tags.element || o->textureID5 != tags.component)
            continue;
        // The material is held per point, so all of them are written; ExtractTexturesFromHub later
        // reads only the first.
        for (Poinz* p = o->firstPoint; p; p = p->next)
            write(p);
        o->needsRender = 1;
        if (rebuildEach)
            ReRenderObject(o);
    }
}

}  // namespace

// The pointers lead into s itself, so writing through them changes that record, and they last only
// as long as it does. An unknown component or an element out of range gives false.
bool FindComponentEntry(FireplaceState& s, int32_t component, int32_t element, ComponentEntry* e)
{
    switch (component) {
    case kFaceComponent: return Entry(s.faceTextureID, s.faceColor, s.faceTextureScale, element, e);
    case kFireboxComponent: return Entry(s.fireboxTextureID, s.fireboxColor, s.fireboxTextureScale, element, e);
    case kHearthComponent: return Entry(s.hearthTextureID, s.hearthColor, s.hearthTextureScale, element, e);
    case kMantelComponent: return Entry(s.mantleTextureID, s.mantleColor, s.mantleTextureScale, element, e);
    case kChimneyComponent:
        // The chimney has single fields instead of arrays, so 0 is its only element.
        if (element != 0)
            return false;
        *e = {&s.chimneyTextureID, &s.chimneyColor, &s.chimneyTextureScale};
        return true;
    case kChimneyPotComponent:
        return Entry(s.chimneyPotTextureID, s.chimneyPotColor, s.chimneyPotTextureScale, element, e);
    default: return false;
    }
}

void ApplyTextureToFireplaceComponent(Objex* piece, int32_t textureID)
{
    if (!gCurDocument || !piece || !gCurDocument->itsCurLayer)
        return;
    const Tags tags = TagsOf(piece);
    ComponentEntry entry{};
    // Tags without an entry skip the record only; pieces sharing those tags are still repainted
    // below.
    if (gCurFireplace && FindComponentEntry(*gCurFireplace, tags.component, tags.element, &entry)) {
        *entry.textureID = textureID;
        *entry.color = kNoColor;
        *entry.scale = kFullScale;
    }
    RepaintLikePieces(tags, true, [textureID](Poinz* p) {
        p->leftTextureID = p->rightTextureID = textureID;
        p->leftColor = p->rightColor = kNoColor;
        p->leftTextureScale = p->rightTextureScale = kFullScale;
    });
}

void ApplyColorToFireplaceComponent(Objex* piece, const RGBColor& color)
{
    if (!gCurDocument || !piece || !gCurDocument->itsCurLayer)
        return;
    const Tags tags = TagsOf(piece);
    ComponentEntry entry{};
    if (gCurFireplace && FindComponentEntry(*gCurFireplace, tags.component, tags.element, &entry)) {
        *entry.textureID = 0;
        *entry.color = color;
        *entry.scale = kFullScale;
    }
    RepaintLikePieces(tags, false, [&color](Poinz* p) {
        p->leftTextureID = p->rightTextureID = 0;
        p->leftColor = p->rightColor = color;
        p->leftTextureScale = p->rightTextureScale = kFullScale;
    });
    // The loop only marked the pieces with needsRender, so one pass here serves them all.
    RenderAllLayers();
    Refresh();
}

// Picks on other plane kinds, or on no plane object, go to the host's handler. Every kind except
// Color is applied as a texture.
int FlarionApplyMaterialToPick(const PickResult& pick, const MaterialApply& apply)
{
    const PlaneObject* plane = pick.outcome == PickOutcome::PlaneObject ? pick.object : nullptr;
    if (!plane || (plane->planeKind != kPolygonFacePlane && plane->planeKind != kPlainPlane))
        return HostApplyMaterialToPick(pick, apply);
    if (apply.kind == MaterialKind::Color)
        ApplyColorToFireplaceComponent(plane->baseObject, apply.color);
    else
        ApplyTextureToFireplaceComponent(plane->baseObject, apply.textureID);
    return 1;
}

void ExtractTexturesFromHub(const Objex* group)
{
    if (!gCurDocument || !gCurFireplace || !group)
        return;
    FireplaceState* stored = nullptr;
    for (FireplaceState& s : gFirePlugState.storedStates) {
        if (s.fireplaceID == group->objectID) {
            stored = &s;
            break;
        }
    }
    if (!stored)
        return;
    // The scratch area: every entry of every component, zero until a member
    // supplies it.
    FireplaceState scratch{};
    for (const Objex* child = group->firstChild; child; child = child->next) {
        const Poinz* first = child->firstPoint;
        // Nothing has been copied yet, so a child without points leaves the stored state
        // unchanged.
        if (!first)
            return;
        const Tags tags = TagsOf(child);
        ComponentEntry entry{};
        if (!FindComponentEntry(scratch, tags.component, tags.element, &entry))
            continue;
        // The mantel and the pots are painted on their right side.
        const bool right = tags.component == kMantelComponent || tags.component == kChimneyPotComponent;
        *entry.textureID = right ? first->rightTextureID : first->leftTextureID;
        *entry.color = right ? first->rightColor : first->leftColor;
        *entry.scale = right ? first->rightTextureScale : first->leftTextureScale;
    }
    auto copy = [&](int32_t component, int32_t element) {
        ComponentEntry from{}, to{};
        if (FindComponentEntry(scratch, component, element, &from) &&
            FindComponentEntry(*stored, component, element, &to)) {
            *to.textureID = *from.textureID;
            *to.color = *from.color;
            *to.scale = *from.scale;
        }
    };
    for (int f = 0; f < kFireplaceFaces; ++f)
        copy(kFaceComponent, f);
    for (int b = 0; b < kFireplaceFireboxes; ++b)
        copy(kFireboxComponent, b);
    // A part that is switched off may have no piece, leaving its scratch entry at zero; the
    // include test keeps that zero from wiping the stored material.
    for (int f = 0; f < kFireplaceFaces; ++f) {
        if (stored->hearthInclude[f])
            copy(kHearthComponent, f);
        if (stored->mantleInclude[f])
            copy(kMantelComponent, f);
    }
    if (stored->chimneyInclude)
        copy(kChimneyComponent, 0);
    for (int p = 0; p < kChimneyPots; ++p)
        if (stored->chimneyPotInclude[p])
            copy(kChimneyPotComponent, p);
}
