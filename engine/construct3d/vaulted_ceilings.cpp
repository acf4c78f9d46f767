#include "engine/construct3d/vaulted_ceilings.h"

#include "engine/construct3d/ceilings.h"
#include "engine/model/builders.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/transforms.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int16_t kFrontWorkingPlane = 1;
constexpr int16_t kPlanWorkingPlane = 2;
constexpr float kTemplateRadius = 138.0f;
constexpr float kBarrelShift = -50.0f;
constexpr float kBarrelLength = 100.0f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kQuarterTurn = 1.5707964f;
// Parallel lines meet at kNoIntersection: the beam stays level.
constexpr float kFarIntersection = 30000.0f;
constexpr int16_t kBeamPenStyle = 13;

struct Extent {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The extent of the piece's point positions along each axis.
Extent PositionExtent(const Objex* piece)
{
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (const Poinz* p = piece->firstPoint; p; p = p->next) {
        low = {std::min(low.x, p->position.x), std::min(low.y, p->position.y), std::min(low.z, p->position.z)};
        high = {std::max(high.x, p->position.x), std::max(high.y, p->position.y), std::max(high.z, p->position.z)};
    }
    if (!piece->firstPoint)
        return {};
    return {high.x - low.x, high.y - low.y, high.z - low.z};
}

float Factor(float size, float extent) { return extent > 0.0f ? size / extent : 1.0f; }

// Where the template goes: its size in plan units, its turn (radians) and the
// middle of the ceiling.
struct VaultFit {
    float width, depth, rise, angle, cx, cz;
};

// Stretches the template to the rise, then to the rectangle, turns it and
// moves it to the middle, in the planes each step works in.
void ShapeTemplate(Objex* piece, DocState* settings, const VaultFit& fit)
{
    {
        ScopedGlobal<int16_t> front(settings->viewOrientation, kFrontWorkingPlane);
        TransformRecord scale{};
        scale.scale = {1.0f, Factor(fit.rise, PositionExtent(piece).y), 1.0f};
        ScaleObject(piece, &scale);
    }
    ScopedGlobal<int16_t> plan(settings->viewOrientation, kPlanWorkingPlane);
    const Extent extent = PositionExtent(piece);
    TransformRecord scale{};
    scale.scale = {Factor(fit.width, extent.x), 1.0f, Factor(fit.depth, extent.z)};
    ScaleObject(piece, &scale);
    TransformRecord turn{};
    turn.angle = fit.angle;
    RotateObject(piece, &turn);
    TransformRecord move{};
    move.offset = {fit.cx, 0.0f, fit.cz};
    TranslateObject(piece, &move);
}

// The template arc in the front plane, with straight ends.
Objex* TemplateArc(float start, float sweep, float increment)
{
    Objex* arc = BuildTempArcGivenIncrement(-kTemplateRadius, -kTemplateRadius, kTemplateRadius, kTemplateRadius,
                                            start, sweep, 0.0f, 0, increment);
    if (!arc || !arc->firstPoint) {
        DeleteObj(arc);
        return nullptr;
    }
    arc->firstPoint->inTangent = {};
    LastPoint(arc)->outTangent = {};
    return arc;
}

// Turns the template into a piece of the ceiling dressed in slot 2.
void MakeVaultPiece(Objex* piece, const Objex* ceiling, int32_t subtype, const DocState& settings)
{
    const RGBColor white{65535, 65535, 65535};
    piece->type = kSolidObj;
    piece->subtype = subtype;
    piece->fillColor = white;
    piece->penColor = white;
    piece->planBits = settings.currentPlan;
    piece->baseElevation = 0.0f;
    piece->capped = 0;
    DressCeilingPiece(piece, ceiling, kCeilingSlot2);
}

void BuildDome(Objex* ceiling, DocState* settings, const VaultFit& fit, Objex* dome)
{
    {
        ScopedGlobal<int16_t> plan(settings->viewOrientation, kPlanWorkingPlane);
        RevolveRecord revolve;
        revolve.preview.reference = {-0.001f, 0.0f, 0.0f};
        revolve.sweepAngle = kFullTurn;
        RevolveObject(dome, &revolve);
    }
    MakeVaultPiece(dome, ceiling, kDomeSubtype, *settings);
    ShapeTemplate(dome, settings, fit);
    SelectObj(dome, kDeselect, 0);
    Setup3DCeilingObject(dome, ceiling);
    if (Objex* base = Build2DDomeCircleObject(dome)) {
        base->baseElevation = ceiling->baseElevation;
        Setup3DCeilingObject(base, ceiling);
    }
}

// An end cap through one ring of the barrel's body.
void BuildEndCap(Objex* ceiling, DocState* settings, const Objex* body, int ring, intptr_t partSlot, int slot)
{
    const int32_t perRing = body->ringCount > 0 ? body->pointCount / body->ringCount : 0;
    Objex* cap = NewCeilingPiece(kBarrelEndCapSubtype);
    if (!cap || perRing < 2) {
        DeleteObj(cap);
        return;
    }
    cap->penStyle = settings->penStyle;
    const Poinz* p = body->firstPoint;
    for (int32_t i = 0; p && i < ring * perRing; ++i)
        p = p->next;
    for (int32_t i = 0; p && i < perRing; ++i, p = p->next) {
        Poinz* copy = CreatePoint(1, 1, 0, p->inTangent.x, p->inTangent.y, p->inTangent.z, p->position.x,
                                  p->position.y, p->position.z, p->outTangent.x, p->outTangent.y, p->outTangent.z,
                                  p->extraVector.x, p->extraVector.y, p->extraVector.z, cap);
        if (!copy) {
            DeleteObj(cap);
            return;
        }
        AppendPointToObject(copy, cap);
    }
    {
        ScopedGlobal<int16_t> steps(settings->splineSteps, kCeilingCurveSegments);
        ConvertObjectCurvesToPolygons(cap);
    }
    // The cap's outline starts at the end of the curve.
    Poinz* last = LastPoint(cap);
    if (last && last != cap->firstPoint) {
        last->prev->next = nullptr;
        cap->lastPointHint = last->prev;
        last->prev = nullptr;
        last->next = cap->firstPoint;
        cap->firstPoint->prev = last;
        cap->firstPoint = last;
    }
    cap->ringCount = 1;
    cap->capped = 1;
    cap->param5 = kVerticalCeilingPiece;
    cap->optionValue = partSlot;
    DressCeilingPiece(cap, ceiling, slot);
    SelectObj(cap, kDeselect, 0);
    RecomputeObjectBounds(cap);
    Setup3DCeilingObject(cap, ceiling);
}

void BuildBarrel(Objex* ceiling, DocState* settings, const VaultFit& fit, Objex* body)
{
    for (Poinz* p = body->firstPoint; p; p = p->next)
        p->position.z += kBarrelShift;
    {
        ScopedGlobal<int16_t> front(settings->viewOrientation, kFrontWorkingPlane);
        ExtrudeObject(body, kBarrelLength);
    }
    MakeVaultPiece(body, ceiling, kBarrelBodySubtype, *settings);
    body->optionValue = 1;
    ShapeTemplate(body, settings, fit);
    SelectObj(body, kDeselect, 0);
    Setup3DCeilingObject(body, ceiling);
    if (ceiling->param4 != 0.0f) {
        BuildEndCap(ceiling, settings, body, 0, 2, kCeilingSlot3);
        BuildEndCap(ceiling, settings, body, 1, 3, kCeilingSlot4);
    }
}

}  // namespace

