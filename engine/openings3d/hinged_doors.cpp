#include "engine/openings3d/hinged_doors.h"

#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/leaf_pieces.h"
#include "engine/openings3d/opening_pieces.h"

#include <optional>

namespace {

// A leaf about to be built: its line, levels, half thickness and the places
// on its line that the pieces run between.
struct HingedLeaf {
    OpeningContext context;
    LeafLine line;
    LeafLevels levels;
    float half = 2.0f;  // half the leaf's thickness
    float side = 0.0f;  // toward the leaf's right face
    Vector3 c1, c2;     // inner edges of the hinge and free stiles
    Vector3 m1, m2;     // the centre stile's edges, toward the free and the hinge end

    // The middle of a vertical glazing bar at a fraction of the glass width.
    Vector3 GlassAt(float k) const { return MovedToward(c1, line.end, 0.72f * line.length * k); }
    // A box between two places on the line, from one fraction of the height to another.
    std::array<Vector3, 8> Member(const Vector3& a, const Vector3& b, float low, float high) const
    {
        return MemberBox(a, b, side, half, levels.At(low), levels.At(high));
    }
};

std::optional<HingedLeaf> StartLeaf(Objex* door, AttachmentRecord* record)
{
    if (!record)
        return std::nullopt;
    const auto context = GetOpeningContext(door);
    if (!context || context->record != record)
        return std::nullopt;
    const int16_t style = record->style;
    if (style == kPocketDoorStyle)
        record->swingAngle = 0.0f;

    const bool flipped = record->flipped != 0;
    const Vector3 hinge = (flipped ? context->p1 : context->p2)->position;
    const Vector3 free = (flipped ? context->p2 : context->p1)->position;
    const float width = PlanDistance(hinge, free);
    const float toFree = PlanDirection(hinge, free);

    HingedLeaf leaf;
    leaf.context = *context;
    leaf.levels = LeafLevelsOf(*context);
    Vector3 pivot = hinge;
    if (style == kPocketDoorStyle) {
        pivot = MovedInPlan(hinge, toFree, -0.5f * width);  // half a leaf into the wall
        leaf.half = 1.0f;
    } else if (style == kGlassDoorStyle || style == kHalfGlassDoorStyle) {
        pivot = MovedInPlan(hinge, toFree, 1.0f);
    }
    leaf.line = SnapLeafLine(pivot, width, toFree + record->swingAngle);
    const LeafLine& line = leaf.line;
    leaf.side = line.direction - kRightAngle;
    leaf.c1 = MovedToward(line.start, line.end, 0.14f * line.length);
    leaf.c2 = MovedToward(line.end, line.start, 0.14f * line.length);
    const Vector3 middle = MovedToward(line.start, line.end, 0.5f * line.length);
    leaf.m1 = MovedToward(middle, line.end, 0.07f * line.length);
    leaf.m2 = MovedToward(middle, line.start, 0.07f * line.length);
    return leaf;
}

// Hinge stile, free stile, then the rails of the bands between the stiles.
template <std::size_t N>
void AddStilesAndRails(PieceAppender& pieces, const HingedLeaf& leaf, const std::array<Band, N>& rails)
{
    pieces.Add(kOpeningPiece20Obj, leaf.Member(leaf.line.start, leaf.c1, 0.0f, 1.0f));
    pieces.Add(kOpeningPiece20Obj, leaf.Member(leaf.line.end, leaf.c2, 0.0f, 1.0f));
    for (const Band& band : rails)
        pieces.Add(kOpeningPiece20Obj, leaf.Member(leaf.c2, leaf.c1, band.low, band.high));
}

// Two vertical bars at a third and two thirds of the glass width, then a
// horizontal bar 2.0 tall at each fraction of the glass height, between the
// rail tops at the levels from and to.
template <std::size_t N>
void AddGlazingBars(PieceAppender& pieces, const HingedLeaf& leaf, float from, float to,
                    const std::array<float, N>& rows)
{
    const float yLow = leaf.levels.At(from);
    const float yHigh = leaf.levels.At(to);
    for (const float k : {0.33f, 0.66f}) {
        const Vector3 middle = leaf.GlassAt(k);
        pieces.Add(kOpeningPiece20Obj, FlatPiece(MovedToward(middle, leaf.line.start, 1.0f),
                                                 MovedToward(middle, leaf.line.end, 1.0f), yLow, yHigh));
    }
    for (const float g : rows) {
        const float y = yLow + (yHigh - yLow) * g;
        pieces.Add(kOpeningPiece20Obj, FlatPiece(leaf.c1, leaf.c2, y + 1.0f, y - 1.0f));
    }
}

}  // namespace

int BuildHingedDoor(Objex* door, AttachmentRecord* record)
{
    if (!record || (record->style != kHingedDoorStyle && record->style != kPocketDoorStyle))
        return 0;
    const auto leaf = StartLeaf(door, record);
    if (!leaf)
        return 0;
    PieceAppender pieces(door, record);
    AddStilesAndRails(pieces, *leaf, kRailBands);
    for (const Band& band : kCentreStileBands)
        pieces.Add(kOpeningPiece20Obj, leaf->Member(leaf->m2, leaf->m1, band.low, band.high));
    pieces.Add(kOpeningPiece128Obj,
               FlatPiece(leaf->line.start, leaf->line.end, leaf->levels.At(1.0f), leaf->levels.At(0.0f)));
    return 1;
}

int BuildHingedGlassDoor(Objex* door, AttachmentRecord* record)
{
    if (!record || record->style != kGlassDoorStyle)
        return 0;
    const auto leaf = StartLeaf(door, record);
    if (!leaf)
        return 0;
    PieceAppender pieces(door, record);
    AddStilesAndRails(pieces, *leaf, std::array<Band, 2>{kRailBands[0], kRailBands[3]});
    AddGlazingBars(pieces, *leaf, 0.11f, 0.94f, std::array<float, 4>{0.2f, 0.4f, 0.6f, 0.8f});
    return 1;
}

int BuildHingedHalfGlassDoor(Objex* door, AttachmentRecord* record)
{
    if (!record || record->style != kHalfGlassDoorStyle)
        return 0;
    const auto leaf = StartLeaf(door, record);
    if (!leaf)
        return 0;
    PieceAppender pieces(door, record);
    AddStilesAndRails(pieces, *leaf, std::array<Band, 3>{kRailBands[0], kRailBands[1], kRailBands[3]});
    AddGlazingBars(pieces, *leaf, 0.49f, 0.94f, std::array<float, 2>{0.33f, 0.66f});
    pieces.Add(kOpeningPiece20Obj, leaf->Member(leaf->m2, leaf->m1, kCentreStileBands[0].low,
                                                kCentreStileBands[0].high));
    pieces.Add(kOpeningPiece128Obj,
               FlatPiece(leaf->line.start, leaf->line.end, leaf->levels.At(0.49f), leaf->levels.At(0.0f)));
    return 1;
}
