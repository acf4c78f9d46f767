#include "engine/model/platform_helpers.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/projection.h"
#include "engine/model/readouts.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "platform/mac_roman.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

constinit Replaceable<void(bool)> ResetStandardTool(&HostResetStandardTool);

namespace {
// Toward zero, and INT32_MIN for what a 32-bit integer cannot hold, as the
// x86 conversion gives it.
int32_t Trunc32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Images larger than this are refused: the textures that use them are far
// smaller, and the count guards the size arithmetic.
constexpr size_t kMaxImageBytes = size_t{1} << 30;
}  // namespace

// ---- points and rectangles ----

POINT ConvertNSPointToPOINT(const QPointF* point)
{
    if (!point)
        return {};
    return {Trunc32(point->x()), Trunc32(point->y())};
}

RECT ConvertNSRectToRECT(const QRectF* rect)
{
    if (!rect)
        return {};
    RECT result;
    result.left = Trunc32(rect->x() + 0.5);
    result.top = Trunc32(rect->y() + 0.5);
    result.right = Trunc32(rect->x() + rect->width() + 0.5);
    result.bottom = Trunc32(rect->y() + rect->height() + 0.5);
    return result;
}

QRectF ConvertRECTToNSRect(const RECT* rect)
{
    if (!rect)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    return QRectF(rect->left, rect->top, static_cast<double>(rect->right) - rect->left,
                  static_cast<double>(rect->bottom) - rect->top);
}

void InflateRect(RECT* rect, int32_t dx, int32_t dy)
{
    if (!rect)
        return;
    // Wraps like the 32-bit arithmetic it stands for, without overflow.
    rect->left = static_cast<int32_t>(int64_t{rect->left} - dx);
    rect->right = static_cast<int32_t>(int64_t{rect->right} + dx);
    rect->top = static_cast<int32_t>(int64_t{rect->top} - dy);
    rect->bottom = static_cast<int32_t>(int64_t{rect->bottom} + dy);
}

QRectF ConvertCoordsToNSRect(float x1, float y1, float x2, float y2)
{
    return QRectF(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1));
}

QRectF FindBoundingNSRectFromPoints(const POINT* points, int32_t count)
{
    if (!points || count < 4)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    int32_t left = points[0].x;
    int32_t right = points[0].x;
    int32_t top = points[0].y;
    int32_t bottom = points[0].y;
    for (int32_t i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    return QRectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right) - left,
                  static_cast<float>(bottom) - top);
}

// ---- fonts ----

void ConvertWin32FontInfoToApple(const LOGFONT* font, float* size, uint32_t* traits)
{
    if (!font || !size || !traits)
        return;
    *size = static_cast<float>(-static_cast<int64_t>(font->lfHeight));
    if (*size < 0.0f)
        *size = 12.0f;
    if (font->lfItalic)
        *traits |= kItalicFontTrait;
    if (font->lfWeight == 700)
        *traits |= kBoldFontTrait;
}

void ConvertAppleFontToWin32FontInfo(const QFont* font, LOGFONT* record)
{
    if (!font || !record)
        return;
    // A font set by pixel size has no point size; its pixels stand in.
    const double points = font->pointSizeF() > 0.0 ? font->pointSizeF() : font->pixelSize();
    record->lfHeight = -Trunc32(points);
    record->lfWidth = 0;
    record->lfEscapement = 0;
    record->lfOrientation = 0;
    record->lfWeight = font->bold() ? 700 : 0;
    record->lfItalic = font->italic() ? 1 : 0;
    record->lfCharSet = 0;
    record->lfOutPrecision = 0;
    record->lfClipPrecision = 0;
    record->lfQuality = 0;
    record->lfPitchAndFamily = 52;
    const std::string face = UnicodeToMacRoman(font->family());
    std::memset(record->lfFaceName, 0, sizeof record->lfFaceName);
    std::memcpy(record->lfFaceName, face.data(), std::min(face.size(), sizeof record->lfFaceName - 1));
}

// ---- images ----

