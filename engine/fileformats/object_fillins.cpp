/*
 * Finishes an object once its fields are read from a stream. CompleteReadObject picks the steps by
 * object type: it first patches values that depend on the stream version, then calls the hook that
 * rebuilds derived geometry, so the rebuild starts from the patched fields. A wall goes further:
 * its attachments are updated after it, and those whose bounds are still empty are measured last.
 * Two file-level variables, set by the scope classes and read by Covers, decide whether a wall's
 * attachments may skip measuring while they are read; they are plain statics, so reading must stay
 * on one thread.
 */
#include "engine/fileformats/object_fillins.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/model/attachments.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"
#include "engine/model/library_hooks.h"
#include "engine/model/type_data.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "engine/model/selection.h"
#include "engine/model/view_layers.h"
#include "engine/model/bounds.h"

#include <bit>
#include <new>

namespace {

constexpr int32_t kCustomPlantSubtype = 153;

// The wall of the innermost live WallCompletionFollows, null outside one; compared by address
// only.
const Objex* sCompletedWall = nullptr;
// A count rather than a flag, so that nested scopes end correctly.
int sBoundsAtRead = 0;

struct Slot {
    int32_t* id;
    RGBColor* color;
    ShortPoint* scale;
};

// Answers pointers into the object itself, so writes through them change it. Any number other than
// 2, 3 or 4 gives slot 5; slot 1 is not available here.
Slot ObjectSlot(Objex* o, int slot)
{
    switch (slot) {
    case 2: return {&o->textureID2, &o->color2, &o->textureScale2};
    case 3: return {&o->textureID3, &o->color3, &o->textureScale3};
    case 4: return {&o->textureID4, &o->color4, &o->textureScale4};
    default: return {&o->textureID5, &o->color5, &o->textureScale5};
    }
}

void CopySlot(Objex* o, int from, int to)
{
    const Slot source = ObjectSlot(o, from);
    const Slot target = ObjectSlot(o, to);
    *target.id = *source.id;
    *target.color = *source.color;
    *target.scale = *source.scale;
}

void SetAllObjectScales(Objex* o)
{
    for (ShortPoint* s : {&o->textureScale1, &o->textureScale2, &o->textureScale3, &o->textureScale4,
                          &o->textureScale5})
        *s = kFullScale;
}

// True below 0.5: 0.49 gives 0.99 and counts as zero, 0.5 gives 1.0 and does not. The sum is taken
// in double because in float a value just under 0.5 would round up to 1.0. A NaN answers false and
// is kept.
bool RoundsToZeroOrLess(float value) { return static_cast<double>(value) + 0.5 < 1.0; }

// An unknown version answers false, so it gets none of the fixes guarded by this test.
bool Before(int32_t version, int32_t limit) { return IsKnownStreamVersion(version) && version < limit; }

// An empty trim record in place of what the side held: a wall read from any
// version has one on each side, so that its first save is what every later
// read gives.
void EmptyTrim(intptr_t* side)
{
    // The old record is released before the side is overwritten, as its address is gone
    // afterwards. If the allocation fails, the side is left at 0.
    DeleteTrimRecord(*side);
    *side = reinterpret_cast<intptr_t>(new (std::nothrow) TrimRecord());
}

// Compares bit patterns, not values: 0.0 and -0.0 differ, and a NaN matches the same NaN. This
// finds exactly the boxes LeaveBoundsToCompletion wrote.
template <typename Box>
bool SameBits(const Box& a, const Box& b)
{
    static_assert(sizeof(Box) % sizeof(float) == 0);
    const auto* x = reinterpret_cast<const float*>(&a);
    const auto* y = reinterpret_cast<const float*>(&b);
    for (std::size_t i = 0; i < sizeof(Box) / sizeof(float); ++i) {
        if (std::bit_cast<uint32_t>(x[i]) != std::bit_cast<uint32_t>(y[i]))
            return false;
    }
    return true;
}

// A wall dimension left unplaced for the read's deferred pass, which
// measures it when it places it.
bool PlacementOwed(Objex* child)
{
    const AttachmentRecord* record = child->type == kComponentObj ? GetAttachmentRecord(child) : nullptr;
    return record && record->placementOwed;
}

// The attachments whose bounds the read left and no fit measured: nothing
// they are measured from has changed since their read. A measure that gives
// empty bounds is taken again, to the same result.
void MeasureLeftAttachments(Objex* wall)
{
    // Must stay the same empty values that LeaveBoundsToCompletion stores, or left attachments
    // would go unnoticed.
    const FloatRect rect = EmptyBounds();
    const Float3DRect box = EmptyBounds3D();
    for (Objex* child = wall->firstChild; child; child = child->next) {
        if (SameBits(child->bounds, rect) && SameBits(child->bounds3D, box) && !PlacementOwed(child))
            UpdateObjectBounds(child);
    }
}

// The layer may be null; its height then counts as 0 and param1 stays as read.
void CompleteWall(Objex* o, int32_t v)
{
    Layer* layer = o->layer;
    const float layerHeight = layer ? layer->height : 0.0f;
    if (layer && RoundsToZeroOrLess(o->param1))
        o->param1 = layerHeight;
    // A value of 5.9 becomes 16, while 6.0 is kept.
    if (o->param2 < 6.0f)
        o->param2 = 16.0f;
    if (v == 10400 || v == 10410) {
        o->textureID5 = 850;
        o->color5 = kUnsetColor;
        SetAllObjectScales(o);
        for (Poinz* p = o->firstPoint; p; p = p->next)
            p->leftTextureScale = p->rightTextureScale = kFullScale;
    }
    // Here the stored values are replaced whatever they were, including a param2 that passed the
    // test above.
    if (StreamVersionIn(v, 10000, 10351)) {
        o->optionFlags = 0;
        o->param2 = 16.0f;
        o->textureID = 1700;
        o->altColor.red = 1;
        o->textureID2 = 2213;
        o->textureID3 = 2212;
        o->textureID4 = 2213;
        o->textureID5 = 850;
        o->color2 = o->color3 = o->color4 = o->color5 = kUnsetColor;
        SetAllObjectScales(o);
        o->param3 = 0.5f;
        o->param4 = 12.0f;
        const float base = layer ? GetLayerAbsBaseHeight(layer) : 0.0f;
        int16_t flipped = 0;
        for (Poinz* p = o->firstPoint; p; p = p->next) {
            p->position.y = 0.0f;
            p->segmentBaseElevation = base;
            // Alternates along the list from 0: four points get 0, 1, 0, 1.
            p->dimensionFlipped = flipped;
            flipped = flipped ? 0 : 1;
            p->topStyle = 0;
            p->dimensionMethod = 0;
            p->segmentFlags = 0;
            // These versions keep no trim: what was read as trim is dropped.
            EmptyTrim(&p->leftTrim);
            EmptyTrim(&p->rightTrim);
            if (RoundsToZeroOrLess(p->startHeight))
                p->startHeight = layerHeight;
            p->pitchA = 10.0f;
            p->pitchB = 10.0f;
            // Both heights come from the layer, not from the point's startHeight: a layer height
            // of 96 gives 120 here and 168 for heightD.
            p->endHeight = 1.25f * layerHeight;
            p->heightD = 1.75f * layerHeight;
            p->leftTextureScale = p->rightTextureScale = kFullScale;
        }
    }
    gConstructionHooks.Update3DWall(o);
    gConstructionHooks.UpdateAllWallAttachments(o);
    // Has to come last: only after the attachments' update do empty bounds show which ones still
    // need measuring.
    MeasureLeftAttachments(o);
}

void CompleteFence(Objex* o, int32_t v)
{
    const DocState* s = CurrentDocState();
    // Without document settings there are no defaults to take, and the fence keeps what was read.
    if (Before(v, 10800) && s)
        SetFenceDefaults(o, s);
    gConstructionHooks.UpdateFenceObject(o);
}

void CompleteStair(Objex* o, int32_t v)
{
    if (StreamVersionIn(v, 10000, 10351)) {
        o->penStyle = 0;
        o->fillPattern = 0;
        if (o->layer)
            o->param5 = o->layer->height;
    } else if (StreamVersionIn(v, 10400, 10800)) {
        o->penStyle = 0;
        o->fillPattern = 0;
    }
    // Tested apart from the ranges above, so an old stair can get both sets of changes.
    if (Before(v, 11200)) {
        CopySlot(o, 2, 4);
        CopySlot(o, 2, 5);
    }
    gConstructionHooks.UpdateStairObject(o);
}

void CompleteRailing(Objex* o, int32_t v)
{
    if (Before(v, 11200)) {
        // The points take the elevation before the object's own is cleared; the other way round
        // they would all get 0. A railing at 12 ends with 12 on each point and 0 on the object.
        for (Poinz* p = o->firstPoint; p; p = p->next)
            p->segmentBaseElevation = o->baseElevation;
        o->baseElevation = 0.0f;
        CopySlot(o, 2, 3);
        CopySlot(o, 2, 5);
    }
    if (Before(v, 11000)) {
        for (Poinz* p = o->firstPoint; p; p = p->next)
            p->segmentFlags |= 0x20;
    }
    gConstructionHooks.UpdateRailObject(o);
}

void CompleteDeck(Objex* o, int32_t v)
{
    if (Before(v, 11200)) {
        CopySlot(o, 3, 4);
        CopySlot(o, 3, 5);
    }
    if (Before(v, 11000)) {
        constexpr int32_t kConvertedCurve = 1 << 1;
        bool previousMarked = false;
        for (Poinz* p = o->firstPoint; p; p = p->next) {
            const bool marked = (p->segmentFlags & kConvertedCurve) != 0;
            // The mark also reaches the point after a marked one: with only the second of four
            // points marked, the second and third get 0x20. It goes no further, because
            // previousMarked follows the stored bit and not the added one, and it does not wrap
            // from the last point to the first.
            if (marked || previousMarked)
                p->segmentFlags |= 0x20;
            previousMarked = marked;
        }
    }
    gConstructionHooks.Update3DDeck(o);
}

}  // namespace

