#include "tools/flarion/fireplace_window.h"

void NoFireplaceWindowAction() {}

Replaceable<void()> SetupBoxTabViewForCurrentFireplace(&NoFireplaceWindowAction);
Replaceable<void()> UpdateFireplaceDimensionControls(&NoFireplaceWindowAction);
Replaceable<void()> RepositionToActiveFace(&NoFireplaceWindowAction);
