/*
 * Inserts vertices into an object's ring of points and takes them out again, renewing the derived
 * data after each edit. A new vertex goes through InsertVertex, which links it after the point
 * that starts the split segment, re-anchors attachments and copies that segment's attributes; the
 * adding function then renews the bounds and the 3D shape. Removal checks the selection and the
 * point count first, then either unlinks and frees the point or, when attachments would be lost,
 * stores its arguments in the gRemovePt globals and asks through a sheet. AddPoint and RemovePoint
 * start out as the Host versions, which refuse some objects and pass the rest on.
 */
#include "engine/model/points_edit.h"

#include "engine/model/attachments.h"
#include "engine/model/deleting.h"
#include "engine/model/duplicating.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/tracking_hooks.h"
#include "engine/model/type_data.h"
#include "platform/numbers.h"

#include <string>

// The three are set together just before the sheet opens and are plain addresses: they hold only
// while the object and both points still exist.
Objex* gRemovePtTargetObject;
Poinz* gRemovePtTargetPoint;
Poinz* gRemovePtTargetPrevPoint;

namespace {
void ResetRemovePointGlobals()
{
    gRemovePtTargetObject = nullptr;
    gRemovePtTargetPoint = nullptr;
    gRemovePtTargetPrevPoint = nullptr;
}
// Initialised for its side effect: start-up adds the reset function to those registered for the
// globals.
const bool sRegistered = RegisterGlobalsReset(&ResetRemovePointGlobals);

bool SnapForbidsAdding()
{
    // Both adding functions ask this before they touch the object, so under these three snaps they
    // answer null and change nothing.
    return gCurSnap == kSnapEndPoint || gCurSnap == kSnapObjectCenter || gCurSnap == kSnapObjectCorner;
}

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Fewest points an object must have to lose one; 0 when its points cannot be removed.
int MinimumPointCount(const Objex* object)
{
    // Each number is one more than the count that may remain: a wall may go from 3 points to 2, a
    // floor from 4 to 3, which still encloses an area. A kind that is to gain points by a click
    // needs its case in AddedPointHeight as well.
    switch (object->type) {
    case kWallObj:
    case kPathwayObj:
    case kEdgingObj:
    case kFenceObj:
    case kStaircaseObj:
    case kRailingObj:
        return 3;
    case kFloorObj:
    case kPropertyLineObj:
    case kFillObj:
    case kGroundFillObj:
    case kTopoLineObj:
    case kFloorCutoutObj:
    case kDeckObj:
    case kRoofPanelObj:
    case kExcavationObj:
    case 135:
    case kDormerObj:
        return 4;
    case kDetailShapeObj:
        switch (object->subtype) {
        case 1: return 5;
        case 2: case 3: case 4: return 4;
        case 5: case 6: case 7: return 3;
        default: return 0;
        }
    default:
        return 0;
    }
}

// Height of a vertex added by a click; false for kinds that take none.
bool AddedPointHeight(Objex* object, const Poinz* point, float clickedY, float* y)
{
    // Besides giving the height this can change the object (see the detail shapes), so it is
    // called after the tests that may still refuse the click.
    switch (object->type) {
    case kWallObj:
    case kFloorObj:
    case kPropertyLineObj:
    case kPathwayObj:
    case kEdgingObj:
    case kFenceObj:
    case kFillObj:
    case kGroundFillObj:
    case kTopoLineObj:
    case kStaircaseObj:
    case kRailingObj:
    case kFloorCutoutObj:
    case kRoofPanelObj:
    case kExcavationObj:
    case kDormerObj:
        *y = 0.0f;
        return true;
    // A deck's new vertex stays level with the point that starts the segment.
    case kDeckObj:
        *y = point->position.y;
        return true;
    case kDetailShapeObj:
        // The same subtypes 1 to 7 are the ones that MinimumPointCount lets lose a point; the
        // others take the clicked height and answer 0 there.
        if (object->subtype >= 1 && object->subtype <= 7) {
            *y = 0.0f;
            object->optionValue = 1;
        } else {
            *y = clickedY;
        }
        return true;
    default:
        return false;
    }
}

void CopySegmentAttributes(const Poinz* from, Poinz* to, bool wall)
{
    to->selected = from->selected;
    to->owner = from->owner;
    to->leftTextureID = from->leftTextureID;
    to->rightTextureID = from->rightTextureID;
    to->textureU = from->textureU;
    to->textureV = from->textureV;
    to->lengthAlongRing = from->lengthAlongRing;
    to->ringLength = from->ringLength;
    to->leftColor = from->leftColor;
    to->rightColor = from->rightColor;
    to->segmentBaseElevation = from->segmentBaseElevation;
    to->topStyle = from->topStyle;
    to->dimensionMethod = from->dimensionMethod;
    to->dimensionFlipped = from->dimensionFlipped;
    to->segmentFlags = from->segmentFlags;
    to->startHeight = from->startHeight;
    to->pitchA = from->pitchA;
    to->pitchB = from->pitchB;
    to->endHeight = from->endHeight;
    to->heightD = from->heightD;
    to->pointSpareLong = from->pointSpareLong;
    to->pointSpareShort = from->pointSpareShort;
    to->leftTextureScale = from->leftTextureScale;
    to->rightTextureScale = from->rightTextureScale;
    // DeleteWallPoint frees both trim records along with the point, so a wall's new point needs
    // copies of its own. With shared records the second of the two points to be deleted would free
    // them again.
    if (wall) {
        to->leftTrim = DuplicateTrimRecord(from->leftTrim);
        to->rightTrim = DuplicateTrimRecord(from->rightTrim);
    } else {
        to->leftTrim = from->leftTrim;
        to->rightTrim = from->rightTrim;
    }
}

// Inserts a new vertex after `point`, re-anchors attachments and takes over the
// segment's attributes.
Poinz* InsertVertex(Objex* object, Poinz* point, float x, float y, float z)
{
    Poinz* added = CreatePoint(10, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, object);
    // Nothing has been linked yet, so a failed creation leaves the list of points as it was.
    if (!added)
        return nullptr;
    InsertPointInObject(added, object, point);
    // The segment that `point` starts now ends at the new vertex, so children attached to it may
    // belong to the second half. This runs once the vertex is linked.
    if ((object->type == kWallObj || object->type == kDeckObj) && object->firstChild &&
        DoesPointContainAttachments(object, point))
        UpdateAttachmentsWithNewPoint(object, point, added);
    CopySegmentAttributes(point, added, object->type == kWallObj);
    return added;
}
}  // namespace

