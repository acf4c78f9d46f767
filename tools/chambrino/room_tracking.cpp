/*
 * Draws, constrains, moves and measures rooms, which are closed shapes of four corner points.
 * ChambrinoEvaluatePoint turns a view point into a constrained plan point, and
 * ChambrinoTrackObject hands such a point to TrackRoom for an Add-room tool or to the host for the
 * others. TrackRoom redraws an outline with dimensions at each step and adds the room to the
 * current layer at the last one. The draw method lives in three shared switches that
 * SetRoomDrawMethod sets and the tracking code reads. The size functions work on the corner points
 * themselves, so they serve stamped and dragged rooms alike.
 */
#include "tools/chambrino/room_tracking.h"

#include "engine/model/builders.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/shape_helpers.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/translate_tracker.h"
#include "tools/chambrino/room_kinds.h"

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <string>

uint8_t gManualRoomSizing;

namespace {
constexpr int16_t kRoomFillPattern = 3;
constexpr float kRoomPenWidth = 8.0f;
constexpr int32_t kRoomShapeKind = 1;

// The stair and railing tools' styles, set before their trackers; the room
// tool offers neither tool, so nothing else reads them here.
int16_t gStairToolStyle;
int16_t gRailToolStyle;

// Goes back to stamping at the template size. The square and centre switches belong to the host's
// rectangle tool and are not reset here.
void ResetRoomDrawing()
{
    gManualRoomSizing = 0;
    gStairToolStyle = gRailToolStyle = 0;
}
// The variable exists only so that its initialiser registers the reset at program start; nothing
// reads it.
[[maybe_unused]] const bool sRegistered = RegisterGlobalsReset(&ResetRoomDrawing);

bool ShiftHeld() { return (gTrackModifiers & kTrackShift) != 0; }

// The dragged rectangle is kept square: Shift up while locked, down while not.
bool SquareApplies() { return (gLockRectTool != 0) != ShiftHeld(); }

void AddRoomDimension(float x1, float z1, float x2, float z2) { DrawTrackDimensionNoOffset(x1, z1, x2, z2); }

// The room's settings on a new closed polygon.
void MakeRoom(Objex* room, const RoomKind& kind, const DocState& settings)
{
    room->type = kDetailShapeObj;
    room->subtype = kRoomShapeKind;
    room->closed = 1;
    room->penWidth = kRoomPenWidth;
    room->fillPattern = kRoomFillPattern;
    room->fillColor = kind.fillColor;
    // The plan, dimension and edit settings are copied at the moment of drawing, so a later change
    // of the document's settings leaves this room's copies alone.
    room->planBits = settings.currentPlan;
    room->optionFlags = settings.detailDisplayDims;
    room->optionValue = settings.detailEditLevel;
    // The name is translated when the room is made and stored as UTF-8 text; from then on it is
    // ordinary data of the room and does not follow a change of language.
    const std::string name = QCoreApplication::translate("RoomKinds", kind.roomName).toStdString();
    SetObjectName(room, name.c_str());
    UpdateObjectBounds(room);
}

// The caller must have checked gCurDocument. The result is null without a current layer or when no
// polygon was built, and then no room settings are applied.
Objex* BuildRoom(const std::array<Vector3, 4>& corners, const RoomKind& kind, const DocState& settings)
{
    Layer* layer = gCurDocument->itsCurLayer;
    if (!layer)
        return nullptr;
    const std::array<Vector3, 4> straight{};
    Objex* room = BuildClosedPoly(corners.data(), nullptr, straight.data(), straight.data(), nullptr, nullptr, 4,
                                  layer, true);
    if (room)
        MakeRoom(room, kind, settings);
    return room;
}

// The degrees (0 to 360) of the direction from a to b in the plan.
float Direction(const Poinz* a, const Poinz* b)
{
    // atan2 gives -180 to 180 degrees, so negative results are moved up one turn: an edge straight
    // towards negative z gives -90, returned as 270.
    float degrees = std::atan2(b->position.z - a->position.z, b->position.x - a->position.x) * 57.29577951f;
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

// Whether the first edge runs nearer the plan's x direction.
bool FirstEdgeIsWidth(const Poinz* p1, const Poinz* p2)
{
    // The ranges are closed at one end only, so that opposite edges of a rectangle get the same
    // answer: 45 and 225 both count as width, 135 and 315 both do not. An edge going 10 in x and 3
    // in z lies at about 17 degrees and is a width.
    const float d = Direction(p1, p2);
    return d > 315.0f || d <= 45.0f || (d > 135.0f && d <= 225.0f);
}

float EdgeLength(const Poinz* a, const Poinz* b)
{
    return std::hypot(b->position.x - a->position.x, b->position.z - a->position.z);
}

// The edge a-b made 2 × half long about its midpoint, in its own direction.
void RecentreEdge(Poinz* a, Poinz* b, float half)
{
    const float length = EdgeLength(a, b);
    // An edge without length has no direction to stretch in, and the divisions below would be by
    // zero; it stays as it is.
    if (length == 0.0f)
        return;
    const float ux = (b->position.x - a->position.x) / length;
    const float uz = (b->position.z - a->position.z) / length;
    // The midpoint is taken before either end moves. An edge from x = 0 to 10 with half = 8 has
    // its middle at 5 and ends up from -3 to 13, 16 long.
    const float mx = (a->position.x + b->position.x) / 2.0f;
    const float mz = (a->position.z + b->position.z) / 2.0f;
    a->position.x = mx - ux * half;
    a->position.z = mz - uz * half;
    b->position.x = mx + ux * half;
    b->position.z = mz + uz * half;
}

// Pointers to the room's own points, not copies: writing through them moves the room, and they are
// good only as long as those points exist.
struct Corners {
    Poinz* p[4];
};

// Takes the first four points and ignores further ones. Each link is tested as well as the count,
// so a list shorter than its count gives nothing instead of a null corner.
std::optional<Corners> FourCorners(const Objex* room)
{
    if (!room || room->pointCount < 4 || !room->firstPoint)
        return std::nullopt;
    Corners c{};
    Poinz* p = room->firstPoint;
    for (int i = 0; i < 4; ++i) {
        if (!p)
            return std::nullopt;
        c.p[i] = p;
        p = p->next;
    }
    return c;
}
}  // namespace

// In tags 0 to 3 the lowest bit is the centre switch and the next one the square lock, so 3 sets
// both.
void SetRoomDrawMethod(int32_t tag)
{
    switch (tag) {
    case 16: gManualRoomSizing = 0; break;
    case 0: gManualRoomSizing = 1; gLockRectTool = 0; gCenterRectTool = 0; break;
    case 1: gManualRoomSizing = 1; gLockRectTool = 0; gCenterRectTool = 1; break;
    case 2: gManualRoomSizing = 1; gLockRectTool = 1; gCenterRectTool = 0; break;
    case 3: gManualRoomSizing = 1; gLockRectTool = 1; gCenterRectTool = 1; break;
    default: break;
    }
}

// Runs once for each step of the mouse. The overlay is cleared first and drawn anew, so the steps
// before the last leave nothing in the design.
void TrackRoom(float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    const RoomKind* kind = RoomKindForTool(gCurTool);
    if (!kind)
        return;
    // The sizes are read through pointers on each call, so a changed template size applies from
    // the next step. They serve as half sizes in plan units: a width of 144 inches reaches from x
    // - 144 to x + 144.
    const float w = *kind->width;
    const float h = *kind->height;
    const bool dragged = gManualRoomSizing != 0;

    std::array<Vector3, 4> corners;
    if (!dragged) {
        corners = {Vector3{x - w, 0.0f, z - h}, Vector3{x + w, 0.0f, z - h}, Vector3{x + w, 0.0f, z + h},
                   Vector3{x - w, 0.0f, z + h}};
    } else {
        // In the centred form the press is the middle: the corner opposite
        // the pointer is the press mirrored through itself.
        Vector3 down{gDownX, gDownY, gDownZ};
        // With the press at x = 100 and the pointer at 130, the opposite corner is 100 - 30 = 70,
        // and the room spans 70 to 130 about the press.
        if (gCenterRectTool)
            down = Vector3{gDownX - (x - gDownX), gDownY - (y - gDownY), gDownZ - (z - gDownZ)};
        // The pointer's corner comes first and the opposite one third, which the dimensions below
        // rely on. The first edge here runs along z, while a stamped room's runs along x; the size
        // functions therefore go by an edge's direction and not by its place in the list.
        corners = {Vector3{x, down.y, z}, Vector3{x, down.y, down.z}, Vector3{down.x, down.y, down.z},
                   Vector3{down.x, down.y, z}};
    }

    if (stage != kTrackEnd) {
        AppendTrackOutline(corners.data(), 4, true);
        if (!dragged) {
            // Both dimensions run inside the outline, half way between the centre and a side, so
            // they do not cross at the pointer.
            AddRoomDimension(x - w, z + h / 2.0f, x + w, z + h / 2.0f);
            AddRoomDimension(x - w / 2.0f, z - h, x - w / 2.0f, z + h);
            if (stage == kTrackBegin)
                Refresh();
        } else {
            // This is the corner opposite the pointer, already mirrored in the centred form, so
            // the dimensions span the whole room and not just the part from the press.
            const Vector3& down = corners[2];
            const float middle = (z + down.z) / 2.0f;
            AddRoomDimension(down.x, middle, x, middle);
            // A square needs only one dimension. Otherwise the second one stands 25 units outside
            // the side away from the pointer: with that side at x = 100 and the pointer at 200 it
            // is drawn at 75.
            if (!SquareApplies()) {
                const float side = x > down.x ? down.x - 25.0f : down.x + 25.0f;
                AddRoomDimension(side, down.z, side, z);
            }
        }
        return;
    }

    // A click without a drag has no size to give a dragged room, so none is built. When stamping,
    // a click is enough, as the template supplies the size.
    if (dragged && TrackWasClick()) {
        AbandonTrackClick();
    } else {
        BuildRoom(corners, *kind, *settings);
        ClearTrackOverlay();
        Refresh();
    }
    // Reached only at the end stage, for a built room and an abandoned click alike; the earlier
    // stages have returned above and keep the mouse.
    gMouseCaptured = 0;
}

void ChambrinoTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    const int16_t tool = gCurTool;
    if (tool == kNoTool)
        return;
    if (RoomKindForTool(tool)) {
        settings->documentDirty = 1;
        TrackRoom(x, y, z, stage);
        return;
    }
    switch (tool) {
    case 7058: case 7604: gStairToolStyle = 1; break;
    case 7059: case 7605: gStairToolStyle = 2; break;
    case 7060: case 7602: gRailToolStyle = 1; break;
    case 7061: case 7603: gRailToolStyle = 2; break;
    default: break;
    }
    HostTrackObject(h, v, x, y, z, stage);
}

