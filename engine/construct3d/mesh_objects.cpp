#include "engine/construct3d/mesh_objects.h"

void RenderFgProObject(Objex*) {}
