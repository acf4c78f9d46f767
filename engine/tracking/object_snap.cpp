#include "engine/tracking/object_snap.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/tracking/code_lists.h"
#include "engine/tracking/constraints.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"

#include <cmath>

uint8_t gSnapLocked;
ClickInfo gSnapInfo;

namespace {
void ResetObjectSnap()
{
    gSnapLocked = 0;
    gSnapInfo = ClickInfo{};
}
const bool sRegistered = RegisterGlobalsReset(&ResetObjectSnap);

// Distance of the mouse to a plan point projected into the view.
float ViewDistance(const Vector3& p, int32_t h, int32_t v)
{
    float x = p.x, y = p.y, z = p.z;
    float x2 = 0.0f, y2 = 0.0f, z2 = 0.0f;
    ConvertToIso(&x, &y, &z, &x2, &y2, &z2, gPerspective);
    return GetLineLength(x, y, static_cast<float>(h), static_cast<float>(v));
}

// Of a segment's two ends the one nearer the mouse in the view; the second
// on a tie.
bool FirstEndNearer(const ClickInfo& hit, int32_t h, int32_t v)
{
    return ViewDistance(hit.hitPoint->position, h, v) < ViewDistance(hit.segmentEnd->position, h, v);
}

// A view position (zoomed, offset) back in plan units.
float ViewToPlanX(float h) { return UnzoomF(h + gGlobalXOffset); }
float ViewToPlanZ(float v) { return UnzoomF(v + gGlobalZOffset); }

bool Usable(const ClickInfo* hit, const Layer* layers, const float* x, const float* z)
{
    return hit && layers && x && z && hit->hit;
}

Float3DRect ObjectBox(Objex* object)
{
    Objex* measured = object->parent ? object->parent : object;
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(measured, false, &box, false);
    return box;
}

// The tools that place things against walls, whose offset point stands off the wall.
bool PlacesAgainstWall(int16_t tool)
{
    return IsOneOf(tool, {208, 7055, 7100, 7101, 7103, 7105, 7106, 7107, 7110, 7112, 7113, 7114, 7115, 7200, 7201,
                          7203, 7204, 7205, 7206, 7207, 7208, 7209, 7210, 7407});
}

bool IsWallComponentSubtype(int32_t subtype)
{
    return IsOneOf(subtype, {55, 65, 66, 67, 70, 73, 74, 75, 76, 77, 78, 83, 84, 85, 86, 87, 90, 91, 92, 93, 94, 95,
                             96, 97, 99, 109, 124, 138, 303});
}

constexpr float kStandOff = 100.0f;
}  // namespace

int SnapPoint(const ClickInfo* hit, int32_t h, int32_t v, int16_t mode, Layer* layers, float* x, float* z)
{
    if (mode == kSnapOrigin) {
        const DocState* settings = CurrentDocState();
        if (!settings || !x || !z)
            return 0;
        *x = settings->origin3D.floatH;
        *z = settings->origin3D.floatD;
        return 1;
    }
    if (!hit || !hit->hit)
        return 0;
    switch (mode) {
    case kSnapEndPoint: return SnapEndPoint(hit, h, v, layers, x, z);
    case kSnapSegmentCenter: return SnapSplineCenter(hit, h, v, layers, x, z);
    case kSnapObjectCenter: return SnapObjectCenter(hit, h, v, layers, x, z);
    case kSnapObjectCorner: return SnapObjectCorner(hit, h, v, layers, x, z);
    case kSnapIntersection: return SnapIntersection(hit, h, v, layers, x, z);
    case kSnapPerpendicular: return SnapPerpendicular(hit, h, v, layers, x, z);
    case kSnapSegmentOffset: return SnapSplinePercentage(hit, h, v, layers, x, z);
    case kSnapOnSegment: return SnapOnSpline(hit, h, v, layers, x, z);
    default: return 0;
    }
}

int SnapEndPoint(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z)
{
    if (!Usable(hit, layers, x, z))
        return 0;
    if (hit->pointHit && hit->hitPoint) {
        *x = hit->hitPoint->position.x;
        *z = hit->hitPoint->position.z;
        return 1;
    }
    if (hit->segmentHit && hit->hitPoint && hit->segmentEnd) {
        const Poinz* end = FirstEndNearer(*hit, h, v) ? hit->hitPoint : hit->segmentEnd;
        *x = end->position.x;
        *z = end->position.z;
        return 1;
    }
    if (hit->handleHit && hit->hitObject && hit->handleIndex >= 1 && hit->handleIndex <= 4) {
        // The 2D bounds are view coordinates; the snapped point is a plan point.
        const FloatRect& b = hit->hitObject->bounds;
        const bool right = hit->handleIndex == 2 || hit->handleIndex == 3;
        const bool bottom = hit->handleIndex == 3 || hit->handleIndex == 4;
        *x = ViewToPlanX(right ? b.floatRight : b.floatLeft);
        *z = ViewToPlanZ(bottom ? b.floatBottom : b.floatTop);
        return 1;
    }
    return 0;
}

