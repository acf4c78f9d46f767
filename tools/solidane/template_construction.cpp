/*
 * Passes template IDs from plan points to the textures of 3D roof planes, mirrors the u of top
 * surfaces and builds both hip ends. SolidaneRoofPiecesBuilt stamps the built pieces, and the
 * planar material step later reads that stamp, so pieces must be stamped before their planes take
 * materials.
 */
#include "tools/solidane/template_construction.h"

#include "engine/construct3d/roofs.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/type_data.h"

void SolidaneRoofPiecesBuilt(Objex* object)
{
    if (!object || !object->firstPoint)
        return;
    const int32_t id = object->firstPoint->pointSpareLong;
    for (Objex* piece = FirstBuilt3DPiece(object); piece; piece = piece->next) {
        for (Poinz* p = piece->firstPoint; p; p = p->next)
            p->pointSpareLong = id;
    }
}

void SolidanePlanarSurfaceMaterialsTaken(PlaneObject* object, const Objex* piece, const Poinz* first)
{
    if (!object || !piece || !first)
        return;
    // Other piece kinds keep the materials they already have.
    if (piece->type != kRoofFace32Obj && piece->type != kRoofPanelPlaneObj)
        return;
    object->faceMaterial.textureID = first->pointSpareLong;
    object->surfaceMaterial.textureID = first->pointSpareLong;
}

float SolidaneTopSurfaceTextureU(float u) { return -u; }

// The host winds a hip's upper triangle (a, r, b) without flip and (a, b, r)
// with it; the model reverses every right hip's and an unflipped left hip's.
void SolidaneBuildLeftHip(Objex* roof, const RoofFrame& f)
{
    const Vector3 a = RaisedRoofCorner(f.p0);
    const Vector3 b = RaisedRoofCorner(f.p3);
    const bool flip = f.reversed;
    // Unflipped, b, r0, a is the host's a, r0, b read backwards; flipped, the host's own a, b, r0
    // stays. The right hip takes its flip from the negated reversed flag.
    BuildHipEnd(roof, f.p0, f.p3, f.r0, kRoofHipP0P3, flip,
                flip ? std::array<Vector3, 3>{a, b, f.r0} : std::array<Vector3, 3>{b, f.r0, a});
}

void SolidaneBuildRightHip(Objex* roof, const RoofFrame& f)
{
    const Vector3 a = RaisedRoofCorner(f.p1);
    const Vector3 b = RaisedRoofCorner(f.p2);
    const bool flip = !f.reversed;
    BuildHipEnd(roof, f.p1, f.p2, f.r1, kRoofHipP1P2, flip,
                flip ? std::array<Vector3, 3>{a, f.r1, b} : std::array<Vector3, 3>{b, f.r1, a});
}
