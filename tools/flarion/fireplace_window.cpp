/*
 * Defines the window hooks, which start as functions that do nothing, so they can be called before
 * a window replaces them.
 */
#include "tools/flarion/fireplace_window.h"

void NoFireplaceWindowAction() {}
void NoFireplaceStepperIncrement(float) {}

Replaceable<void()> SetupBoxTabViewForCurrentFireplace(&NoFireplaceWindowAction);
Replaceable<void()> UpdateFireplaceDimensionControls(&NoFireplaceWindowAction);
Replaceable<void()> RepositionToActiveFace(&NoFireplaceWindowAction);
Replaceable<void(float)> UpdateStepperIncrementWithValue(&NoFireplaceStepperIncrement);
