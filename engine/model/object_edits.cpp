/*
 * Edits whole objects and layers of the current document: style, stored boxes, centring on the
 * lot, flipping, extruding, revolving, point order and the facing of caps. Centring measures a 3D
 * extent, turns it into one offset and sends that as a move command through the layer walks. The
 * shape edits work directly on an object's linked points, and those that add or flip points end
 * with a step that brings derived data up to date. A flip mirrors about gFlipCenterX or
 * gFlipCenterY, which must be set beforehand. Reversing and extruding rely on points being stored
 * ring after ring, with the same number in each.
 */
#include "engine/model/object_edits.h"

#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/parallel.h"
#include "engine/model/projection.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/model/working_plane.h"

#include <cmath>
#include <utility>
#include <vector>

// Mirror positions for FlipObject, the first on the working plane's first axis, the second on its
// second axis. They are plane coordinates, not necessarily x and y.
float gFlipCenterX;
float gFlipCenterY;

namespace {
void ResetFlipCentre()
{
    gFlipCenterX = 0.0f;
    gFlipCenterY = 0.0f;
}
// Evaluated during static initialisation, so that the reset is registered without a call from
// elsewhere.
const bool sRegistered = [] {
    ResetFlipCentre();
    return RegisterGlobalsReset(&ResetFlipCentre);
}();

// Reads the object without a null test; callers have to check it first.
bool IsRestylable2DShape(Objex* object)
{
    return object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9 &&
           !IsObjectSymbolEditorObject(object) && !IsObjectSectionDetailObject(object);
}

// The vector pairs of a point that the axis edits change together.
template <typename Edit>
void ForPositionAndTangents(Poinz* point, Edit edit)
{
    // The point's extraVector is left out, so an edit that must change it too does so itself, as
    // FlattenObjectToXZPlane does.
    edit(point->inTangent);
    edit(point->position);
    edit(point->outTangent);
}

// A mirrored wall has its left side where the right one was, so everything kept per side must
// trade places for each face to keep its look.
void SwapWallSides(Poinz* point)
{
    std::swap(point->leftTextureID, point->rightTextureID);
    std::swap(point->leftColor, point->rightColor);
    std::swap(point->leftTrim, point->rightTrim);
    std::swap(point->leftTextureScale, point->rightTextureScale);
}

// A kept angle (degrees) mirrored through a direction vector of length 1000.
float MirrorDegrees(float degrees, bool aboutVerticalLine)
{
    // Builds the vector, changes the sign of one part and reads the angle back. 30 degrees is
    // about (866, -500); about a vertical line it becomes (-866, -500), which is 150 degrees, and
    // about a horizontal one (866, 500), which is 330.
    const float a = DegreesToRadians(degrees);
    float x = 1000.0f * std::cos(a);
    float z = -1000.0f * std::sin(a);
    if (aboutVerticalLine)
        x = -x;
    else
        z = -z;
    float length = 0.0f;
    return RadiansToDegrees(GetLineLengthAndAngle(0.0f, 0.0f, x, z, &length));
}

// These angles are stored beside the points, so mirroring the points does not change them.
void MirrorKeptAngles(Objex* object, bool aboutVerticalLine)
{
    if (object->type == kRoofPanelObj)
        object->param1 = MirrorDegrees(object->param1, aboutVerticalLine);
    if (object->type == kGroupObj && object->subtype == kCabinetGroup && object->typeData) {
        auto* cabinet = static_cast<CabinetState*>(object->typeData);
        // The cabinet's angle runs 90 degrees ahead of the direction MirrorDegrees expects: adding
        // 270 takes that off, adding 90 puts it back. A kept 90 becomes 360, direction 0, mirrors
        // about a vertical line to 180 and is stored as 270.
        cabinet->angle = WrapDegreesOnce(MirrorDegrees(cabinet->angle + 270.0f, aboutVerticalLine) + 90.0f);
    }
    // This angle only changes sign, whichever line the object is mirrored about.
    if (IsObjectAFgObject(object))
        object->param5 = WrapDegreesOnce(-object->param5);
}

// The child must carry a RoofAttachmentRecord, which FlipObject checks before it calls this. The
// two functions call each other: the child's own points go through FlipObject.
void MirrorRoofAttachment(Objex* child, bool aboutVerticalLine)
{
    FlipObject(child, aboutVerticalLine);
    auto* data = static_cast<RoofAttachmentRecord*>(child->typeData);
    // One flag for each mirror direction, toggled and not set, so that a second flip about the
    // same line cancels the first.
    uint8_t& mirror = data->extraBytes[aboutVerticalLine ? 0 : 1];
    mirror = mirror ? 0 : 1;
    if (child->type == kSkylightObj)
        FlipSkylightSymbols(data->symbolList, aboutVerticalLine);
}

// True for an object without points of its own; children are not looked at.
bool EveryPointSelected(const Objex* object)
{
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (!point->selected)
            return false;
    }
    return true;
}

