#pragma once
// Lengths along the rings of multi-ring objects (extrusions, revolutions),
// stored in every point as lengthAlongRing and ringLength so that textures can
// run along the solid.

#include <cstdint>

struct Objex;
struct Poinz;

// 3D length of the curved segment from a to b, as the sum of splineSteps chords.
float GetSplineLength(const Poinz* a, const Poinz* b);
// Length of the first ring, or of the third when thirdRing is set and the
// object has exactly three rings.
float GetTotalPerimeterLength(const Objex* object, bool thirdRing);
// Length along the same ring from its first point to point number index
// (0 for index 0; up to the ring's point count + 1, the walk going on round
// the ring past its last point).
float GetPointIndexPerimeterLength(const Objex* object, int32_t index, bool thirdRing);
// Stores both lengths in every point of an object with two rings or more.
void SetObjectPointLengths(Objex* object);