float GetRectObjectWidthDepthAngle(Objex* ceiling, float* width, float* depth)
{
    if (width)
        *width = 0.0f;
    if (depth)
        *depth = 0.0f;
    const Poinz* p0 = ceiling ? ceiling->firstPoint : nullptr;
    const Poinz* p1 = p0 ? p0->next : nullptr;
    const Poinz* p2 = p1 ? p1->next : nullptr;
    const DocState* settings = CurrentDocState();
    if (!p2 || !p2->next || !settings || !width || !depth)
        return 0.0f;
    float first = 0.0f, second = 0.0f;
    const float a1 = GetLineLengthAndAngle(p0->position.x, p0->position.z, p1->position.x, p1->position.z, &first);
    const float a2 = GetLineLengthAndAngle(p1->position.x, p1->position.z, p2->position.x, p2->position.z, &second);
    const float e = RadiansToDegrees(a1);
    const bool firstEdge = ceiling->subtype == kBarrelCeiling
                               ? ceiling->param5 != 0.0f
                               : e <= 45.0f || (e > 135.0f && e <= 225.0f) || e > 315.0f;
    *width = ConvertScreenToWorld(firstEdge ? first : second, settings, false);
    *depth = ConvertScreenToWorld(firstEdge ? second : first, settings, false);
    return RadiansToDegrees(firstEdge ? a1 : a2);
}

