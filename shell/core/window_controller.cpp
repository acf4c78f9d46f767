/*
 * Runs the window of one document: it builds the plan tabs, elevation slider, scrolling plan view,
 * toolbar and menus, and keeps them in step with the document's settings. Much of the engine works
 * on globals such as gCurDocument and gCurToolSet, so code here either swaps its own document in
 * for the length of a block or, when the window becomes main, installs it to stay. Widget signals
 * and menu items lead through the controller to engine commands, after which the controls and the
 * views are refreshed. Window activation and minimising arrive through the event filter, and a
 * close request is handed to the document controller. The form has to be set up before the parts,
 * the view and the toolbar, which all take widgets from it.
 */
#include "shell/core/window_controller.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/terrain_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/document_lists.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/records.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "engine/render/rt_site.h"
#include "shell/core/app_controller.h"
#include "shell/core/inspector_panel.h"
#include "shell/core/application.h"
#include "shell/core/command_numbers.h"
#include "shell/core/content_panel.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/tool_palettes.h"
#include "ui_QDVDocument.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

// The toolbar images are resources of a static library, which registers
// them itself before the first use.
static void RegisterToolbarImages()
{
    // A function-local static is initialised once, so later calls cost only a check. The function
    // stands outside the unnamed namespace because Q_INIT_RESOURCE declares a function that must
    // be found at global scope.
    static const bool registered = [] {
        Q_INIT_RESOURCE(QDVDocument);
        return true;
    }();
    (void)registered;
}

namespace {

QDVDocumentController* Documents() { return QDVDocumentController::sharedDocumentController(); }

// Uses the same translation context as the QT_TRANSLATE_NOOP marks below. A text looked up in
// another context would come back untranslated.
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

// The tabs' plans, in plan index order.
constexpr const char* kPlanTabs[command::kPlanCount] = {
    QT_TRANSLATE_NOOP("QDVWindowController", "Foundation"), QT_TRANSLATE_NOOP("QDVWindowController", "Floor"),
    QT_TRANSLATE_NOOP("QDVWindowController", "Electrical"), QT_TRANSLATE_NOOP("QDVWindowController", "Plumbing"),
    QT_TRANSLATE_NOOP("QDVWindowController", "Roofing"),    QT_TRANSLATE_NOOP("QDVWindowController", "HVAC"),
    QT_TRANSLATE_NOOP("QDVWindowController", "Deck"),       QT_TRANSLATE_NOOP("QDVWindowController", "Landscape"),
    QT_TRANSLATE_NOOP("QDVWindowController", "Detail"),
};

// The floor pop-up's items: the floor layer names with their commands.
struct FloorItem {
    // Compared byte for byte with the layer's name in the document, so it must not be translated
    // or reworded.
    const char* layerName;
    // Kept as the pop-up item's data, and sent as the command when the user picks that item.
    int tag;
};
// The order has to match the order of the items in the form's pop-up, since buildWindowParts pairs
// the two by position.
constexpr FloorItem kFloorItems[] = {{"First Floor", command::kWorkOnFirstFloor},
                                     {"Second Floor", command::kWorkOnSecondFloor},
                                     {"Third Floor", command::kWorkOnThirdFloor}};

// The unitSystem value for which elevations are shown in feet. With any other value this code
// works in metres.
constexpr int kImperial = 3;

// An image of the toolbar, from the window's resources.
QIcon ToolbarImage(const char* name)
{
    // The registration has to come before the icon is made, because the ":/" path is looked up
    // among the registered resources.
    RegisterToolbarImages();
    return QIcon(QStringLiteral(":/") + QLatin1String(name));
}

// A toolbar space that takes what width is left.
QWidget* FlexibleSpace(QWidget* parent)
{
    auto* space = new QWidget(parent);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    space->setObjectName(QStringLiteral("NSToolbarFlexibleSpaceItem"));
    return space;
}

// The document window: it reports becoming main and its close to its
// controller.
class DocumentWindow : public QMainWindow {
public:
    // The controller is borrowed, not owned. Ownership runs the other way: the controller disposes
    // of this window in its destructor.
    explicit DocumentWindow(QDVWindowController* controller) : controller_(controller) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The document controller decides, after this event: closing destroys
        // this window.
        event->ignore();
        // The deferred call captures the controller and not this window, which may be on its way
        // out by then. The controller is also the timer's context object, so if it is destroyed
        // before the timer fires, the call is dropped.
        QDVWindowController* controller = controller_;
        QTimer::singleShot(0, controller, [controller] {
            if (QDVDocumentController* documents = Documents())
                documents->closeDocument(controller->document());
        });
    }

private:
    QDVWindowController* controller_;
};

// Does nothing while there is no plan palette, so callers need not test for one.
void LoadPlanTools(int plan)
{
    if (PlanToolPalette* palette = SharedPlanToolPalette())
        palette->loadToolPaletteForPlan(plan);
}

void UpdatePlantGrowthLevel()
{
    if (PlanToolPalette* palette = SharedPlanToolPalette())
        palette->updatePlantGrowthIndicatorLevel();
}

}  // namespace

// Pure geometry on its arguments, without touching a window. While launching, the frame is fitted
// between the palettes docked at the left and right edges. In both cases its height is then fitted
// to the plan palette if that is docked at the top or bottom, and otherwise set to the full
// visible height.
QRect PlaceDocumentWindow(QRect frame, const QRect& visible, const std::optional<QRect>& editTools,
                          const std::optional<QRect>& snapTools, const std::optional<QRect>& planTools,
                          bool launching, const std::optional<QRect>& rightTools)
{
    // These edges are exclusive, x plus width. QRect::right() and bottom() give one less, which
    // would put the gaps below out by a pixel.
    const auto right = [](const QRect& r) { return r.x() + r.width(); };
    const auto bottom = [](const QRect& r) { return r.y() + r.height(); };
    if (launching) {
        // A palette counts as docked when its left edge lies at most 20 pixels in from that of the
        // visible area. One dragged further in is ignored, and the window may go under it.
        const auto dockedLeft = [&](const std::optional<QRect>& palette) {
            return palette && palette->x() - visible.x() <= 20;
        };
        const bool edit = dockedLeft(editTools);
        const bool snap = dockedLeft(snapTools);
        // Starts 5 pixels in, or 5 pixels past the wider reaching of the docked palettes. With the
        // right edges at 60 and 80, x becomes 85.
        int x = 5;
        if (edit && snap)
            x = std::max(right(*editTools), right(*snapTools)) + 5;
        else if (edit)
            x = right(*editTools) + 5;
        else if (snap)
            x = right(*snapTools) + 5;
        // moveLeft shifts the frame and keeps its width, while setRight below keeps the left edge
        // and changes the width.
        frame.moveLeft(x);
        // Trims the frame only if it would come closer than 5 pixels to the right palettes.
        // setRight takes an inclusive edge, hence the 6: for a palette at x 1000 it sets 994, so
        // the frame ends at 995 and leaves 5 pixels free.
        if (rightTools && right(visible) - right(*rightTools) <= 20 && right(frame) > rightTools->x() - 5)
            frame.setRight(rightTools->x() - 6);
    }
    if (planTools) {
        const QRect& tools = *planTools;
        // Both gaps are measured from the visible area, so a menu bar or task bar outside it does
        // not count.
        const int topGap = tools.y() - visible.y();
        const int bottomGap = bottom(visible) - bottom(tools);
        // The top is tested first, so a palette close to both edges is treated as docked at the
        // top. Example: visible height 1000 from y 0, palette at y 10 with height 100. The height
        // is 1000 - 100 - 10 - 5 = 885 and the frame starts at y 115, 5 pixels below the palette.
        if (topGap <= 20) {
            // Below the palette, down to the bottom of the visible frame.
            const int height = visible.height() - tools.height() - topGap - 5;
            return QRect(frame.x(), bottom(visible) - height, frame.width(), height);
        }
        // Example with the same visible area: a palette at y 890 with height 100 leaves a gap of
        // 10. The height is again 885, and the top comes to 890 - 5 - 885 = 0.
        if (bottomGap <= 20) {
            // From the top of the visible frame down to the palette.
            const int height = visible.height() - tools.height() - bottomGap - 5;
            return QRect(frame.x(), tools.y() - 5 - height, frame.width(), height);
        }
    }
    // Reached without a plan palette, or with one that floats away from both edges. Only the
    // height changes; the frame keeps its y.
    frame.setHeight(visible.height());
    return frame;
}

