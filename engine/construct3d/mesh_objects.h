#pragma once
// Imported mesh groups (group 1000 of subtype 194 with MeshData): reading the
// other product's ".fgp" files, building their plane objects, and moving their
// facet vertices with the group's points in the working plane.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <vector>

struct Float3DRect;
struct Objex;
struct TransformRecord;

// True when the path has more than four characters and ends in ".fgp" (any case).
bool IsPathFgPro(const char* path);

// Reads a mesh file into the current layer of the current document; 1 on
// success, 0 otherwise. A file that cannot be opened fails silently; an
// unknown version or a damaged file shows an alert and adds nothing.
// A slot: a tool answers with a sheet of its own.
extern Replaceable<int(const char*)> FgProFileRead;
int HostFgProFileRead(const char* path);
// The reading both share: an unknown version or a damaged file calls
// refused with the path and adds nothing.
int ReadFgProFileWith(const char* path, void (*refused)(const char* path));

// The object section and the data-block section of a mesh file, read from the
// input stream. The objects read stay out of every layer; the top-level ones
// are handed back in `placed` (in file order) for the caller to place.
// Both answer false when the data is damaged.
bool DoReadFGPObjects(std::vector<Objex*>* placed);
bool DoReadFGPBlackBox();

// Builds one plane object per facet list of the mesh group and links them at
// the end of the scene list; the stored vertex normals are replaced by the
// plane normals of their triangles.
void HostRenderFgProObject(Objex* group);
// The scale-model tool builds no mesh faces.
extern Replaceable<void(Objex*)> RenderFgProObject;

// Grows the box by every facet vertex (heights relative to the group's
// elevation); with selectedOnly, only for a selected group.
void DoGetFacet3DBounds(Objex* group, bool selectedOnly, Float3DRect* box);

// Facet vertices follow the group's points in the current working plane.
void TranslateFacetList(Objex* group, const TransformRecord* record);
void RotateFacetList(Objex* group, const TransformRecord* record);
// Mirrors about gFlipCenterX (aboutVerticalLine) or gFlipCenterY.
void FlipFacetData(Objex* group, bool aboutVerticalLine);
// Mirrors through zero: 5363 left to right, any other command top to bottom.
void FlipPlanObjectFacetList(Objex* group, int32_t command);
// Direction 0 up, 1 left, 2 down, 3 right in the working plane.
void NudgeFacetData(Objex* group, float distance, int direction);
