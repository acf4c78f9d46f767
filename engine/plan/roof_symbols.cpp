// Roof plans, ceilings by kind, slope arrows, terrain arrows and the
// elevation labels beside roof and terrain points.

#include "engine/model/areas.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/plan_display.h"
#include "engine/model/readouts.h"
#include "engine/model/smoothing.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/symbol_paths.h"
#include "engine/plan/view_steps.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kEighthTurn = 0.7853982f;
constexpr float kSixthOfHalfTurn = 0.5235988f;  // 30 degrees
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int16_t kImperialSystem = 3;

float Degrees(float radians) { return radians * kDegreesPerRadian; }

std::string Readout(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return text;
}

std::string Formatted(const char* format, const std::string& value)
{
    const std::string localized = Localized(format);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, localized.c_str(), value.c_str());
    return buffer;
}

// The object's first n points; false when it has fewer.
template <int N>
bool FirstPoints(const Objex* object, Poinz* (&points)[N])
{
    Poinz* p = object ? object->firstPoint : nullptr;
    for (int i = 0; i < N; ++i) {
        if (!p)
            return false;
        points[i] = p;
        p = p->next;
    }
    return true;
}

struct RoofPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    PlanPoint plan() const { return {x, z}; }
};

RoofPoint Of(const Poinz* p) { return {p->position.x, p->position.y, p->position.z}; }
RoofPoint Moved(RoofPoint p, float angle, float length)
{
    const PlanPoint moved = MovedBy(p.plan(), angle, length);
    return {moved.x, p.y, moved.z};
}
RoofPoint Middle(RoofPoint a, RoofPoint b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f}; }

// The length text of a line, text only, on the side given.
void LengthLabel(RoofPoint a, RoofPoint b, uint8_t side, const char* suffix)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(a.x, a.z, b.x, b.z, a.x, a.z, b.x, b.z, side, 5.0f, 0, &reserved1, &reserved2, 0, 0, 5.0f,
                      1, suffix);
}

// One line of a roof or ceiling plan; its length label when one is asked for.
struct PlanLine {
    RoofPoint a;
    RoofPoint b;
    int side;  // -1 no label
    const char* suffix = nullptr;
};

// Where the ridge ends sit for a roof style, and which ends are drawn.
struct RidgeLayout {
    float r1Turn = 0.0f;  // 0 stays at M1, otherwise along beta (+1) or beta + pi (-1)
    float r2Turn = 0.0f;
    int firstEndSide = -2;   // P1-P4: -2 not drawn, -1 no label, else its side
    int secondEndSide = -2;  // P2-P3
    bool firstEndArrow = false;
    bool secondEndArrow = false;
    bool sideArrows = false;
};

RidgeLayout LayoutForStyle(int32_t style)
{
    switch (style) {
    case 1: return {1, 1, 1, 0, true, true, true};
    case 2: return {0, 0, -1, -1, false, false, true};
    case 3: return {1, 0, 1, -1, true, false, true};
    case 4: return {-1, 0, -2, -1, false, false, true};
    case 5: return {-1, -1, -2, 0, false, true, true};
    case 6: return {-1, 1, -2, -2, false, false, true};
    default: return {};
    }
}

struct RoofFrame {
    RoofPoint p[4];
    RoofPoint m1;
    RoofPoint m2;
    RoofPoint c;
    float alpha = 0.0f;  // P1 -> P4
    float beta = 0.0f;   // P1 -> P2
    float h = 0.0f;      // half the run
    RoofPoint r1;
    RoofPoint r2;

    RoofFrame(Poinz* const (&points)[4], const RidgeLayout& layout)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = Of(points[i]);
        m1 = Middle(p[0], p[3]);
        m2 = Middle(p[1], p[2]);
        c = Middle(m1, m2);
        float run = 0.0f;
        alpha = DirectionFrom(p[0].plan(), p[3].plan(), &run);
        h = run * 0.5f;
        beta = DirectionFrom(p[0].plan(), p[1].plan());
        // M1 moves along beta (inwards) for +1, M2 along beta + pi (inwards) for +1.
        r1 = layout.r1Turn == 0.0f ? m1 : Moved(m1, layout.r1Turn > 0 ? beta : beta + kPi, h);
        r2 = layout.r2Turn == 0.0f ? m2 : Moved(m2, layout.r2Turn > 0 ? beta + kPi : beta, h);
        r1.y = p[0].y;
        r2.y = p[1].y;
    }
};

