#include "engine/plan/selection_handles.h"

#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"

#include <QPainter>
#include <QPainterPath>

int16_t gKeyEntrySelectionFlag;

constinit Replaceable<void(Poinz*)> DrawPointKeyEntryHandle(&HostDrawPointKeyEntryHandle);

namespace {
constexpr int kPlanView = 5149;
constexpr float kQuarterTurn = 0.7853982f;
constexpr float kRightAngle = 1.5707964f;
constexpr float kArrowBarb = 30.0f;

void ResetKeyEntryMark() { gKeyEntrySelectionFlag = 1; }

const bool sRegistered = [] {
    ResetKeyEntryMark();
    return RegisterGlobalsReset(&ResetKeyEntryMark);
}();

// A plan point's place in the view, rounded as the platform takes it.
QPoint HandleCentre(float x, float y, float z)
{
    ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                          gGlobalYOffset, gGlobalZOffset, 1);
    if (gPerspective)
        AddPerspective(&x, &y, &z, gViewDistance, 0.0f, 0.0f, 0.0f);
    return QPoint(RoundViewCoordinate(x), RoundViewCoordinate(y));
}

// Two plan points projected into the view together.
void ProjectPair(Vector3& a, Vector3& b) { ConvertToIso(&a.x, &a.y, &a.z, &b.x, &b.y, &b.z, gPerspective); }

QPointF Flat(const Vector3& v) { return QPointF(v.x, v.y); }

bool SameWhole(float a, float b) { return RoundViewCoordinate(a) == RoundViewCoordinate(b); }

// A 1-wide black frame on the pixels just inside the square, which the
// aliased painter draws one pixel wider than the rectangle it is given.
void FrameSquare(QPainter* painter, const QRect& square)
{
    QPen pen(Qt::black, 1.0);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(square.adjusted(0, 0, -1, -1));
}

bool IsOutlinedWhenSelected(int16_t type)
{
    switch (type) {
    case kDoorObj:
    case kWindowObj:
    case kDeckStepsObj:
    case kRoofArrowObj:
    case kStaircaseObj:
        return true;
    default:
        return false;
    }
}

// Detail shapes, standard text and type 200 have no wire box.
bool IsBoxed(const Objex* object)
{
    if (object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9)
        return false;
    return object->type != kStandardTextObj && object->type != kOldTextObj;
}

// The edges of the box, pairwise; the top face alone in the plan view or for
// a flat box, one face for a box of no width or no depth.
QPainterPath CubeOutline(const Float3DRect& b, int view)
{
    const float T = b.floatTop, B = b.floatBottom, L = b.floatLeft, R = b.floatRight, K = b.floatBack,
                F = b.floatFront;
    QPainterPath path;
    auto segment = [&path](Vector3 p, Vector3 q) {
        ProjectPair(p, q);
        path.moveTo(Flat(p));
        path.lineTo(Flat(q));
    };
    if (view == kPlanView || SameWhole(T, B)) {
        Vector3 c[4] = {{L, T, K}, {R, T, K}, {R, T, F}, {L, T, F}};
        ProjectPair(c[0], c[1]);
        ProjectPair(c[2], c[3]);
        path.moveTo(Flat(c[0]));
        for (int i = 1; i < 4; ++i)
            path.lineTo(Flat(c[i]));
        path.closeSubpath();
    } else if (SameWhole(R, L)) {
        segment({L, T, K}, {L, T, F});
        segment({L, T, F}, {L, B, F});
        segment({L, B, F}, {L, B, K});
        segment({L, B, K}, {L, T, K});
    } else if (SameWhole(K, F)) {
        segment({L, T, K}, {R, T, K});
        segment({R, T, K}, {R, B, K});
        segment({R, B, K}, {L, B, K});
        segment({L, B, K}, {L, T, K});
    } else {
        for (float z : {K, F}) {
            segment({L, T, z}, {R, T, z});
            segment({R, T, z}, {R, B, z});
            segment({R, B, z}, {L, B, z});
            segment({L, B, z}, {L, T, z});
        }
        segment({L, T, K}, {L, T, F});
        segment({R, T, K}, {R, T, F});
        segment({R, B, K}, {R, B, F});
        segment({L, B, K}, {L, B, F});
    }
    return path;
}

