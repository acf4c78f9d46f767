/*
 * Builds the arched filler solid of an opening and, for the two arched door styles, the leaf that
 * hangs in it. The frame builder finishes the filler, swaps it in for the old pieces and then
 * calls the leaf builder, which appends behind it and so counts on a list that has just been
 * replaced. Both take points, wall and lift from the opening's context. Up is toward smaller y, so
 * heights are subtracted from the base.
 */
#include "engine/openings3d/arched_doors.h"

#include "engine/model/bounds.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/leaf_pieces.h"
#include "engine/openings3d/opening_pieces.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool HalfHeightHead(int16_t style) { return style == kHalfArchedOpeningStyle || style == kHalfArchedDoorStyle; }

bool HasArchedLeaf(int16_t style) { return style == kArchedDoorStyle || style == kHalfArchedDoorStyle; }

// Half the record's width, or 1.0 for a width of 0.
float ArchRadius(const AttachmentRecord* record)
{
    const float radius = record->width * 0.5f;
    return radius == 0.0f ? 1.0f : radius;
}

}  // namespace

int BuildArchedDoorFrame(Objex* door, int16_t style)
{
    const auto context = GetOpeningContext(door);
    if (!context)
        return 0;
    AttachmentRecord* record = context->record;
    const Vector3 p1 = context->p1->position;
    const Vector3 p2 = context->p2->position;
    const float along = context->direction;
    const float lift = OpeningLift(*context);
    const float base = p1.y - lift;
    const float rise = HalfHeightHead(style) ? 0.5f : 1.0f;
    const float middle = PlanDistance(p1, p2) * 0.5f;
    // Height at which the curve begins, so that its crown ends at the record's height: for width
    // 36 and height 80 a full head begins at 62, a half-high one at 71.
    const float spring = record->height - rise * record->width * 0.5f;
    // Used twice: it sets the outline off to one side of the wall line, and ExtrudeThroughWall
    // takes the same vector to reach the other side.
    const Vector3 side = MovedInPlan({}, along + kRightAngle,
                                     WallThicknessInPlan(context->wall, context->settings) * 0.5f + 2.1f);
    const auto place = [&](float distance, float y) {
        const Vector3 p = MovedInPlan(p1, along, distance);
        return Vector3{p.x + side.x, y, p.z + side.z};
    };

    std::array<Vector3, 21> outline;
    outline[0] = place(0.0f, base);
    const auto head = HalfArch(middle, ArchRadius(record), rise, spring);
    for (std::size_t i = 0; i < head.size(); ++i)
        outline[i + 1] = place(head[i].along, base - head[i].up);
    outline[20] = Vector3{p2.x + side.x, p2.y - lift, p2.z + side.z};

    Objex* filler = ExtrudeThroughWall(door, outline, side);
    if (!filler)
        return 0;
    ApplyPointMaterial(filler, 0, kFillerGrey, ShortPoint{});
    RecomputeObjectBounds(filler);
    ReplacePieces(record, filler);
    // The leaf goes by the record's own style, the head by the style argument. The leaf builder's
    // answer is not passed on, since the filler has been replaced either way.
    if (HasArchedLeaf(record->style))
        BuildHingedArchDoor(door, record);
    return 1;
}

