#pragma once
// The plan view of a document window: a widget that draws the plan through
// its drawing base (Base2DView) and turns presses of the mouse into editing.
//
// While its window is main the view is the engine's current plan view
// (plan_painter.h): the plan's drawing code reaches its rubber-band overlay,
// its dirty region and the trace image through it, and the shell's Refresh
// redraws it. It paints with the model of its own document made current.
//
// View units: the widget's pixel (x, y) is the view point bounds().topLeft()
// + (x, y); the bounds origin moves the plan's origin into the widget.

#include "engine/model/replaceable.h"
#include "engine/model/view_rects.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "shell/core/plan_clicks.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct DocumentModel;
struct Layer;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;

// Whether the Delete key leaves nothing selected on any floor (what it
// cannot delete stays, unselected); the host's: no.
bool HostDeleteKeyDeselectsAll();
extern Replaceable<bool()> DeleteKeyDeselectsAll;
// Around the Delete key's and the nudges' edit: before the commands go out
// (false) and after the undo step is stored (true). The host does nothing;
// the terrain tool brings its grid up to date after an edit of a contour.
void HostAroundPlanKeyEdit(bool after);
extern Replaceable<void(bool)> AroundPlanKeyEdit;

// Some object of the layer is selected: what the edit commands ask before
// they change anything (false for no layer).
bool IsAnyObjectSelectedOnLayer(const Layer* layer);

class QDVDocumentView : public QWidget, public Base2DView, public PlanView, public PlanPressView {
public:
    explicit QDVDocumentView(QWidget* parent = nullptr);
    ~QDVDocumentView() override;

    // The model whose plan the view shows; null draws nothing.
    DocumentModel* documentModel() const { return documentModel_; }
    void setDocumentModel(DocumentModel* model) { documentModel_ = model; }
    // The document's floor plan trace image, owned by the shell's document.
    void setTraceImage(const QImage* image) { traceImage_ = image; }

    // Makes this the engine's current plan view (the window controller calls
    // it when the view's window becomes main; showing the view and activating
    // its window do it too). The view stops being current when it goes.
    void becomeCurrentPlanView();
    // The current plan view when it is one of these views, else null.
    static QDVDocumentView* currentDocumentView();

    // The view point of a widget position: plus the bounds origin, each
    // coordinate plus 0.5 and truncated toward zero. Kept in 32 bits: at high
    // zoom on a large plan a 16-bit point would wrap.
    POINT viewPointFromWidget(const QPointF& position) const;

    // ---- the 3D view point marker ----
    // 0 off the marker, 1 on the walk-through camera's pointer, 2 on the
    // camera's square (or, flying around, the target's square).
    enum { kOffViewPoint = 0, kOnViewPointer = 1, kOnViewPoint = 2 };
    int16_t ptInViewPoint(POINT where) const;

    // ---- view moves ----
    // Hand-tool panning until the button goes up.
    void panView(POINT start);
    // While a tool drags: scrolls by 10 view units toward a point outside
    // what can be seen (not for the view point tool).
    void autoScrollToPoint(POINT where);

    // ---- keys ----
    // Deletes the selection when the current layer has one.
    virtual void deleteBackward();
    // Nudges the selection of all layers (5036-5039), always one undo step.
    virtual void nudge(int32_t command);
    // Some object of the current layer is selected.
    bool shouldProceedWithEditEvent() const;

    // ---- frozen backdrop while the 3D camera animates ----
    void initializeDynamicViewPointSystem();
    void resetDynamicViewPointSystem();
    bool drawsViewPointDynamically() const { return drawViewPointDynamically_; }

    // ---- menus ----
    struct MenuItemState {
        bool enabled = true;
        bool checked = false;
        QString title;
    };
    // Enabled state, check mark and title of a menu item of the tag, by the
    // ValidatePlanMenuItem slot (a tool's plan view may also override it);
    // hostValidateMenuItem is the host's rules.
    virtual MenuItemState validateMenuItem(int tag, const QString& title, bool checked) const;
    MenuItemState hostValidateMenuItem(int tag, const QString& title, bool checked) const;
    // The document's trace image is loaded and not empty.
    bool hasTraceImage() const { return traceImage_ && !traceImage_->isNull(); }
    // Applies validateMenuItem to the menu's actions that carry a tag.
    void validateMenu(QMenu* menu) const;
    // A menu action ("cut:", "setVisiblePlans:") with the item's tag,
    // forwarded to the command handler (plan_view_actions.h); false for an
    // action the view does not take.
    virtual bool performAction(std::string_view action, int32_t tag);

