/*
 * Routes each stage of a drag to a tracker and then does the follow-up work this tool needs. The
 * tracker is chosen from the current tool and the press; the tool's own shape and point tools run
 * it directly, while other tools go through the host. Afterwards the preview wall is refitted, the
 * 3D view shown or the measures reported, depending on tracker and stage. Other functions here
 * wrap host steps such as fillets, polyline segments and arc sweeps and add the same kind of
 * follow-up. Measures pass through gShapeReadout, which is turned into text for the status bar.
 */
#include "tools/portano/tracking_dispatch.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/localized.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/shell_services.h"
#include "platform/mac_roman.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "engine/tracking/arc_trackers.h"
#include "engine/tracking/fillets_chamfers.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_trackers.h"
#include "tools/portano/preview_wall.h"

#include <cmath>

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/live_view_controller.h"

#include <QApplication>
#include <QWidget>
#endif

ShapeReadout gShapeReadout;

namespace {
constexpr int16_t kSprinklerTool = 7508;

// The tracker of each place in a set.
constexpr Tracker kShapeTrackers[] = {
    Tracker::kRect, Tracker::kOval, Tracker::kLine, Tracker::kPoly,
    Tracker::kArc, Tracker::kSprinkler, Tracker::kMulti, Tracker::kPoly,
};

float ToWorld(float planLength, const DocState* settings) { return ConvertScreenToWorld(planLength, settings, false); }

// The box's measures from its anchor (the mirrored corner in centre mode).
void ReportBox(float x, float z, uint8_t centred, const DocState* settings)
{
    // In centre mode the press is the middle of the box, so the opposite corner is the pointer
    // mirrored through it. A press at x 10 with the pointer at 14 gives an anchor at 6 and a width
    // of 8, not 4.
    const float anchorX = centred ? gDownX - (x - gDownX) : gDownX;
    const float anchorZ = centred ? gDownZ - (z - gDownZ) : gDownZ;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(anchorX, anchorZ, x, z, &length);
    // The length is passed as 0, which makes the readout leave that part out; the diagonal is
    // measured just to get its angle.
    DrawWidthHeightLengthAngle(ToWorld(std::fabs(x - anchorX), settings), ToWorld(std::fabs(z - anchorZ), settings),
                               0.0f, RadiansToDegrees(angle));
}

void ReportRadius(float x, float z, const DocState* settings)
{
    float radius = 0.0f;
    const float angle = GetLineLengthAndAngle(gDownX, gDownZ, x, z, &radius);
    DrawAngleRadius(RadiansToDegrees(angle), ToWorld(radius, settings));
}

// After a tracker of the cycle ran.
void AfterTracker(Tracker tracker, float x, float z, int16_t stage, bool rotated, const DocState* settings)
{
    switch (tracker) {
    // The wall is refitted at the release and not at each step of the drag.
    case Tracker::kScale:
        if (stage == kTrackEnd)
            UpdateCasingRelated(false);
        break;
    case Tracker::kRotate:
        if (rotated)
            UpdateCasingRelated(false);
        break;
    case Tracker::kCamera:
        if (stage == kTrackBegin)
            ShowComponentLiveView();
        break;
    case Tracker::kRect:
    case Tracker::kOval:
        // Reported while the drag goes on and just in view orientation 2, since the box is
        // measured along x and z.
        if (stage == kTrackKeep && settings->viewOrientation == 2)
            ReportBox(x, z, tracker == Tracker::kRect ? gCenterRectTool : gCenterOvalTool, settings);
        break;
    case Tracker::kSprinkler:
        if (stage == kTrackKeep)
            ReportRadius(x, z, settings);
        break;
    default:
        break;
    }
}

// The corner's outline as a component again, nothing selected.
void FinishCorner(Objex* object)
{
    UpdateWindowGrill(object);
    UpdateCasingRelated(false);
    // Comes last, so the rebuild and the refit run before the selection is cleared.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
}
}  // namespace

void DrawWidthHeightLengthAngle(float width, float height, float length, float angle)
{
    // The whole record is replaced, so no radius from an earlier arc survives, and the false flag
    // selects the width and height form of the text.
    gShapeReadout = ShapeReadout{width, height, length, angle, 0.0f, false};
    gShellServices.SetStatusBarText(ShapeReadoutText(gShapeReadout));
}

void DrawAngleRadius(float angle, float radius)
{
    gShapeReadout = ShapeReadout{0.0f, 0.0f, 0.0f, angle, radius, true};
    gShellServices.SetStatusBarText(ShapeReadoutText(gShapeReadout));
}

float RiseAtRunOfTwelve(float degrees)
{
    float x = 0.0f;
    float y = 0.0f;
    // The direction is turned into a point 100 units out, and the line from the origin to it is
    // cut with the upright at x = 12. At 45 degrees the cut is at a height of 12, at 30 degrees at
    // about 6.93.
    GetPointFromLengthAndAngle(degrees * static_cast<float>(M_PI) / 180.0f, 100.0f, &x, &y);
    float ix = 0.0f;
    float iy = 0.0f;
    GetIntersection(0.0f, 0.0f, x, y, 12.0f, 0.0f, 12.0f, 100.0f, &ix, &iy);
    // A height this large in either direction is treated as no crossing and gives 0, so a nearly
    // upright line reads as a pitch of 0 and not as a huge number.
    if (iy >= 32000.0f || iy <= -32000.0f)
        return 0.0f;
    // The sign is dropped: a falling line has the same pitch as a rising one.
    return std::fabs(iy);
}

