/*
 * Turns opening outlines into the planes that line and frame a carved hole. BuildGenericMaskObject
 * stores the hole's outline, in the opening's own axes, as the first part list of the record;
 * BuildInnerTrimPlanes reads that list and spans each edge across the wall's thickness. The casing
 * sweep flattens an outline, offsets it once per further profile point and joins neighbouring
 * contours with quads. Both routes end in AppendTrimQuad, which colours each quad from the
 * record's side block and appends it to gBase2DObject, so that global must be set first.
 */
#include "engine/openings3d/opening_trims.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/areas.h"
#include "engine/model/bounds.h"
#include "engine/model/parallel.h"
#include "engine/model/projection.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/opening_pieces.h"

#include <array>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <utility>

namespace {

constexpr float kPi = 3.1415927f;
constexpr RGBColor kMaskWhite{65535, 65535, 65535};
// The casing texture of a sweep that belongs to no opening.
constexpr int32_t kPlainCasingTexture = 2203;

// Turns plan points about the origin by a fixed angle, as Rotate does, with
// the sine and cosine taken once for a whole outline.
class PlanTurn {
public:
    // The sine and cosine are fixed at construction, so one PlanTurn serves every point of an
    // outline but only for this one angle.
    explicit PlanTurn(float angle) : c_(std::cos(angle)), s_(std::sin(angle)) {}
    void Apply(float& x, float& z) const
    {
        // The new x is held back until z is computed, because z needs the old x. At a right angle
        // the point (1, 0) goes to (0, -1).
        const float tx = x * c_ + z * s_;
        z = z * c_ - x * s_;
        x = tx;
    }

private:
    float c_;
    float s_;
};

bool IsCustomStyle(int16_t style) { return style == kCustomDoorStyle || style == kCustomWindowStyle; }
// Both ends are included, so the test depends on the door styles being numbered without other
// styles between them.
bool IsDoorStyle(int16_t style) { return style >= kDoorwayStyle && style <= kBiFoldDoorStyle; }

// One casing block of a record: where its texture, scale and colour live.
struct CasingBlock {
    // These point into the record itself, not at copies, so a block is valid only while its record
    // stays in place.
    int32_t* texture;
    ShortPoint* scale;
    RGBColor* color;
};

// Only side 1 selects the second block; any other value gives side one.
CasingBlock SideBlock(AttachmentRecord& record, int side)
{
    if (side == 1)
        return {&record.sideTwoTextureID, &record.sideTwoScale, &record.sideTwoColor};
    return {&record.sideOneTextureID, &record.sideOneScale, &record.sideOneColor};
}

void TakeBlock(PlaneObject& object, const CasingBlock& block)
{
    for (PlaneMaterial* material : {&object.faceMaterial, &object.surfaceMaterial}) {
        material->textureID = *block.texture;
        material->textureScale = *block.scale;
        // Besides the values, the plane object keeps the addresses they came from inside the
        // record. The record must therefore outlive any use of these source pointers.
        material->textureIDSource = block.texture;
        material->textureScaleSource = block.scale;
        material->colorSource = block.color;
    }
    object.faceColor = *block.color;
    object.surfaceColor = *block.color;
}

// A four-vertex trim plane with the block's material, appended to the scene;
// false when memory ran out.
bool AppendTrimQuad(const std::array<Vector3, 4>& quad, AttachmentRecord* record, int side, int16_t code)
{
    PlaneObject* object = CreatePlaneObject();
    if (!object)
        return false;
    std::array<PlaneVertex, 4> vertices{};
    // v runs from 1 to 0 between the first two corners and u from 0 to 1 between the second and
    // third. Callers pass the corners in ring order, with the outline edge first, so v follows the
    // edge and u crosses the strip.
    const std::array<std::pair<float, float>, 4> uv{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};
    for (size_t i = 0; i < 4; ++i)
        vertices[i] = {quad[i].x, quad[i].y, quad[i].z, 0, uv[i].first, uv[i].second};
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    // The plane equation comes from the first three corners only, and the fourth is taken to lie
    // in the same plane.
    CalcParametric(quad[0].x, quad[0].y, quad[0].z, quad[1].x, quad[1].y, quad[1].z, quad[2].x, quad[2].y,
                   quad[2].z, &a, &b, &c, &d);
    AppendPlane(CopyPlaneVertices(vertices.data(), 4), 4, a, b, c, object);
    // An object without a plane means the vertices or the plane could not be made. It is not
    // linked to the scene yet, so it can be deleted directly.
    if (!object->firstPlane) {
        DeletePlaneObject(object);
        return false;
    }
    if (record) {
        TakeBlock(*object, SideBlock(*record, side));
    } else {
        for (PlaneMaterial* material : {&object->faceMaterial, &object->surfaceMaterial}) {
            material->textureID = kPlainCasingTexture;
            material->textureScale = {100, 100};
        }
        object->faceColor = kMaskWhite;
        object->surfaceColor = kMaskWhite;
    }
    object->surfaceCode = code;
    AppendPlaneObject(object, gBase2DObject);
    // Links the plane back to the door or window that owns the record's pieces. Without a record
    // this is gBase2DObject, so a free sweep belongs to the current object.
    object->actualObject = GetAttachmentObjectHdl(record);
    if (object->actualObject)
        object->actualType = object->actualObject->type;
    return true;
}

}  // namespace

