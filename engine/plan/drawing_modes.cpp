/*
 * Holds the plan's drawing-mode globals and puts them back to zero or null at start-up and again
 * whenever the registered reset runs.
 */
#include "engine/plan/drawing_modes.h"

#include "engine/model/globals.h"

uint8_t gDynamicDrawing;
uint8_t gTransformationDrawing;
uint32_t gFilletObjectID;
Objex* gTempFilletObject;

namespace {
void ResetDrawingModes()
{
    gDynamicDrawing = 0;
    gTransformationDrawing = 0;
    gFilletObjectID = 0;
    gTempFilletObject = nullptr;
}

const bool sRegistered = [] {
    ResetDrawingModes();
    return RegisterGlobalsReset(&ResetDrawingModes);
}();
}  // namespace
