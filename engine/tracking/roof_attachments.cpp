#include "engine/tracking/roof_attachments.h"

#include "engine/construct3d/skylights.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/tracking/wall_attachments.h"

#include <QRegion>

#include <array>
#include <vector>

namespace {
// Filler planes lie this far above (upper) and below (lower) the outline.
constexpr float kUpperFillerRise = 16.0f;
constexpr float kLowerFillerDrop = 2.0f;

RoofAttachmentRecord* RecordOf(const Objex* attachment)
{
    if (!attachment || (attachment->type != kSkylightObj && attachment->type != kDormerObj))
        return nullptr;
    return static_cast<RoofAttachmentRecord*>(attachment->typeData);
}

bool IsCustomSkylight(const Objex* attachment)
{
    const RoofAttachmentRecord* record = RecordOf(attachment);
    return record && attachment->type == kSkylightObj && record->style == kCustomSkylight;
}

// The outline region of the first ring of a piece (a two-ring slab traced
// whole would cancel itself out under the even-odd rule).
QRegion FirstRingRegion(const Objex* piece)
{
    int32_t total = 0;
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        ++total;
    const int32_t count = piece->ringCount > 1 ? total / piece->ringCount : total;
    std::vector<Vector3> ring;
    for (const Poinz* p = piece->firstPoint; p && static_cast<int32_t>(ring.size()) < count; p = p->next)
        ring.push_back(p->position);
    return CreateSkylightAppleRegion(ring.data(), static_cast<int>(ring.size()));
}

// What the attachment is put on: the face of a style roof, else the panel
// (whose plane is kept by its slab).
struct Seat {
    const Objex* planeSource = nullptr;  // for RoofPlaneOf
    QRegion region;
};

Seat SeatOf(Objex* attachment, Objex* roof)
{
    Seat seat;
    if (roof->type == kRoofObj) {
        if (Objex* face = FindSkylightOwnerPanel(attachment, roof)) {
            seat.planeSource = face;
            seat.region = CreateObjectAppleRegion(face);
        }
    } else if (const Objex* slab = FirstBuilt3DPiece(roof)) {
        seat.planeSource = roof;
        seat.region = FirstRingRegion(slab);
    }
    return seat;
}

void SeatFillers(Objex* first, const RoofPlane& plane)
{
    for (Objex* piece = first; piece; piece = piece->next) {
        if (piece->type != kOpeningPiece900Obj)
            continue;
        for (Poinz* p = piece->firstPoint; p; p = p->next) {
            const float y = plane.Y(p->position.x, p->position.z);
            p->position.y = piece->subtype == kUpperFiller   ? y - kUpperFillerRise
                            : piece->subtype == kLowerFiller ? y + kLowerFillerDrop
                                                             : y + plane.offset;
        }
        RecomputeObjectBounds(piece);
    }
}

void SeatOwnPoints(Objex* attachment, const RoofPlane& plane)
{
    for (Poinz* p = attachment->firstPoint; p; p = p->next)
        p->position.y = plane.Y(p->position.x, p->position.z);
}

void Reseat(Objex* attachment, const Objex* planeSource)
{
    RoofPlane plane;
    if (!RoofPlaneOf(planeSource, &plane))
        return;
    RoofAttachmentRecord* record = RecordOf(attachment);
    if (IsCustomSkylight(attachment)) {
        FindCustomSkylightPointElevations(attachment, planeSource);
        for (Objex* piece = record->symbolList; piece; piece = piece->next) {
            if (piece->type == kOpeningPiece19Obj || piece->type == kOpeningPiece128Obj)
                SetTextureFaceUV(piece);
            RecomputeObjectBounds(piece);
        }
        FloatRect box;
        GetCustomSkylightBounds(attachment, &box);
        RecomputeObjectBounds(attachment);
        attachment->bounds = box;
        return;
    }
    if (attachment->type == kSkylightObj && record)
        SeatFillers(record->symbolList, plane);
    SeatOwnPoints(attachment, plane);
    RecomputeObjectBounds(attachment);
}
}  // namespace

