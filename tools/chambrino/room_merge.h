#pragma once
// The merge of a floor's rooms into walls (BuildRooms) and the layer swap of
// the tab change (SetUpActiveTabLayer).
//
// While the rooms tab shows, the floor layers hold the rooms the user drew:
// closed four-point 2D shapes in the order drawn. For the walls tab each
// floor's rooms move to its holding layer (room_exchange.h) and the floor
// layer is rebuilt from them: closed exterior outlines where rooms meet the
// outside, interior walls where they meet each other, one label per room.
// Every shared wall is made once, and a later room wins over an earlier
// one. Every merge starts from the rooms alone and makes all walls anew.
//
// Two plan points coincide when they are at most 3 units apart in x and in
// z. A chain of exterior segments that does not come back to its start
// within that stays an open wall: closing it would invent a wall.

#include <cstdint>

struct Layer;
struct Objex;

// The detached layer the interior segments gather in during one merge.
extern Layer* gInteriorLayer;

inline constexpr float kRoomPointTolerance = 3.0f;

// ---- the merge's geometry, plan (x, z) ----
bool IsPointOnPoint(float x1, float z1, float x2, float z2);
// A temporary segment (open 2D shape, subtype 6) of two plan points tagged
// with the room identifier, appended to the layer; it takes the source's
// base elevation. Null without a document, settings or layer.
Objex* AddLineObject(Layer* target, float x1, float z1, float x2, float z2, uint32_t roomTag, const Objex* source);
// Inside the object's plan bounds (edges included), the object having more
// than two points, and inside its outline by the even-odd rule.
bool IsPointInObject(float x, float z, const Objex* object);
bool IsAnyObjectPointInObject(const Objex* a, const Objex* b);
Objex* GetLayerObjectFromID(uint32_t objectID, const Layer* layer);
// The 1-based position of the object in the layer, 0 when absent.
int32_t GetObjectPriority(uint32_t objectID, const Layer* layer);
// The boxes of the two segments, each grown by 1 unit, touch.
bool DoSegmentsBoundsTouchBuff(float ax1, float az1, float ax2, float az2, float bx1, float bz1, float bx2, float bz2);

// The merge's chaining step: each open object of the layer grows by the
// objects whose ends meet its end, in layer order, until none does; it is
// closed (the repeated last point dropped) only when it came back to its
// start, else it stays open.
void ChainOutlines(Layer* floor);

// Merges the floor's rooms into walls and labels; the rooms go to the
// holding layer (whose earlier objects are freed), same objects, same order.
// Nothing without a current document, settings or holding layer.
// The steps that look for meeting ends find them through an index of where
// ends stand; BuildRoomsStepByStep scans the whole layer for them instead
// and gives the same walls in the same order.
void BuildRooms(Layer* floor, Layer* holding);
void BuildRoomsStepByStep(Layer* floor, Layer* holding);

// 0, the rooms tab: each floor's walls and labels are freed and its rooms
// come back from its holding layer. 1, the walls tab: every floor's rooms
// are merged, then the standard tool is reset. Any other tab: nothing.
void SetUpActiveTabLayer(int32_t tab);

// The tab the tool shows: 0 rooms (at start-up), 1 walls. Selecting a tab
// runs the tab change's layer swap when the tab differs.
int32_t RoomSelectedTab();
void SelectRoomTab(int32_t tab);

// The room tool's conversions 10050 and 10051: the host's, with the points'
// segment base elevation from the object's own, plain side records for
// interior walls too, and no inspector refresh.
void ChambrinoConvertWallToInterior(Objex* object);
void ChambrinoConvertWallToExterior(Objex* object);
