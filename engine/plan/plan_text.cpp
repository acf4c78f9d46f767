#include "engine/plan/plan_text.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/readouts.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/view_conversions.h"
#include "engine/plan/view_steps.h"
#include "platform/mac_roman.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

uint8_t gSelectionState;

constinit Replaceable<int32_t()> StandardTextBottomGrowth(&HostStandardTextBottomGrowth);
constinit Replaceable<int32_t(float)> RoundDimensionCoordinate(&HostRoundDimensionCoordinate);
constinit Replaceable<int32_t()> DynamicLabelFontHeight(&HostDynamicLabelFontHeight);

namespace {
void ResetPlanTextGlobals() { gSelectionState = 0; }
const bool sRegistered = RegisterGlobalsReset(&ResetPlanTextGlobals);

constexpr float kRadiansPerDegree = 0.017453292519943295f;
constexpr float kDegreesPerRadian = 57.29577951308232f;
// Labels beside symbols and rotated texts stand this far off their point.
constexpr float kTextSideOffset = 6.0f;
// Dragged and elevation labels stand this far above their point.
constexpr float kLabelRise = 7.0f;
// A dimension text with its suffix stays below this many characters.
constexpr size_t kDimensionTextLimit = 250;
// The height of a dragged dimension's text, whatever the zoom, and of a
// selected segment's dimension text.
constexpr int32_t kTrackingTextHeight = -12;

constexpr RGBColor kRed{65535, 0, 0};
constexpr RGBColor kBlue{0, 0, 65535};

float Round(float value) { return static_cast<float>(RoundDimensionCoordinate(value)); }

// While printing, view coordinates are scaled to the page.
ViewPoint Printed(ViewPoint p)
{
    if (gPrinting)
        return {p.x * gHPrintScale, p.y * gVPrintScale};
    return p;
}

// A box around a text of the measured size centred on (cx, cy): 6 units wider
// than the text, each edge rounded. The drawing base centres the glyphs on it.
QRectF TextBox(ViewPoint centre, QSizeF size)
{
    const float halfWidth = static_cast<float>((size.width() + 6.0) / 2.0);
    const float halfHeight = static_cast<float>(size.height() / 2.0);
    return ConvertCoordsToNSRect(Round(centre.x - halfWidth), Round(centre.y - halfHeight),
                                 Round(centre.x + halfWidth), Round(centre.y + halfHeight));
}

// The label font: Arial italic, never smaller than 10 units.
LOGFONT LabelFont(int32_t height)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfItalic = 1;
    font.lfPitchAndFamily = 0x34;
    std::strncpy(font.lfFaceName, "Arial", sizeof font.lfFaceName - 1);
    return font;
}

// Whether each side of a closed polygon runs straight across or down.
bool IsAxisAligned(const QPolygonF& polygon)
{
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        if (a.x() != b.x() && a.y() != b.y())
            return false;
    }
    return true;
}

}  // namespace

std::string LengthReadout(const DocState* settings, float planLength)
{
    std::string text;
    ConvertInchesToStr(GetInchesFromWorld(ConvertScreenToWorld(planLength, settings, false), settings), &text);
    return text;
}

const char* DoorCalloutSuffix(int16_t style)
{
    switch (style) {
    case kDoorwayStyle: return " CO";
    case kSlidingDoorStyle: return " SD";
    case kGarageDoorStyle: return " OHD";
    case kArchedOpeningStyle:
    case kHalfArchedOpeningStyle:
    case kArchedDoorStyle:
    case kHalfArchedDoorStyle: return " Arch";
    case kGlassDoorStyle: return " Fr";
    case kHalfGlassDoorStyle: return " 9Lt";
    case kPocketDoorStyle: return " PD";
    case kBiFoldDoorStyle: return " BF";
    default: return nullptr;
    }
}

namespace {

// The text of a text object in the drawing base's character set; characters
// that Mac OS Roman lacks show as "?".
std::string ObjectText(const Objex* object)
{
    const char* utf8 = static_cast<const char*>(object->typeData);
    return utf8 ? Utf8ToMacRoman(utf8) : std::string();
}

const LOGFONT* ObjectFont(const Objex* object) { return reinterpret_cast<const LOGFONT*>(object->optionValue); }

// The first n points of an object, or false when it has fewer.
template <size_t N>
bool FirstPoints(Objex* object, std::array<Poinz*, N>* points)
{
    Poinz* p = object->firstPoint;
    for (Poinz*& slot : *points) {
        if (!p)
            return false;
        slot = p;
        p = p->next;
    }
    return true;
}

// A label's overlay element or its blue twin: the box 7 units above the
// projected point in the label font, turned to read upright.
struct Label {
    LOGFONT font;
    QRectF box;
};

Label LabelAt(Base2DView* view, const char* text, float x, float z, float degrees, int32_t height)
{
    const ViewPoint p = ProjectPlanPoint(x, z, true);
    Label label{LabelFont(height), QRectF()};
    SetFontAngle(&label.font, ReadableTextAngle(degrees));
    const QSizeF size = view->textMetricsForStringWithFontInfo(text, &label.font);
    label.box = TextBox({p.x, p.y - kLabelRise}, size);
    return label;
}
}  // namespace

