#pragma once
// The selection versions of the tools that narrow what the user may act on
// (the roof and the terrain tool): a child that the tool's selection rule
// (CanObjectBeSelected) refuses is neither hit by a click nor selected with
// its parent. Top-level objects are filtered by the layer walks themselves.

#include <cstdint>

struct ClickInfo;
struct Objex;

// Set only while a tool's object snap hit-tests the layers: the tools'
// selection rules then accept every object, so any object can be snapped to.
extern bool gSnapping;

int ToolSelectFromObject(Objex* object, ClickInfo* click, bool selectedOnly, const int16_t* types, int16_t typeCount);
void ToolDoSelectVisualObjectPoints(Objex* object, int8_t mode, uint8_t feedback, int32_t planFlags);
