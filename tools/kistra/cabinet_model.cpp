/*
 * Turns the record in gCurCabinetState into slabs in the current document in two stages: creation
 * makes the pieces a kind needs, and resizing gives them their corners, heights and elevations.
 * Both stages switch on the unit kind, so a part added to one has to be added to the other. An
 * outline in inches is converted to plan units and then finds its pieces through gCabObjectType,
 * which must be set before a piece is made or looked up. Corners travel as arguments, while height
 * and elevation are read from the record at placement.
 */
#include "tools/kistra/cabinet_model.h"

#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tools/kistra/cabinet_appliances.h"
#include "tools/kistra/cabinet_body.h"
#include "tools/kistra/cabinet_doors.h"
#include "tools/kistra/cabinet_drawers.h"
#include "tools/kistra/cabinet_materials.h"
#include "tools/kistra/cabinet_piece_index.h"

#include <vector>

CabinetState* gCurCabinetState = nullptr;
CabinetState* WizardCabinet = nullptr;
int32_t gCabObjectType = 0;
float gCabinetHeight = 96.0f;
float gAppTranslateY = 0.0f;

namespace {

// Repeats the initial values of the globals above, so a changed default must be changed in both
// places. The records are only let go, not deleted, because the program owns them.
void ResetCabinetGlobals()
{
    gCurCabinetState = nullptr;
    WizardCabinet = nullptr;
    gCabObjectType = 0;
    gCabinetHeight = 96.0f;
    gAppTranslateY = 0.0f;
}

// The constant exists for its initializer, which registers the reset during static initialization.
const bool sRegistered = RegisterGlobalsReset(&ResetCabinetGlobals);

bool HasDocumentAndState()
{
    return gCurDocument && gCurDocument->itsDocState && gCurCabinetState;
}

// These appliances take the place of a base unit's doors and drawers. kRangeOverDoors is left out
// because that unit keeps its doors.
bool HasBuiltInAppliance(int16_t code)
{
    return code == kOvenRange || code == kBuiltInOven || code == kDishwasher;
}

// The kinds and codes whose appliance is read again on every resize.
bool ResizeReadsAppliance(const CabinetState& s)
{
    switch (s.applianceCode) {
    case kOvenRange:
    case kMicrowave:
    case kBuiltInOven:
    case kRangeOverDoors:
    case kIslandRange:
    case kDishwasher: return true;
    // Codes without a case, such as kDoubleOven or kSideBySideRefrigerator, are caught here by the
    // kind of unit that holds them.
    default: return s.kind == kRefrigeratorEnclosure || s.kind == kTallOvenUnit;
    }
}

void CreateBacksplashWhenOn()
{
    if (gCurCabinetState->backsplashOn == 1)
        CreateBacksplashObj();
}

void ResizeBacksplashWhenOn()
{
    if (gCurCabinetState->backsplashOn == 1)
        ResizeBacksplashObj();
}

void ResizeDrawersWhenOn()
{
    if (gCurCabinetState->drawersOn == 1)
        ResizeDrawers();
}

// The part code comes from gCabObjectType, so the caller must have set it for this piece.
void SetPieceLook(Objex* piece)
{
    piece->type = kFloorObj;
    piece->planBits = 2;
    piece->subtype = gCabObjectType;
    piece->fillColor = kCabinetWhite;
    piece->penColor = kCabinetWhite;
    piece->textureID = 0;
    piece->color2 = kCabinetWhite;
    piece->color3 = kCabinetWhite;
}

void PlacePiece(Objex* piece, const CabinetState& s, const float xs[4], const float zs[4])
{
    float height = 0.0f;
    float elevation = 0.0f;
    switch (piece->subtype) {
    case kBaseBoxPart: height = s.baseBoxHeight, elevation = s.baseBoxElevation; break;
    case kBaseDoorPart: height = s.doorHeight, elevation = s.doorElevation; break;
    case kDrawerFrontPart: height = s.drawerHeight, elevation = s.drawerElevation; break;
    case kCounterTopPart: height = s.counterThickness, elevation = s.height; break;
    case kBacksplashPart: height = s.backsplashHeight, elevation = s.backsplashElevation; break;
    case kToeKickPart: height = s.toeKickHeight; break;
    case kWallBoxPart: height = s.topHeight, elevation = s.topBoxElevation; break;
    case kUpperDoorPart: height = s.topDoorHeight, elevation = s.topDoorElevation; break;
    case kBaseDoorTrimPart: height = s.doorTrimHeight, elevation = s.doorTrimElevation; break;
    case kDrawerTrimPart: height = s.drawerTrimHeight, elevation = s.drawerTrimElevation; break;
    case kUpperDoorTrimPart: height = s.topDoorTrimHeight, elevation = s.topDoorTrimElevation; break;
    default: return;
    }
    piece->param3 = height;
    piece->baseElevation = elevation;
    int i = 0;
    // The count stops the walk at four points because xs and zs hold only four entries.
    for (Poinz* point = piece->firstPoint; point && i < 4; point = point->next, ++i) {
        point->position.x = xs[i];
        point->position.z = zs[i];
    }
    // Corners, height and elevation are all stored by now, so the bounds and the 3D rebuild both
    // work from the new values.
    UpdateObjectBounds(piece);
    Rebuild3D(piece, Rebuild3DReason::kCommand);
    gRenderHooks.ObjectChanged3D(piece);
}

}  // namespace

