#pragma once
// Turning the design into the 3D scene: the whole design, one layer, one
// object with or without its descendants, and one 3D piece.
//
// An object's 3D pieces are made beforehand by its own builder and hang under
// it; the build walks them and converts each one: a piece of one ring of
// points becomes a flat surface when it asks for one, a piece of R rings a
// band of patches between consecutive rings, with a closing patch and caps
// when it is closed and capped. Objects that are retyped for a conversion get
// their type back on every path out.
//
// While the 3D view is hidden nothing is built: a request only sets
// gRenderOnShow, and showing the view rebuilds the whole scene. A whole
// rebuild frees the old scene at once, shown or not, because it is asked for
// when the records the scene points into were replaced (a document read, an
// undo or redo, a tool's result). Main thread only.
//
// Pieces follow the terrain where their objects do; settling is measured
// afresh each time, so rebuilding again moves nothing.

#include "engine/model/replaceable.h"

struct Layer;
struct Objex;

// Rebuilds the whole scene from the layer "First Floor" to the end of the
// layer list (layers before it are not shown), with the 3D panel's progress.
// The terrain tool first brings an out-of-date terrain grid up to date.
void HostRenderAllLayers();
extern Replaceable<void()> RenderAllLayers;
// Converts every top-level object of a visible layer.
void RenderLayer(Layer* layer);
// Whether RenderLayer shows "Preparing LiveView" before it rebuilds a layer:
// the host's does; the tools that hold their 3D view in the main window show
// no such status.
bool HostRenderLayerShowsStatus();
extern Replaceable<bool()> RenderLayerShowsStatus;
// Rebuilds the plane objects of an object and of all its descendants.
void RenderEntireObject(Objex* object);
// Builds the plane objects of one plan object from its 3D pieces; the caller
// has removed the old ones.
void RenderSingleObject(Objex* object);
// Replaces the plane objects of one object (kept as they are while the 3D view
// is hidden, until the whole rebuild).
void ReRenderObject(Objex* object);
// Converts one piece and then its children.
void RenderObject(Objex* piece);