// Handles two cases itself, an Add-room tool and a detail shape pressed with the arrow tool, and
// leaves the others wholly to the host. In both the point is first converted to the plan, then
// constrained, and last given to the snapping, which also gets the original view point.
void ChambrinoEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                            uint8_t unzoom)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !x || !y || !z)
        return;
    const int16_t tool = gCurTool;
    const bool roomTool = RoomKindForTool(tool) != nullptr;
    const bool roomPressed =
        tool == kArrowTool && hit && hit->hitObject && hit->hitObject->type == kDetailShapeObj;
    if (!roomTool && !roomPressed) {
        HostEvaluatePoint(point, x, y, z, snap, hit, unzoom);
        return;
    }
    ViewPointToPlan(point, x, y, z, unzoom);
    if (roomTool) {
        // The grid, as for any tool without a constraint of its own; then the square.
        ApplyHostConstraints(tool, x, y, z, snap, hit);
        // The square is measured from the press, so it applies only while the mouse is tracked. It
        // comes after the grid and takes its side from x alone, keeping the direction of z: with
        // the press at 0, 0 a point at 50, -20 becomes 50, -50.
        if (gTrackingMouse && SquareApplies()) {
            const float side = std::fabs(*x - gDownX);
            *z = *z > gDownZ ? gDownZ + side : gDownZ - side;
        }
    } else if (gSkipConstraints || gCurSnap == kSnapPerpendicular) {
        // When constraints are skipped or the snap is perpendicular, the host's general rule takes
        // the place of the wall rule.
        ApplyHostConstraints(tool, x, y, z, snap, hit);
    } else {
        // The grid goes first, so the wall constraint starts from the point already on the grid.
        if (snap && settings->snapToGrid)
            Snap3DPointToGrid(settings, x, y, z);
        ApplyWallArrowConstraint(hit, x, y, z, snap);
    }
    SnapEvaluatedPoint(point, x, y, z, snap, hit, unzoom);
}