// The wheel handler calls through this object and not the function directly. constinit makes sure
// it is set up before any dynamic initialiser runs, so start-up order cannot leave it empty.
constinit Replaceable<float(float, float, float)> ScrollWheelZoom(&HostScrollWheelZoom);

// One notch, a delta of 1, changes the zoom by 1/40 whatever the zoom is: from 1.0 to 1.025, and
// back with a delta of -1. The step is added, not multiplied, so it feels smaller at a high zoom.
float HostScrollWheelZoom(float zoom, float delta, float minimum)
{
    float next = zoom + delta / 40.0f;
    if (next < minimum)
        next = minimum;
    // The upper bound is applied last, so it would win over a minimum that lies above it.
    if (next > 3.01f)
        next = 3.01f;
    return next;
}

QDVDocumentScrollView::QDVDocumentScrollView(QWidget* parent) : QScrollArea(parent)
{
    setAlignment(Qt::AlignCenter);
    // The view's size follows from the paper and the zoom. If the scroll area resized it to the
    // viewport, that size would be lost.
    setWidgetResizable(false);
    // With both bars always shown the viewport keeps its size while the zoom changes, so the plan
    // does not jump as bars come and go.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackgroundRole(QPalette::Dark);
}

// Control with the wheel zooms about the mouse position; any other wheel event scrolls as usual.
// The zoom works in three steps: note the plan point under the mouse, change the zoom and the
// view's size, then scroll so that the same point is back under the mouse.
void QDVDocumentScrollView::wheelEvent(QWheelEvent* event)
{
    DocState* settings = CurrentDocState();
    AppController* app = AppController::sharedAppController();
    QDVDocumentView* view = app ? app->mainWindowDocumentView() : nullptr;
    // QScrollArea makes its widget a child of the viewport, so the last test checks that the main
    // window's view is the one shown here. Without it, the wheel over one window could zoom the
    // plan of another.
    if (!(event->modifiers() & Qt::ControlModifier) || !settings || !view || view->parentWidget() != viewport()) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // Accepted before the delta is looked at, so a purely horizontal movement with Control held is
    // taken up here too and does not reach a parent widget.
    event->accept();
    // One notch of the wheel is one step of the platform's delta.
    const float delta = static_cast<float>(event->angleDelta().y()) / 120.0f;
    if (delta == 0.0f)
        return;
    const QPointF widgetPoint = view->mapFrom(this, event->position());
    // mapFrom counts from the widget's top left corner, while the plan has its origin in the
    // middle of the paper. Adding the corner of the bounds turns one into the other.
    const QPointF point = widgetPoint + view->bounds().topLeft();
    const QRectF visible = view->visibleRect();
    // UnzoomF is given no zoom, so this has to be worked out before the new zoom goes into the
    // settings.
    const QPointF unzoomed(UnzoomF(static_cast<float>(point.x())), UnzoomF(static_cast<float>(point.y())));
    // The distance of the mouse from the corner of the visible part. It is what has to stay the
    // same across the zoom.
    const QPointF offset = point - visible.topLeft();

    const float zoom = ScrollWheelZoom(settings->zoom, delta, GetMinZoom());
    settings->zoom = zoom;
    settings->printZoom = zoom;

    // Asked for after the zoom has been stored, because the size of the view on screen depends on
    // it.
    float width = 0.0f, height = 0.0f;
    GetAdjustedPaperWidthAndHeight(&width, &height);
    view->setFrameSize(QSizeF(width, height));
    view->setBoundsOrigin(QPointF(-width / 2.0f, -height / 2.0f));
    // The plan point under the mouse stays under it.
    const QPointF origin = unzoomed * static_cast<double>(zoom) - offset;
    // Example: paper width 800 at zoom 1, mouse at plan x 100 and 40 from the left of the visible
    // part. At zoom 1.025 the width is 820, so the bounds start at -410. The new left is 102.5 -
    // 40 = 62.5, and the bar goes to 62.5 + 410 = 472.5, rounded to 473. A bar clamps the value to
    // its range, so close to the paper's edge the point can still move.
    horizontalScrollBar()->setValue(qRound(origin.x() - view->bounds().left()));
    verticalScrollBar()->setValue(qRound(origin.y() - view->bounds().top()));
    view->update();
}

// The null view makes the other constructor create one of its own.
QDVWindowController::QDVWindowController(QDVDocument* document) : QDVWindowController(document, nullptr) {}

// Builds the window in a fixed order: form, parts, plan view, menus, toolbar, then the state taken
// from the document. The document must not be null, since it is used without a test. A view that
// is passed in goes to the scroll area just like one made here.
QDVWindowController::QDVWindowController(QDVDocument* document, QDVDocumentView* view)
    : document_(document), ui_(std::make_unique<Ui::QDVDocument>())
{
    window_ = new DocumentWindow(this);
    ui_->setupUi(window_);
    // Qt must not delete the window when it closes, because the controller still holds the pointer
    // and deletes the window itself.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    // Activation and minimising of the window reach the controller through eventFilter.
    window_->installEventFilter(this);
    // A first placing, before the palettes have been restored. It is repeated below once they are
    // in their places.
    placeWindow();

    buildWindowParts();

    // The plan-view transform starts from the top plan.
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;

    docView_ = view ? view : new QDVDocumentView();
    docView_->setDocumentModel(document_->documentModel());
    docView_->setTraceImage(document_->traceImage());
    // The view gets its size before it goes into the scroll area, which does not size it by
    // itself.
    resetDocumentViewFrame();
    scrollView_->setWidget(docView_);

    BuildDocumentMenus(*this);
    setupToolbar();
    synchronizeWindowTitleWithDocumentName();

    {
        DocumentModel* model = document_->documentModel();
        // The engine calls in this block act on the current document, so the new one is swapped in
        // for them. It must not stay current afterwards: hostWindowDidBecomeMain returns early for
        // a document that is current already, and would then leave out loading the terrain and the
        // 3D scene.
        const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
        // Plan index 1, the second tab, is the one a new window opens with.
        gCurToolSet = 1;
        {
            // Without the block the tab change would run tabViewDidSelect, which overwrites the
            // document's current and visible plans and changes the selection.
            const QSignalBlocker block(docTabView_);
            docTabView_->setCurrentIndex(1);
        }
        if (PlanToolPalette* plan = SharedPlanToolPalette())
            plan->removeToolSelection();
        if (EditToolPalette* edit = SharedEditToolPalette())
            edit->selectArrowTool();
        LoadPlanTools(gCurToolSet);
        Win32EventHandler::sharedEventHandler()->updateViewingHeight();
        AppController* app = AppController::sharedAppController();
        if (app) {
            app->restoreAllVisiblePanels();
            // Placed again now that the palettes have their places: the
            // window keeps clear of them, its menu bar under none.
            placeWindow();
        }
        if (DocState* state = settings()) {
            if (SnapPalette* snap = SharedSnapPalette())
                snap->setSnapOffsetText(state->snapOffset);
            // Gathers the selection summary anew, so that the pane set on the next line shows the
            // document's present state and not whatever was stored last.
            refreshSelectionState();
            setElevationPane(&state->elevationSelectionState);
            // Nothing is shown of a new window's document until its first refresh.
            if (InspectorPanel* inspector = SharedInspectorPanel())
                inspector->swapCurrentViewWithInspectorView(nullptr);
            // An empty path means the document has no terrain file, so a grid is set up here. For
            // a document with a path, the file is read when the window becomes main.
            if (state->terrainFilePath[0] == '\0')
                SetupTopoGrid();
        }
        if (app) {
            app->loadColorsForDocument(model);
            app->resetStandardTool(true);
        }
        if (model) {
            // Only the first active layer decides what the pop-up shows: if that is "Second
            // Floor", the second item is picked. If its name is none of the three, the pop-up
            // stays as it is, because the loop ends at that layer either way.
            for (const Layer* layer = model->itsLayers; layer; layer = layer->next) {
                if (!layer->active)
                    continue;
                for (const FloorItem& item : kFloorItems) {
                    if (std::strcmp(layer->name, item.layerName) == 0)
                        selectFloorMenuItem(item.tag);
                }
                break;
            }
        }
        updateLiveViewForDocument();
        UpdatePlantGrowthLevel();
    }
}

