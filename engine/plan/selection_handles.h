#pragma once
// The selection feedback that the drawing base draws over the plan: square
// handles on the selected points of objects edited point by point, a wire box
// with corner handles around objects selected as a whole, the outline of
// selected doors, windows, deck steps, slope arrows and staircases, and the
// round start and end markers of the key-entry tool. Every shape is projected
// like the plan itself, so the feedback follows the view angle, zoom and
// perspective. Each handle is drawn at once into the current plan painter;
// nothing is kept between calls but the key-entry mark.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Float3DRect;
struct Layer;
struct Objex;
struct Poinz;
struct RECT;

// The mark of the next key-entry handle: 1 (red) at start, its sign flips
// with every key-entry handle drawn.
extern int16_t gKeyEntrySelectionFlag;

// The handles of every visible layer from firstLayer on; nothing without a
// dirty rectangle (which is not read otherwise).
void DrawAllLayerHandles(Layer* firstLayer, const RECT* dirty);
// The same for one layer; nothing for a hidden one.
void DrawLayerHandles(Layer* layer, const RECT* dirty);
// Point handles of an object edited point by point (and of its children), or
// the frame of an object selected as a whole.
void DrawObjectHandles(Objex* object, const RECT* dirty);
// The wire box of the object's 3D bounds and its corner handles.
void HostDrawObjectFrameHandles(Objex* object);
extern Replaceable<void(Objex*)> DrawObjectFrameHandles;
// The handle of one point and the elevation label of its owner's kind; the
// flag is not read.
void DrawPointHandle(Poinz* point, bool flag);
// A 7 x 7 square in the indicator colour framed in black, centred on the
// projection of the plan point (x, y, z); the port is not read.
void HostPlotHandle(void* port, float x, float y, float z);
extern Replaceable<void(void*, float, float, float)> PlotHandle;
// A 9 x 9 circle on the point, red for a positive mark and green otherwise,
// framed in black; the mark is stored in the point.
void HostDrawKeyEntryPointHandle(Poinz* point, int16_t mark);
extern Replaceable<void(Poinz*, int16_t)> DrawKeyEntryPointHandle;
// The outline of the object in the line style of its kind and the current
// colour; a slope arrow also gets its arrowhead.
void DrawSelectionLine(Objex* object);
// The wire box of 3D bounds in the current view, 2 wide in the indicator
// colour; during a transform preview it goes to the overlay as an element of
// its own instead. The port is not read.
void DrawCube(void* port, const Float3DRect* bounds);
// A red band of the wall's thickness along each segment whose two points are
// selected.
void DrawWallSelection(Objex* wall);

// The key-entry handle of a point, then the mark flips. The roof tool draws
// none, and keeps the mark, for a point without an owner or on a wall.
void HostDrawPointKeyEntryHandle(Poinz* point);
extern Replaceable<void(Poinz*)> DrawPointKeyEntryHandle;
