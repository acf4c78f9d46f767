#pragma once
// Joining drawn outlines end to end: the selected open outlines of one
// component kind are chained wherever two ends lie within the join
// sensitivity (gJoinSens) of each other, and the chain is closed when its
// free ends meet too. Ends are compared as whole 16-bit numbers, in a square
// around the other end that holds its lower edges and not its upper ones.

struct Layer;
struct Objex;

// The outline being grown in the current pass; the first candidate met.
extern Objex* gJoinObject;

// Joins the selected open outlines of all layers from `layer` on, pass after
// pass, until a pass meets no candidate.
void JoinAllLayers(Layer* layer);
// One pass over one layer; false for no layer, an invisible one, or a layer
// without candidates. Non-candidates are deselected.
bool JoinLayer(Layer* layer);
// Tries to join `object` to gJoinObject; a joined object is deleted.
void JoinObject(Objex* object);
// Appends p's points after its first to J, J's end taking p's first out
// tangent. 1 when done (also when p has no points), 0 without both or with J empty.
int DoJoin(Objex* p, Objex* j);
