#include "engine/model/attachments.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/document.h"
#include "engine/model/texture_info.h"
#include "engine/model/deleting.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"

#include <algorithm>
#include <cstdint>

namespace {
bool IsWallOrDeck(const Objex* object)
{
    return object && (object->type == kWallObj || object->type == kDeckObj);
}

// The anchor of the segment from a to b: a when b follows a, else b (the
// closing segment runs from the last point to the first).
Poinz* SegmentAnchor(Poinz* a, Poinz* b) { return a->next == b ? a : b; }

bool IsAnchoredAt(Objex* child, const Poinz* point)
{
    const AttachmentRecord* record = GetAttachmentRecord(child);
    return record && record->startPoint && record->startPoint == point;
}

bool HoldsPoint(const Objex* object, const Poinz* point)
{
    for (const Poinz* walk = object->firstPoint; walk; walk = walk->next) {
        if (walk == point)
            return true;
    }
    return false;
}

template <typename Wanted>
void DeleteChildrenWhere(Objex* object, Wanted wanted)
{
    for (Objex* child = object->firstChild; child;) {
        Objex* next = child->next;
        if (wanted(child))
            DeleteObj(child);
        child = next;
    }
}
}  // namespace

bool SegmentContainsAttachments(Objex* object, Poinz* a, Poinz* b)
{
    if (!IsWallOrDeck(object) || !a || !b)
        return false;
    return DoesPointContainAttachments(object, SegmentAnchor(a, b));
}

bool DoesPointContainAttachments(Objex* object, Poinz* point)
{
    if (!IsWallOrDeck(object) || !point)
        return false;
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (IsAnchoredAt(child, point))
            return true;
    }
    return false;
}

void DeleteWallSegmentAttachments(Objex* wall, Poinz* anchor)
{
    if (!wall || wall->type != kWallObj || !anchor)
        return;
    DeleteChildrenWhere(wall, [anchor](Objex* child) { return IsAnchoredAt(child, anchor); });
}

void DeleteSegmentAttachments(Objex* object, Poinz* a, Poinz* b)
{
    if (!IsWallOrDeck(object) || !a || !b)
        return;
    DeletePointAttachments(object, SegmentAnchor(a, b));
}

void DeletePointAttachments(Objex* object, Poinz* point)
{
    if (!IsWallOrDeck(object) || !point)
        return;
    DeleteChildrenWhere(object, [point](Objex* child) { return IsAnchoredAt(child, point); });
}

void VerifyObjectAttachments(Objex* wall)
{
    if (!wall || wall->type != kWallObj)
        return;
    Poinz* const last = LastPoint(wall);
    for (Objex* child = wall->firstChild; child;) {
        Objex* next = child->next;
        AttachmentRecord* record = GetAttachmentRecord(child);
        Poinz* anchor = record ? record->startPoint : nullptr;
        if (anchor) {
            if (!HoldsPoint(wall, anchor) || (!wall->closed && anchor == last))
                DeleteObj(child);
            else
                record->endPoint = anchor->next ? anchor->next : wall->firstPoint;
        }
        child = next;
    }
}

void UpdateAttachmentsWithNewPoint(Objex* object, Poinz* oldPoint, Poinz* newPoint)
{
    if (!IsWallOrDeck(object) || !oldPoint || !newPoint)
        return;
    const float d =
        GetLineLength(oldPoint->position.x, oldPoint->position.z, newPoint->position.x, newPoint->position.z);
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (!IsAnchoredAt(child, oldPoint))
            continue;
        AttachmentRecord* record = GetAttachmentRecord(child);
        if (record->startDistance > d) {
            record->startDistance -= d;
            record->startPoint = newPoint;
        } else {
            record->endDistance = d - record->startDistance;
            record->endPoint = newPoint;
        }
    }
    gConstructionHooks.UpdateAllWallAttachments(object);
}

namespace {

constexpr int32_t kFirstCustomTexture = 20000;

int16_t HeldTo16Bits(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

void StoreTextureSize(int32_t slotTexture, ShortPoint& scale, int32_t textureID, const ShortPoint& size)
{
    if (slotTexture == textureID)
        scale = size;
}

void UpdateTextureUsers(Objex* object, int32_t textureID, const ShortPoint& size)
{
    for (; object; object = object->next) {
        for (Objex* child = object->firstChild; child; child = child->next) {
            if (!child->typeData)
                continue;
            if (object->type == kWallObj && (child->type == kDoorObj || child->type == kWindowObj)) {
                auto* record = static_cast<AttachmentRecord*>(child->typeData);
                StoreTextureSize(record->sideOneTextureID, record->sideOneScale, textureID, size);
                StoreTextureSize(record->sideTwoTextureID, record->sideTwoScale, textureID, size);
            } else if ((object->type == kRoofObj || object->type == kRoofPanelObj) && child->type == kSkylightObj) {
                auto* record = static_cast<RoofAttachmentRecord*>(child->typeData);
                StoreTextureSize(record->sideOneTextureID, record->sideOneScale, textureID, size);
                StoreTextureSize(record->sideTwoTextureID, record->sideTwoScale, textureID, size);
            }
        }
        // Walls and roofs inside groups count too.
        if (object->type != kWallObj && object->type != kRoofObj && object->type != kRoofPanelObj)
            UpdateTextureUsers(object->firstChild, textureID, size);
    }
}

}  // namespace

void UpdateAllAttachmentsCustomTextureWH(int32_t textureID)
{
    if (textureID < kFirstCustomTexture || !gCurDocument)
        return;
    int32_t width = 0, height = 0;
    LoadCustomTextureWH(textureID, width, height);
    const ShortPoint size{HeldTo16Bits(width), HeldTo16Bits(height)};
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        UpdateTextureUsers(layer->firstObject, textureID, size);
}
