#include "engine/model/render_hooks.h"

#include "engine/model/hooks.h"

#include <string>

namespace {
// Called for every object moved or deleted: the detail is made only for a
// recorder that listens.
void RecordObjectChanged3D(Objex* object)
{
    if (CurrentHookRecorder())
        RecordHookCall("ObjectChanged3D", PointerDetail(object));
}

void RecordRenderAllLayers() { RecordHookCall("RenderAllLayers"); }

void RecordDeleteRendererObject(Objex* object)
{
    if (CurrentHookRecorder())
        RecordHookCall("DeleteRendererObject", PointerDetail(object));
}

void RecordDeleteTextures(const std::vector<uint32_t>& textureNames)
{
    std::string detail;
    for (uint32_t name : textureNames) {
        if (!detail.empty())
            detail += ' ';
        detail += std::to_string(name);
    }
    RecordHookCall("DeleteTextures", detail);
}

void RecordDeleteSceneDisplayList() { RecordHookCall("DeleteSceneDisplayList"); }

void RecordResetFinalColorCaches() { RecordHookCall("ResetFinalColorCaches"); }

bool RecordSceneHasPlaneObjects()
{
    RecordHookCall("SceneHasPlaneObjects");
    return false;
}

std::vector<ScenePlaneTexture> RecordScenePlaneTextures()
{
    RecordHookCall("ScenePlaneTextures");
    return {};
}
}  // namespace

constexpr RenderHooks kRecordingRenderHooks{
    .ObjectChanged3D = &RecordObjectChanged3D,
    .RenderAllLayers = &RecordRenderAllLayers,
    .DeleteRendererObject = &RecordDeleteRendererObject,
    .DeleteTextures = &RecordDeleteTextures,
    .DeleteSceneDisplayList = &RecordDeleteSceneDisplayList,
    .ResetFinalColorCaches = &RecordResetFinalColorCaches,
    .SceneHasPlaneObjects = &RecordSceneHasPlaneObjects,
    .ScenePlaneTextures = &RecordScenePlaneTextures,
};

constinit RenderHooks gRenderHooks = kRecordingRenderHooks;