// Collects the frames of the palettes on show and lets PlaceDocumentWindow work out the place.
// Without an application controller or a screen the window keeps the geometry it has.
void QDVWindowController::placeWindow()
{
    AppController* app = AppController::sharedAppController();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!app || !screen)
        return;
    // An empty result stands for a palette that is absent, hidden or, with sameScreen, on another
    // screen than this window. The plan tools are asked for without sameScreen, so they count on
    // whichever screen they are.
    const auto shownFrame = [&](AppController::Panel which, bool sameScreen) -> std::optional<QRect> {
        QWidget* palette = app->panel(which)->window();
        if (!palette || !palette->isVisible() || (sameScreen && palette->screen() != window_->screen()))
            return std::nullopt;
        return palette->frameGeometry();
    };
    // The leftmost of the palettes docked at the right edge.
    const QRect visible = screen->availableGeometry();
    std::optional<QRect> rightTools;
    for (const AppController::Panel which : {AppController::kInspector, AppController::kContentLibrary}) {
        const std::optional<QRect> palette = shownFrame(which, true);
        const bool docked = palette && visible.x() + visible.width() - (palette->x() + palette->width()) <= 20;
        // Two palettes can be docked at the right edge. The one that reaches further into the
        // screen sets the limit, so the window clears both.
        if (docked && (!rightTools || palette->x() < rightTools->x()))
            rightTools = palette;
    }
    // Taken before the window is moved, because the decoration is measured below as the difference
    // between this frame and the geometry.
    const QRect frame = window_->frameGeometry();
    const QRect placed = PlaceDocumentWindow(
        frame, visible, shownFrame(AppController::kEditTools, true),
        shownFrame(AppController::kSnapTools, true), shownFrame(AppController::kPlanTools, false),
        !app->applicationDidLaunch(), rightTools);
    // The frame includes the window's decoration; the geometry does not.
    const QRect inner = window_->geometry();
    // Example: with a title bar of 30 pixels and borders of 1, the adjustments are 1, 30, -1 and
    // -1, so the decorated window fills the placed frame exactly. While frame and geometry are
    // still equal, they are all 0.
    window_->setGeometry(placed.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                         inner.right() - frame.right(), inner.bottom() - frame.bottom()));
}

void QDVWindowController::updateLiveViewForDocument()
{
    // A 3D view made later reads the current document itself.
    LiveViewController* liveView = LiveViewController::existingLiveViewController();
    if (!liveView)
        return;
    if (QWidget* view = liveView->liveViewOGLView())
        view->update();
    liveView->updateCutAwayImageAndPosition();
}

// Null when the document has no model. A caller that gets a non-null result therefore knows that
// the model exists as well.
DocState* QDVWindowController::settings() const
{
    DocumentModel* model = document_->documentModel();
    return model ? model->itsDocState : nullptr;
}

// Only the first view is taken; later calls change nothing. Its stretch of 1 equals that of the
// plan's scroll view, so the two are given width in the same proportion.
void QDVWindowController::placeLiveViewOGLView(QWidget* view)
{
    if (!view || liveViewOGLView_)
        return;
    liveViewOGLView_ = view;
    view->setParent(docContainerView_);
    ui_->containerLayout->addWidget(view, 1);
    view->show();
}

// Takes the widgets out of the form and connects them. It needs setupUi to have run, and it makes
// the scroll view that the constructor then puts the plan view into.
void QDVWindowController::buildWindowParts()
{
    // One tab per plan; the tabs share the one container below them.
    docTabView_ = ui_->docTabView;
    for (const char* title : kPlanTabs)
        docTabView_->addTab(Tr(title));
    // Connected after the tabs are added. The first tab added becomes current and emits this
    // signal, and that must not count as the user choosing a plan.
    connect(docTabView_, &QTabBar::currentChanged, this, [this](int index) { tabViewDidSelect(index); });

    // The container: the elevation slider in its strip at the left, the
    // plan's scroll view beside it.
    docContainerView_ = ui_->docContainerView;
    elevationText_ = ui_->elevationText;
    elevationSlider_ = ui_->elevationSlider;
    // The three signals become three phases of one handler: a press does nothing, a drag updates
    // the text only, and the release applies the value to the document.
    connect(elevationSlider_, &QSlider::sliderPressed, this,
            [this] { elevationSliderChanged(SliderPhase::kPressed); });
    connect(elevationSlider_, &QSlider::sliderMoved, this, [this] { elevationSliderChanged(SliderPhase::kDragged); });
    connect(elevationSlider_, &QSlider::sliderReleased, this,
            [this] { elevationSliderChanged(SliderPhase::kReleased); });
    // Keys and the wheel move it in one step: applied at once.
    connect(elevationSlider_, &QSlider::actionTriggered, this, [this](int action) {
        // Qt emits actionTriggered before the slider's value has taken the new position, so the
        // handler runs from the event loop, when the value is up to date. Moves of the handle
        // itself are left to the signals above, which keeps one drag from being applied many
        // times.
        if (action != QAbstractSlider::SliderMove && !elevationSlider_->isSliderDown())
            QTimer::singleShot(0, this, [this] { elevationSliderChanged(SliderPhase::kReleased); });
    });
    scrollView_ = new QDVDocumentScrollView(docContainerView_);
    ui_->containerLayout->addWidget(scrollView_, 1);

    statusText_ = ui_->statusText;
    // The stretch of 1 gives the text the free width of the status bar.
    ui_->statusBar->addWidget(statusText_, 1);

    // The floor pop-up's items carry their floor commands.
    activeFloorTBPopUpButton_ = ui_->activeFloorTBPopUpButton;
    // Bounded by both counts, so a pop-up with fewer items in the form gives no index past its
    // end.
    for (int i = 0; i < static_cast<int>(std::size(kFloorItems)) && i < activeFloorTBPopUpButton_->count(); ++i)
        activeFloorTBPopUpButton_->setItemData(i, kFloorItems[i].tag);

    auxletProgressSheet_ = ui_->auxletProgressSheet;
    auxletStatusText_ = ui_->auxletStatusText;
    auxletProgressIndicator_ = ui_->auxletProgressIndicator;
    // The button asks the user first; only after a yes does the sheet go down.
    connect(ui_->closeAuxletButton, &QPushButton::clicked, this, [this] { closeDocumentAuxletButtonChanged(); });
    // Escape does not take the sheet down: only the tool's end does.
    auxletProgressSheet_->installEventFilter(this);
}

