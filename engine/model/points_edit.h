#pragma once
// Adding a vertex to a straight segment and removing a selected vertex, with
// the minimum point counts by kind, and the low-level point removal.

#include <cstdint>

struct ClickInfo;
struct DocState;
struct Objex;
struct Poinz;

// The object, point and previous point waiting for the remove-point sheet.
extern Objex* gRemovePtTargetObject;
extern Poinz* gRemovePtTargetPoint;
extern Poinz* gRemovePtTargetPrevPoint;

// Adds a vertex after `point` on the straight segment that starts there, at the
// clicked distance. Answers the new point, or null.
Poinz* AddPoint(Objex* object, Poinz* point, DocState* settings, const ClickInfo* click);
Poinz* AddPointAtPosition(Objex* object, Poinz* point, DocState* settings, float x, float y, float z);
// True when the point went at once; false when nothing was removed or the
// question sheet was shown.
bool RemovePoint(Objex* object, Poinz* point, DocState* settings);
void RemovePointInObject(Objex* object, Poinz* point);
// Walls only: frees an unlinked point with its trim records.
void DeleteWallPoint(Objex* wall, Poinz* point);
