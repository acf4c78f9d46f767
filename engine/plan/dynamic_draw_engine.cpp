/*
 * Collects what a tracker wants shown during a drag and strokes it into the current plan painter.
 * Shapes gather on two paths with their own attributes, while labels and transform previews sit in
 * lists that the engine owns. A tracker's stage begins by emptying the overlay, then adds shapes,
 * and the view's redraw calls strokeAllPaths, which changes nothing in the engine. Emptying drops
 * shapes and elements but leaves widths, dashes and colours, so these need their own reset between
 * trackers. The tracker functions at the end do nothing to the overlay when there is no current
 * engine.
 */
#include "engine/plan/dynamic_draw_engine.h"

#include "engine/model/document.h"
#include "engine/plan/hatch_patterns.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

// Both are constant-initialized, so the host's versions are in place before any start-up code runs
// and cannot overwrite a replacement installed by it.
constinit Replaceable<bool()> DynamicDrawEngineKeepsFillColors(&HostDynamicDrawEngineKeepsFillColors);
constinit Replaceable<float(const Objex*)> TransformPreviewShapeLineWidth(&HostTransformPreviewShapeLineWidth);

namespace {
constexpr float kRightAngle = 1.5707964f;

// A colour component as the platform takes it: 0 to 1, 0 for what is not a number.
float Component(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Clamping comes first because QColor::fromRgbF makes an invalid colour of an alpha outside 0 to
// 1; here 1.7 becomes 1 and -0.2 becomes 0.
QColor DeviceColor(float red, float green, float blue, float alpha)
{
    return QColor::fromRgbF(Component(red), Component(green), Component(blue), Component(alpha));
}

const QColor& OpaqueRed()
{
    static const QColor red = QColor::fromRgbF(1.0f, 0.0f, 0.0f, 1.0f);
    return red;
}

// Fills wind as the platform's paths do.
void FillWinding(QPainter* painter, const QPainterPath& path, const QColor& color)
{
    if (!painter)
        return;
    // The fill rule belongs to the path, so it is set on a copy. Qt's default odd-even rule would
    // leave holes where subpaths overlap.
    QPainterPath winding = path;
    winding.setFillRule(Qt::WindingFill);
    painter->fillPath(winding, color);
}

// A path holding only a move counts as having points here, whereas QPainterPath::isEmpty() answers
// true for it.
bool HasPoints(const QPainterPath& path) { return path.elementCount() > 0; }

QRectF BoundsOf(const QPainterPath& path) { return HasPoints(path) ? path.boundingRect() : QRectF(); }

// Rectangles with no area add nothing to a union.
void Unite(QRectF* total, const QRectF& rect)
{
    // The negated comparisons also turn away a NaN width or height, which a test for <= 0 would
    // let through.
    if (!(rect.width() > 0.0) || !(rect.height() > 0.0))
        return;
    *total = total->isNull() ? rect : total->united(rect);
}
}  // namespace

// ---- paths ----

void OverlayPath::setLineDash(const float* pattern, int32_t count, float phase)
{
    // The old dash goes before the arguments are checked, so a null pattern or a count of 0 or
    // less always ends as a solid line with phase 0.
    dash.clear();
    dashPhase = 0.0f;
    if (!pattern || count <= 0)
        return;
    // The lengths are copied, so the caller's array need not outlive the call.
    dash.assign(pattern, pattern + count);
    dashPhase = phase;
}

void OverlayPath::stroke(const QColor& color) const
{
    QPainter* painter = PlanPainter();
    if (!painter)
        return;
    QPen pen(color, lineWidth);
    // QPen starts with a square cap and a bevel join. The flat cap ends a line exactly at its end
    // point, and the miter join keeps corners sharp.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!dash.empty())
        ApplyDashesToPen(dash, dashPhase, &pen);
    // Set only what changed: the elements of a preview mostly share one pen.
    if (painter->pen() != pen)
        painter->setPen(pen);
    // drawPath also fills with the painter's brush, so a brush left by earlier drawing would flood
    // the outline. The pen and brush set here stay on the painter afterwards.
    if (painter->brush().style() != Qt::NoBrush)
        painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

// ---- transform elements ----

void QDVDynamicTransformElement::appendPathWithLineFromPoint(const QPointF& from, const QPointF& to)
{
    // The move starts a new subpath, so successive segments are not joined to each other.
    path_.path.moveTo(from);
    path_.path.lineTo(to);
}

void QDVDynamicTransformElement::setLineStyleForObject(const Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings)
        return;
    // A wall's width is converted from world to screen units, then rounded and zoomed. The dash is
    // not touched, so a new element stays solid.
    if (object->type == kWallObj) {
        const float thickness = ConvertWorldToScreen(object->penWidth, settings, false);
        path_.lineWidth = static_cast<float>(ZoomL(RoundViewCoordinate(thickness)));
        return;
    }
    // Only subtypes 1 to 7 of a detail shape are styled; any other object returns with width and
    // dash as they were.
    if (object->type != kDetailShapeObj || object->subtype < 1 || object->subtype > 7)
        return;
    path_.lineWidth = TransformPreviewShapeLineWidth(object);
    // Pen style 6 loads no dash. For the others LoadStyle works on the shared gStyleState, so its
    // lengths are copied out at once, at most six of them.
    if (object->penStyle != 6) {
        LoadStyle(object->penStyle, &gStyleState, object->penWidth);
        path_.setLineDash(gStyleState.lengths, std::min<int32_t>(gStyleState.count, 6), gStyleState.phase);
    }
}

void QDVDynamicTransformElement::drawDynamicTransformElement() const
{
    // One branch returns a colour by value, so the conditional makes a temporary in either case;
    // the const reference keeps it alive until the function ends.
    const QColor& color = drawUsingIndicatorColor_ ? IndicatorColor() : OpaqueRed();
    if (!fillPath_) {
        path_.stroke(color);
    } else {
        FillWinding(PlanPainter(), path_.path, color);
    }
}

float HostTransformPreviewShapeLineWidth(const Objex* shape)
{
    // The pen width is rounded to view units before zooming, and a null shape gives the thin width
    // of 1.
    return shape ? static_cast<float>(ZoomL(RoundViewCoordinate(shape->penWidth))) : 1.0f;
}

// ---- dimension labels ----

void QDVDynamicDimElement::initDynaimcDimElementTextRectStringFontInfo(const QRectF* textRect, const char* text,
                                                                     const LOGFONT* fontInfo)
{
    if (!textRect || !text || !*text || !fontInfo)
        return;
    textRect_ = *textRect;
    textFontInfo_ = *fontInfo;
    dimensionText_ = std::string(text);
}

void QDVDynamicDimElement::initDynamicDimElementTextRectStringFontInfoBackingPathPoints(const QRectF* textRect,
                                                                                     const char* text,
                                                                                     const LOGFONT* fontInfo,
                                                                                     const FloatPoint* points)
{
    // The checks of the call below are repeated so that text and backing change together or not at
    // all. Otherwise rejected text would still get a new backing shape. The points must number at
    // least four.
    if (!points || !textRect || !text || !*text || !fontInfo)
        return;
    initDynaimcDimElementTextRectStringFontInfo(textRect, text, fontInfo);
    QPainterPath shape;
    shape.moveTo(points[0].floatH, points[0].floatV);
    for (int i = 1; i < 4; ++i)
        shape.lineTo(points[i].floatH, points[i].floatV);
    // Closing adds the fourth side, from the last point back to the first.
    shape.closeSubpath();
    backingPath_ = std::move(shape);
}

QRectF QDVDynamicDimElement::backingPathBounds() const
{
    return backingPath_ ? BoundsOf(*backingPath_) : QRectF();
}

void QDVDynamicDimElement::drawDynamicDimElement(Base2DView* view) const
{
    // The backing goes first so that the text lies on top of it. It needs no view, so it is
    // painted even when the text cannot be.
    if (backingPath_)
        FillWinding(PlanPainter(), *backingPath_, Qt::white);
    if (!view || !dimensionText_)
        return;
    // Components of this colour type run to 65535, so this is full red.
    const RGBColor red{65535, 0, 0};
    view->drawTextInRectWithFontInfoTextColor(dimensionText_->c_str(), &textRect_, &textFontInfo_, &red);
}

// ---- the engine ----

QDVDynamicDrawEngine::QDVDynamicDrawEngine()
{
    for (PathState& state : paths_) {
        // The fill is set here because resetAttributes leaves it alone when the overlay keeps no
        // fill colours, and it would then stay an invalid QColor.
        state.fill = OpaqueRed();
        resetAttributes(state);
    }
}

// Every access by path number goes through this check: setters do nothing on null, and readers
// answer with a default.
QDVDynamicDrawEngine::PathState* QDVDynamicDrawEngine::pathState(int16_t path)
{
    return path == 0 || path == 1 ? &paths_[path] : nullptr;
}

const QDVDynamicDrawEngine::PathState* QDVDynamicDrawEngine::pathState(int16_t path) const
{
    return path == 0 || path == 1 ? &paths_[path] : nullptr;
}

// Storing only 0 or 1 keeps active() inside the two-element array, which it indexes without a
// check; 7, for instance, selects path 0.
void QDVDynamicDrawEngine::setActivePath(int16_t path) { activePathID_ = path == 1 ? 1 : 0; }

void QDVDynamicDrawEngine::setLineWidthForPathLineWidth(int16_t path, float width)
{
    if (PathState* state = pathState(path))
        state->shape.lineWidth = width;
}

void QDVDynamicDrawEngine::setLineDashCountPhaseForPath(const float* pattern, int32_t count, float phase,
                                                        int16_t path)
{
    if (PathState* state = pathState(path))
        state->shape.setLineDash(pattern, count, phase);
}

void QDVDynamicDrawEngine::setDeviceRedGreenBlueAlphaForPath(float red, float green, float blue, float alpha,
                                                             int16_t path)
{
    if (PathState* state = pathState(path))
        state->stroke = DeviceColor(red, green, blue, alpha);
}

void QDVDynamicDrawEngine::setFillDeviceRedGreenBlueAlphaForPath(float red, float green, float blue, float alpha,
                                                                 int16_t path)
{
    PathState* state = pathState(path);
    // The replaceable is asked at each call, so without fill colours the request is dropped and
    // the fill keeps its earlier value.
    if (state && DynamicDrawEngineKeepsFillColors())
        state->fill = DeviceColor(red, green, blue, alpha);
}

void QDVDynamicDrawEngine::setDrawMethodForPath(int16_t method, int16_t path)
{
    // Without fill colours method 2 is out of range, and like any refused number it leaves the
    // previous method in force.
    const int16_t last = DynamicDrawEngineKeepsFillColors() ? 2 : 1;
    PathState* state = pathState(path);
    if (state && method >= 0 && method <= last)
        state->drawMethod = method;
}

void QDVDynamicDrawEngine::resetAttributes(PathState& state)
{
    state.shape.lineWidth = 1.0f;
    // A null pattern is the way to ask for a solid line with phase 0.
    state.shape.setLineDash(nullptr, 0, 0.0f);
    state.stroke = OpaqueRed();
    if (DynamicDrawEngineKeepsFillColors())
        state.fill = OpaqueRed();
    state.drawMethod = 0;
}

void QDVDynamicDrawEngine::resetAttributesForAllPaths()
{
    for (PathState& state : paths_)
        resetAttributes(state);
}

void QDVDynamicDrawEngine::appendLineToActivePathWithStartPoint(const QPointF& start, const QPointF& end)
{
    QPainterPath& path = active().shape.path;
    path.moveTo(start);
    path.lineTo(end);
}

void QDVDynamicDrawEngine::closePath(int16_t path)
{
    if (PathState* state = pathState(path))
        state->shape.path.closeSubpath();
}

void QDVDynamicDrawEngine::appendArcToActivePathWithCenterRadiusStartAngleEndAngleClockwise(
    const QPointF& center, float radius, float startAngle, float endAngle, bool clockwise)
{
    // The angles run from the x axis toward y, which points down the view;
    // Qt's run toward -y, hence the signs.
    double sweep = std::fmod(static_cast<double>(endAngle) - startAngle, 360.0);
    // Gives the sweep the sign that the flag asks for. From 350 to 10 the difference is -340: with
    // clockwise set it stays, otherwise 360 is added and the sweep is 20.
    if (clockwise ? sweep > 0.0 : sweep < 0.0)
        sweep += clockwise ? -360.0 : 360.0;
    const QRectF box(center.x() - radius, center.y() - radius, 2.0 * radius, 2.0 * radius);
    QPainterPath& path = active().shape.path;
    // arcTo draws a line from the current position to the arc's start, and an empty path's
    // position is the origin. Moving to the start first avoids a stray line from there.
    if (!HasPoints(path))
        path.arcMoveTo(box, -startAngle);
    path.arcTo(box, -startAngle, -sweep);
}

QDVDynamicDimElement* QDVDynamicDrawEngine::addDynamicDimElement(std::unique_ptr<QDVDynamicDimElement> element)
{
    // Null is never stored, so the loops over the list use its elements unchecked.
    if (!element)
        return nullptr;
    dimElements_.push_back(std::move(element));
    // The pointer stays good while the list grows, since the vector moves only the owning
    // pointers, but it dangles once the elements are removed.
    return dimElements_.back().get();
}

QDVDynamicTransformElement* QDVDynamicDrawEngine::addDynamicTransformElement(
    std::unique_ptr<QDVDynamicTransformElement> element)
{
    if (!element)
        return nullptr;
    transformElements_.push_back(std::move(element));
    return transformElements_.back().get();
}

QDVDynamicTransformElement* QDVDynamicDrawEngine::activeTransformElement() const
{
    return transformElements_.empty() ? nullptr : transformElements_.back().get();
}

bool QDVDynamicDrawEngine::isPathEmpty(int16_t path) const
{
    const PathState* state = pathState(path);
    return !state || !HasPoints(state->shape.path);
}

bool QDVDynamicDrawEngine::areAllPathsEmpty() const
{
    if (!isPathEmpty(0) || !isPathEmpty(1))
        return false;
    // With no labels all_of answers true, so two empty paths are then enough.
    return std::all_of(dimElements_.begin(), dimElements_.end(),
                       [](const auto& label) { return label->isBackingPathEmpty(); });
}

QRectF QDVDynamicDrawEngine::boundsForPath(int16_t path) const
{
    const PathState* state = pathState(path);
    return state ? BoundsOf(state->shape.path) : QRectF();
}

QRectF QDVDynamicDrawEngine::boundsForAllPaths() const
{
    QRectF total;
    for (const PathState& state : paths_)
        Unite(&total, BoundsOf(state.shape.path));
    for (const auto& label : dimElements_)
        Unite(&total, label->backingPathBounds());
    return total;
}

void QDVDynamicDrawEngine::draw(const PathState& state)
{
    if (!HasPoints(state.shape.path))
        return;
    switch (state.drawMethod) {
    // Method 1 fills with the stroke colour, so a colour set through the fill setters shows only
    // under method 2.
    case 1: FillWinding(PlanPainter(), state.shape.path, state.stroke); break;
    case 2:
        FillWinding(PlanPainter(), state.shape.path, state.fill);
        state.shape.stroke(state.stroke);
        break;
    default: state.shape.stroke(state.stroke); break;
    }
}

void QDVDynamicDrawEngine::strokeAllPaths() const
{
    if (!PlanPainter())
        return;
    // What is drawn later covers what came before: path 1 lies over path 0, and elements within a
    // list stack in the order they were added.
    for (const PathState& state : paths_)
        draw(state);
    for (const auto& label : dimElements_)
        label->drawDynamicDimElement(textView_);
    for (const auto& element : transformElements_)
        element->drawDynamicTransformElement();
}

void QDVDynamicDrawEngine::removePointsFromAllPaths()
{
    removePointsFromPath(0);
    removePointsFromPath(1);
    // Destroys the elements, so pointers answered by the add calls or activeTransformElement must
    // not be used after this.
    dimElements_.clear();
    transformElements_.clear();
}

void QDVDynamicDrawEngine::removePointsFromPath(int16_t path)
{
    // Not QPainterPath::clear(), which leaves a first move at the origin.
    if (PathState* state = pathState(path))
        state->shape.path = QPainterPath();
}

// Points into the engine, so it shows later changes to the path and must not outlive the engine.
const OverlayPath* QDVDynamicDrawEngine::pathFor(int16_t path) const
{
    const PathState* state = pathState(path);
    return state ? &state->shape : nullptr;
}

// A path number other than 0 or 1 gives an invalid QColor, which tells it apart from a real
// colour.
QColor QDVDynamicDrawEngine::strokeColorForPath(int16_t path) const
{
    const PathState* state = pathState(path);
    return state ? state->stroke : QColor();
}

QColor QDVDynamicDrawEngine::fillColorForPath(int16_t path) const
{
    const PathState* state = pathState(path);
    return state ? state->fill : QColor();
}

int16_t QDVDynamicDrawEngine::drawMethodForPath(int16_t path) const
{
    const PathState* state = pathState(path);
    return state ? state->drawMethod : 0;
}

std::unique_ptr<QDVDynamicDrawEngine> NewDynamicDrawEngine() { return std::make_unique<QDVDynamicDrawEngine>(); }

// The palette is read at each call, so a changed highlight colour shows the next time something is
// drawn with it.
QColor IndicatorColor() { return QGuiApplication::palette().color(QPalette::Highlight); }

bool HostDynamicDrawEngineKeepsFillColors() { return true; }

// ---- the tracker's side ----

void BeginOverlayStage()
{
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine()) {
        // The number is reset separately because emptying the paths does not change which one is
        // active.
        engine->setActivePath(0);
        engine->removePointsFromAllPaths();
    }
}

