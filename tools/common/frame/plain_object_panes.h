#pragma once
// The inspector's pane choice of the tool programs, which have no pane for
// professional-edition mesh objects: a piece of a mesh group is shown by the
// pane of its own kind (an imported solid by the object pane, a 2D shape by
// the detail object pane), and the mesh pane type 194 has no pane. Every
// other choice is the host's.

#include "shell/inspectors/inspector_tables.h"

// PaneTypeOfObject: a component's subtype, else the object's type code.
int32_t ToolPaneTypeOfObject(Objex* object);
// PaneClassForType: the host's, none for 194.
PaneClass ToolPaneClassForType(int32_t paneType);
// PaneClassForObject: the pane of the object's own kind, never the
// professional-edition one.
PaneClass ToolPaneClassForObject(Objex* object);

// Installs the three from a tool's replacements.cpp.
void InstallToolPaneChoice();
