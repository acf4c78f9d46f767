#pragma once
// Globals that the model shares with the tool palettes, the trackers and the
// renderer. The model reads and writes them; the subsystems above set them
// around their own work.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;

extern int16_t gCurTool;         // current tool number; 0 or less: none
// The plan whose tools the plan tool palette shows (0 Foundation .. 8 Detail).
extern int16_t gCurToolSet;
extern uint8_t gTrackingMouse;   // set while a tracker follows a drag
extern int16_t gCurSnap;         // current snap mode (SnapMode), 500 at start
extern Objex* gWorkbenchObject;  // the object a tool is editing, or null
// Set only around internal copies that must also copy parts of tool-owned groups.
extern uint8_t gByPassAuxletGroupCheck;
// The plan view shows the elevation readout: for a selection whose objects
// share one elevation, and for new objects when nothing is selected.
extern uint8_t gDrawElevation;
extern uint8_t gDrawElevationNoSelection;

// Tool numbers that code looks at by name; the table of every tool code, with
// its tracker, undo name and whether it stays current, is engine/tracking's
// tool_table.h.
constexpr int16_t kNoTool = -1;
constexpr int16_t kArrowTool = 200;
constexpr int16_t kKeyEntryTool = 201;
constexpr int16_t kRotateTool = 202;
constexpr int16_t kViewPointTool = 205;
constexpr int16_t kLastEditTool = 213;  // 200 to 213 are the edit tools
constexpr int16_t kTextTool = 206;
constexpr int16_t kDimensionTool = 209;
constexpr int16_t kOffsetDimensionTool = 210;
constexpr int16_t kLengthDimensionTool = 211;
constexpr int16_t kExteriorWallTool = 7050;
constexpr int16_t kExteriorWallEntryTool = 7051;  // exterior wall, then typed lengths
constexpr int16_t kInteriorWallTool = 7052;
constexpr int16_t kInteriorWallEntryTool = 7053;  // interior wall, then typed lengths
constexpr int16_t kCurvedWallTool = 7054;  // the wall tools are 7050 to 7054
constexpr int16_t kDoorTool = 7056;
constexpr int16_t kWindowTool = 7057;
constexpr int16_t kFloorTool = 7062;
constexpr int16_t kFloorCutoutTool = 7063;
constexpr int16_t kWallAccessoryTool = 7064;
constexpr int16_t kGableRoofTool = 7300;  // the four-point roof tools are 7300 to 7305
constexpr int16_t kFreehandRoofTool = 7306;
constexpr int16_t kFourPointRoofTool = 7307;
constexpr int16_t kThreePointRoofTool = 7308;
constexpr int16_t kSkylightTool = 7310;
constexpr int16_t kFillTool = 7503;
constexpr int16_t kDeckWithRailingTool = 7600;
constexpr int16_t kDeckWithoutRailingTool = 7601;
constexpr int16_t kDeckStraightRailingTool = 7602;
constexpr int16_t kDeckCurvedRailingTool = 7603;
constexpr int16_t kDeckStraightStairTool = 7604;
constexpr int16_t kDeckCurvedStairTool = 7605;
constexpr int16_t kDeckCutoutTool = 7606;
constexpr int16_t kRectangleTool = 7700;
constexpr int16_t kOvalTool = 7701;
constexpr int16_t kLineTool = 7702;
constexpr int16_t kPolygonTool = 7703;
constexpr int16_t kArcTool = 7704;
constexpr int16_t kCircularArcTool = 7705;
constexpr int16_t kMultigonTool = 7706;
constexpr int16_t kCurveTool = 7707;
constexpr int16_t kInsertPointTool = 7900;
constexpr int16_t kRemovePointTool = 7901;
constexpr int16_t kFilletTool = 7910;
constexpr int16_t kInvertedFilletTool = 7911;
constexpr int16_t kChamferTool = 7912;

inline bool IsWallTool(int16_t tool) { return tool >= kExteriorWallTool && tool <= kCurvedWallTool; }

// Object snap modes (gCurSnap): the feature of the object under the mouse
// that a tracked point snaps to.
enum SnapMode : int16_t {
    kSnapNone = 500,
    kSnapEndPoint = 501,
    kSnapSegmentCenter = 502,
    kSnapObjectCenter = 503,
    kSnapObjectCorner = 504,
    kSnapIntersection = 505,
    kSnapPerpendicular = 506,
    kSnapSegmentOffset = 507,
    kSnapOnSegment = 508,
    kSnapOrigin = 510,
};

// Back to the standard selection tool (gShellServices.SelectStandardTool).
void HostResetStandardTool(bool force);
// Set while the plan view's right press or double click asks for the
// standard tool: a tool that keeps its tool after other requests resets then.
extern uint8_t gPressResetsTool;
extern Replaceable<void(bool)> ResetStandardTool;