// The layer's 3D extent as GetLayer3DBounds measures it, taken from the
// stored boxes of the objects whose boxes hold (measuring samples every
// curve again).
void AddLayer3DBounds(Layer* layer, bool onlySelected, Float3DRect* box)
{
    // A replaced GetLayer3DBounds has to be asked itself, since the shortcut over stored boxes
    // would bypass it.
    if (GetLayer3DBounds.IsReplaced()) {
        GetLayer3DBounds(layer, onlySelected, box, false);
        return;
    }
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        AddCentringExtent(object, onlySelected, box);
}

// The move that puts the middle of the 3D extent on the lot's centre.
TransformRecord CentringMove(const DocState& settings, const Float3DRect& before3D)
{
    // The lot's centre in whole units, as the lot is stored in 16-bit numbers.
    const auto whole = [](float v) { return static_cast<int16_t>(static_cast<int>(v + 0.5f)); };
    const int16_t left = whole(settings.lotBounds.floatLeft);
    const int16_t right = whole(settings.lotBounds.floatRight);
    const int16_t top = whole(settings.lotBounds.floatTop);
    const int16_t bottom = whole(settings.lotBounds.floatBottom);
    // Halved in whole numbers, so a lot from 0 to 101 has its centre at 50, not 50.5.
    const int cx = left + (right - left) / 2;
    const int cz = top + (bottom - top) / 2;

    TransformRecord record;
    // The offset is target minus present middle: an extent from 10 to 30 has its middle at 20, and
    // with the lot's centre at 50 the move is 30. The lot's top and bottom are matched with the
    // box's back and front, both along z.
    record.offset.x = static_cast<float>(cx) - (before3D.floatLeft + (before3D.floatRight - before3D.floatLeft) * 0.5f);
    record.offset.z = static_cast<float>(cz) - (before3D.floatBack + (before3D.floatFront - before3D.floatBack) * 0.5f);
    return record;
}

// Shared body of the centring functions. With allLayers the layer argument is ignored and the walk
// starts at the document's first layer. A measured extent spares the measuring, but is passed over
// when GetLayer3DBounds is replaced.
void Centre(Layer* layer, bool allLayers, bool onlySelected, bool withScroll, FloatRect* box,
            const Float3DRect* measured = nullptr)
{
    // Cleared before the early return, so the caller never reads an old rectangle when nothing is
    // centred.
    if (box)
        *box = FloatRect{};
    const DocState* settings = CurrentDocState();
    // Non-null settings are taken to mean that there is a current document, so they are tested
    // before gCurDocument is read.
    if (!settings || !gCurDocument->itsLayers || (!allLayers && !layer))
        return;
    Layer* first = allLayers ? gCurDocument->itsLayers : layer;
    // The move is found from the 3D bounds; the plan bounds are measured
    // once, after it, for the caller.
    Float3DRect before3D = EmptyBounds3D();
    if (measured && !GetLayer3DBounds.IsReplaced()) {
        before3D = *measured;
    } else {
        // For a single layer the step yields null, which ends the loop after one round.
        for (Layer* each = first; each; each = allLayers ? each->next : nullptr)
            AddLayer3DBounds(each, onlySelected, &before3D);
    }

    TransformRecord record = CentringMove(*settings, before3D);
    if (withScroll) {
        record.offset.x += UnzoomF(gGlobalXOffset);
        record.offset.z += UnzoomF(gGlobalZOffset);
    }
    // The command carries the address of a local record, so whatever handles it must not keep the
    // pointer after the call.
    const intptr_t parameter = reinterpret_cast<intptr_t>(&record);
    if (allLayers)
        SelectedObjectAllLayers(first, onlySelected, kMoveCommand, parameter);
    else
        SelectedObjectLayer(first, onlySelected, kMoveCommand, parameter);
    // Measuring the plan bounds samples every curve again: only for a caller
    // that asks.
    if (!box)
        return;
    *box = EmptyBounds();
    if (allLayers)
        GetAllLayersBounds(first, onlySelected, box, false, false);
    else
        GetLayerBounds(first, onlySelected, box, false, false);
}

