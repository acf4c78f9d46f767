#pragma once
// Commands on whole top-level objects: deleting, duplicating and mirror
// copies, grouping and ungrouping, drawing order, moving and copying to the
// floor above or below, putting on a plan, elevation and following the
// terrain. TopLevelObject applies one command to one object without
// descending into its children; the walkers choose the selected objects.
// Nothing here records undo: the caller stores one step after the walk.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;
struct Objex;

// The elevation the elevation commands apply, in feet; set by the shell.
extern float gBaseElevation;
// Set when an object cannot follow the terrain; the caller clears it before
// the walk and tells the user afterwards.
extern uint8_t gTopoFloatNA;

constexpr int32_t kCutObjectsCommand = 21;
constexpr int32_t kCountObjectsCommand = 2000;
// Duplicates and mirror copies use the duplicating command numbers 5006, 5008
// and 5138 with the DocState* as parameter; the floor commands are those of
// groups_floors.h.
constexpr int32_t kGroupCommand = 5025;
constexpr int32_t kUngroupCommand = 5026;
constexpr int32_t kBringToFrontCommand = 5105;
constexpr int32_t kSendToBackCommand = 5106;
constexpr int32_t kDeleteObjectsCommand = 5199;
constexpr int32_t kSetElevationCommand = 5324;
constexpr int32_t kFollowTerrainCommand = 5326;
constexpr int32_t kFirstMoveToPlanCommand = 5335;  // 5335-5342: plan bits 1 to 128
constexpr int32_t kLastMoveToPlanCommand = 5342;
constexpr int32_t kMoveToDetailPlanCommand = 5389; // plan bit 256
constexpr int32_t kRaiseElevationCommand = 5431;
// 8007, the elevation summary, is kElevationSummaryCommand of dispatch.h.
constexpr int32_t kUnjoinCommand = 5024;           // the host has nothing to unjoin

// One command on one top-level object; nothing for a null object or without a
// current document. Commands that need a parameter do nothing without it.
void HostTopLevelObject(Objex* object, int32_t command, intptr_t parameter);
// The component tool splits its outlines on unjoin.
extern Replaceable<void(Objex*, int32_t, intptr_t)> TopLevelObject;
// Every qualifying object of a visible layer, in list order: the elevation
// commands take objects with any selected part, every other command the
// selected objects.
void TopLevelObjectLayer(Layer* layer, int32_t command, intptr_t parameter);
// TopLevelObjectLayer for the layer and each layer after it.
void TopLevelObjectAllLayers(Layer* layer, int32_t command, intptr_t parameter);

// Groups the selected top-level objects of every layer into one new group:
// nothing when a selected tree holds more than 25 groups (gOverload is set)
// or fewer than two objects are selected. True when a group was made.
bool GroupSelectedObjects();
