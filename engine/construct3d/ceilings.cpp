#include "engine/construct3d/ceilings.h"

#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/vaulted_ceilings.h"
#include "engine/model/areas.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/parallel.h"
#include "engine/model/bounds.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// The ridge is found this much above the faces' apex and lowered again.
constexpr float kRidgeLift = 12.0f;
constexpr int16_t kCeilingPenStyle = 6;

std::vector<Vector3> Positions(const Objex* object)
{
    std::vector<Vector3> positions;
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        positions.push_back(p->position);
    return positions;
}

// Appends the plan positions at height h (y = -h); false when a point could
// not be made.
bool AppendRing(Objex* piece, const std::vector<Vector3>& ring, float h)
{
    for (const Vector3& p : ring)
        if (!AppendCeilingPoint(piece, {p.x, -h, p.z}))
            return false;
    return true;
}

// A piece of the rings at their heights (plan units), or null.
Objex* RingPiece(int32_t subtype, std::initializer_list<std::pair<const std::vector<Vector3>*, float>> rings)
{
    Objex* piece = NewCeilingPiece(subtype);
    if (!piece)
        return nullptr;
    for (const auto& [ring, h] : rings) {
        if (!AppendRing(piece, *ring, h)) {
            DeleteObj(piece);
            return nullptr;
        }
    }
    piece->ringCount = static_cast<int16_t>(rings.size());
    RecomputeObjectBounds(piece);
    return piece;
}

bool TopIsOpen(const Objex* ceiling) { return ceiling->param2 == 1.0f; }

// A flat top (surface or mask) over the ring at the tray height.
Objex* TrayTop(const Objex* ceiling, const std::vector<Vector3>& ring, float baseElevation)
{
    const float h = CeilingPlanLength(ceiling->param1);
    Objex* top = RingPiece(TopIsOpen(ceiling) ? kCeilingMaskSubtype : kCeilingSurfaceSubtype, {{&ring, h}});
    if (!top)
        return nullptr;
    top->capped = 1;
    top->altColor.red = 0;
    top->baseElevation = baseElevation + ceiling->param1;
    DressCeilingPiece(top, ceiling, kCeilingSlot2);
    return top;
}

// Whether the inset outline keeps every corner of the outline: as many
// points, and no edge that shrank to nothing or turned back on itself.
bool InsetKeepsEveryCorner(const std::vector<Vector3>& outline, const std::vector<Vector3>& inset)
{
    const size_t n = outline.size();
    if (inset.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const float ox = outline[j].x - outline[i].x, oz = outline[j].z - outline[i].z;
        const float ix = inset[j].x - inset[i].x, iz = inset[j].z - inset[i].z;
        if (ox * ix + oz * iz <= 0.0f && (ox != 0.0f || oz != 0.0f))
            return false;
    }
    return true;
}

// One face through the corners, dressed in the slot and attached.
void Face(Objex* ceiling, int32_t subtype, float tilt, intptr_t partSlot, int slot,
          std::initializer_list<Vector3> corners)
{
    Objex* face = NewCeilingPiece(subtype);
    if (!face)
        return;
    for (const Vector3& c : corners) {
        if (!AppendCeilingPoint(face, c)) {
            DeleteObj(face);
            return;
        }
    }
    face->ringCount = 1;
    face->capped = 1;
    face->param5 = tilt;
    face->optionValue = partSlot;
    face->baseElevation = ceiling->baseElevation;
    DressCeilingPiece(face, ceiling, slot);
    RecomputeObjectBounds(face);
    Setup3DCeilingObject(face, ceiling);
}

void ConstructTray(Objex* ceiling)
{
    Objex* outline = CeilingOutlineCopy(ceiling);
    if (!outline)
        return;
    const uint8_t interior = outline->altColor.red == 1 ? 1 : 0;
    if (ceiling->param1 == 0.0f) {
        Setup3DCeilingObject(Build3DFlatCeiling(outline), ceiling);
    } else if (ceiling->plantAge == 0.0f || ceiling->param3 == 0.0f) {
        Setup3DCeilingObject(Build3DCeilingRim(outline, interior), ceiling);
        Setup3DCeilingObject(Build3DCeilingCutout(outline), ceiling);
        Setup3DCeilingObject(Build3DFlatCeiling(outline), ceiling);
    } else {
        Setup3DCeilingObject(Build3DCeilingCutout(outline), ceiling);
        Build3DCeilingVault(ceiling, outline, interior);
    }
    DeleteObj(outline);
}

