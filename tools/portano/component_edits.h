#pragma once
// The component tool's edit commands and selection: the preview wall can
// never be selected (so no edit reaches it), flips are plain point flips the
// same way for both commands, nudges step the grid unit, unjoin splits a drawn
// outline into lines, and every edit of an outline rebuilds its band
// (Rebuild2DShape3D).

#include <cstdint>

struct DocState;
struct Layer;
struct Objex;

// SelectedObject: 5034 and 5035 mirror every object's selected points about
// x = gFlipCenterX, with none of the host's cases by kind, and set
// gCommandHappened; every other command is the host's.
void ComponentToolSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter);

// TopLevelObject: unjoin (5024) splits a drawn outline; the rest is the host's.
void ComponentToolTopLevelObject(Objex* object, int32_t command, intptr_t parameter);

// NudgeStep: the grid unit (setting015) in plan units, snapping or not.
float ComponentToolNudgeStep(const DocState* settings, bool vertical);

// SelectVisualLayer: objects of every plan, the preview wall never.
void ComponentToolSelectVisualLayer(Layer* layer, int8_t mode, uint8_t feedback);