// Passes on kind, flags and vectors, but none of the wall side fields. The new point is not linked
// into the list yet: the caller tests for null and appends it.
Poinz* CopyPoint(const Poinz* source, Objex* owner)
{
    return CreatePoint(source->kind, source->selected, source->locked, source->inTangent.x, source->inTangent.y,
                       source->inTangent.z, source->position.x, source->position.y, source->position.z,
                       source->outTangent.x, source->outTangent.y, source->outTangent.z, source->extraVector.x,
                       source->extraVector.y, source->extraVector.z, owner);
}

// A snapshot for callers that append to the same object while they go through its points; walking
// the live list would reach the new copies and copy them too.
std::vector<Poinz*> PointList(Objex* object, int32_t limit)
{
    std::vector<Poinz*> points;
    for (Poinz* point = object->firstPoint; point && static_cast<int32_t>(points.size()) < limit;
         point = point->next)
        points.push_back(point);
    return points;
}

// Types that ReverseObjectDirection may turn round; it leaves the others untouched.
bool HasDirection(int16_t type)
{
    switch (type) {
    case 3:
    case kClosedPolygonObj:
    case kOpenPolygonObj:
    case kSolidObj:
    case kSolid2Obj:
    case kWallObj:
    case kOpeningPiece18Obj:
    case kOpeningPiece19Obj:
    case kCustomAttachmentPieceObj:
        return true;
    default:
        return false;
    }
}

// Relinks each ring in reverse order in place.
void ReverseRings(Objex* object)
{
    if (!object || object->ringCount <= 0)
        return;
    // Rings are equally long and stored one after another. With 8 points in 2 rings, A1..A4 B1..B4
    // becomes A4..A1 B4..B1: each ring is turned, while the order of the rings stays.
    const int32_t perRing = object->pointCount / object->ringCount;
    Poinz* before = nullptr;     // last node of the rings already done
    Poinz* ringFirst = object->firstPoint;
    for (int16_t ring = 0; ring < object->ringCount; ++ring) {
        if (!ringFirst || !ringFirst->next)
            break;
        // The node behind the ring must be found before the reversal, which cuts the ring off from
        // its neighbours.
        Poinz* after = ringFirst;
        for (int32_t i = 0; i < perRing && after; ++i)
            after = after->next;
        Poinz* newFirst = perRing >= 2 ? ReverseSegmentDirection(ringFirst, perRing) : ringFirst;
        Poinz* newLast = ringFirst;
        if (perRing < 2)
            newLast->next = nullptr;
        // Joins the turned ring to the one before it, or makes it the head of the list, and then
        // to the rest. The old first node is now the ring's last.
        newFirst->prev = before;
        if (before)
            before->next = newFirst;
        else
            object->firstPoint = newFirst;
        newLast->next = after;
        if (after)
            after->prev = newLast;
        before = newLast;
        ringFirst = after;
    }
    // The hint may name a node that is no longer the last.
    object->lastPointHint = nullptr;
}

// One locked point anywhere in the object or its descendants is enough.
bool AnyPointLocked(Objex* object)
{
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (point->locked)
            return true;
    }
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (AnyPointLocked(child))
            return true;
    }
    return false;
}
}  // namespace

