/*
 * Turns an existing plan object into another kind in place, chosen by a command number from 10050
 * to 10079. ConvertObjectTypeInForm checks the object and command, gathers the state in a
 * Conversion, asks Applies whether the shape suits, lets ClearFormerKind strip the old kind's
 * data, then runs one converter. A converter sets the new type, fills defaults from the document
 * settings and, for kinds with 3D pieces, calls the matching construction hook before asking for a
 * re-render. The order matters: clearing relies on the old type and the converters rely on cleared
 * fields. Undo naming, the inspector and the redraw come last.
 */
#include "engine/model/conversion.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/points_edit.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/smoothing.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"


#include <cmath>
#include <new>
#include <string>

// These defaults are repeated in ResetConversionGlobals; change both together, or a reset brings
// back a different value from the one the program starts with.
int32_t gFlooringDefaultTexture = 1700;
int32_t gFillDefaultTexture = 1115;
int32_t gEdgingDefaultTexture = 2202;
int32_t gPathDefaultTexture = 1103;
int32_t gFenceDefaultTexture = 2212;
RGBColor gMaterialTable[kMaterialCount] = {};

namespace {

void ResetConversionGlobals()
{
    gFlooringDefaultTexture = 1700;
    gFillDefaultTexture = 1115;
    gEdgingDefaultTexture = 2202;
    gPathDefaultTexture = 1103;
    gFenceDefaultTexture = 2212;
    for (RGBColor& colour : gMaterialTable)
        colour = RGBColor{};
}
// The bool itself is not read here: initializing it registers the reset function during static
// initialization, without an explicit call.
const bool sRegistered = RegisterGlobalsReset(&ResetConversionGlobals);

// Colour channels are 16 bits wide, so 65535 is full intensity.
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr ShortPoint kFullScale{100, 100};

// Command numbers.
enum : int32_t {
    // The numbers must stay contiguous and in this order, since kUndoNames is indexed by command
    // minus the first command: 10054 takes entry 4, "Convert to Floor".
    kToInteriorWall = 10050,
    kToExteriorWall = 10051,
    kToStaircase = 10052,
    kToRailing = 10053,
    kToFloor = 10054,
    kToFloorCutout = 10055,
    kToStiffenerBeam = 10056,
    kToStrand = 10057,
    kToFoundationSlope = 10058,
    kToPier = 10059,
    kToSwitchConnector = 10060,
    kToFreehandRoof = 10061,
    kToAirDuct = 10062,
    kToDeckWithRailing = 10063,
    kToDeckWithoutRailing = 10064,
    kToDeckStairs = 10065,
    kToDeckRailing = 10066,
    kToPropertyLine = 10067,
    kToGroundFill = 10068,
    kToEdging = 10069,
    kToPath = 10070,
    kToFence = 10071,
    kToRetainingWall = 10072,
    kToEntireLot = 10073,
    kToSlopeLotSection = 10074,
    kToTopography = 10075,
    kToExcavation = 10076,
    kToOpenPolygon = 10077,
    kToClosedPolygon = 10078,
    kToDeckCutout = 10079,
};

// The undo names, by command from 10050; null for edging, which records none.
constexpr const char* kUndoNames[] = {
    "Convert to Interior Wall",
    "Convert to Exterior Wall",
    "Convert to Staircase",
    "Convert to Railing",
    "Convert to Floor",
    "Convert to Floor Cutout",
    "Convert to Foundation Stiffener Beam",
    "Convert to Foundation Post-Tension Strand",
    "Convert to Foundation Slope",
    "Convert to Foundation Pier",
    "Convert to Switch Connector",
    "Convert to Freehand Roof",
    "Convert to HVAC Air Duct",
    "Convert to Deck with Railing",
    "Convert to Deck without Railing",
    "Convert to Deck Stairs",
    "Convert to Deck Railing",
    "Convert to Property Line",
    "Convert to Ground Fill Region",
    nullptr,
    "Convert to Pathway/Driveway",
    "Convert to Fence",
    "Convert to Retaining Wall",
    "Convert to Entire Lot",
    "Convert to Slope Lot Section",
    "Convert to Topography",
    "Convert to Topography Excavation",
    "Convert to Open Polygon",
    "Convert to Closed Polygon",
    "Convert to Deck Cutout",
};
// Catches a command added without a name, or the reverse. It compares only the count, so two names
// in swapped places would still compile.
static_assert(std::size(kUndoNames) == kLastConversionCommand - kFirstConversionCommand + 1);

// What the conversion works with.
struct Conversion {
    Objex* object;
    DocState* settings;
    Layer* layer;  // the current layer
    // Measured before any converter runs, so it still tells of the original shape after
    // ConvertObjectCurvesToPolygons has worked on the points.
    bool curved;   // a point has a tangent
    // Kept because ClearFormerKind zeroes both fields: the pier test reads the subtype, and the
    // two polygon commands put both values back at the end.
    int32_t oldSubtype;
    int32_t oldOptionFlags;
    WallConversionForm form;
    bool refresh = true;  // false when joining a new wall left no wall
};

// A point counts as curved if any component of either tangent is not exactly zero; there is no
// tolerance, so even a tiny tangent makes the whole object curved.
bool HasTangent(const Poinz* p)
{
    const Vector3* vectors[] = {&p->inTangent, &p->outTangent};
    for (const Vector3* v : vectors) {
        if (v->x != 0.0f || v->y != 0.0f || v->z != 0.0f)
            return true;
    }
    return false;
}

bool IsCurved(const Objex* object)
{
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        if (HasTangent(p))
            return true;
    }
    return false;
}