void ChambrinoTrackTranslate(float x, float y, float z, int16_t stage)
{
    TrackTranslateWithRules(x, y, z, stage, TranslateRules{.shapesAsWalls = true});
}

// For a room tool the code alone decides; hit and filletMade matter only to the host's answer. The
// names are literals, so the returned views stay valid.
std::optional<std::string_view> ChambrinoUndoNameAfterTracking(int16_t tool, bool hit, bool filletMade)
{
    // The array's size is tied to kRoomKindCount. Raising that count without adding a row here
    // still compiles and leaves an entry with code 0 and an empty name.
    static constexpr std::array<std::pair<int16_t, std::string_view>, kRoomKindCount> kNames = {{
        {7940, "Add Living Room"}, {7941, "Add Hallway"}, {7942, "Add Kitchen"}, {7943, "Add Dining Room"},
        {7944, "Add Family Room"}, {7945, "Add Bedroom"}, {7946, "Add Master Bedroom"}, {7947, "Add Closet"},
        {7948, "Add Bathroom"}, {7949, "Add Office"}, {7950, "Add Laundry"}, {7951, "Add Garage"},
        {7952, "Add Generic Room"},
    }};
    for (const auto& [code, name] : kNames) {
        if (code == tool)
            return name;
    }
    return HostUndoNameAfterTracking(tool, hit, filletMade);
}

