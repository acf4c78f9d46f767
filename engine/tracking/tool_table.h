#pragma once
// The table of tool codes (the values of gCurTool): for each code the tracker
// that a tracking cycle calls, the undo step that the plan view records after
// the cycle, and whether the tool stays current after a click that asks for
// the standard tool unforced. Codes absent from the table track nothing.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The trackers the table names. kNone: the code tracks nothing in a cycle.
enum class Tracker : uint8_t {
    kNone,
    kTranslate, kRotate, kScale, kMarquee, kCamera, kText,
    kComponent, kComponentFixed, kSwitchConnector,
    kDimLine, kOffsetDim, kDiameterDim, kLeaderDim,
    kFoundation, kFoundationBeam, kFoundationPier, kFoundationTension, kFoundationSlope, kHVACDuct,
    kWall, kCurvedWall, kDoor, kWindow, kAccessory,
    kStraightStaircase, kCurvedStaircase, kStraightRailing, kCurvedRailing,
    kFloor, kGableRoof, kRoofPanel, kFourPtRoof, kThreePtRoof, kDormerCutout, kSkylight, kCustomSkylight,
    kPropertyLine, kGroundFill, kPath, kFill, kEdging, kFence, kGate, kSprinkler, kTopoCutout,
    kDeck, kDeckCutout,
    kRect, kOval, kLine, kPoly, kArc, kMulti, kFillet, kChamfer,
    kInsertPoint, kRemovePoint,
};

// When the plan view records the undo step after a cycle.
enum class UndoWhen : uint8_t {
    kNever,
    kAlways,
    kIfHit,          // only when the press hit something
    kIfFilletMade,   // only when a fillet or chamfer was made
};

struct ToolEntry {
    int16_t code;
    Tracker tracker;
    const char* undoName;  // English; " " records a snapshot without naming it
    UndoWhen undo;
    bool marquee;          // the tracker runs only when the press hit something, else the marquee
    bool kept;             // stays current after use
    int8_t roofStyle;      // stored in the settings before the tracker runs (0: none)
};

// Every row, sorted by code.
std::span<const ToolEntry> ToolTable();
// The row of a code, or null.
const ToolEntry* FindToolEntry(int16_t code);

// Whether the tool stays current when the standard tool is asked for unforced.
bool ToolStaysCurrent(int16_t code);

// The undo action name that the plan view records after a tracking run of the
// tool, by the press (`hit`) and whether a fillet or chamfer was made; none
// when the tool records no undo. A code without a row records " ".
std::optional<std::string_view> HostUndoNameAfterTracking(int16_t code, bool hit, bool filletMade);
// A tool program with tools of its own names their undo steps.
extern Replaceable<std::optional<std::string_view>(int16_t, bool, bool)> UndoNameAfterTracking;
