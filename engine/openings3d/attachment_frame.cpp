/*
 * Rebuilds the 3D pieces of an opening. HostBuildAttachmentFrame, reached through the replaceable
 * BuildAttachmentFrame, chooses by type; doors and windows go on through BuildByStyle, which looks
 * the style up in a table of ranges and runs the builder of that row. For the simplest frames
 * during a read it may instead reserve the identifiers and leave the building for later. The
 * vertical flip comes last and needs freshly built pieces, because FlipWindow mirrors whatever
 * stands there and two calls would cancel out.
 */
#include "engine/openings3d/attachment_frame.h"

#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/arched_doors.h"
#include "engine/openings3d/component_symbols.h"
#include "engine/openings3d/opening_pieces.h"
#include "engine/openings3d/rectangular_frames.h"
#include "engine/openings3d/shaped_windows.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

// Both start out bound to the host's functions; constinit sets them at compile time, so
// initialisers in other source files can already rely on them.
constinit Replaceable<int(Objex*)> BuildAttachmentFrame(&HostBuildAttachmentFrame);
constinit Replaceable<int(Objex*)> BuildCustomWindowFrame(&HostBuildCustomWindowFrame);

namespace {

// One row of a style table. A builder answers nonzero when it rebuilt the
// pieces; only then is the vertical flip applied.
using FrameBuilder = int (*)(Objex* opening, int16_t style);

// Both ends of the range belong to the row. With flips set, a record whose swingCode is 1 has its
// new pieces turned upside down after the build.
struct StyleRow {
    int16_t first;
    int16_t last;
    FrameBuilder build;
    bool flips;
};

int RectangularFrame(Objex* opening, int16_t) { return BuildRectangularDoorFrame(opening); }

// Custom openings are rebuilt from their definition; the rebuild answers
// nothing a flip could use, and custom styles are never flipped here.
int CustomDoor(Objex* opening, int16_t)
{
    gConstructionHooks.UpdateCustomAttachment(opening);
    return 1;
}

int CustomWindow(Objex* opening, int16_t) { return BuildCustomWindowFrame(opening); }

int ArchedDoorFrame(Objex* opening, int16_t style) { return BuildArchedDoorFrame(opening, style); }
int ParallelogramFrame(Objex* opening, int16_t) { return BuildParallelogramWindowFrame(opening); }
int OctagonFrame(Objex* opening, int16_t) { return BuildOctagonWindowFrame(opening); }
int CircleFrame(Objex* opening, int16_t) { return BuildCircleWindowFrame(opening); }

constexpr StyleRow kDoorStyles[] = {
    {kDoorwayStyle, kGarageDoorStyle, &RectangularFrame, false},
    {kFirstArchedDoorStyle, kLastArchedDoorStyle, &ArchedDoorFrame, false},
    {kGlassDoorStyle, kBiFoldDoorStyle, &RectangularFrame, false},
    {kCustomDoorStyle, kCustomDoorStyle, &CustomDoor, false},
};

// Where a row's last style is written with + 1, the next code belongs to it too.
constexpr StyleRow kWindowStyles[] = {
    {kRectangularWindowStyle, kRectangularWindowStyle, &RectangularFrame, false},
    {kFirstArchedWindowStyle, kArchWithSidesWindowStyle, &BuildArchedWindowFrame, true},
    {kFirstQtrArchedWindowStyle, kQtrCircleWindowStyle + 1, &BuildQtrArchedWindowFrame, true},
    {kFirstChipCornerWindowStyle, kTwoChipCornerWindowStyle, &BuildChipCornerWindowFrame, true},
    {kFirstTriangleCornerWindowStyle, kTriangleWindowStyle + 1, &BuildTriangleCornerWindowFrame, true},
    {kFirstPentagonWindowStyle, kPentagonWindowStyle, &BuildPentagonWindowFrame, true},
    {kFirstParallelogramWindowStyle, kFirstParallelogramWindowStyle + 1, &ParallelogramFrame, true},
    {kOctagonWindowStyle, kOctagonWindowStyle, &OctagonFrame, false},
    {kCircleWindowStyle, kCircleWindowStyle, &CircleFrame, false},
    {kQtrEllipseWindowStyle, kQtrEllipseWindowStyle + 1, &BuildQtrArchedWindowFrame, true},
    {kCustomWindowStyle, kCustomWindowStyle, &CustomWindow, false},
};

// Checks that no range is reversed and that each ends before the next begins. Gaps are allowed,
// overlaps are not: 1 to 4 followed by 4 to 6 fails, followed by 6 to 8 passes.
template <std::size_t N>
constexpr bool Ascending(const StyleRow (&table)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].first > table[i].last || (i + 1 < N && table[i].last >= table[i + 1].first))
            return false;
    }
    return true;
}
// Stops the build when a new row is put in the wrong place, since FindStyle takes the first and
// last rows as the limits of the table.
static_assert(Ascending(kDoorStyles) && Ascending(kWindowStyles));

