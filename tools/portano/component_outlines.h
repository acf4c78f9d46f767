#pragma once
// The door and window component tool's drawn outlines: 2D shapes (type 29)
// whose fourth parameter names the component (window casing, grill line, door
// casing, panel) and whose fifth holds the grill or panel thickness. Casings
// and grill lines keep a band (a wall solid, subtype 140, whose sourceObject
// is the outline) as their built piece in typeData; panels keep none, the
// opening's builders make their slabs.

#include <cstdint>

struct Objex;

enum ComponentKind : int32_t {
    kWindowCasingComponent = 0,
    kGrillComponent = 1,
    kDoorCasingComponent = 2,
    kPanelComponent = 3,
};

// The component kind of an outline; -1 for no object, an object that is not a
// 2D shape, or a kind value outside 0 to 3. Only 2D shapes carry a kind: the
// same parameter is a wall's footing width.
int32_t ComponentKindOf(const Objex* object);
bool IsCasingKind(int32_t kind);

// The preview wall the tool reads at launch; never selectable.
extern Objex* gPreviewWallObject;
// Casing thickness (world units, fixed), grill and panel thickness (world
// units, set by the component inspector).
extern float gTrimThickness;
extern float gGrillThickness;
extern float gPanelThickness;
// Set by the library save while it writes a definition: the opening then
// holds its export pieces.
extern uint8_t gExportingWindow;

// False for no object and for the preview wall.
bool ComponentToolCanObjectBeSelected(const Objex* object);

// Reverses the point order; each point's in and out tangents swap and turn
// round, so the curves stay where they were.
void Reverse2DObjectDirection(Objex* object);

// The parallel-direction test (GetKZXParallelDirection); with fix set, an
// outline whose first edge does not have the inside on its a + pi/2 side is
// reversed. Answers the test's result before any reversal.
int16_t Verify2DObjectDirection(Objex* object, bool fix);

// True when no three consecutive points bend (x and z, 0.001 radian); also for
// no object and fewer than three points. The closing segment is not examined
// and a reversal of direction counts as a bend.
bool IsObjectColinear(const Objex* object);

// -1 when the point 2 units off the middle of the first edge, on its a + pi/2
// side, lies inside the first ring (non-zero winding, projected on the working
// plane and rounded to whole numbers), 1 when it does not, for no object, no
// document or fewer than two points; 0 without document settings.
int16_t GetKZXParallelDirection(const Objex* object);

// Rebuilds the band of a casing (justified to the outside) or grill line
// (centred) from its pen width; panels and other kinds are left unbuilt.
void UpdateWindowGrill(Objex* outline);

// Deselects the object; a component outline is replaced on its layer by one
// open two-point line outline per segment (the closing one too), each with the
// outline's look, kind and thickness and its band built. Other objects stay.
void UnjoinObject(Objex* object);
