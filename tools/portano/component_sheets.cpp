/*
 * Refits the preview wall after sheet edits and names the trace image's resize.
 */
#include "tools/portano/component_sheets.h"

#include "tools/portano/preview_wall.h"

void ComponentToolSheetEditDone() { UpdateCasingRelated(false); }

const char* ComponentToolTraceImageResizeUndoName() { return "Resize Floorplan Trace Image"; }

void ComponentToolMeasurementOptionsChanged() {}