void BuildGenericMaskObject(AttachmentRecord* record, const PlaneVertex* vertices, int32_t count, float angle,
                            float heightOffset, float originX, float originZ, int16_t mirror)
{
    if (!record || !vertices || count <= 0 || !gCurDocument || !gCurDocument->itsCurLayer)
        return;
    Objex* mask = CreateObject(kDetailShapeObj, 1, 1, kMaskWhite, kMaskWhite, 1.0f, 6, 2, FloatRect{}, nullptr,
                               nullptr, nullptr, gCurDocument->itsCurLayer, nullptr);
    if (!mask)
        return;
    for (int32_t i = 0; i < count; ++i) {
        float x = vertices[i].x;
        float z = vertices[i].z;
        // A half turn about the middle reverses both the position along the wall and the side
        // across it, while the height stays as it is.
        if (mirror)
            Rotate(&x, &z, originX, originZ, kPi);
        // Turning by the rest of the full circle undoes the wall's direction, so the wall runs
        // along x. Subtracting the origin below then puts the opening's middle at x = 0, z = 0,
        // the frame in which BuildInnerTrimPlanes places its points.
        Rotate(&x, &z, originX, originZ, 2.0f * kPi - angle);
        Poinz* point = CreatePointAt(x - originX, vertices[i].y + record->elevation + heightOffset, z - originZ,
                                     nullptr);
        if (!point)
            break;
        point->kind = 1;
        AppendPointToObject(point, mask);
    }
    // The old mask is deleted before the new one is stored, because the assignment overwrites the
    // only pointer to it.
    DeleteOpeningMask(record);
    record->partLists[0] = mask;
}

void DeleteOpeningMask(AttachmentRecord* record)
{
    // For the custom styles this slot holds the opening's own outline list, which has to survive
    // the carving.
    if (!record || IsCustomStyle(record->style))
        return;
    while (Objex* mask = record->partLists[0]) {
        record->partLists[0] = mask->next;
        // Each outline is unlinked and the slot moved on before the delete, so the record never
        // holds a freed object.
        mask->next = nullptr;
        DeleteObj(mask);
    }
}

Objex* GetAttachmentObjectHdl(AttachmentRecord* record)
{
    if (!record)
        return gBase2DObject;
    if (IsCustomStyle(record->style)) {
        // The first list whose leading object has a parent decides. Standard styles look at
        // frameList instead, since their mask in partLists[0] is created without a parent.
        for (int list : {0, 2, 1, 3, 4, 5, 6}) {
            const Objex* first = record->partLists[list];
            if (first && first->parent)
                return first->parent;
        }
    } else if (record->frameList && record->frameList->parent) {
        return record->frameList->parent;
    }
    return gBase2DObject;
}