void ConstructGableOrHip(Objex* ceiling)
{
    Setup3DCeilingObject(Build3DCeilingCutout(ceiling), ceiling);
    const std::vector<Vector3> p = Positions(ceiling);
    if (p.size() < 4)
        return;
    CeilingRidge ridge{p[0], p[1], p[2], p[3], {}, {}};
    float span = 0.0f, side = 0.0f;
    GetLineLengthAndAngle(p[0].x, p[0].z, p[3].x, p[3].z, &span);
    const float along = GetLineLengthAndAngle(p[0].x, p[0].z, p[1].x, p[1].z, &side);
    const float s = span / 2.0f;
    const float rise = ceiling->penWidth / 12.0f * s + kRidgeLift;
    ridge.r1 = {(p[0].x + p[3].x) / 2.0f, p[0].y - rise, (p[0].z + p[3].z) / 2.0f};
    ridge.r2 = {(p[1].x + p[2].x) / 2.0f, p[1].y - rise, (p[1].z + p[2].z) / 2.0f};
    if (ceiling->subtype == kHipCeiling) {
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(along, s, &dx, &dz);
        ridge.r1.x += dx;
        ridge.r1.z += dz;
        ridge.r2.x -= dx;
        ridge.r2.z -= dz;
    }
    // The faces meet at the ridge lowered again.
    ridge.r1.y += kRidgeLift;
    ridge.r2.y += kRidgeLift;
    if (ceiling->subtype == kHipCeiling)
        BuildCeilingHip(ceiling, ridge);
    else
        BuildCeilingGable(ceiling, ridge);
}

}  // namespace

float CeilingPlanLength(float world) { return ConvertWorldToScreen(world, CurrentDocState(), false); }

bool AppendCeilingPoint(Objex* piece, const Vector3& at)
{
    Poinz* point = CreatePointAt(at.x, at.y, at.z, piece);
    if (!point)
        return false;
    AppendPointToObject(point, piece);
    return true;
}

Objex* NewCeilingPiece(int32_t subtype)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return nullptr;
    const RGBColor white{65535, 65535, 65535};
    Objex* piece = CreateObject(kSolidObj, 1, 1, white, white, static_cast<float>(settings->penWidth),
                                kCeilingPenStyle, 0, FloatRect{}, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!piece)
        return nullptr;
    piece->subtype = subtype;
    piece->planBits = settings->currentPlan;
    piece->baseElevation = 0.0f;
    // Only the pieces that are flat surfaces ask for one.
    piece->capped = 0;
    return piece;
}

void DressCeilingPiece(Objex* piece, const Objex* ceiling, int slot)
{
    if (!piece || !ceiling)
        return;
    int32_t texture = ceiling->textureID;
    RGBColor color = ceiling->fillColor;
    ShortPoint scale = ceiling->textureScale1;
    switch (slot) {
    case kCeilingSlot2: texture = ceiling->textureID2, color = ceiling->color2, scale = ceiling->textureScale2; break;
    case kCeilingSlot3: texture = ceiling->textureID3, color = ceiling->color3, scale = ceiling->textureScale3; break;
    case kCeilingSlot4: texture = ceiling->textureID4, color = ceiling->color4, scale = ceiling->textureScale4; break;
    case kCeilingSlot5: texture = ceiling->textureID5, color = ceiling->color5, scale = ceiling->textureScale5; break;
    default: break;
    }
    for (Poinz* p = piece->firstPoint; p; p = p->next) {
        p->leftTextureID = p->rightTextureID = texture;
        p->leftColor = p->rightColor = color;
        p->leftTextureScale = p->rightTextureScale = scale;
    }
}

