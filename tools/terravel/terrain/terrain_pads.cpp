/*
 * Stamps building pads onto the elevation grid, turns a slope arrow into contour lines, and
 * reorders, deletes, deselects or scales terrain objects in bulk. The pad pass runs after the ray
 * cast and overwrites its nodes, walking each pad's bounding box and testing the nodes in it
 * against the outline. For a slope arrow, a long line is laid across each end, cut to an enlarged
 * plot frame and built as a contour with its elevation in penWidth. The bulk operations work
 * through the selection state of the current document's objects, so the order of selecting,
 * commanding and deselecting matters.
 */
#include "tools/terravel/terrain/terrain_pads.h"

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "engine/model/units.h"
#include "engine/render/ground_cutouts.h"
#include "tools/common/deletion_list.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kLandscapePlan = 128;

// The node range [first, last] whose coordinates lie within [low, high]:
// a node outside a pad's box cannot be inside the pad.
bool NodeRange(float low, float high, float origin, float patch, int32_t count, int32_t* first, int32_t* last)
{
    // One spare node on each side absorbs rounding. With origin 0, patch 10 and a box from 25 to
    // 42, a is 1 and b is 6. The sums stay in double until they are clamped, so a far-off pad
    // cannot overflow the integer cast.
    const double a = std::floor((static_cast<double>(low) - origin) / patch) - 1.0;
    const double b = std::ceil((static_cast<double>(high) - origin) / patch) + 1.0;
    // The negated test also refuses NaN. An index equal to count is valid, since the nodes run
    // from 0 to count.
    if (!(a <= b) || b < 0.0 || a > count)
        return false;
    *first = static_cast<int32_t>(std::max(a, 0.0));
    *last = static_cast<int32_t>(std::min(b, static_cast<double>(count)));
    return true;
}

void StampPad(const Objex* pad, const DocState& settings)
{
    int32_t count = pad->pointCount;
    // The count goes in by address and may come back changed, so the loops below use it and not
    // pad->pointCount. The polygon belongs to this function until DeletePlanarPolygon.
    PlaneVertex* polygon = CreatePlanarPolygon(pad->firstPoint, &count);
    if (!polygon)
        return;
    float minX = polygon[0].x, maxX = polygon[0].x, minZ = polygon[0].z, maxZ = polygon[0].z;
    for (int32_t i = 1; i < count; ++i) {
        minX = std::min(minX, polygon[i].x);
        maxX = std::max(maxX, polygon[i].x);
        minZ = std::min(minZ, polygon[i].z);
        maxZ = std::max(maxZ, polygon[i].z);
    }
    const FloatRect& extents = settings.lotBounds;
    const float patch = settings.terrainGridSpacing;
    int32_t r0, r1, c0, c1;
    // The ranges are set only when NodeRange answers true, so both calls must succeed before the
    // loops read them.
    if (NodeRange(minZ, maxZ, extents.floatTop, patch, gTopoRowCnt, &r0, &r1) &&
        NodeRange(minX, maxX, extents.floatLeft, patch, gTopoColumnCnt, &c0, &c1)) {
        const size_t columns = static_cast<size_t>(gTopoColumnCnt) + 1;
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                PlaneVertex node{};
                node.x = extents.floatLeft + static_cast<float>(c) * patch;
                node.z = extents.floatTop + static_cast<float>(r) * patch;
                // The write is unconditional: unlike the ray cast, a pad at elevation 0 does
                // replace a nonzero node.
                if (IsPointInsideXZPolygon(&node, polygon, count))
                    gTopographyGrid[static_cast<size_t>(r) * columns + static_cast<size_t>(c)] = pad->penWidth;
            }
        }
    }
    DeletePlanarPolygon(polygon);
}

// The enlarged plot: the extents grown by half their size on every side.
struct LotFrame {
    float top, right, bottom, left;
};

// A plot from 0 to 100 gives a frame from -50 to 150, twice the size on each axis.
LotFrame EnlargedLot(const FloatRect& extents)
{
    const float w = extents.floatRight - extents.floatLeft;
    const float d = extents.floatBottom - extents.floatTop;
    return {extents.floatTop - d / 2.0f, extents.floatRight + w / 2.0f, extents.floatBottom + d / 2.0f,
            extents.floatLeft - w / 2.0f};
}

