// Placeholders of the per-type routines that are not written yet: each draws
// nothing. A topic file that writes one takes its line out of here.

#include "engine/plan/plan_symbols.h"

void DrawComponent(Objex*, const RECT*, int32_t, const TransformPreview*, int32_t) {}

void ApplePortDrawDetailObject(Objex*, int32_t, const TransformPreview*) {}

void DrawRoof(Objex*, const RECT*, int32_t, const TransformPreview*) {}
void DrawRoofSlopeDirectionArrow(Objex*) {}
void DrawTopoSlopeDirectionArrow(Objex*) {}
void DrawTopoMultiSlopeDirectionArrow(Objex*) {}
void DrawTopoLineElevation(Objex*, Poinz*) {}
void DrawRoofPointElevation(Objex*, Poinz*) {}
void DrawTopoSlopeElevation(Objex*, Poinz*) {}
void DrawCannedRoofPointElevation(Objex*, Poinz*) {}
void DrawCeilingBeam(Objex*) {}
void DrawCeilingBarrel(Objex*) {}
void DrawCeilingDome(Objex*, const RECT*, int32_t, const TransformPreview*) {}
void DrawHipGableCeiling(Objex*, const RECT*, int32_t, const TransformPreview*) {}
void DrawSlantedTrayCeiling(Objex*, const RECT*, int32_t, const TransformPreview*) {}
