/*
 * Folds the properties of selected objects into a record that keeps, for each property, one value
 * and a flag telling whether the objects merged so far share it. A clear function must run first:
 * it marks the record fresh, and the first object merged then replaces the values from the
 * settings, while later ones can only clear flags. Elevations have a record of their own, because
 * one wall or railing may contribute several of them. The remaining code looks up the first
 * selected object and moves the selection onto the grid.
 */
#include "engine/model/selection_summary.h"

#include "engine/model/attachments.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/tracking_hooks.h"
#include "engine/model/transforms.h"
#include "engine/model/whole_numbers.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <cstring>

int16_t gTextAlignment = 0;

namespace {

void ResetSummaryGlobals() { gTextAlignment = 0; }
// Registration happens during static initialisation; the constant exists only so that the call
// runs.
const bool sRegistered = RegisterGlobalsReset(&ResetSummaryGlobals);

// The first object sets each property; a later one that differs clears its
// flag for good.
template <typename T>
void Merge(uint8_t fresh, uint8_t* flag, T* value, T objectValue)
{
    // When a flag is cleared the value stays that of the first object, so it means something only
    // while its flag is set.
    if (fresh) {
        *flag = 1;
        *value = objectValue;
    } else if (*flag && !(*value == objectValue)) {
        *flag = 0;
    }
}

// The elevation summary merges several values of one object, each against
// the ones before, so every merge ends the record's freshness.
void MergeElevation(SelectionState40* record, float value)
{
    Merge(record->ssStateFresh, &record->ssBaseElevation, &record->ssBaseElevationValue, value);
    record->ssStateFresh = 0;
}

bool IsDimensionType(int16_t type) { return type >= 100 && type <= 108; }

int16_t ArrowHeadCommand(int32_t flags)
{
    // The lowest set bit wins: flags of 6 have bits 1 and 2 set and give 5087. With none of the
    // seven bits set the result is 5086, the same as for bit 0.
    for (int bit = 0; bit <= 6; ++bit) {
        if (flags & (int32_t{1} << bit))
            return static_cast<int16_t>(5086 + bit);
    }
    return 5086;
}

int16_t ToleranceCommand(int32_t flags)
{
    // The order of the tests decides when several bits are set: 0x600 has bits 9 and 10 and gives
    // 5054.
    if (flags & (1 << 9))
        return 5054;
    if (flags & (1 << 10))
        return 5055;
    if (flags & (1 << 11))
        return 5056;
    return 5053;
}

int16_t WholePenWidth(float width, bool first)
{
    if (first && !(width > 0.0f))
        return TruncToShort(width - 0.5f);
    return TruncToShort(width + 0.5f);
}

bool IsWallAttachment(int16_t type)
{
    return type == kDoorObj || type == kWindowObj || type == kComponentObj || type == kAccessoryObj;
}

void MergeWall(SelectionState40* record, Objex* wall, const DocState* settings)
{
    if (IsObjectSelected(wall)) {
        // A segment's elevation is kept on its starting point, and the segment counts only when
        // both its ends are selected. The last point starts no segment here.
        for (Poinz* p = wall->firstPoint; p && p->next; p = p->next) {
            if (p->selected && p->next->selected)
                MergeElevation(record, p->segmentBaseElevation);
        }
        // The closing segment of a closed wall runs from the last point back to the first, so the
        // loop above cannot reach it; its elevation is on the last point.
        Poinz* last = LastPoint(wall);
        if (wall->closed && last && wall->firstPoint && last->selected && wall->firstPoint->selected)
            MergeElevation(record, last->segmentBaseElevation);
    }
    for (Objex* child = wall->firstChild; child; child = child->next) {
        if (!IsWallAttachment(child->type) || !IsEntireObjectSelected(child))
            continue;
        const AttachmentRecord* attachment = GetAttachmentRecord(child);
        if (!attachment || !attachment->startPoint || !attachment->endPoint)
            continue;
        // An attachment with both of these points selected adds nothing; its own elevation counts
        // only when at least one of them is unselected.
        if (attachment->startPoint->selected && attachment->endPoint->selected)
            continue;
        // Unlike the segment elevations, this one is converted before it is compared with them.
        MergeElevation(record, ConvertScreenToWorld(attachment->elevation, settings, false));
    }
}

}  // namespace

