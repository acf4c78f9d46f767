/*
 * Runs undo, redo and snapshot restores so that the casing size and preview wall follow the
 * restored design. The plan extents are noted before a restore, and a follow-up passed to the
 * shared restore compares them with the restored ones. The note lives in a file-level variable
 * because the follow-up takes no arguments.
 */
#include "tools/portano/tool_undo.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/start_up.h"

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/app_controller.h"
#include "shell/core/window_controller.h"
#endif

namespace {

FloatRect sExtentsBeforeRestore{};

bool SameRect(const FloatRect& a, const FloatRect& b)
{
    // An exact comparison: the smallest difference counts as a changed workspace.
    return a.floatTop == b.floatTop && a.floatLeft == b.floatLeft && a.floatBottom == b.floatBottom &&
           a.floatRight == b.floatRight;
}

void ResizePlanView()
{
#ifdef DOMISTO_TOOL_FRAME
    AppController* app = AppController::sharedAppController();
    if (QDVWindowController* window = app ? app->mainWindowController() : nullptr)
        window->resetDocumentViewFrame();
#endif
}

// The boundary goes back before the wall is refitted, so that the fit notes
// the restored boundary as the one the next rescale starts from.
void FollowRestoredWorkspace()
{
    const DocState* settings = CurrentDocState();
    const bool workspaceChanged = !SameRect(settings->lotBounds, sExtentsBeforeRestore);
    if (workspaceChanged)
        gCasingSize = settings->lotBounds;
    UpdateCasingRelated(false);
    if (workspaceChanged)
        ResizePlanView();
}

}  // namespace

int ComponentToolRestoreState(const char* path)
{
    const DocState* settings = CurrentDocState();
    // Must be taken before the restore, which puts other extents in the settings.
    sExtentsBeforeRestore = settings ? settings->lotBounds : FloatRect{};
    return RestoreStateWith(path, &FollowRestoredWorkspace);
}

void ComponentToolDoUndo() { StepUndoRing(true); }

void ComponentToolDoRedo() { StepUndoRing(false); }
