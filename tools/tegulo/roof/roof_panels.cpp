/*
 * Turns one roof section into a roof panel object with a slope arrow, on the layer of the
 * section's floor. Repeated points are dropped first, then a probe beside the eave tells which way
 * the roof falls, and only then is the polygon built, filled in, given its arrow and selected. The
 * drawer has to be installed before any trimming runs, because trimming reaches this code through
 * it. The section itself is altered on the way (point flags, point count, base elevation), so each
 * section or piece should pass through once.
 */
#include "tools/tegulo/roof/roof_panels.h"

#include "engine/construct3d/triangulation.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/selection.h"
#include "engine/model/texture_coords.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_trimming.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDuplicateTolerance = 0.001f;
constexpr float kSlopeTestDistance = 10.0f;
const RGBColor kRed{0xFFFF, 0, 0};

// Several general object fields carry roof data here: penWidth holds the pitch in rise per 12
// units of run, not a line width, and param1 holds the downhill direction in degrees.
void SetPanelFields(Objex* panel, const RoofSection& section, float slopeAngleDegrees)
{
    panel->type = kRoofPanelObj;
    panel->planBits = kRoofPanelPlanBits;
    panel->penWidth = section.pitch;
    panel->baseElevation = section.baseElevation;
    panel->param1 = slopeAngleDegrees;
    panel->fillColor = kRed;
    panel->penColor = kRed;
    panel->capDirection = 0;
    panel->textureID = 0;
    panel->textureID2 = kRoofPanelTexture;
    panel->color2 = {kRoofPanelTextureGrey, kRoofPanelTextureGrey, kRoofPanelTextureGrey};
    panel->textureID3 = 0;
    panel->color3 = {0xDFDF, 0xCDCD, 0xB5B5};
    panel->textureID4 = 0;
    panel->color4 = {0xFFFF, 0xFFFF, 0xFFFF};
    panel->textureScale2 = {100, 100};
    panel->textureScale3 = {100, 100};
    panel->textureScale4 = {100, 100};
    panel->textureID5 = static_cast<int32_t>(section.ownerWallID);
}

// Reads the panel's 3D bounds to find the centre, so the panel must be fully built first. When the
// arrow cannot be created, the panel simply stays without one.
void AddSlopeArrow(Objex* panel, const RoofSection& section, float slopeAngleDegrees)
{
    Objex* arrow = CreateObject(kRoofArrowObj, 0, 1, kRed, kRed, 1.0f, kSlopeArrowPenStyle, 0, FloatRect{}, nullptr,
                                nullptr, panel, panel->layer, nullptr);
    if (!arrow)
        return;
    arrow->ringCount = 1;
    arrow->penWidth = section.pitch;
    const float centreX = (panel->bounds3D.floatLeft + panel->bounds3D.floatRight) / 2.0f;
    const float centreZ = (panel->bounds3D.floatBack + panel->bounds3D.floatFront) / 2.0f;
    float dx = 0.0f, dz = 0.0f;
    // The angle arrives in degrees and is turned into radians here. The 40-unit offset is applied
    // to both sides of the centre, giving an arrow 80 units long whose second point lies downhill.
    GetPointFromLengthAndAngle(slopeAngleDegrees * 0.017453292f, kSlopeArrowHalfLength, &dx, &dz);
    AppendPointToObject(CreatePointAt(centreX - dx, 0.0f, centreZ - dz, arrow), arrow);
    AppendPointToObject(CreatePointAt(centreX + dx, 0.0f, centreZ + dz, arrow), arrow);
    FloatRect bounds{32000.0f, 32000.0f, -32000.0f, -32000.0f};
    GetObjectBounds(arrow, false, &bounds, false, false);
    arrow->bounds = bounds;
    GetObject3DBounds(arrow, false, &arrow->bounds3D, false);
    // First child: the arrow goes before any child the panel already has.
    arrow->parent = panel;
    arrow->next = panel->firstChild;
    if (panel->firstChild)
        panel->firstChild->prev = arrow;
    panel->firstChild = arrow;
}

// With validOnly false the isValid flags are ignored. That matters for an unclipped outline, whose
// points may never have been flagged because only its pieces are drawn.
bool IsInsideOutline(const VertexPoint* points, long count, bool validOnly, float x, float z)
{
    std::vector<FloatPoint> polygon;
    for (long i = 0; i < count; ++i) {
        if (!validOnly || points[i].isValid)
            polygon.push_back({points[i].x, points[i].z});
    }
    if (polygon.size() < 3)
        return false;
    return IsPointInsidePolygon({x, z}, polygon.data(), int32_t(polygon.size())) != 0;
}

}  // namespace

