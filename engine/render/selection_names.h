#pragma once
// Names of plane objects for picking. OpenGL's selection names are 32 bits
// and pointers are not, so in selection mode each plane object and attachment
// is named by a handle from a table over the scene; picking maps the name of
// the nearest hit back through it. Handles start at 2 (0 and 1 are never
// used) and stay the same until the scene changes: the table is dropped
// together with the compiled scene (ResetSceneDisplayList).

#include <cstdint>

struct PlaneObject;

// The handle of a plane object, given on first use.
uint32_t SelectionNameFor(PlaneObject* object);
// The plane object a name stands for; null for a name the table does not hold.
PlaneObject* PlaneObjectForSelectionName(uint32_t name);
void ClearSelectionNames();
// Loads the plane object's handle as the current selection name.
void LoadSelectionName(PlaneObject* object);
