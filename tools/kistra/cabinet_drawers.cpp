/*
 * Makes and places the drawer fronts and their trims, borrowing columns, faces, outlines and trim
 * layout from the doors so that each drawer lines up with the door below it. ResizeDrawers writes
 * the drawer band into the record before ResizeDrawersTrim reads it, so the trim must not be
 * placed first.
 */
#include "tools/kistra/cabinet_drawers.h"

#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_doors.h"
#include "tools/kistra/cabinet_materials.h"

namespace {

// The drawer front leaves 0.05 below it and 0.1 above it.
constexpr float kBelowDrawer = 0.05f;
constexpr float kAroundDrawer = 0.15f;

int32_t DrawerCount(const CabinetState& s)
{
    // The drawers switch is not consulted here, so the caller has to check it before making
    // drawers.
    if (s.doorCount <= 0)
        return 0;
    switch (s.kind) {
    case kBaseUnit:
    case kBaseAndWallUnit: return s.doorCount;
    case kIslandUnit: return 2 * s.doorCount;
    default: return 0;
    }
}

DoorColumn DrawerColumn(const CabinetState& s, int32_t k)
{
    return DoorColumnOf(s, k < s.doorCount ? k : k - s.doorCount);
}

DoorFace DrawerFace(const CabinetState& s, int32_t k) { return k < s.doorCount ? FrontFace(s) : BackFace(s); }

}  // namespace

void CreateDrawers()
{
    if (!CabinetStepMayRun())
        return;
    const CabinetState& s = *gCurCabinetState;
    const int32_t count = DrawerCount(s);
    for (int32_t k = 0; k < count; ++k)
        CreateCabinetPieceOf(kDrawerFrontPart, FrontOutline(DrawerColumn(s, k), DrawerFace(s, k)));
    CreateDrawerTrim();
    AssignPartTextures(kDrawerFrontPart);
}

void CreateDrawerTrim()
{
    if (!CabinetStepMayRun())
        return;
    const CabinetState& s = *gCurCabinetState;
    const int32_t count = DrawerCount(s);
    for (int32_t k = 0; k < count; ++k)
        CreateFrontTrim(kDrawerTrimPart, s.trimStyle, DrawerColumn(s, k), DrawerFace(s, k));
    AssignPartTextures(kDrawerTrimPart);
}

void ResizeDrawers()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    const int32_t count = DrawerCount(s);
    for (int32_t k = 0; k < count; ++k) {
        // The drawer is what the door leaves over, so the door height must be settled before the
        // next two lines.
        ApplyDoorHeightRule(s);
        // For a height of 35, a toe kick of 4, rails of 1 and a door of 22 this gives 5.85. The
        // elevation below is 28.05, so the front ends at 33.9, 0.1 under the rail that starts at
        // 34.
        s.drawerHeight = s.height - s.toeKickHeight - 3 * s.railHeight - s.doorHeight - kAroundDrawer;
        s.drawerElevation = s.toeKickHeight + s.doorHeight + 2 * s.railHeight + kBelowDrawer;
        PlaceCabinetPiece(kDrawerFrontPart, k, FrontOutline(DrawerColumn(s, k), DrawerFace(s, k)));
    }
    ResizeDrawersTrim();
}

void ResizeDrawersTrim()
{
    if (!CabinetStepMayRun())
        return;
    CabinetState& s = *gCurCabinetState;
    const int32_t count = DrawerCount(s);
    for (int32_t k = 0; k < count; ++k) {
        const DoorColumn c = DrawerColumn(s, k);
        const DoorFace f = DrawerFace(s, k);
        TrimMember members[4];
        // The frame extends 0.05 beyond the front, which takes up the gap left below the drawer.
        ShakerMembers(c, f, s.drawerElevation, s.drawerHeight, members);
        PlaceFrontTrim(kDrawerTrimPart, k, s.trimStyle, members, RaisedPanel(c, f, s.drawerElevation, s.drawerHeight),
                       s.drawerTrimHeight, s.drawerTrimElevation);
    }
}