void StrokePlanLines(const std::vector<PlanLine>& lines, bool labelled)
{
    SymbolStroke stroke;
    for (const PlanLine& line : lines)
        stroke.Segment3D(line.a.x, line.a.y, line.a.z, line.b.x, line.b.y, line.b.z);
    stroke.Stroke();
    if (!labelled)
        return;
    for (const PlanLine& line : lines) {
        if (line.side >= 0)
            LengthLabel(line.a, line.b, static_cast<uint8_t>(line.side), line.suffix);
    }
}

// The two side arrows across the roof and, when asked, the end arrows.
void SlopeArrows(Objex* object, const RoofFrame& f, bool firstEnd, bool secondEnd)
{
    const float a = (f.h - 80.0f) / 2.0f;
    const float b = a + 80.0f;
    auto arrow = [&](RoofPoint from, float angle) {
        const PlanPoint s = MovedBy(from.plan(), angle, a);
        const PlanPoint e = MovedBy(from.plan(), angle, b);
        DrawCannedRoofSlopeArrow(object, s.x, s.z, e.x, e.z);
    };
    arrow(f.c, f.alpha);
    arrow(f.c, f.alpha + kPi);
    if (firstEnd)
        arrow(f.r1, f.beta + kPi);
    if (secondEnd)
        arrow(f.r2, f.beta);
}

std::string RidgeHeightText(const Objex* object, const RoofFrame& f, const DocState* settings)
{
    return Readout(ConvertScreenToWorld(object->penWidth / 12.0f * f.h, settings, false));
}

void DrawLineFor(Objex* object, PlanPoint a, PlanPoint b)
{
    DrawLine(a.x, 0.0f, a.z, b.x, 0.0f, b.z, 0, object, object->firstPoint, nullptr);
}

std::string DescentText(float descent, const char* degreeSign)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.0f", static_cast<double>(descent));
    return Localized("Descent: ") + buffer + degreeSign;
}
}  // namespace

void DrawCannedRoofSlopeArrow(Objex* object, float startX, float startZ, float endX, float endZ)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings)
        return;
    const PlanPoint s{startX, startZ};
    const PlanPoint e{endX, endZ};
    const PlanPoint m = Midpoint(s, e);
    const float psi = DirectionFrom(e, s);
    DrawLineFor(object, s, e);
    DrawLineFor(object, MovedBy(e, psi + kEighthTurn, 30.0f), e);
    DrawLineFor(object, MovedBy(e, psi - kEighthTurn, 30.0f), e);
    std::string pitch;
    ConvertPitchToStr(object->penWidth, &pitch);
    const PlanPoint above = MovedBy(m, psi + kQuarterTurn, 12.0f);
    const PlanPoint below = MovedBy(m, psi + kQuarterTurn, -12.0f);
    DrawNormalTextNoOrientation(pitch.c_str(), above.x, above.z, Degrees(psi));
    DrawNormalTextNoOrientation(settings->unitSystem == kImperialSystem ? "12" : "10", below.x, below.z,
                                Degrees(psi));
}

void DrawRoofSlopeDirectionArrow(Objex* object)
{
    Poinz* p[2];
    if (!CurrentDocState() || !FirstPoints(object, p))
        return;
    DrawCannedRoofSlopeArrow(object, p[0]->position.x, p[0]->position.z, p[1]->position.x, p[1]->position.z);
}

void HostDrawRoof(Objex* object, const RECT*, int32_t, const TransformPreview*)
{
    const DocState* settings = CurrentDocState();
    Poinz* points[4];
    if (!settings || !FirstPoints(object, points))
        return;
    const RidgeLayout layout = LayoutForStyle(object->textureID);
    const RoofFrame f(points, layout);
    const std::string ridge = Formatted(", RidgeHt=%s", RidgeHeightText(object, f, settings));
    std::vector<PlanLine> lines = {{f.p[0], f.p[1], 0}, {f.p[2], f.p[3], 0}};
    if (layout.firstEndSide != -2)
        lines.push_back({f.p[0], f.p[3], layout.firstEndSide});
    if (layout.secondEndSide != -2)
        lines.push_back({f.p[1], f.p[2], layout.secondEndSide});
    lines.push_back({f.p[0], f.r1, 1});
    lines.push_back({f.p[3], f.r1, 0});
    lines.push_back({f.p[1], f.r2, 0});
    lines.push_back({f.p[2], f.r2, 1});
    lines.push_back({f.r1, f.r2, 1, ridge.c_str()});
    StrokePlanLines(lines, settings->showDimensions != 0);
    if (layout.sideArrows)
        SlopeArrows(object, f, layout.firstEndArrow, layout.secondEndArrow);
}

constinit Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawRoof(&HostDrawRoof);

