#include "engine/plan/detail_objects.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/splines.h"
#include "engine/model/transform_previews.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/hatch_patterns.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"

#include <QPainter>

int16_t gPolyPtCount = 0;
uint8_t gPolyHappening = 0;

namespace {
constexpr int16_t kSolidPenStyle = 6;
constexpr int32_t kTranslateFlag = 0x10;
constexpr int32_t kScaleFlag = 0x20;
constexpr int32_t kShearFlag = 0x40;
constexpr int32_t kRotateFlag = 0x80;

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Vertices are every point except the curve handles (kinds 2 and 4).
bool IsVertex(const Poinz* p) { return p->kind != 2 && p->kind != 4; }

// Where the segments of the shape go: the caller's path, or the overlay's
// transform element during a transform preview.
class SegmentTarget {
public:
    explicit SegmentTarget(QPainterPath* path) : path_(path)
    {
        if (gTransformationDrawing) {
            QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
            element_ = engine ? engine->activeTransformElement() : nullptr;
        }
    }
    bool valid() const { return gTransformationDrawing ? element_ != nullptr : path_ != nullptr; }

    // Adds a line between two projected points, starting the path when empty.
    void Line(float x1, float y1, float x2, float y2)
    {
        const QPointF from = Rounded(x1, y1);
        const QPointF to = Rounded(x2, y2);
        if (gPolyPtCount == 0) {
            MoveTo(from);
            ++gPolyPtCount;
        }
        LineTo(to);
        ++gPolyPtCount;
    }

private:
    QPointF Rounded(float x, float y) const
    {
        const bool scaled = gPrinting && !gTransformationDrawing;
        return QPointF(RoundDimensionCoordinate(scaled ? x * gHPrintScale : x),
                       RoundDimensionCoordinate(scaled ? y * gVPrintScale : y));
    }
    void MoveTo(const QPointF& p)
    {
        if (element_)
            element_->moveToPoint(p);
        else
            path_->moveTo(p);
    }
    void LineTo(const QPointF& p)
    {
        if (element_)
            element_->lineToPoint(p);
        else
            path_->lineTo(p);
    }

    QPainterPath* path_ = nullptr;
    QDVDynamicTransformElement* element_ = nullptr;
};

void ProjectPair(Vector3 a, Vector3 b, float* x1, float* y1, float* x2, float* y2)
{
    ConvertToIso(&a.x, &a.y, &a.z, &b.x, &b.y, &b.z, gPerspective);
    *x1 = a.x;
    *y1 = a.y;
    *x2 = b.x;
    *y2 = b.y;
}

}  // namespace

void ForEachDetailSegmentPiece(const Poinz& a, const Poinz& b, int16_t resolution,
                               const std::function<void(const Vector3&, const Vector3&)>& piece)
{
    if (IsZero(a.outTangent) && IsZero(b.inTangent)) {
        piece(a.position, b.position);
        return;
    }
    float cx[4];
    float cy[4];
    float cz[4];
    SetupSpline(a.position.x, a.outTangent.x, b.position.x, b.inTangent.x, &cx[0], &cx[1], &cx[2], &cx[3]);
    SetupSpline(a.position.y, a.outTangent.y, b.position.y, b.inTangent.y, &cy[0], &cy[1], &cy[2], &cy[3]);
    SetupSpline(a.position.z, a.outTangent.z, b.position.z, b.inTangent.z, &cz[0], &cz[1], &cz[2], &cz[3]);
    const float step = DetailCurveStep(resolution);
    Vector3 previous = a.position;
    for (int i = 1;; ++i) {
        const float t = static_cast<float>(i) * step;
        if (t > 1.01f)
            break;
        const float t2 = t * t;
        const float t3 = t2 * t;
        const Vector3 current{GetSplineCoord(cx[0], cx[1], cx[2], cx[3], t, t2, t3),
                              GetSplineCoord(cy[0], cy[1], cy[2], cy[3], t, t2, t3),
                              GetSplineCoord(cz[0], cz[1], cz[2], cz[3], t, t2, t3)};
        piece(previous, current);
        previous = current;
    }
}

