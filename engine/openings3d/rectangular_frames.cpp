#include "engine/openings3d/rectangular_frames.h"

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"
#include "engine/openings3d/bifold_door.h"
#include "engine/openings3d/garage_door.h"
#include "engine/openings3d/hinged_doors.h"
#include "engine/openings3d/opening_pieces.h"

#include <array>
#include <cmath>
#include <memory>
#include <new>

namespace {

// The leaf that a door style shows inside its filler; other styles keep the
// filler alone.
using LeafBuilder = int (*)(Objex* opening, AttachmentRecord* record);

struct LeafRow {
    int16_t style;
    LeafBuilder build;
};

constexpr std::array<LeafRow, 6> kLeaves{{
    {kHingedDoorStyle, &BuildHingedDoor},
    {kPocketDoorStyle, &BuildHingedDoor},
    {kGarageDoorStyle, &BuildGarageDoor},
    {kGlassDoorStyle, &BuildHingedGlassDoor},
    {kHalfGlassDoorStyle, &BuildHingedHalfGlassDoor},
    {kBiFoldDoorStyle, &BuildBiFoldDoor},
}};

LeafBuilder LeafOf(int16_t style)
{
    for (const LeafRow& row : kLeaves) {
        if (row.style == style)
            return row.build;
    }
    return nullptr;
}

Vector3 Midpoint(const Vector3& a, const Vector3& b) { return {(a.x + b.x) * 0.5f, a.y, (a.z + b.z) * 0.5f}; }

// Four corners of a box standing in the opening, on one side of the wall: the
// second end at the bottom and top, the first end at the top and bottom.
struct FillerRing {
    Vector3 corner[4];
};

FillerRing FillerSide(const Vector3& p1, const Vector3& p2, float side, float u, float y1b, float y2b, float height)
{
    const Vector3 at2 = MovedInPlan(p2, side, u);
    const Vector3 at1 = MovedInPlan(p1, side, u);
    return {{{at2.x, y2b, at2.z}, {at2.x, y2b - height, at2.z}, {at1.x, y1b - height, at1.z}, {at1.x, y1b, at1.z}}};
}

std::array<Vector3, 8> BothSides(const FillerRing& side1, const FillerRing& side2)
{
    return {side1.corner[0], side1.corner[1], side1.corner[2], side1.corner[3],
            side2.corner[0], side2.corner[1], side2.corner[2], side2.corner[3]};
}

// One separator bar; false when the build must stop (a point could not be
// made). A bar whose object cannot be made is skipped.
bool AppendSeparatorBar(Objex* opening, AttachmentRecord* record, const std::array<Vector3, 4>& corners)
{
    Objex* bar = CreateStandardPiece(opening, kOpeningPiece19Obj, 1);
    if (!bar)
        return true;
    if (!AppendPiecePoints(bar, corners))
        return false;
    ReverseObjectDirection(bar);
    FinishPieceGeometry(bar);
    ApplyStandardFinish(bar, opening);
    AppendPiece(record, bar);
    return true;
}

float SeparatorHalfWidth(const AttachmentRecord* record)
{
    if (record->style == kSlidingDoorStyle)
        return 3.0f;
    const int16_t v = record->verticalDividers;
    const int16_t h = record->horizontalDividers;
    if ((v == 1 && h == 0) || (h == 1 && v == 0))
        return 2.0f;
    return 1.0f;
}

// How far a sill reaches before the opening's start and past its end.
struct SillReach {
    float before;
    float past;
};

SillReach SillReachOf(int16_t style, float t, float width)
{
    if (style == kSlidingDoorStyle)
        return {t, t};
    if (style >= kFirstTriangleCornerWindowStyle && style < kFirstPentagonWindowStyle)
        return {1.75f * t, 1.25f * t};
    if (style == kFirstPentagonWindowStyle)
        return {1.75f * t, 1.75f * t};
    if (style == kFirstParallelogramWindowStyle || style == kFirstParallelogramWindowStyle + 1)
        return {1.5f * t, 1.5f * t - 0.25f * width};
    return {1.25f * t, 1.25f * t};
}

}  // namespace

