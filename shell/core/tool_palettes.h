#pragma once
// The floating tool palettes as the document windows use them. Each palette
// is one window shared by every document, made with the application delegate
// and kept as one of its panels: a small tool window that does not take the
// keyboard from the document window when it comes up, keeps its frame in the
// preferences under its own name ("NSWindow Frame SnapPanel"...) and tells
// the delegate when it is shown or closed, so that the palettes can be hidden
// and brought back together around add-on tool runs and minimising.

#include "engine/model/replaceable.h"
#include "shell/core/app_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

class QAction;
class QKeyEvent;
class QWidget;

// Whether closing the palette's window tells the delegate that it is hidden:
// the host's, for every palette. A tool program whose delegate decides alone
// which palettes come up varies it (shell/core/slots.h).
bool HostPaletteCloseRecordsHidden(AppController::Panel which);
extern Replaceable<bool(AppController::Panel)> PaletteCloseRecordsHidden;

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
    // delegate told that the palette is hidden (PaletteCloseRecordsHidden).
    void windowWillClose();

protected:
    ToolPaletteWindow(AppController::Panel which, const QString& title);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppController::Panel which_;
    QWidget* window_;
    // The control whose key press goes unseen: its key went to the menus.
    QPointer<QObject> swallowKeyOf_;
};

// What the core asks of the three tool palettes. The palettes themselves
// live in shell/inspectors, a layer above the core; they register their
// makers with the application delegate (AppController::registerPanelMaker)
// and the core reaches them only through these interfaces. Each accessor is
// null without a delegate or while the palette is a stand-in (a program that
// builds none).
class SnapPalette {
public:
    virtual ~SnapPalette() = default;
    // Shows the mode as current; the engine has already set gCurSnap.
    virtual void setSnapTool(int16_t mode) = 0;
    // Shows the length (inches) in the document's units.
    virtual void setSnapOffsetText(float inches) = 0;
    // Shows the current document's snap offset; nothing without one.
    virtual void updateSnapOffsetText() = 0;
};
SnapPalette* SharedSnapPalette();

class PlanToolPalette {
public:
    virtual ~PlanToolPalette() = default;
    // Shows the tools of a plan (0 foundation ... 8 detail); any other
    // number shows none.
    virtual void loadToolPaletteForPlan(int plan) = 0;
    // No tool cell is on.
    virtual void removeToolSelection() = 0;
    // The plant growth level of the current document.
    virtual void updatePlantGrowthIndicatorLevel() = 0;
};
PlanToolPalette* SharedPlanToolPalette();

class EditToolPalette {
public:
    virtual ~EditToolPalette() = default;
    // The arrow's cell on and the arrow cursor in the plan; gCurTool is the
    // caller's to set.
    virtual void selectArrowTool() = 0;
    virtual void removeToolSelection() = 0;
};
EditToolPalette* SharedEditToolPalette();

// Undo and redo of the current design, on the keys of the Edit menu, while
// the window (a palette or a panel) is the active one: the design's undo ring
// is the engine's, so any window can step it.
struct DesignUndoActions {
    QAction* undo;
    QAction* redo;
};
DesignUndoActions AddDesignUndoActions(QWidget* window, const QString& undoText, const QString& redoText);

// A key held with Ctrl, Alt or Meta that reached a palette's or panel's
// window unused goes to the menus of the main document window: the
// application's shortcuts (Quit, Undo, New...) work while a palette is the
// active window. True when an enabled item of that window took it.
bool ForwardKeyToMainWindowMenus(const QKeyEvent& key);

// A window frame as the preferences keep it under "NSWindow Frame <name>":
// "x y width height", the position of the frame's top-left corner and the
// size of the window's content. A missing or malformed value changes nothing.
QString WindowFrameKey(const char* name);
void SaveWindowFrame(const QWidget* window, const char* name);
bool RestoreWindowFrame(QWidget* window, const char* name);
