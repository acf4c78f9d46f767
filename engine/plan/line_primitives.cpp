#include "engine/plan/line_primitives.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/shell_services.h"
#include "engine/model/transform_previews.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"

#include <QRectF>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

AcclLinePoint* gAcclLineBuffer;
int32_t gAcclLinePointCount;
int32_t gAcclLinePointCap;

namespace {
void ResetLineBuffer()
{
    std::free(gAcclLineBuffer);
    gAcclLineBuffer = nullptr;
    gAcclLinePointCount = 0;
    gAcclLinePointCap = 0;
}

const bool sRegistered = [] {
    gAcclLineBuffer = nullptr;
    ResetLineBuffer();
    return RegisterGlobalsReset(&ResetLineBuffer);
}();

// The redraw's view while a ScopedPlanProjection lives.
const ViewProjection* sRedrawView = nullptr;

// The view to project with: the redraw's, or the one in force now.
const ViewProjection& PlanProjection(ViewProjection* now)
{
    if (sRedrawView)
        return *sRedrawView;
    *now = ViewProjection::Current();
    return *now;
}

// Drawing coordinates are 16-bit: segments are cut to this distance from the
// view origin before they reach the platform.
constexpr float kViewLimit = 30000.0f;

// Cuts the segment to the square of the view limit (Liang-Barsky); false when
// no part of it lies inside, or a coordinate is not a finite number.
bool ClipToViewRange(float* x1, float* y1, float* x2, float* y2)
{
    // Most segments lie inside and stay as they are (a NaN fails each test).
    if (std::fabs(*x1) <= kViewLimit && std::fabs(*y1) <= kViewLimit && std::fabs(*x2) <= kViewLimit &&
        std::fabs(*y2) <= kViewLimit)
        return true;
    for (float v : {*x1, *y1, *x2, *y2}) {
        if (!std::isfinite(v))
            return false;
    }
    const double dx = double(*x2) - *x1;
    const double dy = double(*y2) - *y1;
    double enter = 0.0;
    double leave = 1.0;
    // Each side: the distance inside it at the start, and its change along the segment.
    const double sides[4][2] = {{double(*x1) + kViewLimit, dx}, {kViewLimit - double(*x1), -dx},
                                {double(*y1) + kViewLimit, dy}, {kViewLimit - double(*y1), -dy}};
    for (const auto& [inside, change] : sides) {
        if (change == 0.0) {
            if (inside < 0.0)
                return false;
            continue;
        }
        const double t = -inside / change;
        if (change > 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return false;
    const float startX = *x1;
    const float startY = *y1;
    if (leave < 1.0) {
        *x2 = static_cast<float>(startX + leave * dx);
        *y2 = static_cast<float>(startY + leave * dy);
    }
    if (enter > 0.0) {
        *x1 = static_cast<float>(startX + enter * dx);
        *y1 = static_cast<float>(startY + enter * dy);
    }
    return true;
}

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

bool IsStaircase(const Objex* object, int32_t subtype)
{
    return object && object->type == kStaircaseObj && object->subtype == subtype;
}

// Segments of imported solids inside groups and of edgings are stroked in bulk.
bool IsBulkSegment(const Objex* object)
{
    if (object->type == kEdgingObj)
        return true;
    return object->type == kImportedSolidObj && object->parent && object->parent->type == kGroupObj;
}

PlanLineStyle LineStyleOf(const Objex* object, const Poinz* first)
{
    switch (object->type) {
    case kPropertyLineObj:
    case 113:
        return PlanLineStyle::kDash18;
    case kPathwayObj:
    case kEdgingObj:
    case kRailingObj:
    case kSprinklerObj:
    case kDormerObj:
        return PlanLineStyle::kDash3;
    case kFenceObj:
        return first && first->kind == 6 ? PlanLineStyle::kWideSolid : PlanLineStyle::kDash3;
    case kFloorCutoutObj:
        return object->subtype == 51 || object->subtype == 112 ? PlanLineStyle::kDash3 : PlanLineStyle::kSolid;
    case kDetailShapeObj:
        return object->subtype == 112 ? PlanLineStyle::kDash3 : PlanLineStyle::kSolid;
    case kPhotoObj:
        return PlanLineStyle::kWideSolid;
    default:
        return PlanLineStyle::kSolid;
    }
}

QLineF RoundedLine(float x1, float y1, float x2, float y2)
{
    return QLineF(RoundToShort(x1), RoundToShort(y1), RoundToShort(x2), RoundToShort(y2));
}

// The preview moves the copies, never the object's own points.
void TransformCopies(const Objex* object, Poinz* a, Poinz* b, int32_t flags, const TransformPreview* transform)
{
    if (!transform)
        return;
    const bool turnable = !object || (object->type != kOldTextObj && object->type != kDimensionLabelObj);
    if (flags & kDrawMove) {
        TranslatePoint(a, flags, transform);
        TranslatePoint(b, flags, transform);
    } else if (flags & kDrawScale) {
        ScalePoint(a, flags, transform);
        ScalePoint(b, flags, transform);
    } else if (turnable && (flags & kDrawShear)) {
        ShearPoint(a, flags, transform);
        ShearPoint(b, flags, transform);
    } else if (turnable && (flags & kDrawRotate)) {
        RotatePoint(a, flags, transform);
        RotatePoint(b, flags, transform);
    }
}

void StairArrowhead(Objex* object, Vector3 tail, Vector3 tip)
{
    ConvertToIso(&tip.x, &tip.y, &tip.z, &tail.x, &tail.y, &tail.z, gPerspective);
    DrawStairArrowhead(object, tip.x, tip.y, tail.x, tail.y);
}

// Draws the Hermite curve from a's position and out-tangent to b's position
// and in-tangent in steps of dt; answers the last two curve points.
void DrawCurve(Objex* object, const Poinz& a, const Poinz& b, float dt, const Poinz* first, const Poinz* second,
               Vector3* beforeLast, Vector3* last)
{
    Vector3 previous{};
    Vector3 current{};
    bool started = false;
    for (double t = 0.0; t <= 1.01; t += dt) {
        Vector3 point;
        GetSplineCoordinate(&a, &b, static_cast<float>(t), &point.x, &point.y, &point.z);
        if (started)
            DrawLine(current.x, current.y, current.z, point.x, point.y, point.z, 0, object, first, second);
        previous = current;
        current = point;
        started = true;
    }
    *beforeLast = previous;
    *last = current;
}
}  // namespace

ScopedPlanProjection::ScopedPlanProjection() : view_(ViewProjection::Current()), saved_(sRedrawView)
{
    sRedrawView = &view_;
}

ScopedPlanProjection::~ScopedPlanProjection() { sRedrawView = saved_; }

// ---- the line buffer ----

bool AllocateAcclLineBuffer()
{
    FreeAcclLineBuffer();
    gAcclLineBuffer = static_cast<AcclLinePoint*>(std::malloc(sizeof(AcclLinePoint) * kAcclLineBufferStep));
    if (!gAcclLineBuffer)
        return false;
    gAcclLinePointCap = kAcclLineBufferStep;
    return true;
}

void FreeAcclLineBuffer() { ResetLineBuffer(); }

bool ApplePortAcceleratedDrawLine(float x1, float y1, float x2, float y2)
{
    if (!gAcclLineBuffer)
        return false;
    if (static_cast<uint32_t>(gAcclLinePointCount) + 2u > static_cast<uint32_t>(gAcclLinePointCap)) {
        if (gAcclLinePointCap > std::numeric_limits<int32_t>::max() - kAcclLineBufferStep)
            return false;
        const int32_t capacity = gAcclLinePointCap + kAcclLineBufferStep;
        void* grown = std::realloc(gAcclLineBuffer, sizeof(AcclLinePoint) * static_cast<size_t>(capacity));
        if (!grown)
            return false;
        gAcclLineBuffer = static_cast<AcclLinePoint*>(grown);
        gAcclLinePointCap = capacity;
    }
    gAcclLineBuffer[gAcclLinePointCount] = {x1, y1};
    gAcclLineBuffer[gAcclLinePointCount + 1] = {x2, y2};
    gAcclLinePointCount += 2;
    return true;
}

// ---- lines ----

int16_t RoundViewCoordinate(float value)
{
    return RoundToShort(value);
}

void HostDrawLine(float x1, float y1, float z1, float x2, float y2, float z2, uint8_t zoom, Objex* object,
                  const Poinz* first, const Poinz*)
{
    ViewProjection now;
    const ViewProjection& view = PlanProjection(&now);
    if (zoom && !gPrinting && view.zoomed) {
        x1 *= view.zoom;
        y1 *= view.zoom;
        z1 *= view.zoom;
        x2 *= view.zoom;
        y2 *= view.zoom;
        z2 *= view.zoom;
    }
    view.Project(&x1, &y1, &z1, gPerspective != 0);
    view.Project(&x2, &y2, &z2, gPerspective != 0);
    if (gPrinting) {
        x1 *= gHPrintScale;
        x2 *= gHPrintScale;
        y1 *= gVPrintScale;
        y2 *= gVPrintScale;
    }
    if (!ClipToViewRange(&x1, &y1, &x2, &y2))
        return;

    if (gDynamicDrawing) {
        if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine()) {
            const QLineF line = RoundedLine(x1, y1, x2, y2);
            engine->appendLineToActivePathWithStartPoint(line.p1(), line.p2());
        }
        return;
    }
    if (gTransformationDrawing) {
        QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
        if (QDVDynamicTransformElement* element = engine ? engine->activeTransformElement() : nullptr) {
            const QLineF line = RoundedLine(x1, y1, x2, y2);
            element->appendPathWithLineFromPoint(line.p1(), line.p2());
        }
        return;
    }
    if (!object)
        return;
    // A segment the buffer cannot take is stroked at once rather than lost.
    if (IsBulkSegment(object) && ApplePortAcceleratedDrawLine(x1, y1, x2, y2))
        return;
    StrokePlanLine(RoundedLine(x1, y1, x2, y2), LineStyleOf(object, first));
}

void DrawObjectSegment(Objex* object, const Poinz* first, const Poinz* second, int32_t flags,
                       const TransformPreview* transform)
{
    const DocState* settings = CurrentDocState();
    if (!first || !second || !settings)
        return;
    // A preview draws moved copies; without one the points are only read.
    Poinz copies[2];
    const Poinz* a = first;
    const Poinz* b = second;
    if (transform) {
        copies[0] = *first;
        copies[1] = *second;
        TransformCopies(object, &copies[0], &copies[1], flags, transform);
        a = &copies[0];
        b = &copies[1];
    }

    // A fence gate is drawn solid in its own colour; the rest of the fence
    // keeps the colour it had.
    const bool gate = object && object->type == kFenceObj && first->kind == 6;
    const QColor fenceColor = gate ? PlanStrokeColor() : QColor();
    if (gate) {
        SetPlanStrokeColor((flags & kDrawPreviewColor) ? QColor(Qt::black)
                                                       : PlanColorFromRGB(settings->clearViewColor));
    }

    if (IsZero(a->outTangent) && IsZero(b->inTangent)) {
        DrawLine(a->position.x, a->position.y, a->position.z, b->position.x, b->position.y, b->position.z, 0, object,
                 first, second);
        if (IsStaircase(object, 800))
            StairArrowhead(object, a->position, b->position);
    } else {
        int steps = settings->splineSteps;
        if (gRealTimeDraw) {
            steps = static_cast<int>(std::floor(steps * 0.5));
            if (steps < 1)
                steps = 1;
        }
        // Never fewer than 8 lines nor more than 20 per segment, whatever the zoom.
        const float z = static_cast<float>(ZoomL(steps));
        float dt = 1.0f / z;
        if (z < 8.0f)
            dt = 0.125f;
        else if (z > 20.0f)
            dt = 0.05f;
        Vector3 beforeLast;
        Vector3 last;
        DrawCurve(object, *a, *b, dt, first, second, &beforeLast, &last);
        if (IsStaircase(object, 801))
            StairArrowhead(object, beforeLast, last);
    }

    if (gate)
        SetPlanStrokeColor(fenceColor);
}

namespace {
// Whether DrawObjectSegment's straight segments of the object would each go
// through HostDrawLine to the painter in one style: the host's DrawLine, no
// preview, no overlay, no gate or staircase arrow, no bulk buffer.
bool StraightSegmentsGoToPainter(const Objex* object, const TransformPreview* transform)
{
    return object && !transform && !DrawLine.IsReplaced() && !gDynamicDrawing && !gTransformationDrawing &&
           object->type != kFenceObj && object->type != kStaircaseObj && !IsBulkSegment(object) &&
           CurrentDocState();
}

// One end of a segment as HostDrawLine takes it to the view, and rounded when
// it lies inside the view range.
struct ViewEnd {
    float x;
    float y;
    bool inside;
    int16_t roundX;
    int16_t roundY;
};

// RoundToShort of a value within the view range, where it never clamps.
int16_t RoundInsideViewRange(float value)
{
    return static_cast<int16_t>(static_cast<int32_t>(static_cast<double>(value) + 0.5));
}

ViewEnd ProjectEnd(const ViewProjection& view, const Vector3& position, bool perspective)
{
    float x = position.x, y = position.y, z = position.z;
    view.Project(&x, &y, &z, perspective);
    if (gPrinting) {
        x *= gHPrintScale;
        y *= gVPrintScale;
    }
    ViewEnd end{x, y, std::fabs(x) <= kViewLimit && std::fabs(y) <= kViewLimit, 0, 0};
    if (end.inside) {
        end.roundX = RoundInsideViewRange(x);
        end.roundY = RoundInsideViewRange(y);
    }
    return end;
}

// Straight strokes of one object waiting to go to the painter together.
class StrokeRun {
public:
    explicit StrokeRun(PlanLineStyle style) : style_(style) {}
    ~StrokeRun() { Flush(); }
    StrokeRun(const StrokeRun&) = delete;
    StrokeRun& operator=(const StrokeRun&) = delete;