Poinz* HostAddPoint(Objex* object, Poinz* point, DocState* settings, const ClickInfo* click)
{
    if (!object || IsObjectAFgProObject(object))
        return nullptr;
    return AddPointToAnyObject(object, point, settings, click);
}

// constinit puts the default in place before any dynamic initialiser runs, so a replacement made
// during start-up in another file cannot be overwritten by it.
constinit Replaceable<Poinz*(Objex*, Poinz*, DocState*, const ClickInfo*)> AddPoint(&HostAddPoint);

Poinz* AddPointToAnyObject(Objex* object, Poinz* point, DocState* settings, const ClickInfo* click)
{
    if (!object || !point || !settings || !click || SnapForbidsAdding())
        return nullptr;
    float cx = click->hitPosition.floatH;
    float cy = click->hitPosition.floatV;
    float cz = click->hitPosition.floatD;
    gTrackingHooks.EvaluatePoint(click->mousePoint.x, click->mousePoint.y, &cx, &cy, &cz, click);

    // The segment that starts at the last point runs back to the first one.
    const Poinz* end = point->next ? point->next : object->firstPoint;
    // A tangent at either end makes the segment a curve, and the straight-line arithmetic below
    // would place the vertex off it.
    if (!IsZero(point->outTangent) || !IsZero(end->inTangent))
        return nullptr;
    float y = 0.0f;
    if (!AddedPointHeight(object, point, cy, &y))
        return nullptr;
    float segmentLength = 0.0f;
    const float angle =
        GetLineLengthAndAngle(point->position.x, point->position.z, end->position.x, end->position.z, &segmentLength);
    // Only the distance of the click from the segment's start is used, laid off along the
    // segment's own angle, so the vertex lands on the line even when the click does not. With a
    // segment from (0, 0) to (120, 0) and a click at (50, 3), d is about 50.09 and the vertex goes
    // to (50.09, 0).
    const float d = GetLineLength(point->position.x, point->position.z, cx, cz);
    float dx = 0.0f;
    float dz = 0.0f;
    GetPointFromLengthAndAngle(angle, d, &dx, &dz);

    Poinz* added = InsertVertex(object, point, point->position.x + dx, y, point->position.z + dz);
    UpdateObjectBounds(object);
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
    Rebuild3D(object, Rebuild3DReason::kPointEditWithDormer);
    UpdateObjectBounds(object);
    return added;
}