void SetLineWeight(Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings || !IsRestylable2DShape(object))
        return;
    object->penWidth = static_cast<float>(settings->penWidth);
}

// Open shapes and subtypes 5 and 6 keep the pattern they have.
void ChangePattern(Objex* object, int16_t pattern)
{
    if (!object || !object->closed || !IsRestylable2DShape(object) || object->subtype == 5 || object->subtype == 6)
        return;
    object->fillPattern = pattern;
}

// Measures into empty boxes and then replaces the stored ones, so a box can shrink as well as
// grow.
void UpdateObjectRootBounds(Objex* object, bool selectedOnly, bool straightOnly)
{
    if (!object)
        return;
    FloatRect rect = EmptyBounds();
    GetObjectBounds(object, selectedOnly, &rect, straightOnly, false);
    object->bounds = rect;
    Float3DRect box = EmptyBounds3D();
    // The 3D box takes in the whole object even with selectedOnly, which limits the plan box
    // alone.
    GetObject3DBounds(object, false, &box, false);
    object->bounds3D = box;
    // Layer box indexes were built from the old box and must be built again before their next use.
    NoteModelChanged();
}

void UpdateLayerRootBounds(Layer* layer, bool selectedOnly, bool straightOnly, bool onlySelectedGroups)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        // Only top-level groups are measured; other objects keep their stored boxes.
        if (object->type != kGroupObj || (onlySelectedGroups && !IsObjectSelected(object)))
            continue;
        UpdateObjectRootBounds(object, selectedOnly, straightOnly);
    }
}

void UpdateAllLayerRootBounds(Layer* layer, bool selectedOnly, bool straightOnly, bool onlySelectedGroups)
{
    for (; layer; layer = layer->next)
        UpdateLayerRootBounds(layer, selectedOnly, straightOnly, onlySelectedGroups);
}

void CenterObjects(bool onlySelected, FloatRect* box) { Centre(nullptr, true, onlySelected, false, box); }

// For a caller that already has the 3D extent of what is to be moved. The extent must match
// onlySelected, since the offset is taken from it.
void CenterObjectsOfExtent(const Float3DRect& extent, bool onlySelected, FloatRect* box)
{
    Centre(nullptr, true, onlySelected, false, box, &extent);
}

namespace {
// A shape or text of its own: its move reads and changes nothing but its own
// points and boxes, and nothing else's move reads its selection.
bool MovesAlone(const Objex* object)
{
    // With Rebuild2DShape3D replaced, a shape no longer counts as alone, because what the
    // replacement reads cannot be known here.
    return !object->firstChild &&
           ((object->type == kDetailShapeObj && !Rebuild2DShape3D.IsReplaced()) ||
            object->type == kStandardTextObj || object->type == kDynamicTextObj);
}
}  // namespace

// Does in one walk what the fallback below does in two: centre the selected objects, then
// deselect. The extent must have been measured over the selection.
void CenterObjectsOfExtentThenDeselect(const Float3DRect& extent)
{
    const DocState* settings = CurrentDocState();
    Layer* layers = settings ? gCurDocument->itsLayers : nullptr;
    // The single walk stands in for the ordinary functions, so it is taken only when none of them
    // is replaced in a way that matters and in-place deselecting is allowed.
    if (!layers || GetLayer3DBounds.IsReplaced() || !InPlaceDeselect::Allowed()) {
        CenterObjectsOfExtent(extent, true, nullptr);
        if (gCurDocument && gCurDocument->itsLayers)
            DeselectAllLayers(gCurDocument->itsLayers);
        return;
    }
    const TransformRecord record = CentringMove(*settings, extent);
    const intptr_t parameter = reinterpret_cast<intptr_t>(&record);
    // What has to wait for every move: the objects that are not alone.
    std::vector<Objex*> later;
    InPlaceDeselect deselect;
    for (Layer* layer = layers; layer; layer = layer->next) {
        if (!layer->visible)
            continue;
        // Selected objects move on every visible layer, but only those on active layers lose their
        // selection here.
        const bool deselects = layer->active;
        for (Objex* object = layer->firstObject; object;) {
            // Read before the move command runs, so that the walk does not depend on the object's
            // links afterwards.
            Objex* next = object->next;
            const bool alone = MovesAlone(object);
            // As SelectedObjectLayer moves the selected ones.
            if (IsObjectSelected(object) || (IsRoofOrRoofPanel(object) && IsAnyRoofAttachmentSelected(object)))
                LayerWalkObject(object, true, kMoveCommand, parameter);
            if (deselects) {
                // An object that moves alone can be cleared at once. The selection of the others
                // may still be read by a later object's move, so they wait until the whole walk is
                // done.
                if (alone)
                    deselect.Clear(object);
                else
                    later.push_back(object);
            }
            object = next;
        }
    }
    // Every move is finished by now. Objects with children need the full SelectObj, which is given
    // the whole object; the rest are cleared directly.
    for (Objex* object : later) {
        if (object->firstChild)
            SelectObj(object, kDeselect, 0);
        else
            deselect.Clear(object);
    }
    deselect.Finish();
}