int Build3DBarrelDome(Objex* ceiling)
{
    DocState* settings = CurrentDocState();
    if (!ceiling || !gCurDocument || !settings)
        return 0;
    // The builders below change the working plane for a moment; the
    // document's own stays as it was.
    ScopedGlobal<int16_t> keep(settings->viewOrientation, settings->viewOrientation);
    float width = 0.0f, depth = 0.0f;
    const float degrees = GetRectObjectWidthDepthAngle(ceiling, &width, &depth);
    UpdateObjectBounds(ceiling);
    const Float3DRect& box = ceiling->bounds3D;
    const VaultFit fit{CeilingPlanLength(width),
                       CeilingPlanLength(depth),
                       CeilingPlanLength(ceiling->param3),
                       DegreesToRadians(degrees),
                       (box.floatLeft + box.floatRight) / 2.0f,
                       (box.floatBack + box.floatFront) / 2.0f};
    if (ceiling->subtype == kDomeCeiling) {
        Objex* dome = TemplateArc(90.0f, 90.0f, 90.0f);
        if (!dome)
            return 0;
        BuildDome(ceiling, settings, fit, dome);
        return 1;
    }
    Objex* body = TemplateArc(0.0f, 180.0f, 45.0f);
    if (!body)
        return 0;
    BuildBarrel(ceiling, settings, fit, body);
    return 1;
}

Objex* Build2DDomeCircleObject(Objex* dome)
{
    if (!dome || !CurrentDocState())
        return nullptr;
    Objex* base = NewCeilingPiece(kCeilingMaskSubtype);
    if (!base)
        return nullptr;
    bool take = true;
    for (const Poinz* p = dome->firstPoint; p; p = p->next, take = !take) {
        if (take && !AppendCeilingPoint(base, {p->position.x, 0.0f, p->position.z})) {
            DeleteObj(base);
            return nullptr;
        }
    }
    base->ringCount = 1;
    base->capped = 1;
    UpdateObjectBounds(base);
    return base;
}

void UpdateCeilingBeamPointElevations(Objex* beam)
{
    Poinz* p0 = beam ? beam->firstPoint : nullptr;
    Poinz* p1 = p0 ? p0->next : nullptr;
    if (!p1)
        return;
    p0->segmentBaseElevation = 0.0f;
    p1->segmentBaseElevation = 0.0f;
    const float degrees = ConvertPitchToAngle(beam->param1);
    if (!(degrees > 0.0f))
        return;
    const float length = GetLineLength(p0->position.x, p0->position.z, p1->position.x, p1->position.z);
    float x = 0.0f, y = 0.0f;
    GetPointFromLengthAndAngle(DegreesToRadians(degrees), length, &x, &y);
    float ix = 0.0f, iy = 0.0f;
    GetIntersection(0.0f, 0.0f, x, y, length, 0.0f, length, 10.0f, &ix, &iy);
    if (ix < kFarIntersection && iy < kFarIntersection)
        p1->segmentBaseElevation = ConvertScreenToWorld(-iy, CurrentDocState(), false);
}

Objex* Build3DCeilingBeams(Objex* beam)
{
    const DocState* settings = CurrentDocState();
    const Poinz* p0 = beam ? beam->firstPoint : nullptr;
    const Poinz* p1 = p0 ? p0->next : nullptr;
    if (!p1 || !settings)
        return nullptr;
    UpdateCeilingBeamPointElevations(beam);
    const float d = CeilingPlanLength(beam->param3);
    const float w = CeilingPlanLength(beam->param4);
    const float e0 = CeilingPlanLength(p0->segmentBaseElevation);
    const float e1 = CeilingPlanLength(p1->segmentBaseElevation);
    float length = 0.0f;
    const float along = GetLineLengthAndAngle(p0->position.x, p0->position.z, p1->position.x, p1->position.z, &length);
    float ox = 0.0f, oz = 0.0f;
    GetPointFromLengthAndAngle(along + kQuarterTurn, w / 2.0f, &ox, &oz);

    Objex* piece = NewCeilingPiece(kCeilingBeamSubtype);
    if (!piece)
        return nullptr;
    piece->penStyle = kBeamPenStyle;
    for (const auto& [p, e] : {std::pair{p0, e0}, std::pair{p1, e1}}) {
        const Vector3 c = p->position;
        const Vector3 corners[4] = {{c.x + ox, -e, c.z + oz},
                                    {c.x - ox, -e, c.z - oz},
                                    {c.x - ox, -(e + d), c.z - oz},
                                    {c.x + ox, -(e + d), c.z + oz}};
        for (const Vector3& corner : corners) {
            if (!AppendCeilingPoint(piece, corner)) {
                DeleteObj(piece);
                return nullptr;
            }
        }
    }
    piece->ringCount = 2;
    piece->capped = 1;
    DressCeilingPiece(piece, beam, kCeilingSlot2);
    UpdateObjectBounds(piece);
    return piece;
}