void BuildInnerTrimPlanes(AttachmentRecord* record, float angle, float heightOffset, int scaleToOpening)
{
    DocState* settings = CurrentDocState();
    if (!record || !record->startPoint || !record->endPoint || !record->startPoint->owner || !gBase2DObject ||
        !settings)
        return;
    const Poinz& start = *record->startPoint;
    float ox = 0.0f, oz = 0.0f;
    GetPointFromLengthAndAngle(angle, record->startDistance, &ox, &oz);
    ox += start.position.x;
    oz += start.position.z;
    // Half the thickness, because the reveal reaches equally far to both sides of the wall's line.
    const float t = WallThicknessInPlan(start.owner, settings) / 2.0f;
    // Takes back out what BuildGenericMaskObject added to the heights. With elevation 5 and
    // heightOffset 3, a hole vertex at y -40 is stored at -32 and placed at -40 again. Custom
    // outlines also get the segment's base elevation here.
    float shift = record->elevation + heightOffset;
    if (IsCustomStyle(record->style))
        shift += ConvertWorldToScreen(start.segmentBaseElevation, settings, false);
    float sx = 1.0f, sy = 1.0f;
    if (scaleToOpening) {
        const auto [w0, h0] = CustomOutlineSize(record->partLists[0]);
        // An outline without width or height keeps both factors at 1, which avoids a division by
        // zero. An outline of 40 by 80 in an opening of 30 by 100 gives sx = 0.75 and sy = 1.25.
        if (w0 > 0.0f && h0 > 0.0f) {
            sx = record->width / w0;
            sy = record->height / h0;
        }
    }
    // The reveal has one material for its whole depth. It is side two's only when that side alone
    // is custom and has a profile; otherwise it is side one's.
    const int side = record->sideTwoCustom && record->sideTwoProfile && !record->sideOneCustom ? 1 : 0;

    for (Objex* source = record->partLists[0]; source; source = source->next) {
        Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
        if (!copy)
            return;
        if (!copy->firstPoint || !copy->firstPoint->next) {
            DeleteObj(copy);
            continue;
        }
        // Opening the copy drops the edge from the last point back to the first, which leaves the
        // threshold without a plane. The stored outline itself stays closed for later readers.
        if (IsDoorStyle(record->style))
            copy->closed = 0;
        {
            // Curves are divided by the door trim detail instead of the document's spline steps,
            // and the block confines that setting to this conversion.
            ScopedGlobal<int16_t> steps(settings->splineSteps, static_cast<int16_t>(settings->doorTrimDetail));
            ConvertObjectCurvesToPolygons(copy);
        }
        const PlanTurn turn(angle);
        auto place = [&](const Poinz& p, float across) {
            float x = sx * p.position.x;
            float z = across;
            turn.Apply(x, z);
            return Vector3{ox + x, sy * p.position.y - shift, oz + z};
        };
        bool built = true;
        for (const Poinz* p = copy->firstPoint; p && built; p = p->next) {
            // A closed outline wraps from its last point to its first, so four points give four
            // planes, or three when open. The test for q equal to p ends an outline that has
            // shrunk to one point.
            const Poinz* q = p->next ? p->next : (copy->closed ? copy->firstPoint : nullptr);
            if (!q || q == p)
                break;
            built = AppendTrimQuad({place(*p, t), place(*q, t), place(*q, -t), place(*p, -t)}, record, side,
                                   kRevealCode);
        }
        // The copy is freed before the failure test, so it does not leak when a plane cannot be
        // made.
        DeleteObj(copy);
        if (!built)
            return;
    }
}

Objex* BuildTrimContours(int32_t count, const Float3DPoint* profile, Objex* path, float* depths)
{
    if (count < 3 || !profile || !path || !depths)
        return nullptr;
    // The side follows the winding, so the contours fall on the same side of the outline whichever
    // way it was drawn.
    const int16_t side = IsObjectClockwise(path) ? kParallelLeft : kParallelRight;
    Objex* first = nullptr;
    Objex* last = nullptr;
    for (int32_t i = 1; i < count; ++i) {
        // floatH gives the depth and floatD the distance across, both measured from profile point
        // 0. For (floatH, floatD) points (0, 0), (1, 3) and (0, 5) the contours lie 3 and 5 away
        // and depths becomes 1, 0, 0. The array must hold count values.
        depths[i - 1] = std::fabs(profile[i].floatH - profile[0].floatH);
        Objex* contour = CreateParallelObject(path, side, std::fabs(profile[i].floatD - profile[0].floatD), false);
        if (!contour)
            break;
        // The box starts inside out, so the first point measured sets both its lower and its upper
        // limits.
        Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
        GetObject3DBounds(contour, false, &box, false);
        contour->bounds3D = box;
        (last ? last->next : first) = contour;
        last = contour;
    }
    depths[count - 1] = 0.0f;
    if (!last)
        return nullptr;
    // The path stands for profile point 0 and closes the chain. From here it is part of the
    // returned list, so the caller must free the chain and the path together, once.
    last->next = path;
    return first;
}