// The stored box covers the whole object, so it serves only when the whole object counts: either
// the selection does not matter or each point is selected. Otherwise, or when the stored box does
// not hold, the object is measured.
void AddCentringExtent(Objex* object, bool onlySelected, Float3DRect* box)
{
    if ((!onlySelected || EveryPointSelected(object)) && StoredBoundsHold(object)) {
        const Float3DRect& b = object->bounds3D;
        // Two opposite corners widen the box on all three axes as far as all eight would.
        Refine3DBounds(b.floatLeft, b.floatTop, b.floatBack, box);
        Refine3DBounds(b.floatRight, b.floatBottom, b.floatFront, box);
    } else {
        GetObject3DBounds(object, onlySelected, box, false);
    }
}

void CenterObjectsInWindow(bool onlySelected, FloatRect* box) { Centre(nullptr, true, onlySelected, true, box); }

void CenterLayer(Layer* layer, bool onlySelected, FloatRect* box) { Centre(layer, false, onlySelected, false, box); }

// A swap, so a second call restores the object. The stored boxes are not measured again here,
// which is left to the caller; the same goes for ConvertXYtoZY.
void ConvertXYtoXZ(Objex* object)
{
    if (!object)
        return;
    for (Poinz* point = object->firstPoint; point; point = point->next)
        ForPositionAndTangents(point, [](Vector3& v) { std::swap(v.y, v.z); });
}

void ConvertXYtoZY(Objex* object)
{
    if (!object)
        return;
    for (Poinz* point = object->firstPoint; point; point = point->next)
        ForPositionAndTangents(point, [](Vector3& v) { std::swap(v.x, v.z); });
}

// Height becomes plan depth and the old z is lost: (3, 5, 7) turns into (3, 0, 5). Unlike the two
// swaps above, this cannot be undone by a second call.
void FlattenObjectToXZPlane(Objex* object, bool withChildren)
{
    if (!object)
        return;
    const auto flatten = [](Vector3& v) {
        // Must come before y is cleared, or both would end up 0.
        v.z = v.y;
        v.y = 0.0f;
    };
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        ForPositionAndTangents(point, flatten);
        flatten(point->extraVector);
    }
    if (!withChildren)
        return;
    for (Objex* child = object->firstChild; child; child = child->next)
        FlattenObjectToXZPlane(child, true);
}