void ClearSelectionState(const DocState* settings, SelectionState* record)
{
    if (!settings || !record)
        return;
    *record = SelectionState{};
    // With every flag set, a record into which nothing is merged presents the settings' values as
    // shared ones.
    record->ssStateFresh = 1;
    record->ssFillPattern = 1;
    record->ssFillColor = 1;
    record->ssPenWidth = 1;
    record->ssPenColor = 1;
    record->ssPenStyle = 1;
    record->ssArrowPosition = 1;
    record->ssArrowHead = 1;
    record->ssTextFrame = 1;
    record->ssTolerance = 1;
    record->ssTextAlign = 1;
    record->ssFillPatID = gPattern;
    record->ssFillRGBColor = settings->clearViewColor;
    record->ssPenWidthValue = settings->penWidth;
    record->ssPenRGBColor = settings->penColor;
    record->ssPenStyleType = settings->penStyle;
    // Bit 7 gives the arrow position and bit 8 the text frame, as in the merge: dimension flags of
    // 0x100 give 0 and 1.
    record->ssArrowPosID = static_cast<int16_t>((settings->dimensionFlags >> 7) & 1);
    record->ssArrowHeadType = settings->dimensionArrowStyle;
    record->ssTextFrameID = static_cast<int16_t>((settings->dimensionFlags >> 8) & 1);
    record->ssToleranceType = settings->dimensionToleranceStyle;
    record->ssTextAlignType = gTextAlignment;
}

void UpdateSelectionState(const DocState* settings, SelectionState* record, Objex* object)
{
    if (!settings || !record || !object)
        return;
    // Freshness is read once and ended only after the last merge, so that every property of the
    // first object replaces its setting. Ending it earlier would compare the remaining properties
    // with the settings instead.
    const uint8_t fresh = record->ssStateFresh;
    if (object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9) {
        // An open shape has no say in the fill, so it leaves both fill flags as they are.
        if (object->closed) {
            Merge(fresh, &record->ssFillPattern, &record->ssFillPatID, object->fillPattern);
            Merge(fresh, &record->ssFillColor, &record->ssFillRGBColor, object->fillColor);
        }
        Merge(fresh, &record->ssPenWidth, &record->ssPenWidthValue, WholePenWidth(object->penWidth, fresh != 0));
        Merge(fresh, &record->ssPenColor, &record->ssPenRGBColor, object->penColor);
        Merge(fresh, &record->ssPenStyle, &record->ssPenStyleType, object->penStyle);
    } else {
        // Other objects take part with fixed values and leave the colours alone. A shape with fill
        // pattern 5 followed by a wall therefore clears the pattern flag, since 5 differs from 0.
        Merge(fresh, &record->ssFillPattern, &record->ssFillPatID, int16_t{0});
        Merge(fresh, &record->ssPenWidth, &record->ssPenWidthValue, int16_t{-1});
        Merge(fresh, &record->ssPenStyle, &record->ssPenStyleType, int16_t{6});
    }

    if (IsDimensionType(object->type) && object->typeData) {
        int32_t flags;
        // The flags are the first four bytes of the type data; copying them out avoids relying on
        // its alignment.
        std::memcpy(&flags, object->typeData, sizeof flags);
        Merge(fresh, &record->ssArrowHead, &record->ssArrowHeadType, ArrowHeadCommand(flags));
        if (object->type != kLeaderObj) {
            Merge(fresh, &record->ssArrowPosition, &record->ssArrowPosID, static_cast<int16_t>((flags >> 7) & 1));
            Merge(fresh, &record->ssTextFrame, &record->ssTextFrameID, static_cast<int16_t>((flags >> 8) & 1));
            Merge(fresh, &record->ssTolerance, &record->ssToleranceType, ToleranceCommand(flags));
        }
    }
    record->ssStateFresh = 0;
}

