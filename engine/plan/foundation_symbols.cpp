// Foundation slopes, stiffener beams, post-tension strands, piers, air ducts
// and staircases: the symbols and labels drawn instead of their outlines.

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/readouts.h"
#include "engine/model/splines.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/symbol_paths.h"
#include "engine/plan/view_steps.h"

#include <cstdio>
#include <string>

namespace {
constexpr float kThirtyDegrees = 0.5235988f;
constexpr float kTwentyFiveDegrees = 0.4363323f;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int16_t kImperialSystem = 3;
constexpr int32_t kCurvedStairSubtype = 801;

float Degrees(float radians) { return static_cast<float>(radians * kDegreesPerRadian); }

std::string Readout(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return text;
}

// A localized format with up to two string arguments.
std::string Formatted(const char* format, const std::string& first, const std::string& second = {})
{
    const std::string localized = Localized(format);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, localized.c_str(), first.c_str(), second.c_str());
    return buffer;
}

// The object's first two points, or false.
bool TwoPoints(const Objex* object, PlanPoint* first, PlanPoint* second)
{
    if (!object || !object->firstPoint || !object->firstPoint->next)
        return false;
    *first = PlanPositionOf(object->firstPoint);
    *second = PlanPositionOf(object->firstPoint->next);
    return true;
}

// The length readout of a segment, text only, with an optional suffix.
void LengthText(PlanPoint a, PlanPoint b, float offset, const char* suffix)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(a.x, a.z, b.x, b.z, a.x, a.z, b.x, b.z, 1, offset, 0, &reserved1, &reserved2, 0, 0, 0.0f,
                      1, suffix);
}

// Four sides of the band of half-width `half` around a segment, each its own
// sub-path.
void Band(SymbolStroke* stroke, PlanPoint a, PlanPoint b, float half)
{
    const float angle = DirectionFrom(a, b);
    const PlanPoint a1 = MovedBy(a, angle + kQuarterTurn, half);
    const PlanPoint b1 = MovedBy(b, angle + kQuarterTurn, half);
    const PlanPoint a2 = MovedBy(a, angle + kQuarterTurn, -half);
    const PlanPoint b2 = MovedBy(b, angle + kQuarterTurn, -half);
    stroke->Segment(a1, b1);
    stroke->Segment(a2, b2);
    stroke->Segment(a1, a2);
    stroke->Segment(b1, b2);
}

void Arrowhead(const Objex* object, PlanPoint tip, PlanPoint from, int32_t style)
{
    const QPointF t = SymbolViewPoint(tip);
    const QPointF f = SymbolViewPoint(from);
    DrawArrowhead(object, static_cast<float>(t.x()), static_cast<float>(t.y()), static_cast<float>(f.x()),
                  static_cast<float>(f.y()), style);
}
}  // namespace

PlanPoint StairDirectionPoint(const Objex* stair, const DocState* settings)
{
    const Poinz* a = stair->firstPoint;
    const Poinz* b = a->next;
    if (stair->subtype != kCurvedStairSubtype)
        return PlanPositionOf(b);
    const int resolution = settings->splineSteps > 0 ? settings->splineSteps : 1;
    const float t = 1.0f / (6.0f * static_cast<float>(resolution));
    float c[4];
    PlanPoint reference;
    SetupSpline(a->position.x, a->outTangent.x, b->position.x, b->inTangent.x, &c[0], &c[1], &c[2], &c[3]);
    reference.x = GetSplineCoord(c[0], c[1], c[2], c[3], t, t * t, t * t * t);
    SetupSpline(a->position.z, a->outTangent.z, b->position.z, b->inTangent.z, &c[0], &c[1], &c[2], &c[3]);
    reference.z = GetSplineCoord(c[0], c[1], c[2], c[3], t, t * t, t * t * t);
    return reference;
}

int32_t StairRiserCount(float totalRise, float riserHeight)
{
    if (!(riserHeight > 0.0f))
        return 1;
    const double n = static_cast<double>(totalRise) / static_cast<double>(riserHeight);
    // Casting a value past the 32-bit range (or NaN) would be undefined.
    if (!(n >= 1.0))
        return 1;
    return n >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(n);
}

