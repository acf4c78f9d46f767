#pragma once
// The integer point, rectangle and font records that the engine and its file
// formats keep, converted to and from the floating-point geometry and font
// objects that the plan draws with.

#include "engine/model/records.h"
#include "engine/model/view_rects.h"

#include <QPointF>
#include <QRectF>

#include <cstdint>

class QFont;

// ---- points and rectangles ----
// A missing argument gives the zero point or rectangle.

// Truncated toward zero.
POINT ConvertNSPointToPOINT(const QPointF* point);
// Each side rounded by adding 0.5 and truncating toward zero.
RECT ConvertNSRectToRECT(const QRectF* rect);
QRectF ConvertRECTToNSRect(const RECT* rect);
// The rectangle spanned by two corners given in any order.
QRectF ConvertCoordsToNSRect(float x1, float y1, float x2, float y2);
// The bounds of at least four points; the zero rectangle for fewer.
QRectF FindBoundingNSRectFromPoints(const POINT* points, int32_t count);

// ---- fonts ----
constexpr uint32_t kItalicFontTrait = 1;
constexpr uint32_t kBoldFontTrait = 2;

// Point size and traits of a stored font. The traits are OR-ed into what the
// caller passes. Nothing happens when an argument is missing.
void ConvertWin32FontInfoToApple(const LOGFONT* font, float* size, uint32_t* traits);
// Fills a stored font from a font object; the underline and strike-out bytes
// keep what the record held, and the face name is cut to 31 bytes.
void ConvertAppleFontToWin32FontInfo(const QFont* font, LOGFONT* record);