std::unique_ptr<DIBImage> ApplePortDIBImageLoad(const char* path)
{
    if (!path)
        return nullptr;
    QImage image;
    if (!image.load(QFile::decodeName(path)) || image.isNull())
        return nullptr;
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return nullptr;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels > kMaxImageBytes / 3)
        return nullptr;

    auto record = std::make_unique<DIBImage>();
    record->width = width;
    record->height = height;
    record->bits.reset(new (std::nothrow) uint8_t[pixels * 3]);
    if (!record->bits)
        return record;
    record->bitsSize = pixels * 3;
    uint8_t* out = record->bits.get();

    // An opaque picture (photographs, most textures) converts straight to
    // packed RGB: compositing over black changes nothing there.
    if (!image.hasAlphaChannel()) {
        // The record's own pixels, seen as a packed RGB picture, receive the
        // decoded one in a single pass, without a second full-size copy.
        QImage packed(out, width, height, qsizetype(width) * 3, QImage::Format_RGB888);
        QPainter painter(&packed);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, image);
        return record;
    }

    // One layout for every other format: bytes R, G, B, A in memory, colour
    // premultiplied as a capture onto a transparent bitmap gives it.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull())
        return nullptr;
    for (int y = 0; y < height; ++y) {
        const uchar* row = rgba.constScanLine(y);  // rows may be padded: bytesPerLine >= width x 4
        for (int x = 0; x < width; ++x) {
            *out++ = row[4 * x];
            *out++ = row[4 * x + 1];
            *out++ = row[4 * x + 2];
        }
    }
    return record;
}

// ---- the printable plan ----

void GetAdjustedPaperWidthAndHeight(float* width, float* height)
{
    const DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    if (!settings || !width || !height)
        return;
    const FloatRect& lot = settings->lotBounds;
    float x1 = lot.floatLeft, y1 = 0.0f, z1 = lot.floatTop;
    float x2 = lot.floatRight, y2 = 0.0f, z2 = lot.floatTop;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    *width = x2 - x1 + ZoomF(100.0f);

    x1 = lot.floatLeft, y1 = 0.0f, z1 = lot.floatTop;
    x2 = lot.floatLeft, y2 = 0.0f, z2 = lot.floatBottom;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    *height = y2 - y1 + ZoomF(100.0f);
}

// ---- status readouts ----

namespace {
QString Label(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

QString LengthText(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return MacRomanToUnicode(text);
}

void ShowStatus(const QString& text) { gShellServices.SetStatusBarText(text.toUtf8().toStdString()); }

// A readout whose label runs "%s" into the value.
QString Filled(const char* format, const QString& value) { return Label(format).replace(QLatin1String("%s"), value); }

// Status field rounding: plus 0.5, truncated to a 16-bit integer.
bool RoundsToZero(float value) { return static_cast<int16_t>(Trunc32(value + 0.5f)) == 0; }
}  // namespace

void ClearStatusBar() { gShellServices.ClearStatusBar(); }

void SetStatusBar(const char* text)
{
    gShellServices.SetStatusBarText(text ? MacRomanToUtf8(text) : std::string());
}

void DrawAngle(float degrees)
{
    if (degrees == 32000.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    std::string text;
    ConvertAngleToStr(degrees, &text);
    ShowStatus(Label("Angle: ") + MacRomanToUnicode(text));
}

void DrawDiameter(float inches)
{
    if (inches == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    ShowStatus(Label("Diameter: ") + LengthText(inches));
}

void DrawLength(float inches)
{
    if (inches == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    ShowStatus(Label("Length: ") + LengthText(inches));
}

void DrawViewLength(float inches)
{
    if (inches == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    ShowStatus(Filled("View Distance: %s", LengthText(inches)));
}

void UpdateRadius(float inches)
{
    if (inches == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    ShowStatus(Label("Radius: ") + LengthText(UnzoomF(inches)));
}

void DrawWH(float first, float second, float third)
{
    const float width = first;
    const float depth = second;
    const float height = third;
    if (RoundsToZero(width) && RoundsToZero(height) && RoundsToZero(depth)) {
        gShellServices.ClearStatusBar();
        return;
    }
    QString text;
    if (width != 0.0f)
        text += Filled("Width: %s", LengthText(UnzoomF(std::fabs(width))));
    if (depth != 0.0f)
        text += Filled(text.isEmpty() ? "Depth: %s" : ", Depth: %s", LengthText(UnzoomF(std::fabs(depth))));
    if (height != 0.0f)
        text += Filled(text.isEmpty() ? "Height: %s" : ", Height: %s", LengthText(UnzoomF(std::fabs(height))));
    ShowStatus(text);
}

void DrawWHArea(float width, float height)
{
    const DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    if (!settings)
        return;
    const float worldWidth = ConvertScreenToWorld(width, settings, false);
    const float worldHeight = ConvertScreenToWorld(height, settings, false);
    const float area = worldWidth * worldHeight / 12.0f;
    if (worldWidth == 0.0f && worldHeight == 0.0f) {
        gShellServices.ClearStatusBar();
        return;
    }
    ShowStatus(Label("Width: ") + LengthText(worldWidth) + Label(", Height: ") + LengthText(worldHeight) +
               Label(", Area: ") + LengthText(area));
}

void HostResetStandardTool(bool force) { gShellServices.SelectStandardTool(force); }
