#include "shell/app/event_handler.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/hooks.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/view_layers.h"
#include "engine/model/view_state.h"

#include <string>

namespace {
constexpr int kTopViewCommand = 5149;
}

Win32EventHandler* Win32EventHandler::sharedEventHandler()
{
    static Win32EventHandler handler;
    return &handler;
}

void Win32EventHandler::resetView()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    settings->origin3D.floatH = settings->lotBounds.floatRight;
    settings->origin3D.floatD = settings->lotBounds.floatTop;
    gGlobalXOffset = 0.0f;
    gGlobalZOffset = 0.0f;
    updateViewingHeight();
}

void Win32EventHandler::updateViewingHeight()
{
    DocState* settings = CurrentDocState();
    if (!settings || !gCurDocument->itsCurLayer)
        return;
    gGlobalYOffset = 0.0f;
    settings->origin3D.floatV = 0.0f;
    settings->workingElevation = GetLayerAbsBaseHeight(gCurDocument->itsCurLayer);
}

void Win32EventHandler::viewTop()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    ResetStandardTool(false);
    settings->viewOrientation = 2;
    gXViewAngle = 90.0f;
    gYViewAngle = 0.0f;
    gViewFactor = 1.0f;
    gPerspective = 0;
    resetView();
    settings->zoom = settings->printZoom;
    Layer* viewLayer = Get2DViewLayer(kTopViewCommand);
    if (viewLayer && viewLayer != gCurDocument->itsCur2DLayer) {
        gCurDocument->itsCur2DLayer = viewLayer;
        Set2DViewLayerVisibility(viewLayer);
        Refresh();
    }
}

void Win32EventHandler::actualSize()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    settings->zoom = 1.0f;
    resetView();
    if (GetCurrentView() == kTopViewCommand)
        settings->printZoom = 1.0f;
    else
        settings->printScale = 1.0f;
}

void Win32EventHandler::setRenderStyleUsingCommand(int tag)
{
    RecordHookCall("setRenderStyleUsingCommand", std::to_string(tag));
}

void Win32EventHandler::setViewpointUsingCommand(int tag)
{
    RecordHookCall("setViewpointUsingCommand", std::to_string(tag));
}