int SnapSplineCenter(const ClickInfo* hit, int32_t, int32_t, Layer* layers, float* x, float* z)
{
    if (!Usable(hit, layers, x, z) || !hit->segmentHit || hit->pointHit || !hit->hitPoint || !hit->segmentEnd)
        return 0;
    float y = 0.0f;
    GetSplineCoordinate(hit->hitPoint, hit->segmentEnd, 0.5f, x, &y, z);
    return 1;
}

int SnapObjectCenter(const ClickInfo* hit, int32_t, int32_t, Layer* layers, float* x, float* z)
{
    if (!Usable(hit, layers, x, z) || !hit->hitObject)
        return 0;
    const Float3DRect box = ObjectBox(hit->hitObject);
    *x = (box.floatLeft + box.floatRight) / 2.0f;
    *z = (box.floatBack + box.floatFront) / 2.0f;
    return 1;
}

int SnapObjectCorner(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z)
{
    if (!Usable(hit, layers, x, z) || !hit->hitObject)
        return 0;
    const Float3DRect box = ObjectBox(hit->hitObject);
    float cx = (box.floatLeft + box.floatRight) / 2.0f;
    float cy = 0.0f;
    float cz = (box.floatBack + box.floatFront) / 2.0f;
    float x2 = 0.0f, y2 = 0.0f, z2 = 0.0f;
    ConvertToIso(&cx, &cy, &cz, &x2, &y2, &z2, gPerspective);
    const auto round = [](float value) { return static_cast<int32_t>(std::lround(value)); };
    *x = round(cx) < h ? box.floatRight : box.floatLeft;
    *z = round(cy) < v ? box.floatFront : box.floatBack;
    return 1;
}

int SnapIntersection(const ClickInfo* hit, int32_t, int32_t, Layer* layers, float* x, float* z)
{
    if (!Usable(hit, layers, x, z) || !gSnapInfo.hit)
        return 0;
    if (hit->pointHit && hit->hitPoint) {
        *x = hit->hitPoint->position.x;
        *z = hit->hitPoint->position.z;
        return 1;
    }
    if (gSnapInfo.pointHit && gSnapInfo.hitPoint) {
        *x = gSnapInfo.hitPoint->position.x;
        *z = gSnapInfo.hitPoint->position.z;
        return 1;
    }
    if (!hit->segmentHit || !gSnapInfo.segmentHit)
        return 0;
    float ix = 0.0f, iz = 0.0f;
    GetIntersection(UnzoomF(hit->sampleBefore.floatH), UnzoomF(hit->sampleBefore.floatV),
                    UnzoomF(hit->sampleAt.floatH), UnzoomF(hit->sampleAt.floatV),
                    UnzoomF(gSnapInfo.sampleBefore.floatH), UnzoomF(gSnapInfo.sampleBefore.floatV),
                    UnzoomF(gSnapInfo.sampleAt.floatH), UnzoomF(gSnapInfo.sampleAt.floatV), &ix, &iz);
    // Parallel segments give the "no crossing" value, which is no point.
    if (IsFarCrossing(ix, iz))
        return 0;
    *x = ViewToPlanX(ZoomF(ix));
    *z = ViewToPlanZ(ZoomF(iz));
    return 1;
}

int SnapPerpendicular(const ClickInfo* hit, int32_t, int32_t, Layer* layers, float* x, float* z)
{
    if (!Usable(hit, layers, x, z))
        return 0;
    Poinz* first = hit->hitPoint;
    Poinz* second = hit->segmentEnd;
    bool segment = hit->segmentHit != 0;
    if (hit->pointHit && first) {
        const bool curved = first->inTangent.x != 0.0f || first->inTangent.y != 0.0f ||
                            first->outTangent.x != 0.0f || first->outTangent.y != 0.0f;
        second = curved ? first : first->prev ? first->prev : first->next;
        segment = true;
    }
    if (segment && first && second && !gPerpStartPtz && !gPerpEndPtz) {
        gPerpStartPtz = first;
        gPerpEndPtz = second;
    }
    return 0;
}

