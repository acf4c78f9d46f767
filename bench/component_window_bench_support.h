#pragma once
// The door tool's main window for the benches of its 3D view and workspace:
// the tool's versions installed, a new design with the tool's settings, the
// preview wall read from its file and fitted, the home view and the scene
// built at the frame's size. Everything it changed goes back when it ends.

#include "bench/host_session.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_hooks.h"
#include "engine/render/live_view_surface.h"
#include "shell/core/document.h"
#include "shell/core/slots.h"
#include "shell/core/window_controller.h"
#include "tests/tools/portano/shell/component_shell_slots.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/preview_wall_file.h"
#include "tools/portano/replacements.h"
#include "tools/portano/start_up.h"

#include <QCoreApplication>
#include <QSize>

#include <functional>

namespace component_bench {

struct ToolWindow {
    // The tool's view takes the frames; the view that had them gets them back
    // after the session has closed the tool's window.
    ScopedLiveViewTarget frames{CurrentLiveViewTarget()};
    HostVersionsAfterward hostAfterward;
    HostSession session;
    QDVDocument* document = nullptr;
    QDVWindowController* window = nullptr;
    bool ready = false;

    // `draw` adds the design once the preview wall is read, before the wall
    // is fitted to it.
    explicit ToolWindow(QSize frame, const std::function<void(DocState*)>& draw = {})
    {
        InstallPortanoReplacements();
        document = session.documents->newDocument();
        if (!document)
            return;
        gCurDocument = document->documentModel();
        window = document->windowController();
        if (!PlaceMainWindowLiveView(window))
            return;
        window->showWindow();
        QCoreApplication::processEvents();
        DocState* settings = CurrentDocState();
        ApplyComponentToolSettings(settings, true, 1);
        InitializeBoundarySize();
        if (TempWallDataRead(MakePreviewWallFile()) != 1)
            return;
        if (draw)
            draw(settings);
        MainWindowLiveViewController::sharedLiveViewController()->controlledFlyAround();
        UpdateCasingRelated(false);
        SetToHomeView();
        gRenderHooks.RenderAllLayers();
        SetLiveViewFrameSize(frame);
        ready = gGLPlaneObjects.first != nullptr;
    }
    ~ToolWindow()
    {
        SetLiveViewFrameSize(QSize());
        DisposePreviewWall();
        RestoreComponentToolShellSlots();
    }
};

}  // namespace component_bench