std::optional<QRectF> EndOverlayWithoutResult()
{
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    if (!engine)
        return std::nullopt;
    std::optional<QRectF> dirty;
    // The bounds have to be taken before the overlay is emptied below, after which there is
    // nothing left to measure.
    if (!engine->areAllPathsEmpty())
        dirty = engine->boundsForAllPaths().adjusted(-1.0, -1.0, 1.0, 1.0);
    engine->removePointsFromAllPaths();
    return dirty;
}

void ResetOverlayAttributes()
{
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine())
        engine->resetAttributesForAllPaths();
}

// ---- the wall being drawn ----

void ProjectedWallBandCorners(float x1, float z1, float x2, float z2, float thickness, float corner[4][3])
{
    float length = 0.0f;
    // The angle is taken from both ends. The two directions are opposite, so plus a right angle at
    // the start and minus one at the end point to the same side.
    const float a = GetLineLengthAndAngle(x1, z1, x2, z2, &length);
    const float b = GetLineLengthAndAngle(x2, z2, x1, z1, &length);
    // Each corner lies half the thickness from the centre line: a band 10 thick from (0, 0) to
    // (100, 0) has two corners 5 to one side and two 5 to the other. Their order runs round the
    // outline without crossing it.
    const float h = thickness * 0.5f;
    const struct {
        float x, z, angle;
    } from[4] = {{x1, z1, a + kRightAngle}, {x2, z2, b - kRightAngle}, {x2, z2, b + kRightAngle},
                 {x1, z1, a - kRightAngle}};
    for (int i = 0; i < 4; ++i) {
        float dx = 0.0f;
        float dz = 0.0f;
        GetPointFromLengthAndAngle(from[i].angle, h, &dx, &dz);
        corner[i][0] = from[i].x + dx;
        corner[i][1] = 0.0f;
        corner[i][2] = from[i].z + dz;
    }
    // ConvertToIso takes two points and projects them in place, so the corners go in pairs, 0 with
    // 1 and 2 with 3.
    for (int i = 0; i < 4; i += 2) {
        ConvertToIso(&corner[i][0], &corner[i][1], &corner[i][2], &corner[i + 1][0], &corner[i + 1][1],
                     &corner[i + 1][2], gPerspective);
    }
}

void DrawWall(void*, float x1, float, float z1, float x2, float, float z2, float thickness, uint8_t side)
{
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    if (!CurrentDocState() || !engine)
        return;
    float corner[4][3];
    ProjectedWallBandCorners(x1, z1, x2, z2, thickness, corner);
    auto view = [&corner](int i) {
        return QPointF(RoundViewCoordinate(corner[i][0]), RoundViewCoordinate(corner[i][1]));
    };
    // The outline goes straight to the engine, whatever gDynamicDrawing says, and is added to what
    // the active path already holds. A tracker must therefore empty the overlay before each new
    // position.
    engine->activePathMoveToPoint(view(0));
    for (int i = 1; i < 4; ++i)
        engine->activePathLineToPoint(view(i));
    engine->closeActivePath();
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    // The dimension gets the centre line's ends in plan units, not the projected corners. The two
    // reserved variables only receive results that are not used here.
    DrawDimensionLine(x1, z1, x2, z2, x1, z1, x2, z2, side, 5.0f, 1, &reserved1, &reserved2, 0, 0, 5.0f, 0,
                      nullptr);
}