    // HostDrawLine's stroke of a straight segment between two projected ends.
    void Add(const ViewEnd& a, const ViewEnd& b)
    {
        if (a.inside && b.inside) {
            Push(QLineF(a.roundX, a.roundY, b.roundX, b.roundY));
            return;
        }
        float x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
        if (ClipToViewRange(&x1, &y1, &x2, &y2))
            Push(RoundedLine(x1, y1, x2, y2));
    }
    // Before anything else strokes.
    void Flush()
    {
        StrokePlanLines(Lines(), count_, style_);
        count_ = 0;
    }

private:
    void Push(const QLineF& line)
    {
        if (count_ == kRoom)
            Flush();
        new (&storage_[count_++ * sizeof(QLineF)]) QLineF(line);
    }
    const QLineF* Lines() const { return std::launder(reinterpret_cast<const QLineF*>(storage_)); }
    static constexpr size_t kRoom = 32;
    // Room for the lines, left unset until each is made.
    alignas(QLineF) unsigned char storage_[kRoom * sizeof(QLineF)];
    size_t count_ = 0;
    PlanLineStyle style_;
};
}  // namespace

void DrawObjectPointRun(Objex* object, int32_t skipped, bool close, int32_t flags, const TransformPreview* transform)
{
    Poinz* first = object ? object->firstPoint : nullptr;
    if (!first)
        return;
    if (!StraightSegmentsGoToPainter(object, transform)) {
        int32_t index = 1;
        Poinz* point = first;
        for (; point->next; point = point->next, ++index) {
            if (index != skipped)
                DrawObjectSegment(object, point, point->next, flags, transform);
        }
        if (close)
            DrawObjectSegment(object, point, first, flags, transform);
        return;
    }
    // Each point is projected once for the two segments that share it.
    ViewProjection now;
    const ViewProjection& view = PlanProjection(&now);
    const bool perspective = gPerspective != 0;
    StrokeRun run(LineStyleOf(object, first));
    auto segment = [&](const Poinz* a, const ViewEnd& aEnd, const Poinz* b, const ViewEnd& bEnd) {
        if (IsZero(a->outTangent) && IsZero(b->inTangent)) {
            run.Add(aEnd, bEnd);
        } else {
            run.Flush();
            DrawObjectSegment(object, a, b, flags, transform);
        }
    };
    const ViewEnd firstEnd = ProjectEnd(view, first->position, perspective);
    ViewEnd end = firstEnd;
    int32_t index = 1;
    Poinz* point = first;
    for (; point->next; point = point->next, ++index) {
        const ViewEnd next = ProjectEnd(view, point->next->position, perspective);
        if (index != skipped)
            segment(point, end, point->next, next);
        end = next;
    }
    if (close)
        segment(point, end, first, firstEnd);
}

#if defined(__SSE2__)
namespace {
// The most points of a run that is projected into the stack whole.
constexpr size_t kShortRun = 16;

// StrokePlanPointRun of a run of at most kShortRun points, in a view without
// perspective, whose points all project inside the view range (the common
// case), four points at a time: each lane takes the steps of ProjectEnd in
// their order, so every end rounds as it does there. The box of the ends is
// tested against the update rectangle for all the segments: when they all go
// to the painter they are written straight among the waiting ones. False,
// nothing stroked, when an end lies outside the view range or is not a number.
bool StrokeShortRunInsideViewRange(const ViewProjection& view, const Vector3* positions, size_t count, bool close,
                                   PlanLineStyle style)
{
    const __m128 zoom = _mm_set1_ps(view.zoom);
    const __m128 offsetX = _mm_set1_ps(view.offsetX);
    const __m128 offsetY = _mm_set1_ps(view.offsetY);
    const __m128 offsetZ = _mm_set1_ps(view.offsetZ);
    const __m128 cosA = _mm_set1_ps(view.cosA), sinA = _mm_set1_ps(view.sinA);
    const __m128 cosB = _mm_set1_ps(view.cosB), sinB = _mm_set1_ps(view.sinB);
    const bool printing = gPrinting != 0;
    const __m128 printX = _mm_set1_ps(gHPrintScale), printY = _mm_set1_ps(gVPrintScale);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 limit = _mm_set1_ps(kViewLimit);
    const __m128d half = _mm_set1_pd(0.5);
    // Each end rounded, as (x, y), and the lanes past the last; the copy of
    // the first end follows the last.
    __m128d ends[kShortRun + 4];
    __m128d low = _mm_set1_pd(0.0), high = low;
    for (size_t first = 0; first < count; first += 4) {
        // Lanes past the last point repeat it.
        const Vector3& a = positions[first];
        const Vector3& b = positions[std::min(first + 1, count - 1)];
        const Vector3& c = positions[std::min(first + 2, count - 1)];
        const Vector3& d = positions[std::min(first + 3, count - 1)];
        __m128 px = _mm_setr_ps(a.x, b.x, c.x, d.x);
        __m128 py = _mm_setr_ps(a.y, b.y, c.y, d.y);
        __m128 pz = _mm_setr_ps(a.z, b.z, c.z, d.z);
        if (view.zoomed) {
            px = _mm_mul_ps(px, zoom);
            py = _mm_mul_ps(py, zoom);
            pz = _mm_mul_ps(pz, zoom);
        }
        px = _mm_sub_ps(px, offsetX);
        py = _mm_sub_ps(py, offsetY);
        pz = _mm_sub_ps(pz, offsetZ);
        __m128 x = _mm_sub_ps(_mm_mul_ps(px, cosB), _mm_mul_ps(pz, sinB));
        const __m128 w = _mm_add_ps(_mm_mul_ps(px, sinB), _mm_mul_ps(pz, cosB));
        __m128 y = _mm_add_ps(_mm_mul_ps(py, cosA), _mm_mul_ps(w, sinA));
        if (printing) {
            x = _mm_mul_ps(x, printX);
            y = _mm_mul_ps(y, printY);
        }
        const __m128 inside =
            _mm_and_ps(_mm_cmple_ps(_mm_and_ps(x, magnitude), limit), _mm_cmple_ps(_mm_and_ps(y, magnitude), limit));
        if (_mm_movemask_ps(inside) != 0xf)
            return false;
        // RoundInsideViewRange of each: to double, + 0.5, truncated.
        const auto rounded = [&](__m128 v) {
            return _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(v), half)));
        };
        const __m128d x01 = rounded(x), y01 = rounded(y);
        const __m128d x23 = rounded(_mm_movehl_ps(x, x)), y23 = rounded(_mm_movehl_ps(y, y));
        ends[first] = _mm_unpacklo_pd(x01, y01);
        ends[first + 1] = _mm_unpackhi_pd(x01, y01);
        ends[first + 2] = _mm_unpacklo_pd(x23, y23);
        ends[first + 3] = _mm_unpackhi_pd(x23, y23);
        // The lanes past the last end repeat it: they leave the box as it is.
        const __m128d lanesLow = _mm_min_pd(_mm_min_pd(ends[first], ends[first + 1]),
                                            _mm_min_pd(ends[first + 2], ends[first + 3]));
        const __m128d lanesHigh = _mm_max_pd(_mm_max_pd(ends[first], ends[first + 1]),
                                             _mm_max_pd(ends[first + 2], ends[first + 3]));
        low = first == 0 ? lanesLow : _mm_min_pd(low, lanesLow);
        high = first == 0 ? lanesHigh : _mm_max_pd(high, lanesHigh);
    }
    ends[count] = ends[0];
    alignas(16) double corners[4];
    _mm_store_pd(&corners[0], low);
    _mm_store_pd(&corners[2], high);
    const PlanLineBox box{corners[0], corners[1], corners[2], corners[3]};
    const size_t lineCount = count - 1 + (close ? 1 : 0);
    static_assert(sizeof(QLineF) == 4 * sizeof(double), "a line is x1, y1, x2, y2");
    const auto write = [&](QLineF* lines) {
        for (size_t i = 0; i < lineCount; ++i) {
            auto* line = reinterpret_cast<double*>(&lines[i]);
            _mm_storeu_pd(line, ends[i]);
            _mm_storeu_pd(line + 2, ends[i + 1]);
        }
    };
    if (QLineF* room = PlanLinesRoomInBox(lineCount, box, style)) {
        write(room);
        return true;
    }
    QLineF lines[kShortRun];
    write(lines);
    StrokePlanLinesInBox(lines, lineCount, box, style);
    return true;
}
}  // namespace
#endif

