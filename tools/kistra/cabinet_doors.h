#pragma once
// Base doors (4021), upper doors (4027) and their trims (4040, 4042).
//
// The length holds N door columns between N + 1 stiles; a door fills its
// column but 0.05 at each side and is 0.5 deep from the face it hangs on, a
// trim piece 0.75 deep from the same face. A shaker trim is two rails and
// two stiles, 2 wide, framing the door with 0.05 to spare (indices 4k to
// 4k + 3 for door k: top rail, bottom rail, -x stile, +x stile); a raised
// trim one panel inset on the door (the door's index).

#include "tools/kistra/cabinet_model.h"

#include <cstdint>

// Door column i of a row of N: its left edge x0 and its pitch w; N of 0
// gives no column.
struct DoorColumn {
    float x0;
    float w;
};
DoorColumn DoorColumnOf(const CabinetState& s, int32_t i);

// The face a row hangs on (z) and the way it faces (+1 front, -1 the back
// of an island).
struct DoorFace {
    float z0;
    float s;
};
DoorFace FrontFace(const CabinetState& s);
DoorFace BackFace(const CabinetState& s);
DoorFace UpperDoorFace(const CabinetState& s);

// A front (door or drawer) of a column on a face, and a trim piece from x1 to x2.
PieceOutline FrontOutline(const DoorColumn& column, const DoorFace& face);
PieceOutline TrimOutline(float x1, float x2, const DoorFace& face);

// With drawers on, a base door leaves at least 4 for the drawer and its
// rails, else shrinks to leave 3; no door is lower than 5.
void ApplyDoorHeightRule(CabinetState& s);

// The four frame members of a front (column, elevation E, height h), in
// index order, each with its height and elevation.
struct TrimMember {
    PieceOutline outline;
    float height;
    float elevation;
};
void ShakerMembers(const DoorColumn& column, const DoorFace& face, float E, float h, TrimMember out[4]);
TrimMember RaisedPanel(const DoorColumn& column, const DoorFace& face, float E, float h);

// The trim pieces of one front in the style (4 shaker, 1 raised, else none),
// with provisional outlines over its column.
void CreateFrontTrim(int32_t part, int32_t style, const DoorColumn& column, const DoorFace& face);
// Places the trim of front k in the style: the shaker members as indices 4k
// to 4k + 3, or the raised panel as index k, each after writing its band into
// height and elevation (the record's scratch fields of the part).
void PlaceFrontTrim(int32_t part, int32_t k, int32_t style, const TrimMember shaker[4], const TrimMember& raised,
                    float& height, float& elevation);

void CreateBaseDoors();
void CreateBaseDoorsTrim();
void CreateTopDoors();
void CreateTopDoorsTrim();
void ResizeBaseDoors();
void ResizeBaseDoorsTrim();
void ResizeTopDoors();
void ResizeTopDoorsTrim();
