#pragma once
// The import reader: the drawing record stream that the capture left in
// gOutDataBuffer becomes plan objects on the current layer (lines and
// polylines 2D shapes, circles ovals, arcs elliptical arcs, texts text
// objects), which are then centred as a whole on the plan extents. Every
// count and length read is checked against the bytes left; a record that
// runs past the end yields nothing and ends the reading.
//
// Also the import tool's object section of the write-back and its point-only
// Draw3DEllipse.

#include <cstdint>

struct FloatRect;
struct Layer;
struct LOGFONT;
struct Objex;
struct Vector3;

extern int32_t gTotalDXFObjects;
extern uint8_t gSupportedDXFVersion;
extern int32_t gCurEntityType;

// Told the share of the stream read so far (0 to 100) each time it grows.
using DXFReadProgress = void (*)(int percent);

// True when the stream's record count was above 0 (even when no object came
// of it); false otherwise or without a current document. Releases the
// stream's buffer.
bool ReadDXFBinaryFile(DXFReadProgress progress = nullptr);

// One record, the start word already read: its object, or null when it
// yields none.
Objex* ReadDXFBinaryObject(Layer* layer, bool append);

// Width of the text in the font at the size (whole units, plus 2); its
// height in `height`. 2 without a text, height or font.
int32_t GetDXFStringWidthAndHeight(const char* text, int32_t* height, const LOGFONT* font, float size);

// The object section of the write-back: every layer's name (308) and its
// objects, then 500.
void IndraftWriteObjectsToHub();

// Draw3DEllipse without drawing: the points only.
void IndraftDraw3DEllipse(const FloatRect* bounds, float startAngle, float sweep, int16_t plane, float depth,
                          Vector3* positions, Vector3* inTangents, Vector3* outTangents, bool draw, int32_t* count,
                          bool dropLast, float increment);