void HostDrawFoundationSlope(Objex* object)
{
    PlanPoint p1;
    PlanPoint p2;
    if (!TwoPoints(object, &p1, &p2))
        return;
    const Poinz* first = object->firstPoint;
    const Poinz* second = first->next;
    float length = 0.0f;
    const float a = DirectionFrom(p2, p1, &length);
    const PlanPoint head1 = MovedBy(p2, a + kThirtyDegrees, 50.0f);
    const PlanPoint head2 = MovedBy(p2, a - kThirtyDegrees, 50.0f);
    DrawLine(p2.x, 0.0f, p2.z, p1.x, 0.0f, p1.z, 0, object, second, first);
    DrawLine(p2.x, 0.0f, p2.z, head1.x, 0.0f, head1.z, 0, object, second, first);
    DrawLine(p2.x, 0.0f, p2.z, head2.x, 0.0f, head2.z, 0, object, second, first);
    const PlanPoint label = MovedBy(MovedBy(p2, a, length * 0.5f), a - kQuarterTurn, 15.0f);
    DrawNormalText(Localized("Slope").c_str(), label.x, label.z, Degrees(DirectionFrom(p1, p2)));
}

constinit Replaceable<void(Objex*)> DrawFoundationSlope(&HostDrawFoundationSlope);

void HostDrawFoundationBeam(Objex* object)
{
    const DocState* settings = CurrentDocState();
    PlanPoint p1;
    PlanPoint p2;
    if (!settings || !TwoPoints(object, &p1, &p2))
        return;
    SymbolStroke outline;
    outline.SetDashes({18.0, 6.0});
    Band(&outline, p1, p2, ConvertWorldToScreen(object->param4, settings, false) * 0.5f);
    outline.Stroke();
    if (!settings->showDimensions)
        return;
    const std::string size = Formatted("L, %s W, %s D", Readout(object->param4), Readout(object->param3));
    LengthText(p1, p2, -9.0f, size.c_str());
}

constinit Replaceable<void(Objex*)> DrawFoundationBeam(&HostDrawFoundationBeam);

void HostDrawFoundationTensionCable(Objex* object)
{
    PlanPoint p1;
    PlanPoint p2;
    if (!CurrentDocState() || !TwoPoints(object, &p1, &p2))
        return;
    const float a = DirectionFrom(p1, p2);
    SymbolStroke stroke;
    stroke.Segment(MovedBy(p1, a + kQuarterTurn, 5.0f), MovedBy(p1, a + kQuarterTurn, -5.0f));
    stroke.Segment(p1, p2);
    stroke.Stroke();
    Arrowhead(object, p2, p1, kArrowheadFilled);
}

constinit Replaceable<void(Objex*)> DrawFoundationTensionCable(&HostDrawFoundationTensionCable);

bool SquareUpPier(Objex* pier, FloatRect* square)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !pier || !square)
        return false;
    Poinz* corner[4] = {pier->firstPoint, nullptr, nullptr, nullptr};
    for (int i = 1; i < 4 && corner[i - 1]; ++i)
        corner[i] = corner[i - 1]->next;
    if (!corner[3])
        return false;
    const float r = ConvertWorldToScreen(pier->param1 * 0.5f, settings, false);
    const PlanPoint c = Midpoint(PlanPositionOf(corner[0]), PlanPositionOf(corner[2]));
    square->floatLeft = c.x - r;
    square->floatRight = c.x + r;
    square->floatTop = c.z - r;
    square->floatBottom = c.z + r;
    // A changed diameter re-squares the pier around its old centre.
    if (corner[0]->position.x != square->floatLeft) {
        const PlanPoint corners[4] = {{square->floatLeft, square->floatTop},
                                      {square->floatRight, square->floatTop},
                                      {square->floatRight, square->floatBottom},
                                      {square->floatLeft, square->floatBottom}};
        for (int i = 0; i < 4; ++i) {
            corner[i]->position.x = corners[i].x;
            corner[i]->position.z = corners[i].z;
        }
        FloatRect bounds = EmptyBounds();
        GetObjectBounds(pier, false, &bounds, false, false);
        pier->bounds = bounds;
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(pier, false, &box, false);
        pier->bounds3D = box;
    }
    return true;
}

void HostDrawFoundationPier(Objex* object)
{
    FloatRect square;
    if (!SquareUpPier(object, &square))
        return;
    const float left = square.floatLeft;
    const float right = square.floatRight;
    const float back = square.floatTop;
    const float front = square.floatBottom;
    const float cz = (back + front) * 0.5f;
    SymbolStroke oval;
    oval.Oval(SymbolViewPoint({left, back}), SymbolViewPoint({right, front}));
    oval.Stroke();
    DrawNormalText(Formatted("%s DIA", Readout(object->param1)).c_str(), right + 33.0f, cz, 0.0f);
}

