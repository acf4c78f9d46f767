#include "engine/openings3d/shaped_windows.h"

#include "engine/model/bounds.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/opening_pieces.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// What every outline is measured in: from the start point along the wall and
// up from the sill level, 2.0 beyond one wall face.
struct ShapedWindow {
    OpeningContext context;
    Vector3 start;
    Vector3 far;
    float along = 0.0f;     // from start to far
    float halfSpan = 0.0f;  // from start to the middle of the two points
    Vector3 offset;         // from the wall's line to the outline's side
    float sill = 0.0f;      // the sill level below the points
    float width = 0.0f;
    float height = 0.0f;

    Vector3 At(float distance, float up) const
    {
        const Vector3 p = MovedInPlan(start, along, distance);
        return {p.x + offset.x, start.y - (sill + up), p.z + offset.z};
    }
    Vector3 At(const WallPlanePoint& p) const { return At(p.along, p.up); }
    // The far point itself at the sill, with the y of the start or of the far point.
    Vector3 FarAtSill(bool ownHeight) const
    {
        return {far.x + offset.x, (ownHeight ? far.y : start.y) - sill, far.z + offset.z};
    }
};

std::optional<ShapedWindow> StartWindow(Objex* window, bool followsFlip)
{
    const auto context = GetOpeningContext(window);
    if (!context)
        return std::nullopt;
    const AttachmentRecord* record = context->record;
    const bool exchange = followsFlip && record->flipped != 0;
    ShapedWindow shape;
    shape.context = *context;
    shape.start = (exchange ? context->p2 : context->p1)->position;
    shape.far = (exchange ? context->p1 : context->p2)->position;
    shape.along = PlanDirection(shape.start, shape.far);
    shape.halfSpan = PlanDistance(shape.start, shape.far) * 0.5f;
    shape.offset = MovedInPlan({}, shape.along + kRightAngle,
                               WallThicknessInPlan(context->wall, context->settings) * 0.5f + 2.0f);
    shape.sill = OpeningLift(*context);
    shape.width = record->width;
    shape.height = record->height;
    return shape;
}

// Pushes the outline through the wall and makes the frame the only piece.
int ReplaceWithFrame(const ShapedWindow& shape, const std::vector<Vector3>& outline)
{
    Objex* window = shape.context.opening;
    Objex* frame = ExtrudeThroughWall(window, outline, shape.offset);
    if (!frame)
        return 0;
    ApplyStandardFinish(frame, window);
    RecomputeObjectBounds(frame);
    ReplacePieces(shape.context.record, frame);
    return 1;
}

// Builds the outline of the points given as (along, up) pairs.
int BuildFromPairs(const ShapedWindow& shape, std::initializer_list<WallPlanePoint> pairs)
{
    std::vector<Vector3> outline;
    outline.reserve(pairs.size());
    for (const WallPlanePoint& p : pairs)
        outline.push_back(shape.At(p));
    return ReplaceWithFrame(shape, outline);
}

// A measure that a width of 0 would make 0 is 1.0 instead.
float NonZero(float value) { return value == 0.0f ? 1.0f : value; }

// The height, raised to at least the minimum plus 1.0 when it is below the minimum.
float AtLeast(float height, float minimum) { return height < minimum ? minimum + 1.0f : height; }

// The base of an arch of the rise on straight sides: what the height leaves
// above the rise, or 1.0 when the rise is higher than the window.
float BaseUnder(float height, float rise) { return rise <= height ? height - rise : 1.0f; }

bool InPair(int16_t style, int16_t first) { return style == first || style == first + 1; }

}  // namespace

int BuildArchedWindowFrame(Objex* window, int16_t style)
{
    if (style < kFirstArchedWindowStyle || style > kArchWithSidesWindowStyle)
        return 0;
    const auto shape = StartWindow(window, true);
    if (!shape)
        return 0;
    const float w = shape->width;
    const bool half = style == kHalfArchWindowStyle || style == kHalfArchWithSidesWindowStyle;
    const float rise = half ? 0.5f : 1.0f;
    const bool sides = style == kHalfArchWithSidesWindowStyle || style == kArchWithSidesWindowStyle;
    const float base = sides ? BaseUnder(shape->height, w * 0.5f * rise) : 0.0f;

    std::vector<Vector3> outline;
    if (sides)
        outline.push_back(shape->At(0.0f, 0.0f));
    for (const WallPlanePoint& p : HalfArch(shape->halfSpan, NonZero(w * 0.5f), rise, base))
        outline.push_back(shape->At(p));
    if (sides)
        outline.push_back(shape->FarAtSill(true));
    return ReplaceWithFrame(*shape, outline);
}

