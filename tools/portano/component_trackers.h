#pragma once
// The component tool's shape tools: four sets of eight (window casing 7700,
// grill 7800, door casing 7900, panel 7950; +0 rectangle, +1 oval, +2 line,
// +3 polygon, +4 arc, +5 circular arc, +6 multigon, +7 curve). The host's
// trackers draw the shape; the tool then makes it an outline of its set's
// component with the set's thickness, turned so that its first edge has the
// inside on its a + pi/2 side, and builds its band.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Objex;

// The point tools of this tool; the host's point tools' codes are shape tools here.
inline constexpr int16_t kComponentInsertPointTool = 7620;
inline constexpr int16_t kComponentRemovePointTool = 7621;

// A tool's place in its set.
enum SetPlace : int16_t {
    kRectangleInSet = 0,
    kOvalInSet = 1,
    kLineInSet = 2,
    kPolygonInSet = 3,
    kArcInSet = 4,
    kCircularArcInSet = 5,
    kMultigonInSet = 6,
    kCurveInSet = 7,
};

struct ComponentTool {
    int16_t base;     // the set's first tool number
    int16_t offset;   // 0 to 7
    int32_t kind;     // the component kind the set draws
    const char* name; // "Window Casing", "Grill", "Door Casing", "Panel"
};

// The set and place of a tool number; none outside the four sets.
std::optional<ComponentTool> ComponentToolOf(int16_t tool);

// The undo name after a drag: the shape word, the set's name and "Tool", as
// in "Line Window Casing Tool".
std::string ComponentToolUndoName(int16_t tool);

// Makes the shape just drawn with the tool an outline of the set: nothing is
// kept of a polygon or curve whose points all lie on one line (null);
// otherwise the outline (the same object) with its fields, orientation, kind,
// thickness and band.
Objex* FinishComponentOutline(Objex* shape, int16_t tool);

// FinishMadeShape: the outline of the current tool's set; other tools' shapes
// stay as made.
Objex* ComponentToolFinishMadeShape(Objex* shape);

// UndoNameAfterTracking: the shape tools' names; the selection tools record
// "Move/Resize" when the drag started on an object; the rest is the host's.
std::optional<std::string_view> ComponentToolUndoNameAfterTracking(int16_t tool, bool hit, bool filletMade);

// EndDragMinimumGap: a dragged end may come within 0.25 of its neighbour.
float ComponentToolEndDragMinimumGap();