int BuildRectangularDoorFrame(Objex* opening)
{
    const auto context = GetOpeningContext(opening);
    if (!context)
        return 0;
    AttachmentRecord* record = context->record;
    const Vector3 p1 = context->p1->position;
    const Vector3 p2 = context->p2->position;
    const float a12 = context->direction;
    const float lift = OpeningLift(*context);
    const float y1b = p1.y - lift;
    const float y2b = p2.y - lift;
    const float height = record->height;
    const float u = WallThicknessInPlan(context->wall, context->settings) * 0.5f + 2.1f;
    const FillerRing side1 = FillerSide(p1, p2, a12 + kRightAngle, u, y1b, y2b, height);
    const FillerRing side2 = FillerSide(p1, p2, a12 - kRightAngle, u, y1b, y2b, height);

    // The old pieces go only once the new filler is whole.
    Objex* filler = CreateStandardPiece(opening, kOpeningPiece900Obj, 2);
    if (!filler)
        return 0;
    if (!AppendPiecePoints(filler, BothSides(side1, side2)))
        return 0;
    for (Poinz* point = filler->firstPoint; point; point = point->next) {
        point->leftTextureID = point->rightTextureID = 0;
        point->leftColor = point->rightColor = kFillerGrey;
    }
    RecomputeObjectBounds(filler);

    ReplacePieces(record, filler);

    const int16_t style = record->style;
    if (style == kSlidingDoorStyle || style == kRectangularWindowStyle) {
        // Corners on the wall line, each at the height of its corner on the first side.
        const Vector3 a = Midpoint(side1.corner[3], side2.corner[3]);
        const Vector3 b = Midpoint(side1.corner[2], side2.corner[2]);
        const Vector3 c = Midpoint(side1.corner[1], side2.corner[1]);
        const Vector3 d = Midpoint(side1.corner[0], side2.corner[0]);
        BuildWindowSeparators(opening, record, &a, &b, &c, &d);
    } else if (const LeafBuilder leaf = LeafOf(style)) {
        leaf(opening, record);
    }
    return 1;
}

int BuildWindowSeparators(Objex* opening, AttachmentRecord* record, const Vector3* a, const Vector3* b,
                          const Vector3* c, const Vector3* d)
{
    if (!opening || !record || !a || !b || !c || !d || !opening->parent)
        return 0;
    const float w = SeparatorHalfWidth(record);

    const int16_t rows = record->horizontalDividers;
    if (rows > 0) {
        const float span = std::fabs(a->y - b->y);
        for (int i = 1; i <= rows; ++i) {
            const float yy = span / static_cast<float>(rows + 1) * static_cast<float>(i);
            const float y = a->y - yy;
            if (!AppendSeparatorBar(opening, record,
                                    {{{a->x, y + w, a->z}, {a->x, y - w, a->z}, {d->x, y - w, d->z},
                                      {d->x, y + w, d->z}}}))
                return 0;
        }
    }

    const int16_t columns = record->verticalDividers;
    if (columns > 0) {
        float span = 0.0f;
        const float angle = GetLineLengthAndAngle(a->x, a->z, d->x, d->z, &span);
        for (int i = 1; i <= columns; ++i) {
            const float xx = span / static_cast<float>(columns + 1) * static_cast<float>(i);
            const Vector3 e = MovedInPlan(*a, angle, xx - w);
            const Vector3 g = MovedInPlan(*a, angle, xx + w);
            // Every vertical bar stands a little toward negative z, whatever the wall's direction.
            if (!AppendSeparatorBar(opening, record,
                                    {{{e.x, a->y, e.z - 0.5f}, {e.x, b->y, e.z - 0.5f}, {g.x, c->y, g.z - 0.5f},
                                      {g.x, d->y, g.z - 0.5f}}}))
                return 0;
        }
    }
    return 1;
}

Objex* Construct3DTrim(Objex* outline, float dx, float dz)
{
    if (!outline || !gCurDocument || !gCurDocument->itsDocState)
        return nullptr;
    Layer* layer = outline->layer ? outline->layer : gCurDocument->itsCurLayer;
    if (!layer)
        return nullptr;
    int32_t count = 0;
    for (const Poinz* point = outline->firstPoint; point; point = point->next)
        ++count;

    // Six arrays of count positions: both rings with their tangents.
    std::unique_ptr<Vector3[]> arrays(new (std::nothrow) Vector3[6 * static_cast<std::size_t>(count)]);
    if (!arrays)
        return nullptr;
    Vector3* ring1 = arrays.get();
    Vector3* ring2 = ring1 + count;
    Vector3* in1 = ring2 + count;
    Vector3* out1 = in1 + count;
    Vector3* in2 = out1 + count;
    Vector3* out2 = in2 + count;
    int32_t i = 0;
    for (const Poinz* point = outline->firstPoint; point; point = point->next, ++i) {
        ring1[i] = point->position;
        ring2[i] = {point->position.x - dx, point->position.y, point->position.z - dz};
        in1[i] = in2[i] = point->inTangent;
        out1[i] = out2[i] = point->outTangent;
    }

    const bool closed = outline->closed != 0;
    Objex* solid = BuildGeneralPoly(ring1, ring2, in1, out1, in2, out2, count, layer, false,
                                    closed ? kClosedPolygonObj : kOpenPolygonObj, closed ? 1 : 0, false);
    if (solid) {
        if (closed)
            SetTextureFaceUV(solid);
        SetObjectPointLengths(solid);
        solid->capped = closed ? 1 : 0;
        solid->type = outline->type;
        solid->parent = outline->parent;
    }
    DeleteObj(outline);
    return solid;
}

