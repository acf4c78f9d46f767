#pragma once
// Finishing the side faces of a wall while the 3D scene is built. The scene
// build hands each side face of a wall's solid over as a plain quadrilateral
// in gCurPlaneObject; this turns it into the finished face: the segment's side
// materials (or the framing view's), a hole child and reveal and casing for
// every door and window of the segment, the wall trims of the side, the top
// edge reshaped by the segment's wall shape, raised seams and end caps, and
// strips that close height steps between neighbouring segments.
//
// The face polygon is never cut: holes only mask it (opening_holes.h). The
// face quad runs W0, over W0, over W3, W3; W3 lies at the first corner handed
// in, W0 at the second. Plan units, y negative upward.

#include "engine/model/replaceable.h"

#include <cstdint>

struct AttachmentRecord;
struct Objex;
struct Plane;
struct PlaneVertex;
struct Poinz;

// The construction-hook entry: solid, wall, the four solid points around the
// face (bottom and top of its first corner, bottom and top of its second),
// the face's index in the ring and its polygon. Nothing when any is missing.
void CarveWindowsAndDoors(Objex* solid, Objex* wall, Poinz* bottom1, Poinz* top1, Poinz* bottom2, Poinz* top2,
                          int32_t faceIndex, Plane* face);

// Carves one door or window into the face and builds its reveal (first side
// only) and the casing of the side; direction and length run from the
// origin corner W3 toward W0; offset corrects the opening's distance for the
// face's start corner.
void HostCarveDoorWindowAttachment(Plane* face, float direction, float length, const PlaneVertex* origin,
                                   AttachmentRecord* record, int16_t side, float offset, float baseHeight,
                                   float floorDepth);
// The component tool adds no trims to its custom openings.
extern Replaceable<void(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float)>
    CarveDoorWindowAttachment;

// Fills the construction-hook entries that the openings library answers (and
// the custom skylight definition reader of the shell services).
// The program calls it once at start-up; a test after the hooks were reset.
void InstallOpenings3DHooks();
