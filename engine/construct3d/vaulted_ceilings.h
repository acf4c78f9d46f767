#pragma once
// Barrel, dome and beam ceilings (ceilings.h has the pieces' common rules).
//
// Barrels and domes are made from a template shape of radius 138 about the
// origin (a half circle extruded by 100 along z, a quarter circle revolved
// about the vertical axis), then scaled to the vault's rise and to the
// rectangle p0..p3 of the ceiling, turned to its direction and moved to its
// middle. Fields read: param3 the rise (world), param4 non-zero for a barrel's
// end caps, param5 non-zero for a barrel whose curve spans the first edge
// p0-p1. A beam runs from p0 to p1: param1 its pitch (rise per 12 of run),
// param3 its depth and param4 its width (world).

#include <cstdint>

struct Objex;

// The direction of the template's x axis over the ceiling's rectangle, in
// degrees, with the rectangle's width (along it) and depth in world lengths;
// 0 and zero sizes without four points. The curve of a barrel spans the
// first edge when asked; otherwise the x axis follows the first edge when it
// lies within 45 degrees of the plan's x axis.
float GetRectObjectWidthDepthAngle(Objex* ceiling, float* width, float* depth);
// Builds and attaches the barrel (with its end caps) or the dome (with its
// base mask); 1 when built, 0 without a document, its settings or the template.
int Build3DBarrelDome(Objex* ceiling);
// A mask (184) through the dome's base circle, one point per ring, or null.
Objex* Build2DDomeCircleObject(Objex* dome);
// Writes the bottom elevations of the beam's two ends (segmentBaseElevation,
// world): p0 at 0, p1 raised by its pitch over the plan length.
void UpdateCeilingBeamPointElevations(Objex* beam);
// The beam's box (182), not yet attached; null with fewer than two points.
Objex* Build3DCeilingBeams(Objex* beam);
