#pragma once
// What the fireplace tool's other parts ask of its main window: its face
// tabs rebuilt for the current fireplace, its dimension controls refreshed,
// and the 3D view turned to the active face. The program fills the first
// three with the main window's (fireplace_main_window.h), which reach the
// main window controller; the defaults do nothing.

#include "engine/model/replaceable.h"

void NoFireplaceWindowAction();
void NoFireplaceStepperIncrement(float inches);

extern Replaceable<void()> SetupBoxTabViewForCurrentFireplace;
extern Replaceable<void()> UpdateFireplaceDimensionControls;
// The camera turned to look at the active face (a command of the 3D view).
extern Replaceable<void()> RepositionToActiveFace;
// The step of the dimension steppers, from "IncrementAmountKey" at start-up.
extern Replaceable<void(float)> UpdateStepperIncrementWithValue;
