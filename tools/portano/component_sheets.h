#pragma once
// The door/window tool's part in the shell's edit sheets: the preview wall
// follows a move, rotation or smoothing made in a sheet, and a new trace
// image scale is recorded under the tool's own name.

// SheetEditDone: the preview wall refitted to the edited design.
void ComponentToolSheetEditDone();
// TraceImageResizeUndoName: "Resize Floorplan Trace Image".
const char* ComponentToolTraceImageResizeUndoName();
// MeasurementOptionsChanged: nothing beyond the redraw; the snap palette
// and the inspector keep what they show.
void ComponentToolMeasurementOptionsChanged();
