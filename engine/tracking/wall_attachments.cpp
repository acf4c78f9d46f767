#include "engine/tracking/wall_attachments.h"

#include "engine/model/attachments.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/tracking/door_tracker.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/wall_dimensions.h"
#include "engine/tracking/wall_primitives.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
bool IsWall(const Objex* object) { return object && object->type == kWallObj; }

float SegmentLength(const Poinz* a, const Poinz* b)
{
    return GetLineLength(a->position.x, a->position.z, b->position.x, b->position.z);
}

// The point `distance` along a-b from a; `length` is a-b's SegmentLength.
Vector3 AlongSegment(const Poinz* a, const Poinz* b, float length, float distance)
{
    Vector3 out{a->position.x, -0.0f, a->position.z};
    if (length > 0.0f) {
        out.x += (b->position.x - a->position.x) * distance / length;
        out.z += (b->position.z - a->position.z) * distance / length;
    }
    return out;
}

// The side of a segment that the side flag names: 1 the segment's angle plus
// 90 degrees, 0 minus 90.
Vector3 AcrossSegment(const Poinz* a, const Poinz* b, const Vector3& from, uint8_t side, float distance)
{
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length) +
                        (side ? 1.0f : -1.0f) * static_cast<float>(M_PI_2);
    return Vector3{from.x + std::cos(angle) * distance, -0.0f, from.z - std::sin(angle) * distance};
}

template <typename Action>
void ForEachRecord(Objex* wall, Action action)
{
    for (Objex* child = wall ? wall->firstChild : nullptr; child; child = child->next) {
        if (AttachmentRecord* record = GetAttachmentRecord(child))
            action(child, record);
    }
}

// FitAttachmentToSegment with the attachment's record and the settings
// already looked up.
bool FitRecordToSegment(Objex* attachment, AttachmentRecord* record, const DocState* settings)
{
    if (!settings || !record || !record->startPoint || !record->endPoint || !attachment->firstPoint)
        return false;
    const Poinz* a = record->startPoint;
    const Poinz* b = record->endPoint;
    const float length = SegmentLength(a, b);
    const float w = record->width;
    const float s = record->startDistance;
    if (length + 5.0f <= w || s < w / 2.0f || length + 5.0f < s + w / 2.0f)
        return false;
    record->endDistance = length - s;
    Poinz* first = attachment->firstPoint;
    first->position = AlongSegment(a, b, length, s - w / 2.0f);
    if (Poinz* second = first->next) {
        second->position = AlongSegment(a, b, length, s + w / 2.0f);
        if (Poinz* third = second->next) {
            float across = record->height;
            if (attachment->type == kAccessoryObj) {
                const float offset = ConvertWorldToScreen(record->swingAngle, settings, false);
                across = WallPlanThickness(attachment->parent, settings) / 2.0f + std::max(6.0f, offset);
            }
            third->position = AcrossSegment(a, b, AlongSegment(a, b, length, s), record->flipped, across);
        }
    }
    RecomputeObjectBounds(attachment);
    BuildAttachmentFrame(attachment);
    return true;
}
}  // namespace

bool FitAttachmentToSegment(Objex* attachment)
{
    return FitRecordToSegment(attachment, GetAttachmentRecord(attachment), CurrentDocState());
}

namespace {
// UpdateWallAttachment with the settings the caller looked up (not null).
int UpkeepAttachment(Objex* attachment, const DocState* settings)
{
    AttachmentRecord* record = GetAttachmentRecord(attachment);
    if (!attachment->parent || !attachment->parent->layer || !record)
        return 0;
    // The fit answers false for a record without anchors too: those are kept.
    if (FitRecordToSegment(attachment, record, settings) || !record->startPoint || !record->endPoint)
        return 0;
    const bool silent = IsWallDimension(attachment);
    DeleteObj(attachment);
    return silent ? 0 : 1;
}
}  // namespace

int UpdateWallAttachment(Objex* attachment)
{
    const DocState* settings = CurrentDocState();
    return settings ? UpkeepAttachment(attachment, settings) : 0;
}

int16_t UpdateAllWallAttachments(Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return 0;
    if (!DeferredWallDimensions::Defer())
        UpdateAttachedDimLayer(gCurDocument->itsCurLayer);
    if (!IsWall(object))
        return 0;
    int removed = 0;
    for (Objex* child = object->firstChild; child;) {
        Objex* next = child->next;
        removed += UpkeepAttachment(child, settings);
        child = next;
    }
    if (removed != 0)
        ShowAlert(kAttachmentsRemovedTitle, kAttachmentsRemovedMessage, true);
    return static_cast<int16_t>(removed);
}

