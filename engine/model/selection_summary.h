#pragma once
// The selection summarised per property for the inspector: for each property
// one value shared by every selected object, or the fact that they differ.
// Callers clear a record after a change of selection and merge the selected
// objects into it through the command dispatch (8006 for SelectionState over
// every selected object, 8007 for SelectionState40 over every partly selected
// top-level object). Also: the first selected object's identifier, and
// aligning the selection to the grid.

#include "engine/model/replaceable.h"

#include <cstdint>

struct DocState;
struct Objex;
struct SelectionState;
struct SelectionState40;

// The current text alignment of new text; 0 at start.
extern int16_t gTextAlignment;

// Corner commands of AlignSelectedToGrid; any other value takes the left-top.
constexpr int32_t kAlignRightTop = 5141;
constexpr int32_t kAlignRightBottom = 5142;
constexpr int32_t kAlignLeftBottom = 5143;

// Every flag set, the values from the settings and the current pattern and
// text alignment. Nothing when either argument is null.
void ClearSelectionState(const DocState* settings, SelectionState* record);
// Merges one object's pen, fill and dimension properties.
void UpdateSelectionState(const DocState* settings, SelectionState* record, Objex* object);
// Runs after the merge of the whole selection; nothing to do.
void UpdateSelectionStateAreas();

// Fresh, with the settings' working elevation.
void ClearSelectionState40(const DocState* settings, SelectionState40* record);
// Merges the base elevation of the object's root (for walls: of the selected
// segments and attachments, and of the wall itself when it is wholly selected).
// The terrain tool reports a topography line's elevation instead.
void HostUpdateSelectionState40(SelectionState40* record, Objex* object);
extern Replaceable<void(SelectionState40*, Objex*)> UpdateSelectionState40;
// Merges one elevation into the record, which is fresh no more.
void MergeSelectionElevation(SelectionState40* record, float value);
// Shows the record in the main window's elevation pane.
void UpdateSelectionState40Controls(const SelectionState40* record);

// The identifier of the first selected top-level object of the current layer.
bool FindFirstSelectedObjectID(uint32_t* objectID);

// Moves the selection so that one corner of its bounds lies on the grid.
void AlignSelectedToGrid(int32_t command);