void QDVWindowController::setupToolbar()
{
    // A second call would add a second toolbar and connect the pop-up again, so that one choice
    // ran its command twice.
    if (docToolbar_)
        return;
    docToolbar_ = new QToolBar(Tr("Document Toolbar"), window_);
    docToolbar_->setObjectName(QStringLiteral("Document Toolbar Identifier"));
    docToolbar_->setMovable(false);
    docToolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    docToolbar_->setIconSize(QSize(32, 32));

    // Active floor: the pop-up of the three floors, with its label.
    auto* floorItem = new QWidgetAction(docToolbar_);
    // The action takes ownership of the widget, which moves from the form into the toolbar.
    floorItem->setDefaultWidget(ui_->activeFloorTBView);
    floorItem->setText(Tr("Active Floor"));
    floorItem->setObjectName(QStringLiteral("Document Toolbar Active Floor Item"));
    docToolbar_->addAction(floorItem);
    // activated comes only from a choice by the user, not from setCurrentIndex. So
    // selectFloorMenuItem can change the item shown without running the floor command.
    connect(activeFloorTBPopUpButton_, &QComboBox::activated, this, [this](int index) {
        changeFloorTBPopUpButton(activeFloorTBPopUpButton_->itemData(index).toInt());
    });

    docToolbar_->addWidget(FlexibleSpace(docToolbar_));

    // Visible plans: the pull-down of the nine plans, marked as they are shown.
    visiblePlanMenu_ = ContextMenuFactory::visiblePlanMenu(window_);
    // The marks are set each time the menu opens, so they need not be kept up to date in between.
    connect(visiblePlanMenu_, &QMenu::aboutToShow, this, [this] { docView_->validateMenu(visiblePlanMenu_); });
    auto* visiblePlansButton = new QToolButton(docToolbar_);
    visiblePlansButton->setText(Tr("Visible Plans"));
    visiblePlansButton->setIcon(ToolbarImage("DocTBVisiblePlans.png"));
    visiblePlansButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The whole button opens the menu at once, as it has no action of its own to run on a click.
    visiblePlansButton->setPopupMode(QToolButton::InstantPopup);
    visiblePlansButton->setMenu(visiblePlanMenu_);
    QAction* visiblePlans = docToolbar_->addWidget(visiblePlansButton);
    visiblePlans->setText(Tr("Visible Plans"));
    visiblePlans->setObjectName(QStringLiteral("Document Toolbar Visible Plans Item"));
    visiblePlans->setToolTip(Tr("Choose plans that are visible from your current plan"));
    visiblePlansButton->setToolTip(visiblePlans->toolTip());

    QAction* auxlets = docToolbar_->addAction(Tr("Auxlets"));
    auxlets->setIcon(ToolbarImage("DocTBAuxlets.png"));
    auxlets->setObjectName(QStringLiteral("Document Toolbar Auxlets Item"));
    auxlets->setToolTip(Tr("Browse and launch installed Auxlets"));
    connect(auxlets, &QAction::triggered, this, [] { gPlanClickSeams.ShowAuxletLauncherWindow(); });

    QAction* content = docToolbar_->addAction(Tr("Content"));
    content->setIcon(ToolbarImage("DocTBContentLib.png"));
    content->setObjectName(QStringLiteral("Document Toolbar Content Item"));
    content->setToolTip(Tr("Toggle the content library"));
    content->setIconText(Tr("Content"));
    // The panel numbers used in this toolbar are the same as those of the Window menu's items, so
    // button and menu item toggle the same panel.
    connect(content, &QAction::triggered, this, [] { QDVApplication::togglePanel(14005); });

    QAction* inspector = docToolbar_->addAction(Tr("Inspector"));
    inspector->setIcon(ToolbarImage("DocTBInspect.png"));
    inspector->setObjectName(QStringLiteral("Document Toolbar Inspector Item"));
    inspector->setToolTip(Tr("Toggle the object inspector"));
    connect(inspector, &QAction::triggered, this, [] { QDVApplication::togglePanel(14004); });

    // The second of two such spaces. They share the spare width, which sets the middle group apart
    // from the floor pop-up at the left and the LiveView item at the right.
    docToolbar_->addWidget(FlexibleSpace(docToolbar_));

    QAction* liveView = docToolbar_->addAction(Tr("LiveView"));
    liveView->setIcon(ToolbarImage("DocTBLiveView.png"));
    liveView->setObjectName(QStringLiteral("Document Toolbar LiveView Item"));
    liveView->setToolTip(Tr("Toggle the 3D LiveView window"));
    connect(liveView, &QAction::triggered, this, [] { QDVApplication::togglePanel(14000); });

    window_->addToolBar(Qt::TopToolBarArea, docToolbar_);
}

void QDVWindowController::refreshDocumentVisibleView() { docView_->update(); }

void QDVWindowController::setStatusBarText(const QString& text) { statusText_->setText(text); }

void QDVWindowController::clearStatusBar() { statusText_->clear(); }

// Runs when the user changes the tab. It makes that plan the current one in the document, restores
// which other plans are seen with it, resets the tool and the selection, and loads the plan's
// tools.
void QDVWindowController::tabViewDidSelect(int index)
{
    DocState* state = settings();
    if (!state)
        return;
    // The calls below work on the current document, which need not be this window's. The model is
    // known to exist, since settings() gave a result.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document_->documentModel());
    gCurToolSet = static_cast<int16_t>(index);
    if (index >= 0 && index < command::kPlanCount) {
        // The current plan is kept as one bit, not as an index: tab 3 gives 1 << 3 = 8. The range
        // test matters because a tab bar reports -1 when it has no current tab.
        state->currentPlan = 1 << index;
        // A mask is remembered for each plan, so going back to a plan brings back the set of plans
        // that was shown with it.
        state->visiblePlans = *RememberedPlanMask(state, index);
    }
    ResetStandardTool(true);
    SelectAllLayers(document_->documentModel()->itsLayers, 2, 0);
    refreshDocumentVisibleView();
    LoadPlanTools(gCurToolSet);
}

// The way for code to change the plan, where tabViewDidSelect serves the user. It sets the tool
// set, the tab and the palette, but leaves the document's current plan, visible plans and
// selection alone.
void QDVWindowController::selectToolSet(int plan)
{
    // Set even for an index outside the plans; only the tab and the palette are then left as they
    // were.
    gCurToolSet = static_cast<int16_t>(plan);
    if (plan < 0 || plan >= command::kPlanCount)
        return;
    {
        // Keeps the tab change from running tabViewDidSelect, which would write to the document.
        const QSignalBlocker block(docTabView_);
        docTabView_->setCurrentIndex(plan);
    }
    LoadPlanTools(plan);
}

void QDVWindowController::changeFloorTBPopUpButton(int tag)
{
    // The window is main when its pop-up is used; make sure its document is
    // the one the command changes.
    windowDidBecomeMain();
    Win32EventHandler::sharedEventHandler()->workOnFloorUsingCommand(tag);
}

// Shows a floor in the pop-up without running its command. A tag that no item carries changes
// nothing.
void QDVWindowController::selectFloorMenuItem(int tag)
{
    const int index = activeFloorTBPopUpButton_->findData(tag);
    if (index < 0)
        return;
    const QSignalBlocker block(activeFloorTBPopUpButton_);
    activeFloorTBPopUpButton_->setCurrentIndex(index);
}

// A value of 8 is shown as 8' in feet and as a plain 8 in metres. The caller passes the value
// already converted.
void QDVWindowController::updateElevationIndicatorTextWithValue(long value)
{
    const DocState* state = settings();
    if (!state)
        return;
    elevationText_->setText(state->unitSystem == kImperial ? QStringLiteral("%1'").arg(value) : QString::number(value));
}

