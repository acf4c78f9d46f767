#pragma once
// The export tool's text and dimension primitives: laid out as the plan's
// (plan_text.h, dimension_lines.h), but every text becomes a text record,
// every line of a dimension a dimension-line record and every end mark a
// solid, polyline, dimension-line or circle record. Texts and dimension lines
// are written whether or not the walk is exporting; the tool draws no plan
// of its own. Layout works in zoomed view units; what is written is divided
// by the zoom again, except the arrowheads of symbols, written as laid out.

#include <cstdint>

struct AttachmentRecord;
struct LOGFONT;
struct Objex;

void ExportDrawNormalText(const char* text, float x, float z, float degrees);
void ExportDrawNormalTextNoOrientation(const char* text, float x, float z, float degrees);
// A label of UTF-8 text, placed as ExportDrawNormalText places it.
void ExportLabel(const char* utf8, float x, float z, float degrees);

// A text centred on a zoomed view point along the angle (degrees): it starts
// half its measured width before the point and 2 units to the side. The
// font's height becomes the plan text height (the caller's record changes).
void DrawTextDynamicDimObject(float x, float y, const char* text, LOGFONT* font, float degrees);

void ExportDrawDimensionText(float x1, float y1, float x2, float y2, float ax, float az, float bx, float bz,
                             float* reserved1, float* reserved2, uint8_t reservedFlag, const char* suffix);
void ExportDrawAttachmentCalloutText(const AttachmentRecord* record, float x1, float z1, float x2, float z2,
                                     float x, float z, uint8_t side, float offset);
void ExportDrawTextDynamicObject(Objex* object);
void ExportDrawTextStandardObject(Objex* object);

void ExportDrawDimensionLine(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az, float bx,
                             float bz, uint8_t side, float offset, uint8_t tracking, float* reserved1,
                             float* reserved2, uint8_t reservedFlag, uint8_t oneSided, float gap, uint8_t textOnly,
                             const char* suffix);
void ExportDrawDimensionLineNoOffset(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az,
                                     float bx, float bz, uint8_t side, float offset, uint8_t tracking,
                                     float* reserved1, float* reserved2, uint8_t reservedFlag, uint8_t oneSided,
                                     float gap, uint8_t textOnly, const char* suffix);
void ExportDrawDimensionArrow(float endX, float endY, float otherX, float otherY, int16_t style, uint8_t fixedSize);
void ExportDrawArrowhead(const Objex* object, float endX, float endY, float otherX, float otherY, int32_t style);
