/*
 * Makes and places the base doors, the upper doors and their trims from the cabinet record. Create
 * functions add pieces whose outlines are provisional; the matching Resize functions derive each
 * row's height and elevation, write them into the record and place the pieces by index. Both sides
 * therefore have to agree on counts and order, which is why they share the same count, column and
 * face helpers. Each door function ends by handing over to its trim, and the trim reads the door
 * band left in the record. For a tall oven unit the base doors must be resized before the upper
 * ones, which build on the appliance elevation set there.
 */
#include "tools/kistra/cabinet_doors.h"

#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_materials.h"

#include <utility>

namespace {

constexpr float kFrontMargin = 0.05f;
constexpr float kFrontDepth = 0.5f;
constexpr float kTrimDepth = 0.75f;
constexpr float kShakerWidth = 2.0f;
constexpr float kRaisedInset = 0.5f;

bool HasBaseDoors(int32_t kind)
{
    return kind == kBaseUnit || kind == kBaseAndWallUnit || kind == kIslandUnit || kind == kRefrigeratorEnclosure ||
           kind == kTallOvenUnit;
}

// Kinds whose door and drawer heights follow the drawers and the rails.
bool FollowsDoorHeightRule(int32_t kind)
{
    return kind == kBaseUnit || kind == kBaseAndWallUnit || kind == kIslandUnit;
}

int32_t BaseDoorCount(const CabinetState& s)
{
    // An island carries a full row on both faces: a doorCount of 3 gives 6 pieces, 0 to 2 on the
    // front and 3 to 5 on the back.
    if (!HasBaseDoors(s.kind) || s.doorCount <= 0)
        return 0;
    return s.kind == kIslandUnit ? 2 * s.doorCount : s.doorCount;
}

// Door k of the base row: its column and face (the island's second half on the back).
DoorColumn BaseDoorColumn(const CabinetState& s, int32_t k)
{
    // A back door reuses the column of its front partner, so with 3 doors piece 4 stands in column
    // 1, at the same x.
    return DoorColumnOf(s, k < s.doorCount ? k : k - s.doorCount);
}

DoorFace BaseDoorFace(const CabinetState& s, int32_t k)
{
    return k < s.doorCount ? FrontFace(s) : BackFace(s);
}

}  // namespace

DoorColumn DoorColumnOf(const CabinetState& s, int32_t i)
{
    const int32_t N = s.doorCount;
    // Also keeps the division below from a zero divisor.
    if (N <= 0)
        return {0, 0};
    // A length of 30 with 2 doors and stiles of 1 gives a width of (30 - 3) / 2 = 13.5. The
    // columns start at -14 and 0.5, and the second ends at 14, which leaves the last stile its 1.
    const float w = (s.length - (N + 1) * s.stileWidth) / N;
    return {-s.length / 2 + i * w + (i + 1) * s.stileWidth, w};
}

DoorFace FrontFace(const CabinetState& s) { return {s.depth / 2, 1}; }
DoorFace BackFace(const CabinetState& s) { return {-s.depth / 2, -1}; }
DoorFace UpperDoorFace(const CabinetState& s)
{
    // Wall boxes are measured forward from the back of the unit: with a depth of 24 and a topDepth
    // of 12 the doors hang at z = 0. The tall oven unit is one body, so its upper doors share the
    // front face.
    return s.kind == kTallOvenUnit ? FrontFace(s) : DoorFace{-s.depth / 2 + s.topDepth, 1};
}

PieceOutline FrontOutline(const DoorColumn& c, const DoorFace& f)
{
    // Multiplying by the face's sign makes a front grow away from the body: at a depth of 24 it
    // runs from 12 to 12.5 in front and from -12 to -12.5 at the back.
    return {c.x0 + kFrontMargin, f.z0, c.x0 + c.w - kFrontMargin, f.z0 + f.s * kFrontDepth};
}

PieceOutline TrimOutline(float x1, float x2, const DoorFace& f) { return {x1, f.z0, x2, f.z0 + f.s * kTrimDepth}; }

void ApplyDoorHeightRule(CabinetState& s)
{
    if (s.drawersOn == 1) {
        // The space shared by door and drawer once the toe kick and three rails are taken off. At
        // 35 high with a toe kick of 4 and rails of 1 it is 28: a door of 22 leaves 6 and stays, a
        // door of 26 leaves 2 and becomes 25. Running the rule again changes nothing, so callers
        // may repeat it per piece.
        const float a = s.height - s.toeKickHeight - 3 * s.railHeight;
        if (a - s.doorHeight < 4)
            s.doorHeight = a - 3;
    }
    // The minimum comes last and wins over the drawer's share in a low unit.
    if (s.doorHeight < 5)
        s.doorHeight = 5;
}