// The two-point test alone is not enough, since a single segment with tangents is an arc.
bool IsStraightLine(const Conversion& c) { return c.object->pointCount == 2 && !c.curved; }

bool Applies(const Conversion& c, int32_t command)
{
    // Runs before anything is changed, so a refusal leaves the object as it was. Kinds that
    // enclose an area need three points, but need not be closed yet, as their converters that
    // require it close the object themselves. The default lets the rest through with the two
    // points the caller has already checked.
    const Objex* object = c.object;
    switch (command) {
    case kToFloor:
    case kToFloorCutout:
    case kToFreehandRoof:
    case kToDeckWithRailing:
    case kToDeckWithoutRailing:
    case kToPropertyLine:
    case kToGroundFill:
    case kToDeckCutout:
        return object->pointCount >= 3;
    case kToStiffenerBeam:
    case kToStrand:
    case kToFoundationSlope:
    case kToAirDuct:
    case kToEntireLot:
    case kToSlopeLotSection:
        return IsStraightLine(c);
    case kToPier:
        // A pier is accepted only from a closed, curved shape of four points with subtype 2; a
        // four-sided polygon without tangents is refused.
        return object->pointCount == 4 && object->closed && c.curved && c.oldSubtype == 2;
    case kToSwitchConnector:
    case kToPath:
        return !object->closed;
    case kToFence:
        // Curves are refused here, so ToFence has no need to straighten the object or allow for
        // tangents.
        return !c.curved;
    case kToOpenPolygon:
        return object->closed;
    default:
        return true;
    }
}

// Clears what the former kind kept.
void ClearFormerKind(Conversion& c, int32_t command)
{
    // Must run while object->type still names the former kind, because the type decides whether
    // sourceObject is freed. Converters then start from a zero subtype, fill pattern and option
    // flags, and set only what differs: an interior wall, for instance, keeps the subtype 0 left
    // here.
    Objex* object = c.object;
    object->fillPattern = 0;
    object->subtype = 0;
    DisposeObjectPath(object);
    // Only a photo owns what sourceObject holds (its image path).
    if (object->type == kPhotoObj)
        delete[] static_cast<char*>(object->sourceObject);
    // For kinds other than a photo the pointer is only dropped, as the object does not own its
    // target.
    object->sourceObject = nullptr;
    object->optionFlags = 0;
    SetObjectName(object, nullptr);
    // The two polygon commands change only whether the shape is closed, not its kind, so it stays
    // on the plans it was on; every other command moves it to the current plan.
    if (command != kToOpenPolygon && command != kToClosedPolygon)
        object->planBits = c.settings->currentPlan;
}