int BuildHingedArchDoor(Objex* door, AttachmentRecord* record)
{
    if (!record || !HasArchedLeaf(record->style))
        return 0;
    const auto context = GetOpeningContext(door);
    if (!context || context->record != record)
        return 0;
    const bool flipped = record->flipped != 0;
    const Vector3 hinge = (flipped ? context->p1 : context->p2)->position;
    const Vector3 latch = (flipped ? context->p2 : context->p1)->position;
    const float width = PlanDistance(hinge, latch);
    const float toLatch = PlanDirection(hinge, latch);
    const float bottom = context->p1->position.y - OpeningLift(*context) - 2.0f;
    const float outerRadius = ArchRadius(record);
    // A stile takes 0.14 of the width on each side: a width of 100 leaves an inner radius of 36.
    // Zero becomes 1.0 because outerRise divides by it.
    float innerRadius = (width - 2.0f * 0.14f * width) * 0.5f;
    if (innerRadius == 0.0f)
        innerRadius = 1.0f;
    const bool halfHeight = HalfHeightHead(record->style);
    // For radii 50 and 36 the half-high outer head has a factor of 0.694 and rises 34.7, while the
    // inner head rises 18.
    const float outerRise = halfHeight ? 0.5f * outerRadius / innerRadius : 1.0f;
    const float innerRise = halfHeight ? 0.5f : 1.0f;
    // Measured from the leaf's bottom, which is 2.0 above the opening's; the 3.0 taken off here
    // leaves the crown 1.0 below the top of the opening.
    const float straight = record->height - outerRise * outerRadius - 3.0f;

    const LeafLine line = SnapLeafLine(MovedInPlan(hinge, toLatch, 3.0f), width, toLatch + record->swingAngle);
    const Vector3 start = line.start;  // by the pivot
    const Vector3 end = line.end;
    const float length = line.length;
    const float side = line.direction - kRightAngle;
    const Vector3 s1 = MovedToward(start, end, 0.14f * length);
    const Vector3 s2 = MovedToward(end, start, 0.14f * length);
    const Vector3 centre = MovedToward(start, end, 0.5f * length);
    const Vector3 m1 = MovedToward(centre, end, 0.07f * length);
    const Vector3 m2 = MovedToward(centre, start, 0.07f * length);

    PieceAppender pieces(door, record);
    const auto member = [&](const Vector3& a, const Vector3& b, float low, float high) {
        pieces.Add(kOpeningPiece20Obj, MemberBox(a, b, side, 2.0f, bottom - low, bottom - high));
    };
    for (const Band& band : kRailBands)
        member(s2, s1, band.low * straight, band.high * straight);
    for (const Band& band : kCentreStileBands)
        member(m2, m1, band.low * straight, band.high * straight);
    member(m2, m1, straight, straight + innerRise * innerRadius);

    // Points measured from the free end back toward the pivot.
    const float toStart = PlanDirection(end, start);
    const auto place = [&](const WallPlanePoint& p) { return AtHeight(MovedInPlan(end, toStart, p.along), bottom - p.up); };
    const auto outer = HalfArch(width * 0.5f, outerRadius, outerRise, straight);
    const auto inner = HalfArch(width * 0.5f, innerRadius, innerRise, straight);

    std::vector<Vector3> panel;
    panel.reserve(21);
    panel.push_back(AtHeight(end, bottom));
    for (const WallPlanePoint& p : outer)
        panel.push_back(place(p));
    panel.push_back(AtHeight(start, bottom));
    pieces.Add(kOpeningPiece128Obj, panel, 1);

    // The stiles and head in one piece: inside edge up and over, outside edge
    // back, 4.0 thick about the leaf line.
    std::vector<Vector3> frame;
    // One face has 42 points: two feet and 19 arch points for the inside edge, and the same for
    // the outside edge. The second face doubles that.
    frame.reserve(84);
    frame.push_back(AtHeight(s2, bottom));
    for (const WallPlanePoint& p : inner)
        frame.push_back(place(p));
    frame.push_back(AtHeight(s1, bottom));
    frame.push_back(AtHeight(start, bottom));
    for (auto p = outer.rbegin(); p != outer.rend(); ++p)
        frame.push_back(place(*p));
    frame.push_back(AtHeight(end, bottom));
    const Vector3 shift = MovedInPlan({}, toStart + kRightAngle, 2.0f);
    for (Vector3& p : frame)
        p = {p.x + shift.x, p.y, p.z + shift.z};
    // The bound is fixed at one face's points because the list grows while it is walked. Taking
    // off twice the shift puts the copy 2.0 on the other side of the leaf line.
    for (std::size_t i = 0; i < 42; ++i) {
        const Vector3 p = frame[i];
        frame.push_back({p.x - 2.0f * shift.x, p.y, p.z - 2.0f * shift.z});
    }
    pieces.Add(kOpeningPiece20Obj, frame);
    return 1;
}
