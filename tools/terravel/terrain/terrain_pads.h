#pragma once
// Building pads, slope arrows turned into contour lines, the drawing order of
// the terrain objects, and the bulk operations on every contour line.

#include <cstdint>

struct FloatPoint;
struct Layer;

// Stamps every pad onto the grid after the ray cast: the nodes inside a pad
// take its elevation, later pads over earlier ones.
void ApplySlabTopoObjects();

// The two contour lines across a slope arrow: elevation 0 through its start
// and -(length x sin(descent)) through its end, each cut to the enlarged
// plot; true when at least one was made.
bool BuildTopoLinesFromMultiSlopeObject(Layer* layer, float startX, float startZ, float startHeight, float endX,
                                        float endZ, float endHeight, float descentDegrees);
// Cuts the line to the plot extents grown by half their size on every side:
// start and end become the nearest and farthest crossing with its outline;
// false when the line does not cross it.
bool DoesLineIntersectLotBounds(FloatPoint* start, FloatPoint* end);

// From the back: the contour lines, then the pads and plot slopes, then the
// rest; the current layer's contour lines are left selected.
void SendBuildPadsAndTopoToBack();
// The alert about topography from an older version, when there is any.
void DisplayTopoLinesWarning();
// Older slope objects are kept as they are.
void ConvertTopoSlopesToLines();
// Deletes every topography line and pad, booking each ID for the host.
void DeleteAllTopo();
// Deselects every object, hidden and inactive layers included.
void DeselectAndUpdateAllLayers();
// Scales every layer's selected objects to the plot and centres them.
void ScaleTopoToLot();
