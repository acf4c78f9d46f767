/*
 * Translates between the list of survey legs and the corners of one property line on the current
 * layer. Legs become corners one at a time or in a full rebuild, and an imported line's corners
 * become legs. Both directions share one numbering in pointSpareLong: the start corner holds -1,
 * and every other corner holds the ID of the leg that ends there. The list's head node carries no
 * leg of its own.
 */
#include "tools/plotara/property_line.h"

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/record_pool.h"
#include "engine/model/shell_services.h"
#include "tools/plotara/survey_points.h"

#include <cmath>

uint32_t gImportedPropertyLineObjectID = 0;
float gPLCenterX = 0.0f;
float gPLCenterY = 0.0f;
// PositionImportedPropertyLine subtracts these from the corners' x and z.
float gPLCenteringOffsetX = 0.0f;
float gPLCenteringOffsetY = 0.0f;
int32_t gImportedPropertyLinePlanBits = 0;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// Turns a quadrant bearing into degrees with east at 0 and north at 90. A bearing of 30 gives 60
// for north-east, 120 for north-west, 300 for south-east and 240 for south-west. Any other
// combination returns the angle unchanged.
float PlanAngle(const SurveyPoint& leg)
{
    const float angle = ConvertSurveyAngleToNormalAngle(leg.degrees, leg.minutes, leg.seconds);
    const bool north = leg.meridian == kMeridianNorth, south = leg.meridian == kMeridianSouth;
    const bool east = leg.lineDirection == kDirectionEast, west = leg.lineDirection == kDirectionWest;
    if (north && east)
        return 90.0f - angle;
    if (north && west)
        return 90.0f + angle;
    if (south && east)
        return 270.0f + angle;
    if (south && west)
        return 270.0f - angle;
    return angle;
}

// The ID stored here is what later legs search for to find their starting corner. On failure the
// line is left as it was.
Poinz* AppendCorner(Objex* line, float x, float z, int32_t surveyPointID)
{
    Poinz* corner = CreatePointAt(x, 0.0f, z, line);
    if (!corner)
        return nullptr;
    corner->pointSpareLong = surveyPointID;
    AppendPointToObject(corner, line);
    return corner;
}

// Reads gCurDocument without a test, so it may be called only with a layer taken from the current
// document.
Objex* CreatePropertyLine(Layer* layer)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* line = CreateObject(kPropertyLineObj, 0, 1, white, white, 1.0f, 6, 2, FloatRect{}, nullptr, nullptr,
                               nullptr, layer, nullptr);
    if (!line)
        return nullptr;
    line->planBits = gCurDocument->itsDocState ? gCurDocument->itsDocState->currentPlan : 0;
    AppendObjectToLayer(line, layer);
    return line;
}

}  // namespace

// Whatever object comes first on the current layer is taken as the property line; its type is not
// checked.
Objex* CurrentPropertyLine()
{
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    return layer ? layer->firstObject : nullptr;
}

namespace {

// Adds the corner at the end of the leg after its predecessor (the corner
// one survey point ID lower; `last` is tried first, as a rebuild appends in
// order); creates the line when the layer has none. The corner, or null.
Poinz* AddLegCorner(Layer* layer, const SurveyPoint& leg, Poinz* last)
{
    float dx = 0.0f, dz = 0.0f;
    // The plan uses two units per unit of leg length, so a leg of 50 spans 100.
    GetPointFromLengthAndAngle(PlanAngle(leg) * kRadiansPerDegree, leg.length * 2.0f, &dx, &dz);
    Objex* line = layer->firstObject;
    // The first leg also needs a corner to start from: one at the origin with ID -1, the
    // predecessor of leg 0.
    if (!line) {
        line = CreatePropertyLine(layer);
        if (!line || !AppendCorner(line, 0.0f, 0.0f, -1))
            return nullptr;
        return AppendCorner(line, dx, dz, leg.pointID);
    }
    Poinz* from = last && last->pointSpareLong == leg.pointID - 1 ? last : line->firstPoint;
    while (from && from->pointSpareLong != leg.pointID - 1)
        from = from->next;
    // When no corner carries the preceding ID, nothing is added, rather than joining the leg to
    // the wrong place.
    return from ? AppendCorner(line, from->position.x + dx, from->position.z + dz, leg.pointID) : nullptr;
}

void CentreDrawing(Objex* line)
{
    UpdateObjectRootBounds(line, false, false);
    FloatRect box;
    CenterObjects(false, &box);
}

}  // namespace