// The rows run in ascending order of style, so a style outside the table's
// span (an opening read without one) is known without the search.
const StyleRow* FindStyle(std::span<const StyleRow> table, int16_t style)
{
    if (table.empty() || style < table.front().first || style > table.back().last)
        return nullptr;
    const auto row = std::find_if(table.begin(), table.end(),
                                  [style](const StyleRow& r) { return style >= r.first && style <= r.last; });
    // A style in a gap between two rows passes the test of the limits and ends up here.
    return row == table.end() ? nullptr : &*row;
}

int BuildByStyle(Objex* opening, const AttachmentRecord* record, std::span<const StyleRow> table)
{
    const StyleRow* row = FindStyle(table, record->style);
    if (!row)
        return 0;
    // After a failed build the old pieces still stand, flipped already if they were to be, and
    // another flip would turn them the right way up again.
    if (!row->build(opening, record->style))
        return 0;
    if (row->flips && record->swingCode == 1)
        FlipWindow(opening, false);
    return 1;
}

}  // namespace

int HostBuildCustomWindowFrame(Objex* window)
{
    gConstructionHooks.UpdateCustomAttachment(window);
    return 1;
}

namespace {

// The identifiers a frame of a filler and separator bars takes (no leaf, no
// flip): the only frames a read leaves owed, since their take is known
// without building them.
struct FrameTake {
    uint32_t objects = 0;
    uint32_t points = 0;
};

std::optional<FrameTake> OwableFrameTake(Objex* opening, const AttachmentRecord* record)
{
    // The kind first: most openings of a read are of no owable kind.
    const int16_t style = record->style;
    const bool bars = (opening->type == kDoorObj && style == kSlidingDoorStyle) ||
                      (opening->type == kWindowObj && style == kRectangularWindowStyle);
    if (!bars && !(opening->type == kDoorObj && style == kDoorwayStyle))
        return std::nullopt;
    // Building is put off only while deferral is on, and only for the host's own builder, whose
    // take is known here. With pieces already in the list, or without a context, the normal path
    // decides.
    if (!Built3DPiecesDeferred() || BuildAttachmentFrame.IsReplaced() || record->frameList ||
        !HasOpeningContext(opening))
        return std::nullopt;
    // The filler (8 points), then one bar (4 points) per divider.
    const uint32_t dividers =
        bars ? static_cast<uint32_t>(std::max<int16_t>(record->horizontalDividers, 0)) +
                   static_cast<uint32_t>(std::max<int16_t>(record->verticalDividers, 0))
             : 0;
    // Two horizontal dividers and one vertical make 3 bars: 4 objects and 8 + 12 = 20 points. A
    // negative divider count is taken as none.
    return FrameTake{1 + dividers, 8 + 4 * dividers};
}

}  // namespace

int HostBuildAttachmentFrame(Objex* opening)
{
    if (!opening || !gCurDocument || !gCurDocument->itsDocState || !opening->typeData)
        return 0;
    const auto* record = static_cast<const AttachmentRecord*>(opening->typeData);
    // Whatever was owed from before is dropped first; the mark is set again only if this call puts
    // the building off as well.
    opening->piecesPending = 0;
    // A wall dimension places no 3D symbol (PlaceComponentSymbol).
    if (opening->type == kComponentObj && opening->subtype == kWallDimensionComponent)
        return 0;
    if (const auto take = OwableFrameTake(opening, record)) {
        // Owed until first needed (FirstFramePiece); the document's counters
        // move as the build would move them, so every later identifier is
        // the one an eager read gives; the frame takes the identifiers
        // counted here when it is built, in the read's settings and view.
        opening->owedObjectID = gCurDocument->itsDocState->nextObjectID;
        opening->owedPointID = gCurDocument->itsDocState->nextPointID;
        opening->owedState = KeepOwedBuildState();
        CountIdentifiers(&gCurDocument->itsDocState->nextObjectID, take->objects);
        CountIdentifiers(&gCurDocument->itsDocState->nextPointID, take->points);
        opening->piecesPending = 1;
        return 1;
    }
    switch (opening->type) {
    case kDoorObj:
        return BuildByStyle(opening, record, kDoorStyles);
    case kWindowObj:
        return BuildByStyle(opening, record, kWindowStyles);
    case kAccessoryObj:
        if (!Build3DAccessoryPlane(opening))
            return 0;
        if (record->swingCode == 1)
            FlipWindow(opening, false);
        return 1;
    case kComponentObj:
        return PlaceComponentSymbol(opening);
    default:
        return 0;
    }
}