float DetailCurveStep(int16_t resolution)
{
    const int32_t z = ZoomL(resolution);
    if (z < 8)
        return 0.125f;
    if (z > 20)
        return 0.05f;
    return 1.0f / static_cast<float>(z);
}

void HostApplePortDrawDetailObjectSegment(Objex* object, const Poinz* point, const Poinz* next, int32_t flags,
                                          const TransformPreview* transform, QPainterPath* path)
{
    const DocState* settings = CurrentDocState();
    if (!object || !point || !next || !settings)
        return;
    SegmentTarget target(path);
    if (!target.valid())
        return;
    Poinz a = *point;
    Poinz b = *next;
    if (transform) {
        const bool turns = object->type != 200 && object->type != 201;
        for (Poinz* p : {&a, &b}) {
            if (flags & kTranslateFlag)
                TranslatePoint(p, flags, transform);
            else if (flags & kScaleFlag)
                ScalePoint(p, flags, transform);
            else if ((flags & kShearFlag) && turns)
                ShearPoint(p, flags, transform);
            else if ((flags & kRotateFlag) && turns)
                RotatePoint(p, flags, transform);
        }
    }
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    ForEachDetailSegmentPiece(a, b, settings->splineSteps, [&](const Vector3& from, const Vector3& to) {
        ProjectPair(from, to, &x1, &y1, &x2, &y2);
        target.Line(x1, y1, x2, y2);
    });
}

constinit Replaceable<void(Objex*, const Poinz*, const Poinz*, int32_t, const TransformPreview*,
    QPainterPath*)> ApplePortDrawDetailObjectSegment(&HostApplePortDrawDetailObjectSegment);

void HostApplePortDrawDetailObject(Objex* object, int32_t flags, const TransformPreview* transform)
{
    if (!object || !CurrentDocState())
        return;
    int16_t width = GetLineWeight(object, 1);
    if (transform && width == 0)
        width = 1;
    DrawDetailObjectWithWidth(object, flags, transform, width);
}

void DrawDetailObjectWithWidth(Objex* object, int32_t flags, const TransformPreview* transform, int16_t width)
{
    DocState* settings = CurrentDocState();
    if (!object || !settings || !CanObjectBeDrawn(object, flags) || object->type == 301 || object->type == 302)
        return;
    const bool dashed = object->penStyle != kSolidPenStyle;
    if (dashed)
        LoadStyle(object->penStyle, &gStyleState, static_cast<float>(width));
    const bool filled = object->fillPattern > 0 && !transform && object->closed;
    gPolyHappening = filled ? 1 : 0;

    auto* path = new QPainterPath;
    const Poinz* firstVertex = nullptr;
    const Poinz* previous = nullptr;
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        if (!IsVertex(p))
            continue;
        if (previous)
            ApplePortDrawDetailObjectSegment(object, previous, p, flags, transform, path);
        else
            firstVertex = p;
        previous = p;
    }
    if (object->closed && previous && firstVertex && previous != firstVertex)
        ApplePortDrawDetailObjectSegment(object, previous, firstVertex, flags, transform, path);

    if (filled) {
        DisposeObjectPath(object);
        object->pathObject = path;
        path->closeSubpath();
        Base2DView* view = MainWindowDocumentView();
        if (view) {
            // The drawing base strokes with the record's dashes when the style has them.
            const RGBColor foreground = settings->clearViewColor;
            const RGBColor background = settings->planBackgroundColor;
            Base2DViewDrawDetailPatternObject(view, object, path, object->fillPattern, &foreground, &background,
                                              width);
        }
        gPolyHappening = 0;
    } else {
        if (!transform) {
            DisposeObjectPath(object);
            if (object->closed)
                path->closeSubpath();
            if (QPainter* painter = PlanPainter()) {
                QPen pen = PlanPen(PlanLineStyle::kSolid, PlanStrokeColor());
                pen.setWidthF(width);
                if (dashed)
                    ApplyStyleToPen(gStyleState, &pen);
                painter->setPen(pen);
                painter->setBrush(Qt::NoBrush);
                painter->drawPath(*path);
            }
        }
        delete path;
    }
    gPolyPtCount = 0;
}

constinit Replaceable<void(Objex*, int32_t,
    const TransformPreview*)> ApplePortDrawDetailObject(&HostApplePortDrawDetailObject);