// Mirrors the selected points, then the data kept outside the point list. Roof attachments go
// first, each through a FlipObject call of its own.
void FlipObject(Objex* object, bool aboutVerticalLine)
{
    if (!object || !CurrentDocState())
        return;
    if (IsRoofOrRoofPanel(object)) {
        const bool wholeRoof = IsEntireRoofObjectSelected(object);
        for (Objex* child = object->firstChild; child; child = child->next) {
            if (!IsRoofAttachmentWithData(child))
                continue;
            if (wholeRoof) {
                // The flip moves only selected points, so an attachment of a wholly selected roof
                // is selected for the time of its flip and then deselected.
                SelectObj(child, kSelect, 0);
                MirrorRoofAttachment(child, aboutVerticalLine);
                SelectObj(child, kDeselect, 0);
            } else if (IsObjectSelected(child)) {
                MirrorRoofAttachment(child, aboutVerticalLine);
            }
        }
    }

    // A pair of member pointers, so the same arithmetic mirrors x, y or z according to the working
    // plane. Without a plane no coordinate is changed.
    const auto axes = CurrentWorkingPlane();
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        if (!point->selected)
            continue;
        if (object->type == kWallObj)
            SwapWallSides(point);
        if (!axes)
            continue;
        float Vector3::*axis = aboutVerticalLine ? axes->first : axes->second;
        const float centre = aboutVerticalLine ? gFlipCenterX : gFlipCenterY;
        // Reflection about the centre: with the centre at 100, a position of 130 becomes 70. The
        // tangents are relative to the point, so they only change sign and the centre does not
        // enter.
        point->position.*axis = 2.0f * centre - point->position.*axis;
        point->inTangent.*axis = -(point->inTangent.*axis);
        point->outTangent.*axis = -(point->outTangent.*axis);
    }
    // A mesh group's vertices lie in its facet data, which the loop over the points does not
    // reach.
    if (object->type == kGroupObj && object->subtype == kMeshGroup)
        gConstructionHooks.FlipFacetData(object, aboutVerticalLine);
    FinishObjectTransform(object, true);
    MirrorKeptAngles(object, aboutVerticalLine);
}

// Turns a single ring into two by appending a moved copy of it: 4 points become 8. An object that
// already has more rings is left as it is.
void ExtrudeObject(Objex* object, float depth)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings || object->ringCount != 1)
        return;
    Vector3 move;
    // The depth runs along the axis tied to the view: z, y or x. For any other orientation the
    // move is zero and the second ring lies on the first.
    switch (settings->viewOrientation) {
    case 1: move.z = depth; break;
    case 2: move.y = depth; break;
    case 3: move.x = depth; break;
    default: break;
    }
    for (const Poinz* source : PointList(object, object->pointCount)) {
        Poinz* copy = CopyPoint(source, object);
        if (!copy)
            return;
        copy->position.x += move.x;
        copy->position.y += move.y;
        copy->position.z += move.z;
        AppendPointToObject(copy, object);
    }
    // Raised only after the whole ring is appended, because points per ring is worked out
    // elsewhere as pointCount / ringCount.
    object->ringCount = 2;
    RecomputeObjectBounds(object);
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
}

// Sweeps a single ring round in equal steps and appends a rotated copy at each one. It uses the
// record's preview as working space, so currentAngle is left at the last step's angle.
void RevolveObject(Objex* object, RevolveRecord* record)
{
    if (!object || !record || !CurrentDocState() || object->ringCount != 1)
        return;
    const float sweep = RadiansToDegrees(record->sweepAngle);
    // Four steps for each quarter turn begun: 360 degrees gives 4 x 4 = 16 steps of 22.5, and 100
    // degrees gives 2 x 4 = 8 steps of 12.5. The sign is dropped for the count only, so a negative
    // sweep still turns backwards.
    int steps = static_cast<int>(std::ceil(std::fabs(sweep / 90.0f)));
    // A zero sweep still needs a step count to divide by.
    if (steps == 0)
        steps = 1;
    steps *= 4;
    const float step =
        static_cast<float>(static_cast<double>(sweep / static_cast<float>(steps)) * 0.017453292519943295);

    const std::vector<Poinz*> ring = PointList(object, object->pointCount);
    TransformPreview& preview = record->preview;
    for (int i = 1; i <= steps; ++i) {
        // Each angle is worked out from the start, and each copy is made from the original ring,
        // so rounding errors do not add up from step to step.
        preview.currentAngle = preview.startAngle + static_cast<float>(i) * step;
        for (const Poinz* source : ring) {
            Poinz* copy = CopyPoint(source, object);
            if (!copy)
                return;
            RotatePoint(copy, 0, &preview);
            AppendPointToObject(copy, object);
        }
    }
    // The original ring counts too, so 16 steps make 17 rings.
    object->ringCount = static_cast<int16_t>(steps + 1);
    RecomputeObjectBounds(object);
}

