#include "engine/tracking/door_tracker.h"

#include "engine/model/attachments.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document_lists.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/library_pages.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/projection.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_info.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/model/working_plane.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/opening_symbols.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/code_lists.h"
#include "engine/tracking/component_tracker.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/object_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_primitives.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

uint8_t gFlipWinHorizontal = 0;
uint8_t gFlipWinVertical = 0;
int32_t gDoorDefaultTexture = 2218;
int32_t gWindowDefaultTexture = 2218;

const OpeningAlerts kDoorAlerts = {
    "Wall segment not found.",
    "To place a door, click on a wall segment of sufficient length and then drag to position the door.",
    "Unable to place door on wall segment.",
    "Please make sure the wall segment is long enough to accommodate the door.",
};
const OpeningAlerts kWindowAlerts = {
    "Wall segment not found.",
    "To place a window, click on a wall segment of sufficient length and then drag to position the window.",
    "Unable to place window on wall segment.",
    "Please make sure the wall segment is long enough to accommodate the window.",
};
const OpeningAlerts kAccessoryAlerts = {
    "Wall segment not found.",
    "To place an accessory, click on a wall segment of sufficient length and then drag to position the accessory.",
    "Unable to place accessory on wall segment.",
    "Please make sure the wall segment is long enough to accommodate the accessory.",
};