int UpdateRoofAttachment(Objex* attachment, Objex* roof)
{
    if (!attachment || !roof || !(roof->type == kRoofObj ? FirstBuilt3DPiece(roof) : roof->typeData) || !gCurDocument || !CurrentDocState() || !RecordOf(attachment))
        return 0;
    if (roof->type != kRoofObj && roof->type != kRoofPanelObj)
        return 0;
    const bool skylight = attachment->type == kSkylightObj;
    Seat seat = SeatOf(attachment, roof);
    const QRegion region = RoofAttachmentRegion(attachment);
    bool fits = seat.planeSource && !region.isEmpty() && RegionWithin(region, seat.region) &&
                !(skylight && SkylightOverlapsWithOthers(roof, region, true, attachment->objectID));
    if (!fits && roof->type == kRoofObj) {
        Objex* face = nullptr;
        if (DoesRoofAttachmentFitOnAny3DPanel(roof, attachment, &face) && face) {
            seat.planeSource = face;
            fits = true;
        }
    }
    if (!fits) {
        DeleteObj(attachment);
        return 1;
    }
    Reseat(attachment, seat.planeSource);
    return 0;
}

void UpdateAllRoofAttachments(Objex* roof)
{
    if (!roof)
        return;
    int removed = 0;
    for (Objex* child = roof->firstChild; child;) {
        Objex* next = child->next;
        if (child->type == kSkylightObj || child->type == kDormerObj)
            removed += UpdateRoofAttachment(child, roof);
        child = next;
    }
    if (removed > 0) {
        RecomputeObjectBounds(roof);
        ShowAlert(kAttachmentsRemovedTitle, kRoofAttachmentsRemovedMessage, true);
    }
}

void UpdateRoofAttachmentProperties(Objex* skylight, Objex* roof, bool keepDefinition)
{
    RoofAttachmentRecord* record = RecordOf(skylight);
    if (!record || skylight->type != kSkylightObj || !roof || !gCurDocument || !CurrentDocState())
        return;
    const float cx = (skylight->bounds3D.floatLeft + skylight->bounds3D.floatRight) / 2.0f;
    const float cz = (skylight->bounds3D.floatBack + skylight->bounds3D.floatFront) / 2.0f;
    DeleteObjectPoints(skylight);

    if (record->style == kCustomSkylight) {
        if (!keepDefinition)
            ReadCustomSkylightFile(skylight);
        CreateCustomSkylightSymbols(skylight, cx, cz, record->extraFloat);
        FloatRect box;
        GetCustomSkylightBounds(skylight, &box);
        CreateCustomSkylightBoundsPoints(skylight, &box);
        RecomputeObjectBounds(skylight);
    } else {
        std::array<Vector3, kCircularSkylightPoints> points{};
        int count = 0;
        switch (record->style) {
        case kRectangularSkylight:
            DeriveRectangularSkylightPoints(cx, cz, points.data(), true, record);
            count = kRectangularSkylightPoints;
            break;
        case kOctagonalSkylight:
            DeriveOctagonSkylightPoints(cx, cz, points.data(), true, record);
            count = kOctagonalSkylightPoints;
            break;
        case kCircularSkylight:
            DeriveEllipticalSkylightPoints(cx, cz, points.data(), true, record);
            count = kCircularSkylightPoints;
            break;
        default: break;
        }
        DeleteCustomSkylightSymbols(record);
        CreateSkylightPoints(skylight, roof, points.data(), count, cx, cz, record->extraFloat);
        // The fillers went with the pieces: the new outline gets its own.
        if (count > 0) {
            CreateSkylightFillerPlane(skylight, kUpperFiller);
            CreateSkylightFillerPlane(skylight, kLowerFiller);
        }
        RecomputeObjectBounds(skylight);
    }
    SelectObj(skylight, kSelect, 0);
}

int UpdateSkylightSymbols(Objex* skylight)
{
    RoofAttachmentRecord* record = RecordOf(skylight);
    if (!IsCustomSkylight(skylight) || !skylight->parent)
        return 0;
    const float cx = (skylight->bounds3D.floatLeft + skylight->bounds3D.floatRight) / 2.0f;
    const float cz = (skylight->bounds3D.floatBack + skylight->bounds3D.floatFront) / 2.0f;
    CreateCustomSkylightSymbols(skylight, cx, cz, record->extraFloat);
    return UpdateRoofAttachment(skylight, skylight->parent);
}

int UpdateSkylightSymbolsLayer(Layer* layer)
{
    if (!layer)
        return 0;
    int removed = 0;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (object->type != kRoofObj && object->type != kRoofPanelObj)
            continue;
        for (Objex* child = object->firstChild; child;) {
            Objex* next = child->next;
            removed += UpdateSkylightSymbols(child);
            child = next;
        }
    }
    Refresh();
    return removed;
}

int UpdateSkylightSymbolsAllLayers()
{
    if (!gCurDocument)
        return 0;
    int removed = 0;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        removed += UpdateSkylightSymbolsLayer(layer);
    return removed;
}
