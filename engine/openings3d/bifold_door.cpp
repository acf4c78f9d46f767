#include "engine/openings3d/bifold_door.h"

#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/leaf_pieces.h"
#include "engine/openings3d/opening_pieces.h"

namespace {

constexpr float kHalfFolded = 0.7853982f;

// One leaf from its hinge edge to its other edge: a stile of a fifth of its
// length at each edge, four rails between them, the panel.
void AddLeaf(PieceAppender& pieces, const Vector3& hinge, const Vector3& edge, const LeafLevels& levels)
{
    const float length = PlanDistance(hinge, edge);
    const float side = PlanDirection(hinge, edge) - kRightAngle;
    const Vector3 hingeInner = MovedToward(hinge, edge, 0.2f * length);
    const Vector3 edgeInner = MovedToward(edge, hinge, 0.2f * length);
    const auto member = [&](const Vector3& a, const Vector3& b, float low, float high) {
        pieces.Add(kOpeningPiece20Obj, MemberBox(a, b, side, 2.0f, levels.At(low), levels.At(high)));
    };
    member(hinge, hingeInner, 0.0f, 1.0f);
    member(edge, edgeInner, 0.0f, 1.0f);
    for (const Band& band : kRailBands)
        member(edgeInner, hingeInner, band.low, band.high);
    pieces.Add(kOpeningPiece128Obj, FlatPiece(hinge, edge, levels.At(1.0f), levels.At(0.0f)));
}

}  // namespace

int BuildBiFoldDoor(Objex* door, AttachmentRecord* record)
{
    if (!record || record->style != kBiFoldDoorStyle)
        return 0;
    const auto context = GetOpeningContext(door);
    if (!context || context->record != record)
        return 0;
    record->swingAngle = kHalfFolded;
    const bool flipped = record->flipped != 0;
    const Vector3 p1 = context->p1->position;
    const float width = PlanDistance(p1, context->p2->position);
    const float firstDirection =
        flipped ? context->direction + record->swingAngle : context->direction - kRightAngle + record->swingAngle;
    const LeafLevels levels = LeafLevelsOf(*context);

    // The first leaf in whole units from the first point; the second square to it, not snapped.
    const LeafLine first = SnapLeafLine(p1, width * 0.5f, firstDirection);
    const Vector3 fold = first.end;
    const Vector3 edge = MovedInPlan(fold, flipped ? first.direction - kRightAngle : first.direction + kRightAngle,
                                     first.length);

    PieceAppender pieces(door, record);
    AddLeaf(pieces, first.start, fold, levels);
    AddLeaf(pieces, fold, edge, levels);
    return 1;
}