    // ---- the built-in PhotoView tool ----
    // Asks for one picture (a sheet on the window) for a new photo view.
    void launchPhotoView();
    // returnCode 1 is OK. One non-empty path makes the photo view; every end
    // frees the tool's hold on the design and brings the palettes back.
    virtual void photoViewAuxletOpenPanelDidEnd(int returnCode, const QStringList& files);
    // The same without bringing the palettes back.
    void insertPhotoViewImage(int returnCode, const QStringList& files);

    // ---- presses (plan_clicks.h) ----
    // The press at a view point: selection, context menus, add-on tools, or
    // one tracking run of the current tool.
    void doClickWithEvent(POINT where, const QMouseEvent& event);
    void trackMouse(POINT where);

    // ---- library drops and auto-click insertion (plan_drops.cpp) ----
    // An auto-click run may go on: arrow tool, Option held, an object, plant,
    // template or symbol entry selected in the library.
    bool canEnable2DAutoClickForEvent(Qt::KeyboardModifiers modifiers) const;
    // Starts or ends the run as the modifiers change.
    void flagsChanged(Qt::KeyboardModifiers modifiers);
    // One insertion of the library's selected entry at the view point.
    void do2DSymTargetClick(POINT where);
    // The run's one undo step, named by the entry selected now.
    void store2DAutoClickUndoAction();
    bool autoClick2DActive() const { return autoClick2DActive_; }
    const std::vector<uint32_t>& autoClick2DEntryIDs() const { return autoClick2DEntryIDs_; }

    // ---- PlanPressView ----
    void redisplayVisibleRect() override;
    // The view's own events, read in a local loop, in view coordinates.
    std::unique_ptr<TrackEventSource> openTrackEvents() override;
    QWidget* sheetParent() override { return this; }

    // ---- Base2DView ----
    // The part of the widget that can be seen (in its scroll area), in view units.
    QRectF visibleRect() const override;
    // The whole plan: background, grid, layers, view point, handles, overlay;
    // then, unless a transform is previewed, a clicked wall segment's
    // dimensions in red (once).
    void drawRect(const QRectF& rect) override;
    void setFrameSize(const QSizeF& size) override;
    void scrollRectToVisible(const QRectF& rect) override;

    // ---- PlanView ----
    QDVDynamicDrawEngine* dynamicDrawEngine() override { return Base2DView::dynamicDrawEngine(); }
    bool needsToDrawRect(const QRectF& rect) override;
    const QImage* traceImage() override { return traceImage_; }
    Base2DView* documentView() override { return this; }

protected:
    // The part of the 3D view point marker a press at the point takes (one
    // of the k...ViewPoint values); a tool whose plan never drives the
    // camera answers kOffViewPoint.
    virtual int16_t viewPointMarkerForPress(POINT where) const { return ptInViewPoint(where); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void endAutoClickRun();
    bool autoClick2DActive_ = false;
    std::vector<uint32_t> autoClick2DEntryIDs_;
    // Tab and Shift-Tab step the object snap mode.
    void stepSnapMode(bool backward);
    bool drawViewPointDynamically_ = false;
    QImage dynamicViewPointImage_;
    DocumentModel* documentModel_ = nullptr;
    const QImage* traceImage_ = nullptr;
    // The region being painted, in view units, while a paint event runs.
    std::optional<QRegion> paintRegion_;
};

// The plan view's menu validation; a tool program varies it (shell/core/slots.h).
QDVDocumentView::MenuItemState HostValidatePlanMenuItem(const QDVDocumentView& view, int tag, const QString& title,
                                                        bool checked);
extern Replaceable<QDVDocumentView::MenuItemState(const QDVDocumentView&, int, const QString&, bool)>
    ValidatePlanMenuItem;
