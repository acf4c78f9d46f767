#pragma once
// The 3D scene: every plane object of the current design, in one list that
// the renderers walk, and the operations that add plane objects to it, take an
// object's plane objects out of it, and decide whether a rebuild runs now.
//
// The scene is derived data, rebuilt from the design and never stored. It is
// changed one object at a time (its plane objects removed, new ones appended
// at the end), so the list order is the order in which objects were last
// built. Whatever adds or removes plane objects drops the renderer's compiled
// copy of the scene. Main thread only.

#include "engine/construct3d/plane_records.h"
#include "engine/model/render_hooks.h"

#include <vector>

struct Objex;

// The scene list; owns its plane objects.
extern PlaneObjectList gGLPlaneObjects;
// The plane objects that trim the terrain (foundations, excavations), kept
// apart from the scene the other passes draw.
extern PlaneObjectList gGLTopoTrimPlaneObjects;
// The plane object the running builder fills.
extern PlaneObject* gCurPlaneObject;
// The plan object being converted, and the piece or attachment being
// converted; the append operations copy both into each new plane object.
extern Objex* gBase2DObject;
extern Objex* gActual3DObject;

// 1 single-sided, 2 double-sided, by the type of the object whose polygons a
// plane object holds (four-point roofs by their fill pattern).
int16_t PlaneSidedness(const Objex* owner);

// Adds a finished plane object to the scene: records its owner and the
// conversion state, lifts it to its height, gives it its sidedness,
// triangulates it (not plants, photos nor four-point roofs), links it last and
// sets gDisableRenderInterrupt. Nothing without both arguments, a current
// document and its settings. The scene takes the plane object.
void AppendPlaneObject(PlaneObject* object, Objex* owner);
// Links a plane object built complete (lifted, sided, not to be
// triangulated) at the end of the scene as it is, under its baseObject.
void LinkScenePlaneObject(PlaneObject* object);
// Adds a trim, moulding or paneling plane object to a face: double-sided,
// triangulated, last in the face's attachment list.
void AppendPlaneObjectAttachment(PlaneObject* object, PlaneObject* host);
// Adds a hole outline to a face: double-sided, last in the face's child list,
// drawn into the stencil unchanged (not triangulated).
void AppendPlaneObjectChild(PlaneObject* object, PlaneObject* host);

// Removes from the scene and frees every plane object made while the object
// was being converted, without a walk of the scene (plane objects leave the
// scene list only through these two). Drops the compiled scene whenever the
// scene is not empty, even when nothing of the object was in it.
void DeleteRendererObject(Objex* object);
// DeleteRendererObject, then frees the object's built 3D pieces (typeData),
// before an updater builds them again.
void DropBuilt3DPieces(Objex* owner);
// Frees the whole scene list.
void DeleteAllRendererObjects();
// Asks the renderer to drop its compiled copy of the scene.
void ResetSceneDisplayList();
// The 3D view must redraw: sets gRefreshRender and asks the view for a redraw.
int RenderLoop();

// The gate every single-object rebuild passes: true when the object's plane
// objects are to be built now. With the 3D view hidden nothing is built, the
// rebuild only sets gRenderOnShow so that showing the view rebuilds the scene;
// gForceRenderObjectNow builds at once (only while the scene holds plane
// objects and no whole rebuild is pending).
bool SceneBuildAllowed();

// Whether the scene holds any plane object, and what the palette code reads
// of each plane object of the scene and of the child and attachment lists of
// each: its kind and both texture identifiers.
bool SceneHasPlaneObjects();
std::vector<ScenePlaneTexture> ScenePlaneTextures();
