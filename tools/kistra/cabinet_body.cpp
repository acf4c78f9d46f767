/*
 * Creates and resizes the plain pieces of a unit: base box, wall box, counter top, toe kick and
 * backsplash. The create steps make the pieces and assign their textures; the resize steps first
 * correct the shared cabinet state until the parts fit, then place the pieces from it. Corrections
 * are written back, so order counts: ResizeBaseObj settles the height and the box's elevation,
 * which the toe kick, wall box and backsplash steps then read. Outlines run left, back, right,
 * front around the plan's centre.
 */
#include "tools/kistra/cabinet_body.h"

#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_materials.h"
#include "tools/kistra/cabinet_model.h"

namespace {

void AtLeast(float& value, float minimum) { value = MaxDim(value, minimum); }

// The toe kick may rise no higher than leaves `room` above it.
void LimitToeKick(CabinetState& s, float room)
{
    // With room 26, a height of 30 cuts a toe kick of 10 to 4 and its depth to 2; a height of 20
    // would give -6, so it becomes 0.
    if (s.toeKickHeight > s.height - room)
        s.toeKickHeight = s.height - room;
    AtLeast(s.toeKickHeight, 0.0f);
    s.toeKickDepth = s.toeKickHeight / 2.0f;
}

// The back lies at -depth / 2: length 36 and depth 24 give -18, -12, 18, 12.
PieceOutline Footprint(const CabinetState& s)
{
    return {-s.length / 2, -s.depth / 2, s.length / 2, s.depth / 2};
}

PieceOutline AgainstTheBack(const CabinetState& s, float depthFromBack)
{
    return {-s.length / 2, -s.depth / 2, s.length / 2, -s.depth / 2 + depthFromBack};
}

// Set back by the toe-kick depth at the front; no depth when it reaches the back.
PieceOutline ToeKickFront(const CabinetState& s)
{
    const float T = s.toeKickDepth;
    // Depth 24 and a toe kick depth of 2 put the front at 10 instead of 12.
    const float front = s.depth > T ? s.depth / 2 - T : -s.depth / 2;
    return {-s.length / 2, -s.depth / 2, s.length / 2, front};
}

// The corner unit's second toe kick, set back at the left end instead of the front. When the
// setback reaches the whole length, both ends meet at the right and no width is left.
PieceOutline ToeKickEnd(const CabinetState& s)
{
    const float T = s.toeKickDepth;
    const float end = s.length > T ? -(s.length / 2 - T) : s.length / 2;
    return {end, -s.depth / 2, s.length / 2, s.depth / 2};
}

PieceOutline ToeKickAround(const CabinetState& s)
{
    const float T = s.toeKickDepth;
    // The setback is taken from both ends, so length 36 less 2 a side leaves a half length of 16.
    // When it would eat up the length, a half length of 1 keeps a piece to place.
    const float a = s.length < 2 * T ? 1.0f : s.length / 2 - T;
    const float b = s.depth > 2 * T ? s.depth / 2 - T : 1.0f;
    return {-a, -b, a, b};
}

PieceOutline BacksplashEnd(const CabinetState& s)
{
    return {s.length / 2 - s.backsplashThickness, -s.depth / 2, s.length / 2, s.depth / 2};
}

void RoomForTheDoorColumns(CabinetState& s)
{
    const int32_t N = s.doorCount;
    if (N <= 0) {
        if (s.toeKickHeight > s.height - 2) {
            s.toeKickHeight = s.height - 2;
            s.toeKickDepth = s.toeKickHeight / 2;
        }
        return;
    }
    // Rails above and below the doors, and above the drawers when there are some.
    const bool drawers = s.drawersOn == 1;
    const float rails = drawers ? 3.0f : 2.0f;
    const float fronts = drawers ? 8.0f : 5.0f;
    // The toe kick gives way first. With drawers and rails of 1.5, 12.5 is needed; height 14 over
    // a toe kick of 4 leaves 10, so the toe kick drops to 1.5.
    const float needed = rails * s.railHeight + fronts;
    if (s.height - s.toeKickHeight < needed) {
        s.toeKickHeight = MaxDim(s.height - needed, 0.0f);
        s.toeKickDepth = s.toeKickHeight / 2;
    }
    // Still short only once the toe kick is down to 0, so now the rails shrink: height 11 with
    // drawers gives (11 - 8) / 3 = 1. A very low unit gives a negative rail, which ResizeBaseObj
    // raises to 0.
    if (rails * s.railHeight + fronts > s.height - s.toeKickHeight)
        s.railHeight = (s.height - s.toeKickHeight - fronts) / rails;
    // Each door keeps a width of 3 and the N + 1 stiles share the rest: length 10 with two doors
    // leaves 4 for three stiles.
    if (s.length < (N + 1) * s.stileWidth + 3.0f * N)
        s.stileWidth = (s.length - 3.0f * N) / (N + 1);
}

void ApplianceNeeds(CabinetState& s)
{
    switch (s.applianceCode) {
    case kOvenRange:
        AtLeast(s.length, 29);
        // The toe kick is cut against the height as it stands, before the height is raised: height
        // 20 first loses its toe kick, then grows to 26.
        LimitToeKick(s, 26);
        AtLeast(s.depth, 24);
        AtLeast(s.height, 26);
        break;
    case kRangeOverDoors:
        AtLeast(s.length, 29);
        AtLeast(s.depth, 24);
        break;
    case kBuiltInOven:
        LimitToeKick(s, 26);
        AtLeast(s.height, 26);
        AtLeast(s.length, 29);
        AtLeast(s.depth, 12);
        break;
    case kIslandRange:
        AtLeast(s.length, 29);
        AtLeast(s.depth, 24);
        AtLeast(s.height, 5);
        break;
    case kDishwasher:
        AtLeast(s.length, 32);
        LimitToeKick(s, 32);
        AtLeast(s.depth, 12);
        AtLeast(s.height, 31);
        break;
    default: break;
    }
}

void DoorsFitTheBox(CabinetState& s)
{
    const int32_t N = s.doorCount;
    if (N <= 0)
        return;
    // Where shrinking rails and stiles to 0 was not enough, the box itself grows: three doors in a
    // length of 5 end with no stiles and a length of 9.
    if (3.0f * N > s.length - (N + 1) * s.stileWidth)
        s.length = (N + 1) * s.stileWidth + 3.0f * N;
    if (s.drawersOn == 1) {
        if (s.toeKickHeight + 3 > s.height - 3 - 3 * s.railHeight)
            s.height = s.toeKickHeight + 3 * s.railHeight + 6;
    } else if (s.toeKickHeight + 3 > s.height - 2 * s.railHeight) {
        s.height = s.toeKickHeight + 2 * s.railHeight + 3;
    }
}

// The tall oven unit's oven sits above its lower doors; the unit's height
// leaves room for the oven's opening and the doors above it.
float TallOvenMinimumHeight(CabinetState& s)
{
    const float opening = s.applianceCode == kSingleOven ? kSingleOvenOpening : kDoubleOvenOpening;
    if (s.doorCount <= 0) {
        if (s.applianceCode == kSingleOven)
            AtLeast(s.height, 30);
        AtLeast(s.applianceElevation, s.toeKickHeight);
        return opening + s.applianceElevation;
    }
    if (s.applianceCode == kSingleOven)
        AtLeast(s.height, 40);
    // Toe kick 4, doors 20 and rails 1.5 put the oven at 27. ResizeToeKickObj repeats this sum, so
    // the two must stay alike.
    s.applianceElevation = s.toeKickHeight + s.doorHeight + 2 * s.railHeight;
    return 2 * s.railHeight + 5 + s.applianceElevation + opening;
}

void Minimums(CabinetState& s)
{
    AtLeast(s.length, 2);
    AtLeast(s.depth, 2);
    AtLeast(s.height, 2);
}

}  // namespace