// The barbs of a slope arrow at the end of its last line, drawn at height 0.
void DrawSlopeArrowhead(Objex* arrow, const Vector3& start, const Vector3& end)
{
    float length = 0.0f;
    const float back = GetLineLengthAndAngle(end.x, end.z, start.x, start.z, &length);
    for (float turn : {kQuarterTurn, -kQuarterTurn}) {
        float dx = 0.0f;
        float dz = 0.0f;
        GetPointFromLengthAndAngle(back + turn, kArrowBarb, &dx, &dz);
        DrawLine(end.x + dx, 0.0f, end.z + dz, end.x, 0.0f, end.z, 0, arrow, nullptr, nullptr);
    }
}
}  // namespace

void DrawAllLayerHandles(Layer* firstLayer, const RECT* dirty)
{
    for (Layer* layer = firstLayer; layer; layer = layer->next)
        DrawLayerHandles(layer, dirty);
}

void DrawLayerHandles(Layer* layer, const RECT* dirty)
{
    if (!layer || !dirty || !layer->visible)
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        DrawObjectHandles(object, dirty);
}

void DrawObjectHandles(Objex* object, const RECT* dirty)
{
    if (!object || !dirty)
        return;
    if (!ToolIsPointOriented(gCurTool, object) && object->type != kLineObj) {
        if (IsObjectSelected(object))
            DrawObjectFrameHandles(object);
        return;
    }
    if (object->type != kDimensionLabelObj) {
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            if (point->selected)
                DrawPointHandle(point, object->type != kOldTextObj);
        }
        if (IsOutlinedWhenSelected(object->type) && IsObjectSelected(object))
            DrawSelectionLine(object);
    }
    for (Objex* child = object->firstChild; child; child = child->next)
        DrawObjectHandles(child, dirty);
}

void DrawPointHandle(Poinz* point, bool)
{
    if (gCurTool == kKeyEntryTool) {
        DrawPointKeyEntryHandle(point);
        return;
    }
    if (!point)
        return;
    PlotHandle(nullptr, point->position.x, point->position.y, point->position.z);
    Objex* owner = point->owner;
    switch (owner ? owner->type : 0) {
    case kTopoLineObj: DrawTopoLineElevation(owner, point); break;
    case kRoofPanelObj: DrawRoofPointElevation(owner, point); break;
    case kLotSlopeArrowObj:
    case kSlopeLotSectionObj: DrawTopoSlopeElevation(owner, point); break;
    default: break;
    }
}

void HostDrawPointKeyEntryHandle(Poinz* point)
{
    DrawKeyEntryPointHandle(point, gKeyEntrySelectionFlag);
    gKeyEntrySelectionFlag = static_cast<int16_t>(-gKeyEntrySelectionFlag);
}

void HostPlotHandle(void*, float x, float y, float z)
{
    QPainter* painter = PlanPainter();
    if (!painter)
        return;
    const QPoint centre = HandleCentre(x, y, z);
    const QRect square(centre.x() - 3, centre.y() - 3, 7, 7);
    painter->fillRect(square, IndicatorColor());
    FrameSquare(painter, square);
}

constinit Replaceable<void(void*, float, float, float)> PlotHandle(&HostPlotHandle);

void HostDrawKeyEntryPointHandle(Poinz* point, int16_t mark)
{
    if (!point)
        return;
    if (QPainter* painter = PlanPainter()) {
        const QPoint centre = HandleCentre(point->position.x, point->position.y, point->position.z);
        QPen pen(Qt::black, 1.0);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(mark > 0 ? Qt::red : Qt::green);
        painter->drawEllipse(QRect(centre.x() - 4, centre.y() - 4, 8, 8));
    }
    point->pointSpareShort = mark;
}

constinit Replaceable<void(Poinz*, int16_t)> DrawKeyEntryPointHandle(&HostDrawKeyEntryPointHandle);

void DrawSelectionLine(Objex* object)
{
    if (!object || !object->firstPoint)
        return;
    Poinz* first = object->firstPoint;
    const Poinz* lastStart = nullptr;
    const Poinz* lastEnd = nullptr;
    for (Poinz* a = first; a->next; a = a->next) {
        const Vector3 &p = a->position, &q = a->next->position;
        DrawLine(p.x, p.y, p.z, q.x, q.y, q.z, 0, object, nullptr, nullptr);
        lastStart = a;
        lastEnd = a->next;
    }
    if (object->closed && lastEnd) {
        const Vector3 &p = lastEnd->position, &q = first->position;
        DrawLine(p.x, p.y, p.z, q.x, q.y, q.z, 0, object, nullptr, nullptr);
        lastStart = lastEnd;
        lastEnd = first;
    }
    if (object->type == kRoofArrowObj && lastEnd)
        DrawSlopeArrowhead(object, lastStart->position, lastEnd->position);
}