// ---- the shared rules ----

float ReadableTextAngle(float degrees)
{
    if (degrees > 90.0f && degrees <= 270.0f)
        degrees += 180.0f;
    return degrees;
}

float PrintNudgedTextAngle(float degrees)
{
    if (!gPrinting)
        return degrees;
    switch (TruncToLong(degrees + 0.5)) {
    case 0:
    case 90:
    case 180:
    case 270:
    case 360:
    case 450: return degrees + 0.1f;
    default: return degrees;
    }
}

void SetFontAngle(LOGFONT* font, float degrees)
{
    const int32_t tenths = TruncToLong(degrees * 10.0 + 0.5);
    font->lfEscapement = tenths;
    font->lfOrientation = tenths;
}

int32_t DocumentFontHeight(float height)
{
    const float scaled = gPrinting ? height * gHPrintScale - 0.5f : ZoomF(height) - 0.5f;
    const int16_t whole = TruncToShort(scaled);
    return whole == 0 ? -1 : whole;
}

int32_t LabelFontHeight()
{
    const int16_t height = TruncToShort(ZoomF(-20.0f) - 0.5f);
    return height >= -9 ? -10 : height;
}

int32_t HostDynamicLabelFontHeight() { return LabelFontHeight(); }

int32_t HostStandardTextBottomGrowth() { return 5; }

int32_t HostRoundDimensionCoordinate(float value) { return RoundToShort(value); }

// ---- labels ----

void DrawNormalTextOnBox(const char* text, float x, float z, float degrees, const RGBColor* boxColor)
{
    DocState* settings = CurrentDocState();
    Base2DView* view = MainWindowDocumentView();
    if (!settings || !view || !text)
        return;
    const ViewPoint side = Step(degrees * kRadiansPerDegree - kQuarterTurn, kTextSideOffset);
    const ViewPoint p = Printed(ProjectPlanPoint(x + side.x, z + side.y, true));
    LOGFONT font = settings->textFont;
    font.lfHeight = DocumentFontHeight(static_cast<float>(font.lfHeight));
    SetFontAngle(&font, degrees);
    const QSizeF size = view->textMetricsForStringWithFontInfo(text, &font);
    if (QPainter* painter = boxColor ? PlanPainter() : nullptr) {
        // The text's own size centred on the anchor, turned with the text.
        const float turn = static_cast<float>(font.lfEscapement) / 10.0f * kRadiansPerDegree;
        const ViewPoint across = Step(turn, static_cast<float>(size.width() / 2.0));
        const ViewPoint up = Step(turn + kQuarterTurn, static_cast<float>(size.height() / 2.0));
        QPolygonF corners;
        for (const ViewPoint& corner : {p + across + up, p - across + up, p - across - up, p + across - up})
            corners << QPointF(Round(corner.x), Round(corner.y));
        QPainterPath shape;
        shape.addPolygon(corners);
        shape.closeSubpath();
        painter->save();
        painter->fillPath(shape, PlanColorFromRGB(*boxColor));
        painter->restore();
    }
    const QRectF box = TextBox(p, size);
    view->drawTextInRectWithFontInfoTextColor(text, &box, &font, &settings->clearViewColor);
}

void HostDrawNormalText(const char* text, float x, float z, float degrees)
{
    DrawNormalTextOnBox(text, x, z, degrees, nullptr);
}

constinit Replaceable<void(const char*, float, float, float)> DrawNormalText(&HostDrawNormalText);

void HostDrawNormalTextNoOrientation(const char* text, float x, float z, float degrees)
{
    DrawNormalText(text, x, z, degrees);
}

constinit Replaceable<void(const char*, float, float,
    float)> DrawNormalTextNoOrientation(&HostDrawNormalTextNoOrientation);