// ---- create ----

void CreateBaseObj()
{
    // The box starts empty, and ResizeBaseObj gives it its size. The textures are assigned even
    // when the step may not run.
    if (CabinetStepMayRun()) {
        gCurCabinetState->baseBoxHeight = 0;
        gCurCabinetState->baseBoxElevation = 0;
        CreateCabinetPieceOf(kBaseBoxPart, {0, 0, 0, 0});
    }
    AssignPartTextures(kBaseBoxPart);
}

void CreateTopBoxObj()
{
    if (!CabinetStepMayRun())
        return;
    CreateCabinetPieceOf(kWallBoxPart, AgainstTheBack(*gCurCabinetState, gCurCabinetState->topDepth));
    AssignPartTextures(kWallBoxPart);
}

void CreateCounterObj()
{
    if (!CabinetStepMayRun())
        return;
    CreateCabinetPieceOf(kCounterTopPart, Footprint(*gCurCabinetState));
    AssignPartTextures(kCounterTopPart);
}

void CreateToeKickObj()
{
    if (!CabinetStepMayRun())
        return;
    const CabinetState& s = *gCurCabinetState;
    switch (s.kind) {
    case kBaseUnit:
    case kBaseAndWallUnit:
    case kTallOvenUnit: CreateCabinetPieceOf(kToeKickPart, ToeKickFront(s)); break;
    case kCornerBaseUnit:
        // Two pieces, because the resize places numbers 0 and 1 for a corner unit.
        CreateCabinetPieceOf(kToeKickPart, Footprint(s));
        CreateCabinetPieceOf(kToeKickPart, Footprint(s));
        break;
    case kIslandUnit:
        CreateCabinetPieceOf(kToeKickPart, {-s.length / 2, -s.depth / 2 + s.toeKickDepth, s.length / 2,
                                            s.depth / 2 - s.toeKickDepth});
        break;
    default: break;
    }
    AssignPartTextures(kToeKickPart);
}

