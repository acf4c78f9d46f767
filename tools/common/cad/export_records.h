#pragma once
// The export tool's writers of the drawing record stream. The plan is drawn
// once more in export mode; where the drawing would paint, it calls these,
// each appending one record to gOutDataBuffer for the object being drawn
// (gCurrentDXFXObject). Points come as plan (x, z); the writers negate the
// second coordinate so that it grows upward. A writer that needs a current
// document, its settings or a current object writes nothing without them.

#include "engine/model/records.h"

#include <cstdint>
#include <vector>

struct Objex;

// 1 while the export walk runs: the drawing code writes records.
extern uint8_t gExportASDXF;
// 1 while the drawing code collects one shape's segments into gDXFPtList.
extern uint8_t gStoreDXFLine;
// The plan object whose drawing is under way; its type, pens and fill feed
// the records.
extern Objex* gCurrentDXFXObject;
// The points collected for the next multi-point record (plan x, z).
extern std::vector<FloatPoint> gDXFPtList;
extern int32_t gTotalDXFPoints;

// Header words 0, 1, 0, 9, and the end mark.
void ExportASDXFHeader();
void ExportASDXFFooter();

void ExportASDXFLine(float x1, float y1, float x2, float y2);
void ExportASDXFDimLine(float x1, float y1, float x2, float y2);
void ExportASDXF2PointPolyLine(float x1, float y1, float x2, float y2);
// A circle record of the oval's bounding box corners.
void ExportASDXFOval(float x1, float y1, float x2, float y2);

// One segment of a shape being collected: the first gives both points, every
// later one only its end, taken to continue from the last point.
void AddPointstoDXFObjectList(float x1, float y1, float x2, float y2);
// Writes the collected points as one record of `type` and empties the list;
// with fewer than 2 points nothing is written and the list is kept.
void ExportASDXFObject(int32_t type, int32_t color, int32_t fillColor, uint8_t filled, float width,
                       int16_t penStyle, int32_t fillPattern);
// Frees the point list and ends collection.
void ClearDXFObjectList();

// A text record; `height` points at the font's height, stored negative. `y`
// is passed already negated. A one-character text is written with a blank
// after it; an empty text writes nothing.
void ExportASDXFTextObject(const char* text, float x, float y, float rotation, const int32_t* height);

// ---- one point at a time: the export's symbols and end marks ----
// Appends one point (plan x, z) to the point list.
void AppendPointToDXFObjectList(float x, float y);
