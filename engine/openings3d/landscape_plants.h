#pragma once
// New plant objects: a square footprint at the plan's origin sized from the
// plant's data, appended to a layer with its 3D planes built. The callers
// move the plant to the click or drop point.

#include <cstdint>

struct Layer;
struct Objex;

// A built-in plant of a plant texture identifier; null when there is no
// layer or document or the object cannot be made. With documentPen the
// document's default pen and fill colours are used.
Objex* BuildLandscapePlant(Layer* layer, uint8_t documentPen, int32_t plantTextureID);

// A plant from the user's own picture, named by the data path of its library
// entry; it gets a custom texture identifier of its own.
Objex* BuildUserLandscapePlant(Layer* layer, uint8_t documentPen, const char* dataPath);
