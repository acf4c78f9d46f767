#pragma once
// The export tool's versions of object-model functions: it never returns the
// design, so it bounds, edits and selects every object alike, professional
// tools' mesh groups included, and refreshes no inspector.

#include <cstdint>

struct ClickInfo;
struct DocState;
struct Float3DRect;
struct Layer;
struct Objex;
struct Poinz;

// A mesh group is bounded by its points like any other object.
void ExportGetObject3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly);
// A group adds no bounds of its own; its children are walked.
void ExportGetObjectObj3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly);
Poinz* ExportAddPoint(Objex* object, Poinz* point, DocState* settings, const ClickInfo* click);
bool ExportRemovePoint(Objex* object, Poinz* point, DocState* settings);
// Frees the custom texture records; no cached texture is deleted first.
void ExportDeleteCustomTextureList();
// SelectObj on every top-level object of every visible and active layer.
void ExportSelectAllLayers(Layer* firstLayer, int8_t mode, uint8_t feedback);