void PlotAndConnectSurveyPoint(const SurveyListNode* node)
{
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!node || !layer || !AddLegCorner(layer, node->point, nullptr))
        return;
    CentreDrawing(layer->firstObject);
    Refresh();
}

// The first corner is kept as the anchor, and the others are made again from the list. It must
// still carry -1 for leg 0 to attach to it.
void ReconstructPropertyLine()
{
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    Objex* line = CurrentPropertyLine();
    if (!line || !gSurveyListHead || !line->firstPoint)
        return;
    Poinz* first = line->firstPoint;
    for (Poinz* corner = first->next; corner;) {
        // The link is read before the corner is disposed of.
        Poinz* next = corner->next;
        UnlinkPoint(line, corner);
        DisposePoint(corner);
        corner = next;
    }
    first->next = nullptr;
    line->pointCount = 1;
    // Plotting leg by leg would centre after every corner; every corner
    // moves alike, so centring once at the end lands in the same place.
    Poinz* last = first;
    for (const SurveyListNode* node = gSurveyListHead->next; node; node = node->next) {
        if (Poinz* corner = AddLegCorner(layer, node->point, last))
            last = corner;
    }
    CentreDrawing(line);
    Refresh();
}

// Empties every layer of the document, not just the current one. The inner loop relies on
// UnlinkObject moving firstObject on.
void RemovePropertyLine()
{
    if (!gCurDocument)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        while (Objex* object = layer->firstObject)
            DeleteObj(UnlinkObject(object));
        layer->firstObject = nullptr;
    }
}

// Opens a closed line by repeating its first corner at the end, so the closing side becomes a leg
// too: a square goes from four corners to five. The ID 0 is provisional, as the caller renumbers
// the corners.
void CompleteImportedObjectVector(Poinz* first, Objex* line)
{
    if (!first || !line)
        return;
    line->closed = 0;
    AppendCorner(line, first->position.x, first->position.z, 0);
}

// Numbers the corners as AddLegCorner expects, so a square yields legs 0 to 3. Legs are appended
// and numbered from 0, so the list should hold none beforehand.
void DeriveSurveyPointsFromImportedObject(Objex* line)
{
    if (!line || !gSurveyListHead || !line->firstPoint)
        return;
    if (line->closed)
        CompleteImportedObjectVector(line->firstPoint, line);
    Poinz* previous = line->firstPoint;
    previous->pointSpareLong = -1;
    int32_t n = 0;
    for (Poinz* corner = previous->next; corner; previous = corner, corner = corner->next, ++n) {
        corner->pointSpareLong = n;
        SurveyListNode* node = NewSurveyListNode();
        if (!node)
            return;
        const Vector3& a = previous->position;
        const Vector3& b = corner->position;
        DetermineMeridianAndLineDirection(a.x, a.z, b.x, b.z, &node->point);
        DetermineLineLength(a.x, a.z, b.x, b.z, &node->point);
        DetermineAngleMinutesAndSeconds(a.x, a.z, b.x, b.z, &node->point);
        node->point.pointID = n;
        AddSurveyListNode(gSurveyListHead, node);
    }
}

// Only x and z tangents count, the height being ignored. A null object gives false, while a line
// without points gives true.
bool IsPropertyLineLinearBased(const Objex* object)
{
    if (!object)
        return false;
    // A tangent that is not a number counts as curved too.
    const auto straight = [](float v) { return v == 0.0f; };
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        if (!straight(p->inTangent.x) || !straight(p->inTangent.z) || !straight(p->outTangent.x) ||
            !straight(p->outTangent.z))
            return false;
    }
    return true;
}

// Each call shifts the corners again: with an offset of 10, an x of 25 becomes 15, then 5. It
// should therefore run once per import.
void PositionImportedPropertyLine(Objex* object)
{
    if (!object)
        return;
    for (Poinz* p = object->firstPoint; p; p = p->next) {
        p->position.x -= gPLCenteringOffsetX;
        p->position.z -= gPLCenteringOffsetY;
    }
    UpdateObjectRootBounds(object, false, false);
}