// Sets the scales numbered 2 up to and including `last`, which may not exceed 5: a last of 3 fills
// textureScale2 and textureScale3. The first scale is left alone, so ToWall sets it separately.
void SetScales(Objex* object, int last)
{
    ShortPoint* scales[] = {&object->textureScale2, &object->textureScale3, &object->textureScale4,
                            &object->textureScale5};
    for (int i = 2; i <= last; ++i)
        *scales[i - 2] = kFullScale;
}

// Textures and the default sides: white, full scale.
void SetDefaultPointSides(Objex* object, int32_t textureID)
{
    // Overwrites both sides of every point, so a converter that wants other values for a point
    // must set them after this call.
    for (Poinz* p = object->firstPoint; p; p = p->next) {
        p->leftTextureID = textureID;
        p->rightTextureID = textureID;
        p->leftColor = kWhite;
        p->rightColor = kWhite;
        p->leftTextureScale = kFullScale;
        p->rightTextureScale = kFullScale;
    }
}

// The index comes from a document setting, so one outside the table yields a default colour
// instead of reading past the array.
RGBColor MaterialColor(int16_t material)
{
    if (material < 0 || material >= kMaterialCount)
        return RGBColor{};
    return gMaterialTable[material];
}

// Where a converter also calls a builder hook, this follows it, so that the renderer is told of
// the rebuilt pieces and not the former ones.
void ReRender(Objex* object) { gRenderHooks.ObjectChanged3D(object); }

// ---- the kinds ----

void ToWall(Conversion& c, int32_t command)
{
    Objex* wall = c.object;
    const DocState* s = c.settings;
    // Has to be noted before the type is overwritten below; it decides whether the points' trim
    // values are records to delete.
    const bool wasWall = wall->type == kWallObj;
    // Straightened before the point loop, so that the loop sets up the points the wall finally
    // has.
    ConvertObjectCurvesToPolygons(wall);
    wall->type = kWallObj;
    wall->capped = 0;
    wall->optionFlags = 0;
    wall->penWidth = s->interiorWallThickness;
    wall->fillColor = s->wallColor;
    wall->penColor = s->trimColor;
    wall->param2 = s->studSpacing;
    wall->textureID = 1700;
    wall->textureID2 = 2213;
    wall->color2 = kWhite;
    wall->textureScale1 = kFullScale;
    SetScales(wall, 5);
    if (command == kToExteriorWall) {
        wall->subtype = kExteriorWallSubtype;
        wall->altColor.red = 0;
        wall->param3 = 0.5f;
        wall->param4 = s->foundationWidth;
    } else {
        // altColor.red serves as a flag here, not as a colour: 0 for an exterior wall, 1 for
        // interior and retaining walls.
        wall->altColor.red = 1;  // no automatic floor
        wall->param3 = 0.0f;
    }

    // A retaining wall has a fixed height of 36; the others reach the full height of the current
    // layer, so a layer of 96 gives 96 at both ends of each segment.
    const float height = command == kToRetainingWall ? 36.0f : c.layer->height;
    // Alternates 0, 1, 0, 1 from point to point, so neighbouring segments get opposite dimension
    // flips.
    int16_t flipped = 0;
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        p->leftTextureID = 0;
        p->rightTextureID = 0;
        p->leftColor = s->wallColor;
        p->rightColor = s->wallColor;
        // A wall's points own their trim records; a shape's hold plain values.
        if (wasWall) {
            DeleteTrimRecord(p->leftTrim);
            DeleteTrimRecord(p->rightTrim);
        }
        const bool flaggedSides = !c.form.plainSideRecords;
        // Each side gets a record of its own, whose address is stored in an integer field. The
        // point owns both, so sharing one between the sides would have it deleted twice.
        p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(flaggedSides));
        p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(flaggedSides));
        p->topStyle = 0;
        p->dimensionMethod = 0;
        p->dimensionFlipped = flipped;
        flipped = static_cast<int16_t>(1 - flipped);
        // The form chooses where segments stand: at the wall's own base elevation, or at the
        // document's working elevation.
        p->segmentBaseElevation = c.form.segmentBaseFromObject ? wall->baseElevation : s->workingElevation;
        p->startHeight = height;
        p->endHeight = height;
        p->heightD = height;
        p->pitchA = 12.0f;
        p->pitchB = 12.0f;
        p->leftTextureScale = kFullScale;
        p->rightTextureScale = kFullScale;
        p->selected = 1;
    }

    gConstructionHooks.Update3DWall(wall);
    // Only an open interior or exterior wall has free ends to join with its neighbours; the others
    // are finished once rendered.
    if (command == kToRetainingWall || wall->closed || wall->pointCount < 2) {
        ReRender(wall);
        return;
    }
    // Taken before the first join, since that join may answer a different wall whose last point is
    // no longer this one. The second join is made on the wall the first returned, and is skipped
    // when that one is already closed or gone.
    Poinz* lastBeforeJoin = LastPoint(wall);
    Objex* result = gConstructionHooks.ConnectWallPoint(wall, wall->firstPoint);
    if (result && !result->closed)
        result = gConstructionHooks.ConnectWallPoint(result, lastBeforeJoin);
    // From here the converted object may have been merged into another wall, so only `result` may
    // be used. The caller likewise leaves the object alone after a wall command.
    if (result) {
        ReRender(result);
        // ClearFormerKind gave the current plan to the converted object only; a wall that absorbed
        // it still has its own plan bits unless the form asks for this.
        if (c.form.planBitsOnJoinedWall)
            result->planBits = s->currentPlan;
    } else {
        // No wall is left to show, so the caller skips its final redraw.
        c.refresh = false;
    }
}