void CreateBacksplashObj()
{
    if (!CabinetStepMayRun())
        return;
    const CabinetState& s = *gCurCabinetState;
    if (s.kind == kRefrigeratorEnclosure || s.kind == kTallOvenUnit)
        return;
    const int pieces = s.kind == kCornerBaseUnit ? 2 : 1;
    for (int i = 0; i < pieces; ++i)
        CreateCabinetPieceOf(kBacksplashPart, AgainstTheBack(s, s.backsplashThickness));
    AssignPartTextures(kBacksplashPart);
}

// ---- resize ----

void ResizeBaseObj()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    Minimums(s);
    RoomForTheDoorColumns(s);
    // Fitting the doors can leave rails or stiles below zero; they are raised before the appliance
    // and door checks use them.
    AtLeast(s.toeKickHeight, 0);
    AtLeast(s.railHeight, 0);
    AtLeast(s.stileWidth, 0);
    ApplianceNeeds(s);
    if (s.kind == kRefrigeratorEnclosure)
        AtLeast(s.length, 36);
    else if (s.kind == kTallOvenUnit)
        AtLeast(s.length, 29);
    DoorsFitTheBox(s);
    // Length and depth are final here; the steps below change only heights, rails and elevations.
    const PieceOutline outline = Footprint(s);
    if (s.kind == kRefrigeratorEnclosure) {
        float minimum = kRefrigeratorOpening + 1;
        if (s.doorCount > 0) {
            // Rails shrink before the unit grows: 7 above the opening with rails of 2 needs 9, so
            // the rails become 1.
            if (s.height < 2 * s.railHeight + kRefrigeratorOpening + 5)
                s.railHeight = MaxDim((s.height - kRefrigeratorOpening - 5) / 2, 0);
            minimum = kRefrigeratorOpening + 5;
        }
        AtLeast(s.height, minimum);
        // The box stands on the floor: there is no toe kick.
        s.baseBoxHeight = s.height;
        s.baseBoxElevation = 0;
        s.applianceElevation = 0;
    } else {
        // The call also sets the oven's elevation and may raise the height itself; AtLeast takes
        // the height by reference, so it compares with the raised value.
        if (s.kind == kTallOvenUnit)
            AtLeast(s.height, TallOvenMinimumHeight(s));
        s.baseBoxHeight = s.height - s.toeKickHeight;
        s.baseBoxElevation = s.toeKickHeight;
    }
    Minimums(s);
    PlaceCabinetPiece(kBaseBoxPart, -1, outline);
}

