#pragma once
// Whole-object operations that are not transforms: grouping, moving to the
// floor above or below, clamping and raising heights, wall kinds, replacing
// curves by straight segments, opening a closed outline, nudging and bounds.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;

// The group that GroupObject fills; set by the group command.
extern Objex* gGroupLeader;
// While set, curve conversion marks the converted object in altColor.red.
extern uint8_t gFlagObjectTextureMapping;

// Floor commands: 5168 and 5170 go up, 5169 and 5171 down.
constexpr int32_t kMoveToUpperFloor = 5168;
constexpr int32_t kMoveToLowerFloor = 5169;
constexpr int32_t kCopyToUpperFloor = 5170;
constexpr int32_t kCopyToLowerFloor = 5171;

// Nudge directions.
enum NudgeDirection : int { kNudgeUp = 0, kNudgeLeft = 1, kNudgeDown = 2, kNudgeRight = 3 };

Objex* GroupObject(Objex* object);
// Dissolves a group; answers null for a group (it is gone) and the object
// itself for anything else.
Objex* UngroupObject(Objex* object);
bool IsObjectGrouped(Objex* object);
void UpdateObjectBounds(Objex* object);
void CenterOfObject(Objex* object, float* h, float* v);
Objex* GetASelectedObject(int n);

void SendToNeighboringFloor(Objex* object, int32_t command);
void MoveToNeighboringFloor(Objex* object, int32_t command);
void ScaleObjectToWallHeight(Objex* object);
void ScaleLayerToWallHeight(Layer* layer);
void RaiseObjectToBaseHeight(Objex* object, float dy);
void RaiseLayerToBaseHeight(Layer* layer, float dy);

void HostConvertWallToInterior(Objex* wall);
extern Replaceable<void(Objex*)> ConvertWallToInterior;
void HostConvertWallToExterior(Objex* wall);
extern Replaceable<void(Objex*)> ConvertWallToExterior;

void HostConvertSegmentCurveToPolygon(Objex* object, Poinz* a, Poinz* b);
extern Replaceable<void(Objex*, Poinz*, Poinz*)> ConvertSegmentCurveToPolygon;
void ConvertObjectCurvesToPolygons(Objex* object);
void PreserveConvertClosedToOpen(Objex* object);

void NudgeObject(Objex* object, float step, int direction);
// NudgeObject on every object of a skylight's symbol list.
void NudgeSkylightSymbols(Objex* firstSymbol, float step, int direction);
