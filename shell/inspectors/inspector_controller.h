#pragma once
// The inspector panel: a floating tool window that shows one pane at a time,
// with the properties of the objects selected on the current floor or, when
// the selection gives nothing to show, the defaults of the current tool. The
// rest of the system refreshes it through one entry (updatePropertiesState,
// reached by the engine as ShellServices::UpdatePropertiesState); the panel
// decides the pane, swaps it in keeping its top edge where it is, and has the
// pane fill itself. The panes edit the objects and the defaults themselves.

#include "shell/core/inspector_panel.h"
#include "shell/core/tool_palettes.h"
#include "shell/inspectors/inspector_tables.h"

#include <QRect>

#include <array>
#include <memory>

class QLabel;
struct Objex;

class InspectorController : public ToolPaletteWindow, public InspectorPanel {
public:
    InspectorController();
    ~InspectorController() override;

    // The delegate's panel; null without a delegate or with another panel.
    static InspectorController* sharedInspectorController();

    // ---- InspectorPanel ----
    void updatePropertiesState(bool showSelection) override;
    void swapCurrentViewWithInspectorView(QWidget* paneView) override;

    // The saved frame, keeping its top edge and width when it is taller
    // than the panel's own.
    void setAutoSaveName() override;

    // The pane of a pane type, made on first use; null when it has none.
    InspectorPane* paneForType(int32_t paneType);
    InspectorPane* pane(PaneClass which);
    QWidget* loadInspectorView(int32_t paneType);
    // Feeds one object to the refresh; false ends the walk.
    bool updatePropertiesObjectStateSelectedType(Objex* object, int32_t* paneType);
    // Routes a fill request: an object by its own kind, null to the current
    // tool's pane.
    void updatePropertiesForObjectInitialize(Objex* object, bool initialize);

    QWidget* parentView() const { return parentView_; }
    QLabel* noPropertiesText() const { return noPropertiesText_; }
    QRect defaultViewRect() const { return defaultViewRect_; }
    // The pane shown now, or null with the no-properties text.
    QWidget* currentPaneView() const { return currentView_; }

private:
    QWidget* parentView_;
    QLabel* noPropertiesText_;
    QRect defaultViewRect_;
    int interfaceHeight_;
    QWidget* currentView_ = nullptr;
    std::array<std::unique_ptr<InspectorPane>, static_cast<size_t>(PaneClass::kCount)> panes_;
};

// Registers the panel's maker with the application delegate; every program
// that shows an inspector calls it at start-up, before the delegate is made.
void StartInspectors();
