#pragma once
// The door tool's main window for the benches of its 3D view and workspace:
// the tool's versions installed, a new design with the tool's settings, the
// preview wall read from its file and fitted, the home view and the scene
// built at the frame's size. Everything it changed goes back when it ends.
//
// The frames are drawn either at a set frame size, as for an export, while
// the view keeps its laid-out size and is not handed them (the render
// benches), or at the view's own size with the view fixed to the frame's size
// for the bench's life, so each frame is shown and painted into the window
// (the display benches). The window system may refuse the size (a small
// screen): `viewSizeMet` says whether the view got it, wholly inside its
// window.

#include <algorithm>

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
#include <QElapsedTimer>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

namespace component_bench {

// kAtFrameSize: drawn at the set size, not shown. kShownInView: the view
// fixed to that size, each frame shown and painted.
enum class Frames { kAtFrameSize, kShownInView };

struct ToolWindow {
    // The tool's view takes the frames; the view that had them gets them back
    // after the session has closed the tool's window.
    ScopedLiveViewTarget frames{CurrentLiveViewTarget()};
    HostVersionsAfterward hostAfterward;
    HostSession session;
    QDVDocument* document = nullptr;
    QDVWindowController* window = nullptr;
    QPointer<QWidget> view3D;
    bool viewSizeMet = false;
    bool ready = false;

    // `draw` adds the design once the preview wall is read, before the wall
    // is fitted to it.
    explicit ToolWindow(QSize frame, const std::function<void(DocState*)>& draw = {},
                        Frames frames = Frames::kAtFrameSize)
    {
        InstallPortanoReplacements();
        document = session.documents->newDocument();
        if (!document)
            return;
        gCurDocument = document->documentModel();
        window = document->windowController();
        view3D = PlaceMainWindowLiveView(window);
        if (!view3D)
            return;
        window->showWindow();
        QCoreApplication::processEvents();
        if (frames == Frames::kShownInView)
            fixViewSize(frame);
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
        if (frames == Frames::kAtFrameSize)
            SetLiveViewFrameSize(frame);
        ready = gGLPlaneObjects.first != nullptr;
    }
    ~ToolWindow()
    {
        SetLiveViewFrameSize(QSize());
        if (view3D && fixedSize_) {
            view3D->setMinimumSize(oldMinimum_);
            view3D->setMaximumSize(oldMaximum_);
        }
        DisposePreviewWall();
        RestoreComponentToolShellSlots();
    }

    // The view's size in pixels, as its frames are drawn.
    QSize viewPixelSize() const
    {
        return view3D ? view3D->size() * view3D->devicePixelRatio() : QSize();
    }

private:
    // The window grows to hold the view; the window system answers within a
    // few events, or never when the screen is too small.
    void fixViewSize(QSize size)
    {
        oldMinimum_ = view3D->minimumSize();
        oldMaximum_ = view3D->maximumSize();
        fixedSize_ = true;
        view3D->setFixedSize(size);
        QElapsedTimer waited;
        waited.start();
        while (view3D && view3D->size() != size && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // A fixed size does not make the window hold the whole view: its
        // parents may clip it, and then only the part left is painted and
        // shown. The window grows by what is missing.
        if (view3D && view3D->size() == size) {
            const QSize seen = view3D->visibleRegion().boundingRect().size();
            QWidget* top = view3D->window();
            top->resize(top->size() + QSize(std::max(0, size.width() - seen.width()),
                                            std::max(0, size.height() - seen.height())));
            waited.restart();
            while (view3D && view3D->visibleRegion().boundingRect().size() != size && waited.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        viewSizeMet = view3D && viewPixelSize() == size && view3D->visibleRegion().boundingRect().size() == size;
    }

    QSize oldMinimum_;
    QSize oldMaximum_;
    bool fixedSize_ = false;
};

}  // namespace component_bench
