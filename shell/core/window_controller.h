#pragma once
// The controller of a document's window: a main window with the document's
// menu bar and its plan view in a scroll view. It makes its document current
// when the window becomes main and hands the window's close to the document
// controller, which asks to save a changed document first.

#include "engine/model/replaceable.h"

#include <QObject>
#include <QRect>
#include <QScrollArea>
#include <QSlider>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QAction;

class QComboBox;
class QDialog;
class QLabel;
class QProgressBar;
class QTabBar;
class QToolBar;
class QDVDocument;
class QDVDocumentView;
class QMainWindow;
class QMenu;
class QWheelEvent;
struct DocState;
struct SelectionState40;
namespace Ui {
class QDVDocument;
}

// The scroll view around the plan view: Ctrl+wheel zooms the plan about the
// mouse point; a plan smaller than the view stays centred.
class QDVDocumentScrollView : public QScrollArea {
public:
    explicit QDVDocumentScrollView(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// Where a new document window goes on the screen (coordinates with y down):
// while the program is launching, right of the edit and snap palettes that
// are docked at the left edge of the visible frame (5 in from the screen's
// edge when neither is); then above or below the plan tool palette when it is
// docked at the top or the bottom, else the visible frame's full height.
// While launching the width also ends 5 short of the leftmost palette docked
// at the right edge (the inspector, the content library), so that no palette
// covers the window's menu bar; otherwise the width stays, and so does x
// after launching. A palette is passed only when its window is shown (the
// edit, snap and right-hand palettes also only when on the window's screen).
QRect PlaceDocumentWindow(QRect frame, const QRect& visible, const std::optional<QRect>& editTools,
                          const std::optional<QRect>& snapTools, const std::optional<QRect>& planTools,
                          bool launching, const std::optional<QRect>& rightTools = std::nullopt);

// The zoom a Ctrl+wheel step of `delta` (notches) leads to from `zoom`: one
// step of 40 per unit, at least `minimum`, and 3.01 at most. A tool program
// with a zoom range of its own varies it (shell/core/slots.h).
float HostScrollWheelZoom(float zoom, float delta, float minimum);
extern Replaceable<float(float, float, float)> ScrollWheelZoom;

// The elevation slider: whole feet (or metres) from -10 to 20 in tenths, so
// that a release between two marks can be rounded. Its knob can be hidden for
// an elevation outside the range.
class ElevationSlider : public QSlider {
public:
    explicit ElevationSlider(QWidget* parent = nullptr);

    float elevation() const { return static_cast<float>(value()) / kSteps; }
    void setElevation(float value);
    bool shouldDrawKnob() const { return shouldDrawKnob_; }
    void setShouldDrawKnob(bool draw) { shouldDrawKnob_ = draw; }

    static constexpr float kMinimum = -10.0f;
    static constexpr float kMaximum = 20.0f;
    static constexpr int kSteps = 10;  // slider steps per unit

protected:
    void paintEvent(QPaintEvent* event) override;
    // The slider's own menu (ContextMenuFactory), validated by the plan view.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool shouldDrawKnob_ = true;
};

class QDVWindowController : public QObject {
public:
    explicit QDVWindowController(QDVDocument* document);
    ~QDVWindowController() override;

    QDVDocument* document() const { return document_; }
    QMainWindow* window() const { return window_; }
    QDVDocumentView* docView() const { return docView_; }
    QDVDocumentScrollView* scrollView() const { return scrollView_; }

    // Shows the window in front and makes it main.
    void showWindow();
    // The window title: the document's name, marked while it has changes.
    void synchronizeWindowTitleWithDocumentName();
    // The document's trace image changed: the plan view takes the new one.
    void traceImageChanged();

    // The window became main: what the WindowDidBecomeMain slot does.
    void windowDidBecomeMain();
    // The host's version: its document becomes current and the shared
    // panels, the 3D scene and the terrain follow it. Nothing when the
    // document is current already.
    void hostWindowDidBecomeMain();
    // The host's menu bar of the window (File, Edit, View, Window, Help...);
    // the BuildDocumentMenus slot's host version.
    void hostBuildMenus();

    // ---- the window's parts ----
    QToolBar* docToolbar() const { return docToolbar_; }
    QTabBar* docTabView() const { return docTabView_; }
    QComboBox* activeFloorTBPopUpButton() const { return activeFloorTBPopUpButton_; }
    ElevationSlider* elevationSlider() const { return elevationSlider_; }
    QLabel* elevationText() const { return elevationText_; }
    QLabel* statusText() const { return statusText_; }
    // Redraws what can be seen of the plan view.
    void refreshDocumentVisibleView();
    // The 3D view of a window that shows one beside the plan (the tools'
    // main windows); null in the host's, whose 3D view is a panel.
    QWidget* liveViewOGLView() const { return liveViewOGLView_; }
    // Places the view right of the plan, sharing the width with it; the
    // window owns it from then on. Once per window.
    void placeLiveViewOGLView(QWidget* view);

    // ---- status field ----
    void setStatusBarText(const QString& text);
    void clearStatusBar();

    // ---- plans, floors and elevation ----
    // A tab chosen: its plan becomes the current plan with its visible plans.
    void tabViewDidSelect(int index);
    // The current tool set and the selected tab become `plan`, nothing else.
    void selectToolSet(int plan);
    // The floor pop-up shows the item of the tag (5275-5277).
    void selectFloorMenuItem(int tag);
    // A floor chosen in the pop-up: the handler works on that floor.
    void changeFloorTBPopUpButton(int tag);
    QMenu* visiblePlanMenu() const { return visiblePlanMenu_; }
    // Shows the selection's elevation on the slider.
    void setElevationPane(const SelectionState40* state);
    void updateElevationIndicatorTextWithValue(long value);
    // The slider moved: a press does nothing, a drag only shows the rounded
    // value, a release applies it.
    enum class SliderPhase { kPressed, kDragged, kReleased };
    // A tool's window that applies the value its own way replaces it.
    virtual void elevationSliderChanged(SliderPhase phase);
    // Gathers the selection's elevation afresh and shows it.
    void refreshSelectionState();

    // ---- add-on tool progress sheet ----
    void beginAuxletProgressSheet(const QString& plugInName);
    void endAuxletProgressSheet();
    // The sheet's close button: asks, then ends the tool and its sheet.
    void closeDocumentAuxletButtonChanged();
    QDialog* auxletProgressSheet() const { return auxletProgressSheet_; }
    // Closes a sheet on the window: the progress sheet or a window-modal dialog.
    void closeMainWindowSheet();
    // The sheet shown on the window (a modal dialog of it), or null.
    QDialog* attachedSheet() const;
    // The plan view's frame from the plan's paper size, origin in the middle.
    void resetDocumentViewFrame();

    // ---- progress of a long computation (the terrain grid) ----
    // Only a tool window with a progress bar shows it; the others ignore it.
    virtual void initializeTopoProgressIndicator() {}
    virtual void setTopoProgressIndicatorValue(int16_t) {}
    virtual void resetTopoProgressIndicator() {}

    // ---- ends of the file panels and the remove-point sheet (panel_handlers.cpp) ----
    // Return code 1 is the default button; any other does nothing.
    // The document written at the older version of the format tag (0 10800,
    // 1 10900, 2 11000, 3 11100); a failed write shows its alert.
    void documentOldDocumentExportPanelDidEnd(int returnCode, const QString& path, int formatTag);
    // Exactly one image file: the trace image, shown at 100 %, as the undo
    // step "Load Floor Plan Trace Image"; an unreadable one leaves none and
    // shows an alert on the window. A tool names its image its own way.
    virtual void floorplanTraceOpenPanelDidEnd(int returnCode, const QStringList& files);
    // Exactly one ".QOB" or ".FGP" file read into the current floor, centred
    // on the plan, grouped (".QOB"), as the undo step "Import 3D Object".
    virtual void import3DObjectOpenPanelDidEnd(int returnCode, const QStringList& files);
    // The 3D scene written as VRML to a non-empty path.
    void exportVRMLSavePanelDidEnd(int returnCode, const QString& path);
    // The question whether a point may go with its attachments, window-modal
    // on this window. The object and points waiting for it are noted by
    // identifier, so that a change of the design meanwhile cannot leave the
    // answer acting on freed records.
    void beginRemovePointSheet(const QString& message, const QString& informative, const QStringList& buttons);
    QWidget* removePointSheet() const { return removePointSheet_; }
    // "Delete Point" (1): the point and its attachments go, the object is
    // rebuilt, as the undo step "Remove Point"; nothing when one of the
    // three is gone.
    void removePointSheetDidEnd(int returnCode);

protected:
    // A tool's build of the controller puts its own plan view in the window.
    QDVWindowController(QDVDocument* document, QDVDocumentView* view);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The container of the plan's scroll view (and of a 3D view beside it).
    QWidget* docContainerView() const { return docContainerView_; }

private:
    void setupToolbar();
    void buildWindowParts();
    // The window among the palettes shown, on the main screen.
    void placeWindow();
    // The 3D view follows the document: its cut-away.
    void updateLiveViewForDocument();
    DocState* settings() const;
    void updateEditMenu();
    void updateWindowMenu();

    QDVDocument* document_;
    std::unique_ptr<Ui::QDVDocument> ui_;
    QMainWindow* window_ = nullptr;
    QDVDocumentScrollView* scrollView_ = nullptr;
    QWidget* liveViewOGLView_ = nullptr;
    QDVDocumentView* docView_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QToolBar* docToolbar_ = nullptr;
    QTabBar* docTabView_ = nullptr;
    QWidget* docContainerView_ = nullptr;
    QComboBox* activeFloorTBPopUpButton_ = nullptr;
    QMenu* visiblePlanMenu_ = nullptr;
    ElevationSlider* elevationSlider_ = nullptr;
    QLabel* elevationText_ = nullptr;
    QLabel* statusText_ = nullptr;
    QDialog* auxletProgressSheet_ = nullptr;
    QLabel* auxletStatusText_ = nullptr;
    QProgressBar* auxletProgressIndicator_ = nullptr;
    QString windowTitleOfSheet_;
    QWidget* removePointSheet_ = nullptr;
    uint32_t removePtObjectID_ = 0;
    uint32_t removePtPointID_ = 0;
    uint32_t removePtPrevPointID_ = 0;
};

// What a tool program varies in every document window (shell/core/slots.h).
extern Replaceable<void(QDVWindowController&)> WindowDidBecomeMain;
void HostWindowDidBecomeMain(QDVWindowController& controller);
// The window's menu bar, built once as the window is made.
extern Replaceable<void(QDVWindowController&)> BuildDocumentMenus;
void HostBuildDocumentMenus(QDVWindowController& controller);