Objex* BuildContourLine(Layer* layer, FloatPoint from, FloatPoint to, float height, float elevation)
{
    // The step argument runs 1, 2, 3: the first call returns the line, the second gives it the far
    // end, and the third carries no point.
    Objex* line = BuildPoly(nullptr, from.floatH, height, from.floatV, layer, 1, true);
    if (!line)
        return nullptr;
    BuildPoly(line, to.floatH, height, to.floatV, layer, 2, true);
    BuildPoly(line, 0.0f, 0.0f, 0.0f, layer, 3, true);
    line->type = kTopoLineObj;
    line->closed = 0;
    // The ray cast and the flat shortcut read the elevation from here; the height passed to
    // BuildPoly goes only with the points.
    line->penWidth = elevation;
    line->planBits = kLandscapePlan;
    line->optionValue = 1;  // edited point by point
    return line;
}

void DeselectEveryObject()
{
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        for (Objex* object = layer->firstObject; object; object = object->next)
            SelectObj(object, kDeselect, 0);
}

}  // namespace

void ApplySlabTopoObjects()
{
    if (!gForceTopoSetup && !gShellServices.IsLiveViewVisible()) {
        gRenderOnShow = 1;
        return;
    }
    // Cleared even when there turns out to be no grid, so a caller that needs the mark must set it
    // again. The poll below can set it too.
    gTopoGridNeedsUpdate = 0;
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !gTopographyGrid || gTopoRowCnt < 1 || gTopoColumnCnt < 1)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            // Polled for every object, pad or not. Pads stamped before a stop stay in the grid.
            if (TopoGenerationCancelled())
                return;
            if (IsBuildingPad(object))
                StampPad(object, *settings);
        }
    }
}

bool DoesLineIntersectLotBounds(FloatPoint* start, FloatPoint* end)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !start || !end)
        return false;
    const LotFrame lot = EnlargedLot(settings->lotBounds);
    const FloatPoint edges[4][2] = {{{lot.left, lot.top}, {lot.right, lot.top}},
                                    {{lot.right, lot.top}, {lot.right, lot.bottom}},
                                    {{lot.left, lot.bottom}, {lot.right, lot.bottom}},
                                    {{lot.left, lot.top}, {lot.left, lot.bottom}}};
    // The first crossing normally becomes both nearest and farthest, so a line that meets the
    // frame once comes back with start equal to end.
    float nearest = 500000.0f, farthest = -500000.0f;
    FloatPoint nearPoint, farPoint;
    bool any = false;
    for (const auto& edge : edges) {
        // The bounds test is a quick rejection before the intersection is computed; the crossing
        // must then still lie within both segments to count.
        if (!DoSegmentsBoundsTouch(*start, *end, edge[0], edge[1]))
            continue;
        FloatPoint crossing;
        if (!GetIntersectionPoint(start->floatH, start->floatV, end->floatH, end->floatV, edge[0].floatH,
                                  edge[0].floatV, edge[1].floatH, edge[1].floatV, &crossing.floatH, &crossing.floatV))
            continue;
        if (!IsPointInSegmentsBounds(*start, *end, edge[0], edge[1], crossing))
            continue;
        // Distances are measured from the original start. With a frame from -50 to 150 on both
        // axes, a line at z 50 from x -300 to 300 crosses at 250 and 450, so it is cut to x -50
        // and 150.
        const float d = GetLineLength(start->floatH, start->floatV, crossing.floatH, crossing.floatV);
        if (d < nearest) {
            nearest = d;
            nearPoint = crossing;
        }
        if (d > farthest) {
            farthest = d;
            farPoint = crossing;
        }
        any = true;
    }
    // The caller's points are overwritten only past this check, so a miss leaves them as they
    // were.
    if (!any)
        return false;
    *start = nearPoint;
    *end = farPoint;
    return true;
}

bool BuildTopoLinesFromMultiSlopeObject(Layer* layer, float startX, float startZ, float startHeight, float endX,
                                        float endZ, float endHeight, float descentDegrees)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !layer)
        return false;
    const FloatRect& extents = settings->lotBounds;
    // Twice the plot's diagonal to each side. From a point on the plot, the farthest corner of the
    // enlarged frame is 1.5 diagonals away, so the uncut line extends past the frame.
    const float reach = 2.0f * GetLineLength(extents.floatLeft, extents.floatTop, extents.floatRight, extents.floatBottom);
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(startX, startZ, endX, endZ, &length);
    // A length of 100 at 30 degrees gives -50. The minus sign makes a positive descent lower the
    // far end.
    const float endElevation = static_cast<float>(-(length * std::sin(descentDegrees * 0.017453292519943295)));
    FloatPoint offset;
    // The quarter turn (pi / 2) sets the line across the arrow, because a contour runs at right
    // angles to the slope.
    GetPointFromLengthAndAngle(angle + 1.5707964f, reach, &offset.floatH, &offset.floatV);

    bool built = false;
    const struct {
        float x, z, height, elevation;
    } ends[2] = {{startX, startZ, startHeight, 0.0f}, {endX, endZ, endHeight, endElevation}};
    for (const auto& through : ends) {
        FloatPoint from{through.x - offset.floatH, through.z - offset.floatV};
        FloatPoint to{through.x + offset.floatH, through.z + offset.floatV};
        // Each end stands alone: if one line misses the frame, the other can still be built. The
        // cut changes from and to in place before they are used.
        if (DoesLineIntersectLotBounds(&from, &to) && BuildContourLine(layer, from, to, through.height, through.elevation))
            built = true;
    }
    return built;
}