void DrawDynamicText(const char* text, float x, float z, float degrees)
{
    Base2DView* view = MainWindowDocumentView();
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    if (!CurrentDocState() || !view || !engine || !text)
        return;
    QDVDynamicDimElement* element = engine->addDynamicDimElement(std::make_unique<QDVDynamicDimElement>());
    const Label label = LabelAt(view, text, x, z, degrees, DynamicLabelFontHeight());
    element->initDynaimcDimElementTextRectStringFontInfo(&label.box, text, &label.font);
}

void ApplePortDrawPseudoDynamicText(const char* text, float x, float z, float degrees)
{
    Base2DView* view = MainWindowDocumentView();
    if (!CurrentDocState() || !view || !text)
        return;
    const Label label = LabelAt(view, text, x, z, degrees, LabelFontHeight());
    view->drawTextInRectWithFontInfoTextColor(text, &label.box, &label.font, &kBlue);
}

// ---- texts in a font of their own ----

void DrawStandardText(const char* text, const FloatRect* rect, const LOGFONT* font, int16_t alignment)
{
    DocState* settings = CurrentDocState();
    Base2DView* view = MainWindowDocumentView();
    if (!settings || !view || !text || !rect || !font)
        return;
    const ViewPoint topLeft = Printed(ProjectPlanPoint(rect->floatLeft, rect->floatTop, false));
    const ViewPoint bottomRight = Printed(ProjectPlanPoint(rect->floatRight, rect->floatBottom, false));
    RECT whole;
    whole.left = RoundDimensionCoordinate(topLeft.x);
    whole.top = RoundDimensionCoordinate(topLeft.y);
    whole.right = RoundDimensionCoordinate(bottomRight.x);
    whole.bottom = RoundDimensionCoordinate(bottomRight.y) + StandardTextBottomGrowth();
    const QRectF box = ConvertRECTToNSRect(&whole);
    LOGFONT drawn = *font;
    drawn.lfHeight = DocumentFontHeight(static_cast<float>(drawn.lfHeight));
    drawn.lfEscapement = 0;
    drawn.lfOrientation = 0;
    view->drawStdTextInRectWithFontInfoTextColorAlignment(text, &box, &drawn, &settings->clearViewColor, alignment);
}

void DrawRotatedText(const char* text, float x, float z, float degrees, const LOGFONT* font)
{
    DocState* settings = CurrentDocState();
    Base2DView* view = MainWindowDocumentView();
    if (!settings || !view || !text || !font)
        return;
    const ViewPoint side = Step(degrees * kRadiansPerDegree - kQuarterTurn, kTextSideOffset);
    const ViewPoint p = ProjectPlanPoint(x, z, true);
    LOGFONT drawn = *font;
    drawn.lfHeight = DocumentFontHeight(static_cast<float>(drawn.lfHeight));
    SetFontAngle(&drawn, PrintNudgedTextAngle(degrees));
    // Only the offset's x part moves the text, and in view units.
    const ViewPoint centre = Printed({p.x - side.x, p.y});
    const QRectF box = TextBox(centre, view->textMetricsForStringWithFontInfo(text, &drawn));
    view->drawTextInRectWithFontInfoTextColor(text, &box, &drawn, &settings->clearViewColor);
}

// ---- text objects ----

void HostDrawTextStandardObject(Objex* object)
{
    std::array<Poinz*, 4> p{};
    if (!object || !FirstPoints(object, &p) || !object->typeData)
        return;
    FloatRect rect;
    rect.floatLeft = std::fmin(p[0]->position.x, p[2]->position.x);
    rect.floatRight = std::fmax(p[0]->position.x, p[2]->position.x);
    rect.floatTop = std::fmin(p[0]->position.z, p[2]->position.z);
    rect.floatBottom = std::fmax(p[0]->position.z, p[2]->position.z);
    const std::string text = ObjectText(object);
    DrawStandardText(text.c_str(), &rect, ObjectFont(object), static_cast<int16_t>(object->optionFlags));
}

constinit Replaceable<void(Objex*)> DrawTextStandardObject(&HostDrawTextStandardObject);

void HostDrawTextDynamicObject(Objex* object)
{
    Base2DView* view = MainWindowDocumentView();
    std::array<Poinz*, 4> p{};
    if (!CurrentDocState() || !view || !object || !FirstPoints(object, &p) || !object->typeData ||
        !ObjectFont(object))
        return;
    const float cx = (p[0]->position.x + p[2]->position.x) * 0.5f;
    const float cz = (p[0]->position.z + p[2]->position.z) * 0.5f;
    const std::string text = ObjectText(object);
    if (!FitTextDynamicObject(object, view->textMetricsForStringWithFontInfo(text.c_str(), ObjectFont(object))))
        return;
    DrawRotatedText(text.c_str(), cx, cz, object->param1, ObjectFont(object));
}

