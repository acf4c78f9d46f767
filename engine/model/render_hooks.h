#pragma once
// What the engine asks of the 3D scene and the renderer.
//
// engine/construct3d fills the scene-list entries (ObjectChanged3D,
// RenderAllLayers, DeleteRendererObject, the plane queries); engine/render
// fills the entries that hold GL objects (DeleteTextures,
// DeleteSceneDisplayList) and the one of its own state
// (ResetFinalColorCaches). Until then each holds a recording default
// (hooks.h) that answers "nothing there".

#include <cstdint>
#include <vector>

struct Objex;

// What the palette code reads of one plane object of the 3D scene.
struct ScenePlaneTexture {
    int16_t planeKind = 0;
    int32_t firstTexture = 0;
    int32_t secondTexture = 0;
};

struct RenderHooks {
    // The object's 3D form changed: the scene drops what it made from the
    // object and builds it again when the 3D view shows.
    void (*ObjectChanged3D)(Objex* object);
    // Marks the whole 3D scene for rebuilding and rebuilds it when it shows.
    void (*RenderAllLayers)();
    // The scene drops the plane objects it made from an object that goes away.
    void (*DeleteRendererObject)(Objex* object);
    // The 3D view releases its texture objects of these names (glDeleteTextures
    // in its own context).
    void (*DeleteTextures)(const std::vector<uint32_t>& textureNames);
    // The renderer drops its compiled copy of the scene (the real-time pass's
    // display list, in its own context); the next frame compiles it again.
    void (*DeleteSceneDisplayList)();
    // The final renderer forgets the colour it carries from one patch of a
    // curved surface to the next: the scene is rebuilt, and a new patch may
    // have its owner at the address of one that went.
    void (*ResetFinalColorCaches)();
    // The 3D scene's plane objects: whether there is any, and the plane kind
    // and both texture identifiers of each plane object of the scene list and
    // of the child and attachment lists of each (empty while no scene is built).
    bool (*SceneHasPlaneObjects)();
    std::vector<ScenePlaneTexture> (*ScenePlaneTextures)();
};

// The entries in force, and the recording defaults.
extern constinit RenderHooks gRenderHooks;
extern const RenderHooks kRecordingRenderHooks;
