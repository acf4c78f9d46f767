/*
 * Turns a shape just drawn into a finished component outline and names the undo step that goes
 * with it. ComponentToolOf resolves a tool number to its set and place, and both the finishing and
 * the naming build on that lookup. Finishing takes its values from the current document's settings
 * and the shared thickness globals, and works on the shape in place. The wrapper for the current
 * tool then refits the preview wall.
 */
#include "tools/portano/component_trackers.h"

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/smoothing.h"
#include "engine/model/units.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tool_table.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/preview_wall.h"

#include <array>
#include <vector>

namespace {

constexpr ComponentTool kSets[] = {
    {7700, 0, kWindowCasingComponent, "Window Casing"},
    {7800, 0, kGrillComponent, "Grill"},
    {7900, 0, kDoorCasingComponent, "Door Casing"},
    {7950, 0, kPanelComponent, "Panel"},
};
// Has to match the entries of kShapeWords, which a tool's offset indexes without a further check.
constexpr int16_t kToolsPerSet = 8;

constexpr std::array<const char*, kToolsPerSet> kShapeWords = {
    "Rectangle", "Circle/Oval", "Line", "Polygon", "Arc", "Circular Arc", "Multigon", "Curve"};

// The subtype each tracker of this Part makes; the others keep theirs.
std::optional<int32_t> SubtypeOf(int16_t offset)
{
    switch (offset) {
    case kLineInSet: return kShapeLine;
    case kPolygonInSet: return kShapePolygon;
    case kArcInSet: return kShapeArc;
    case kMultigonInSet: return kShapeMultigon;
    case kCurveInSet: return kShapeCurve;
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<ComponentTool> ComponentToolOf(int16_t tool)
{
    // Each set is taken by copy so that the offset can be filled in: 7803 gives the grill set with
    // offset 3, while 7708 falls between sets and gives none.
    for (ComponentTool set : kSets) {
        if (tool >= set.base && tool < set.base + kToolsPerSet) {
            set.offset = static_cast<int16_t>(tool - set.base);
            return set;
        }
    }
    return std::nullopt;
}

std::string ComponentToolUndoName(int16_t tool)
{
    const auto set = ComponentToolOf(tool);
    if (!set)
        return {};
    return std::string(kShapeWords[static_cast<size_t>(set->offset)]) + " " + set->name + " Tool";
}

Objex* FinishComponentOutline(Objex* shape, int16_t tool)
{
    const auto set = ComponentToolOf(tool);
    const DocState* settings = CurrentDocState();
    if (!shape || !set || !settings)
        return shape;
    const int16_t offset = set->offset;
    // The shape is deleted here, so callers must go on with the returned pointer and not the one
    // they passed in.
    if ((offset == kPolygonInSet || offset == kCurveInSet) && IsObjectColinear(shape)) {
        DeleteObj(shape);
        return nullptr;
    }
    shape->type = kDetailShapeObj;
    if (const auto subtype = SubtypeOf(offset))
        shape->subtype = *subtype;
    shape->planBits = settings->currentPlan;
    shape->optionValue = settings->detailEditLevel;
    if (offset == kCurveInSet || offset == kArcInSet || offset == kCircularArcInSet)
        shape->optionFlags |= 1;
    else
        shape->optionFlags = settings->detailDisplayDims;
    shape->penWidth = -1.0f;
    shape->param5 = gGrillThickness;
    // Tested after the subtype is set above, so a freshly made line or arc is recognised and loses
    // its fill even if it is closed.
    if (!shape->closed || shape->subtype == kShapeLine || shape->subtype == kShapeArc)
        shape->fillPattern = 0;

    // The inside on the a + pi/2 side of the first edge; an open line always
    // turns. Arcs keep the way they were drawn.
    if (offset != kArcInSet && GetKZXParallelDirection(shape) == 1) {
        // Reversing changes the order of a curve's points, so the curve is smoothed again
        // afterwards.
        Reverse2DObjectDirection(shape);
        if (offset == kCurveInSet)
            SmoothObject(shape);
    }

    shape->param4 = static_cast<float>(set->kind);
    switch (set->kind) {
    case kGrillComponent: shape->penWidth = ConvertWorldToScreen(gGrillThickness, settings, false); break;
    // A panel keeps the pen width of -1 set above; the other kinds get one converted from their
    // thickness.
    case kPanelComponent: shape->param5 = gPanelThickness; break;
    default: shape->penWidth = ConvertWorldToScreen(gTrimThickness, settings, false); break;
    }
    // Bounds and band come last, once direction, thickness and pen width are final.
    UpdateObjectBounds(shape);
    UpdateWindowGrill(shape);
    return shape;
}

Objex* ComponentToolFinishMadeShape(Objex* shape)
{
    const bool component = ComponentToolOf(gCurTool).has_value();
    Objex* outline = FinishComponentOutline(shape, gCurTool);
    // The wall is refitted even when the outline was dropped as colinear and null is returned.
    if (component)
        UpdateCasingRelated(false);
    return outline;
}

float ComponentToolEndDragMinimumGap() { return 0.25f; }

std::optional<std::string_view> ComponentToolUndoNameAfterTracking(int16_t tool, bool hit, bool filletMade)
{
    // The names of the four sets' tools, made once: the view keeps the text.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const ComponentTool& set : kSets)
            for (int16_t offset = 0; offset < kToolsPerSet; ++offset)
                all.push_back(ComponentToolUndoName(static_cast<int16_t>(set.base + offset)));
        return all;
    }();
    for (size_t i = 0; i < std::size(kSets); ++i) {
        const int16_t base = kSets[i].base;
        // The names lie set by set, eight to a set: tool 7903 is set 2, place 3, so index 19,
        // "Polygon Door Casing Tool".
        if (tool >= base && tool < base + kToolsPerSet)
            return names[i * kToolsPerSet + static_cast<size_t>(tool - base)];
    }
    if (tool == kArrowTool && hit)
        return "Move/Resize";
    return HostUndoNameAfterTracking(tool, hit, filletMade);
}
