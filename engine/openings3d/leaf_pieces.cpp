#include "engine/openings3d/leaf_pieces.h"

#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/whole_numbers.h"
#include "engine/openings3d/opening_pieces.h"

#include <cmath>

float SnapToWhole(float value) { return RoundToShort(value); }

namespace {

// The step of the length in the direction, each component rounded.
Vector3 RoundedStep(float direction, float length)
{
    const Vector3 step = MovedInPlan({}, direction, length);
    return {SnapToWhole(step.x), 0.0f, SnapToWhole(step.z)};
}

}  // namespace

LeafLine SnapLeafLine(const Vector3& pivot, float length, float direction)
{
    const Vector3 pv{SnapToWhole(pivot.x), pivot.y, SnapToWhole(pivot.z)};
    const Vector3 step = MovedInPlan({}, direction, length);
    const Vector3 target{SnapToWhole(std::trunc(step.x) + pv.x), pv.y, SnapToWhole(std::trunc(step.z) + pv.z)};
    const Vector3 out = RoundedStep(PlanDirection(pv, target), length);
    LeafLine line;
    line.end = {pv.x + out.x, pv.y, pv.z + out.z};
    const Vector3 back = RoundedStep(PlanDirection(line.end, pv), PlanDistance(line.end, pv));
    line.start = {line.end.x + back.x, pv.y, line.end.z + back.z};
    line.length = PlanDistance(line.start, line.end);
    line.direction = PlanDirection(line.start, line.end);
    return line;
}

LeafLevels LeafLevelsOf(const OpeningContext& context)
{
    return {context.p1->position.y - 2.0f - OpeningLift(context), context.record->height - 3.0f};
}

std::array<Vector3, 8> MemberBox(const Vector3& a, const Vector3& b, float side, float half, float yLow, float yHigh)
{
    const Vector3 a1 = MovedInPlan(a, side, half);
    const Vector3 b1 = MovedInPlan(b, side, half);
    const Vector3 b2 = MovedInPlan(b, side, -half);
    const Vector3 a2 = MovedInPlan(a, side, -half);
    return {AtHeight(a1, yLow),  AtHeight(b1, yLow),  AtHeight(b2, yLow),  AtHeight(a2, yLow),
            AtHeight(a1, yHigh), AtHeight(b1, yHigh), AtHeight(b2, yHigh), AtHeight(a2, yHigh)};
}

std::array<Vector3, 4> FlatPiece(const Vector3& a, const Vector3& b, float y1, float y2)
{
    return {AtHeight(a, y1), AtHeight(b, y1), AtHeight(a, y2), AtHeight(b, y2)};
}