// For equal values, or when either one is NaN, the comparison is false and a is returned; MaxDim
// behaves the same way.
float MinDim(float a, float b) { return b < a ? b : a; }
float MaxDim(float a, float b) { return b > a ? b : a; }

// Having no document at all still gives true, unlike HasDocumentAndState. The functions that make
// or place pieces apply that stricter check themselves and then draw nothing.
bool CabinetStepMayRun()
{
    return gCurCabinetState && !(gCurDocument && !gCurDocument->itsDocState);
}

const DocState* CabinetSettings() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

// Empties every layer, not just the cabinet's pieces, before building. ResizeCabinet has to
// follow, since heights and elevations are only set when a piece is placed.
void CreateCabinet()
{
    gAppTranslateY = 0.0f;
    if (!HasDocumentAndState())
        return;
    // Each turn reads the new head of the list rather than a deleted object's link, so the loop
    // relies on DeleteObj unlinking what it deletes.
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        while (layer->firstObject)
            DeleteObj(layer->firstObject);
    const CabinetState& s = *gCurCabinetState;
    switch (s.kind) {
    case kBaseUnit:
        CreateBaseObj();
        CreateCounterObj();
        CreateToeKickObj();
        // With a built-in appliance no doors or drawers are made, and ResizeCabinet skips placing
        // them under the same test. A range over doors gets both the fronts and the appliance.
        if (HasBuiltInAppliance(s.applianceCode)) {
            CreateBacksplashWhenOn();
            InsertAppObject(kBaseUnit);
        } else {
            CreateCabinetDoorsDrawers();
            CreateBacksplashWhenOn();
            if (s.applianceCode == kRangeOverDoors)
                InsertAppObject(kBaseUnit);
        }
        break;
    case kWallUnit:
        CreateTopBoxObj();
        CreateCabinetDoorsDrawers();
        if (s.applianceCode == kMicrowave)
            InsertAppObject(kWallUnit);
        break;
    case kBaseAndWallUnit:
        CreateBaseObj();
        CreateTopBoxObj();
        CreateCounterObj();
        CreateToeKickObj();
        CreateCabinetDoorsDrawers();
        CreateBacksplashWhenOn();
        break;
    // A corner unit has no fronts; CreateCabinetDoorsDrawers has no case for it either.
    case kCornerBaseUnit:
        CreateBaseObj();
        CreateCounterObj();
        CreateToeKickObj();
        CreateBacksplashWhenOn();
        break;
    case kIslandUnit:
        CreateBaseObj();
        CreateCounterObj();
        CreateToeKickObj();
        CreateCabinetDoorsDrawers();
        if (s.applianceCode == kIslandRange)
            InsertAppObject(kIslandUnit);
        break;
    case kRefrigeratorEnclosure:
        CreateBaseObj();
        CreateCabinetDoorsDrawers();
        InsertAppObject(s.kind);
        break;
    case kTallOvenUnit:
        CreateBaseObj();
        CreateToeKickObj();
        CreateCabinetDoorsDrawers();
        InsertAppObject(s.kind);
        break;
    // An unset kind (0) builds nothing, yet the layers have already been emptied above.
    default: break;
    }
}

