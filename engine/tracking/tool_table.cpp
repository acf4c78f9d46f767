#include "engine/tracking/tool_table.h"

#include <algorithm>
#include <array>

namespace {
// code, tracker, undo name, when undo is recorded, marquee, kept, roof style
constexpr ToolEntry kToolTable[] = {
    {200, Tracker::kTranslate, "Move/Resize", UndoWhen::kIfHit, true, true, 0},
    {201, Tracker::kNone, nullptr, UndoWhen::kNever, false, true, 0},
    {202, Tracker::kRotate, "Rotate", UndoWhen::kIfHit, true, true, 0},
    {203, Tracker::kNone, nullptr, UndoWhen::kNever, false, true, 0},
    {204, Tracker::kNone, nullptr, UndoWhen::kNever, false, false, 0},
    {205, Tracker::kCamera, nullptr, UndoWhen::kNever, false, true, 0},
    {206, Tracker::kText, " ", UndoWhen::kAlways, false, false, 0},
    {207, Tracker::kText, nullptr, UndoWhen::kNever, false, false, 0},
    {208, Tracker::kComponent, "Dimension Wall Tool", UndoWhen::kAlways, false, false, 0},
    {209, Tracker::kDimLine, "Dimension Tool", UndoWhen::kAlways, false, true, 0},
    {210, Tracker::kOffsetDim, "Offset Dimension Tool", UndoWhen::kAlways, false, true, 0},
    {211, Tracker::kOffsetDim, "Length Dimension Tool", UndoWhen::kAlways, false, true, 0},
    {212, Tracker::kDiameterDim, "Diameter Dimension Tool", UndoWhen::kAlways, false, true, 0},
    {213, Tracker::kLeaderDim, "Leader Dimension Tool", UndoWhen::kAlways, false, true, 0},
    {215, Tracker::kScale, "Resize", UndoWhen::kIfHit, true, false, 0},
    {216, Tracker::kTranslate, " ", UndoWhen::kAlways, true, false, 0},
    {400, Tracker::kNone, nullptr, UndoWhen::kNever, false, true, 0},
    {401, Tracker::kNone, nullptr, UndoWhen::kNever, false, true, 0},
    {402, Tracker::kNone, nullptr, UndoWhen::kNever, false, true, 0},
    {403, Tracker::kNone, nullptr, UndoWhen::kNever, false, true, 0},
    {406, Tracker::kNone, nullptr, UndoWhen::kNever, false, true, 0},
    {3550, Tracker::kTranslate, " ", UndoWhen::kAlways, true, false, 0},
    {7000, Tracker::kFoundation, "Foundation Perimeter Tool", UndoWhen::kAlways, false, false, 0},
    {7001, Tracker::kFoundationBeam, "Stiffener Beam Tool", UndoWhen::kAlways, false, false, 0},
    {7002, Tracker::kFoundationPier, "Foundation Pier Tool", UndoWhen::kAlways, false, false, 0},
    {7003, Tracker::kFoundationTension, "Post-Tension Strand Tool", UndoWhen::kAlways, false, false, 0},
    {7004, Tracker::kFoundationSlope, "Foundation Slope Tool", UndoWhen::kAlways, false, false, 0},
    {7050, Tracker::kWall, "Exterior Wall Tool", UndoWhen::kAlways, false, true, 0},
    {7051, Tracker::kWall, nullptr, UndoWhen::kNever, false, true, 0},
    {7052, Tracker::kWall, "Interior Wall Tool", UndoWhen::kAlways, false, true, 0},
    {7053, Tracker::kWall, nullptr, UndoWhen::kNever, false, true, 0},
    {7054, Tracker::kCurvedWall, "Curved Wall Tool", UndoWhen::kAlways, false, false, 0},
    {7055, Tracker::kComponent, "Wall Break Tool", UndoWhen::kAlways, false, false, 0},
    {7056, Tracker::kDoor, "Door Tool", UndoWhen::kAlways, false, true, 0},
    {7057, Tracker::kWindow, "Window Tool", UndoWhen::kAlways, false, true, 0},
    {7058, Tracker::kStraightStaircase, "Straight Stairway Tool", UndoWhen::kAlways, false, false, 0},
    {7059, Tracker::kCurvedStaircase, "Curved Stairway Tool", UndoWhen::kAlways, false, false, 0},
    {7060, Tracker::kStraightRailing, "Straight Railing Tool", UndoWhen::kAlways, false, false, 0},
    {7061, Tracker::kCurvedRailing, "Curved Railing Tool", UndoWhen::kAlways, false, false, 0},
    {7062, Tracker::kFloor, "Floor Tool", UndoWhen::kAlways, false, false, 0},
    {7063, Tracker::kFloor, "Floor Cutout Tool", UndoWhen::kAlways, false, false, 0},
    {7064, Tracker::kAccessory, "Accessory Tool", UndoWhen::kAlways, false, true, 0},
    {7066, Tracker::kDoor, "Cased Opening Tool", UndoWhen::kAlways, false, true, 0},
    {7100, Tracker::kComponent, "110v Receptacle Tool", UndoWhen::kAlways, false, true, 0},
    {7101, Tracker::kComponent, "110v Receptacle Tool", UndoWhen::kAlways, false, true, 0},
    {7102, Tracker::kComponentFixed, "110v Floor/Ceiling Receptacle Tool", UndoWhen::kAlways, false, true, 0},
    {7103, Tracker::kComponent, "220v Receptacle Tool", UndoWhen::kAlways, false, true, 0},
    {7104, Tracker::kComponentFixed, "220v Floor/Ceiling Receptacle Tool", UndoWhen::kAlways, false, true, 0},
    {7105, Tracker::kComponent, "Switch Tool", UndoWhen::kAlways, false, true, 0},
    {7106, Tracker::kComponent, "3/4/5-Way Switch Tool", UndoWhen::kAlways, false, true, 0},
    {7107, Tracker::kComponent, "Dimmer/Weather Proof Switch Tool", UndoWhen::kAlways, false, true, 0},
    {7108, Tracker::kSwitchConnector, "Switch Connector Tool", UndoWhen::kAlways, false, true, 0},
    {7109, Tracker::kComponentFixed, "Fixture Light Tool", UndoWhen::kAlways, false, true, 0},
    {7110, Tracker::kComponent, "Flood Light Tool", UndoWhen::kAlways, false, true, 0},
    {7111, Tracker::kComponentFixed, "Ceiling Fan Tool", UndoWhen::kAlways, false, true, 0},
    {7112, Tracker::kComponent, "Cable Outlet Tool", UndoWhen::kAlways, false, true, 0},
    {7113, Tracker::kComponent, "Phone Outlet Tool", UndoWhen::kAlways, false, true, 0},
    {7114, Tracker::kComponent, "Smoke Detector Tool", UndoWhen::kAlways, false, true, 0},
    {7115, Tracker::kComponent, "Thermostat Tool", UndoWhen::kAlways, false, true, 0},
    {7200, Tracker::kComponent, "Hose Bib Tool", UndoWhen::kAlways, false, true, 0},
    {7201, Tracker::kComponent, "Gas Bib Tool", UndoWhen::kAlways, false, true, 0},
    {7202, Tracker::kComponentFixed, "Floor Drain Tool", UndoWhen::kAlways, false, false, 0},
    {7203, Tracker::kComponent, "Toilet Tool", UndoWhen::kAlways, false, true, 0},
    {7204, Tracker::kComponent, "Single Sink Tool", UndoWhen::kAlways, false, true, 0},
    {7205, Tracker::kComponent, "Double Sink Tool", UndoWhen::kAlways, false, true, 0},
    {7206, Tracker::kComponent, "Triple Sink Tool", UndoWhen::kAlways, false, true, 0},
    {7207, Tracker::kComponent, "Oval Sink Tool", UndoWhen::kAlways, false, true, 0},
    {7208, Tracker::kComponent, "Bath Tub Tool", UndoWhen::kAlways, false, false, 0},
    {7209, Tracker::kComponent, "Spa Tub Tool", UndoWhen::kAlways, false, false, 0},
    {7210, Tracker::kComponent, "Shower Tool", UndoWhen::kAlways, false, false, 0},
    {7211, Tracker::kComponentFixed, "Water Heater Tool", UndoWhen::kAlways, false, false, 0},
    {7300, Tracker::kGableRoof, "Gable Roof Tool", UndoWhen::kAlways, false, false, 2},
    {7301, Tracker::kGableRoof, "Hip Roof Tool", UndoWhen::kAlways, false, false, 1},
    {7302, Tracker::kGableRoof, "Hip/Gable Roof Tool", UndoWhen::kAlways, false, false, 3},
    {7303, Tracker::kGableRoof, "Gable Roof Connector Tool", UndoWhen::kAlways, false, false, 4},
    {7304, Tracker::kGableRoof, "Hip Roof Connector Tool", UndoWhen::kAlways, false, false, 5},
    {7305, Tracker::kGableRoof, "Cross Roof Connector Tool", UndoWhen::kAlways, false, false, 6},
    {7306, Tracker::kRoofPanel, "Freehand Roof Tool", UndoWhen::kAlways, false, false, 0},
    {7307, Tracker::kFourPtRoof, "Four-Point Freehand Roof Tool", UndoWhen::kAlways, false, true, 0},
    {7308, Tracker::kThreePtRoof, "Three-Point Freehand Roof Tool", UndoWhen::kAlways, false, true, 0},
    {7309, Tracker::kDormerCutout, "Dormer Cutout", UndoWhen::kAlways, false, false, 0},
    {7310, Tracker::kSkylight, "Skylight", UndoWhen::kAlways, false, true, 0},
    {7311, Tracker::kNone, "Shed Roof Tool", UndoWhen::kAlways, false, false, 0},
    {7400, Tracker::kHVACDuct, "Air Duct Tool", UndoWhen::kAlways, false, true, 0},
    {7401, Tracker::kComponentFixed, "Floor Register Tool", UndoWhen::kAlways, false, true, 0},
    {7402, Tracker::kComponentFixed, "Ceiling Register Tool", UndoWhen::kAlways, false, true, 0},
    {7403, Tracker::kComponentFixed, "Air Return Tool", UndoWhen::kAlways, false, true, 0},
    {7404, Tracker::kComponentFixed, "Furnace Tool", UndoWhen::kAlways, false, false, 0},
    {7405, Tracker::kComponentFixed, "Air Conditioner Tool", UndoWhen::kAlways, false, false, 0},
    {7406, Tracker::kComponentFixed, "Heat Pump Tool", UndoWhen::kAlways, false, false, 0},
    {7407, Tracker::kComponent, "Baseboard Heater Tool", UndoWhen::kAlways, false, true, 0},
    {7500, Tracker::kPropertyLine, "Property Line Tool", UndoWhen::kAlways, false, false, 0},
    {7501, Tracker::kGroundFill, "Ground Fill Region Tool", UndoWhen::kAlways, false, false, 0},
    {7502, Tracker::kPath, "Pathway/Driveway Tool", UndoWhen::kAlways, false, false, 0},
    {7503, Tracker::kFill, "Fill Tool", UndoWhen::kAlways, false, false, 0},
    {7504, Tracker::kEdging, "Edging Tool", UndoWhen::kAlways, false, false, 0},
    {7505, Tracker::kFence, "Fence Tool", UndoWhen::kAlways, false, true, 0},
    {7506, Tracker::kGate, "Gate Tool", UndoWhen::kAlways, false, true, 0},
    {7507, Tracker::kWall, "Retaining Wall Tool", UndoWhen::kAlways, false, false, 0},
    {7508, Tracker::kSprinkler, "Sprinkler Head Tool", UndoWhen::kAlways, false, false, 0},
    {7509, Tracker::kTopoCutout, "Excavate Topography Tool", UndoWhen::kAlways, false, false, 0},
    {7510, Tracker::kNone, "Slope Lot Section Tool", UndoWhen::kAlways, false, false, 0},
    {7511, Tracker::kNone, "Curved Topography Tool", UndoWhen::kAlways, false, false, 0},
    {7512, Tracker::kNone, "Straight-Edge Topography Tool", UndoWhen::kAlways, false, false, 0},
    {7515, Tracker::kNone, "Slope Lot Tool", UndoWhen::kAlways, false, false, 0},
    {7600, Tracker::kDeck, "Deck with Railing Tool", UndoWhen::kAlways, false, false, 0},
    {7601, Tracker::kDeck, "Deck without Railing Tool", UndoWhen::kAlways, false, false, 0},
    {7602, Tracker::kStraightRailing, "Straight Railing Tool", UndoWhen::kAlways, false, false, 0},
    {7603, Tracker::kCurvedRailing, "Curved Railing Tool", UndoWhen::kAlways, false, false, 0},
    {7604, Tracker::kStraightStaircase, "Straight Stairway Tool", UndoWhen::kAlways, false, false, 0},
    {7605, Tracker::kCurvedStaircase, "Curved Stairway Tool", UndoWhen::kAlways, false, false, 0},
    {7606, Tracker::kDeckCutout, "Deck Cutout Tool", UndoWhen::kAlways, false, false, 0},
    {7700, Tracker::kRect, "Rectangle Tool", UndoWhen::kAlways, false, true, 0},
    {7701, Tracker::kOval, "Circle/Oval Tool", UndoWhen::kAlways, false, true, 0},
    {7702, Tracker::kLine, "Line Tool", UndoWhen::kAlways, false, true, 0},
    {7703, Tracker::kPoly, "Polygon Tool", UndoWhen::kAlways, false, true, 0},
    {7704, Tracker::kArc, "Arc Tool", UndoWhen::kAlways, false, true, 0},
    {7705, Tracker::kSprinkler, "Circular Arc Tool", UndoWhen::kAlways, false, true, 0},
    {7706, Tracker::kMulti, "Multigon Tool", UndoWhen::kAlways, false, true, 0},
    {7707, Tracker::kPoly, "Curve Tool", UndoWhen::kAlways, false, true, 0},
    {7900, Tracker::kInsertPoint, nullptr, UndoWhen::kNever, false, false, 0},
    {7901, Tracker::kRemovePoint, nullptr, UndoWhen::kNever, false, false, 0},
    {7910, Tracker::kFillet, "Fillet Tool", UndoWhen::kIfFilletMade, true, false, 0},
    {7911, Tracker::kFillet, "Inverted Fillet Tool", UndoWhen::kIfFilletMade, true, false, 0},
    {7912, Tracker::kChamfer, "Chamfer Tool", UndoWhen::kIfFilletMade, true, false, 0},
};

constexpr bool IsSorted()
{
    for (size_t i = 1; i < std::size(kToolTable); ++i) {
        if (kToolTable[i - 1].code >= kToolTable[i].code)
            return false;
    }
    return true;
}
static_assert(IsSorted(), "the tool table is looked up by halving: keep it sorted by code, one row per code");
}  // namespace

