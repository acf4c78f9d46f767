/*
 * Turns labels, dimension lines, their texts and end marks into export records. Labels and
 * dimensions are laid out in zoomed view units and divided by the zoom when written; text objects
 * are written from their own plan points. Linear dimensions go through WriteLinearDimension, which
 * writes the line, then the end marks, then the text; while tracking or printing they are handed
 * to the host's routines instead. Triangular heads gather in the shared list gDXFPtList before
 * ExportASDXFObject writes them as one record, so points left there by earlier code change the
 * next head.
 */
#include "tools/exdraft/export_text.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/object_edits.h"
#include "engine/model/plan_display.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/view_steps.h"
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"
#include "platform/mac_roman.h"
#include "tools/exdraft/export_points.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {
constexpr float kRadiansPerDegree = 0.017453292519943295f;
constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kBarbAngle = 0.2617993877991494f;      // 15 degrees
constexpr float kTickAngle = 0.7853981633974483f;      // 45 degrees
constexpr float kTickBackAngle = 2.356194490192345f;   // 135 degrees
constexpr size_t kDimensionTextLimit = 250;
constexpr int32_t kTrackingTextHeight = -12;

// Texts are measured by the main window's drawing base, or, in a tool that
// shows no plan, by one of its own.
QSizeF MeasuredText(const char* text, const LOGFONT* font)
{
    if (Base2DView* view = MainWindowDocumentView())
        return view->textMetricsForStringWithFontInfo(text, font);
    // Built at the first call that finds no main view, then kept for later calls.
    static Base2DView measurer(QRectF(0, 0, 1, 1));
    return measurer.textMetricsForStringWithFontInfo(text, font);
}

ViewPoint Unzoomed(ViewPoint p) { return {UnzoomF(p.x), UnzoomF(p.y)}; }

// A dimension-line record between two zoomed view points.
void DimLine(ViewPoint a, ViewPoint b)
{
    const ViewPoint ua = Unzoomed(a);
    const ViewPoint ub = Unzoomed(b);
    ExportASDXFDimLine(ua.x, ua.y, ub.x, ub.y);
}

// The tip and the wings of a solid or a triangle: a new point list, or the
// wings joining the one being collected.
void CollectHead(ViewPoint tip, ViewPoint wing1, ViewPoint wing2)
{
    // An empty list ends up with three points, tip first. A list already holding two ends up with
    // four and the tip is not added, so what it holds on entry decides the shape.
    if (gDXFPtList.empty())
        AppendPointToDXFObjectList(tip.x, tip.y);
    AppendPointToDXFObjectList(wing1.x, wing1.y);
    AppendPointToDXFObjectList(wing2.x, wing2.y);
}

std::string ObjectUtf8Text(const Objex* object)
{
    const char* text = static_cast<const char*>(object->typeData);
    return text ? std::string(text) : std::string();
}

const LOGFONT* ObjectFont(const Objex* object) { return reinterpret_cast<const LOGFONT*>(object->optionValue); }

// The object's first four point records, or false.
bool FourPoints(Objex* object, std::array<Poinz*, 4>* points)
{
    Poinz* p = object ? object->firstPoint : nullptr;
    for (Poinz*& slot : *points) {
        // The slots filled so far keep their pointers, so a caller must not use the array after
        // false.
        if (!p)
            return false;
        slot = p;
        p = p->next;
    }
    return true;
}

// The static layout of both kinds of linear dimension, its lines written as
// records.
void WriteLinearDimension(bool throughPoints, const LinearDimensionInput& in)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !in.reserved1 || !in.reserved2)
        return;
    const LinearDimensionLayout d = LayOutLinearDimension(throughPoints, in, &DimLine);
    // textOnly leaves out the line between the ends and both marks but keeps the text. oneSided
    // drops the mark at d.to.
    if (!d.textOnly) {
        DimLine(d.from, d.to);
        DrawDimensionArrow(d.from.x, d.from.y, d.to.x, d.to.y, settings->dimensionArrowStyle, 0);
        if (!in.oneSided)
            DrawDimensionArrow(d.to.x, d.to.y, d.from.x, d.from.y, settings->dimensionArrowStyle, 0);
    }
    DrawDimensionText(d.from.x, d.from.y, d.to.x, d.to.y, in.ax, in.az, in.bx, in.bz, in.reserved1, in.reserved2,
                      in.reservedFlag, in.suffix);
}
}  // namespace

