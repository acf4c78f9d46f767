#pragma once
// What the windows of the fireplace tool change the design with. A switch
// sets its flag in gCurFireplace and replaces only that component's pieces
// on the current layer, so that the rest of the model stays as it was
// built; the scene is rebuilt and the view redrawn. The callers record
// undo. Nothing happens without a current document, its current layer and
// the current record, and a switch does nothing at all (the flag included)
// while that layer holds no piece: the model is not built yet.

// The hearth or the mantel of a face the style has.
void AddHearthToFace(int face, bool on);
void AddMantleToFace(int face, bool on);
// The chimney with its pots; switching it off keeps the pots' flags.
void AddChimneyToDesign(bool on);
// Pot 0 is the primary one. Pots stand only on a chimney that is included.
void AddPotToChimney(int pot, bool on);

// Every piece removed and the style's model built again, the view left as
// it is; nothing is built for style 0.
void RedrawFireplace();

// The angled hearth of the corner style spans the whole face, its sides
// continuing those of the body.
void ResizeCornerHearthToAngle();