void ResizeTopBoxObj()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    const int32_t N = s.doorCount;
    // At 5 a door, the stile width worked out below cannot turn negative.
    AtLeast(s.length, N > 0 ? 5.0f * N : 5.0f);
    AtLeast(s.topHeight, 5);
    AtLeast(s.topDepth, 5);
    if (N > 0) {
        if (s.topHeight < 2 * s.railHeight + 5)
            s.railHeight = (s.topHeight - 5) / 2;
        if (s.length < (N + 1) * s.stileWidth + 3.0f * N)
            s.stileWidth = (s.length - 3.0f * N) / (N + 1);
    }
    AtLeast(s.toeKickHeight, 0);
    AtLeast(s.railHeight, 0);
    AtLeast(s.stileWidth, 0);
    if (s.applianceCode == kMicrowave) {
        AtLeast(s.length, 23);
        AtLeast(s.topDepth, 7);
        if (N > 0) {
            AtLeast(s.topHeight, 17);
            // The microwave's opening wins over the rails: height 20 with rails of 2 needs 21, so
            // they become 1.5.
            if (s.topHeight < 2 * s.railHeight + 17)
                s.railHeight = (s.topHeight - 17) / 2;
        } else {
            AtLeast(s.topHeight, 13);
        }
    }
    const PieceOutline outline = AgainstTheBack(s, s.topDepth);
    // Height 34.5, counter 1.5 and a gap of 18 put the box at 54. The microwave's lift is taken
    // from this value.
    s.topBoxElevation = s.height + s.topElevation + s.counterThickness;
    PlaceCabinetPiece(kWallBoxPart, -1, outline);
}

void ResizeCounterObj()
{
    if (!CabinetStepMayRun())
        return;
    const CabinetState& s = *gCurCabinetState;
    const float L = s.length, D = s.depth, c = s.counterOverhang;
    switch (s.kind) {
    case kBaseUnit:
    // The overhang is added at the front alone here, on all four sides for an island, and not at
    // all for a corner unit.
    case kBaseAndWallUnit: PlaceCabinetPiece(kCounterTopPart, -1, {-L / 2, -D / 2, L / 2, D / 2 + c}); break;
    case kCornerBaseUnit: PlaceCabinetPiece(kCounterTopPart, -1, Footprint(s)); break;
    case kIslandUnit:
        PlaceCabinetPiece(kCounterTopPart, -1, {-(L / 2 + c), -(D / 2 + c), L / 2 + c, D / 2 + c});
        break;
    default: break;
    }
}

void ResizeToeKickObj()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    switch (s.kind) {
    case kBaseUnit:
    case kBaseAndWallUnit:
        // Takes over the elevation ResizeBaseObj gave the box, so the toe kick ends where the box
        // begins.
        s.toeKickHeight = s.baseBoxElevation;
        if (s.applianceCode == kOvenRange) {
            AtLeast(s.length, 29);
            // Here the height grows to fit the oven, while ApplianceNeeds cuts the toe kick first.
            if (!(s.height - s.toeKickHeight >= 26))
                s.height = s.toeKickHeight + 26;
            AtLeast(s.depth, 24);
        }
        PlaceCabinetPiece(kToeKickPart, 0, ToeKickFront(s));
        break;
    case kCornerBaseUnit:
        s.toeKickHeight = s.baseBoxElevation;
        PlaceCabinetPiece(kToeKickPart, 0, ToeKickFront(s));
        PlaceCabinetPiece(kToeKickPart, 1, ToeKickEnd(s));
        break;
    case kIslandUnit:
        s.toeKickHeight = s.baseBoxElevation;
        PlaceCabinetPiece(kToeKickPart, 0, ToeKickAround(s));
        break;
    case kTallOvenUnit:
        AtLeast(s.length, 29);
        PlaceCabinetPiece(kToeKickPart, 0, ToeKickFront(s));
        if (s.doorCount != 0) {
            AtLeast(s.toeKickHeight, 0);
            s.applianceElevation = s.toeKickHeight + s.doorHeight + 2 * s.railHeight;
        } else {
            AtLeast(s.applianceElevation, s.toeKickHeight);
            AtLeast(s.toeKickHeight, 0);
        }
        break;
    default: break;
    }
}

void ResizeBacksplashObj()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    // The backsplash stands on the counter top: height 34.5 and counter 1.5 give 36.
    s.backsplashElevation = s.height + s.counterThickness;
    PlaceCabinetPiece(kBacksplashPart, 0, AgainstTheBack(s, s.backsplashThickness));
    if (s.kind == kCornerBaseUnit)
        PlaceCabinetPiece(kBacksplashPart, 1, BacksplashEnd(s));
}