bool FitTextDynamicObject(Objex* object, const QSizeF& size)
{
    std::array<Poinz*, 4> p{};
    if (!object || !FirstPoints(object, &p))
        return false;
    const int32_t halfHeight = TruncToLong(size.height() * 0.5);
    const int32_t halfWidth = TruncToLong(size.width() * 0.5);
    if (halfWidth <= 0)
        return false;
    object->optionFlags = halfWidth;
    const float cx = (p[0]->position.x + p[2]->position.x) * 0.5f;
    const float cz = (p[0]->position.z + p[2]->position.z) * 0.5f;
    const float degrees = object->param1;
    const ViewPoint u = Step(degrees * kRadiansPerDegree, static_cast<float>(halfWidth));
    const ViewPoint v = Step(degrees * kRadiansPerDegree + kQuarterTurn, static_cast<float>(halfHeight));
    const ViewPoint corners[4] = {{cx - u.x - v.x, cz - u.y - v.y},
                                  {cx + u.x - v.x, cz + u.y - v.y},
                                  {cx + u.x + v.x, cz + u.y + v.y},
                                  {cx - u.x + v.x, cz - u.y + v.y}};
    for (int i = 0; i < 4; ++i) {
        p[i]->position.x = corners[i].x;
        p[i]->position.z = corners[i].y;
    }
    UpdateObjectRootBounds(object, false, false);
    return true;
}

constinit Replaceable<void(Objex*)> DrawTextDynamicObject(&HostDrawTextDynamicObject);

// ---- callouts ----

void HostDrawAttachmentCalloutText(const AttachmentRecord* record, float x1, float z1, float x2, float z2, float x,
                                   float z, uint8_t side, float offset)
{
    DocState* settings = CurrentDocState();
    Base2DView* view = MainWindowDocumentView();
    if (!settings || !view || !record || !settings->showCallouts)
        return;
    ViewPoint from;
    ViewPoint to;
    ProjectPlanLine(x1, z1, x2, z2, &from, &to);
    const float t = AngleBetween(from, to);
    const ViewPoint at = ProjectPlanPoint(x, z, false);
    LOGFONT font = settings->textFont;
    font.lfHeight = DocumentFontHeight(static_cast<float>(font.lfHeight) * 0.5f);
    const ViewPoint anchor = at + Step(side ? t + kQuarterTurn : t - kQuarterTurn, ZoomF(offset + 8.0f));
    SetFontAngle(&font, PrintNudgedTextAngle(ReadableTextAngle(t * kDegreesPerRadian)));

    std::string text = LengthReadout(settings, record->width) + " x " + LengthReadout(settings, record->height);
    if (record->attachType == kDoorObj) {
        if (const char* suffix = DoorCalloutSuffix(record->style))
            text += UnicodeToMacRoman(QCoreApplication::translate("PlanText", suffix));
    }
    const QSizeF size = view->textMetricsForStringWithFontInfo(text.c_str(), &font);
    const int16_t half = static_cast<int16_t>(TruncToShort(static_cast<float>(size.width() + 6.0)) / 2);
    const ViewPoint d = Step(t, half);
    const ViewPoint a = Printed(anchor - d);
    const ViewPoint b = Printed(anchor + d);
    const QRectF box = ConvertCoordsToNSRect(RoundToShort(a.x), RoundToShort(a.y), RoundToShort(b.x),
                                             RoundToShort(b.y));
    view->drawTextInRectWithFontInfoTextColor(text.c_str(), &box, &font, &settings->clearViewColor);
}

constinit Replaceable<void(const AttachmentRecord*, float, float, float, float, float, float, uint8_t,
    float)> DrawAttachmentCalloutText(&HostDrawAttachmentCalloutText);

// ---- dimension texts ----

void HostDrawDimensionText(float x1, float y1, float x2, float y2, float ax, float az, float bx, float bz,
                           float* reserved1, float* reserved2, uint8_t, const char* suffix)
{
    DocState* settings = CurrentDocState();
    if (!settings || !reserved1 || !reserved2)
        return;
    LOGFONT font = settings->textFont;
    font.lfHeight = TruncToLong(ZoomF(static_cast<float>(font.lfHeight)) - 0.5);
    if (font.lfHeight == 0)
        font.lfHeight = -1;
    if (gSelectionState)
        font.lfHeight = kTrackingTextHeight;
    std::string text = LengthReadout(settings, GetLineLength(ax, az, bx, bz));
    if (suffix && text.size() + std::strlen(suffix) < kDimensionTextLimit)
        text += suffix;
    DrawDimensionLabel(x1, y1, x2, y2, text, font, gSelectionState ? kRed : settings->clearViewColor);
}