// Puts a gathered selection summary on the slider and its text. With ssStateFresh set the value
// shown stands for the working elevation; otherwise it is that of the selected objects, provided
// they have a base elevation to show.
void QDVWindowController::setElevationPane(const SelectionState40* selection)
{
    const DocState* state = settings();
    if (!selection || !state)
        return;
    // Both flags are cleared before the early return, so an elevation drawn for an earlier
    // selection does not stay switched on.
    gDrawElevation = 0;
    gDrawElevationNoSelection = 0;
    // Neither a working elevation nor a base elevation to show: the slider and the text keep what
    // they last showed.
    if (!selection->ssStateFresh && !selection->ssBaseElevation)
        return;
    if (selection->ssStateFresh)
        gDrawElevationNoSelection = 1;
    const float inches = selection->ssBaseElevationValue;
    // The summary holds inches, the slider feet or metres: 96 inches become 8 feet, or about 2.44
    // metres.
    const float value = state->unitSystem == kImperial ? inches / 12.0f : ConvertInchesToMeters(inches);
    // A height off the scale has no place on the slider, so the knob is hidden rather than put at
    // an end, where it would look like a real value. The text below still gives the number.
    if (value < ElevationSlider::kMinimum || value > ElevationSlider::kMaximum) {
        elevationSlider_->setShouldDrawKnob(false);
    } else {
        elevationSlider_->setShouldDrawKnob(true);
        const QSignalBlocker block(elevationSlider_);
        elevationSlider_->setElevation(value);
    }
    elevationSlider_->update();
    // The text is in whole units while the knob is set from the unrounded value: 2.44 metres reads
    // as 2.
    updateElevationIndicatorTextWithValue(std::lround(value));
}

// Works out the selection summary from scratch: clears it, lets the objects of all layers add to
// it, and passes the result on to the controls. It has to run after a change of selection or
// elevation that the controls should show.
void QDVWindowController::refreshSelectionState()
{
    DocumentModel* model = document_->documentModel();
    DocState* state = settings();
    if (!state)
        return;
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    SelectionState40 fresh;
    ClearSelectionState40(state, &fresh);
    // The cleared summary must be in the settings before the walk. The objects add to the one
    // stored there, and would otherwise add to the last result.
    state->elevationSelectionState = fresh;
    // The command's argument is an integer, so the pointer to the settings travels as an intptr_t.
    TopLevelObjectAllLayers(model->itsLayers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(state));
    // The controls get a copy, so a change to the stored summary during the update does not alter
    // what they are reading.
    const SelectionState40 gathered = state->elevationSelectionState;
    UpdateSelectionState40Controls(&gathered);
}

// Rounds the slider to a whole unit and shows it; on release it also applies the value. Without a
// selection that sets the working elevation, otherwise it moves the selected objects.
void QDVWindowController::elevationSliderChanged(SliderPhase phase)
{
    DocState* state = settings();
    if (!state || phase == SliderPhase::kPressed)
        return;
    // The elevation snaps to whole feet or metres: 7.6 becomes 8, and the knob is moved there too,
    // so that knob, text and applied value agree.
    const float value = std::round(elevationSlider_->elevation());
    {
        const QSignalBlocker block(elevationSlider_);
        elevationSlider_->setElevation(value);
    }
    updateElevationIndicatorTextWithValue(static_cast<long>(value));
    // A drag ends here. Changing the objects and storing an undo step at each move would fill the
    // undo history with steps in between.
    if (phase != SliderPhase::kReleased)
        return;

    DocumentModel* model = document_->documentModel();
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    const bool imperial = state->unitSystem == kImperial;
    // A copy, because refreshSelectionState further down replaces the stored summary.
    const SelectionState40 selection = state->elevationSelectionState;
    if (selection.ssStateFresh) {
        // The working elevation is held in inches: 8 feet are stored as 96.
        state->workingElevation = imperial ? value * 12.0f : ConvertMetersToInches(value);
    } else {
        // gBaseElevation is held in feet, unlike the working elevation. A slider at 3 metres is
        // about 118.1 inches, which gives about 9.84.
        gBaseElevation = imperial ? value : ConvertMetersToInches(value) / 12.0f;
        bool apply = true;
        // The selected objects have no base elevation in the summary, so the user is asked before
        // they are all set to the one height.
        if (!selection.ssBaseElevation) {
            AlertRequest request;
            request.message = Tr("Elevation settings will be applied to all selected objects.").toStdString();
            request.buttons = {Tr("Elevate Objects").toStdString(), Tr("Cancel").toStdString()};
            request.sheet = true;
            // The answer is the position of the button: 0 is the first, Elevate Objects. Anything
            // else leaves the objects as they are.
            apply = gShellServices.Alert(request) == 0;
        }
        if (apply && model->itsLayers)
            TopLevelObjectAllLayers(model->itsLayers, kSetElevationCommand, 0);
    }
    // Run after a Cancel as well, so the summary and the controls go back to what the objects
    // really have.
    refreshSelectionState();
    gRefreshRender = 1;
    gShellServices.SetLiveViewNeedsDisplay();
    StoreUndo(Tr("Elevation Slider").toUtf8().constData());
}

// Puts up the sheet that blocks this window while a tool works on the design. The name is kept for
// the question asked when the user wants to close the tool.
void QDVWindowController::beginAuxletProgressSheet(const QString& plugInName)
{
    windowTitleOfSheet_ = plugInName;
    auxletStatusText_->setText(Tr("'%1' is currently using this design.").arg(plugInName));
    // A range of 0 to 0 makes Qt show a busy indicator, as the length of the work is not known.
    auxletProgressIndicator_->setRange(0, 0);
    // open() makes the sheet modal to this window only and returns at once, so the other windows
    // stay usable.
    auxletProgressSheet_->open();
}

// Ends the tool on the user's request. After the question the order is: sheet down, tool stopped,
// palettes back.
void QDVWindowController::closeDocumentAuxletButtonChanged()
{
    AlertRequest request;
    request.message = Tr("Are you sure you want to close '%1'?").arg(windowTitleOfSheet_).toStdString();
    request.informative = Tr("You will lose all unsaved settings in this Auxlet if you choose to close it.").toStdString();
    request.buttons = {Tr("Close Auxlet").toStdString(), Tr("Cancel").toStdString()};
    // The first button, Close Auxlet, answers 0. Any other answer keeps the tool and its sheet.
    if (gShellServices.Alert(request) != 0)
        return;
    endAuxletProgressSheet();
    gPlanClickSeams.ForceQuitAuxletOwnedByDocument(document_->documentModel());
    if (AppController* app = AppController::sharedAppController())
        app->restoreAllVisiblePanels();
}

void QDVWindowController::endAuxletProgressSheet()
{
    // A proper range stops the busy animation that the range of 0 to 0 started.
    auxletProgressIndicator_->setRange(0, 1);
    // A minimised window is brought back, so that the user sees the design is free again.
    if (window_->isMinimized())
        window_->showNormal();
    auxletProgressSheet_->done(QDialog::Accepted);
}

// Gives the first visible modal dialog below the window, or null. findChildren searches all
// levels, so a dialog whose parent is a widget inside the window is found too. Hidden dialogs,
// such as the progress sheet when not in use, do not count.
QDialog* QDVWindowController::attachedSheet() const
{
    for (QDialog* dialog : window_->findChildren<QDialog*>()) {
        if (dialog->isVisible() && dialog->windowModality() != Qt::NonModal)
            return dialog;
    }
    return nullptr;
}

void QDVWindowController::closeMainWindowSheet()
{
    for (QDialog* dialog : window_->findChildren<QDialog*>()) {
        if (!dialog->isVisible() || dialog->windowModality() == Qt::NonModal)
            continue;
        // The progress sheet goes down by its own method, which also stops the indicator and
        // restores a minimised window. Other dialogs are rejected, as if the user had cancelled
        // them.
        if (dialog == auxletProgressSheet_)
            endAuxletProgressSheet();
        else
            dialog->reject();
    }
}

QDVWindowController::~QDVWindowController()
{
    // The view may still be the engine's current plan view: it goes with the
    // window, after the events that are being handled.
    if (CurrentPlanView() == docView_)
        SetCurrentPlanView(nullptr);
    // The view lives on until the window's deferred deletion. Cutting its links to the document
    // here means that nothing it does until then goes by way of a document that may be gone.
    docView_->setDocumentModel(nullptr);
    docView_->setTraceImage(nullptr);
    // Removed before the window is hidden, so events sent by hiding do not call back into a
    // controller that is being destroyed.
    window_->removeEventFilter(this);
    window_->hide();
    // Deferred because the destructor may run inside a handler of this window. Its children go
    // with it, among them the toolbar and the scroll view with the plan.
    window_->deleteLater();
}

