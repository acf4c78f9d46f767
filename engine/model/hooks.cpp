/*
 * Holds the one recorder that the recording defaults report to, and puts the seven hook tables
 * back to those defaults.
 */
#include "engine/model/hooks.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/library_hooks.h"
#include "engine/model/plan_view_hooks.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/tracking_hooks.h"

#include <cstdint>

namespace {
// Not owned: replacing or clearing it deletes nothing, so a recorder has to stay alive until it is
// taken out.
HookRecorder* sRecorder = nullptr;
}  // namespace

void SetHookRecorder(HookRecorder* recorder) { sRecorder = recorder; }

HookRecorder* CurrentHookRecorder() { return sRecorder; }

void RecordHookCall(std::string_view name, std::string_view detail)
{
    if (sRecorder)
        sRecorder->OnCall(name, detail);
}

std::string PointerDetail(const void* p)
{
    return p ? std::to_string(reinterpret_cast<std::uintptr_t>(p)) : std::string("null");
}

// Each table is assigned whole, so entries filled at start-up go too. The recorder is cleared
// last; a test that wants one installs it after this call.
void ResetAllHooks()
{
    gShellServices = kRecordingShellServices;
    gConstructionHooks = kRecordingConstructionHooks;
    gRenderHooks = kRecordingRenderHooks;
    gTrackingHooks = kRecordingTrackingHooks;
    gLibraryHooks = kRecordingLibraryHooks;
    gPlanViewHooks = kRecordingPlanViewHooks;
    gFileFormatHooks = kRecordingFileFormatHooks;
    sRecorder = nullptr;
}
