#pragma once
// The two walks over the scene list. A final frame calls RenderGLPlaneObjects
// once per anti-aliasing pass; every real-time frame and every picking call
// calls RealTimeRenderGLPlaneObjects, which compiles the unchanging part of
// the scene into one display list and afterwards only calls it (plants and
// photos, which turn with the camera, are drawn every frame).
//
// Both decide by one visibility rule which surfaces a pass draws, cut holes
// with the stencil buffer (each holed face takes the next stencil value; the
// stencil is cleared before the value would pass 255, since OpenGL clamps
// the reference and one face's holes would cut another), draw floors with
// their cut-outs by the side the viewer is on, grid planes inside pool
// outlines and ceilings with their cut-outs. The final walk draws translucent
// surfaces last, blended, and stops when the user presses Escape.

#include <cstdint>
#include <vector>

struct DocState;
struct Objex;
struct PlaneObject;

// Render option bits that hide kinds of surfaces.
inline constexpr int32_t kHideDoorsBit = 1;
inline constexpr int32_t kHideObjectsBit = 2;
inline constexpr int32_t kHidePlantsBit = 4;
inline constexpr int32_t kHideRoofsBit = 8;
inline constexpr int32_t kHideElectricalBit = 128;
inline constexpr int32_t kHidePlumbingBit = 256;
inline constexpr int32_t kHideHVACBit = 512;

// The stencil value the next holed face writes; 2 after every clear.
extern int32_t gCurrentStencilValue;
// Set by the shadow render: plants are left out; surfaces of objects that
// cast no shadow are left out; the transparent pass is skipped.
extern uint8_t gNoPlants;
extern uint8_t gHideNonShadowObjects;
extern uint8_t gSkipTransparent;
// The floor walks clear the stencil on a layer only before they draw on it:
// every later reader of the stencil clears it first, so a layer with nothing
// to draw needs no clear (and a walk may end with marks left and the stencil
// value past the first). Set, every layer clears as it starts; the comparison
// tests draw both ways.
extern bool gStencilClearedOnEveryFloorLayer;
// Set, every clear of the stencil is done even where it is known clear (no
// promise is taken, and a quick frame clears it after its background); the
// comparison tests draw both ways.
extern bool gStencilClearsAlwaysDone;
// The final walk's later steps (floors, pools, ceilings, see-through faces)
// go only through the records of the kinds they draw, which the main step
// sorts out of the list; set, they follow the links through every record
// instead; the comparison tests draw both ways.
extern bool gFinalWalkReadsLinks;

// An object marked to cast no shadow (the green of its second colour is 1).
bool CastsNoShadow(const Objex* object);

// Whether the main walks draw a surface that is neither a plant nor a photo.
bool DrawnInMainWalk(const PlaneObject& object, const DocState& settings);
// Whether a floor cut-out (or fill plane, or pool outline) cuts for the
// viewer: `above` is the side decided for it.
bool CutOutFacesViewer(const PlaneObject& cutOut, bool above);
// The side of the viewer for a cut-out: above in any camera mode but the
// walk-through, where the eye height is compared with its first vertex; a
// plane object without vertices keeps `previous`.
bool ViewerAbove(const PlaneObject& cutOut, const DocState& settings, bool previous);
// Adds 1 to gCurrentStencilValue, clearing the stencil first when it would
// pass 255.
void AdvanceStencilValue();

// The rasterizer clears the stencil alone pixel by pixel (it keeps the depth
// packed with it), which costs more than the rest of a final pass. So a final
// pass tells the walks that its whole stencil was just cleared: until a walk
// marks the stencil, its clears of the stencil are left out. The promise holds
// only between the two calls, and only when the clear was not cut by a
// scissor and no stencil operation but keep was set. A pass drawn into its
// own part of a larger frame passes true: the scissor set now bounds the whole
// pass, so a clear cut by that same scissor clears all of the pass's stencil.
// A quick (not anti-aliased) frame promises the same after InitializeGLScene.
void BeginStencilKnownClear(bool scissorBoundsPass = false);
void EndStencilKnownClear();

// While one lives, each final walk that goes through its whole list also
// keeps the list's light surfaces (surface code 111), in list order, until
// the next walk or the holder's end: the glows drawn over the frame then need
// not go through the whole list again. The list must not change meanwhile.
class ScopedKeptWalkLights {
public:
    ScopedKeptWalkLights();
    ~ScopedKeptWalkLights();
    ScopedKeptWalkLights(const ScopedKeptWalkLights&) = delete;
    ScopedKeptWalkLights& operator=(const ScopedKeptWalkLights&) = delete;

private:
    bool wasKeeping_;
};
// The light surfaces kept from the last walk when it went through the whole
// list from `first`; null otherwise.
const std::vector<PlaneObject*>* KeptWalkLights(const PlaneObject* first);

void RenderGLPlaneObjects(PlaneObject* first);
void RenderGLFloorPlaneObjects(PlaneObject* first, bool realTime);
void RenderGLPoolPlaneObjects(PlaneObject* first);
void RenderGLCeilingPlaneObjects(PlaneObject* first, bool realTime);
void RenderGLPlaneObjectsPlantsOnly(PlaneObject* first);
void RealTimeRenderGLPlaneObjects(PlaneObject* first);
