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

// The cosine and sine of the direction across a segment to the side that the
// side flag names: 1 the segment's angle plus 90 degrees, 0 minus 90.
struct Across {
    float cos, sin;
};
Across AcrossDirection(const Poinz* a, const Poinz* b, uint8_t side)
{
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length) +
                        (side ? 1.0f : -1.0f) * static_cast<float>(M_PI_2);
    return Across{std::cos(angle), std::sin(angle)};
}

Vector3 AcrossSegment(const Vector3& from, const Across& across, float distance)
{
    return Vector3{from.x + across.cos * distance, -0.0f, from.z - across.sin * distance};
}

template <typename Action>
void ForEachRecord(Objex* wall, Action action)
{
    for (Objex* child = wall ? wall->firstChild : nullptr; child; child = child->next) {
        if (AttachmentRecord* record = GetAttachmentRecord(child))
            action(child, record);
    }
}

// Wall dimensions a read left for the deferred pass to place, not placed yet.
int sOwedPlacements = 0;
// While set, a read places every wall dimension at its wall's upkeep.
int sPlacedAtUpkeep = 0;

// Whether the record is anchored and its width and start distance fit its
// segment, whose length it gives.
[[gnu::always_inline]] inline bool RecordFits(const Objex* attachment, const AttachmentRecord* record,
                                              const DocState* settings, float* length)
{
    if (!settings || !record || !record->startPoint || !record->endPoint || !attachment->firstPoint)
        return false;
    *length = SegmentLength(record->startPoint, record->endPoint);
    const float w = record->width;
    const float s = record->startDistance;
    return !(*length + 5.0f <= w || s < w / 2.0f || *length + 5.0f < s + w / 2.0f);
}

// FitAttachmentToSegment with the attachment's record and the settings
// already looked up, and with `direction`, the direction across the segment
// to the record's side as AcrossDirection gives it.
bool FitRecordToSegment(Objex* attachment, AttachmentRecord* record, const DocState* settings,
                        const Across* direction = nullptr)
{
    float length = 0.0f;
    if (!RecordFits(attachment, record, settings, &length))
        return false;
    const Poinz* a = record->startPoint;
    const Poinz* b = record->endPoint;
    const float w = record->width;
    const float s = record->startDistance;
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
            third->position = AcrossSegment(AlongSegment(a, b, length, s),
                                            direction ? *direction : AcrossDirection(a, b, record->flipped), across);
        }
    }
    if (record->placementOwed) {
        record->placementOwed = 0;
        --sOwedPlacements;
    }
    RecomputeObjectBounds(attachment);
    BuildAttachmentFrame(attachment);
    return true;
}

// Whether the deferred pass of a read will measure this wall's dimensions and
// fit them again, so that placing them at the wall's upkeep would only be
// overwritten. The pass fits those of the walls at the top of the current
// layer, when that is visible, of the document the read began in; a read
// keeps a completed wall where it was linked and neither changes nor hides
// the current layer. A tool's frame builder may do more than a placement
// asks: its walls place at once.
bool PassRefitsDimensionsOf(const Objex* wall)
{
    const Layer* layer = wall->layer;
    return sPlacedAtUpkeep == 0 && gCurDocument && gCurDocument == DeferredWallDimensions::Document() && layer &&
           layer == gCurDocument->itsCurLayer && layer->visible && !wall->parent &&
           (wall->prev ? wall->prev->next == wall : layer->firstObject == wall) && !BuildAttachmentFrame.IsReplaced();
}

// A wall dimension whose placement the pass owes: it is kept or removed as
// its fit would decide, and left unplaced (and unmeasured) till the pass.
bool OwePlacement(const Objex* dimension, AttachmentRecord* record, const DocState* settings)
{
    float length = 0.0f;
    if (!RecordFits(dimension, record, settings, &length))
        return false;
    if (!record->placementOwed) {
        record->placementOwed = 1;
        ++sOwedPlacements;
    }
    return true;
}

// Places what the pass did not reach (it is a read's safety net: a wall that
// left its layer's top, a read that failed half-way); those deleted since
// are gone with their walls.
void PlaceOwed(Objex* first, const DocState* settings)
{
    for (Objex* object = first; object && sOwedPlacements > 0; object = object->next) {
        if (AttachmentRecord* record = IsWallDimension(object) ? GetAttachmentRecord(object) : nullptr) {
            if (record->placementOwed && !FitRecordToSegment(object, record, settings)) {
                record->placementOwed = 0;
                --sOwedPlacements;
            }
        }
        PlaceOwed(object->firstChild, settings);
    }
}
}  // namespace

bool FitAttachmentToSegment(Objex* attachment)
{
    return FitRecordToSegment(attachment, GetAttachmentRecord(attachment), CurrentDocState());
}

bool FitWallDimensionAcross(Objex* dimension, AttachmentRecord* record, const DocState* settings, float cosAcross,
                            float sinAcross)
{
    const Across direction{cosAcross, sinAcross};
    return FitRecordToSegment(dimension, record, settings, &direction);
}

ScopedWallDimensionsPlacedAtUpkeep::ScopedWallDimensionsPlacedAtUpkeep() { ++sPlacedAtUpkeep; }
ScopedWallDimensionsPlacedAtUpkeep::~ScopedWallDimensionsPlacedAtUpkeep() { --sPlacedAtUpkeep; }

namespace {
// Whether the deferred pass fits a wall's dimensions again, asked at its
// first one (most walls have none).
class PassReach {
public:
    PassReach(const Objex* wall, bool deferred) : wall_(wall), state_(deferred ? kUnasked : kNo) {}
    bool Possible() const { return state_ != kNo; }
    bool Refits()
    {
        if (state_ == kUnasked)
            state_ = PassRefitsDimensionsOf(wall_) ? kYes : kNo;
        return state_ == kYes;
    }

private:
    enum State : uint8_t { kUnasked, kYes, kNo };
    const Objex* wall_;
    State state_;
};

// UpdateWallAttachment with the settings the caller looked up (not null);
// with `reach`, a wall dimension that the deferred pass fits again is left
// for it to place.
int UpkeepAttachment(Objex* attachment, const DocState* settings, PassReach* reach = nullptr)
{
    AttachmentRecord* record = GetAttachmentRecord(attachment);
    if (!attachment->parent || !attachment->parent->layer || !record)
        return 0;
    const bool owed = reach && reach->Possible() && attachment->type == kComponentObj &&
                      IsWallDimension(attachment) && reach->Refits();
    const bool fits =
        owed ? OwePlacement(attachment, record, settings) : FitRecordToSegment(attachment, record, settings);
    // The fit answers false for a record without anchors too: those are kept.
    if (fits || !record->startPoint || !record->endPoint)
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
    const bool deferred = DeferredWallDimensions::Defer();
    if (!deferred) {
        UpdateAttachedDimLayer(gCurDocument->itsCurLayer);
        if (sOwedPlacements > 0) {
            for (Layer* layer = gCurDocument->itsLayers; layer && sOwedPlacements > 0; layer = layer->next)
                PlaceOwed(layer->firstObject, settings);
            sOwedPlacements = 0;
        }
    }
    if (!IsWall(object))
        return 0;
    PassReach reach(object, deferred);
    int removed = 0;
    for (Objex* child = object->firstChild; child;) {
        Objex* next = child->next;
        removed += UpkeepAttachment(child, settings, &reach);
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
