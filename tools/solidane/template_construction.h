#pragma once
// The model's 3D construction where it differs from the host's: the sloped
// faces of four-point roofs and the planes of roof panels carry their
// template's ID as texture (the number image), top surfaces run their
// straight segments' u the other way, and the hips' upper triangles are wound
// the other way round.

struct Objex;
struct PlaneObject;
struct Poinz;
struct RoofFrame;

// A rebuilt roof's or roof panel's pieces take its template ID in every
// point (RoofPiecesBuilt).
void SolidaneRoofPiecesBuilt(Objex* object);
// A sloped roof face (kind 32) or a roof-panel plane shows the template ID of
// its ring's first point on both sides (PlanarSurfaceMaterialsTaken).
void SolidanePlanarSurfaceMaterialsTaken(PlaneObject* object, const Objex* piece, const Poinz* first);
// u mirrored on top surfaces (TopSurfaceTextureU).
float SolidaneTopSurfaceTextureU(float u);
// The hip ends with their upper triangle in the model's order (BuildLeftHip,
// BuildRightHip).
void SolidaneBuildLeftHip(Objex* roof, const RoofFrame& frame);
void SolidaneBuildRightHip(Objex* roof, const RoofFrame& frame);
