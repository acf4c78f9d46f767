#pragma once
// What the export tool's symbol versions share: plan points of the symbols
// (symbol_paths.h) collected into the point list one at a time and written as
// one record, the white colour word of masks and bands, and the text that a
// record carries.

#include "engine/plan/symbol_paths.h"

#include <cstdint>
#include <initializer_list>
#include <string>

struct Objex;

// Pen styles as the writers turn them into linetypes.
inline constexpr int16_t kExportSolidPen = 6;      // continuous
inline constexpr int16_t kExportDashedX2Pen = 9;   // "DASHEDX2"
inline constexpr int16_t kExportDashed2Pen = 10;   // "DASHED2"
inline constexpr int16_t kExportDotPen = 13;       // "DOT"

// The colour word of white (every component 65535).
int32_t ExportWhiteWord();

// Appends each point to the point list as one more point of the record.
void CollectPoints(std::initializer_list<PlanPoint> points);
// The points as one record of `type`: the point list emptied first, then
// written (ExportASDXFObject).
void WritePointRecord(int32_t type, std::initializer_list<PlanPoint> points, int32_t color, int32_t fillColor,
                      uint8_t filled, float width, int16_t penStyle, int32_t fillPattern);

// Plan texts come as 8-bit Mac OS Roman or, from the translations, as UTF-8;
// the record carries UTF-8, which the kit writes in the file's code page.
std::string StreamText(const char* text);

// The object's first n points, or false when it has fewer.
bool FirstPlanPoints(const Objex* object, PlanPoint* points, int n);
