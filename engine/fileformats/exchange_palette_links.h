#pragma once
// A tool's result carries plain materials where the host had palette
// references. When an object replaces a host object, each surface of the new
// object that shows exactly what the replaced object's reference stands for
// takes that reference back.

#include "engine/model/records.h"

#include <cstdint>

struct Objex;

// Whether a surface with this texture and colour is what the palette reference
// stands for in the active palette (same built-in texture, same custom texture
// path ignoring case, or the same colour).
bool IsTextureIDLinkedToPalette(int32_t textureID, const RGBColor& colour, int32_t paletteRef);

// Gives the new object the replaced object's palette references where they
// match, slot by slot, point by point, member by member; then rebuilds the new
// object (unless it is a group). Nothing unless both exist and have one type.
void UpdateObjectPaletteLinks(Objex* replaced, Objex* object);
