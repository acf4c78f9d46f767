#pragma once
// The cut-away: a clipping plane pushed into the model from one of four sides
// (directions 0 to 3) or down from the top (direction 4), one scene unit per
// slider unit (five from the top). Every frame that draws the scene loads the
// equation into clip plane 0 after its camera and enables the plane only while
// the slider is off 0, so position 0 never removes anything.

#include "engine/model/records.h"

// Bounds of the model along the cut, grown by 100 on every side.
extern Float3DRect gCutawayBounds;
// Extent of gCutawayBounds along the cut axis; never 0.
extern float gCutawayRange;
// a, b, c, d: OpenGL keeps a·x + b·y + c·z + d >= 0 in drawing coordinates.
extern float gSlicePaneEquation[4];

// Recomputes the bounds and the range for the current document's direction.
// The model's bounds are measured again only after a change the model notes
// (NoteModelChanged), a layer shown or hidden, or another kind of cut.
void SetSlicePlaneBounds();
// Recomputes the equation from the bounds, the direction and the position.
void ComputeSlicePlane();
// Gives the equation to clip plane 0 (under the current model-view matrix).
void LoadSlicePlane();

// The slider's value carried over to a new maximum: value / old x new, halves
// away from zero. An old maximum of 0 keeps the value.
int RescaleCutawaySliderValue(int value, int oldMaximum, int newMaximum);

// Where a cut-away drag is: its press starts a real-time interaction, every
// step draws the sliced scene, its release ends the interaction and asks for
// a final-quality frame (the caller shows it).
enum class CutawayDragPhase { kPress, kStep, kRelease };
// The real-time frame of the cut-away at the document's position. Nothing
// without a document or a 3D view.
void RealTimeCutawayOpenGL(CutawayDragPhase phase);
