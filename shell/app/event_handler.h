#pragma once
// The command handler of the document windows. So far it holds the view
// resets that printing, the window and pasting need; the menu commands join
// it as they are built.

class Win32EventHandler {
public:
    static Win32EventHandler* sharedEventHandler();

    // The view reference point back to the lot's corner, the view offsets
    // cleared, the viewing height updated.
    void resetView();
    // The plan's vertical offset cleared and the working elevation at the
    // current floor's base height. Nothing without a current layer.
    void updateViewingHeight();
    // The top plan: standard tool, view angles, the stored top-view zoom, and
    // the plan's 2D view layer current (redrawn only when that changed).
    void viewTop();
    // Zoom 1.0, stored as the zoom of the view the plan is in. No redraw.
    void actualSize();
    // The render-style (10000 to 10003) and viewpoint (5151 to 5154) commands
    // of the 3D view panel's menus; reported to the hook recorder until the
    // commands are built.
    void setRenderStyleUsingCommand(int tag);
    void setViewpointUsingCommand(int tag);
};