void ToStairs(Conversion& c, int32_t command)
{
    // Serves house stairs and deck stairs. They differ in the third texture and in the segment
    // flags, which are cleared for house stairs and kept as they stand for deck stairs.
    Objex* stairs = c.object;
    const DocState* s = c.settings;
    const bool deckStairs = command == kToDeckStairs;
    // Stairs run from a start to an end, so a closed outline is opened before the type changes.
    if (stairs->closed)
        PreserveConvertClosedToOpen(stairs);
    stairs->type = kStaircaseObj;
    // The subtype records the form of the run: 801 when a point had a tangent, 800 when straight.
    stairs->subtype = c.curved ? 801 : 800;
    stairs->capped = 1;
    stairs->fillColor = stairs->penColor = kWhite;
    stairs->color2 = stairs->color3 = stairs->color4 = stairs->color5 = kWhite;
    stairs->textureID2 = 2206;
    stairs->textureID3 = deckStairs ? 2207 : 1700;
    stairs->textureID4 = 2206;
    stairs->textureID5 = 2206;
    SetScales(stairs, 5);
    stairs->param1 = s->stairWidth;
    stairs->param2 = s->stairRiserHeight;
    stairs->param3 = s->stairTreadDepth;
    stairs->param4 = s->stairRailHeight;
    stairs->param5 = c.layer->height;
    stairs->optionFlags = s->stairLeftRail ? 1 : 0;
    stairs->optionValue = s->stairRightRail ? 1 : 0;
    stairs->plantAge = 1.0f;
    for (Poinz* p = stairs->firstPoint; p; p = p->next) {
        p->leftTextureID = p->rightTextureID = 0;
        p->leftColor = p->rightColor = kWhite;
        if (!deckStairs)
            p->segmentFlags = 0;
    }
    gConstructionHooks.UpdateStairObject(stairs);
    ReRender(stairs);
}