// Goes by kind and drawersOn alone and ignores the appliance, so the caller must decide whether a
// base unit should have fronts. It makes no backsplash, although DeleteDoorObjects removes that
// too; rebuilding after that call needs CreateBacksplashObj as well.
void CreateCabinetDoorsDrawers()
{
    if (!gCurCabinetState)
        return;
    const CabinetState& s = *gCurCabinetState;
    switch (s.kind) {
    case kBaseUnit:
    case kIslandUnit:
        CreateBaseDoors();
        if (s.drawersOn == 1)
            CreateDrawers();
        break;
    case kWallUnit: CreateTopDoors(); break;
    case kBaseAndWallUnit:
        CreateBaseDoors();
        CreateTopDoors();
        if (s.drawersOn == 1)
            CreateDrawers();
        break;
    case kRefrigeratorEnclosure: CreateBaseDoors(); break;
    case kTallOvenUnit:
        CreateBaseDoors();
        CreateTopDoors();
        break;
    default: break;
    }
}

// Boxes, counter and toe kick stay in place. Do not call this while a ScopedCabinetPieceIndex
// holds gathered pieces: nothing here drops its pointers to the objects being deleted.
void DeleteDoorObjects()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        Objex* object = layer->firstObject;
        while (object) {
            // The link is read first because the object may be gone after DeleteObj.
            Objex* next = object->next;
            if (object->type == kFloorObj) {
                switch (object->subtype) {
                case kBaseDoorPart:
                case kDrawerFrontPart:
                case kBacksplashPart:
                case kUpperDoorPart:
                case kBaseDoorTrimPart:
                case kDrawerTrimPart:
                case kUpperDoorTrimPart: DeleteObj(object); break;
                default: break;
                }
            }
            object = next;
        }
    }
}

// Runs without a document too: the steps are still called for the record's sake, and only the
// final Refresh is skipped.
void ResizeCabinet()
{
    if (!gCurCabinetState)
        return;
    CabinetState& s = *gCurCabinetState;
    // The appliance is replaced before the index scope opens, because deleting and inserting
    // objects would make gathered pointers and indices stale.
    if (ResizeReadsAppliance(s)) {
        DeleteAppObject();
        InsertAppObject(s.kind);
    }
    // Nothing creates or deletes pieces from here on: every placement finds
    // its piece in one index instead of walking the document.
    ScopedCabinetPieceIndex index;
    switch (s.kind) {
    case kBaseUnit:
        ResizeBaseObj();
        ResizeToeKickObj();
        // The counter is placed in both branches; only units without a built-in appliance have
        // drawers and doors to place before it.
        if (HasBuiltInAppliance(s.applianceCode)) {
            ResizeCounterObj();
        } else {
            ResizeDrawersWhenOn();
            ResizeBaseDoors();
            ResizeCounterObj();
        }
        ResizeBacksplashWhenOn();
        break;
    case kWallUnit:
        ResizeTopBoxObj();
        ResizeTopDoors();
        break;
    case kBaseAndWallUnit:
        // At most two passes. If the first starts at length 30 and ResizeTopBoxObj raises it to
        // 36, the comparison fails and the base parts are placed again at 36. The second pass ends
        // the loop whatever it finds, so limits that keep pushing each other cannot loop forever.
        // Exact float comparison is enough, as an untouched field keeps its very value.
        for (int pass = 0; pass < 2; ++pass) {
            ResizeBaseObj();
            ResizeToeKickObj();
            ResizeBaseDoors();
            ResizeDrawersWhenOn();
            ResizeCounterObj();
            const float length = s.length, stile = s.stileWidth, rail = s.railHeight;
            ResizeTopBoxObj();
            // The wall box's limits can widen the unit or narrow its stiles and
            // rails after the base part was placed: place it once more.
            if (s.length == length && s.stileWidth == stile && s.railHeight == rail)
                break;
        }
        // These wait until the loop is over, so they are placed once, from the record as the
        // passes left it.
        ResizeTopDoors();
        ResizeBacksplashWhenOn();
        break;
    case kCornerBaseUnit:
        ResizeBaseObj();
        ResizeToeKickObj();
        ResizeCounterObj();
        ResizeBacksplashWhenOn();
        break;
    case kIslandUnit:
        ResizeBaseObj();
        ResizeToeKickObj();
        ResizeDrawersWhenOn();
        ResizeBaseDoors();
        ResizeCounterObj();
        break;
    case kRefrigeratorEnclosure:
        ResizeBaseObj();
        ResizeBaseDoors();
        break;
    case kTallOvenUnit:
        ResizeBaseObj();
        ResizeToeKickObj();
        ResizeBaseDoors();
        ResizeTopDoors();
        break;
    default: break;
    }
    // Clears the move left by an earlier resize before the appliance is fitted. The piece index is
    // still alive here, so ResizeAppObject falls under the same ban on creating or deleting
    // pieces.
    gAppTranslateY = 0.0f;
    ResizeAppObject();
    if (gCurDocument)
        Refresh();
}

