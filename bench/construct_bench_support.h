#pragma once
// What the 3D construction benchmarks share: a current document in inches and
// objects laid along a path of points with their tangents.

#include "engine/model/objects.h"

#include <vector>

struct DocumentModel;

// A current document in inches at scale 36 (1 inch = 2 plan units), with the
// construction hooks installed.
struct InchDocument {
    InchDocument();
    ~InchDocument();
    InchDocument(const InchDocument&) = delete;
    InchDocument& operator=(const InchDocument&) = delete;
    DocumentModel* model;
};

struct PathPoint {
    Vector3 position, in, out;
};

// An object of one ring through the points, on the first floor.
Objex* PathObject(int16_t type, bool closed, const std::vector<PathPoint>& path);

// The point counts of the pieces a build hung on the owner, in order.
std::vector<int> PiecePointCounts(const Objex* owner);

// A baseline for a build: pieces of the type with as many points as the
// counts, made from the source and linked in a list as a build hangs them.
// The caller frees the list.
Objex* MakeLinkedPieces(const std::vector<int>& counts, int16_t type, Objex* source);

// The current scene's polygons as triangle fans: three corners (x, y, z) each.
std::vector<float> SceneTriangleCorners();
// The corners drawn once as plain grey triangles by glDrawArrays, after a
// clear, and finished: the plain frame the 3D views' benches compare with.
// The current context's camera and vertex array state are the caller's.
void DrawPlainTriangles(const std::vector<float>& corners);
