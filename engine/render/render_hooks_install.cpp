#include "engine/render/render_hooks_install.h"

#include "engine/model/globals.h"
#include "engine/model/render_hooks.h"
#include "engine/render/final_renderers.h"
#include "engine/render/gl_context.h"
#include "engine/render/selection_names.h"

#include <GL/gl.h>

#include <vector>

uint32_t gSceneDisplayList;
uint8_t gGLPickMode;

namespace {
// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetRenderHooksInstallGlobals()
{
    gSceneDisplayList = 0;
    gGLPickMode = 0;
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetRenderHooksInstallGlobals();
    return RegisterGlobalsReset(&ResetRenderHooksInstallGlobals);
}();
}  // namespace

namespace {

// Texture names live in the 3D view's context; when it was never made, no
// texture was loaded and there is nothing to delete.
void DeleteTexturesInLiveView(const std::vector<uint32_t>& textureNames)
{
    if (textureNames.empty() || !LiveViewGLContextExists())
        return;
    ScopedLiveViewGLContext context;
    if (!context.IsCurrent())
        return;
    glDeleteTextures(static_cast<GLsizei>(textureNames.size()), textureNames.data());
}

void DeleteSceneDisplayListInLiveView()
{
    // The names go with the scene they were given over.
    ClearSelectionNames();
    if (gSceneDisplayList == 0)
        return;
    if (LiveViewGLContextExists()) {
        ScopedLiveViewGLContext context;
        if (context.IsCurrent())
            glDeleteLists(gSceneDisplayList, 1);
    }
    gSceneDisplayList = 0;
}

}  // namespace

void InstallRenderHooks()
{
    gRenderHooks.DeleteTextures = &DeleteTexturesInLiveView;
    gRenderHooks.DeleteSceneDisplayList = &DeleteSceneDisplayListInLiveView;
    gRenderHooks.ResetFinalColorCaches = &ResetFinalColorCaches;
}
