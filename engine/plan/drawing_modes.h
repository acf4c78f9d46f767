#pragma once
// The drawing modes that the trackers switch on around their rubber bands and
// transform previews, and the fillet tool's stand-in object. Only the trackers
// set them; the plan drawing reads them.

#include <cstdint>

struct Objex;

extern uint8_t gDynamicDrawing;         // lines go to the overlay's active path
extern uint8_t gTransformationDrawing;  // lines go to the overlay's transform element
extern uint32_t gFilletObjectID;        // the object being filleted...
extern Objex* gTempFilletObject;        // ...is drawn as this temporary object (not owned)

// Draw flags handed down the plan drawing.
constexpr int32_t kDrawAll = 0x01;
constexpr int32_t kDrawSelectedOnly = 0x02;
constexpr int32_t kDrawPreviewColor = 0x04 | 0x08;
constexpr int32_t kDrawMove = 0x10;
constexpr int32_t kDrawScale = 0x20;
constexpr int32_t kDrawShear = 0x40;
constexpr int32_t kDrawRotate = 0x80;