void HostDrawObjectFrameHandles(Objex* object)
{
    if (!object)
        return;
    const int view = GetCurrentView();
    const Float3DRect& b = object->bounds3D;
    const float T = b.floatTop, B = b.floatBottom, L = b.floatLeft, R = b.floatRight, K = b.floatBack,
                F = b.floatFront;
    const bool boxed = IsBoxed(object);
    if (boxed)
        DrawCube(nullptr, &b);
    auto handles = [](std::initializer_list<Vector3> corners) {
        for (const Vector3& c : corners)
            PlotHandle(nullptr, c.x, c.y, c.z);
    };
    if (SameWhole(R, L)) {
        handles({{L, T, K}, {L, B, K}, {L, T, F}, {L, B, F}});
    } else if (SameWhole(K, F)) {
        handles({{L, T, K}, {R, T, K}, {R, B, K}, {L, B, K}});
    } else if (SameWhole(T, B)) {
        handles({{L, T, K}, {R, T, K}, {L, T, F}, {R, T, F}});
    } else if (boxed) {
        const bool plan = view == kPlanView;
        handles({{L, T, K}, {R, T, K}});
        if (!plan)
            handles({{R, B, K}, {L, B, K}});
        handles({{L, T, F}, {R, T, F}});
        if (!plan)
            handles({{R, B, F}, {L, B, F}});
    }
    if (object->type == kRoofObj) {
        for (Poinz* point = object->firstPoint; point; point = point->next)
            DrawCannedRoofPointElevation(object, point);
    }
}

constinit Replaceable<void(Objex*)> DrawObjectFrameHandles(&HostDrawObjectFrameHandles);

void DrawCube(void*, const Float3DRect* bounds)
{
    if (!bounds)
        return;
    const QPainterPath outline = CubeOutline(*bounds, GetCurrentView());
    if (gTransformationDrawing) {
        // The box belongs to the overlay from now on; it is drawn when the
        // overlay is.
        QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
        if (!engine)
            return;
        auto element = std::make_unique<QDVDynamicTransformElement>();
        element->setLineWidth(2.0f);
        element->setDrawUsingIndicatorColor(true);
        element->appendPath(outline);
        engine->addDynamicTransformElement(std::move(element));
        return;
    }
    OverlayPath box{outline, 2.0f, {}, 0.0f};
    box.stroke(IndicatorColor());
}

void DrawWallSelection(Objex* wall)
{
    const DocState* settings = CurrentDocState();
    QPainter* painter = PlanPainter();
    if (!settings || !wall || wall->type != kWallObj || !painter)
        return;
    const float h = ConvertWorldToScreen(wall->penWidth, settings, false) * 0.5f;
    auto band = [h, painter](const Poinz* s, const Poinz* e) {
        if (!s->selected || !e->selected)
            return;
        float length = 0.0f;
        const float theta = GetLineLengthAndAngle(s->position.x, s->position.z, e->position.x, e->position.z,
                                                  &length);
        auto off = [h](const Poinz* p, float angle) {
            float dx = 0.0f;
            float dz = 0.0f;
            GetPointFromLengthAndAngle(angle, h, &dx, &dz);
            return Vector3{p->position.x + dx, 0.0f, p->position.z + dz};
        };
        Vector3 c[4] = {off(s, theta + kRightAngle), off(e, theta + kRightAngle), off(e, theta - kRightAngle),
                        off(s, theta - kRightAngle)};
        ProjectPair(c[0], c[1]);
        ProjectPair(c[2], c[3]);
        QPainterPath quad;
        quad.moveTo(RoundViewCoordinate(c[0].x), RoundViewCoordinate(c[0].y));
        for (int i = 1; i < 4; ++i)
            quad.lineTo(RoundViewCoordinate(c[i].x), RoundViewCoordinate(c[i].y));
        quad.closeSubpath();
        painter->fillPath(quad, Qt::red);
    };
    Poinz* first = wall->firstPoint;
    Poinz* last = first;
    for (Poinz* s = first; s && s->next; s = s->next) {
        band(s, s->next);
        last = s->next;
    }
    if (wall->closed && first && last != first)
        band(last, first);
}
