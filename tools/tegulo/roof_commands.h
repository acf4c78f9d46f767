#pragma once
// The roof commands of the command handler, each on the current layer of the
// current document and each one undo step when it handled something: roofs
// for the selected closed exterior wall structures, their generated panels
// removed, and the movement lock of the selected objects. Nothing is done
// (and 0 answered) without a document with a current layer.

#include <cstdint>

struct Objex;

// GenerateRoof for every selected structure in layer order, then the layer
// is deselected; "Automatic Roof Generation". How many were generated.
int GenerateRoofForSelectedStructures();
// The panels generated for every selected structure go; the layer is
// deselected; "Delete Generated Roof Panels". How many structures.
int DeleteGeneratedRoofPanelsOfSelectedStructures();
// Every object whose own points are selected is locked or unlocked; "Lock
// Roof Object Movement" or "Unlock Roof Object Movement". How many objects.
int SetSelectedRoofObjectsLocked(bool locked);

// The typed-length sheet after a drawn segment: never for a wall; a locked
// object is refused with "Unable to resize the object.". Whether the sheet
// may open.
bool RoofKeyEntrySheetAllowed(Objex* object);