void ToRailing(Conversion& c)
{
    // Plain and deck railings both come here and end up identical; only their undo names differ.
    Objex* railing = c.object;
    const DocState* s = c.settings;
    if (railing->closed)
        PreserveConvertClosedToOpen(railing);
    railing->type = kRailingObj;
    railing->subtype = c.curved ? 803 : 802;
    railing->fillColor = railing->penColor = kWhite;
    railing->color2 = railing->color3 = railing->color4 = kWhite;
    railing->textureID2 = railing->textureID3 = railing->textureID4 = 2206;
    SetScales(railing, 4);
    railing->param1 = s->railHeight;
    railing->param2 = s->railBalusterSpacing;
    railing->optionFlags = s->setting141 ? 1 : 0;
    railing->optionValue = s->setting142 ? 1 : 0;
    for (Poinz* p = railing->firstPoint; p; p = p->next) {
        p->segmentFlags = 32;
        p->leftTextureID = p->rightTextureID = 0;
        p->leftColor = p->rightColor = kWhite;
    }
    gConstructionHooks.UpdateRailObject(railing);
    ReRender(railing);
}

void ToFloor(Conversion& c, int32_t command)
{
    // One routine for three commands. Floor cutouts and deck cutouts share the type
    // kFloorCutoutObj, and a deck cutout is told apart by carrying kDeckObj as its subtype, while
    // the others keep the subtype 0 left by ClearFormerKind.
    Objex* floor = c.object;
    const bool deckCutout = command == kToDeckCutout;
    const int32_t texture = deckCutout ? 1301 : gFlooringDefaultTexture;
    floor->closed = 1;
    floor->type = command == kToFloor ? kFloorObj : kFloorCutoutObj;
    if (deckCutout)
        floor->subtype = kDeckObj;
    floor->fillColor = floor->penColor = floor->color2 = floor->color3 = kWhite;
    floor->textureID = 0;
    floor->textureID2 = texture;
    floor->textureID3 = 0;
    SetScales(floor, 3);
    // A deck cutout takes the deck height as its param3, the other two the floor thickness.
    floor->param3 = deckCutout ? c.settings->deckHeight : c.settings->floorThickness;
    SetTextureFaceUV(floor);
    SetObjectPointLengths(floor);
    SetDefaultPointSides(floor, texture);
    gConstructionHooks.Update3DFloorSkirting(floor);
    ReRender(floor);
}

void ToDeck(Conversion& c, int32_t command)
{
    Objex* deck = c.object;
    const DocState* s = c.settings;
    const bool railing = command == kToDeckWithRailing;
    deck->closed = 1;
    deck->type = kDeckObj;
    deck->fillColor = deck->penColor = kWhite;
    deck->color2 = deck->color3 = deck->color4 = deck->color5 = kWhite;
    deck->textureID = 1301;
    deck->textureID2 = 2300;
    deck->textureID3 = 2210;
    deck->textureID4 = 2206;
    deck->textureID5 = 2206;
    SetScales(deck, 5);
    deck->plantAge = 1.0f;
    SetTextureFaceUV(deck);
    SetObjectPointLengths(deck);
    deck->param1 = s->deckHeight;
    deck->param2 = s->deckBalusterSpacing;
    SetDefaultPointSides(deck, 2300);
    // Heights are negative upward.
    const float top = -ConvertWorldToScreen(s->deckHeight, s, false);
    // Skirting adds 4 to the segment flags: 33 becomes 37 with a railing, and 0 becomes 4 without
    // one. Every edge gets the same flags.
    int32_t flags = railing ? 33 : 0;
    if (s->deckSkirting)
        flags = railing ? 37 : 4;
    for (Poinz* p = deck->firstPoint; p; p = p->next) {
        p->position.y = top;
        p->startHeight = s->deckRailHeight;
        p->segmentFlags = flags;
    }
    gConstructionHooks.Update3DDeck(deck);
    ReRender(deck);
}

void ToFoundationLine(Conversion& c, int32_t command)
{
    // Applies has already limited these commands to two points without tangents, so clearing
    // `closed` leaves a single straight segment. The default case is the air duct, the only other
    // command sent here.
    Objex* line = c.object;
    line->closed = 0;
    switch (command) {
    case kToStiffenerBeam:
        line->type = kStiffenerBeamObj;
        line->param3 = c.settings->stiffenerBeamDepth;
        line->param4 = c.settings->stiffenerBeamWidth;
        break;
    case kToStrand:
        line->type = kStrandObj;
        break;
    case kToFoundationSlope:
        line->type = kFoundationSlopeObj;
        break;
    default:
        line->type = kAirDuctObj;
        line->param3 = c.settings->ductWidth;
        line->param4 = c.settings->ductHeight;
        break;
    }
}