// Reverses the first count nodes in place and returns the new first one, or null when there are
// fewer than two nodes. The count must be at least 1. Both ends come back with null links: for
// A-B-C and a count of 2 the result is B-A, and the caller must have found C beforehand and has to
// mend its prev, as ReverseRings does.
Poinz* ReverseSegmentDirection(Poinz* first, int32_t count)
{
    if (!first || !first->next)
        return nullptr;
    Poinz* previous = nullptr;
    Poinz* node = first;
    for (int32_t i = 0; i < count && node; ++i) {
        Poinz* next = node->next;
        // Swaps the node's two links; the saved next keeps the walk going forward.
        node->next = previous;
        node->prev = next;
        previous = node;
        node = next;
    }
    previous->prev = nullptr;
    first->next = nullptr;
    return previous;
}

Poinz* ReverseAnySegmentDirection(Poinz* first, int32_t count) { return ReverseSegmentDirection(first, count); }

void ReverseObjectDirection(Objex* object)
{
    if (object && HasDirection(object->type))
        ReverseRings(object);
}

void ReverseAnyObjectDirection(Objex* object)
{
    if (!object || object->ringCount <= 0)
        return;
    // No type test here, unlike ReverseObjectDirection, which also leaves the tangents alone.
    ReverseRings(object);
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        point->inTangent = {-point->inTangent.x, -point->inTangent.y, -point->inTangent.z};
        point->outTangent = {-point->outTangent.x, -point->outTangent.y, -point->outTangent.z};
    }
}

// Answers 1 only when the direction was already right. After a repair it still answers 0, so a
// caller that wants confirmation has to ask again.
int VerifyObjectDirection(Objex* object, bool fix)
{
    const int direction = GetParallelDirection(object);
    if (direction == 1)
        return 1;
    if (direction == -1 && fix)
        ReverseObjectDirection(object);
    return 0;
}

// Finds which way an object's cap faces in the projection now set, then does the same for its
// children. The result depends on the shared angle globals, so they must be set up before the
// call.
void ValidateCapDirection(Objex* object)
{
    if (!object)
        return;
    // A wall's cap belongs to its built 3D piece, which may not exist yet.
    Objex* target = object->type == kWallObj ? FirstBuilt3DPiece(object) : object;
    // A plane needs three points, and a cap needs a closed outline with more than one ring.
    if (target && target->capped && target->closed && target->pointCount > 2 && target->ringCount > 1 &&
        target->firstPoint && target->firstPoint->next && target->firstPoint->next->next) {
        Vector3 p[3];
        const Poinz* point = target->firstPoint;
        for (Vector3& v : p) {
            // Works on copies, because the conversion writes its result through the pointers it is
            // given.
            v = point->position;
            ConversionToIsometric(&v.x, &v.y, &v.z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                                  gGlobalYOffset, gGlobalZOffset, 0);
            point = point->next;
        }
        float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
        CalcParametric(p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x, p[2].y, p[2].z, &a, &b, &c, &d);
        // c is the depth part of the plane's normal, so its sign tells which side is turned to the
        // viewer. A plane seen edge-on, with c = 0, counts as 1.
        target->capDirection = c > 0.0f ? -1 : 1;
    }
    for (Objex* child = object->firstChild; child; child = child->next)
        ValidateCapDirection(child);
}

void ValidateCapDirectionLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        ValidateCapDirection(object);
}

void ValidateCapDirectionAllLayers(Layer* first)
{
    // Caps are judged at the fixed angles 20 and 330, not at the user's own view angles.
    SetUpForRotationAboutArbitraryAxis(20.0f, 330.0f, &gCosXAngle, &gSinXAngle, &gCosYAngle, &gSinYAngle, 0);
    for (Layer* layer = first; layer; layer = layer->next)
        ValidateCapDirectionLayer(layer);
    // Puts the view's own angles and perspective back, or later projections would go on using the
    // fixed pair.
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle, &gSinYAngle,
                                       gPerspective);
}

bool IsObjectLocked(Objex* object) { return object && AnyPointLocked(object); }