int BuildWindowSill(Objex* opening, int16_t style)
{
    const auto context = GetOpeningContext(opening);
    if (!context)
        return 0;
    const AttachmentRecord* record = context->record;
    const DocState* settings = context->settings;
    const float t = RoundToShort(ConvertWorldToScreen(record->trimWidth, settings, false));
    const SillReach reach = SillReachOf(style, t, record->width);

    const bool flipped = record->flipped != 0;
    const Vector3 start = (flipped ? context->p2 : context->p1)->position;
    const Vector3 end = (flipped ? context->p1 : context->p2)->position;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(start.x, start.z, end.x, end.z, &length);
    const float yb = start.y - OpeningLift(*context);
    const float depth = style == kSlidingDoorStyle ? ConvertWorldToScreen(0.5f, settings, false)
                                                   : ConvertWorldToScreen(record->trimWidth * 0.75f, settings, false);
    float ovx = 0.0f, ovz = 0.0f;
    GetPointFromLengthAndAngle(angle + kRightAngle, WallThicknessInPlan(context->wall, settings) * 0.5f + 3.0f, &ovx,
                               &ovz);
    const Vector3 front{start.x + ovx, yb, start.z + ovz};
    const Vector3 first = MovedInPlan(front, angle, -reach.before);
    const Vector3 last = MovedInPlan(front, angle, record->width + reach.past);

    const FloatRect provisional{0.0f, 0.0f, 100.0f, 100.0f};
    Objex* outline = CreateObject(kOpeningPiece18Obj, 0, 1, opening->fillColor, opening->penColor, 1.0f, 6, 0,
                                  provisional, nullptr, nullptr, opening, opening->layer, nullptr);
    if (!outline)
        return 0;
    outline->ringCount = 1;
    outline->capped = 0;
    outline->closed = 1;
    if (!AppendPiecePoints(outline, std::array<Vector3, 4>{{{first.x, yb + depth, first.z},
                                                    {first.x, yb, first.z},
                                                    {last.x, yb, last.z},
                                                    {last.x, yb + depth, last.z}}}))
        return 0;
    Objex* sill = Construct3DTrim(outline, 2.0f * ovx, 2.0f * ovz);
    if (!sill)
        return 0;
    ApplyStandardFinish(sill, opening);
    AppendPiece(context->record, sill);
    FinishPieceGeometry(sill);
    return 1;
}

int BuildRectangularWindow(Objex* opening, Objex* wall, AttachmentRecord* record)
{
    if (!opening || !wall || !record || !gCurDocument || !gCurDocument->itsDocState || !gCurDocument->itsCurLayer)
        return 0;
    const Poinz* first = opening->firstPoint;
    const Poinz* second = first ? first->next : nullptr;
    if (!second)
        return 0;
    const DocState* settings = gCurDocument->itsDocState;
    const Vector3 p1 = first->position;
    const Vector3 p2 = second->position;
    float length = 0.0f;
    const float a12 = GetLineLengthAndAngle(p1.x, p1.z, p2.x, p2.z, &length);
    const float a21 = GetLineLengthAndAngle(p2.x, p2.z, p1.x, p1.z, &length);
    const float clear = std::trunc(ConvertWorldToScreen(record->trimWidth, settings, false)) + 1.0f;
    const Vector3 near1 = MovedInPlan(p1, a12, clear);
    const Vector3 near2 = MovedInPlan(p2, a21, clear);
    const float half = WallThicknessInPlan(wall, settings) * 0.5f;
    const float lift = WallFloorDepthInPlan(wall, settings) + record->elevation;
    const float y1b = p1.y - lift;
    const float y2b = p2.y - lift;

    Objex* slab = CreateStandardPiece(opening, kClosedPolygonObj, 2);
    if (!slab)
        return 0;
    const FillerRing side1 = FillerSide(near1, near2, a12 + kRightAngle, half, y1b, y2b, 0.5f);
    const FillerRing side2 = FillerSide(near1, near2, a12 - kRightAngle, half, y1b, y2b, 0.5f);
    if (!AppendPiecePoints(slab, BothSides(side1, side2)))
        return 0;
    ApplyStandardFinish(slab, opening);
    AppendPiece(record, slab);
    FinishPieceGeometry(slab);
    return 1;
}
