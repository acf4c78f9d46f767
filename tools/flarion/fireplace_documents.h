#pragma once
// The File menu's New, Open, Save and Save As of the fireplace tool. Its one
// document is untitled or stands for one fireplace file; opening a file
// replaces the fireplace being designed (it still goes back to the host when
// the tool closes), and New starts a design that is added beside the host's
// fireplace instead of replacing it. Before Open and New a changed design is
// offered to be saved first; a save that fails stops them.
//
// Open and a new design start the undo ring afresh once the design is built:
// a snapshot of the design from before would otherwise come back on the
// first undo.

// The design starts afresh: no pieces, the record cleared to the single
// style's defaults, no placement centre, and the host's fireplace that was
// being edited no longer replaced (editedFireplaceID -1).
void StartNewFireplaceDesign();

// The tool's document controller: fireplace_document_controller.h (full
// build only).