std::string ShapeReadoutText(const ShapeReadout& readout)
{
    // One part of the line: its localized format with the value put in.
    const auto part = [](const char* format, const std::string& value) {
        std::string text = Localized(format);
        // The first placeholder is replaced by hand, so the format never reaches a printf-style
        // call; a translation that lacks it is shown without the value.
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, value);
        return text;
    };
    const auto length = [](float inches) {
        std::string text;
        ConvertInchesToStr(std::fabs(inches), &text);
        // The engine's number strings are in Mac Roman, so they are converted before being joined
        // to the UTF-8 text.
        return MacRomanToUtf8(text);
    };
    std::string angle;
    ConvertAngleToStr(readout.angle, &angle);
    angle = MacRomanToUtf8(angle);
    std::string pitch;
    ConvertPitchToStr(RiseAtRunOfTwelve(readout.angle), &pitch);
    pitch = MacRomanToUtf8(pitch);
    const DocState* settings = CurrentDocState();
    // Without a current document the text falls to the non-imperial label.
    const bool imperial = settings && settings->unitSystem == kUnitSystemImperial;
    const std::string pitchPart = part(imperial ? ", Pitch: %s : 12" : ", Pitch: %s : 10", pitch);
    if (readout.arc) {
        // The arc form shows each of its parts even when the value is 0. A radius of 18 inches
        // also gives a diameter of 36 inches.
        return part("Angle: %s", angle) + pitchPart + part(", Radius: %s", length(readout.radius)) +
               part(", Diameter: %s", length(2.0f * readout.radius));
    }
    std::string text;
    if (readout.width != 0.0f)
        text += part("Width: %s", length(readout.width));
    // The comma belongs to the format, so the first part shown must use the one without it. With
    // width 0 and height 24 the line starts at the height.
    if (readout.height != 0.0f)
        text += part(text.empty() ? "Height: %s" : ", Height: %s", length(readout.height));
    if (readout.length != 0.0f)
        text += part(text.empty() ? "Length: %s" : ", Length: %s", length(readout.length));
    text += part(text.empty() ? "Angle: %s" : ", Angle: %s", angle);
    return text + pitchPart;
}

Tracker ComponentToolChooseTracker(int16_t tool, const ClickInfo& click, const DocState& settings)
{
    // The place in the set indexes kShapeTrackers, so the table must keep the order of the sets.
    // This test comes first, before the point tools and the host's choice.
    if (const auto set = ComponentToolOf(tool))
        return kShapeTrackers[set->offset];
    switch (tool) {
    case kComponentInsertPointTool: return Tracker::kInsertPoint;
    case kComponentRemovePointTool: return Tracker::kRemovePoint;
    case kSprinklerTool: return Tracker::kNone;
    default: return ChooseTracker(tool, click, settings);
    }
}

void ComponentToolTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    const int16_t tool = gCurTool;
    // For a host tool this choice just decides the follow-up in AfterTracker; the tracking itself
    // is left to HostTrackObject.
    const Tracker tracker = tool == kNoTool ? Tracker::kNone : ComponentToolChooseTracker(tool, gClickInfo, *settings);
    const bool own = ComponentToolOf(tool) || tool == kComponentInsertPointTool ||
                     tool == kComponentRemovePointTool || tool == kSprinklerTool;
    // Worked out before the tracker runs, from the press and release points as they stand then. A
    // click without movement leaves all three coordinates equal and does not refit the wall.
    const bool rotated =
        tracker == Tracker::kRotate && stage == kTrackEnd && (gUpX != gDownX || gUpY != gDownY || gUpZ != gDownZ);
    if (!own) {
        HostTrackObject(h, v, x, y, z, stage);
    } else {
        // Set for the tool's own tools at every stage, even for one that turns out to have no
        // tracker.
        settings->documentDirty = 1;
        if (tracker == Tracker::kNone) {
            // With no tracker to end the drag, the mouse capture is let go here at the release.
            // The return also skips the follow-up.
            if (stage == kTrackEnd)
                gMouseCaptured = 0;
            return;
        }
        RunTracker(tracker, h, v, x, y, z, stage, tool);
    }
    AfterTracker(tracker, x, z, stage, rotated, settings);
}

int16_t ComponentToolDrawingShapeTool(int16_t tool)
{
    // The offset carries over unchanged: place 2 of a set becomes kRectangleTool + 2. This holds
    // as long as the host's shape tools are numbered in the same order.
    if (const auto set = ComponentToolOf(tool))
        return static_cast<int16_t>(kRectangleTool + set->offset);
    return tool;
}

