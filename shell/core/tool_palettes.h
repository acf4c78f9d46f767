#pragma once
// The floating tool palettes as the document windows use them. Each palette
// is one window shared by every document, made with the application delegate
// and kept as one of its panels: a small tool window that does not take the
// keyboard from the document window when it comes up, keeps its frame in the
// preferences under its own name ("NSWindow Frame SnapPanel"...) and tells
// the delegate when it is shown or closed, so that the palettes can be hidden
// and brought back together around add-on tool runs and minimising.

#include "shell/core/app_controller.h"

#include <QObject>
#include <QString>

class QAction;
class QLineEdit;
class QWidget;

class ToolPaletteWindow : public QObject, public FloatingPanel {
public:
    ~ToolPaletteWindow() override;
    ToolPaletteWindow(const ToolPaletteWindow&) = delete;
    ToolPaletteWindow& operator=(const ToolPaletteWindow&) = delete;

    bool isVisible() const override;
    // Shows the window and tells the delegate that the palette is shown.
    void show() override;
    void close() override;
    QWidget* window() const override { return window_; }
    // Restores the frame stored under the palette's name, when there is one.
    void setAutoSaveName() override;
    // The window goes: its frame is stored under the palette's name and the
    // delegate told that the palette is hidden.
    void windowWillClose();

protected:
    ToolPaletteWindow(AppController::Panel which, const QString& title);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppController::Panel which_;
    QWidget* window_;
};

// The snap palette: the snap offset of the current document, the distance
// along a segment that the segment-offset snap mode snaps to.
class SnapPaletteController : public ToolPaletteWindow {
public:
    SnapPaletteController();
    // The delegate's snap palette; null without a delegate.
    static SnapPaletteController* sharedSnapPaletteController();

    // Shows the length (inches) in the document's units.
    void setSnapOffsetText(float inches);
    // Shows the current document's snap offset; nothing without one.
    void updateSnapOffsetText();
    QLineEdit* offsetText() const { return offsetText_; }

private:
    QLineEdit* offsetText_;
};

// The plan tool palette: the window that holds the tools of the current plan.
class PlanToolPaletteController : public ToolPaletteWindow {
public:
    PlanToolPaletteController();
    // The delegate's plan tool palette; null without a delegate.
    static PlanToolPaletteController* sharedPlanToolPaletteController();
};

// Undo and redo of the current design, on the keys of the Edit menu, while
// the window (a palette or a panel) is the active one: the design's undo ring
// is the engine's, so any window can step it.
struct DesignUndoActions {
    QAction* undo;
    QAction* redo;
};
DesignUndoActions AddDesignUndoActions(QWidget* window, const QString& undoText, const QString& redoText);

// A window frame as the preferences keep it under "NSWindow Frame <name>":
// "x y width height", the position of the frame's top-left corner and the
// size of the window's content. A missing or malformed value changes nothing.
QString WindowFrameKey(const char* name);
void SaveWindowFrame(const QWidget* window, const char* name);
bool RestoreWindowFrame(QWidget* window, const char* name);
