#include "engine/construct3d/construct3d_hooks.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/render_hooks.h"

void InstallConstruct3DHooks()
{
    gRenderHooks.DeleteRendererObject = &DeleteRendererObject;
    gRenderHooks.SceneHasPlaneObjects = &SceneHasPlaneObjects;
    gRenderHooks.ScenePlaneTextures = &ScenePlaneTextures;
}