void ComponentToolFinishPointEdit(Objex* object)
{
    // The outline is rebuilt before the wall is fitted, so the fit works from the edited shape.
    UpdateWindowGrill(object);
    UpdateCasingRelated(false);
}

ResizeLimits ComponentToolResizeLimitsFor(int16_t plane)
{
    if (plane == 2)
        return {0.1f, 0.5f};
    return HostResizeLimitsFor(plane);
}

void ComponentToolSupportTrackFillet(float x, float z, int16_t stage, FloatPoint press, FloatPoint release,
                                     ClickInfo* click, int16_t modifiers, uint8_t radiusFlag)
{
    // The hit object is taken before the host call, so the follow-up does not depend on what the
    // call leaves in the click.
    Objex* object = click ? click->hitObject : nullptr;
    HostSupportTrackFillet(x, z, stage, press, release, click, modifiers, radiusFlag);
    // The release alone is not enough: gFilletChamferUndo must be set as well, so a release
    // without it leaves outline and selection alone.
    if (stage == kTrackEnd && gFilletChamferUndo && object)
        FinishCorner(object);
}

void ComponentToolSupportTrackChamfer(float x, float z, int16_t stage, FloatPoint press, FloatPoint release,
                                      ClickInfo* click, int16_t modifiers)
{
    Objex* object = click ? click->hitObject : nullptr;
    HostSupportTrackChamfer(x, z, stage, press, release, click, modifiers);
    // The same conditions as for the fillet, tested after the host has handled the release.
    if (stage == kTrackEnd && gFilletChamferUndo && object)
        FinishCorner(object);
}

void ComponentToolShowPolylineSegment(const Vector3& last, const Vector3& mouse)
{
    HostShowPolylineSegment(last, mouse);
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(last.x, last.z, mouse.x, mouse.z, &length);
    // Width and height only for the legs the rubber band draws dimensions of.
    const bool legs = std::lround(mouse.x - last.x) != 0 && std::lround(mouse.z - last.z) != 0;
    DrawWidthHeightLengthAngle(legs ? ToWorld(std::fabs(mouse.x - last.x), settings) : 0.0f,
                               legs ? ToWorld(std::fabs(mouse.z - last.z), settings) : 0.0f, ToWorld(length, settings),
                               RadiansToDegrees(angle));
}

PointDragSegment gPointDragSegment{};

void ComponentToolShowPointDrag(const PointDragView& view)
{
    // Drawn before the checks, so the host's dimensions appear even when no neighbour is found for
    // the legs.
    DrawPointDragSegments(view);
    Objex* object = view.object;
    Poinz* dragged = view.dragged;
    const DocState* settings = CurrentDocState();
    if (!object || !dragged || !settings)
        return;
    const bool after = VerifyObjectDirection(object, false) == 1;
    // A closed outline wraps round: after its last point comes the first, and before its first
    // comes the last. An open outline gives null at its ends.
    Poinz* neighbour = after ? (dragged->next ? dragged->next : (object->closed ? object->firstPoint : nullptr))
                             : (dragged->prev ? dragged->prev : (object->closed ? LastPoint(object) : nullptr));
    // A closed outline of a single point wraps to itself, which would give a segment of no length.
    if (!neighbour || neighbour == dragged)
        return;
    // The point's own position is not changed here; the drag offset is added to get where it would
    // land.
    const float gx = dragged->position.x + view.du;
    const float gz = dragged->position.z + view.dv;
    const float nx = neighbour->position.x;
    const float nz = neighbour->position.z;
    // The legs of the right triangle the segment spans.
    DrawPointDragDimension(gx, gz, gx, nz, 1, 30.0f);
    DrawPointDragDimension(gx, gz, nx, gz, 1, 30.0f);
    float length = 0.0f;
    // Measured from the neighbour to the dragged point. With the neighbour at 0, 0 and the point
    // at 30, 40, the legs are 30 and 40 and the length 50, all in plan units before conversion.
    const float angle = GetLineLengthAndAngle(nx, nz, gx, gz, &length);
    gPointDragSegment = {ToWorld(std::fabs(gx - nx), settings), ToWorld(std::fabs(gz - nz), settings),
                         RadiansToDegrees(angle), length};
    DrawWidthHeightLengthAngle(gPointDragSegment.roWidth, gPointDragSegment.roHeight, 0.0f,
                               gPointDragSegment.roAngle);
}

void ComponentToolShowArcSweep(float degrees, float radius, float centreX, float centreZ)
{
    HostShowArcSweep(degrees, radius, centreX, centreZ);
    // The radius comes in plan units and is converted; the sweep is already in degrees and goes
    // through as it is.
    if (const DocState* settings = CurrentDocState())
        DrawAngleRadius(degrees, ToWorld(radius, settings));
}

void ShowComponentLiveView()
{
#ifdef DOMISTO_TOOL_FRAME
    // Widgets need a QApplication, so under a plain core application, or none at all, this does
    // nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Read before the panel is shown, because showing it can change the active window.
    QWidget* plan = QApplication::activeWindow();
    ShowLiveViewPanel(true);
    if (plan) {
        plan->raise();
        plan->activateWindow();
    }
#endif
}