void BuildTrimPlanesFromContours(AttachmentRecord* record, Objex* contours, Objex* path, const float* depths,
                                 float angle, float originX, float, float originZ, float depthOffset,
                                 float heightOffset, int16_t sideTwo)
{
    if (!contours || !contours->next || !path || !depths || !gBase2DObject)
        return;
    const int side = sideTwo ? 1 : 0;
    const int16_t code = sideTwo ? kCasingSideTwoCode : kCasingSideOneCode;
    const PlanTurn turn(angle);
    auto place = [&](const Poinz& p, float depth) {
        float x = p.position.x;
        // A face 4 from the wall line with profile depth 1 puts the point at z = 5 on side one and
        // at z = -5 on side two, before the turn into the wall's direction.
        float z = depthOffset + depth;
        if (sideTwo)
            z = -z;
        turn.Apply(x, z);
        // The height is read from z because the contours were laid flat. x is already measured
        // from the opening's middle.
        return Vector3{originX + x, p.position.z - heightOffset, originZ + z};
    };
    int32_t index = 0;
    for (Objex* a = contours; a && a->next; a = a->next, ++index) {
        Objex* b = a->next;
        if (!a->firstPoint || !a->firstPoint->next || !b->firstPoint || !b->firstPoint->next)
            return;
        const float e = depths[index];
        const float f = depths[index + 1];
        // Points are paired by their position in the two lists, so neighbouring contours need
        // matching points; the walk ends with the shorter one.
        for (const Poinz *pa = a->firstPoint, *pb = b->firstPoint; pa && pb; pa = pa->next, pb = pb->next) {
            // The path's flag decides the wrap for both contours, so a door's casing stays open at
            // the threshold in every ring.
            const Poinz* na = pa->next ? pa->next : (path->closed ? a->firstPoint : nullptr);
            const Poinz* nb = pb->next ? pb->next : (path->closed ? b->firstPoint : nullptr);
            if (!na || !nb)
                break;
            if (!AppendTrimQuad({place(*pa, e), place(*na, e), place(*nb, f), place(*pb, f)}, record, side, code))
                return;
        }
        // The path is the last member of the sweep, so whatever its next pointer holds is not
        // followed.
        if (b == path)
            break;
    }
}

// The slot holds its default before any run-time initialisation begins, so a replacement made
// during start-up is not overwritten by it.
constinit Replaceable<void(AttachmentRecord*, Objex*, const Float3DPoint*, int32_t, float, float, float, float, float,
                           float, int16_t)>
    BuildCustomTrimPlanes(&HostBuildCustomTrimPlanes);

void HostBuildCustomTrimPlanes(AttachmentRecord* record, Objex* path, const Float3DPoint* profile, int32_t count,
                               float angle, float originX, float originY, float originZ, float depthOffset,
                               float heightOffset, int16_t sideTwo)
{
    if (!path || !path->firstPoint || !path->firstPoint->next || !profile || count <= 0)
        return;
    // This changes the caller's path, not just a copy, and comes before the duplication because
    // the sweep reads the flag from the flattened copy.
    if (record && IsDoorStyle(record->style))
        path->closed = 0;
    Objex* flat = DuplicateObject(path, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (!flat)
        return;
    for (Poinz* p = flat->firstPoint; p; p = p->next)
        for (Vector3* v : {&p->position, &p->inTangent, &p->outTangent, &p->extraVector}) {
            v->z = v->y;
            v->y = 0.0f;
        }
    std::vector<float> depths(static_cast<size_t>(count), 0.0f);
    Objex* chain = BuildTrimContours(count, profile, flat, depths.data());
    if (chain)
        BuildTrimPlanesFromContours(record, chain, flat, depths.data(), angle, originX, originY, originZ,
                                    depthOffset, heightOffset, sideTwo);
    // The chain ends with the flattened copy; with no chain the copy stands alone.
    Objex* member = chain ? chain : flat;
    while (member) {
        // The next pointer is saved and cleared first, so each delete gets a single unlinked
        // object. This also frees the flattened copy, while the caller's path is left to the
        // caller.
        Objex* next = member->next;
        member->next = nullptr;
        DeleteObj(member);
        member = next;
    }
}