void StrokePlanPointRun(const Vector3* positions, size_t count, bool close, PlanLineStyle style)
{
    if (count == 0)
        return;
    const bool perspective = gPerspective != 0;
#if defined(__SSE2__)
    if (sRedrawView && count <= kShortRun && !perspective && !sRedrawView->viewScaled &&
        StrokeShortRunInsideViewRange(*sRedrawView, positions, count, close, style))
        return;
#endif
    ViewProjection now;
    const ViewProjection& view = PlanProjection(&now);
    StrokeRun run(style);
    const ViewEnd firstEnd = ProjectEnd(view, positions[0], perspective);
    ViewEnd end = firstEnd;
    for (size_t i = 1; i < count; ++i) {
        const ViewEnd next = ProjectEnd(view, positions[i], perspective);
        run.Add(end, next);
        end = next;
    }
    if (close)
        run.Add(end, firstEnd);
}

void DrawLinkSegment(Objex* object, const Poinz* first, const Poinz* second, int32_t flags,
                     const TransformPreview* transform)
{
    if (!first || !second)
        return;
    Poinz a = *first;
    Poinz b = *second;
    TransformCopies(object, &a, &b, flags, transform);

    if (IsZero(a.extraVector) && IsZero(b.extraVector)) {
        DrawLine(a.position.x, a.position.y, a.position.z, b.position.x, b.position.y, b.position.z, 0, object,
                 first, second);
        return;
    }
    const DocState* settings = CurrentDocState();
    int steps = settings ? settings->splineSteps : 10;
    if (gRealTimeDraw)
        steps = static_cast<int>(std::floor(steps * 0.5));
    // A resolution below one step draws the link as one straight piece.
    const float dt = steps < 1 ? 1.0f : 1.0f / static_cast<float>(steps);
    // The link's tangents are the points' extra vectors at both of its ends.
    a.outTangent = a.extraVector;
    b.inTangent = b.extraVector;
    Vector3 beforeLast;
    Vector3 last;
    DrawCurve(object, a, b, dt, first, second, &beforeLast, &last);
}