// ---- labels ----

void ExportLabel(const char* utf8, float x, float z, float degrees)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !utf8)
        return;
    // The side step is taken in plan units before projection, so the zoom does not change it. For
    // a text at 0 degrees it points along -90 degrees.
    const ViewPoint side = Step(degrees * kRadiansPerDegree - kQuarterTurn, 6.0f);
    const ViewPoint p = Unzoomed(ProjectPlanPoint(x + side.x, z + side.y, true));
    // Zoomed for the layout and unzoomed again: the plan text height.
    const int32_t height = settings->textFont.lfHeight;
    // Text records get y negated here, while the line records get it as it stands: an unzoomed y
    // of 30 goes out as -30.
    ExportASDXFTextObject(utf8, p.x, -p.y, degrees, &height);
}

void ExportDrawNormalText(const char* text, float x, float z, float degrees)
{
    if (!text)
        return;
    ExportLabel(StreamText(text).c_str(), x, z, degrees);
}

void ExportDrawNormalTextNoOrientation(const char* text, float x, float z, float degrees)
{
    ExportDrawNormalText(text, x, z, degrees);
}

void DrawTextDynamicDimObject(float x, float y, const char* text, LOGFONT* font, float degrees)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !text || !font)
        return;
    const QSizeF size = MeasuredText(text, font);
    // Truncated to whole units: a width of 25 gives 12. A text under 2 units wide gives 0 and
    // writes nothing.
    const int32_t half = TruncToLong(size.width() * 0.5);
    if (half <= 0)
        return;
    const ViewPoint u = Step(degrees * kRadiansPerDegree, static_cast<float>(half));
    const ViewPoint v = Step(degrees * kRadiansPerDegree + kQuarterTurn, 2.0f);
    // The height is replaced after measuring, so the start point follows the height the caller set
    // while the record carries the plan text height. Moving this line above the measurement would
    // shift the text. Both callers here pass a local copy of the font.
    font->lfHeight = settings->textFont.lfHeight;
    ExportASDXFTextObject(StreamText(text).c_str(), UnzoomF(x - u.x - v.x), -UnzoomF(y - u.y - v.y), degrees,
                          &font->lfHeight);
}

// ---- dimension and callout texts ----

void ExportDrawDimensionText(float x1, float y1, float x2, float y2, float ax, float az, float bx, float bz,
                             float* reserved1, float* reserved2, uint8_t, const char* suffix)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !reserved1 || !reserved2)
        return;
    LOGFONT font = settings->textFont;
    // This height decides the measured width, and so where the text starts;
    // DrawTextDynamicDimObject then puts the plan text height in the record.
    font.lfHeight = gSelectionState ? kTrackingTextHeight : DocumentFontHeight(static_cast<float>(font.lfHeight));
    const float t = AngleBetween(Unzoomed({x1, y1}), Unzoomed({x2, y2}));
    // The figure comes from the plan points a and b, while the view ends place and turn the text,
    // so the zoom does not alter the length shown.
    std::string text = LengthReadout(settings, GetLineLength(ax, az, bx, bz));
    // A suffix that would bring the text to the limit is left out whole, not cut: after a 10-byte
    // readout, 239 bytes are added but 240 are not.
    if (suffix && text.size() + std::strlen(suffix) < kDimensionTextLimit)
        text += suffix;
    DrawTextDynamicDimObject((x1 + x2) * 0.5f, (y1 + y2) * 0.5f, text.c_str(), &font,
                             ReadableTextAngle(t * kDegreesPerRadian));
}

void ExportDrawAttachmentCalloutText(const AttachmentRecord* record, float x1, float z1, float x2, float z2,
                                     float x, float z, uint8_t side, float offset)
{
    DocState* settings = CurrentDocState();
    if (!settings || !record || !settings->showCallouts)
        return;
    ViewPoint from;
    ViewPoint to;
    ProjectPlanLine(x1, z1, x2, z2, &from, &to);
    const float t = AngleBetween(from, to);
    // The anchor stands a quarter turn off the line, on the chosen side, at offset + 8 plan units
    // scaled to the view: an offset of 4 at zoom 2 puts it 24 view units away.
    const ViewPoint anchor =
        ProjectPlanPoint(x, z, false) + Step(side ? t + kQuarterTurn : t - kQuarterTurn, ZoomF(offset + 8.0f));
    LOGFONT font = settings->textFont;
    font.lfHeight = DocumentFontHeight(static_cast<float>(font.lfHeight) * 0.5f);
    std::string text = LengthReadout(settings, record->width) + " x " + LengthReadout(settings, record->height);
    if (record->attachType == kDoorObj) {
        if (const char* suffix = DoorCalloutSuffix(record->style))
            text += Localized(suffix);
    }
    DrawTextDynamicDimObject(anchor.x, anchor.y, text.c_str(), &font, ReadableTextAngle(t * kDegreesPerRadian));
}