void HostDrawHipGableCeiling(Objex* object, const RECT*, int32_t, const TransformPreview*)
{
    const DocState* settings = CurrentDocState();
    Poinz* points[4];
    if (!settings || !FirstPoints(object, points))
        return;
    const bool hip = object->subtype == kHipCeiling;
    const RoofFrame f(points, LayoutForStyle(hip ? 1 : 2));
    const std::vector<PlanLine> lines = {{f.p[0], f.p[1], -1}, {f.p[2], f.p[3], -1}, {f.p[0], f.p[3], -1},
                                         {f.p[1], f.p[2], -1}, {f.p[0], f.r1, -1},   {f.p[3], f.r1, -1},
                                         {f.p[1], f.r2, -1},   {f.p[2], f.r2, -1},   {f.r1, f.r2, -1}};
    StrokePlanLines(lines, false);
    if (!(object->optionFlags & 1)) {
        const std::string ridge = Formatted("RidgeHt=%s", RidgeHeightText(object, f, settings));
        LengthLabel(f.r1, f.r2, 1, ridge.c_str());
    }
    SlopeArrows(object, f, hip, hip);
}

constinit Replaceable<void(Objex*, const RECT*, int32_t,
    const TransformPreview*)> DrawHipGableCeiling(&HostDrawHipGableCeiling);

void HostDrawCeilingBarrel(Objex* object)
{
    Poinz* points[4];
    if (!CurrentDocState() || !FirstPoints(object, points))
        return;
    RoofPoint p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = Of(points[i]);
    SymbolStroke stroke;
    for (int i = 0; i < 4; ++i) {
        const RoofPoint& a = p[i];
        const RoofPoint& b = p[(i + 1) % 4];
        stroke.Segment3D(a.x, a.y, a.z, b.x, b.y, b.z);
    }
    stroke.Stroke();
    stroke.Clear();
    stroke.SetDashes({3.0, 3.0});
    const bool alongSecond = object->param5 != 0.0f;
    const RoofPoint across = alongSecond ? p[1] : p[3];  // half of P1->across shifts the axis
    const PlanPoint shift{(across.x - p[0].x) * 0.5f, (across.z - p[0].z) * 0.5f};
    const RoofPoint end = alongSecond ? p[3] : p[1];
    stroke.Segment({p[0].x + shift.x, p[0].z + shift.z}, {end.x + shift.x, end.z + shift.z});
    stroke.Stroke();
    const PlanPoint centre = Midpoint(p[0].plan(), p[2].plan());
    const float toward = DirectionFrom(p[0].plan(), alongSecond ? p[1].plan() : p[3].plan());
    const PlanPoint anchor = MovedBy(centre, toward, 8.0f);
    float degrees = Degrees(DirectionFrom(p[0].plan(), alongSecond ? p[3].plan() : p[1].plan()));
    if (degrees > 90.0f && degrees < 270.0f)
        degrees += 180.0f;
    DrawNormalText(Localized("Barrel Ceiling").c_str(), anchor.x, anchor.z, degrees);
}

constinit Replaceable<void(Objex*)> DrawCeilingBarrel(&HostDrawCeilingBarrel);

void HostDrawCeilingBeam(Objex* object)
{
    const DocState* settings = CurrentDocState();
    Poinz* points[2];
    if (!settings || !FirstPoints(object, points))
        return;
    const PlanPoint p1 = PlanPositionOf(points[0]);
    const PlanPoint p2 = PlanPositionOf(points[1]);
    const float w = ConvertWorldToScreen(object->param4, settings, false) * 0.5f;
    const float theta = DirectionFrom(p1, p2);
    const PlanPoint a1 = MovedBy(p1, theta + kQuarterTurn, w);
    const PlanPoint b1 = MovedBy(p2, theta + kQuarterTurn, w);
    const PlanPoint a2 = MovedBy(p1, theta + kQuarterTurn, -w);
    const PlanPoint b2 = MovedBy(p2, theta + kQuarterTurn, -w);
    SymbolStroke stroke;
    stroke.SetDashes({18.0, 6.0});
    stroke.Segment(a1, b1);
    stroke.Segment(a2, b2);
    stroke.Segment(a1, a2);
    stroke.Segment(b1, b2);
    stroke.Stroke();
    if (object->param1 == 0.0f)
        return;
    const float psi = DirectionFrom(p2, p1);
    DrawLineFor(object, p2, MovedBy(p2, psi + kSixthOfHalfTurn, w));
    DrawLineFor(object, p2, MovedBy(p2, psi - kSixthOfHalfTurn, w));
    DrawLineFor(object, p2, MovedBy(p2, psi, 2.0f * w));
}

