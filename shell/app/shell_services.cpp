#include "shell/app/shell_services.h"

#include "engine/model/shell_services.h"
#include "shell/app/document_view.h"
#include "shell/app/live_view_controller.h"

#include <QString>
#include <QWidget>

namespace {

LiveViewController* Panel() { return LiveViewController::sharedLiveViewController(); }

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The plan view of the main document window redraws what can be seen of it.
void RefreshPlanView()
{
    if (QDVDocumentView* view = QDVDocumentView::currentDocumentView())
        view->update();
}

void SetLiveViewNeedsDisplay()
{
    if (QWidget* view = Panel()->liveViewOGLView())
        view->update();
}

bool IsLiveViewVisible() { return Panel()->isVisible(); }

void InitializeAnimatedLVStatus() { Panel()->initializeAnimatedLVStatus(); }

void ResetAnimatedLVStatus() { Panel()->resetAnimatedLVStatus(); }

void SetLVStatusString(std::string_view text) { Panel()->setLVStatusString(FromUtf8(text)); }

void InitializeLVLightProgress(long count) { Panel()->initializeLVLightProgressUsingLightCount(count); }

void UpdateLVLightProgress(long done) { Panel()->updateLVLightProgressWithLightCount(done); }

void ResetLVLightProgress() { Panel()->resetLVLightProgress(); }

}  // namespace

void InstallShellServices()
{
    gShellServices.Refresh = &RefreshPlanView;
    gShellServices.SetLiveViewNeedsDisplay = &SetLiveViewNeedsDisplay;
    gShellServices.IsLiveViewVisible = &IsLiveViewVisible;
    gShellServices.InitializeAnimatedLVStatus = &InitializeAnimatedLVStatus;
    gShellServices.ResetAnimatedLVStatus = &ResetAnimatedLVStatus;
    gShellServices.SetLVStatusString = &SetLVStatusString;
    gShellServices.InitializeLVLightProgress = &InitializeLVLightProgress;
    gShellServices.UpdateLVLightProgress = &UpdateLVLightProgress;
    gShellServices.ResetLVLightProgress = &ResetLVLightProgress;
}
