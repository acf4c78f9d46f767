#pragma once
// What the core knows of the inspector panel. The panel itself lives in
// shell/inspectors, a layer above the core that the host and the tool
// programs link; it registers its maker with the application delegate
// (AppController::registerPanelMaker) and the core reaches it only through
// this interface: the engine's refresh entry and the document window's
// no-properties text on load.

class QWidget;

class InspectorPanel {
public:
    virtual ~InspectorPanel() = default;
    // Shows the pane of the selection (true) or of the current tool (false).
    virtual void updatePropertiesState(bool showSelection) = 0;
    // Shows a pane's view, or the no-properties text for null.
    virtual void swapCurrentViewWithInspectorView(QWidget* paneView) = 0;
};

// The delegate's inspector panel; null without a delegate or before a panel
// was registered.
InspectorPanel* SharedInspectorPanel();