void ToFreehandRoof(Conversion& c)
{
    Objex* roof = c.object;
    roof->closed = 1;
    ConvertObjectCurvesToPolygons(roof);
    roof->type = kRoofPanelObj;
    // For a roof panel penWidth holds the pitch, not a line width.
    roof->penWidth = c.settings->roofPitch;
    // The panel rests at the top of the current layer: a layer whose base is at 108 with a height
    // of 96 puts it at 204.
    roof->baseElevation = GetLayerAbsBaseHeight(c.layer) + c.layer->height;
    roof->capDirection = 0;
    roof->fillColor = roof->penColor = roof->color4 = kWhite;
    roof->textureID = 0;
    roof->textureID2 = 1255;
    roof->textureID3 = 0;
    roof->textureID4 = 0;
    roof->color2 = RGBColor{58000, 58000, 58000};
    roof->color3 = RGBColor{57311, 52685, 46517};
    SetScales(roof, 4);
    SetTextureFaceUV(roof);
    SetObjectPointLengths(roof);
    roof->param1 = 270.0f;
    // A roof panel starts without children; any the shape had would be lost.
    while (roof->firstChild)
        DeleteObj(roof->firstChild);
    // Built only once the old children are gone, so the loop above cannot remove pieces the
    // builder adds.
    gConstructionHooks.Update3DRoofPanel(roof);
    Refresh();
    ReRender(roof);
}

void ToPropertyLine(Conversion& c)
{
    Objex* line = c.object;
    line->type = kPropertyLineObj;
    line->followsTerrain = 1;
    line->fillColor = line->penColor = kWhite;
    line->textureID = 1151;
    SetDefaultPointSides(line, 1150);
    for (Poinz* p = line->firstPoint; p; p = p->next)
        p->position.y += 1.0f;
}

void ToGroundFill(Conversion& c)
{
    Objex* fill = c.object;
    // The one setting serves both as texture identifier and as index into the material colours.
    const int16_t material = c.settings->setting111;
    fill->closed = 1;
    fill->type = kGroundFillObj;
    fill->fillColor = fill->penColor = MaterialColor(material);
    fill->followsTerrain = 1;
    fill->textureID = material;
    SetDefaultPointSides(fill, gFillDefaultTexture);
    // Shifted by 2 where a property line is shifted by 1, so from the same starting height the two
    // do not share a plane.
    for (Poinz* p = fill->firstPoint; p; p = p->next)
        p->position.y += 2.0f;
    fill->fillPattern = 0;
    SetTextureFaceUV(fill);
    SetObjectPointLengths(fill);
    ReRender(fill);
}

void ToEdging(Conversion& c)
{
    Objex* edging = c.object;
    edging->type = kEdgingObj;
    edging->fillColor = edging->penColor = c.settings->edgingColor;
    edging->followsTerrain = 1;
    SetDefaultPointSides(edging, gEdgingDefaultTexture);
    // The flag is 1 for edging made of straight segments only, 0 as soon as one point has a
    // tangent.
    edging->optionValue = c.curved ? 0 : 1;
    gConstructionHooks.UpdateEdgingObject(edging);
    ReRender(edging);
}

void ToPath(Conversion& c)
{
    Objex* path = c.object;
    const int16_t material = c.settings->setting113;
    path->closed = 0;
    path->type = kPathwayObj;
    path->penWidth = c.settings->pathWidth;
    path->fillColor = path->penColor = MaterialColor(material);
    path->followsTerrain = 1;
    path->textureID = material;
    SetDefaultPointSides(path, gPathDefaultTexture);
    path->fillPattern = 0;
    path->optionFlags = 0;
    // A path of two points always gets 1, even with tangents; a longer one gets 1 only if it has
    // none.
    path->optionValue = path->pointCount == 2 || !c.curved ? 1 : 0;
    gConstructionHooks.Update3DPath(path);
    ReRender(path);
}