Objex* CeilingOutlineCopy(Objex* ceiling)
{
    DocState* settings = CurrentDocState();
    if (!ceiling || !settings)
        return nullptr;
    Objex* copy = nullptr;
    {
        ScopedGlobal<uint8_t> bypass(gByPassAuxletGroupCheck, 1);
        copy = DuplicateObject(ceiling, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    }
    if (!copy)
        return nullptr;
    ScopedGlobal<int16_t> steps(settings->splineSteps, kCeilingCurveSegments);
    ScopedGlobal<uint8_t> marked(gFlagObjectTextureMapping, 1);
    ConvertObjectCurvesToPolygons(copy);
    return copy;
}

void Setup3DCeilingObject(Objex* piece, Objex* ceiling)
{
    if (!piece || !ceiling)
        return;
    SetTextureFaceUV(piece);
    SetObjectPointLengths(piece);
    UnlinkObject(piece);
    AppendBuilt3DPiece(ceiling, piece);
}

Objex* Build3DCeilingCutout(Objex* object)
{
    if (!object || !gCurDocument || !CurrentDocState())
        return nullptr;
    const std::vector<Vector3> ring = Positions(object);
    Objex* mask = RingPiece(kCeilingMaskSubtype, {{&ring, 0.0f}});
    if (!mask)
        return nullptr;
    mask->capped = 1;
    mask->baseElevation = object->baseElevation;
    return mask;
}

Objex* Build3DFlatCeiling(Objex* object)
{
    if (!object || !gCurDocument || !CurrentDocState())
        return nullptr;
    return TrayTop(object, Positions(object), object->baseElevation);
}

Objex* Build3DCeilingRim(Objex* object, uint8_t interior)
{
    if (!object || !gCurDocument || !CurrentDocState())
        return nullptr;
    const std::vector<Vector3> ring = Positions(object);
    Objex* rim = RingPiece(kTrayRimSubtype, {{&ring, 0.0f}, {&ring, CeilingPlanLength(object->param1)}});
    if (!rim)
        return nullptr;
    rim->altColor.red = interior;
    DressCeilingPiece(rim, object, kCeilingSlot3);
    return rim;
}

void Build3DCeilingVault(Objex* ceiling, Objex* outline, uint8_t interior)
{
    if (!ceiling || !outline || !gCurDocument || !CurrentDocState())
        return;
    const float width = CeilingPlanLength(ceiling->param3);
    Objex* inset = CreateParallelObject(outline, kParallelLeft, IsObjectClockwise(outline) ? -width : width, false);
    if (!inset)
        return;
    const std::vector<Vector3> outer = Positions(outline);
    const std::vector<Vector3> inner = Positions(inset);
    DeleteObj(inset);
    if (!InsetKeepsEveryCorner(outer, inner))
        return;
    Setup3DCeilingObject(TrayTop(ceiling, inner, outline->baseElevation), ceiling);
    Objex* band = RingPiece(kCeilingSlopeSubtype, {{&outer, 0.0f}, {&inner, CeilingPlanLength(ceiling->param1)}});
    if (!band)
        return;
    band->altColor.red = interior;
    band->baseElevation = outline->baseElevation;
    DressCeilingPiece(band, ceiling, kCeilingSlot3);
    Setup3DCeilingObject(band, ceiling);
}

void BuildCeilingGable(Objex* ceiling, const CeilingRidge& r)
{
    if (!ceiling)
        return;
    const bool ends = ceiling->param4 == 1.0f;
    const float pitch = ceiling->penWidth;
    if (ends)
        Face(ceiling, kCeilingSlopeSubtype, kVerticalCeilingPiece, 1, kCeilingSlot2, {r.p0, r.p3, r.r1});
    Face(ceiling, kCeilingSlopeSubtype, pitch, 2, kCeilingSlot3, {r.p1, r.p0, r.r1, r.r2});
    if (ends)
        Face(ceiling, kCeilingSlopeSubtype, kVerticalCeilingPiece, 3, kCeilingSlot4, {r.p1, r.p2, r.r2});
    Face(ceiling, kCeilingSlopeSubtype, pitch, 4, kCeilingSlot5, {r.p3, r.p2, r.r2, r.r1});
}

void BuildCeilingHip(Objex* ceiling, const CeilingRidge& r)
{
    if (!ceiling)
        return;
    const float pitch = ceiling->penWidth;
    Face(ceiling, kHipCeilingFaceSubtype, pitch, 1, kCeilingSlot2, {r.p2, r.p1, r.r2});
    Face(ceiling, kHipCeilingFaceSubtype, pitch, 2, kCeilingSlot3, {r.p3, r.p2, r.r2, r.r1});
    Face(ceiling, kHipCeilingFaceSubtype, pitch, 3, kCeilingSlot4, {r.p0, r.p3, r.r1});
    Face(ceiling, kHipCeilingFaceSubtype, pitch, 4, kCeilingSlot5, {r.p1, r.p0, r.r1, r.r2});
}

void Construct3DCeiling(Objex* ceiling)
{
    if (!ceiling || !gCurDocument || !CurrentDocState())
        return;
    switch (ceiling->subtype) {
    case kTrayCeiling: ConstructTray(ceiling); break;
    case kBarrelCeiling: {
        Objex* outline = CeilingOutlineCopy(ceiling);
        Setup3DCeilingObject(Build3DCeilingCutout(outline), ceiling);
        DeleteObj(outline);
        Build3DBarrelDome(ceiling);
        break;
    }
    case kDomeCeiling: Build3DBarrelDome(ceiling); break;
    case kBeamCeiling: Setup3DCeilingObject(Build3DCeilingBeams(ceiling), ceiling); break;
    case kGableCeiling:
    case kHipCeiling: ConstructGableOrHip(ceiling); break;
    default: break;
    }
}

void Update3DCeiling(Objex* ceiling)
{
    if (!ceiling || ceiling->type != kCeilingObj)
        return;
    DropBuilt3DPieces(ceiling);
    Construct3DCeiling(ceiling);
}
