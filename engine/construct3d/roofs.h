#pragma once
// The 3D faces of a four-point roof: two main slopes, a hip or a gable at each
// end by the roof's style, the fascia bands along the eaves and the
// undersides. They hang from the roof's typeData in the order they are made,
// point back to the roof through sourceObject, belong to no layer and are
// rebuilt from scratch.
//
// The roof's first four points are the eave corners P0..P3 (P0-P1 and P3-P2
// the eaves, P0-P3 and P1-P2 the ends); its penWidth is the pitch (rise per
// 12 of run) and its textureID the style.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <array>

struct Layer;
struct Objex;

// Roof styles (the roof's textureID).
enum RoofStyle : int32_t {
    kHipRoof = 1,
    kGableRoof = 2,
    kHipGableRoof = 3,
    kGableConnectorRoof = 4,
    kHipConnectorRoof = 5,
    kCrossConnectorRoof = 6,
};

// Subtypes of the top faces (kind 32) and their undersides (kind 41).
enum RoofFaceSubtype : int32_t {
    kRoofSlopeP3P2 = 10,
    kRoofSlopeP0P1 = 11,
    kRoofHipP0P3 = 12,
    kRoofHipP1P2 = 13,
};

// The slab is this many plan units thick, whatever the world units.
constexpr float kRoofSlabThickness = 12.0f;

// The corners and ridge ends a roof's faces are made of (x, y, z; y negative
// upward), and whether the corners run the reversed way.
struct RoofFrame {
    Vector3 p0, p1, p2, p3;
    Vector3 r0, r1;
    bool reversed = false;
};

// Drops the roof's plane objects and faces, builds them again and re-fits
// its skylights and dormer cut-outs. Ignores anything but four-point roofs.
void Update3DRoof(Objex* roof);
// Update3DRoof for every object of a visible layer; of every layer from the
// first on.
void Update3DRoofLayer(Layer* layer);
void Update3DRoofAllLayers(Layer* first);
// Builds all faces of a roof onto its chain. Nothing without four points, a
// current document, its settings and a layer.
void Construct3DRoof(Objex* roof);
// Moves the document's identifier counters as Construct3DRoof's faces would,
// with the host's hips, making nothing.
void CountRoofPieces(Objex* roof);
// The corners and the unshifted ridge ends of a roof with four points.
bool RoofFrameOf(const Objex* roof, RoofFrame* frame);
// Whether the corners are listed the reversed way round.
bool RoofCornersReversed(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
// The end faces at P0-P3 (left) or P1-P2 (right). The hips are slots: a tool
// may wind their upper triangle the other way.
void HostBuildLeftHip(Objex* roof, const RoofFrame& frame);
void HostBuildRightHip(Objex* roof, const RoofFrame& frame);
extern Replaceable<void(Objex*, const RoofFrame&)> BuildLeftHip;
extern Replaceable<void(Objex*, const RoofFrame&)> BuildRightHip;
// One hip end from its corners a, b and the ridge end r: the upper triangle
// through `upper` (the raised corners and r, in the caller's order), then the
// fascia and the underside, whose order flip picks.
void BuildHipEnd(Objex* roof, const Vector3& a, const Vector3& b, const Vector3& r, int32_t subtype, bool flip,
                 const std::array<Vector3, 3>& upper);
// A corner raised to the top of the slab.
Vector3 RaisedRoofCorner(const Vector3& p);
// After a roof's or a roof panel's pieces are rebuilt (Update3DRoof,
// Update3DRoofPanel): the host does nothing more.
void HostRoofPiecesBuilt(Objex* object);
extern Replaceable<void(Objex*)> RoofPiecesBuilt;
void BuildLeftGable(Objex* roof, const RoofFrame& frame);
void BuildRightGable(Objex* roof, const RoofFrame& frame);
// Closes a face, links it to the roof, sets its texture coordinates and point
// lengths, takes it out of its layer and appends it to the roof's chain.
void Setup3DRoofObject(Objex* face, Objex* roof);