// Sizes the view to the paper and puts the plan's origin in its middle: a size of 800 by 600 gives
// bounds that start at -400, -300. The paper size is asked for without naming a document, so this
// one is made current for the call.
void QDVWindowController::resetDocumentViewFrame()
{
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document_->documentModel());
    float width = 0.0f, height = 0.0f;
    GetAdjustedPaperWidthAndHeight(&width, &height);
    docView_->setFrameSize(QSizeF(width, height));
    docView_->setBoundsOrigin(QPointF(-width / 2.0f, -height / 2.0f));
}

void QDVWindowController::showWindow()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
    // Called directly, without waiting for the activation event. When that event comes, the
    // document is current already and the costly part is skipped.
    windowDidBecomeMain();
    // The plan's origin in the middle of what can be seen.
    scrollView_->horizontalScrollBar()->setValue(
        (scrollView_->horizontalScrollBar()->maximum() + scrollView_->horizontalScrollBar()->minimum()) / 2);
    // The middle of the range, so 200 for 0 to 400. This comes after show(), when the viewport has
    // its size and the ranges follow from it.
    scrollView_->verticalScrollBar()->setValue(
        (scrollView_->verticalScrollBar()->maximum() + scrollView_->verticalScrollBar()->minimum()) / 2);
}

void QDVWindowController::synchronizeWindowTitleWithDocumentName()
{
    // Qt puts its mark for unsaved changes where "[*]" stands and otherwise leaves the placeholder
    // out. setWindowModified needs it in the title.
    window_->setWindowTitle(document_->displayName() + QStringLiteral("[*]"));
    window_->setWindowModified(document_->isDocumentEdited());
}

void QDVWindowController::traceImageChanged()
{
    docView_->setTraceImage(document_->traceImage());
    docView_->update();
}

// A call to windowDidBecomeMain goes through this object to HostWindowDidBecomeMain, and from
// there back to the controller's hostWindowDidBecomeMain. The menus take the same kind of path, so
// either step can be exchanged without changing its callers.
Replaceable<void(QDVWindowController&)> WindowDidBecomeMain{&HostWindowDidBecomeMain};
Replaceable<void(QDVWindowController&)> BuildDocumentMenus{&HostBuildDocumentMenus};

void HostWindowDidBecomeMain(QDVWindowController& controller) { controller.hostWindowDidBecomeMain(); }

void HostBuildDocumentMenus(QDVWindowController& controller) { controller.hostBuildMenus(); }

void QDVWindowController::windowDidBecomeMain() { WindowDidBecomeMain(*this); }

// Makes this window's plan view and document the current ones and reloads what the engine keeps
// only once: tools, palettes, terrain and the 3D scene. Repeated calls for the same document stop
// after the view has been set.
void QDVWindowController::hostWindowDidBecomeMain()
{
    docView_->becomeCurrentPlanView();
    DocumentModel* model = document_->documentModel();
    if (gCurDocument == model)
        return;
    // Set to stay, unlike the scoped changes elsewhere. The commands that follow act on this
    // document until another window becomes main.
    gCurDocument = model;
    DocState* state = settings();
    if (!state)
        return;
    // The tool set is a global shared by the windows, so it is taken from this window's tab again.
    gCurToolSet = static_cast<int16_t>(docTabView_->currentIndex());
    LoadPlanTools(gCurToolSet);
    AppController* app = AppController::sharedAppController();
    if (app) {
        app->resetStandardTool(true);
        // A design that a tool holds keeps the palettes hidden.
        if (gPlanClickSeams.AuxletOwnsDocument(model))
            app->closeVisiblePanelsAndSaveState();
        else
            app->restoreAllVisiblePanels();
    }
    gShellServices.UpdatePropertiesState(1);
    if (SnapPalette* snap = SharedSnapPalette())
        snap->setSnapOffsetText(state->snapOffset);

    // The 3D scene and the terrain of this document replace the last one's.
    DeleteAllCachedCustomTextures();
    // The terrain is read before the layers are rendered, so they are built with this document's
    // ground. The old renderer objects are deleted in between, or the last document's would remain
    // in the scene.
    ReadTopoGridFile(state->terrainFilePath);
    DeleteAllRendererObjects();
    RenderAllLayers();
    // The camera is read from the settings at each frame; the background is
    // turned to this document's heading before the first one.
    AnimateBackground(state);
    RenderLoop();
    updateLiveViewForDocument();
    UpdatePlantGrowthLevel();
    RebuildShownTrimCategory();
}

bool QDVWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key, so QDialog does not see Escape and cannot close the sheet.
    if (watched == auxletProgressSheet_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return true;
    // This is how activation by the user gets here. The event itself is not held back.
    if (watched == window_ && event->type() == QEvent::WindowActivate)
        windowDidBecomeMain();
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        // The palettes go with the last document window that is minimised
        // and come back with the first one that is not.
        AppController* app = AppController::sharedAppController();
        QDVDocumentController* documents = Documents();
        if (app && documents) {
            // The count already includes this change. With two windows, minimising the first
            // leaves 1 and nothing happens; minimising the second leaves 0 and hides the palettes.
            // Restoring one gives 1 and shows them; restoring the other gives 2 and changes
            // nothing. Maximising a sole window also comes by here and asks for the palettes
            // again.
            const int shown = documents->deMiniaturizedDocumentWindowCount();
            if (window_->isMinimized() && shown == 0)
                app->closeVisiblePanelsAndSaveState();
            else if (!window_->isMinimized() && shown == 1)
                app->restoreAllVisiblePanels();
        }
    }
    return QObject::eventFilter(watched, event);
}

