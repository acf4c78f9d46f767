// Placeholders of the per-type routines that are not written yet: each draws
// nothing. A topic file that writes one takes its line out of here.

#include "engine/plan/plan_symbols.h"

void DrawComponent(Objex*, const RECT*, int32_t, const TransformPreview*, int32_t) {}