bool PointIsInsideRoofPanel(const RoofSection& section, long count, float x, float z)
{
    if (!section.points || section.pointCount < 3 || count < 3)
        return false;
    return IsInsideOutline(section.points, section.pointCount, true, x, z);
}

void DrawRoofPlane(RoofSection& section)
{
    if (!CurrentDocState() || !section.points || section.pointCount <= 0)
        return;
    // The original count is kept because pointCount shrinks while duplicates are found, yet the
    // array still has to be walked to its end.
    const long total = section.pointCount;
    // Sections arrive with isValid at its default of false, so all points are switched on before
    // the duplicates are switched off.
    for (long i = 0; i < total; ++i)
        section.points[i].isValid = true;
    for (long i = 0; i < total; ++i) {
        // A dropped point no longer removes others. With equal z and x at 0, 0.0008 and 0.0016,
        // the second goes because of the first, but the third stays: it is 0.0016 from the first,
        // beyond the tolerance.
        if (!section.points[i].isValid)
            continue;
        for (long k = i + 1; k < total; ++k) {
            if (section.points[k].isValid && std::abs(section.points[k].x - section.points[i].x) <= kDuplicateTolerance &&
                std::abs(section.points[k].z - section.points[i].z) <= kDuplicateTolerance) {
                section.points[k].isValid = false;
                --section.pointCount;
            }
        }
    }
    std::vector<Vector3> outline;
    for (long i = 0; i < total; ++i) {
        if (section.points[i].isValid)
            outline.push_back({section.points[i].x, section.points[i].y, section.points[i].z});
    }

    float length = 0.0f;
    const float a = GetLineLengthAndAngle(section.eaveStartX, section.eaveStartZ, section.eaveEndX, section.eaveEndZ, &length);
    float dx = 0.0f, dz = 0.0f;
    // Probes a point 10 units square to the middle of the eave. One side is enough: if the probe
    // is not inside the outline, the roof is taken to rise on the other side.
    GetPointFromLengthAndAngle(a + float(kPi / 2.0), kSlopeTestDistance, &dx, &dz);
    const float testX = (section.eaveStartX + section.eaveEndX) / 2.0f + dx;
    const float testZ = (section.eaveStartZ + section.eaveEndZ) / 2.0f + dz;
    // A clipped piece may lie far from the eave, so its own outline could miss the probe on both
    // sides; the whole section's outline is used instead.
    const bool inside = section.unclippedPoints
                            ? IsInsideOutline(section.unclippedPoints, section.unclippedCount, false, testX, testZ)
                            : PointIsInsideRoofPanel(section, section.pointCount, testX, testZ);
    // The slope angle points away from the side where the roof rises. With an eave angle of 0 and
    // the probe inside, it becomes -90 degrees, otherwise +90.
    const float slopeAngle = (inside ? a - float(kPi / 2.0) : a + float(kPi / 2.0)) * 57.29578f;

    Layer* layer = GetLayerFromID(section.floorNumber);
    if (!layer)
        return;
    // Lowers the base by the height the roof loses across the soffit: a depth of 24 at pitch 6
    // gives 24 / 12 * 6 = 12. It comes after the layer check, so a missing layer leaves the
    // elevation as it was.
    section.baseElevation -= section.soffitDepth / 12.0f * section.pitch;

    const std::vector<Vector3> tangents(outline.size());
    Objex* panel = BuildClosedPoly(outline.data(), nullptr, tangents.data(), tangents.data(), nullptr, nullptr,
                                   int32_t(outline.size()), layer, false);
    if (!panel)
        return;
    SetPanelFields(panel, section, slopeAngle);
    SetTextureFaceUV(panel);
    SetObjectPointLengths(panel);
    if (section.lockPanel)
        SetObjectLockState(panel, true);
    AddSlopeArrow(panel, section, slopeAngle);
    SelectObj(panel, 2, 0);
    if (gConstructionHooks.Update3DRoofPanel)
        gConstructionHooks.Update3DRoofPanel(panel);
}

void InstallRoofPanelDrawer()
{
    // Until this has run the drawer is empty, and sections sent for drawing produce nothing.
    SetRoofPanelDrawer(&DrawRoofPlane);
}

void SetObjectLockState(Objex* object, bool locked)
{
    if (!object)
        return;
    for (Poinz* p = object->firstPoint; p; p = p->next)
        p->locked = locked ? 1 : 0;
}
