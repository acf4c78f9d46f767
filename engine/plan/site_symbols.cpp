// Deck labels, path and sprinkler readouts, the fills of the exterior walls
// and of curved regions, the foundation outline shown while walls are drawn,
// and the plant symbol.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/readouts.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/symbol_paths.h"

#include <string>

namespace {
constexpr float kThirtyDegrees = 0.5235988f;

// Follows the next links to the tail. A null object or an empty point list gives null, and a
// single point is its own last point, so callers that have checked firstPoint can use the result
// unchecked.
const Poinz* LastPoint(const Objex* object)
{
    const Poinz* last = object ? object->firstPoint : nullptr;
    while (last && last->next)
        last = last->next;
    return last;
}

// The length readout between two points, text only.
void LengthText(PlanPoint a, PlanPoint b, const char* suffix)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(a.x, a.z, b.x, b.z, a.x, a.z, b.x, b.z, 1, 5.0f, 0, &reserved1, &reserved2, 0, 0, 0.0f, 1,
                      suffix);
}

// Every exterior wall of the current layer on the visible plans.
template <typename Draw>
void ForEachVisibleExteriorWall(const DocState& settings, Draw draw)
{
    // The walls come from the global current document's current layer, not from a caller's
    // argument. A missing document or layer makes the loop run zero times.
    DocumentModel* document = gCurDocument;
    Layer* layer = document ? document->itsCurLayer : nullptr;
    for (Objex* object = layer ? layer->firstObject : nullptr; object; object = object->next) {
        if (IsVisibleExteriorWall(object, settings))
            draw(object);
    }
}
}  // namespace

bool IsVisibleExteriorWall(const Objex* object, const DocState& settings)
{
    // All three tests must hold, with the plan test last. The object is read without a null check,
    // so callers must pass a real one.
    return object->type == kWallObj && object->subtype == kExteriorWallSubtype &&
           IsObjectOnCurrentPlan(object, settings.visiblePlans);
}

void FillExteriorPerimeterSpace(Objex* wall)
{
    const DocState* settings = CurrentDocState();
    if (!wall || !settings || gPrinting)
        return;
    const RGBColor black{0, 0, 0};
    const RGBColor fill = settings->interiorFillColor;
    Draw2DFillRegion(wall, 5, 0, &black, &fill, 0);
}

void DrawDeck(Objex* object)
{
    if (!object || !CurrentDocState())
        return;
    // The label goes to the middle of the deck's bounds on the plan: left 100 and right 300 put it
    // at x 200. Height plays no part.
    const Float3DRect& box = object->bounds3D;
    DrawNormalText(Localized("DECK").c_str(), (box.floatLeft + box.floatRight) * 0.5f,
                   (box.floatBack + box.floatFront) * 0.5f, 0.0f);
}

void DrawPath(Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings || !settings->showDimensions)
        return;
    // The points measured belong to a second object held in typeData, not to the path object
    // itself, so its absence ends the drawing here.
    const auto* figure = static_cast<const Objex*>(object->typeData);
    if (!figure || !figure->firstPoint)
        return;
    // Only the first and last points enter the readout; bends between them are not measured. A
    // figure with one point passes the same position twice.
    LengthText(PlanPositionOf(figure->firstPoint), PlanPositionOf(LastPoint(figure)), nullptr);
}

void DrawSprinkler(Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings || !settings->showDimensions || !object->firstPoint)
        return;
    // The first point serves as the centre and the last as the end of the radius, so the readout
    // between them gets the radius suffix.
    const PlanPoint centre = PlanPositionOf(object->firstPoint);
    const PlanPoint end = PlanPositionOf(LastPoint(object));
    const std::string radiusSuffix = Localized(" R");
    LengthText(centre, end, radiusSuffix.c_str());
    std::string label;
    ConvertAngleToStr(object->param1, &label);
    label += Localized(" Sprinkler");
    // The angle label is shifted from the end point by 15 along z: an end at z 200 puts it at 185.
    DrawNormalText(label.c_str(), end.x, end.z - 15.0f, 0.0f);
}