namespace {
// The part of DrawnAsSolidSegments that depends on the object alone.
bool ObjectDrawnAsSolidSegments(const Objex* object)
{
    if (!object || object->type == kFenceObj || object->type == kStaircaseObj || IsBulkSegment(object) ||
        !object->firstPoint)
        return false;
    const PlanLineStyle style = LineStyleOf(object, object->firstPoint);
    return style == PlanLineStyle::kSolid || style == PlanLineStyle::kWideSolid;
}

// Whether the object's outline is drawn as solid straight strokes between its
// points and nothing else, so that a box around them bounds what it draws.
bool DrawnAsSolidSegments(const Objex* object, const TransformPreview* transform)
{
    return !transform && !gPrinting && !gPerspective && !gDynamicDrawing && !gTransformationDrawing &&
           ObjectDrawnAsSolidSegments(object);
}

// A box that the model keeps, grown to hold every drawn piece of what it
// bounds: false when it says nothing. A box that does not hold the drawing's
// first point was not kept up to date, nor was a zero-filled one ever
// measured. The box samples curves: grown a little, it holds every drawn
// piece of them too.
bool GrownKeptBox(const Float3DRect& box, const Vector3& first, Vector3* grownLow, Vector3* grownHigh)
{
    const Vector3 low{box.floatLeft, box.floatTop, box.floatBack};
    const Vector3 high{box.floatRight, box.floatBottom, box.floatFront};
    const bool unmeasured = low.x == 0.0f && low.y == 0.0f && low.z == 0.0f && high.x == 0.0f && high.y == 0.0f &&
                            high.z == 0.0f;
    if (unmeasured || !(low.x <= first.x && first.x <= high.x && low.y <= first.y && first.y <= high.y &&
                        low.z <= first.z && first.z <= high.z))
        return false;
    const float grow = 1.0f + 0.05f * std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    *grownLow = Vector3{low.x - grow, low.y - grow, low.z - grow};
    *grownHigh = Vector3{high.x + grow, high.y + grow, high.z + grow};
    return true;
}

bool KeptBoxMissesUpdateRect(const Float3DRect& box, const Vector3& first)
{
    Vector3 low, high;
    return GrownKeptBox(box, first, &low, &high) && BoxMissesUpdateRect(low, high);
}

// The wall's built figure when its box may stand for the figure's drawing.
const Objex* FigureBoundedByWallBox(const Objex* wall)
{
    // The wall's box is that of its built figure.
    const Objex* figure =
        wall && wall->type == kWallObj ? FirstBuilt3DPiece(wall) : nullptr;
    return figure && !figure->firstChild && ObjectDrawnAsSolidSegments(figure) ? figure : nullptr;
}

// The view range of a model box grown by `grow` view units on every side;
// false when it is not finite.
bool ProjectedBox(const Vector3& low, const Vector3& high, float grow, QRectF* range)
{
    const float lowCorner[3] = {low.x, low.y, low.z};
    const float highCorner[3] = {high.x, high.y, high.z};
    float left, top, right, bottom;
    ViewProjection now;
    PlanProjection(&now).ProjectBoxRange(lowCorner, highCorner, &left, &top, &right, &bottom);
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom))
        return false;
    *range = QRectF(QPointF(left - grow, top - grow), QPointF(right + grow, bottom + grow));
    return true;
}
}  // namespace

