#pragma once
// Smoothing and straightening outlines. Smoothing gives each point that has
// two neighbours the tangent tension x (next - previous) in the two
// coordinates of the working plane, the same vector in and out (a cardinal
// curve through the points); the tension is the document's curveTension / 10.
// Straightening sets tangents back to zero.

struct Objex;

// Every point with two neighbours (the ends of a closed outline wrap round).
void SmoothObject(Objex* object);
// Only the selected points get tangents; their neighbours count either way.
void SmoothSelectedObject(Objex* object);
void UnsmoothObject(Objex* object);
void UnsmoothSelectedObject(Objex* object);
// The tension commands: property lines, edgings, fills, ground fills,
// staircases and railings are smoothed or straightened; any other object is
// deselected instead.
void ObjectSmoothing(Objex* object);
void ObjectStraightening(Objex* object);
