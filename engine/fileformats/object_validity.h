#pragma once
// Objects that cannot stand and are dropped by the readers.

struct Objex;

// True when a point has a coordinate beyond 1000000 in size or not a number,
// or when the object is of a kind that needs three points and has two or
// fewer; false for null.
bool IsObjectPointValuesInvalid(const Objex* object);