// Whether a model box, projected, misses the update rectangle. The view is
// linear here: the box's projection bounds every projected segment inside it,
// and clipping to the view range only shortens them.
bool BoxMissesUpdateRect(const Vector3& low, const Vector3& high)
{
    QRectF range;
    // Whole view units: a drawn end moves by up to one unit.
    return ProjectedBox(low, high, 1.0f, &range) && MissesPlanUpdateRect(range);
}

bool BoxInsideUpdateRect(const Vector3& low, const Vector3& high)
{
    QRectF range;
    return ProjectedBox(low, high, 0.0f, &range) && InsidePlanUpdateRect(range);
}

bool OutlineKeptBox(const Objex* object, Vector3* low, Vector3* high)
{
    return object && object->firstPoint && GrownKeptBox(object->bounds3D, object->firstPoint->position, low, high);
}

bool OutlineMissesUpdateRect(const Objex* object, const TransformPreview* transform)
{
    return DrawnAsSolidSegments(object, transform) &&
           KeptBoxMissesUpdateRect(object->bounds3D, object->firstPoint->position);
}

bool BoxesMayStandForDrawing()
{
    return !gPrinting && !gPerspective && !gDynamicDrawing && !gTransformationDrawing && !gTempFilletObject;
}

bool BuiltWallBox(const Objex* wall, Vector3* low, Vector3* high)
{
    // A wall that owes its pieces will have a solid figure of straight solid
    // strokes, its box finite and the wall's: any point of it, the box's low
    // corner too, answers as the figure's first point would.
    if (wall && wall->type == kWallObj && wall->piecesPending) {
        const Float3DRect& box = wall->bounds3D;
        return GrownKeptBox(box, Vector3{box.floatLeft, box.floatTop, box.floatBack}, low, high);
    }
    const Objex* figure = FigureBoundedByWallBox(wall);
    return figure && GrownKeptBox(wall->bounds3D, figure->firstPoint->position, low, high);
}

bool BuiltWallMissesUpdateRect(const Objex* wall)
{
    // A figure drawn as the fillet's stand-in lies elsewhere.
    Vector3 low, high;
    return BoxesMayStandForDrawing() && BuiltWallBox(wall, &low, &high) && BoxMissesUpdateRect(low, high);
}

void Draw2DLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t zoom)
{
    QLineF line(x1, y1, x2, y2);
    if (zoom) {
        auto zoomed = [](int16_t v) { return std::clamp<int32_t>(ZoomL(v), -32768, 32767); };
        line = QLineF(zoomed(x1), zoomed(y1), zoomed(x2), zoomed(y2));
    }
    if (gDynamicDrawing) {
        if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine())
            engine->appendLineToActivePathWithStartPoint(line.p1(), line.p2());
        return;
    }
    StrokePlanLine(line, PlanLineStyle::kSolid);
}

void DrawPageBreaks() {}
void DrawMoveTo() {}
constinit Replaceable<void(float, float, float, float, float, float, uint8_t, Objex*, const Poinz*, const Poinz*)>
    DrawLine(&HostDrawLine);

void DrawLineTo() {}
void AdjustPtList() {}
void DrawCrosshair() {}