// Builds a flat four-corner polygon at y = 0, with the part taken from gCabObjectType. Height and
// elevation are not set here; PlacePiece supplies them later. If the polygon cannot be built,
// nothing is added and the caller is not told.
void CreateCabinetPiece(const float xs[4], const float zs[4])
{
    if (!HasDocumentAndState())
        return;
    Vector3 positions[4];
    const Vector3 flat[4]{};
    for (int i = 0; i < 4; ++i)
        positions[i] = {xs[i], 0.0f, zs[i]};
    Objex* piece = BuildClosedPoly(positions, nullptr, flat, flat, nullptr, nullptr, 4, gCurDocument->itsCurLayer,
                                   false);
    if (!piece)
        return;
    SetPieceLook(piece);
    SetTextureFaceUV(piece);
    SetObjectPointLengths(piece);
    // SetPieceLook colours only the object, so the colours kept on each point are set separately.
    for (Poinz* point = piece->firstPoint; point; point = point->next)
        point->leftColor = point->rightColor = kCabinetWhite;
    // A new piece can shift the indices of its part, so a gathered index must be dropped before
    // the next lookup.
    NoteCabinetPieceCreated(piece);
    Rebuild3D(piece, Rebuild3DReason::kCommand);
    gRenderHooks.ObjectChanged3D(piece);
}

void ReRenderCabinet(const float xs[4], const float zs[4], int32_t index)
{
    if (!HasDocumentAndState())
        return;
    // Static so that its storage is reused from one placement to the next. PlacePiece must
    // therefore never lead back into this function, as FindCabinetPieces would clear the list the
    // loop is walking.
    static std::vector<Objex*> pieces;
    FindCabinetPieces(gCabObjectType, index, pieces);
    for (Objex* piece : pieces)
        PlacePiece(piece, *gCurCabinetState, xs, zs);
}

namespace {

// Expands two opposite corners into four in ring order. With x from -18 to 18 and z from -12 to 12
// the order, before conversion, is (-18, -12), (18, -12), (18, 12), (-18, 12), so the back edge
// comes first.
void ToPlan(const PieceOutline& o, float xs[4], float zs[4])
{
    const DocState* settings = CabinetSettings();
    const float x1 = ConvertWorldToScreen(o.x1, settings, false);
    const float x2 = ConvertWorldToScreen(o.x2, settings, false);
    const float z1 = ConvertWorldToScreen(o.z1, settings, false);
    const float z2 = ConvertWorldToScreen(o.z2, settings, false);
    xs[0] = x1, xs[1] = x2, xs[2] = x2, xs[3] = x1;
    zs[0] = z1, zs[1] = z1, zs[2] = z2, zs[3] = z2;
}

}  // namespace

void CreateCabinetPieceOf(int32_t part, const PieceOutline& outline)
{
    float xs[4], zs[4];
    ToPlan(outline, xs, zs);
    gCabObjectType = part;
    CreateCabinetPiece(xs, zs);
}

void PlaceCabinetPiece(int32_t part, int32_t index, const PieceOutline& outline)
{
    float xs[4], zs[4];
    ToPlan(outline, xs, zs);
    // ReRenderCabinet looks its pieces up by this code, which stays set after the call.
    gCabObjectType = part;
    ReRenderCabinet(xs, zs, index);
}

// Works in the record's inches. A base unit of height 34.5 with a 1.5 counter and an 18 backsplash
// gives 54. For the wall kinds topElevation counts from the counter's top, so 34.5 + 1.5 + 18 + 30
// gives 84, and the backsplash adds nothing because it lies within that span. An unknown kind
// gives 0.
float CabinetTotalHeight(const CabinetState& s)
{
    switch (s.kind) {
    case kBaseUnit:
    case kCornerBaseUnit:
        return s.height + s.counterThickness + (s.backsplashOn != 0 ? s.backsplashHeight : 0.0f);
    case kWallUnit:
    case kBaseAndWallUnit: return s.height + s.counterThickness + s.topElevation + s.topHeight;
    case kIslandUnit: return s.height + s.counterThickness;
    case kRefrigeratorEnclosure:
    case kTallOvenUnit: return s.height;
    default: return 0.0f;
    }
}

// Without a record or settings gCabinetHeight keeps its previous value, which is 96 at the start.
void CalculateCabTotalHeight()
{
    if (!gCurCabinetState)
        return;
    const float total = CabinetTotalHeight(*gCurCabinetState);
    if (const DocState* settings = CabinetSettings())
        gCabinetHeight = ConvertWorldToScreen(total, settings, false);
}