bool GetRoomWidthAndHeight(const Objex* room, float* width, float* height)
{
    const DocState* settings = CurrentDocState();
    const std::optional<Corners> c = FourCorners(room);
    if (!gCurDocument || !settings || !width || !height || !c)
        return false;
    const float first = ConvertScreenToWorld(EdgeLength(c->p[0], c->p[1]), settings, false);
    const float second = ConvertScreenToWorld(EdgeLength(c->p[1], c->p[2]), settings, false);
    // A dragged room's first edge runs along z, at 90 or 270 degrees, so its second edge is
    // reported as the width; a stamped room's first edge, at 0 degrees, is the width itself.
    const bool firstIsWidth = FirstEdgeIsWidth(c->p[0], c->p[1]);
    *width = firstIsWidth ? first : second;
    *height = firstIsWidth ? second : first;
    return true;
}

// The values are half lengths in plan units, which makes them the room's inches: a width of 120
// gives edges 240 units long. The room grows or shrinks evenly about its middle, since each edge
// keeps its midpoint.
void SetRoomWidthAndOrHeight(Objex* room, float width, float height, bool changeWidth, bool changeHeight)
{
    const std::optional<Corners> c = FourCorners(room);
    if (!c)
        return;
    Poinz* const* p = c->p;
    // Decided once, before a corner moves, so that a change of both sizes uses the same pairing of
    // edges throughout.
    const bool firstIsWidth = FirstEdgeIsWidth(p[0], p[1]);
    // The two edges along each size: 1-2 and 4-3, or 2-3 and 4-1.
    const auto along = [&](bool firstPair, float value) {
        if (firstPair) {
            RecentreEdge(p[0], p[1], value);
            RecentreEdge(p[3], p[2], value);
        } else {
            RecentreEdge(p[1], p[2], value);
            RecentreEdge(p[3], p[0], value);
        }
    };
    // The height step starts from the corners the width step has moved. In a rectangle the two do
    // not disturb each other, as each moves points only along its own direction.
    if (changeWidth)
        along(firstIsWidth, width);
    if (changeHeight)
        along(!firstIsWidth, height);
    // The stored bounds do not follow the points by themselves, so they are renewed after the last
    // corner was moved.
    UpdateObjectBounds(room);
}