// ---- text objects ----

void ExportDrawTextDynamicObject(Objex* object)
{
    std::array<Poinz*, 4> p{};
    if (!CurrentDocState() || !FourPoints(object, &p) || !object->typeData || !ObjectFont(object))
        return;
    // Laid out again around its centre as the plan does, in the object's font.
    const std::string text = ObjectUtf8Text(object);
    // The fit has to come before the record is written: p points at the object's own records, so
    // p[0] then gives the refitted corner. Measuring takes Mac Roman text, while the record gets
    // the UTF-8 text.
    if (!FitTextDynamicObject(object, MeasuredText(Utf8ToMacRoman(text).c_str(), ObjectFont(object))))
        return;
    ExportASDXFTextObject(text.c_str(), p[0]->position.x, -p[0]->position.z, object->param1,
                          &ObjectFont(object)->lfHeight);
}

void ExportDrawTextStandardObject(Objex* object)
{
    std::array<Poinz*, 4> p{};
    if (!FourPoints(object, &p) || !object->typeData || !ObjectFont(object))
        return;
    // Points 0 and 2 are taken as opposite corners, and the smaller x and larger z make their
    // order irrelevant: (60, 20) and (10, 40) give left 10 and lower 40, written at (10, -40).
    const float left = std::fmin(p[0]->position.x, p[2]->position.x);
    const float lower = std::fmax(p[0]->position.z, p[2]->position.z);
    ExportASDXFTextObject(ObjectUtf8Text(object).c_str(), left, -lower, 0.0f, &ObjectFont(object)->lfHeight);
}

// ---- dimension lines ----

void ExportDrawDimensionLine(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az, float bx,
                             float bz, uint8_t side, float offset, uint8_t tracking, float* reserved1,
                             float* reserved2, uint8_t reservedFlag, uint8_t oneSided, float gap, uint8_t textOnly,
                             const char* suffix)
{
    const DocState* settings = CurrentDocState();
    // Tested before showDimensions, so a tracked or printed dimension reaches the host's routine
    // whatever that setting says.
    if (tracking || gPrinting) {
        HostDrawDimensionLine(baseX1, baseZ1, baseX2, baseZ2, ax, az, bx, bz, side, offset, tracking, reserved1,
                              reserved2, reservedFlag, oneSided, gap, textOnly, suffix);
        return;
    }
    if (!settings || !settings->showDimensions)
        return;
    WriteLinearDimension(false, {baseX1, baseZ1, baseX2, baseZ2, ax, az, bx, bz, side, offset, 0, reserved1,
                                 reserved2, reservedFlag, oneSided, gap, textOnly, suffix});
}

void ExportDrawDimensionLineNoOffset(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az,
                                     float bx, float bz, uint8_t side, float offset, uint8_t tracking,
                                     float* reserved1, float* reserved2, uint8_t reservedFlag, uint8_t oneSided,
                                     float gap, uint8_t textOnly, const char* suffix)
{
    // The base line is written ahead of the tracking test, so it is recorded even when the host's
    // routine handles the rest. Its ends are plan coordinates and need no unzooming, unlike those
    // DimLine receives.
    if (reserved1 && reserved2)
        ExportASDXFDimLine(baseX1, baseZ1, baseX2, baseZ2);
    if (tracking || gPrinting) {
        HostDrawDimensionLineNoOffset(baseX1, baseZ1, baseX2, baseZ2, ax, az, bx, bz, side, offset, tracking,
                                      reserved1, reserved2, reservedFlag, oneSided, gap, textOnly, suffix);
        return;
    }
    WriteLinearDimension(true, {baseX1, baseZ1, baseX2, baseZ2, ax, az, bx, bz, side, offset, 0, reserved1,
                                reserved2, reservedFlag, oneSided, gap, textOnly, suffix});
}

// ---- end marks ----