void ToFence(Conversion& c)
{
    Objex* fence = c.object;
    const DocState* s = c.settings;
    // Applies does not refuse closed shapes for a fence, so they are opened here.
    if (fence->closed)
        PreserveConvertClosedToOpen(fence);
    fence->type = kFenceObj;
    fence->fillColor = fence->penColor = s->fenceColor;
    fence->followsTerrain = 1;
    fence->textureID = s->fenceStyle;
    SetFenceDefaults(fence, s);
    SetDefaultPointSides(fence, NewFenceTexture(s->fenceStyle));
    gConstructionHooks.UpdateFenceObject(fence);
    ReRender(fence);
}

void ToLot(Conversion& c, int32_t command)
{
    Objex* lot = c.object;
    lot->type = command == kToEntireLot ? kLotSlopeArrowObj : kSlopeLotSectionObj;
    int n = 0;
    // Both commands were limited to two points by Applies; the count keeps the descent to the
    // first two regardless.
    for (Poinz* p = lot->firstPoint; p && n < 2; p = p->next, ++n)
        p->startHeight = c.settings->slopeDescent;
    // The whole drawing is rendered again instead of this object alone, as for topography lines
    // below.
    gRenderHooks.RenderAllLayers();
}

void ToTopography(Conversion& c)
{
    c.object->closed = 1;
    c.object->type = kTopoLineObj;
    c.object->penWidth = c.settings->setting214;
    gRenderHooks.RenderAllLayers();
}

void ToExcavation(Conversion& c)
{
    Objex* cut = c.object;
    // The depth is stored twice with opposite signs: a depth of 24 gives param3 = 24 and a base
    // elevation of -24, below the zero level.
    const float depth = c.settings->setting232;
    cut->closed = 1;
    ConvertObjectCurvesToPolygons(cut);
    cut->type = kExcavationObj;
    cut->subtype = kExcavationObj;
    cut->fillColor = cut->penColor = cut->color2 = cut->color3 = kWhite;
    cut->textureID = cut->textureID2 = cut->textureID3 = 0;
    cut->param3 = depth;
    cut->followsTerrain = 0;
    cut->baseElevation = -depth;
    SetTextureFaceUV(cut);
    SetObjectPointLengths(cut);
    SetDefaultPointSides(cut, 1115);
    gConstructionHooks.Update3DTopoCutoutDepthObject(cut);
    ReRender(cut);
}

// Whole numbers of a coordinate, as the comparison of the two ends wants them.
int32_t Whole(float value) { return static_cast<int32_t>(value + 0.5f); }

void ToClosedPolygon(Conversion& c)
{
    Objex* shape = c.object;
    shape->closed = 1;
    Poinz* first = shape->firstPoint;
    Poinz* last = LastPoint(shape);
    // Someone may have drawn the outline back to its start. Closing already links the last point
    // to the first, so a last point on the same spot would leave a segment of no length. The ends
    // are compared after rounding: 99.6 and 100.4 both become 100 and match. Height is not
    // compared.
    if (first && last && last != first && Whole(first->position.x) == Whole(last->position.x) &&
        Whole(first->position.z) == Whole(last->position.z)) {
        RemovePointInObject(shape, last);
    }
    // ClearFormerKind set the pattern to 0; a closed polygon gets 1.
    shape->fillPattern = 1;
}

}  // namespace

// Callers go through this replaceable entry; unless another function is installed, it runs the
// host version, which uses the default form.
constinit Replaceable<void(Objex*, int32_t)> ConvertObjectType(&HostConvertObjectType);

void HostConvertObjectType(Objex* object, int32_t command) { ConvertObjectTypeInForm(object, command, {}); }