int FlipWindow(Objex* opening, bool mirrorX)
{
    if (!opening || !opening->typeData)
        return 0;
    // This may be what builds an owed frame, so the list is read through it and not from the
    // record.
    const Objex* first = FirstFramePiece(opening);
    if (!first || !first->firstPoint)
        return 0;
    float low = 30000.0f, high = -30000.0f;
    for (const Poinz* point = first->firstPoint; point; point = point->next) {
        const float v = mirrorX ? point->position.x : point->position.y;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Each coordinate v becomes 2 * middle - v: with the first piece between 20 and 100 the middle
    // is 60, and a point at 30 goes to 90. The other pieces use that same middle, so they keep
    // their places relative to each other.
    const float middle = (low + high) * 0.5f;
    for (Objex* piece = const_cast<Objex*>(first); piece; piece = piece->next) {
        for (Poinz* point = piece->firstPoint; point; point = point->next) {
            float Vector3::*axis = mirrorX ? &Vector3::x : &Vector3::y;
            point->position.*axis = 2.0f * middle - point->position.*axis;
            // Tangents are offsets from their point, so they change sign without the middle coming
            // into it.
            point->inTangent.*axis = -(point->inTangent.*axis);
            point->outTangent.*axis = -(point->outTangent.*axis);
        }
        RecomputeObjectBounds(piece);
    }
    return 1;
}

int Build3DAccessoryPlane(Objex* accessory)
{
    const auto context = GetOpeningContext(accessory);
    if (!context)
        return 0;
    AttachmentRecord* record = context->record;
    const Vector3 p1 = context->p1->position;
    const Vector3 p2 = context->p2->position;
    const float lift = OpeningLift(*context);
    const float along = context->direction;
    const float halfWall = WallThicknessInPlan(context->wall, context->settings) * 0.5f;
    // For an accessory swingAngle holds no angle but its distance from the wall face in world
    // units, hence the conversion.
    const float offset = ConvertWorldToScreen(record->swingAngle, context->settings, false);
    const float face = record->flipped ? along + kRightAngle : along - kRightAngle;
    const Vector3 v0 = MovedInPlan({p2.x, p2.y - lift, p2.z}, face, offset + halfWall);
    const Vector3 v1 = MovedInPlan({p1.x, p1.y - lift, p1.z}, face, offset + halfWall);
    const float height = record->height;

    const FloatRect provisional{0.0f, 0.0f, 100.0f, 100.0f};
    Objex* plane = CreateObject(kOpeningPiece18Obj, 0, 1, accessory->fillColor, accessory->penColor, 1.0f, 6, 0,
                                provisional, nullptr, nullptr, accessory, accessory->layer, nullptr);
    if (!plane)
        return 0;
    plane->ringCount = 2;
    plane->capped = 0;
    // Two rings of two points: the bottom edge from the second point to the first, then the top
    // edge in the same order. Each end keeps its own height, so a sloping base gives a sloping
    // top.
    const Vector3 corners[4] = {v0, v1, {v0.x, v0.y - height, v0.z}, {v1.x, v1.y - height, v1.z}};
    for (const Vector3& corner : corners) {
        if (!AppendPiecePoint(plane, corner)) {
            // An incomplete plane is thrown away before ReplacePieces is reached, which is what
            // keeps the accessory's old pieces in place.
            DeleteObj(plane);
            return 0;
        }
    }
    plane->textureID2 = plane->textureID3 = accessory->textureID2;
    plane->color2 = plane->color3 = accessory->color2;
    plane->textureScale2 = plane->textureScale3 = accessory->textureScale2;
    ApplyPointMaterial(plane, accessory->textureID2, accessory->color2, accessory->textureScale2);
    // Faces out of the other wall face.
    if (record->flipped)
        ReverseObjectDirection(plane);

    ReplacePieces(record, plane);
    FinishPieceGeometry(plane);
    return 1;
}