Poinz* AddPointAtPosition(Objex* object, Poinz* point, DocState* settings, float x, float y, float z)
{
    // The position is taken as given: no tracking, no test for a curve and no height rule by kind,
    // so the caller answers for all three.
    if (!object || !point || !settings || SnapForbidsAdding())
        return nullptr;
    Poinz* added = InsertVertex(object, point, x, y, z);
    UpdateObjectBounds(object);
    Rebuild3D(object, Rebuild3DReason::kPointEdit);
    return added;
}

bool HostRemovePoint(Objex* object, Poinz* point, DocState* settings)
{
    if (!object || IsObjectAFgProObject(object))
        return false;
    return RemovePointFromAnyObject(object, point, settings);
}

constinit Replaceable<bool(Objex*, Poinz*, DocState*)> RemovePoint(&HostRemovePoint);

bool RemovePointFromAnyObject(Objex* object, Poinz* point, DocState* settings)
{
    if (!object || !point || !settings || !point->selected)
        return false;
    const int minimum = MinimumPointCount(object);
    if (minimum == 0)
        return false;
    // A floor with 3 points is below its minimum of 4 and is refused; the message then names 3,
    // the count that has to stay.
    if (object->pointCount < minimum) {
        const std::string message =
            "This object must contain at least " + numbers::FormatInt(minimum - 1) + " points.";
        AlertRequest request;
        request.message = "Unable to delete point.";
        request.informative = message;
        request.buttons = {"OK"};
        request.sheet = true;
        gShellServices.Alert(request);
        return false;
    }
    if ((object->type == kWallObj || object->type == kDeckObj) && object->firstChild) {
        // Removing a point joins two segments, the one it starts and the one the point before it
        // starts, so attachments on either are at stake. The first point's predecessor is the last
        // point.
        Poinz* previous = point->prev ? point->prev : LastPoint(object);
        if (DoesPointContainAttachments(object, point) || DoesPointContainAttachments(object, previous)) {
            // The question is answered after this call has returned, so the arguments are kept
            // here and false means that nothing has been removed so far.
            gRemovePtTargetObject = object;
            gRemovePtTargetPoint = point;
            gRemovePtTargetPrevPoint = previous;
            AlertRequest request;
            request.message = "One or more attachments will be removed.";
            request.informative =
                object->type == kWallObj
                    ? "Deleting this point will cause one or more windows, doors, etc to be removed from the "
                      "point's adjoining segments."
                    : "Deleting this point will cause one or more deck steps to be removed from the point's "
                      "adjoining segments.";
            request.buttons = {"Delete Point", "Cancel"};
            request.sheet = true;
            gShellServices.BeginRemovePointSheet(request);
            return false;
        }
    }
    RemovePointInObject(object, point);
    // Tested after the removal: two points cannot form a ring, so a wall left with two or fewer
    // becomes an open one.
    if (object->type == kWallObj && object->pointCount <= 2)
        object->closed = 0;
    Rebuild3D(object, Rebuild3DReason::kPointEditWithDormer);
    UpdateObjectBounds(object);
    return true;
}

void RemovePointInObject(Objex* object, Poinz* point)
{
    if (!object || !point)
        return;
    UnlinkPoint(object, point);
    // The point is out of the list by now and only has to be freed. A wall's point takes its own
    // way because its trim records go with it.
    if (object->type == kWallObj) {
        DeleteWallPoint(object, point);
    } else {
        point->owner = object;
        DisposePoint(point);
    }
}

void DeleteWallPoint(Objex* wall, Poinz* point)
{
    if (!wall || !point || wall->type != kWallObj)
        return;
    DeleteTrimRecord(point->leftTrim);
    DeleteTrimRecord(point->rightTrim);
    // Cleared so that the disposal below finds no address of a freed record.
    point->leftTrim = 0;
    point->rightTrim = 0;
    // The hint would otherwise keep the address of a freed point.
    if (wall->lastPointHint == point)
        wall->lastPointHint = nullptr;
    DisposePoint(point);
}