void ConvertObjectTypeInForm(Objex* object, int32_t command, const WallConversionForm& form)
{
    // Silently does nothing without a current document, its settings and a current layer, as the
    // converters read these without checking.
    if (!object || !gCurDocument || !gCurDocument->itsDocState || !gCurDocument->itsCurLayer ||
        object->pointCount < 2)
        return;
    // Also keeps the index into kUndoNames within the table further down.
    if (command < kFirstConversionCommand || command > kLastConversionCommand)
        return;

    Conversion c{object, gCurDocument->itsDocState, gCurDocument->itsCurLayer, IsCurved(object), object->subtype,
                 object->optionFlags, form};
    if (!Applies(c, command)) {
        // The object is untouched, but the inspector and the view are still refreshed, so that
        // they show the kind it really has. No undo step is stored.
        gShellServices.UpdatePropertiesState(1);
        Refresh();
        return;
    }
    ClearFormerKind(c, command);

    switch (command) {
    case kToInteriorWall:
    case kToExteriorWall:
    case kToRetainingWall:
        ToWall(c, command);
        break;
    case kToStaircase:
    case kToDeckStairs:
        ToStairs(c, command);
        break;
    case kToRailing:
    case kToDeckRailing:
        ToRailing(c);
        break;
    case kToFloor:
    case kToFloorCutout:
    case kToDeckCutout:
        ToFloor(c, command);
        break;
    case kToStiffenerBeam:
    case kToStrand:
    case kToFoundationSlope:
    case kToAirDuct:
        ToFoundationLine(c, command);
        break;
    case kToPier:
        object->type = kPierObj;
        // The pier's size is the width of the shape's 3D bounds turned into world units: edges at
        // 20 and 44 give 24 screen units before conversion.
        object->param1 = ConvertScreenToWorld(std::fabs(object->bounds3D.floatRight - object->bounds3D.floatLeft),
                                              c.settings, false);
        break;
    case kToSwitchConnector:
        object->type = kDetailShapeObj;
        object->subtype = 112;
        SmoothObject(object);
        break;
    case kToFreehandRoof:
        ToFreehandRoof(c);
        break;
    case kToDeckWithRailing:
    case kToDeckWithoutRailing:
        ToDeck(c, command);
        break;
    case kToPropertyLine:
        ToPropertyLine(c);
        break;
    case kToGroundFill:
        ToGroundFill(c);
        break;
    case kToEdging:
        ToEdging(c);
        break;
    case kToPath:
        ToPath(c);
        break;
    case kToFence:
        ToFence(c);
        break;
    case kToEntireLot:
    case kToSlopeLotSection:
        ToLot(c, command);
        break;
    case kToTopography:
        ToTopography(c);
        break;
    case kToExcavation:
        ToExcavation(c);
        break;
    case kToOpenPolygon:
        PreserveConvertClosedToOpen(object);
        break;
    case kToClosedPolygon:
        ToClosedPolygon(c);
        break;
    default:
        break;
    }
    // These two commands keep the object's type, so the subtype and flags that ClearFormerKind
    // zeroed still belong to it and are put back.
    if (command == kToOpenPolygon || command == kToClosedPolygon) {
        object->subtype = c.oldSubtype;
        object->optionFlags = c.oldOptionFlags;
    }

    // Edging is command 10069, entry 19, whose name is null, so no undo step is stored for it.
    if (const char* undoName = kUndoNames[command - kFirstConversionCommand])
        gFileFormatHooks.StoreUndo(undoName);
    if (form.refreshInspector)
        gShellServices.UpdatePropertiesState(1);
    if (c.refresh)
        Refresh();
}

int32_t NewFenceTexture(int16_t style)
{
    // Only style 704 has a picture of its own; every other style shares the current default fence
    // texture.
    if (style != 704)
        return gFenceDefaultTexture;
    // The custom ornamental-iron fence: one identifier for its picture.
    std::string path = "Custom Fences/Iron Ornamental/orna3.QTX";
    return NewCustomTextureID(path);
}

void SetFenceDefaults(Objex* fence, const DocState* settings)
{
    // Without settings the five parameters keep their values, while the textures, colours and
    // scales below are still set.
    if (settings) {
        fence->param1 = settings->setting289;
        fence->param2 = settings->setting290;
        fence->param3 = settings->setting292;
        fence->param4 = settings->setting291;
        fence->param5 = settings->setting293;
    }
    fence->textureID2 = fence->textureID3 = 850;
    fence->textureID4 = 2200;
    fence->color2 = fence->color3 = fence->color4 = kWhite;
    SetScales(fence, 4);
}
