#pragma once
// Objects that cannot stand and are dropped by the readers.

#include "engine/model/texture_coords.h"

struct Objex;

// True when a point has a coordinate beyond 1000000 in size or not a number,
// or when the object is of a kind that needs three points and has two or
// fewer; false for null.
bool IsObjectPointValuesInvalid(const Objex* object);

// IsObjectPointValuesInvalid from a walk that also measures, for a valid
// object of one ring whose list holds exactly its point count, the extent
// its texture coordinates take (SetTextureFaceUVMeasured): stored in
// `extent`, and `measured` set, then; `measured` is cleared otherwise. A
// reader that checks its objects gets both from one walk over their points.
bool IsObjectPointValuesInvalid(const Objex* object, FaceExtent* extent, bool* measured);