// Fills the menu bar with three kinds of items: some call a lambda directly, some carry an action
// name and some a command number. The menus that hold numbered commands are checked again each
// time they open, so enabled states and marks are not set here.
void QDVWindowController::hostBuildMenus()
{
    QMenuBar* bar = window_->menuBar();
    // The lambdas keep this pointer and use it without a test, so the document controller has to
    // exist for as long as the menus do.
    QDVDocumentController* documents = Documents();

    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(tr("&New"), QKeySequence::New, [documents] { documents->newDocument(); });
    file->addAction(tr("&Open…"), QKeySequence::Open, [documents] { documents->openDocument(); });
    file->addSeparator();
    // Goes through the window's closeEvent, so the menu and the window's close button take the
    // same path to the document controller.
    file->addAction(tr("&Close"), QKeySequence::Close, [this] { window_->close(); });
    file->addAction(tr("&Save"), QKeySequence::Save, [this, documents] { documents->saveDocument(document_); });
    file->addAction(tr("Save &As…"), QKeySequence::SaveAs,
                    [this, documents] { documents->saveDocumentAs(document_); });
    file->addSeparator();
    AddActionItem(file, tr("Import 3D Object..."), "import3DObject:");
    AddActionItem(file, tr("Export to Older Version..."), "exportOlderDocument:");
    AddActionItem(file, tr("Export VRML..."), "exportVRML:");
    file->addSeparator();
    file->addAction(tr("&Print…"), QKeySequence::Print, [this] { document_->printShowingPrintPanel(true); });
    file->addAction(tr("Print to Scale…"), [this] { document_->printToScaleShowingPrintPanel(); });
    file->addSeparator();
    QAction* prefs = file->addAction(tr("Preferences…"), QKeySequence::Preferences, [] {
        if (AppController* app = AppController::sharedAppController())
            app->showPreferenceWindow();
    });
    // On macOS the menu role moves the item to the application menu, whatever its title is in the
    // user's language. The same holds for Quit below.
    prefs->setMenuRole(QAction::PreferencesRole);
    QAction* quit = file->addAction(tr("&Quit"), QKeySequence::Quit, [] { QDVApplication::requestTerminate(); });
    quit->setMenuRole(QAction::QuitRole);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    // Kept in a member because updateEditMenu changes its title and state each time the menu
    // opens.
    undoAction_ = edit->addAction(tr("Undo"), QKeySequence::Undo, [] { DoUndo(); });
    redoAction_ = edit->addAction(tr("Redo"), QKeySequence::Redo, [] { DoRedo(); });
    connect(edit, &QMenu::aboutToShow, this, [this] { updateEditMenu(); });
    edit->addSeparator();
    AddActionItem(edit, tr("Cut"), "cut:")->setShortcut(QKeySequence::Cut);
    AddActionItem(edit, tr("Copy"), "copy:")->setShortcut(QKeySequence::Copy);
    AddActionItem(edit, tr("Paste"), "paste:")->setShortcut(QKeySequence::Paste);
    AddActionItem(edit, tr("Select All"), "selectAll:")->setShortcut(QKeySequence::SelectAll);
    edit->addSeparator();
    AddCommandItem(edit, tr("Mirror Left to Right"), command::kMirrorLeftRight);
    AddCommandItem(edit, tr("Mirror Top to Bottom"), command::kMirrorTopBottom);
    AddCommandItem(edit, tr("Flip Left to Right"), command::kFlipLeftRight);
    AddCommandItem(edit, tr("Flip Top to Bottom"), command::kFlipTopBottom);
    AddCommandItem(edit, tr("Bring to Front"), command::kBringToFront);
    AddCommandItem(edit, tr("Send to Back"), command::kSendToBack);
    edit->addSeparator();
    AddActionItem(edit, tr("Float Above Topography"), "floatObjectAboveTopo:");
    AddActionItem(edit, tr("Calculate Area"), "calculateAndDisplayArea:");
    edit->addSeparator();
    AddActionItem(edit, tr("Move Objects…"), "moveObjects:");
    AddActionItem(edit, tr("Rotate Objects…"), "rotateObjects:");
    AddActionItem(edit, tr("Object Elevation…"), "setObjectElevation:");

    QMenu* plan = bar->addMenu(tr("&Plan"));
    // QT_TR_NOOP only marks the texts. They are translated at each use below, so the static table
    // holds no text in a fixed language.
    static const char* const kFloorTitles[3] = {QT_TR_NOOP("First Floor"), QT_TR_NOOP("Second Floor"),
                                                QT_TR_NOOP("Third Floor")};
    // Relies on the three floors' command numbers following each other in this order. The floor
    // areas and ceiling heights below do the same.
    for (int i = 0; i < 3; ++i)
        AddCommandItem(plan, tr(kFloorTitles[i]), command::kWorkOnFirstFloor + i)->setCheckable(true);
    AddCommandItem(plan, tr("View All Floors"), command::kViewAllFloors)->setCheckable(true);
    AddCommandItem(plan, tr("View Working Floor Only"), command::kViewWorkingFloorOnly)->setCheckable(true);
    plan->addSeparator();
    AddCommandItem(plan, tr("Move to Upper Floor"), kMoveToUpperFloor);
    AddCommandItem(plan, tr("Move to Lower Floor"), kMoveToLowerFloor);
    AddCommandItem(plan, tr("Copy to Upper Floor"), kCopyToUpperFloor);
    AddCommandItem(plan, tr("Copy to Lower Floor"), kCopyToLowerFloor);
    QMenu* areas = plan->addMenu(tr("Floor Area"));
    for (int i = 0; i < 3; ++i)
        AddCommandItem(areas, tr(kFloorTitles[i]), command::kFirstFloorArea + i);
    plan->addSeparator();
    static const char* const kPlanTitles[command::kPlanCount] = {
        QT_TR_NOOP("Foundation"), QT_TR_NOOP("Floor"), QT_TR_NOOP("Electrical"),
        QT_TR_NOOP("Plumbing"),   QT_TR_NOOP("Roofing"), QT_TR_NOOP("HVAC"),
        QT_TR_NOOP("Deck"),       QT_TR_NOOP("Landscape"), QT_TR_NOOP("Detail")};
    QMenu* workOnPlan = plan->addMenu(tr("Work on Plan"));
    QMenu* moveToPlan = plan->addMenu(tr("Move Objects to Plan"));
    QMenu* visiblePlans = plan->addMenu(tr("Visible Plans"));
    for (int i = 0; i < command::kPlanCount; ++i) {
        // The last plan has command numbers of its own for working on it and moving to it, so
        // index 8 must not be added to the first number there. The visible plans run through all
        // nine without a gap.
        const bool detail = i == command::kPlanCount - 1;
        AddCommandItem(workOnPlan, tr(kPlanTitles[i]), detail ? command::kWorkOnDetailPlan : command::kFirstWorkOnPlan + i)
            ->setCheckable(true);
        AddCommandItem(moveToPlan, tr(kPlanTitles[i]),
                       detail ? command::kMoveToDetailPlan : command::kFirstMoveToPlan + i);
        AddCommandItem(visiblePlans, tr(kPlanTitles[i]), command::kFirstVisiblePlan + i)->setCheckable(true);
    }
    plan->addSeparator();
    AddCommandItem(plan, tr("Flip Entire Plan Left to Right"), kFlipPlanLeftRight);
    AddCommandItem(plan, tr("Flip Entire Plan Top to Bottom"), kFlipPlanTopBottom);
    AddActionItem(plan, tr("Move Entire Plan…"), "movePlan:");
    AddActionItem(plan, tr("Rotate Entire Plan…"), "rotatePlan:");
    plan->addSeparator();
    QMenu* ceilings = plan->addMenu(tr("Ceiling Height"));
    for (int i = 0; i < 3; ++i)
        AddCommandItem(ceilings, tr(kFloorTitles[i]), command::kFirstFloorCeilingHeight + i);
    AddActionItem(plan, tr("Ceiling Builder…"), "showCeilingBuilder:");
    AddActionItem(plan, tr("Working Elevation…"), "setWorkingElevation:");
    AddActionItem(plan, tr("Plan Scale…"), "setPlanScale:");
    AddActionItem(plan, tr("Plan Zoom…"), "setPlanZoom:");
    AddActionItem(plan, tr("Measurement Units…"), "setMeasurementUnits:");
    AddActionItem(plan, tr("Grid Properties…"), "setGridProperties:");
    AddActionItem(plan, tr("Dimension Properties…"), "setDimensionProperties:");
    AddActionItem(plan, tr("Trace Image Scale…"), "resizeFloorplanTraceImage:");
    AddActionItem(plan, tr("True North…"), "setTrueNorthAngle:");
    AddActionItem(plan, tr("Planting Age…"), "setPlantingAge:");
    AddActionItem(plan, tr("Plant Growth Projection…"), "setPlantGrowthProjection:");

    QMenu* view = bar->addMenu(tr("&View"));
    AddActionItem(view, tr("Top View"), "viewTop:");
    AddActionItem(view, tr("Actual Size"), "actualSize:");
    AddActionItem(view, tr("Fit to Window"), "fitToWindow:");
    AddActionItem(view, tr("Reset Plan View"), "resetPlanView:");
    AddActionItem(view, tr("Refresh View"), "refreshView:");
    view->addSeparator();
    AddCommandItem(view, tr("Show Grid"), command::kToggleGrid);
    AddCommandItem(view, tr("Snap to Grid"), command::kSnapToGrid)->setCheckable(true);
    AddCommandItem(view, tr("Show Automatic Dimensions"), command::kToggleDimensions);
    // The doubled "&" shows as a single one; a lone "&" would mark a shortcut letter.
    AddCommandItem(view, tr("Show Window && Door Callouts"), command::kToggleCallouts);
    AddCommandItem(view, tr("Show Topography Lines"), command::kToggleTopographyLines);
    AddCommandItem(view, tr("Show Virtual Ruler"), command::kToggleVirtualRuler);
    view->addSeparator();
    AddActionItem(view, tr("Load Floor Plan Trace Image..."), "loadFloorplanTraceImage:");
    AddCommandItem(view, tr("Show Floor Plan Trace Image"), command::kToggleTraceImage);
    AddCommandItem(view, tr("Remove Floor Plan Trace Image"), command::kTraceImageItem, "removeFloorplanTraceImage:");

    QMenu* liveView = bar->addMenu(tr("&LiveView"));
    QMenu* styles = ContextMenuFactory::toolbarLiveViewRenderStyleMenu(liveView);
    styles->setTitle(tr("Render Style"));
    liveView->addMenu(styles);
    QMenu* viewpoints = ContextMenuFactory::toolbarLiveViewViewpointMenu(liveView);
    viewpoints->setTitle(tr("Viewpoint"));
    liveView->addMenu(viewpoints);
    QMenu* navigation = liveView->addMenu(tr("Navigation"));
    static const char* const kNavigation[] = {QT_TR_NOOP("Free Walkthrough"), QT_TR_NOOP("Free Fly Around"),
                                              QT_TR_NOOP("Controlled Walkthrough"),
                                              QT_TR_NOOP("Controlled Fly Around")};
    // The order of the titles is that of the command numbers, which count up from the first. A
    // title moved in the table would run another command. The render qualities below depend on
    // their order in the same way.
    for (int i = 0; i < 4; ++i)
        AddCommandItem(navigation, tr(kNavigation[i]), command::kFreeWalkThrough + i);
    QMenu* quality = liveView->addMenu(tr("Render Quality"));
    static const char* const kQuality[] = {QT_TR_NOOP("4 Passes"), QT_TR_NOOP("8 Passes"), QT_TR_NOOP("15 Passes"),
                                           QT_TR_NOOP("24 Passes")};
    for (int i = 0; i < 4; ++i)
        AddCommandItem(quality, tr(kQuality[i]), command::kRenderQuality4 + i)->setCheckable(true);
    QMenu* shadows = liveView->addMenu(tr("Shadow Quality"));
    AddCommandItem(shadows, tr("No Soft Shadows"), command::kShadowQuality0)->setCheckable(true);
    AddCommandItem(shadows, tr("Soft Shadows"), command::kShadowQuality5)->setCheckable(true);
    liveView->addSeparator();
    AddActionItem(liveView, tr("Final Render"), "showLVAndRenderFinal:");
    AddActionItem(liveView, tr("Render Shadows"), "showLVAndRenderShadows:");
    liveView->addSeparator();
    // What the 3D view panel's toolbar reaches, from the menu too.
    AddActionItem(liveView, tr("Reset 3D View"), "resetLV3DView:");
    AddActionItem(liveView, tr("Lighting..."), "showLVLightProperties:");
    AddActionItem(liveView, tr("Settings..."), "showLVRenderProperties:");
    liveView->addSeparator();
    AddActionItem(liveView, tr("Export 3D Image..."), "exportLiveViewImage:");
    AddActionItem(liveView, tr("Print 3D View..."), "print3DLiveView:");

    windowMenu_ = bar->addMenu(tr("&Window"));
    static const struct {
        int tag;
        const char* title;
    } kPanelItems[] = {{14000, QT_TR_NOOP("Show LiveView")},       {14001, QT_TR_NOOP("Show Editing Tools")},
                       {14002, QT_TR_NOOP("Show Snap Tools")},     {14003, QT_TR_NOOP("Show Plan Tools")},
                       {14004, QT_TR_NOOP("Show Inspector")},      {14005, QT_TR_NOOP("Show Content Library")}};
    for (const auto& item : kPanelItems) {
        QAction* action = windowMenu_->addAction(tr(item.title));
        // updateWindowMenu reads the number back from here to ask for the item's state.
        action->setData(item.tag);
        const int tag = item.tag;
        connect(action, &QAction::triggered, this, [tag] { QDVApplication::togglePanel(tag); });
    }
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { updateWindowMenu(); });

    // The items that carry a command number are enabled and marked by the
    // plan view when their menu opens.
    for (QMenu* menu : {file, edit, plan, areas, ceilings, workOnPlan, moveToPlan, visiblePlans, view, styles,
                        viewpoints, navigation, quality, shadows}) {
        // For the Edit menu this comes in addition to updateEditMenu. The Window menu is not in
        // the list, because updateWindowMenu looks after its items.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { docView_->validateMenu(menu); });
    }

    if (AppController* app = AppController::sharedAppController())
        app->buildHelpMenu(bar->addMenu(tr("&Help")));
}

