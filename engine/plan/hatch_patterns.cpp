#include "engine/plan/hatch_patterns.h"

#include "engine/model/globals.h"
#include "engine/model/projection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <iterator>

StyleState gStyleState;

namespace {
void ResetHatchGlobals() { gStyleState = StyleState{}; }
const bool sRegistered = RegisterGlobalsReset(&ResetHatchGlobals);

struct Segment {
    float x1, y1, x2, y2;
};

constexpr Segment kBackDiagSegments[] = {{0, 24, 7, 31},  {0, 16, 15, 31}, {0, 8, 23, 31},
                                         {0, 0, 31, 31},  {8, 0, 39, 31},  {16, 0, 47, 31},
                                         {24, 0, 47, 23}, {32, 0, 47, 15}, {40, 0, 47, 7}};
constexpr Segment kFdwDiagSegments[] = {{0, 7, 7, 0},    {0, 15, 15, 0},  {0, 23, 23, 0},
                                        {0, 31, 31, 0},  {8, 31, 39, 0},  {16, 31, 47, 0},
                                        {24, 31, 47, 8}, {32, 31, 47, 16}, {40, 31, 47, 24}};
constexpr Segment kHorizSegments[] = {{0, 5, 24, 5}, {0, 13, 24, 13}};
constexpr Segment kVertSegments[] = {{2, 0, 2, 16}, {10, 0, 10, 16}, {18, 0, 18, 16}};
// On half units, so that they fall between the rising lines' pixels.
constexpr Segment kDiagCrossFalling[] = {{0.5f, 31.5f, 31.5f, 0.5f}, {0.5f, 23.5f, 23.5f, 0.5f},
                                         {0.5f, 15.5f, 15.5f, 0.5f}};

template <size_t N>
void AddSegments(QPainterPath* path, const Segment (&segments)[N])
{
    for (const Segment& s : segments) {
        path->moveTo(s.x1, s.y1);
        path->lineTo(s.x2, s.y2);
    }
}

// The cell's segments as one path, its last subpath closed, stroked once with
// the painter's pen and without anti-aliasing.
void StrokeCell(QPainter* context, QPainterPath path)
{
    if (!context)
        return;
    path.closeSubpath();
    context->save();
    context->setRenderHint(QPainter::Antialiasing, false);
    context->strokePath(path, context->pen());
    context->restore();
}
}  // namespace

// ---- cells ----

void BackDiagPatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kBackDiagSegments);
    StrokeCell(context, path);
}

void FdwDiagPatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kFdwDiagSegments);
    StrokeCell(context, path);
}

void HorizLinePatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kHorizSegments);
    StrokeCell(context, path);
}

void VertLinePatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kVertSegments);
    StrokeCell(context, path);
}

void CrossPatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kHorizSegments);
    AddSegments(&path, kVertSegments);
    StrokeCell(context, path);
}

void DiagCrossPatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kBackDiagSegments);
    AddSegments(&path, kDiagCrossFalling);
    StrokeCell(context, path);
}

const HatchPatternCallback kHatchPatternCallbacks[8] = {
    &FdwDiagPatternCallback,  &BackDiagPatternCallback,  &CrossPatternCallback,   &VertLinePatternCallback,
    &HorizLinePatternCallback, &DiagCrossPatternCallback, &FdwDiagPatternCallback, &BackDiagPatternCallback,
};

