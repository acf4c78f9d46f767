#pragma once
// The integer point, rectangle and font records that the engine and its file
// formats keep, converted to and from the floating-point geometry and font
// objects of the windowing layer; the image loader for texture upload; the size
// of the printable plan; and the status readouts of the main document window.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <memory>

class QFont;

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// ---- points and rectangles ----
// A missing argument gives the zero point or rectangle.

// Truncated toward zero.
POINT ConvertNSPointToPOINT(const QPointF* point);
// Each side rounded by adding 0.5 and truncating toward zero.
RECT ConvertNSRectToRECT(const QRectF* rect);
QRectF ConvertRECTToNSRect(const RECT* rect);
void InflateRect(RECT* rect, int32_t dx, int32_t dy);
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

// ---- images ----
// Pixels of an image file for texture upload: rows top first, packed without
// padding, 3 bytes per pixel (red, green, blue; a transparent pixel is
// composited over black) whatever the file's own format.
struct DIBImage {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> bits;  // width x height x 3 bytes, or null when it could not be had
    size_t bitsSize = 0;
};

// Null when there is no path, the file cannot be read as an image, or its size
// is out of reason.
std::unique_ptr<DIBImage> ApplePortDIBImageLoad(const char* path);

// ---- the printable plan ----
// The projected size of the lot in the current view, with a margin of 100
// zoomed units. Nothing without a current document or an output.
void GetAdjustedPaperWidthAndHeight(float* width, float* height);

// ---- status readouts of the main document window ----
// Lengths in inches, angles in degrees; the texts go to the shell's status
// field (gShellServices.SetStatusBarText).
void ClearStatusBar();
// An 8-bit text in the suite's character set; null empties the field.
void SetStatusBar(const char* text);
void DrawAngle(float degrees);       // 32000 empties the field
void DrawDiameter(float inches);     // 0 empties the field
void DrawLength(float inches);       // 0 empties the field
void DrawViewLength(float inches);   // 0 empties the field
void UpdateRadius(float inches);     // 0 empties the field
// Width = first, depth = second, height = third.
void DrawWH(float first, float second, float third);
// Width and height in plan units; shown in world units with the area
// width x height / 12.
void DrawWHArea(float width, float height);

// Back to the standard selection tool (gShellServices.SelectStandardTool).
void HostResetStandardTool(bool force);
extern Replaceable<void(bool)> ResetStandardTool;