// Runs just before the Edit menu opens. The undo calls name no document, so this window's document
// is made current while they are asked.
void QDVWindowController::updateEditMenu()
{
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document_->documentModel());
    const bool canUndo = CanUndo();
    const bool canRedo = CanRedo();
    undoAction_->setEnabled(canUndo);
    redoAction_->setEnabled(canRedo);
    // An action's name is shown as it stands: an "&" in it is no mnemonic.
    const auto named = [](const std::string& name) { return QString::fromStdString(name).replace('&', "&&"); };
    // With nothing to undo the item falls back to the plain word, so the name of an earlier step
    // does not stay in the menu. An action named "Cut & Fill" is passed on as "Cut && Fill", which
    // the menu shows with one "&".
    undoAction_->setText(canUndo ? tr("Undo %1").arg(named(UndoActionName())) : tr("Undo"));
    redoAction_->setText(canRedo ? tr("Redo %1").arg(named(RedoActionName())) : tr("Redo"));
}

void QDVWindowController::updateWindowMenu()
{
    AppController* app = AppController::sharedAppController();
    if (!app)
        return;
    for (QAction* action : windowMenu_->actions()) {
        // The application controller gets the present title and gives back the one to show, along
        // with whether the item can be used.
        const AppController::MenuItemState state = app->validateMenuItem(action->data().toInt(), action->text());
        action->setEnabled(state.enabled);
        action->setText(state.title);
    }
}

// QSlider holds whole numbers, so the elevation is kept multiplied by kSteps. The range, the marks
// and the steps are all scaled alike, and code outside works with unscaled units through
// elevation() and setElevation().
ElevationSlider::ElevationSlider(QWidget* parent) : QSlider(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("elevationSlider"));
    setRange(static_cast<int>(kMinimum) * kSteps, static_cast<int>(kMaximum) * kSteps);
    setTickPosition(QSlider::TicksLeft);
    // 31 marks: one a unit.
    setTickInterval(kSteps);
    // Keys and clicks in the groove move by one full unit, in line with the rounding done when a
    // value is applied.
    setSingleStep(kSteps);
    setPageStep(kSteps);
    // The slider's value follows the handle during a drag, not just at the release.
    setTracking(true);
}

void ElevationSlider::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = ContextMenuFactory::elevationSliderContextMenu(this);
    if (!menu)
        return;
    // The items get their states before the menu is shown. Without a main document view they stay
    // as the factory made them.
    if (AppController* app = AppController::sharedAppController()) {
        if (QDVDocumentView* view = app->mainWindowDocumentView())
            view->validateMenu(menu);
    }
    menu->exec(event->globalPos());
    // exec returns once the menu has closed. Each right click makes a new menu as a child of the
    // slider, so without the delete they would pile up until the slider goes.
    delete menu;
}

// Rounds to the nearest step. A plain cast would cut towards zero and put the knob a step off for
// values just below a mark.
void ElevationSlider::setElevation(float value) { setValue(static_cast<int>(std::lround(value * kSteps))); }

// Draws the slider with the platform style but adds the handle only when it is wanted.
// setElevationPane hides it for heights off the scale, while the groove and the marks stay.
void ElevationSlider::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
    if (shouldDrawKnob_)
        option.subControls |= QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