std::span<const ToolEntry> ToolTable() { return kToolTable; }

const ToolEntry* FindToolEntry(int16_t code)
{
    const auto* end = std::end(kToolTable);
    const auto* it = std::lower_bound(std::begin(kToolTable), end, code,
                                      [](const ToolEntry& entry, int16_t c) { return entry.code < c; });
    return it != end && it->code == code ? it : nullptr;
}

bool ToolStaysCurrent(int16_t code)
{
    const ToolEntry* entry = FindToolEntry(code);
    return entry && entry->kept;
}

std::optional<std::string_view> HostUndoNameAfterTracking(int16_t code, bool hit, bool filletMade)
{
    const ToolEntry* entry = FindToolEntry(code);
    if (!entry)
        return " ";
    switch (entry->undo) {
    case UndoWhen::kNever: return std::nullopt;
    case UndoWhen::kAlways: break;
    case UndoWhen::kIfHit:
        if (!hit)
            return std::nullopt;
        break;
    case UndoWhen::kIfFilletMade:
        if (!filletMade)
            return std::nullopt;
        break;
    }
    return std::string_view(entry->undoName ? entry->undoName : " ");
}

constinit Replaceable<std::optional<std::string_view>(int16_t, bool, bool)> UndoNameAfterTracking(
    &HostUndoNameAfterTracking);