void ExportDrawDimensionArrow(float endX, float endY, float otherX, float otherY, int16_t style, uint8_t fixedSize)
{
    if (!CurrentDocState() || gPrinting)
        return;
    // Laid out in zoomed units and written divided by the zoom: the same
    // figure at zoom 1, sizes unzoomed unless they were fixed.
    auto size = [fixedSize](float length) { return fixedSize ? UnzoomF(length) : length; };
    const ViewPoint e = Unzoomed({endX, endY});
    const float t = AngleBetween(e, Unzoomed({otherX, otherY}));
    // The barbs lie 15 degrees either side of the direction to the other end, making a 30-degree
    // head. With fixedSize at zoom 2 their length becomes 6, which is 12 again once zoomed.
    const ViewPoint b1 = e + Step(t + kBarbAngle, size(12.0f));
    const ViewPoint b2 = e + Step(t - kBarbAngle, size(12.0f));
    auto line = [](ViewPoint a, ViewPoint b) { ExportASDXFDimLine(a.x, a.y, b.x, b.y); };
    // The far edges get one extra unit before truncation: with e.x at 10.5 and r at 2 the oval
    // runs from 8 to 13.
    auto dot = [&](float r) {
        const float left = static_cast<float>(TruncToLong(e.x - r));
        const float top = static_cast<float>(TruncToLong(e.y - r));
        const float right = static_cast<float>(TruncToLong(e.x + r + 1.0f));
        const float bottom = static_cast<float>(TruncToLong(e.y + r + 1.0f));
        ExportASDXFOval(left, top, right, bottom);
    };
    switch (style) {
    case kSolidArrowStyle:
        CollectHead(e, b1, b2);
        ExportASDXFObject(kVelmorSolid, 0, 0, 1, 0.0f, kExportSolidPen, 1);
        break;
    case kHollowArrowStyle:
        CollectHead(e, b1, b2);
        ExportASDXFObject(kVelmorPolyline, 0, 0, 1, 0.0f, kExportSolidPen, 0);
        break;
    case kOpenArrowStyle:
        line(e, b1);
        line(e, b2);
        break;
    case kInwardSlantArrowStyle:
        // 45 and -135 degrees are half a turn apart, so both steps lie on one straight line
        // through the end, 18 units long. The outward slant uses 135 and -45, the mirror image
        // about the dimension line.
        line(e + Step(t + kTickAngle, size(9.0f)), e + Step(t - kTickBackAngle, size(9.0f)));
        break;
    case kOutwardSlantArrowStyle:
        line(e + Step(t + kTickBackAngle, size(9.0f)), e + Step(t - kTickAngle, size(9.0f)));
        break;
    case kSolidDotArrowStyle: dot(size(2.0f)); break;
    case kOpenDotArrowStyle: dot(size(6.0f)); break;
    default: break;
    }
}

void ExportDrawArrowhead(const Objex*, float endX, float endY, float otherX, float otherY, int32_t style)
{
    if (!CurrentDocState() || !gExportASDXF || gPrinting || gDynamicDrawing)
        return;
    const ViewPoint e{endX, endY};
    const ViewPoint o{otherX, otherY};
    const bool reversed = (style & kArrowheadReversed) != 0;
    // Measuring the angle from the other end turns the head by half a turn: its barbs then spread
    // beyond the end, away from the line.
    const float t = reversed ? AngleBetween(o, e) : AngleBetween(e, o);
    const ViewPoint b1 = e + Step(t + kBarbAngle, ZoomF(12.0f));
    const ViewPoint b2 = e + Step(t - kBarbAngle, ZoomF(12.0f));
    // The first matching flag wins, filled before hollow before open; a style with none of the
    // three writes nothing.
    if (style & kArrowheadFilled) {
        CollectHead(e, b1, b2);
        ExportASDXFObject(kVelmorSolid, 0, 0, 1, 0.0f, kExportSolidPen, 0);
    } else if (style & kArrowheadHollow) {
        CollectPoints({{e.x, e.y}, {b1.x, b1.y}, {b2.x, b2.y}, {e.x, e.y}});
        ExportASDXFObject(kVelmorPolyline, 0, 0, 0, 0.0f, kExportSolidPen, 0);
    } else if (style & kArrowheadOpen) {
        CollectPoints({{b1.x, b1.y}, {e.x, e.y}, {b2.x, b2.y}});
        ExportASDXFObject(kVelmorPolyline, 0, 0, 0, 0.0f, kExportSolidPen, 0);
    }
}