void SendBuildPadsAndTopoToBack()
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return;
    Layer* current = gCurDocument->itsCurLayer;
    // Clears selections on all layers first, so that only the objects picked below are selected
    // when the command runs.
    DeselectEveryObject();
    for (Objex* object = current->firstObject; object; object = object->next)
        if (object->type == kLotSlopeArrowObj || object->subtype == kBuildingPadSubtype)
            SelectObj(object, kSelect, 0);
    // The pads and arrows go back first; the contours sent afterwards end up behind them.
    TopLevelObjectAllLayers(current, kSendToBackCommand, 0);
    DeselectEveryObject();
    // Holds plain pointers across the reordering, which works only as long as the command relinks
    // objects and does not replace them.
    std::vector<Objex*> contours;
    for (Objex* object = current->firstObject; object; object = object->next)
        if (object->type == kTopoLineObj && !IsBuildingPad(object)) {
            SelectObj(object, kSelect, 0);
            contours.push_back(object);
        }
    TopLevelObjectAllLayers(current, kSendToBackCommand, 0);
    // Sending to the back deselects; the contour lines stay selected for the next edit.
    for (Objex* contour : contours)
        SelectObj(contour, kSelect, 0);
    Refresh();
}

void DisplayTopoLinesWarning()
{
    if (!gCurDocument)
        return;
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (const Objex* object = layer->firstObject; object; object = object->next) {
            if (object->type == kLotSlopeArrowObj || object->type == kSlopeLotSectionObj ||
                object->type == kTopoLineObj) {
                AlertRequest alert;
                alert.message = Localized("Topography from a previous version of Velmor! Domisto has been detected.");
                alert.informative = Localized("All topography will be converted to contours.  See the User's Guide "
                                              "for information about converting topography from an older file.");
                alert.buttons = {Localized("OK")};
                gShellServices.Alert(alert);
                // One alert is enough, so the search ends at the first terrain object found.
                return;
            }
        }
    }
}

void ConvertTopoSlopesToLines() {}

void DeleteAllTopo()
{
    if (!gCurDocument)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object;) {
            // Read before the deletion, because object must not be touched afterwards. The ID is
            // booked first for the same reason.
            Objex* next = object->next;
            if (object->type == kTopoLineObj) {
                AddDeletionListEntry(object->objectID);
                DeleteObjItem(object);
            }
            object = next;
        }
    }
}

void DeselectAndUpdateAllLayers()
{
    if (!gCurDocument)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        const uint8_t visible = layer->visible;
        const uint8_t active = layer->active;
        // Both flags are raised so that the deselection reaches hidden and inactive layers, then
        // put back to their saved values.
        layer->visible = 1;
        layer->active = 1;
        SelectLayer(layer, kDeselect, 1);
        layer->visible = visible;
        layer->active = active;
    }
}

void ScaleTopoToLot()
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    const FloatRect& extents = settings->lotBounds;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        // Starts inside out, so that any real bounds replace it. If it stays that way, width and
        // depth are negative and the factors below fall back to 1.
        FloatRect bounds{32000.0f, 32000.0f, -32000.0f, -32000.0f};
        GetLayerBounds(layer, true, &bounds, false, false);
        bounds = UnzoomFRect(bounds);
        const float width = bounds.floatRight - bounds.floatLeft;
        const float depth = bounds.floatBottom - bounds.floatTop;
        // A selection without width or depth keeps that axis as it is.
        TransformRecord scale;
        // A selection 50 wide on a plot 200 wide is scaled by 4. The two plan axes are scaled
        // separately, so proportions can change, while heights keep a factor of 1.
        scale.scale = {width > 0.0f ? (extents.floatRight - extents.floatLeft) / width : 1.0f, 1.0f,
                       depth > 0.0f ? (extents.floatBottom - extents.floatTop) / depth : 1.0f};
        scale.centre = {0.0f, 0.0f, 0.0f};
        // The record is passed as the address of a local, so it is valid only during this call.
        // Scaling about the origin also shifts the objects, hence the centring that follows.
        SelectedObjectLayer(layer, 1, kScaleCommand, reinterpret_cast<intptr_t>(&scale));
        FloatRect moved;
        CenterLayersObjects(layer, true, &moved);
    }
}
