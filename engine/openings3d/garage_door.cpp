#include "engine/openings3d/garage_door.h"

#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/leaf_pieces.h"
#include "engine/openings3d/opening_pieces.h"

#include <cmath>

namespace {

// Sections of about the target size over a length: the nearest whole number,
// at least one. Counts beyond the 16-bit range are cut there, so a broken
// unit setting cannot ask for millions of bars.
int SectionCount(float length, float target)
{
    if (!(target > 0.0f))
        return 1;
    const double count = std::trunc(static_cast<double>(length) / target + 0.5);
    if (!(count > 0.0))
        return 1;
    return count > 32767.0 ? 32767 : static_cast<int>(count);
}

}  // namespace

int BuildGarageDoor(Objex* door, AttachmentRecord* record)
{
    if (!record || record->style != kGarageDoorStyle)
        return 0;
    const auto context = GetOpeningContext(door);
    if (!context || context->record != record)
        return 0;
    const DocState* settings = context->settings;
    const Vector3 p1 = context->p1->position;
    const Vector3 p2 = context->p2->position;
    const float width = PlanDistance(p1, p2);
    const float along = context->direction;
    const float base = p1.y - OpeningLift(*context);
    const float height = record->height;
    const float barWidth = ConvertWorldToScreen(4.0f, settings, false);
    const float barHeight = ConvertWorldToScreen(8.0f, settings, false);
    const int columns = SectionCount(width, ConvertWorldToScreen(24.0f, settings, false));
    const int rows = SectionCount(height, ConvertWorldToScreen(21.0f, settings, false));
    const float columnPitch = width / static_cast<float>(columns);
    const float rowPitch = height / static_cast<float>(rows);

    PieceAppender pieces(door, record);
    // A bar from a to b along the door line, from one height above the base to another.
    const auto bar = [&](float a, float b, float low, float high) {
        const Vector3 at = MovedInPlan(p1, along, a);
        const Vector3 to = MovedInPlan(p1, along, b);
        const Vector3 left = MovedInPlan({}, along + kRightAngle, 2.0f);
        const auto corner = [&](const Vector3& p, float sign, float y) {
            return Vector3{p.x + sign * left.x, y, p.z + sign * left.z};
        };
        const float y1 = base - low;
        const float y2 = base - high;
        const Vector3 points[8] = {corner(at, 1, y1), corner(at, -1, y1), corner(to, -1, y1), corner(to, 1, y1),
                                   corner(at, 1, y2), corner(at, -1, y2), corner(to, -1, y2), corner(to, 1, y2)};
        pieces.Add(kOpeningPiece20Obj, points);
    };
    for (int i = 1; i < columns && !pieces.stopped(); ++i) {
        const float middle = static_cast<float>(i) * columnPitch;
        bar(middle - barWidth / 2, middle + barWidth / 2, 0.0f, height);
    }
    for (int j = 1; j < rows && !pieces.stopped(); ++j) {
        const float middle = static_cast<float>(j) * rowPitch;
        bar(0.0f, width, middle - barHeight / 2, middle + barHeight / 2);
    }
    bar(0.0f, barWidth / 2, 0.0f, height);
    bar(width - barWidth / 2, width, 0.0f, height);
    bar(0.0f, width, 0.0f, barHeight / 2);
    bar(0.0f, width, height - barHeight / 2, height);
    pieces.Add(kOpeningPiece128Obj, FlatPiece(p1, p2, base - height, base));
    return 1;
}
