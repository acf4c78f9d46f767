#pragma once
// One pane of the inspector panel as the panel sees it: a view that the panel
// shows, filled from the selected objects or from the current tool's
// defaults. Each pane is made once, on first use, and kept by the panel.

struct Objex;
class QWidget;

class InspectorPane {
public:
    virtual ~InspectorPane() = default;
    virtual QWidget* inspectorView() const = 0;
    // Called once per selected object of the pane's kind in a refresh (true
    // for the first), or with null and true for the tool's defaults.
    virtual void updatePropertiesForObject(Objex* object, bool initialize)
    {
        (void)object;
        (void)initialize;
    }
    // Tool-only panes fill their controls from the document defaults here.
    virtual bool isToolPane() const { return false; }
    virtual void updateToolProperties() {}
};
