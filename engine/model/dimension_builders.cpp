/*
 * Builds dimension objects (length, offset, diameter, leader and angle) as point lists on a layer,
 * and attaches an information record and an optional text label to a finished one. Each builder
 * first passes its input through CanBuild, then creates the object, appends its points and
 * recomputes its bounds. Length dimensions are worked out in x/y and then turned into the current
 * view's plane, while the others are laid directly in x/z with y at 0. AddDimensionInfo is a
 * separate later step that works on an existing dimension, replaces its type data and changes the
 * document's selection.
 */
#include "engine/model/dimension_builders.h"

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/type_data.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

// MakeLabel reads these four when it fills a new label's record, so they must be set before the
// label is made.
int16_t gDimensionFontNum = 0;
int16_t gDimensionFontSize = 0;
uint8_t gDimensionFontStyle = 0;
LOGFONT gCurFontInfo{};

namespace {

// The dimension font as the program has it after start-up.
LOGFONT StartupDimensionFont()
{
    LOGFONT font{};
    // A negative height asks Windows for a character height of 16 units rather than a cell height.
    font.lfHeight = -16;
    font.lfItalic = 1;
    font.lfPitchAndFamily = 52;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

void ResetDimensionGlobals()
{
    gDimensionFontNum = 0;
    gDimensionFontSize = 0;
    gDimensionFontStyle = 0;
    gCurFontInfo = StartupDimensionFont();
}
// The variable exists only so that its initialiser registers the reset during static
// initialisation.
const bool sRegistered = RegisterGlobalsReset(&ResetDimensionGlobals);

// Rejects a null layer, a missing document state and two identical points. The comparison is
// exact, so points that differ by the smallest float step still pass.
bool CanBuild(float x1, float y1, float x2, float y2, const Layer* layer)
{
    return layer && CurrentDocState() && !(x1 == x2 && y1 == y2);
}

// Dereferences the document state unchecked, so callers must have passed CanBuild first.
Objex* NewDimension(int16_t type, const RGBColor& penColor, Layer* layer)
{
    const DocState* settings = CurrentDocState();
    Objex* dimension = CreateObject(type, 0, 1, settings->clearViewColor, penColor, 1.0f, 6, 0, FloatRect{},
                                    nullptr, nullptr, nullptr, layer, nullptr);
    if (dimension)
        dimension->planBits = settings->currentPlan;
    return dimension;
}

// Kind 1, selected, straight.
void AppendDimensionPoint(Objex* object, float x, float y, float z)
{
    AppendPointToObject(CreatePoint(1, 1, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, object), object);
}

Objex* Finish(Objex* dimension, Layer* layer)
{
    AppendObjectToLayer(dimension, layer);
    RecomputeObjectBounds(dimension);
    return dimension;
}

// Turns an object made in x/y into the plane of the current 2D view.
void IntoViewPlane(Objex* object, const DocState* settings)
{
    if (settings->viewOrientation == 2)
        ConvertXYtoXZ(object);
    else if (settings->viewOrientation == 3)
        ConvertXYtoZY(object);
}

// Each pair is read as x and z: floatH becomes x and floatV becomes z. Point order is kept.
Objex* BuildPlanDimension(int16_t type, int32_t subtype, std::initializer_list<FloatPoint> points, Layer* layer)
{
    Objex* dimension = NewDimension(type, CurrentDocState()->penColor, layer);
    if (!dimension)
        return nullptr;
    dimension->subtype = subtype;
    for (const FloatPoint& p : points)
        AppendDimensionPoint(dimension, p.floatH, 0.0f, p.floatV);
    return Finish(dimension, layer);
}

Objex* MakeLabel(Objex* dimension, int16_t x, int16_t y, const DocState* settings)
{
    // The box is 40 by 20 centred on the given position: x 100, y 50 gives 80 to 120 by 40 to 60.
    Objex* label = BuildRect(x - 20.0f, y - 10.0f, x + 20.0f, y + 10.0f, dimension->layer, false);
    if (!label)
        return nullptr;
    label->penColor = dimension->penColor;
    IntoViewPlane(label, settings);
    RecomputeObjectBounds(label);
    label->fillColor = settings->clearViewColor;
    // If this allocation fails, the label is still returned with its new type, but its typeData is
    // null.
    auto* record = new (std::nothrow) DimensionLabelRecord();
    if (record) {
        record->fontNumber = gDimensionFontNum;
        record->fontSize = gDimensionFontSize;
        record->fontStyle = gDimensionFontStyle;
        record->font = gCurFontInfo;
        record->owner = dimension;
    }
    label->type = kDimensionLabelObj;
    label->penWidth = 0.0f;
    label->typeData = record;
    return label;
}

}  // namespace

Objex* BuildLengthDim(float x1, float y1, float x2, float y2, float offsetX, float offsetY, Layer* layer)
{
    if (!CanBuild(x1, y1, x2, y2, layer))
        return nullptr;
    const DocState* settings = CurrentDocState();
    Objex* dimension = NewDimension(kLengthDimensionObj, settings->dimensionTextBackColor, layer);
    if (!dimension)
        return nullptr;

    // The side is found by trial: two test points are set 100 units from the first end, one on
    // each perpendicular, and the one nearer the offset point wins. A tie means the offset point
    // lies on the line, where the offset is 0 and the side no longer matters.
    float length = 0.0f;
    const float a = GetLineLengthAndAngle(x1, y1, x2, y2, &length);
    const float quarter = static_cast<float>(M_PI / 2.0);
    float dx = 0.0f, dy = 0.0f;
    GetPointFromLengthAndAngle(a + quarter, 100.0f, &dx, &dy);
    const float toPlus = GetLineLength(offsetX, offsetY, x1 + dx, y1 + dy);
    GetPointFromLengthAndAngle(a - quarter, 100.0f, &dx, &dy);
    const float toMinus = GetLineLength(offsetX, offsetY, x1 + dx, y1 + dy);
    const float side = toPlus < toMinus ? a + quarter : a - quarter;

    // The distance from the offset point to its foot on the line is how far the dimension line is
    // shifted. For a line from (0,0) to (10,0) and an offset point (5,3), the foot is (5,0) and
    // the shift 3, giving the points (10,0), (10,3), (0,3), (0,0).
    float footX = 0.0f, footY = 0.0f;
    GetPerpIntersection(x1, y1, x2, y2, offsetX, offsetY, &footX, &footY);
    const float offset = GetLineLength(offsetX, offsetY, footX, footY);
    float vx = 0.0f, vy = 0.0f;
    GetPointFromLengthAndAngle(side, offset, &vx, &vy);

    const FloatPoint points[] = {{x2, y2}, {x2 + vx, y2 + vy}, {x1 + vx, y1 + vy}, {x1, y1}};
    for (const FloatPoint& p : points)
        AppendDimensionPoint(dimension, p.floatH, p.floatV, 0.0f);
    AppendObjectToLayer(dimension, layer);
    // The turn has to come before the bounds are recomputed, or they would describe the x/y
    // position.
    IntoViewPlane(dimension, settings);
    RecomputeObjectBounds(dimension);
    return dimension;
}

Objex* BuildOffsetDim(float x1, float z1, float x2, float z2, float offsetX, float offsetZ, Layer* layer,
                      bool alongZ)
{
    if (!CanBuild(x1, z1, x2, z2, layer))
        return nullptr;
    // The middle leg carries the measured span. From (0,0) to (4,3) with offsetX 6, the points are
    // (4,3), (6,3), (6,0), (0,0), a span of 3 along z. Ends that share the measured coordinate
    // still pass CanBuild and give a middle leg of zero length.
    if (alongZ)
        return BuildPlanDimension(kOffsetDimensionZObj, 0, {{x2, z2}, {offsetX, z2}, {offsetX, z1}, {x1, z1}},
                                  layer);
    return BuildPlanDimension(kOffsetDimensionXObj, 0, {{x2, z2}, {x2, offsetZ}, {x1, offsetZ}, {x1, z1}}, layer);
}

Objex* BuildDiameterDim(float x1, float z1, float x2, float z2, Layer* layer)
{
    if (!CanBuild(x1, z1, x2, z2, layer))
        return nullptr;
    return BuildPlanDimension(kDiameterDimensionObj, kDiameterDimensionObj, {{x1, z1}, {x2, z2}}, layer);
}

Objex* BuildLeaderDim(float x1, float z1, float x2, float z2, float x3, float z3, Layer* layer)
{
    // Only the first two points are checked; the third may coincide with either.
    if (!CanBuild(x1, z1, x2, z2, layer))
        return nullptr;
    return BuildPlanDimension(kLeaderObj, kLeaderObj, {{x1, z1}, {x2, z2}, {x3, z3}}, layer);
}

Objex* BuildAngleDim(float x1, float z1, float x2, float z2, float x3, float z3, float x4, float z4, float,
                     float, Layer* layer)
{
    if (!CanBuild(x1, z1, x2, z2, layer))
        return nullptr;
    return BuildPlanDimension(kAngleDimensionObj, 0, {{x1, z1}, {x2, z2}, {x3, z3}, {x4, z4}}, layer);
}

Objex* AddDimensionInfo(Objex* dimension, int16_t x, int16_t y, bool withLabel)
{
    if (!dimension || !gCurDocument)
        return dimension;
    // Only these kinds own an information record as their type data.
    if (dimension->type < 100 || dimension->type > 108)
        return dimension;
    // The old data goes before the new record is allocated, so a failure below does not bring it
    // back.
    DeleteObjectData(dimension);
    const DocState* settings = CurrentDocState();
    auto* info = settings ? new (std::nothrow) DimensionInfo() : nullptr;
    if (!info)
        return dimension;
    info->flags = settings->dimensionFlags;

    Objex* label = withLabel ? MakeLabel(dimension, x, y, settings) : nullptr;
    info->labelObject = label;

    // Grouping works on the selection, so everything is deselected first to keep unrelated objects
    // out of the group. Whatever the user had selected is lost.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    SelectObj(dimension, kSelect, 0);
    if (label)
        SelectObj(label, kSelect, 0);
    GroupSelectedObjects();

    info->offsetH = settings->dimensionOffsetH;
    info->offsetV = settings->dimensionOffsetV;
    dimension->typeData = info;
    return dimension;
}