void UpdateSelectionStateAreas() {}

void ClearSelectionState40(const DocState* settings, SelectionState40* record)
{
    if (!settings || !record)
        return;
    record->ssStateFresh = 1;
    record->ssBaseElevation = 1;
    record->ssBaseElevationValue = settings->workingElevation;
}

void MergeSelectionElevation(SelectionState40* record, float value)
{
    if (record)
        MergeElevation(record, value);
}

// Constant initialisation puts the host's function in place before any dynamic initialiser runs,
// so a replacement installed by one is not overwritten.
constinit Replaceable<void(SelectionState40*, Objex*)> UpdateSelectionState40(&HostUpdateSelectionState40);

void HostUpdateSelectionState40(SelectionState40* record, Objex* object)
{
    if (!record || !object || !gCurDocument)
        return;
    Objex* root = GetRootObject(object);
    if (root->followsTerrain) {
        // A terrain-following object has no one elevation: the summary differs.
        record->ssBaseElevation = 0;
    } else if (root->type == kWallObj) {
        const DocState* settings = CurrentDocState();
        if (!settings)
            return;
        MergeWall(record, root, settings);
        // A partly selected wall leaves here with the freshness MergeWall left: if no segment or
        // attachment counted, the next object still sets the value. A wholly selected wall also
        // adds its own base elevation, so segments at 0 on a wall at 10 clear the flag.
        if (!IsEntireObjectSelected(root))
            return;
        MergeElevation(record, root->baseElevation);
    } else if (root->type == kRailingObj) {
        float last = 0.0f;
        for (Poinz* p = root->firstPoint; p; p = p->next) {
            if (!p->selected)
                continue;
            MergeElevation(record, p->segmentBaseElevation);
            last = p->segmentBaseElevation;
        }
        // After a selected point this repeats the value just merged and changes nothing; with no
        // point selected it merges 0.
        MergeElevation(record, last);
    } else {
        MergeElevation(record, root->baseElevation);
    }
    // Needed for the terrain branch, which merges nothing: were the record still fresh, the next
    // object would set the flag again.
    record->ssStateFresh = 0;
}

void UpdateSelectionState40Controls(const SelectionState40* record)
{
    if (record)
        gShellServices.SetElevationPane(*record);
}

bool FindFirstSelectedObjectID(uint32_t* objectID)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer || !objectID)
        return false;
    // Only the layer's own list is walked, not the children, and the identifier is left untouched
    // when nothing is found.
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        if (IsObjectSelected(object)) {
            *objectID = object->objectID;
            return true;
        }
    }
    return false;
}

void AlignSelectedToGrid(int32_t command)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    FloatRect bounds = EmptyBounds();
    GetAllLayersBounds(gCurDocument->itsLayers, true, &bounds, false, false);

    // The two tests are independent, and a command that matches neither gives the left-top corner.
    const bool right = command == kAlignRightTop || command == kAlignRightBottom;
    const bool bottom = command == kAlignRightBottom || command == kAlignLeftBottom;
    const float cornerX = right ? bounds.floatRight : bounds.floatLeft;
    const float cornerY = bottom ? bounds.floatBottom : bounds.floatTop;

    FloatPoint snapped;
    if (!gTrackingHooks.SnapPointToGrid(settings, TruncToShort(cornerX + 0.5f), TruncToShort(cornerY + 0.5f), &snapped))
        return;  // no grid to align to

    TransformRecord record{};
    // The offset is measured from the exact corner, not the rounded one given to the snap: a
    // corner at 10.3 snapped to 12 moves by 1.7 and lands on 12. The middle component stays 0, and
    // the plan's vertical direction goes into the third.
    record.offset = {snapped.floatH - cornerX, 0.0f, snapped.floatV - cornerY};
    record.scale = {1.0f, 1.0f, 1.0f};
    // The record travels as an integer holding the address of a local, so it is valid only during
    // this call.
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kMoveCommand, reinterpret_cast<intptr_t>(&record));
}