void ShakerMembers(const DoorColumn& c, const DoorFace& f, float E, float h, TrimMember out[4])
{
    // The stiles run the full height and the rails fit between them. For a door of 22 at elevation
    // 5 the stiles span 4.95 to 27.05, the top rail 25.05 to 27.05 and the bottom rail 4.95 to
    // 6.95.
    const float x0 = c.x0, x1 = c.x0 + c.w;
    out[0] = {TrimOutline(x0 + kShakerWidth, x1 - kShakerWidth, f), kShakerWidth, E + h - kShakerWidth + kFrontMargin};
    out[1] = {TrimOutline(x0 + kShakerWidth, x1 - kShakerWidth, f), kShakerWidth, E - kFrontMargin};
    out[2] = {TrimOutline(x0, x0 + kShakerWidth, f), h + 2 * kFrontMargin, E - kFrontMargin};
    out[3] = {TrimOutline(x1 - kShakerWidth, x1, f), h + 2 * kFrontMargin, E - kFrontMargin};
}

TrimMember RaisedPanel(const DoorColumn& c, const DoorFace& f, float E, float h)
{
    // Taking 1 off the height and adding 0.5 to the elevation centres the panel: a door from 5 to
    // 27 carries one from 5.5 to 26.5.
    return {TrimOutline(c.x0 + kRaisedInset, c.x0 + c.w - kRaisedInset, f), h - 1, E + kRaisedInset};
}

namespace {
int32_t TrimPiecesPerFront(int32_t style)
{
    switch (style) {
    case kShakerTrim: return 4;
    case kRaisedTrim: return 1;
    default: return 0;
    }
}
}  // namespace

void CreateFrontTrim(int32_t part, int32_t style, const DoorColumn& c, const DoorFace& f)
{
    // The pieces of one front are made together, front after front; PlaceFrontTrim's indices
    // depend on that order and on these counts.
    for (int32_t i = 0; i < TrimPiecesPerFront(style); ++i)
        CreateCabinetPieceOf(part, TrimOutline(c.x0, c.x0 + c.w, f));
}

void PlaceFrontTrim(int32_t part, int32_t k, int32_t style, const TrimMember shaker[4], const TrimMember& raised,
                    float& height, float& elevation)
{
    // The outline carries no vertical measure, so the band goes into the record before each
    // placement. Afterwards the two fields hold the values of the last piece placed, for a shaker
    // frame those of its last stile.
    const auto place = [&](int32_t index, const TrimMember& m) {
        height = m.height;
        elevation = m.elevation;
        PlaceCabinetPiece(part, index, m.outline);
    };
    if (style == kShakerTrim) {
        for (int i = 0; i < 4; ++i)
            place(4 * k + i, shaker[i]);
    } else if (style == kRaisedTrim) {
        place(k, raised);
    }
}

// ---- create ----

void CreateBaseDoors()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    const int32_t count = BaseDoorCount(s);
    for (int32_t k = 0; k < count; ++k) {
        // The provisional outline does not use the door height; this only corrects the record, and
        // not at all when the unit has no base doors.
        ApplyDoorHeightRule(s);
        CreateCabinetPieceOf(kBaseDoorPart, FrontOutline(BaseDoorColumn(s, k), BaseDoorFace(s, k)));
    }
    CreateBaseDoorsTrim();
    AssignPartTextures(kBaseDoorPart);
}

void CreateBaseDoorsTrim()
{
    if (!CabinetStepMayRun())
        return;
    const CabinetState& s = *gCurCabinetState;
    const int32_t count = BaseDoorCount(s);
    for (int32_t k = 0; k < count; ++k)
        CreateFrontTrim(kBaseDoorTrimPart, s.trimStyle, BaseDoorColumn(s, k), BaseDoorFace(s, k));
    AssignPartTextures(kBaseDoorTrimPart);
}

void CreateTopDoors()
{
    if (!CabinetStepMayRun())
        return;
    const CabinetState& s = *gCurCabinetState;
    // The kind is not checked here, unlike in the base row: any unit with a door count gets upper
    // doors, so the caller decides which kinds come this way.
    for (int32_t i = 0; i < s.doorCount; ++i)
        CreateCabinetPieceOf(kUpperDoorPart, FrontOutline(DoorColumnOf(s, i), UpperDoorFace(s)));
    CreateTopDoorsTrim();
    AssignPartTextures(kUpperDoorPart);
}

void CreateTopDoorsTrim()
{
    if (!CabinetStepMayRun())
        return;
    const CabinetState& s = *gCurCabinetState;
    for (int32_t k = 0; k < s.doorCount; ++k)
        CreateFrontTrim(kUpperDoorTrimPart, s.trimStyle, DoorColumnOf(s, k), UpperDoorFace(s));
    AssignPartTextures(kUpperDoorTrimPart);
}

// ---- resize ----