// Keeps the previous wall so that a nested scope can put it back; scopes must therefore end in
// reverse order of their start.
WallCompletionFollows::WallCompletionFollows(const Objex* wall) : saved_(sCompletedWall) { sCompletedWall = wall; }

WallCompletionFollows::~WallCompletionFollows() { sCompletedWall = saved_; }

// During a nested scope only the inner wall is covered. A null wall is refused first, as it would
// otherwise equal the null held outside any scope.
bool WallCompletionFollows::Covers(const Objex* wall)
{
    return wall && wall == sCompletedWall && sBoundsAtRead == 0;
}

ScopedAttachmentBoundsAtRead::ScopedAttachmentBoundsAtRead() { ++sBoundsAtRead; }

ScopedAttachmentBoundsAtRead::~ScopedAttachmentBoundsAtRead() { --sBoundsAtRead; }

// The attachment must not be null. Both boxes are set, since MeasureLeftAttachments takes a child
// as unmeasured only when both are empty.
void LeaveBoundsToCompletion(Objex* attachment)
{
    attachment->bounds = EmptyBounds();
    attachment->bounds3D = EmptyBounds3D();
}

void CompleteReadObject(Objex* o)
{
    if (!o)
        return;
    // The stream's version is read from shared state, so this must run while sInputVersion still
    // belongs to the object's stream.
    const int32_t v = sInputVersion;
    switch (o->type) {
    case kWallObj:
        CompleteWall(o, v);
        break;
    case kFloorObj:
    case kFloorCutoutObj:
    case kCabinetPieceObj:
        gConstructionHooks.Update3DFloorSkirting(o);
        break;
    case kRoofObj:
        // The roof resets slot 2 for these versions, where the roof panel below resets slot 4.
        if (StreamVersionIn(v, 10000, 10701)) {
            o->color2 = kUnsetColor;
            o->textureScale2 = kFullScale;
            o->textureID2 = 0;
        }
        gConstructionHooks.Update3DRoof(o);
        break;
    case kPathwayObj:
        gConstructionHooks.Update3DPath(o);
        break;
    case kEdgingObj:
        gConstructionHooks.UpdateEdgingObject(o);
        break;
    case kFenceObj:
        CompleteFence(o, v);
        break;
    case kPlantObj:
        if (o->subtype != kCustomPlantSubtype) {
            float width = 0.0f, height = 0.0f;
            gLibraryHooks.GetPlantBounds(o, &width, &height, 1);
            if (!gUseScrap)
                SelectObj(o, 2, 0);
        }
        break;
    case kStaircaseObj:
        CompleteStair(o, v);
        break;
    case kRailingObj:
        CompleteRailing(o, v);
        break;
    case kDeckObj:
        CompleteDeck(o, v);
        break;
    case kRoofPanelObj:
        if (StreamVersionIn(v, 10000, 10701)) {
            o->textureID4 = 0;
            o->color4 = kUnsetColor;
            o->textureScale4 = kFullScale;
        }
        gConstructionHooks.Update3DRoofPanel(o);
        break;
    case kPhotoObj:
        gConstructionHooks.Update3DPhoto(o);
        break;
    case kExcavationObj:
        gConstructionHooks.Update3DTopoCutoutDepthObject(o);
        break;
    case kCeilingObj:
        gConstructionHooks.Update3DCeiling(o);
        break;
    // Other types are left exactly as read.
    default:
        break;
    }
}
