#pragma once
// What an object read from an older version lacks, filled in by kind, and the
// rebuild of its derived geometry after reading.

struct Objex;

// Fills in the values that the file's version (sInputVersion) does not hold
// and rebuilds the object's 3D data by kind.
void CompleteReadObject(Objex* object);
