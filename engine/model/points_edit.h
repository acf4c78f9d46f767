#pragma once
// Adding a vertex to a straight segment and removing a selected vertex, with
// the minimum point counts by kind, and the low-level point removal.

#include "engine/model/replaceable.h"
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
// Parts of a professional tool's object (a mesh group) are refused; the
// export tool's version takes every object (AddPointToAnyObject).
Poinz* HostAddPoint(Objex* object, Poinz* point, DocState* settings, const ClickInfo* click);
extern Replaceable<Poinz*(Objex*, Poinz*, DocState*, const ClickInfo*)> AddPoint;
Poinz* AddPointToAnyObject(Objex* object, Poinz* point, DocState* settings, const ClickInfo* click);
Poinz* AddPointAtPosition(Objex* object, Poinz* point, DocState* settings, float x, float y, float z);
// True when the point went at once; false when nothing was removed or the
// question sheet was shown.
// Refuses a professional tool's object as AddPoint does.
bool HostRemovePoint(Objex* object, Poinz* point, DocState* settings);
extern Replaceable<bool(Objex*, Poinz*, DocState*)> RemovePoint;
bool RemovePointFromAnyObject(Objex* object, Poinz* point, DocState* settings);
void RemovePointInObject(Objex* object, Poinz* point);
// Walls only: frees an unlinked point with its trim records.
void DeleteWallPoint(Objex* wall, Poinz* point);
