#pragma once
// One entry that rebuilds the 3D form of an object by its kind, through the
// 3D construction's hooks (construction_hooks.h). Why it is rebuilt changes a
// few rows, so the caller names the reason. The renderer is not told: callers
// send gRenderHooks.ObjectChanged3D when the object is complete.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;

enum class Rebuild3DReason : uint8_t {
    kCommand,               // a command changed it; an excavation recuts the terrain
    kCommandKeepExcavation, // a command that leaves an excavation's cut as it is
    kPointEdit,             // a point was added or removed
    kPointEditWithDormer,   // the same, and a dormer's roof or roof panel follows
    kRead,                  // read from a file: a cabinet piece also takes its cabinet's elevation
};

void Rebuild3D(Objex* object, Rebuild3DReason reason);

// A 2D shape's part of it: the host's shapes have no 3D form; the component
// tool rebuilds the band of its drawn outlines.
void HostRebuild2DShape3D(Objex* shape);
extern Replaceable<void(Objex*)> Rebuild2DShape3D;