void ResizeBaseDoors()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    const int32_t count = BaseDoorCount(s);
    for (int32_t k = 0; k < count; ++k) {
        switch (s.kind) {
        case kRefrigeratorEnclosure:
            // The doors fill the space above the refrigerator's opening, between two rails.
            s.doorElevation = s.railHeight + kRefrigeratorOpening;
            // Added to the elevation, this puts the top of the door at height - railHeight, one
            // rail below the top of the unit.
            s.doorHeight = s.height - kRefrigeratorOpening - 2 * s.railHeight;
            break;
        case kTallOvenUnit:
            s.doorHeight = MaxDim(s.doorHeight, 5);
            s.doorElevation = s.toeKickHeight + s.railHeight;
            // The oven sits one rail above the lower doors.
            s.applianceElevation = MaxDim(s.applianceElevation, s.doorElevation + s.doorHeight + s.railHeight);
            break;
        default:
            ApplyDoorHeightRule(s);
            s.doorElevation = s.toeKickHeight + s.railHeight;
            // Without drawers the door takes all the space between two rails, 35 - 4 - 2 = 29, in
            // place of the height from the rule. The earlier height is lost: with drawers on
            // again, the rule cuts 29 to 25.
            if (s.drawersOn == 0)
                s.doorHeight = s.height - s.toeKickHeight - 2 * s.railHeight;
            break;
        }
        PlaceCabinetPiece(kBaseDoorPart, k, FrontOutline(BaseDoorColumn(s, k), BaseDoorFace(s, k)));
    }
    ResizeBaseDoorsTrim();
}

void ResizeBaseDoorsTrim()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    const int32_t count = BaseDoorCount(s);
    for (int32_t k = 0; k < count; ++k) {
        const DoorColumn c = BaseDoorColumn(s, k);
        const DoorFace f = BaseDoorFace(s, k);
        float E = s.doorElevation;
        if (FollowsDoorHeightRule(s.kind)) {
            if (s.trimStyle == kShakerTrim)
                ApplyDoorHeightRule(s);
            E = s.toeKickHeight + s.railHeight;
        }
        TrimMember members[4];
        ShakerMembers(c, f, E, s.doorHeight, members);
        // The tall oven unit's frames list the bottom rail first.
        if (s.kind == kTallOvenUnit)
            std::swap(members[0], members[1]);
        PlaceFrontTrim(kBaseDoorTrimPart, k, s.trimStyle, members, RaisedPanel(c, f, E, s.doorHeight),
                       s.doorTrimHeight, s.doorTrimElevation);
    }
}

void ResizeTopDoors()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    for (int32_t i = 0; i < s.doorCount; ++i) {
        if (s.kind == kTallOvenUnit) {
            const float opening = s.applianceCode == kDoubleOven   ? kDoubleOvenOpening
                                  : s.applianceCode == kSingleOven ? kSingleOvenOpening
                                                                   : 0.0f;
            // For any other appliance code the elevation and height already in the record stand,
            // apart from the minimum below.
            if (opening > 0) {
                s.topDoorElevation = s.applianceElevation + opening + s.railHeight;
                // The upper doors also end one rail below the top of the unit.
                s.topDoorHeight = s.height - (s.applianceElevation + opening + 2 * s.railHeight);
            }
            s.topDoorHeight = MaxDim(s.topDoorHeight, 5);
        } else if (s.applianceCode == kMicrowave) {
            s.topDoorElevation = s.topBoxElevation + kMicrowaveOpening + kFrontMargin + s.railHeight;
            s.topDoorHeight = s.topHeight - kMicrowaveOpening - 2 * s.railHeight;
        } else {
            // The inch defaults of a wall unit give 0 + 54 + 1 + 0 + 0.05 = 55.05 and a height of
            // 30 - 2 - 0.1 = 27.9, so the door ends at 82.95, just short of a rail that starts at
            // 83.
            s.topDoorElevation = s.height + s.topElevation + s.railHeight + s.counterThickness + kFrontMargin;
            s.topDoorHeight = s.topHeight - 2 * s.railHeight - 2 * kFrontMargin;
        }
        PlaceCabinetPiece(kUpperDoorPart, i, FrontOutline(DoorColumnOf(s, i), UpperDoorFace(s)));
    }
    ResizeTopDoorsTrim();
}

void ResizeTopDoorsTrim()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    const DoorFace f = UpperDoorFace(s);
    for (int32_t k = 0; k < s.doorCount; ++k) {
        const DoorColumn c = DoorColumnOf(s, k);
        TrimMember members[4];
        ShakerMembers(c, f, s.topDoorElevation, s.topDoorHeight, members);
        TrimMember panel = RaisedPanel(c, f, s.topDoorElevation, s.topDoorHeight);
        // Without the microwave the panel is measured from the wall box's rails.
        if (s.kind != kTallOvenUnit && s.applianceCode != kMicrowave) {
            // With the same defaults the panel is 27 high from 55.5; measured from the door it
            // would be 26.9 high from 55.55.
            panel.height = s.topHeight - 2 * s.railHeight - 1;
            panel.elevation = s.height + s.topElevation + s.railHeight + s.counterThickness + kRaisedInset;
        }
        PlaceFrontTrim(kUpperDoorTrimPart, k, s.trimStyle, members, panel, s.topDoorTrimHeight,
                       s.topDoorTrimElevation);
    }
}