void DrawDimensionLabel(float x1, float y1, float x2, float y2, const std::string& text, LOGFONT font,
                        const RGBColor& color)
{
    DocState* settings = CurrentDocState();
    Base2DView* view = MainWindowDocumentView();
    if (!settings || !view)
        return;
    const float t = AngleBetween({UnzoomF(x1), UnzoomF(y1)}, {UnzoomF(x2), UnzoomF(y2)});
    SetFontAngle(&font, PrintNudgedTextAngle(ReadableTextAngle(t * kDegreesPerRadian)));

    const QSizeF size = view->textMetricsForStringWithFontInfo(text.c_str(), &font);
    const ViewPoint m{(x1 + x2) * 0.5f, (y1 + y2) * 0.5f};
    const ViewPoint d1 = Step(t, static_cast<float>(TruncToLong(size.width() + 6.0) / 2));
    const ViewPoint d2 = Step(t + kQuarterTurn, static_cast<float>(TruncToLong(size.height()) / 2));
    QPolygonF mask;
    for (const ViewPoint& corner : {m + d1 + d2, m - d1 + d2, m - d1 - d2, m + d1 - d2}) {
        const ViewPoint p = Printed(corner);
        mask << QPointF(Round(p.x), Round(p.y));
    }
    if (QPainter* painter = PlanPainter()) {
        const QColor background = gPrinting ? QColor(Qt::white) : PlanColorFromRGB(settings->planBackgroundColor);
        // Level and upright boxes are plain rectangles, much the commonest.
        if (IsAxisAligned(mask)) {
            painter->fillRect(mask.boundingRect(), background);
        } else {
            QPainterPath shape;
            shape.addPolygon(mask);
            shape.closeSubpath();
            painter->fillPath(shape, background);
        }
    }
    const QRectF box = mask.boundingRect();
    if (gPrinting)
        font.lfHeight = TruncToLong(font.lfHeight * static_cast<double>(gHPrintScale));
    view->drawTextInRectWithFontInfoTextColor(text.c_str(), &box, &font, &color);
}

constinit Replaceable<void(float, float, float, float, float, float, float, float, float*, float*, uint8_t,
    const char*)> DrawDimensionText(&HostDrawDimensionText);

void DrawDynamicDimensionText(float x1, float y1, float x2, float y2, uint8_t textOnly)
{
    DocState* settings = CurrentDocState();
    Base2DView* view = MainWindowDocumentView();
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    if (!settings || !view || !engine)
        return;
    engine->setActivePath(0);
    const ViewPoint m{(x1 + x2) * 0.5f, (y1 + y2) * 0.5f};
    const ViewPoint from{UnzoomF(x1), UnzoomF(y1)};
    const ViewPoint to{UnzoomF(x2), UnzoomF(y2)};
    float length = 0.0f;
    const float t = AngleBetween(from, to, &length);
    LOGFONT font = LabelFont(kTrackingTextHeight);
    SetFontAngle(&font, ReadableTextAngle(t * kDegreesPerRadian));
    const std::string text = LengthReadout(settings, length);

    const QSizeF size = view->textMetricsForStringWithFontInfo(text.c_str(), &font);
    const int32_t w = TruncToShort(static_cast<float>(size.width() + 6.0));
    const int32_t h = TruncToShort(static_cast<float>(size.height()));
    if (!textOnly) {
        engine->appendLineToActivePathWithStartPoint(QPointF(Round(ZoomF(from.x)), Round(ZoomF(from.y))),
                                                     QPointF(Round(ZoomF(to.x)), Round(ZoomF(to.y))));
    }
    QDVDynamicDimElement* element = engine->addDynamicDimElement(std::make_unique<QDVDynamicDimElement>());
    const float left = Round(m.x - static_cast<float>(w / 2));
    const float top = Round(m.y - static_cast<float>(h / 2));
    const float right = Round(m.x + static_cast<float>(w / 2));
    const float bottom = Round(m.y + static_cast<float>(h / 2));
    const QRectF box = ConvertCoordsToNSRect(left, top, right, bottom);
    // The backing turns with the text about the label's centre.
    const float turn = static_cast<float>(font.lfOrientation) / 10.0f * kRadiansPerDegree;
    FloatPoint backing[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (FloatPoint& corner : backing)
        Rotate(&corner.floatH, &corner.floatV, m.x, m.y, turn);
    element->initDynamicDimElementTextRectStringFontInfoBackingPathPoints(&box, text.c_str(), &font, backing);
}