void Draw2DCurvedFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                            const RGBColor* fillColor, int16_t brushStyle)
{
    if (!object)
        return;
    // The curves are replaced by polygons in a duplicate, since the conversion works on the object
    // it is given and the caller's object must keep its curves. Without a copy nothing is filled.
    Objex* copy = DuplicateObject(object, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (!copy)
        return;
    ConvertObjectCurvesToPolygons(copy);
    Draw2DFillRegion(copy, penStyle, lineWidth, strokeColor, fillColor, brushStyle);
    // The duplicate belongs to this function and is needed only for the fill, so it has to be
    // deleted after the call above and on every path added later.
    DeleteObj(copy);
}

void FillAllExteriorPerimeterSpaces(Layer* layer)
{
    const DocState* settings = CurrentDocState();
    if (!layer || !settings || gPrinting)
        return;
    // The layer argument only decides whether anything is drawn; the walls are those of the
    // current layer, whichever layer was passed.
    ForEachVisibleExteriorWall(*settings, [](Objex* wall) { FillExteriorPerimeterSpace(wall); });
}

void DrawAllFoundationPerimeters(Layer* firstLayer)
{
    const DocState* settings = CurrentDocState();
    if (!firstLayer || !settings || gPrinting ||
        (gCurTool != kExteriorWallTool && gCurTool != kExteriorWallEntryTool))
        return;
    const RGBColor stroke = settings->foundationPlanColor;
    const RGBColor fill = settings->inactiveFloorColor;
    // The colours are captured by reference, which holds because the walk calls the lambda before
    // this function returns.
    ForEachVisibleExteriorWall(*settings,
                               [&](Objex* wall) { Draw2DFillRegion(wall, 2, 1, &stroke, &fill, -1); });
}

void HostDrawPlant(Objex* object, const RECT*, int32_t, const TransformPreview*)
{
    const Poinz* first = object ? object->firstPoint : nullptr;
    const Poinz* second = first ? first->next : nullptr;
    const Poinz* third = second ? second->next : nullptr;
    // Three points are the minimum, and checking the third covers a null object and shorter lists,
    // because each step above passes null along.
    if (!third)
        return;
    // x comes from the first two points and z from the second and third, as for three successive
    // corners of a box. Corners (0, 0), (100, 0) and (100, 80) give the centre (50, 40), and the
    // half size below is 50, taken from x alone.
    const PlanPoint centre{(first->position.x + second->position.x) * 0.5f,
                           (second->position.z + third->position.z) * 0.5f};
    const float half = (second->position.x - first->position.x) * 0.5f;
    SymbolStroke stroke;
    // Each pass draws a whole diameter through the centre, so six steps of 30 degrees make twelve
    // spokes. With a half size of 50, even steps are 100 long and odd ones 90.
    for (int i = 0; i < 6; ++i) {
        const float angle = static_cast<float>(i) * kThirtyDegrees;
        const float length = i % 2 == 0 ? half : half * 0.9f;
        stroke.ViewSegment(WideSymbolViewPoint(MovedBy(centre, angle, length)),
                           WideSymbolViewPoint(MovedBy(centre, angle, -length)));
    }
    // The projection overwrites its arguments, so it gets copies of the centre at height 0.
    // Afterwards x and y hold view coordinates.
    float x = centre.x;
    float y = 0.0f;
    float z = centre.z;
    ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                          gGlobalYOffset, gGlobalZOffset, 1);
    const int32_t cx = RoundDimensionCoordinate(x);
    const int32_t cy = RoundDimensionCoordinate(y);
    // The radius is scaled by zoom but not projected, so the circle stays round on screen while
    // the spokes follow the view angle. Adding 0.5 before the cast rounds it: 40.6 becomes 41.
    const auto r = static_cast<int32_t>(ZoomF(half * 0.8f) + 0.5f);
    QRectF square(cx - r, cy - r, 2 * r, 2 * r);
    // The spoke ends were print-scaled inside WideSymbolViewPoint, but this square was not, so it
    // is scaled here to keep circle and spokes together. Unequal horizontal and vertical scales
    // turn the circle into an oval.
    if (gPrinting) {
        square = QRectF(RoundDimensionCoordinate(static_cast<float>(square.x()) * gHPrintScale),
                        RoundDimensionCoordinate(static_cast<float>(square.y()) * gVPrintScale),
                        RoundDimensionCoordinate(static_cast<float>(square.width()) * gHPrintScale),
                        RoundDimensionCoordinate(static_cast<float>(square.height()) * gVPrintScale));
    }
    stroke.Oval(square);
    stroke.Stroke();
}

// constinit has the slot filled at compile time, so it already holds the host version when other
// files' start-up code runs.
constinit Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawPlant(&HostDrawPlant);
