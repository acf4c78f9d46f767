/*
 * Switches single parts of the built fireplace on and off, and rebuilds the whole model when that
 * is asked for. A switch gets the layer from BuiltLayer, sets its flag in gCurFireplace, deletes
 * the pieces tagged with its component and calls the builder that makes them anew, then ends in
 * ShowChange. Finding the pieces rests on the tag each one carries: textureID4 is the element,
 * textureID5 the component. RedrawFireplace empties the layer instead and leaves the choice of
 * builder to BuildFireplaceOfStyle.
 */
#include "tools/flarion/fireplace_editing.h"

#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_frame.h"
#include "tools/flarion/fireplace_pieces.h"
#include "tools/flarion/fireplace_state.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"

namespace {

// The layer of the built model, when there is one to switch components of.
Layer* BuiltLayer()
{
    if (!gCurDocument || !gCurFireplace)
        return nullptr;
    Layer* layer = gCurDocument->itsCurLayer;
    return layer && layer->firstObject ? layer : nullptr;
}

// Also guards the flag arrays: SwitchFaceComponent asks this before it indexes them with the face.
// A corner fireplace takes face 0 and refuses face 1; style 0 refuses every face.
bool StyleHasFace(const FireplaceState& s, int face)
{
    switch (s.style) {
    case kSingleFireplace:
    case kCornerFireplace: return face == 0;
    case kSplitFireplace:
    case kSplitSingleFireplace: return face == 0 || face == 1;
    case kPeninsulaFireplace: return IsFace(face);
    default: return false;
    }
}

// Deletes the pieces whose tag `match` accepts.
template <typename Match>
void DeletePieces(Layer* layer, Match match)
{
    for (Objex* o = layer->firstObject; o;) {
        // Taken before the delete, because o must not be read once DeleteObjItem has removed it.
        Objex* next = o->next;
        if (match(o->textureID4, o->textureID5))
            DeleteObjItem(o);
        o = next;
    }
}

void DeleteFacePieces(Layer* layer, int face, int32_t component)
{
    // Both halves of the tag must match, so clearing the hearth of face 1 leaves the mantel of
    // face 1 and the hearth of face 0 standing.
    DeletePieces(layer, [&](int32_t element, int32_t code) { return element == face && code == component; });
}

void ShowChange()
{
    RenderAllLayers();
    Refresh();
}

// The hearth or the mantel of one face: its flag, its pieces and its builder.
template <typename Build>
void SwitchFaceComponent(int face, bool on, uint8_t (FireplaceState::*flags)[kFireplaceFaces], int32_t component,
                         Build build)
{
    Layer* layer = BuiltLayer();
    if (!layer || !StyleHasFace(*gCurFireplace, face))
        return;
    FireplaceState& s = *gCurFireplace;
    (s.*flags)[face] = on ? 1 : 0;
    // Switching on twice must not stack a second copy.
    DeleteFacePieces(layer, face, component);
    if (on)
        build(s);
    ShowChange();
}

}  // namespace

void AddHearthToFace(int face, bool on)
{
    SwitchFaceComponent(face, on, &FireplaceState::hearthInclude, kHearthComponent, [face](const FireplaceState& s) {
        if (s.style == kPeninsulaFireplace && face != 0)
            BuildPenHearth(face);
        else
            BuildHearth(face);
    });
}

void AddMantleToFace(int face, bool on)
{
    SwitchFaceComponent(face, on, &FireplaceState::mantleInclude, kMantelComponent, [face](const FireplaceState& s) {
        // The single and corner builders take no face, since StyleHasFace has let only face 0
        // through for those styles.
        switch (s.style) {
        case kSingleFireplace: BuildStandardMantle(); break;
        case kCornerFireplace: BuildCornerMantle(); break;
        case kSplitFireplace:
        case kSplitSingleFireplace: BuildSplitMantle(face); break;
        case kPeninsulaFireplace: BuildPeninsulaMantle(face); break;
        default: break;
        }
    });
}

void AddChimneyToDesign(bool on)
{
    Layer* layer = BuiltLayer();
    if (!layer)
        return;
    gCurFireplace->chimneyInclude = on ? 1 : 0;
    // The element is ignored here, so every pot goes together with the chimney.
    DeletePieces(layer, [](int32_t, int32_t code) { return code == kChimneyComponent || code == kChimneyPotComponent; });
    if (on)
        BuildChimney();
    ShowChange();
}

void AddPotToChimney(int pot, bool on)
{
    Layer* layer = BuiltLayer();
    if (!layer || pot < 0 || pot >= kChimneyPots)
        return;
    FireplaceState& s = *gCurFireplace;
    DeletePieces(layer, [](int32_t, int32_t code) { return code == kChimneyPotComponent; });
    // Set before PotsShown looks at the record. On a style that is not split, with pot 0 off,
    // switching pot 1 on therefore clears the pots and builds none.
    s.chimneyPotInclude[pot] = on ? 1 : 0;
    // The remaining pot of a split chimney moves to the middle; a rebuild
    // would put no pot on a chimney that is switched off.
    if (s.chimneyInclude && PotsShown(s))
        BuildChimneyPots();
    ShowChange();
}

void RedrawFireplace()
{
    if (!gCurDocument || !gCurDocument->itsCurLayer || !gCurFireplace)
        return;
    Layer* layer = gCurDocument->itsCurLayer;
    // Ends only because DeleteObjItem takes the object off the head of the list.
    while (layer->firstObject)
        DeleteObjItem(layer->firstObject);
    // The range test counts on the styles being numbered without gaps. A style inside the range
    // but absent from the switch in BuildFireplaceOfStyle would return here without a redraw.
    if (gCurFireplace->style >= kSingleFireplace && gCurFireplace->style <= kSplitSingleFireplace) {
        BuildFireplaceOfStyle(false);
        return;
    }
    // No builder ends this rebuild: the view must still lose the old model.
    ShowChange();
}

void BuildFireplaceOfStyle(bool resetView)
{
    // Without a record the style counts as kNoFireplace, so the call builds nothing.
    switch (gCurFireplace ? gCurFireplace->style : int16_t{kNoFireplace}) {
    case kSingleFireplace: BuildStandardFireplace(resetView); break;
    case kSplitFireplace:
    case kSplitSingleFireplace: BuildSplitFireplace(resetView); break;
    case kCornerFireplace: BuildCornerFireplace(resetView); break;
    case kPeninsulaFireplace: BuildPeninsulaFireplace(resetView); break;
    default: break;
    }
}

void ResizeCornerHearthToAngle()
{
    if (!gCurDocument || !gCurFireplace)
        return;
    // Only the record changes: a hearth already on the layer keeps its old width until it is built
    // again.
    gCurFireplace->hearthWidth[0] = gCurFireplace->faceWidth[0];
}
