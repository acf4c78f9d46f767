#pragma once
// How objects show in the plan: line weights in device pixels, the pen inset,
// and the test whether an object belongs to the plans being shown. The
// drawing mode flags live here too, since the model's bounds and polygon code
// read them.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;

extern uint8_t gPrinting;      // the plan is being printed
extern float gHPrintScale;     // horizontal print scale, 1.0 at start
extern float gVPrintScale;     // vertical print scale, 1.0 at start
extern uint8_t gRealTimeDraw;
// The translation that puts the centre of the printed drawing at the centre of
// the page; set by the print command with the print scales.
extern float gAffineTranslateX;
extern float gAffineTranslateY;  // the 3D view is drawing in real time: curves taken as straight

// An object's line weight in whole device pixels, zoomed when asked.
int16_t HostGetLineWeight(const Objex* object, uint8_t zoom);
extern Replaceable<int16_t(const Objex*, uint8_t)> GetLineWeight;
// For a weight of 2 or more both outputs become minus half the weight;
// thinner weights leave them unchanged.
void GetPenOffset(int16_t weight, int16_t* h, int16_t* v);

// True when the object belongs to one of the plans named by the plan flag bits
// (1 Foundation, 2 Floor, 4 Electrical, 8 Plumbing, 32 HVAC...).
bool HostIsObjectOnCurrentPlan(const Objex* object, int32_t planFlags);
extern Replaceable<bool(const Objex*, int32_t)> IsObjectOnCurrentPlan;