int SnapSplinePercentage(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z)
{
    const DocState* settings = CurrentDocState();
    if (!Usable(hit, layers, x, z) || !settings || !hit->segmentHit || hit->pointHit || !hit->hitPoint ||
        !hit->segmentEnd)
        return 0;
    const Poinz* a = hit->hitPoint;
    const Poinz* b = hit->segmentEnd;
    if (a->outTangent.x != 0.0f || a->outTangent.y != 0.0f || b->inTangent.x != 0.0f || b->inTangent.y != 0.0f)
        return 0;
    const bool firstNearer = FirstEndNearer(*hit, h, v);
    const Vector3& from = firstNearer ? a->position : b->position;
    const Vector3& to = firstNearer ? b->position : a->position;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(from.x, from.z, to.x, to.z, &length);
    const float distance = ConvertWorldToScreen(settings->snapOffset, settings, false);
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, distance, &dx, &dz);
    float px = from.x + dx;
    float pz = from.z + dz;

    const Objex* pressed = gClickInfo.hitObject;
    const bool standOff = PlacesAgainstWall(gCurTool) ||
                          (gCurTool == kArrowTool && pressed && IsWallComponentSubtype(pressed->subtype));
    if (standOff) {
        const float mx = ViewToPlanX(static_cast<float>(h));
        const float mz = ViewToPlanZ(static_cast<float>(v));
        float lx = 0.0f, lz = 0.0f, rx = 0.0f, rz = 0.0f;
        GetPointFromLengthAndAngle(angle + 1.5707963f, kStandOff, &lx, &lz);
        GetPointFromLengthAndAngle(angle - 1.5707963f, kStandOff, &rx, &rz);
        const bool left = GetLineLength(px + lx, pz + lz, mx, mz) < GetLineLength(px + rx, pz + rz, mx, mz);
        px += left ? lx : rx;
        pz += left ? lz : rz;
    }
    *x = px;
    *z = pz;
    return 1;
}

int SnapOnSpline(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z)
{
    if (!Usable(hit, layers, x, z))
        return 0;
    if (hit->pointHit && hit->hitPoint) {
        *x = hit->hitPoint->position.x;
        *z = hit->hitPoint->position.z;
        return 1;
    }
    if (!hit->segmentHit)
        return 0;
    const float mh = static_cast<float>(h);
    const float mv = static_cast<float>(v);
    const Float3DPoint& s1 = hit->sampleBefore;
    const Float3DPoint& s2 = hit->sampleAt;
    const float d1 = GetLineLength(s1.floatH, s1.floatV, mh, mv);
    const float d2 = GetLineLength(s2.floatH, s2.floatV, mh, mv);
    const bool firstNearer = d1 < d2;
    const Float3DPoint& near = firstNearer ? s1 : s2;
    const Float3DPoint& far = firstNearer ? s2 : s1;
    const float d = firstNearer ? d1 : d2;
    float rh = near.floatH;
    float rv = near.floatV;
    const float span = GetLineLength(near.floatH, near.floatV, far.floatH, far.floatV);
    if (span > 0.0f) {
        rh += d * (far.floatH - near.floatH) / span;
        rv += d * (far.floatV - near.floatV) / span;
    }
    *x = ViewToPlanX(rh);
    *z = ViewToPlanZ(rv);
    return 1;
}

void SetSnapTool(int16_t mode)
{
    gCurSnap = mode;
    gShellServices.SetSnapTool(mode);
}

int16_t SnapToolChange()
{
    const bool backward = (CurrentTrackEvent().modifiers & kShiftKeyMask) != 0;
    int16_t mode = gCurSnap;
    if (backward)
        mode = mode <= kSnapNone ? static_cast<int16_t>(kSnapOnSegment) : static_cast<int16_t>(mode - 1);
    else
        mode = mode < kSnapNone || mode >= kSnapOnSegment ? static_cast<int16_t>(kSnapNone) : static_cast<int16_t>(mode + 1);
    SetSnapTool(mode);
    return mode;
}

int16_t MaintainSnapTools()
{
    const TrackEvent& event = CurrentTrackEvent();
    if (event.kind == TrackEventKind::kKeyDown && event.keyCode == kTabKeyCode)
        return SnapToolChange();
    return 0;
}

void ResetSnapTool()
{
    if (gCurSnap == kSnapOrigin || !gSnapLocked)
        SetSnapTool(kSnapNone);
}