void UpdateAllWallAttachmentsLayer(Layer* layer)
{
    if (!layer || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        UpdateAllWallAttachments(object);
}

void UpdateAllWallAttachmentsAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        UpdateAllWallAttachmentsLayer(layer);
}

void TranslateWallAttachment()
{
    Objex* opening = gClickInfo.hitObject;
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !opening || (opening->type != kDoorObj && opening->type != kWindowObj))
        return;
    AttachmentRecord* record = GetAttachmentRecord(opening);
    Objex* wall = opening->parent;
    if (!record || !record->startPoint || !record->endPoint || !wall || !opening->firstPoint)
        return;
    Poinz* a = record->startPoint;
    Poinz* b = record->endPoint;
    const bool pointHit = gClickInfo.pointHit && gClickInfo.hitPoint;
    const bool resizeStart = pointHit && gClickInfo.hitPoint == opening->firstPoint;
    const bool resizeEnd = pointHit && gClickInfo.hitPoint == opening->firstPoint->next;
    const float length = SegmentLength(a, b);
    float lower = 0.0f;
    float upper = length;
    if (resizeStart || resizeEnd) {
        lower = -record->width / 2.0f;
        upper = length + record->width / 2.0f;
    }
    const POINT press = CurrentTrackEvent().where;
    FloatPoint start;
    FloatPoint end;
    ClickInfo click = gClickInfo;
    if (!TrackDoorPlacement(wall, a, b, record->width, record->height, length + 5.0f, lower, upper, press.x, press.y,
                            &start, &end, resizeEnd, resizeStart, opening->type, opening, record, &click))
        return;
    if (resizeStart || resizeEnd)
        record->width = GetLineLength(start.floatH, start.floatV, end.floatH, end.floatV);
    record->startDistance =
        GetLineLength(a->position.x, a->position.z, start.floatH, start.floatV) + record->width / 2.0f;
    record->endDistance = length - record->startDistance;
    opening->firstPoint->position.x = start.floatH;
    opening->firstPoint->position.z = start.floatV;
    if (Poinz* second = opening->firstPoint->next) {
        second->position.x = end.floatH;
        second->position.z = end.floatV;
    }
    RecomputeObjectBounds(opening);
    BuildAttachmentFrame(opening);
    gRenderHooks.ObjectChanged3D(wall);
    Refresh();
    SelectAllLayers(gCurDocument->itsLayers, 2, 0);
    SelectObj(opening, 1, 0);
}

// ---- re-anchoring ----

void TransferAttachments(Objex* source, Objex* target)
{
    if (!source || !target || source == target)
        return;
    while (Objex* child = source->firstChild) {
        source->firstChild = child->next;
        if (child->next)
            child->next->prev = nullptr;
        child->prev = child->next = nullptr;
        AppendChildToObject(child, target);
    }
}

void ReplaceAttachmentBasePoint(Objex* wall, Poinz* oldPoint, Poinz* newPoint, Objex* newParent)
{
    if (!IsWall(wall) || !IsWall(newParent))
        return;
    for (Objex* child = wall->firstChild; child; child = child->next) {
        child->parent = newParent;
        if (AttachmentRecord* record = GetAttachmentRecord(child)) {
            if (record->startPoint == oldPoint)
                record->startPoint = newPoint;
            if (record->endPoint == oldPoint)
                record->endPoint = newPoint;
        }
    }
}

void ReverseAttachmentDirection(Objex* wall)
{
    ForEachRecord(wall, [](Objex*, AttachmentRecord* record) {
        std::swap(record->startPoint, record->endPoint);
        std::swap(record->startDistance, record->endDistance);
        record->flipped ^= 1;
    });
}

void UpdateWallAttachmentStartDistance(Objex* wall, Poinz* point, float length)
{
    ForEachRecord(wall, [&](Objex*, AttachmentRecord* record) {
        if (record->startPoint == point)
            record->startDistance += length;
    });
}

void ReplaceVoidAttachments(Objex* wall, Poinz* oldPoint, Poinz* newA, Poinz* newB)
{
    ForEachRecord(wall, [&](Objex*, AttachmentRecord* record) {
        if (record->startPoint == oldPoint)
            record->startPoint = newA;
        if (record->endPoint == oldPoint)
            record->endPoint = newB;
    });
}

void DeleteVoidAttachments(Objex* wall, Poinz* point)
{
    for (Objex* child = wall ? wall->firstChild : nullptr; child;) {
        Objex* next = child->next;
        const AttachmentRecord* record = GetAttachmentRecord(child);
        if (record && (record->startPoint == point || record->endPoint == point))
            DeleteObj(child);
        child = next;
    }
}