namespace {
constexpr float kEdgeMargin = 5.0f;      // an opening's edge stays this far from a segment end
constexpr float kSlack = 5.0f;           // an opening may overhang its segment's end by less than this
constexpr float kMinimumOpening = 18.0f;  // a resized opening is never narrower
constexpr int16_t kTrimTexture = 2218;
constexpr RGBColor kWhite{65535, 65535, 65535};
// The longest library description that names a new accessory.
constexpr size_t kAccessoryNameLength = 250;
constexpr uint32_t kPlacementEvents = TrackEventBit(TrackEventKind::kMouseUp) |
                                      TrackEventBit(TrackEventKind::kMouseDragged) |
                                      TrackEventBit(TrackEventKind::kKeyDown);
constexpr uint32_t kSwingEvents = TrackEventBit(TrackEventKind::kMouseDown) |
                                  TrackEventBit(TrackEventKind::kMouseDragged);

void ResetOpeningTools()
{
    gFlipWinHorizontal = gFlipWinVertical = 0;
    gDoorDefaultTexture = gWindowDefaultTexture = 2218;
}
const bool sRegistered = RegisterGlobalsReset(&ResetOpeningTools);

QDVDynamicDrawEngine* Overlay() { return CurrentDynamicDrawEngine(); }

void EmptyOverlay()
{
    if (QDVDynamicDrawEngine* engine = Overlay())
        engine->removePointsFromAllPaths();
}

float SegmentLength(const Poinz* a, const Poinz* b)
{
    return GetLineLength(a->position.x, a->position.z, b->position.x, b->position.z);
}

// The signed distance along a-b from a of the foot of (x, z) on the line.
float DistanceAlong(const Poinz* a, const Poinz* b, float x, float z)
{
    const float length = SegmentLength(a, b);
    if (length <= 0.0f)
        return 0.0f;
    return ((x - a->position.x) * (b->position.x - a->position.x) +
            (z - a->position.z) * (b->position.z - a->position.z)) /
           length;
}

FloatPoint PointAlong(const Poinz* a, const Poinz* b, float distance)
{
    const float length = SegmentLength(a, b);
    FloatPoint out{a->position.x, a->position.z};
    if (length > 0.0f) {
        out.floatH += (b->position.x - a->position.x) * distance / length;
        out.floatV += (b->position.z - a->position.z) * distance / length;
    }
    return out;
}

POINT ProjectToView(float x, float y, float z)
{
    float x2 = 0.0f, y2 = 0.0f, z2 = 0.0f;
    ConvertToIso(&x, &y, &z, &x2, &y2, &z2, gPerspective);
    return POINT{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

void DrawPlacement(Objex* wall, const Poinz* a, const Poinz* b, const FloatPoint& start, const FloatPoint& end,
                   Objex* moving)
{
    if (QDVDynamicDrawEngine* engine = Overlay())
        engine->removePointsFromPath(1);
    const float y = a->position.y;
    {
        const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
        DrawLine(start.floatH, y, start.floatV, end.floatH, y, end.floatV, 1, nullptr, nullptr, nullptr);
    }
    DimensionWallSegmentToPoint(wall, const_cast<Poinz*>(a), const_cast<Poinz*>(b),
                                (start.floatH + end.floatH) / 2.0f, (start.floatV + end.floatV) / 2.0f, moving);
}

// ---- what the three entries share ----

struct SegmentPress {
    Objex* wall = nullptr;
    Poinz* a = nullptr;
    Poinz* b = nullptr;
    float length = 0.0f;
};

enum class PressCheck { kPlace, kNothing, kNotFound, kTooShort };

// Whether the press can take an opening of `width`: kPlace with the segment.
PressCheck CheckPress(const ClickInfo& click, int16_t kind, float width, SegmentPress* out)
{
    const DocState* settings = CurrentDocState();
    const bool segment = click.segmentHit && click.hitObject && click.hitPoint && click.segmentEnd;
    const bool inPlanView = GetCurrentView() == kCurrentViewTop;
    const PressCheck notFound = kind == kAccessoryObj || inPlanView ? PressCheck::kNotFound : PressCheck::kNothing;
    if (!segment)
        return notFound;
    if (click.hitObject->type != kWallObj) {
        if (kind == kDoorObj)
            return notFound;
        return kind == kWindowObj ? PressCheck::kNothing : PressCheck::kNotFound;
    }
    if (kind != kAccessoryObj && settings->viewOrientation != kPlanViewOrientation)
        return PressCheck::kNothing;
    out->wall = click.hitObject;
    out->a = click.hitPoint;
    out->b = click.segmentEnd;
    out->length = SegmentLength(out->a, out->b);
    // The wall upkeep removes an opening as wide as the segment plus the
    // slack, so such a one is refused here.
    if (width >= out->length + kSlack)
        return PressCheck::kTooShort;
    return PressCheck::kPlace;
}

// Shows the alert of a refusal; answers whether the press may go on.
bool AcceptPress(PressCheck check, const OpeningAlerts& alerts)
{
    switch (check) {
    case PressCheck::kPlace: return true;
    case PressCheck::kNothing: break;
    case PressCheck::kNotFound: ShowAlert(alerts.notFoundTitle, alerts.notFoundMessage, true); break;
    case PressCheck::kTooShort: ShowAlert(alerts.tooShortTitle, alerts.tooShortMessage, true); break;
    }
    gTrackRefused = 1;
    return false;
}

// A new opening on the segment from start to end, the last child of the wall,
// with its record; the points at height -0.0.
Objex* NewOpening(int16_t kind, const SegmentPress& s, const FloatPoint* points, int count, const RGBColor& fill,
                  AttachmentRecord* record)
{
    Objex* opening = CreateObject(kind, 0, 1, fill, kWhite, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                  nullptr, record);
    if (!opening) {
        delete record;
        return nullptr;
    }
    opening->planBits = 2;
    opening->ringCount = 1;
    for (int i = 0; i < count; ++i)
        AppendPointToObject(CreatePointAt(points[i].floatH, -0.0f, points[i].floatV, opening), opening);
    AppendChildToObject(opening, s.wall);
    return opening;
}

// The record's anchor, distances and size for an opening placed from start.
AttachmentRecord* NewRecord(int16_t kind, const SegmentPress& s, const FloatPoint& start, float width, float height)
{
    auto* record = new (std::nothrow) AttachmentRecord();
    if (!record)
        return nullptr;
    record->attachType = kind;
    record->startPoint = s.a;
    record->endPoint = s.b;
    record->startDistance = DistanceAlong(s.a, s.b, start.floatH, start.floatV) + width / 2.0f;
    record->endDistance = s.length - record->startDistance;
    record->width = width;
    record->height = height;
    record->verticalDividers = 1;
    return record;
}

void StandardTrims(AttachmentRecord* record, int32_t texture)
{
    int32_t w = 100;
    int32_t h = 100;
    if (texture != 0)
        LoadTextureWH(texture, w, h);
    const ShortPoint scale{static_cast<int16_t>(w), static_cast<int16_t>(h)};
    record->sideOneTextureID = record->sideTwoTextureID = texture;
    record->sideOneScale = record->sideTwoScale = scale;
    record->sideOneColor = record->sideTwoColor = kWhite;
}

void SelectOnly(Objex* opening)
{
    SelectAllLayers(gCurDocument->itsLayers, 2, 0);
    SelectObj(opening, 1, 0);
    Refresh();
}

// Custom styles load their definition and are fitted; the others are built.
void BuildOpening(Objex* opening, bool custom)
{
    RecomputeObjectBounds(opening);
    if (custom) {
        ReadCustomWindowDoorFile(opening);
        UpdateCustomAttachment(opening);
        UpdateWallAttachment(opening);
    } else {
        BuildAttachmentFrame(opening);
    }
}

// The placement of a new door or window: the outputs, or false when the view
// went away during the drag.
bool PlaceNew(const SegmentPress& s, float width, float height, int16_t kind, ClickInfo* click, FloatPoint* start,
              FloatPoint* end)
{
    TrackDoorPlacement(s.wall, s.a, s.b, width, height, s.length + kSlack, 0.0f, s.length, gStartMouse.x,
                       gStartMouse.y, start, end, false, false, kind, nullptr, nullptr, click);
    if (TrackEventSourceClosed()) {
        gTrackRefused = 1;
        return false;
    }
    return true;
}

bool HaveDocument() { return gCurDocument && CurrentDocState() && gCurDocument->itsCurLayer; }

// Sweep reduction shared by the arc helpers: each angle brought into (-pi, pi].
float Folded(float angle) { return angle > static_cast<float>(M_PI) ? angle - static_cast<float>(2.0 * M_PI) : angle; }
}  // namespace

// ---- placement ----

void PositionDoor(const Poinz* a, const Poinz* b, float width, float height, float lower, float upper, float x,
                  float z, FloatPoint* start, FloatPoint* end, bool resizeEnd, bool resizeStart)
{
    (void)height;
    if (!a || !b || !start || !end)
        return;
    const float w = width;
    const float h = DistanceAlong(a, b, x, z);
    const float low = lower + kEdgeMargin;
    const float high = upper - kEdgeMargin;
    float s = h - w / 2.0f;
    float e = 0.0f;
    if (s <= low) {
        s = low;
        e = s + w;
    } else {
        e = h + w / 2.0f;
        if (e >= high) {
            e = high;
            s = high - w;
        }
    }
    // Where both margins cannot hold, the opening stays in the range that the
    // wall upkeep keeps: from the lower limit to the slack past the upper.
    if (!resizeStart && !resizeEnd && w > high - low) {
        s = std::clamp(h - w / 2.0f, lower, std::max(lower, upper + kSlack - w));
        e = s + w;
    }
    if (resizeStart) {
        const float currentEnd = DistanceAlong(a, b, end->floatH, end->floatV);
        *start = PointAlong(a, b, std::min(s + w / 2.0f, currentEnd - kMinimumOpening));
        return;
    }
    if (resizeEnd) {
        const float currentStart = DistanceAlong(a, b, start->floatH, start->floatV);
        *end = PointAlong(a, b, std::max(e - w / 2.0f, currentStart + kMinimumOpening));
        return;
    }
    *start = PointAlong(a, b, s);
    *end = PointAlong(a, b, e);
}

int TrackDoorPlacement(Objex* wall, Poinz* a, Poinz* b, float width, float height, float workingLength, float lower,
                       float upper, int32_t mouseX, int32_t mouseY, FloatPoint* start, FloatPoint* end,
                       bool resizeEnd, bool resizeStart, int16_t kind, Objex* opening, AttachmentRecord* record,
                       ClickInfo* click)
{
    (void)workingLength;
    (void)kind;
    DocState* settings = CurrentDocState();
    if (!settings || !wall || !a || !b || !start || !end)
        return 0;
    if (QDVDynamicDrawEngine* engine = Overlay()) {
        engine->setActivePath(1);
        engine->setActivePathLineWidth(3.0f);
        engine->removePointsFromPath(1);
    }
    const UnitGridSteps unitSteps(settings);
    const ClickInfo* hit = click ? click : &gClickInfo;

    // An opening being moved keeps its offset from the press.
    FloatPoint curStart = *start;
    FloatPoint curEnd = *end;
    POINT offset{0, 0};
    if (opening && record && opening->firstPoint && opening->firstPoint->next) {
        const Vector3 s = opening->firstPoint->position;
        const Vector3 e = opening->firstPoint->next->position;
        curStart = {s.x, s.z};
        curEnd = {e.x, e.z};
        Vector3 grip{(s.x + e.x) / 2.0f, a->position.y, (s.z + e.z) / 2.0f};
        if (resizeStart)
            grip = {s.x, a->position.y, s.z};
        else if (resizeEnd)
            grip = {e.x, a->position.y, e.z};
        const POINT g = ProjectToView(grip.x, grip.y, grip.z);
        offset = POINT{g.x - mouseX, g.y - mouseY};
    }

    const POINT press{mouseX, mouseY};
    Vector3 p;
    EvaluatePoint(POINT{press.x + offset.x, press.y + offset.y}, &p.x, &p.y, &p.z, 1, hit, 1);
    FloatPoint s = curStart;
    FloatPoint e = curEnd;
    PositionDoor(a, b, width, height, lower, upper, p.x, p.z, &s, &e, resizeEnd, resizeStart);
    DrawPlacement(wall, a, b, s, e, opening);
    POINT last = press;
    POINT lastPlan{static_cast<int32_t>(p.x), static_cast<int32_t>(p.z)};

    for (;;) {
        const TrackEvent event = NextTrackEvent(kPlacementEvents);
        if (event.kind == TrackEventKind::kClosed || event.kind == TrackEventKind::kMouseUp) {
            *start = s;
            *end = e;
            if (QDVDynamicDrawEngine* engine = Overlay()) {
                engine->removePointsFromAllPaths();
                engine->resetAttributesForAllPaths();
                engine->setActivePath(0);
            }
            const POINT release = event.kind == TrackEventKind::kMouseUp ? event.where : last;
            return release.x != press.x || release.y != press.y ? 1 : 0;
        }
        if (event.kind == TrackEventKind::kKeyDown) {
            if (event.keyCode == kTabKeyCode)
                SnapToolChange();
            continue;
        }
        last = event.where;
        EvaluatePoint(POINT{event.where.x + offset.x, event.where.y + offset.y}, &p.x, &p.y, &p.z, 1, hit, 1);
        const POINT plan{static_cast<int32_t>(p.x), static_cast<int32_t>(p.z)};
        if (plan.x == lastPlan.x && plan.y == lastPlan.y)
            continue;
        lastPlan = plan;
        s = curStart;
        e = curEnd;
        PositionDoor(a, b, width, height, lower, upper, p.x, p.z, &s, &e, resizeEnd, resizeStart);
        if (QDVDynamicDrawEngine* engine = Overlay())
            engine->removePointsFromAllPaths();
        DrawPlacement(wall, a, b, s, e, opening);
        Refresh();
    }
}

// ---- the swing ----

float DrawDoorArcState(int32_t centreFirst, int32_t centreSecond, int32_t startFirst, int32_t startSecond,
                       int32_t mouseFirst, int32_t mouseSecond, float startAngle, float radius)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return 0.0f;
    const float cx = static_cast<float>(centreFirst);
    const float cy = static_cast<float>(centreSecond);
    float length = 0.0f;
    const float endAngle =
        GetLineLengthAndAngle(cx, cy, static_cast<float>(mouseFirst), static_cast<float>(mouseSecond), &length);
    float sweep = static_cast<float>((Folded(endAngle) - Folded(startAngle)) * 180.0 / M_PI);
    if (sweep < 0.0f)
        sweep += 360.0f;
    if (!(gTrackModifiers & kTrackShift))
        sweep -= 360.0f;

    const int16_t plane = settings->viewOrientation;
    if (plane != 1 && plane != 2 && plane != 3)
        return sweep;
    QDVDynamicDrawEngine* engine = Overlay();
    if (engine)
        engine->setActivePath(0);
    const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
    FloatRect box;
    box.floatLeft = cx - radius;
    box.floatRight = cx + radius;
    box.floatTop = cy - radius;
    box.floatBottom = cy + radius;
    float startDegrees = static_cast<float>(startAngle * 180.0 / M_PI);
    if (startDegrees < 0.0f)
        startDegrees += 360.0f;
    const float depth = plane == 2 ? gDownY : plane == 3 ? gDownX : gDownZ;
    int32_t count = 0;
    Draw3DEllipse(&box, startDegrees, sweep, plane, depth, nullptr, nullptr, nullptr, true, &count, false, 90.0f);
    if (!engine)
        return sweep;
    float dx = 0.0f;
    float dy = 0.0f;
    GetPointFromLengthAndAngle(endAngle, radius, &dx, &dy);
    const auto toView = [&](float first, float second) {
        Vector3 v{first, depth, second};
        if (plane == 3)
            v = {depth, second, first};
        else if (plane == 1)
            v = {first, second, depth};
        const POINT q = ProjectToView(v.x, v.y, v.z);
        return QPointF(q.x, q.y);
    };
    const QPointF centre = toView(cx, cy);
    engine->appendLineToActivePathWithStartPoint(centre, toView(std::round(cx + dx), std::round(cy + dy)));
    engine->appendLineToActivePathWithStartPoint(
        centre, toView(static_cast<float>(startFirst), static_cast<float>(startSecond)));
    return sweep;
}

void TrackDoorSwing(Objex* door)
{
    AttachmentRecord* record = GetAttachmentRecord(door);
    if (!record || !door->firstPoint || !door->firstPoint->next || !CurrentDocState())
        return;
    const Vector3 s = door->firstPoint->position;
    const Vector3 e = door->firstPoint->next->position;
    const float radius = GetLineLength(s.x, s.z, e.x, e.z);

    struct Swing {
        Vector3 hinge;
        Vector3 other;
        uint8_t side = 0;
        float sweep = 0.0f;
        Vector3 mouse;
    };
    const auto follow = [&](POINT where, Swing* swing) {
        Vector3 p;
        EvaluatePoint(where, &p.x, &p.y, &p.z, 0, &gClickInfo, 1);
        swing->mouse = p;
        const bool nearStart = GetLineLength(p.x, p.z, s.x, s.z) < GetLineLength(p.x, p.z, e.x, e.z);
        swing->hinge = nearStart ? s : e;
        swing->other = nearStart ? e : s;
        swing->side = nearStart ? 1 : 0;
        EmptyOverlay();
        float length = 0.0f;
        const float closed =
            GetLineLengthAndAngle(swing->hinge.x, swing->hinge.z, swing->other.x, swing->other.z, &length);
        const auto arc = [&] {
            return DrawDoorArcState(static_cast<int32_t>(swing->hinge.x), static_cast<int32_t>(swing->hinge.z),
                                    static_cast<int32_t>(swing->other.x), static_cast<int32_t>(swing->other.z),
                                    static_cast<int32_t>(p.x), static_cast<int32_t>(p.z), closed, radius);
        };
        swing->sweep = arc();
        const int16_t direction = (swing->sweep > -360.0f && swing->sweep < -180.0f) ||
                                          (swing->sweep >= 0.0f && swing->sweep <= 180.0f)
                                      ? kTrackShift
                                      : 0;
        if (direction != gTrackModifiers) {
            gTrackModifiers = direction;
            EmptyOverlay();
            swing->sweep = arc();
        }
    };

    Swing swing;
    follow(CurrentTrackEvent().where, &swing);
    {
        const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
        DrawLine(swing.hinge.x, swing.hinge.y, swing.hinge.z, swing.other.x, swing.other.y, swing.other.z, 1,
                 nullptr, nullptr, nullptr);
    }
    DeliverTrackMouseMoves(true);
    for (;;) {
        const TrackEvent event = NextTrackEvent(kSwingEvents);
        if (event.kind == TrackEventKind::kClosed)
            break;
        follow(event.where, &swing);
        if (event.kind == TrackEventKind::kMouseDown)
            break;
        gShellServices.AutoScrollToPoint(event.where.x, event.where.y);
        Refresh();
    }
    DeliverTrackMouseMoves(false);
    const int sweep = static_cast<int>(swing.sweep + 0.5f);
    if ((sweep >= -179 && sweep <= -3) || (sweep >= 3 && sweep <= 180)) {
        float length = 0.0f;
        record->flipped = swing.side;
        record->swingCode = gTrackModifiers == kTrackShift ? kTrackShift : 0;
        record->swingAngle =
            GetLineLengthAndAngle(swing.hinge.x, swing.hinge.z, swing.mouse.x, swing.mouse.z, &length) -
            GetLineLengthAndAngle(swing.hinge.x, swing.hinge.z, swing.other.x, swing.other.z, &length);
    }
    EmptyOverlay();
}

// ---- the entries ----

Objex* SupportTrackDoor(int16_t stage, ClickInfo click, int16_t modifiers, float width, float height)
{
    (void)modifiers;
    DocState* settings = CurrentDocState();
    if (stage != 1 || !HaveDocument())
        return nullptr;
    SegmentPress s;
    if (!AcceptPress(CheckPress(click, kDoorObj, width, &s), kDoorAlerts))
        return nullptr;
    FloatPoint start;
    FloatPoint end;
    if (!PlaceNew(s, width, height, kDoorObj, &click, &start, &end))
        return nullptr;

    AttachmentRecord* record = NewRecord(kDoorObj, s, start, width, height);
    if (record) {
        record->style = settings->doorStyle;
        record->elevation = std::max(0.0f, ConvertWorldToScreen(settings->doorElevation, settings, false));
        if (record->style == kGarageDoorStyle && s.wall->pointCount >= 3 && GetParallelDirection(s.wall) > 0)
            record->flipped = 1;
        record->trimWidth = settings->doorCasingWidth;
        StandardTrims(record, kTrimTexture);
    }
    const FloatPoint points[2] = {start, end};
    Objex* door = NewOpening(kDoorObj, s, points, 2, settings->trimColor, record);
    if (!door)
        return nullptr;
    door->textureID = gDoorDefaultTexture;
    SelectOnly(door);
    if (record) {
        const int16_t style = record->style;
        BuildOpening(door, style == kCustomDoorStyle);
        if (IsOneOf(style, {kHingedDoorStyle, kArchedDoorStyle, kHalfArchedDoorStyle, 508, 509, kCustomDoorStyle})) {
            TrackDoorSwing(door);
            UpdateAllWallAttachments(s.wall);
        }
    } else {
        RecomputeObjectBounds(door);
    }
    gRenderHooks.ObjectChanged3D(s.wall);
    Refresh();
    return door;
}

Objex* SupportTrackWindow(int16_t stage, ClickInfo click, int16_t modifiers, float width, float height,
                          float elevation)
{
    (void)modifiers;
    DocState* settings = CurrentDocState();
    if (stage != 1 || !HaveDocument())
        return nullptr;
    SegmentPress s;
    if (!AcceptPress(CheckPress(click, kWindowObj, width, &s), kWindowAlerts))
        return nullptr;
    FloatPoint start;
    FloatPoint end;
    if (!PlaceNew(s, width, height, kWindowObj, &click, &start, &end))
        return nullptr;

    AttachmentRecord* record = NewRecord(kWindowObj, s, start, width, height);
    if (record) {
        record->style = settings->windowStyle;
        record->elevation = elevation;
        record->flipped = gFlipWinHorizontal ? 1 : 0;
        record->swingCode = gFlipWinVertical ? 1 : 0;
        // x counts the vertical dividers, y the horizontal: the default (0, 1)
        // is the plain window, as the window pane writes it.
        record->verticalDividers = settings->windowDivisions.x;
        record->horizontalDividers = settings->windowDivisions.y;
        record->trimWidth = settings->windowCasingWidth;
        StandardTrims(record, kTrimTexture);
    }
    const FloatPoint points[2] = {start, end};
    Objex* window = NewOpening(kWindowObj, s, points, 2, settings->trimColor, record);
    if (!window)
        return nullptr;
    window->textureID = gWindowDefaultTexture;
    SelectOnly(window);
    if (record)
        BuildOpening(window, record->style == kCustomWindowStyle);
    else
        RecomputeObjectBounds(window);
    gRenderHooks.ObjectChanged3D(s.wall);
    Refresh();
    return window;
}

Objex* SupportTrackAccessory(int16_t stage, ClickInfo click, int16_t modifiers, float width, float height,
                             int16_t kind, float wallOffset)
{
    (void)modifiers;
    DocState* settings = CurrentDocState();
    if (stage != 1 || !HaveDocument())
        return nullptr;
    SegmentPress s;
    if (!AcceptPress(CheckPress(click, kAccessoryObj, width, &s), kAccessoryAlerts))
        return nullptr;

    AttachmentPosition at;
    FloatPoint reported;
    float lower = 0.0f;
    float upper = 0.0f;
    const float working = GetWallSegmentWorkingLength(s.a, s.b, &lower, &upper);
    const POINT press = CurrentTrackEvent().where;
    TrackAttachmentPlacement(s.wall, s.a, s.b, AttachmentSize{width, height}, working, lower, upper, press.x,
                             press.y, false, false, kind, &click, nullptr, nullptr, &at, &reported);
    if (TrackEventSourceClosed()) {
        gTrackRefused = 1;
        return nullptr;
    }
    const FloatPoint start = at.first;
    const FloatPoint end = at.second;
    const uint8_t side = at.side;

    // The selected accessory entry's picture shows on the accessory's face
    // and its description names it; an entry of another library page is
    // no accessory.
    int32_t texture = 0;
    std::optional<std::string> name;
    if (gShellServices.SelectedLibraryPage() == kAccessoriesCategory) {
        if (const std::optional<std::string> data = gShellServices.SelectedSymEntryObjectData(); data && !data->empty()) {
            std::string path = *data;
            texture = NewCustomTextureID(path);
            const std::optional<std::string> description = gShellServices.SelectedSymEntryDescription();
            if (description && description->size() <= kAccessoryNameLength && *description != "Done")
                name = description;
        }
    }

    // The third point: back from the reported point onto the segment, then
    // in front of the wall face on the reported side.
    const float angle = at.angle + static_cast<float>(side ? M_PI_2 : -M_PI_2);
    const float offset = ConvertWorldToScreen(wallOffset, settings, false);
    const float across = WallPlanThickness(s.wall, settings) / 2.0f + std::max(6.0f, offset);
    float dx = 0.0f;
    float dz = 0.0f;
    GetPointFromLengthAndAngle(angle, across - height, &dx, &dz);
    const FloatPoint points[3] = {start, end, {reported.floatH + dx, reported.floatV + dz}};

    AttachmentRecord* record = NewRecord(kAccessoryObj, s, start, width, height);
    if (record) {
        record->elevation = ConvertWorldToScreen(gdsAccessoryElevation, settings, false);
        record->flipped = side;
        record->swingAngle = wallOffset;
        record->sideOneScale = record->sideTwoScale = ShortPoint{100, 100};
        record->sideOneColor = record->sideTwoColor = kWhite;
    }
    Objex* accessory = NewOpening(kAccessoryObj, s, points, 3, settings->trimColor, record);
    if (!accessory)
        return nullptr;
    accessory->subtype = kind;
    accessory->closed = 1;
    accessory->textureID = 0;
    accessory->textureID2 = accessory->textureID3 = texture;
    accessory->color2 = accessory->color3 = kWhite;
    accessory->textureScale1 = accessory->textureScale2 = accessory->textureScale3 = ShortPoint{100, 100};
    accessory->param5 = 0.0f;
    for (Poinz* point = accessory->firstPoint; point; point = point->next)
        point->dimensionMethod = settings->setting279;
    RecomputeObjectBounds(accessory);
    if (record)
        BuildAttachmentFrame(accessory);
    if (name)
        SetObjectName(accessory, name->c_str());
    gRenderHooks.ObjectChanged3D(s.wall);
    SelectOnly(accessory);
    return accessory;
}

void TrackDoor(float, float, float, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (stage == 1 && HaveDocument()) {
        const float width = ConvertWorldToScreen(settings->doorWidth, settings, false);
        const float height = ConvertWorldToScreen(settings->doorHeight, settings, false);
        SupportTrackDoor(stage, gClickInfo, gTrackModifiers, width, height);
    }
    gMouseCaptured = 0;
}

void TrackWindow(float, float, float, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (stage == 1 && HaveDocument()) {
        const float width = ConvertWorldToScreen(settings->windowWidth, settings, false);
        const float height = ConvertWorldToScreen(settings->windowHeight, settings, false);
        const float elevation = std::max(0.0f, ConvertWorldToScreen(settings->windowElevation, settings, false));
        SupportTrackWindow(stage, gClickInfo, gTrackModifiers, width, height, elevation);
    }
    gMouseCaptured = 0;
}

void TrackAccessory(float, float, float, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (stage == 1 && HaveDocument()) {
        // Unset accessory sizes come from the window defaults.
        const bool imperial = settings->unitSystem == 3;
        const float trim = settings->windowCasingWidth;
        if (gdsAccessoryWidth == 0.0f)
            gdsAccessoryWidth = settings->windowWidth + 2.0f * trim + (imperial ? 4.0f : 3.937007874f);
        if (gdsAccessoryHeight == 0.0f)
            gdsAccessoryHeight = settings->windowHeight + 3.0f * trim;
        if (gdsAccessoryElevation == 0.0f)
            gdsAccessoryElevation =
                settings->windowElevation + settings->windowHeight + trim + (imperial ? 1.0f : 1.1811023622f);
        const float width = ConvertWorldToScreen(gdsAccessoryWidth, settings, false);
        const float height = ConvertWorldToScreen(gdsAccessoryHeight, settings, false);
        if (Objex* accessory =
                SupportTrackAccessory(stage, gClickInfo, gTrackModifiers, width, height, kAccessoryObj,
                                      gdsAccessoryWallOffset))
            accessory->planBits = settings->currentPlan;
    }
    gMouseCaptured = 0;
}