constinit Replaceable<void(Objex*)> DrawCeilingBeam(&HostDrawCeilingBeam);

void HostDrawCeilingDome(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    Poinz* points[4];
    if (!settings || !FirstPoints(object, points))
        return;
    PlanPoint p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = PlanPositionOf(points[i]);
    SymbolStroke rectangle;
    rectangle.SetDashes({3.0, 3.0});
    for (int i = 0; i < 4; ++i)
        rectangle.Segment(p[i], p[(i + 1) % 4]);
    rectangle.Stroke();

    const RGBColor white{65535, 65535, 65535};
    const FloatRect noBounds;
    Objex* curve = CreateObject(kDetailShapeObj, 1, 1, white, white, object->penWidth, 6, 0, noBounds, nullptr,
                                nullptr, nullptr, nullptr, nullptr);
    if (curve) {
        for (int i = 0; i < 4; ++i) {
            const PlanPoint m = Midpoint(p[i], p[(i + 1) % 4]);
            AppendPointToObject(CreatePoint(0, 0, 0, 0, 0, 0, m.x, 0, m.z, 0, 0, 0, 0, 0, 0, nullptr), curve);
        }
        curve->subtype = 3;
        curve->ringCount = 1;
        curve->baseElevation = 0.0f;
        curve->capped = 1;
        curve->planBits = object->planBits;
        {
            ScopedGlobal<int16_t> tension(settings->curveTension, 8);
            SmoothObject(curve);
        }
        FloatRect bounds = EmptyBounds();
        GetObjectBounds(curve, false, &bounds, false, false);
        curve->bounds = bounds;
        DrawObject(curve, dirty, flags, transform);
        DeleteObj(curve);
    }

    const PlanPoint centre = Midpoint(p[0], p[2]);
    const PlanPoint order[7][2] = {{p[0], p[1]}, {p[1], p[0]}, {p[0], p[3]}, {p[3], p[0]},
                                   {p[1], p[2]}, {p[2], p[1]}, {p[2], p[3]}};
    float degrees = Degrees(DirectionFrom(p[3], p[2]));
    for (const auto& side : order) {
        const float d = Degrees(DirectionFrom(side[0], side[1]));
        if (d < 46.0f || d >= 315.0f) {
            degrees = d;
            break;
        }
    }
    DrawNormalText(Localized("Dome Ceiling").c_str(), centre.x, centre.z, degrees);
}

constinit Replaceable<void(Objex*, const RECT*, int32_t,
    const TransformPreview*)> DrawCeilingDome(&HostDrawCeilingDome);

void HostDrawSlantedTrayCeiling(Objex* object, const RECT*, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!object || !settings || gRealTimeDraw || gDynamicDrawing || object->plantAge == 0.0f ||
        object->param3 == 0.0f)
        return;
    Objex* copy = nullptr;
    {
        ScopedGlobal<uint8_t> bypass(gByPassAuxletGroupCheck, 1);
        copy = DuplicateObject(object, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    }
    if (!copy)
        return;
    {
        ScopedGlobal<int16_t> resolution(settings->splineSteps, 8);
        ConvertObjectCurvesToPolygons(copy);
    }
    copy->optionFlags = 1;
    float distance = ConvertWorldToScreen(object->param3, settings, false);
    if (IsObjectClockwise(object))
        distance = -distance;
    if (Objex* inner = CreateParallelObject(copy, 7, distance, false)) {
        inner->penStyle = 13;
        ApplePortDrawDetailObject(inner, flags, transform);
        DeleteObj(inner);
    }
    DeleteObj(copy);
}

constinit Replaceable<void(Objex*, const RECT*, int32_t,
    const TransformPreview*)> DrawSlantedTrayCeiling(&HostDrawSlantedTrayCeiling);

void HostDrawTopoSlopeDirectionArrow(Objex* object)
{
    Poinz* points[2];
    if (!CurrentDocState() || !FirstPoints(object, points))
        return;
    const PlanPoint p1 = PlanPositionOf(points[0]);
    const PlanPoint p2 = PlanPositionOf(points[1]);
    float length = 0.0f;
    const float psi = DirectionFrom(p2, p1, &length);
    DrawLineFor(object, p2, p1);
    DrawLineFor(object, p2, MovedBy(p2, psi + kSixthOfHalfTurn, 150.0f));
    DrawLineFor(object, p2, MovedBy(p2, psi - kSixthOfHalfTurn, 150.0f));
    DrawLineFor(object, MovedBy(p1, psi + kQuarterTurn, -200.0f), MovedBy(p1, psi + kQuarterTurn, 200.0f));
    const PlanPoint elevation = MovedBy(p1, psi, 15.0f);
    DrawNormalText(Localized("Elevation=0").c_str(), elevation.x, elevation.z, Degrees(psi + kQuarterTurn));
    const PlanPoint descent = MovedBy(MovedBy(p2, psi, length * 0.5f), psi - kQuarterTurn, 15.0f);
    DrawNormalText(DescentText(points[0]->startHeight, "\u00ba").c_str(), descent.x, descent.z,
                   Degrees(DirectionFrom(p1, p2)));
}

