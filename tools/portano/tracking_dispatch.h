#pragma once
// The component tool's dispatch of a drag: its shape tools by their place in
// the set (component_trackers.h), its point tools at 7620 and 7621 with the
// outline rebuilt and the preview wall refitted after the edit, no sprinkler
// (7508), and the host's dispatch for the rest. The resize refits the preview
// wall at every release, the rotate when the pointer moved, and the view
// point tool shows the 3D view while the plan window stays the key window.
// A corner made by the fillet or chamfer tools is rebuilt as a component,
// the preview wall refitted and nothing left selected. The shape tools
// report their measures in the main window's readout. Both builds behave
// alike.

#include "engine/model/records.h"
#include "engine/tracking/scale_rotate_tracker.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/translate_tracker.h"

#include <cstdint>
#include <string>

struct ClickInfo;
struct DocState;
struct Objex;

// The measures of the shape being dragged, in the document's unit and
// degrees, as the main window's readout shows them (drawWidth:height:length:
// angle:, drawAngle:radius:); `arc` tells which of the two was sent last.
struct ShapeReadout {
    float width;
    float height;
    float length;
    float angle;
    float radius;
    bool arc;
};
extern ShapeReadout gShapeReadout;
// Each also shows its line (ShapeReadoutText) in the main window's status text.
void DrawWidthHeightLengthAngle(float width, float height, float length, float angle);
void DrawAngleRadius(float angle, float radius);

// The rise at a run of 12 of a line from the origin at the angle (degrees):
// where it meets the upright at 12; 0 when it does not (an upright line).
float RiseAtRunOfTwelve(float degrees);
// The readout line in the current document's units: "Width: …, Height: …,
// Length: …, Angle: …, Pitch: … : 12" with the parts that are not 0 (angle
// and pitch always; ": 10" outside the imperial system), or for an arc
// "Angle: …, Pitch: … : 12, Radius: …, Diameter: …"; in UTF-8.
std::string ShapeReadoutText(const ShapeReadout& readout);

// Which tracker a cycle of the tool calls for the press in `click`.
Tracker ComponentToolChooseTracker(int16_t tool, const ClickInfo& click, const DocState& settings);

// TrackObject.
void ComponentToolTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage);

// DrawingShapeTool: the host's 2D tool of the same place in its set.
int16_t ComponentToolDrawingShapeTool(int16_t tool);

// FinishPointEdit: the outline's component form rebuilt, the wall refitted.
void ComponentToolFinishPointEdit(Objex* object);

// ResizeLimitsFor: in the plan an outline holds its axis within 0.1 of the
// middle and shrinks to 0.5; the host's limits in the other planes.
ResizeLimits ComponentToolResizeLimitsFor(int16_t plane);

// SupportTrackFillet, SupportTrackChamfer: the host's, then the corner's
// outline rebuilt at the release.
void ComponentToolSupportTrackFillet(float x, float z, int16_t stage, FloatPoint press, FloatPoint release,
                                     ClickInfo* click, int16_t modifiers, uint8_t radiusFlag);
void ComponentToolSupportTrackChamfer(float x, float z, int16_t stage, FloatPoint press, FloatPoint release,
                                      ClickInfo* click, int16_t modifiers);

// ShowArcSweep: the host's angle, and the sweep with its radius.
void ComponentToolShowArcSweep(float degrees, float radius, float centreX, float centreZ);

// ShowPolylineSegment: the host's length and the segment's measures.
void ComponentToolShowPolylineSegment(const Vector3& last, const Vector3& mouse);

// ShowPointDrag: the host's segment dimensions without its angle, then the
// legs of one segment (the one before the point for a direction of 0, the
// one after for 1) and its width, height and angle in the readout. No legs
// when an open outline's end has no segment on that side.
void ComponentToolShowPointDrag(const PointDragView& view);
// The picked segment's measures of the last such drag: width and height in
// world units, the angle from the neighbour in degrees, the length in plan
// units (kept, not shown).
struct PointDragSegment {
    float roWidth;
    float roHeight;
    float roAngle;
    float lineLength;
};
extern PointDragSegment gPointDragSegment;

// The view point tool's press: the 3D view shown (its scene built or marked
// out of date) and asked to redraw, the plan window key again. Nothing
// without the program's windows.
void ShowComponentLiveView();