int BuildQtrArchedWindowFrame(Objex* window, int16_t style)
{
    const bool onSides = InPair(style, kFirstQtrArchedWindowStyle) || InPair(style, kHalfQtrArchWindowStyle);
    if (!onSides && !InPair(style, kQtrCircleWindowStyle) && !InPair(style, kQtrEllipseWindowStyle))
        return 0;
    const auto shape = StartWindow(window, true);
    if (!shape)
        return 0;
    const float w = shape->width;
    const bool half = InPair(style, kHalfQtrArchWindowStyle) || InPair(style, kQtrEllipseWindowStyle);
    const float rise = half ? 0.5f : 1.0f;
    const float base = onSides ? BaseUnder(shape->height, w * rise) : 0.0f;

    std::vector<Vector3> outline;
    if (onSides)
        outline.push_back(shape->At(0.0f, 0.0f));
    // The arc rises from the start of a span of the width centred between the
    // points to its crown over the far end.
    const auto arc = HalfArch(shape->halfSpan + w * 0.5f, NonZero(w), rise, base);
    for (std::size_t i = 0; i <= 9; ++i)
        outline.push_back(shape->At(arc[i]));
    outline.push_back(shape->FarAtSill(false));
    return ReplaceWithFrame(*shape, outline);
}

int BuildChipCornerWindowFrame(Objex* window, int16_t style)
{
    if (style < kFirstChipCornerWindowStyle || style > kTwoChipCornerWindowStyle)
        return 0;
    const auto shape = StartWindow(window, true);
    if (!shape)
        return 0;
    const float w = shape->width;
    if (style == kTwoChipCornerWindowStyle) {
        const float c = NonZero(w * 0.25f);
        const float h = AtLeast(shape->height, c);
        return BuildFromPairs(*shape, {{0, 0}, {0, h - c}, {c, h}, {w - c, h}, {w, h - c}, {w, 0}});
    }
    const float c = NonZero(w * 0.5f);
    const float h = AtLeast(shape->height, c);
    return BuildFromPairs(*shape, {{0, 0}, {0, h - c}, {c, h}, {w, h}, {w, 0}});
}

int BuildTriangleCornerWindowFrame(Objex* window, int16_t style)
{
    const bool cutCorner = InPair(style, kFirstTriangleCornerWindowStyle);
    if (!cutCorner && !InPair(style, kTriangleWindowStyle))
        return 0;
    const auto shape = StartWindow(window, true);
    if (!shape)
        return 0;
    const float w = shape->width;
    if (!cutCorner)
        return BuildFromPairs(*shape, {{0, 0}, {w, w}, {w, 0}});
    const float h = AtLeast(shape->height, w);
    return BuildFromPairs(*shape, {{0, 0}, {0, h - w}, {w, h}, {w, 0}});
}

int BuildPentagonWindowFrame(Objex* window, int16_t style)
{
    if (style != kFirstPentagonWindowStyle && style != kPentagonWindowStyle)
        return 0;
    const auto shape = StartWindow(window, false);
    if (!shape)
        return 0;
    const float w = shape->width;
    if (style == kFirstPentagonWindowStyle)
        return BuildFromPairs(*shape, {{0, 0}, {w / 2, w / 2}, {w, 0}});
    const float h = AtLeast(shape->height, w / 2);
    return BuildFromPairs(*shape, {{0, 0}, {0, h - w / 2}, {w / 2, h}, {w, h - w / 2}, {w, 0}});
}

int BuildParallelogramWindowFrame(Objex* window)
{
    const auto shape = StartWindow(window, true);
    if (!shape)
        return 0;
    const float w = shape->width;
    const float s = NonZero(0.25f * w);
    return BuildFromPairs(*shape, {{0, 0}, {s, w}, {w, w}, {w - s, 0}});
}

int BuildOctagonWindowFrame(Objex* window)
{
    const auto shape = StartWindow(window, false);
    if (!shape)
        return 0;
    const float w = shape->width;
    const float s = NonZero(0.3f * w);
    return BuildFromPairs(*shape, {{w / 2, 0}, {s, 0}, {0, s}, {0, w - s}, {s, w}, {w - s, w}, {w, w - s}, {w, s},
                                   {w - s, 0}, {w / 2, 0}});
}

int BuildCircleWindowFrame(Objex* window)
{
    const auto shape = StartWindow(window, false);
    if (!shape)
        return 0;
    const float r = NonZero(shape->width * 0.5f);
    std::vector<Vector3> outline;
    outline.reserve(37);
    // From the bottom, down through the angles, back to the bottom.
    for (int degrees = 270; degrees >= -90; degrees -= 10) {
        const float b = static_cast<float>(degrees) * kRadiansPerDegree;
        outline.push_back(shape->At(shape->halfSpan + r * std::cos(b), r + r * std::sin(b)));
    }
    return ReplaceWithFrame(*shape, outline);
}