constinit Replaceable<void(Objex*)> DrawFoundationPier(&HostDrawFoundationPier);

void HostDrawHVACDuct(Objex* object)
{
    const DocState* settings = CurrentDocState();
    PlanPoint p1;
    PlanPoint p2;
    if (!settings || !TwoPoints(object, &p1, &p2))
        return;
    const float a = DirectionFrom(p1, p2);
    const float arrow = settings->unitSystem == kImperialSystem ? 25.0f : 55.0f;
    SymbolStroke stroke;
    stroke.SetDashes({3.0, 3.0});
    Band(&stroke, p1, p2, ConvertWorldToScreen(object->param3, settings, false) * 0.5f);
    stroke.Stroke();
    stroke.Clear();
    stroke.SetDashes({});
    const PlanPoint shaftStart = MovedBy(p2, a, -arrow / 1.5f);
    stroke.Segment(shaftStart, p2);
    stroke.Stroke();
    Arrowhead(object, p2, shaftStart, kArrowheadOpen);
    if (!settings->showDimensions)
        return;
    const PlanPoint middle = Midpoint(p1, p2);
    const std::string size = Readout(object->param3) + "x" + Readout(object->param4);
    DrawNormalText(size.c_str(), middle.x, middle.z, Degrees(a));
    // The offset is in plan units: the width read as inches keeps the text
    // beside the duct in metric documents too.
    LengthText(p1, p2, GetInchesFromWorld(object->param3, settings) + 5.0f, nullptr);
}

constinit Replaceable<void(Objex*)> DrawHVACDuct(&HostDrawHVACDuct);

void HostDrawStaircase(Objex* object)
{
    const DocState* settings = CurrentDocState();
    PlanPoint p1;
    PlanPoint p2;
    if (!settings || !settings->showDimensions || !TwoPoints(object, &p1, &p2))
        return;
    const int32_t risers = StairRiserCount(object->param5, object->param2);
    const float u = DirectionFrom(StairDirectionPoint(object, settings), p1);
    const float textAngle = Degrees(u + kQuarterTurn);
    const PlanPoint width = MovedBy(p1, u, 10.0f);
    DrawNormalText(Formatted("%sW", Readout(object->param1)).c_str(), width.x, width.z, textAngle);
    const std::string countFormat = Localized("%ldR x %sT");
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, countFormat.c_str(), static_cast<long>(risers),
                  Readout(object->param3).c_str());
    const PlanPoint count = MovedBy(p1, u, 27.0f);
    DrawNormalText(buffer, count.x, count.z, textAngle);
    const PlanPoint up = MovedBy(p1, u, -20.25f);
    DrawNormalText(Localized("Up").c_str(), up.x, up.z, textAngle);

    const PlanPoint nearEnd = MovedBy(p1, u, -27.0f);
    const PlanPoint farEnd = MovedBy(p1, u, -54.0f);
    SymbolStroke arrow;
    arrow.Segment(nearEnd, farEnd);
    arrow.Stroke();
    Arrowhead(object, farEnd, nearEnd, kArrowheadFilled);
}

constinit Replaceable<void(Objex*)> DrawStaircase(&HostDrawStaircase);

void DrawStairArrowhead(Objex*, float tipX, float tipY, float fromX, float fromY)
{
    // The barbs show only where the stair's outline itself shows: in the
    // tracking overlay and in a transform preview's element.
    const DocState* settings = CurrentDocState();
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    if (!settings || !engine || !(gDynamicDrawing || gTransformationDrawing))
        return;
    float ignored = 0.0f;
    const float a = GetLineLengthAndAngle(tipX, tipY, fromX, fromY, &ignored);
    const float length = ZoomF(50.0f);
    const QPointF tip(RoundViewCoordinate(tipX), RoundViewCoordinate(tipY));
    for (float side : {kTwentyFiveDegrees, -kTwentyFiveDegrees}) {
        float dx = 0.0f;
        float dy = 0.0f;
        GetPointFromLengthAndAngle(a + side, length, &dx, &dy);
        const QPointF barb(RoundViewCoordinate(tipX + dx), RoundViewCoordinate(tipY + dy));
        if (gTransformationDrawing) {
            if (QDVDynamicTransformElement* element = engine->activeTransformElement())
                element->appendPathWithLineFromPoint(tip, barb);
        } else {
            engine->appendLineToActivePathWithStartPoint(tip, barb);
        }
    }
}