QImage MakeHatchPatternTile(HatchPatternCallback cell, const QColor& color, qreal lineWidth)
{
    if (!cell)
        return QImage();
    QImage tile(kHatchPatternStepH, kHatchPatternStepV, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    QPen pen(color);
    pen.setWidthF(lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Every cell whose bounds (at most 48 by 32) reach the tile; the tile is
    // then one period of the endless pattern.
    for (int j = -2; j <= 1; ++j) {
        for (int i = -2; i <= 1; ++i) {
            painter.save();
            painter.translate(0, kHatchPatternStepV);
            painter.scale(1, -1);
            painter.translate(i * kHatchPatternStepH, j * kHatchPatternStepV);
            cell(nullptr, &painter);
            painter.restore();
        }
    }
    return tile;
}

// ---- dashes ----

namespace {

constexpr PlanDash kLongDash{60.0f, false};
constexpr PlanDash kGap{6.0f, true};
constexpr PlanDash kDot{2.0f, false};
constexpr PlanDash kDash{8.0f, false};
constexpr PlanDash kShortDash{7.0f, false};

constexpr PlanDash kPlan7[] = {kLongDash, kGap, kShortDash, kGap};
constexpr PlanDash kPlan8[] = {kLongDash, kGap, kShortDash, kGap, kShortDash, kGap};
constexpr PlanDash kPlan9[] = {{20.0f, false}, kGap};
constexpr PlanDash kPlan10[] = {kDash, kGap};
constexpr PlanDash kPlan11[] = {kDash, kGap, kDash, {12.0f, true}};
constexpr PlanDash kPlan12[] = {kLongDash, kGap, kDot, kGap, kDot, kGap};
constexpr PlanDash kPlan13[] = {kDot, kGap};
constexpr PlanDash kPlan14[] = {kLongDash, kGap, kDot, kGap};

constexpr float kPicture7[] = {36, 3, 6, 3};
constexpr float kPicture8[] = {30, 3, 6, 6, 6, 3};
constexpr float kPicture9[] = {24, 6};
constexpr float kPicture10[] = {12, 6};
constexpr float kPicture12[] = {12, 6, 6, 6, 6, 6, 18, 6, 6, 6, 6};
constexpr float kPicture13[] = {6, 7};
constexpr float kPicture14[] = {18, 3, 6, 3, 24, 3, 6, 3};

const PenStyleRow kPenStyles[] = {
    {6, {}, {}},
    {7, kPlan7, kPicture7},
    {8, kPlan8, kPicture8},
    {9, kPlan9, kPicture9},
    {10, kPlan10, kPicture10},
    {11, kPlan11, {}},
    {12, kPlan12, kPicture12},
    {13, kPlan13, kPicture13},
    {14, kPlan14, kPicture14},
};

constexpr size_t kMostPlanDashes = sizeof(StyleState::lengths) / sizeof(float);
static_assert(std::size(kPlan8) <= kMostPlanDashes && std::size(kPlan12) <= kMostPlanDashes,
              "the plan's record holds six lengths");

}  // namespace

std::span<const PenStyleRow> PenStyleTable() { return kPenStyles; }

const PenStyleRow* FindPenStyle(int16_t penStyle)
{
    for (const PenStyleRow& row : kPenStyles) {
        if (row.penStyle == penStyle)
            return &row;
    }
    return nullptr;
}

void LoadStyle(int16_t penStyle, StyleState* style, float weight)
{
    const PenStyleRow* row = FindPenStyle(penStyle);
    if (!style || !row || row->plan.empty())
        return;
    const float w = weight > 1.0f ? static_cast<float>(static_cast<double>(weight) * 0.25 + 1.0) : 1.0f;
    *style = StyleState{};
    for (const PlanDash& dash : row->plan) {
        if (static_cast<size_t>(style->count) == kMostPlanDashes)
            break;
        style->lengths[style->count++] = ZoomF(dash.length) * (dash.widens ? w : 1.0f);
    }
}

void ApplyDashesToPen(std::span<const float> lengths, float phase, QPen* pen)
{
    if (!pen)
        return;
    pen->setCapStyle(Qt::FlatCap);
    double total = 0.0;
    bool usable = !lengths.empty();
    for (float length : lengths) {
        usable = usable && std::isfinite(length) && length >= 0.0f;
        total += length;
    }
    // A pattern with no length would never advance.
    if (!usable || !(total > 0.0)) {
        pen->setStyle(Qt::SolidLine);
        return;
    }
    const qreal unit = pen->widthF() > 0.0 ? pen->widthF() : 1.0;
    const size_t n = lengths.size() % 2 ? lengths.size() * 2 : lengths.size();
    QList<qreal> pattern;
    for (size_t i = 0; i < n; ++i)
        pattern.append(lengths[i % lengths.size()] / unit);
    pen->setDashPattern(pattern);
    pen->setDashOffset(phase / unit);
}

void ApplyStyleToPen(const StyleState& style, QPen* pen)
{
    const int count = style.count;
    const bool usable = count >= 2 && count <= static_cast<int>(kMostPlanDashes) && count % 2 == 0;
    ApplyDashesToPen(usable ? std::span<const float>(style.lengths, static_cast<size_t>(count))
                            : std::span<const float>(),
                     style.phase, pen);
}

void DrawStyledLine(QPainter* context, QPainterPath* path, float x1, float z1, float x2, float z2,
                    const StyleState* style, bool continuing)
{
    if (!context || !path)
        return;
    float y1 = 0.0f;
    float y2 = 0.0f;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);

    qreal before = 0.0;
    if (continuing && !path->isEmpty()) {
        before = path->length();
    } else {
        *path = QPainterPath();
        path->moveTo(x1, y1);
    }
    const QPointF from = path->currentPosition();
    path->lineTo(x2, y2);

    QPen pen = context->pen();
    if (style) {
        ApplyStyleToPen(*style, &pen);
        const qreal unit = pen.widthF() > 0.0 ? pen.widthF() : 1.0;
        if (pen.style() == Qt::CustomDashLine)
            pen.setDashOffset(pen.dashOffset() + before / unit);
    }
    QPainterPath line(from);
    line.lineTo(x2, y2);
    context->strokePath(line, pen);
}
