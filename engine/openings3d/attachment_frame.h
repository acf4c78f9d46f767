#pragma once
// Rebuilding the 3D pieces of everything that hangs on a wall: doors and
// windows by style, accessories as one flat plane in front of the wall face,
// components as their fitted 3D symbol. Callers place the opening's two points
// on the wall line first and re-render the wall afterwards.
//
// Every rebuild replaces the whole piece set, and a rebuild that cannot make
// its pieces leaves the old ones as they were.

#include "engine/model/replaceable.h"

struct Objex;

// The host's rebuild: by type, and for doors and windows by style; windows of
// the shaped styles and accessories are then turned upside down when their
// vertical flip is exactly 1. Styles outside the tables, and kinds other than
// doors, windows, accessories and components, change nothing. Answers 1 when
// pieces were rebuilt.
int HostBuildAttachmentFrame(Objex* opening);
// The scale-model tool's openings have no pieces.
extern Replaceable<int(Objex*)> BuildAttachmentFrame;

// The custom window style: the host rebuilds it from its custom definition;
// the component tool builds it with its own frame builder.
int HostBuildCustomWindowFrame(Objex* window);
extern Replaceable<int(Objex*)> BuildCustomWindowFrame;

// Mirrors every piece of the opening about the middle of its first piece:
// upside down about the middle height, or with mirrorX left to right about the
// middle x. The middle is taken over the first piece's whole range, so the
// opening keeps the place its hole has. Texture coordinates and lengths stay.
int FlipWindow(Objex* opening, bool mirrorX);

// Replaces an accessory's pieces with its plane: a quadrilateral of the
// opening's size standing the record's offset (world units) in front of the
// wall face on the side of the flip flag, in the accessory's slot-2 material.
int Build3DAccessoryPlane(Objex* accessory);