constinit Replaceable<void(Objex*)> DrawTopoSlopeDirectionArrow(&HostDrawTopoSlopeDirectionArrow);

void HostDrawTopoMultiSlopeDirectionArrow(Objex* object)
{
    const DocState* settings = CurrentDocState();
    Poinz* points[2];
    if (!settings || !FirstPoints(object, points))
        return;
    const PlanPoint p1 = PlanPositionOf(points[0]);
    const PlanPoint p2 = PlanPositionOf(points[1]);
    float length = 0.0f;
    const float psi = DirectionFrom(p2, p1, &length);
    DrawLineFor(object, p2, p1);
    DrawLineFor(object, p2, MovedBy(p2, psi + kSixthOfHalfTurn, 75.0f));
    DrawLineFor(object, p2, MovedBy(p2, psi - kSixthOfHalfTurn, 75.0f));
    DrawLineFor(object, MovedBy(p1, psi + kQuarterTurn, -200.0f), MovedBy(p1, psi + kQuarterTurn, 200.0f));
    DrawLineFor(object, MovedBy(p2, psi + kQuarterTurn, 100.0f), MovedBy(p2, psi + kQuarterTurn, -100.0f));
    const PlanPoint elevation = MovedBy(p1, psi, 15.0f);
    DrawNormalText(Localized("Elevation=0").c_str(), elevation.x, elevation.z, Degrees(psi + kQuarterTurn));
    const PlanPoint descent = MovedBy(MovedBy(p2, psi, length * 0.5f), psi - kQuarterTurn, 15.0f);
    DrawNormalText(DescentText(points[0]->startHeight, "\u00ba").c_str(), descent.x, descent.z,
                   Degrees(DirectionFrom(p1, p2)));
    if (settings->showDimensions)
        LengthLabel({p1.x, 0.0f, p1.z}, {p2.x, 0.0f, p2.z}, 0, nullptr);
}

constinit Replaceable<void(Objex*)> DrawTopoMultiSlopeDirectionArrow(&HostDrawTopoMultiSlopeDirectionArrow);

void HostDrawTopoLineElevation(Objex* object, Poinz* point)
{
    const DocState* settings = CurrentDocState();
    if (!object || !point || !settings || object->type != kTopoLineObj)
        return;
    const std::string text = Readout(ConvertScreenToWorld(object->penWidth, settings, false));
    ApplePortDrawPseudoDynamicText(text.c_str(), point->position.x, point->position.z, 0.0f);
}

constinit Replaceable<void(Objex*, Poinz*)> DrawTopoLineElevation(&HostDrawTopoLineElevation);

void DrawRoofPointElevation(Objex* panel, Poinz* point)
{
    const DocState* settings = CurrentDocState();
    if (!panel || !point || !settings || panel->type != kRoofPanelObj)
        return;
    const auto* data = static_cast<const Objex*>(panel->typeData);
    if (!data)
        return;
    const Poinz* own = panel->firstPoint;
    const Poinz* match = data->firstPoint;
    while (own && match && own != point) {
        own = own->next;
        match = match->next;
    }
    if (!own || !match)
        return;
    const float h = ConvertScreenToWorld(std::fabs(match->position.y), settings, false);
    const float elevation = panel->capDirection != 0 ? panel->baseElevation - h : panel->baseElevation + h;
    ApplePortDrawPseudoDynamicText(Formatted("Elev: %s", Readout(elevation)).c_str(), point->position.x,
                                   point->position.z, 0.0f);
}

void DrawCannedRoofPointElevation(Objex* roof, Poinz* point)
{
    if (!roof || !point || !CurrentDocState() || roof->type != kRoofObj)
        return;
    ApplePortDrawPseudoDynamicText(Formatted("Elev: %s", Readout(roof->baseElevation)).c_str(),
                                   point->position.x, point->position.z, 0.0f);
}

void DrawTopoSlopeElevation(Objex* slope, Poinz* point)
{
    if (!slope || !point || !CurrentDocState() || slope->type != kLotSlopeArrowObj)
        return;
    DrawDynamicText(DescentText(point->startHeight, "\u00b0").c_str(), point->position.x, point->position.z, 0.0f);
}
