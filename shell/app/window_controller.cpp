#include "shell/app/window_controller.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "shell/app/app_controller.h"
#include "shell/app/application.h"
#include "shell/app/document.h"
#include "shell/app/document_controller.h"
#include "shell/app/document_view.h"
#include "shell/app/event_handler.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

QDVDocumentController* Documents() { return QDVDocumentController::sharedDocumentController(); }

// The document window: it reports becoming main and its close to its
// controller.
class DocumentWindow : public QMainWindow {
public:
    explicit DocumentWindow(QDVWindowController* controller) : controller_(controller) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The document controller decides, after this event: closing destroys
        // this window.
        event->ignore();
        QDVWindowController* controller = controller_;
        QTimer::singleShot(0, controller, [controller] {
            if (QDVDocumentController* documents = Documents())
                documents->closeDocument(controller->document());
        });
    }

private:
    QDVWindowController* controller_;
};

}  // namespace

float ScrollWheelZoom(float zoom, float delta, float minimum)
{
    float next = zoom + delta / 40.0f;
    if (next < minimum)
        next = minimum;
    if (next > 3.01f)
        next = 3.01f;
    return next;
}

QDVDocumentScrollView::QDVDocumentScrollView(QWidget* parent) : QScrollArea(parent)
{
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackgroundRole(QPalette::Dark);
}

void QDVDocumentScrollView::wheelEvent(QWheelEvent* event)
{
    DocState* settings = CurrentDocState();
    AppController* app = AppController::sharedAppController();
    QDVDocumentView* view = app ? app->mainWindowDocumentView() : nullptr;
    if (!(event->modifiers() & Qt::ControlModifier) || !settings || !view || view->parentWidget() != viewport()) {
        QScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // One notch of the wheel is one step of the platform's delta.
    const float delta = static_cast<float>(event->angleDelta().y()) / 120.0f;
    if (delta == 0.0f)
        return;
    const QPointF widgetPoint = view->mapFrom(this, event->position());
    const QPointF point = widgetPoint + view->bounds().topLeft();
    const QRectF visible = view->visibleRect();
    const QPointF unzoomed(UnzoomF(static_cast<float>(point.x())), UnzoomF(static_cast<float>(point.y())));
    const QPointF offset = point - visible.topLeft();

    const float zoom = ScrollWheelZoom(settings->zoom, delta, GetMinZoom());
    settings->zoom = zoom;
    settings->printZoom = zoom;

    float width = 0.0f, height = 0.0f;
    GetAdjustedPaperWidthAndHeight(&width, &height);
    view->setFrameSize(QSizeF(width, height));
    view->setBoundsOrigin(QPointF(-width / 2.0f, -height / 2.0f));
    // The plan point under the mouse stays under it.
    const QPointF origin = unzoomed * static_cast<double>(zoom) - offset;
    horizontalScrollBar()->setValue(qRound(origin.x() - view->bounds().left()));
    verticalScrollBar()->setValue(qRound(origin.y() - view->bounds().top()));
    view->update();
}

QDVWindowController::QDVWindowController(QDVDocument* document) : document_(document)
{
    window_ = new DocumentWindow(this);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->installEventFilter(this);
    window_->resize(1000, 720);

    scrollView_ = new QDVDocumentScrollView(window_);
    window_->setCentralWidget(scrollView_);

    // The plan-view transform starts from the top plan.
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;

    docView_ = new QDVDocumentView();
    docView_->setDocumentModel(document_->documentModel());
    docView_->setTraceImage(document_->traceImage());
    resetDocumentViewFrame();
    scrollView_->setWidget(docView_);

    buildMenus();
    synchronizeWindowTitleWithDocumentName();

    {
        const ScopedGlobal<DocumentModel*> current(gCurDocument, document_->documentModel());
        Win32EventHandler::sharedEventHandler()->updateViewingHeight();
        if (AppController* app = AppController::sharedAppController()) {
            app->restoreAllVisiblePanels();
            app->loadColorsForDocument(document_->documentModel());
            app->resetStandardTool(true);
        }
    }
}

QDVWindowController::~QDVWindowController()
{
    // The view may still be the engine's current plan view: it goes with the
    // window, after the events that are being handled.
    if (CurrentPlanView() == docView_)
        SetCurrentPlanView(nullptr);
    docView_->setDocumentModel(nullptr);
    docView_->setTraceImage(nullptr);
    window_->removeEventFilter(this);
    window_->hide();
    window_->deleteLater();
}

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
    windowDidBecomeMain();
    // The plan's origin in the middle of what can be seen.
    scrollView_->horizontalScrollBar()->setValue(
        (scrollView_->horizontalScrollBar()->maximum() + scrollView_->horizontalScrollBar()->minimum()) / 2);
    scrollView_->verticalScrollBar()->setValue(
        (scrollView_->verticalScrollBar()->maximum() + scrollView_->verticalScrollBar()->minimum()) / 2);
}

void QDVWindowController::synchronizeWindowTitleWithDocumentName()
{
    window_->setWindowTitle(document_->displayName() + QStringLiteral("[*]"));
    window_->setWindowModified(document_->isDocumentEdited());
}

void QDVWindowController::traceImageChanged()
{
    docView_->setTraceImage(document_->traceImage());
    docView_->update();
}

void QDVWindowController::windowDidBecomeMain()
{
    gCurDocument = document_->documentModel();
    docView_->becomeCurrentPlanView();
}

bool QDVWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowActivate)
        windowDidBecomeMain();
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        // The palettes go with the last document window that is minimised
        // and come back with the first one that is not.
        AppController* app = AppController::sharedAppController();
        QDVDocumentController* documents = Documents();
        if (app && documents) {
            const int shown = documents->deMiniaturizedDocumentWindowCount();
            if (window_->isMinimized() && shown == 0)
                app->closeVisiblePanelsAndSaveState();
            else if (!window_->isMinimized() && shown == 1)
                app->restoreAllVisiblePanels();
        }
    }
    return QObject::eventFilter(watched, event);
}

void QDVWindowController::buildMenus()
{
    QMenuBar* bar = window_->menuBar();
    QDVDocumentController* documents = Documents();

    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(tr("&New"), QKeySequence::New, [documents] { documents->newDocument(); });
    file->addAction(tr("&Open…"), QKeySequence::Open, [documents] { documents->openDocument(); });
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Close, [this] { window_->close(); });
    file->addAction(tr("&Save"), QKeySequence::Save, [this, documents] { documents->saveDocument(document_); });
    file->addAction(tr("Save &As…"), QKeySequence::SaveAs,
                    [this, documents] { documents->saveDocumentAs(document_); });
    file->addSeparator();
    file->addAction(tr("&Print…"), QKeySequence::Print, [this] { document_->printShowingPrintPanel(true); });
    file->addAction(tr("Print to Scale…"), [this] { document_->printToScaleShowingPrintPanel(); });
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), QKeySequence::Quit, [] { QDVApplication::requestTerminate(); });
    quit->setMenuRole(QAction::QuitRole);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    undoAction_ = edit->addAction(tr("Undo"), QKeySequence::Undo, [] { DoUndo(); });
    redoAction_ = edit->addAction(tr("Redo"), QKeySequence::Redo, [] { DoRedo(); });
    connect(edit, &QMenu::aboutToShow, this, [this] { updateEditMenu(); });

    windowMenu_ = bar->addMenu(tr("&Window"));
    static const struct {
        int tag;
        const char* title;
    } kPanelItems[] = {{14000, QT_TR_NOOP("Show LiveView")},       {14001, QT_TR_NOOP("Show Editing Tools")},
                       {14002, QT_TR_NOOP("Show Snap Tools")},     {14003, QT_TR_NOOP("Show Plan Tools")},
                       {14004, QT_TR_NOOP("Show Inspector")},      {14005, QT_TR_NOOP("Show Content Library")}};
    for (const auto& item : kPanelItems) {
        QAction* action = windowMenu_->addAction(tr(item.title));
        action->setData(item.tag);
        const int tag = item.tag;
        connect(action, &QAction::triggered, this, [tag] { QDVApplication::togglePanel(tag); });
    }
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { updateWindowMenu(); });

    if (AppController* app = AppController::sharedAppController())
        app->buildHelpMenu(bar->addMenu(tr("&Help")));
}

void QDVWindowController::updateEditMenu()
{
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document_->documentModel());
    const bool canUndo = CanUndo();
    const bool canRedo = CanRedo();
    undoAction_->setEnabled(canUndo);
    redoAction_->setEnabled(canRedo);
    undoAction_->setText(canUndo ? tr("Undo %1").arg(QString::fromStdString(UndoActionName())) : tr("Undo"));
    redoAction_->setText(canRedo ? tr("Redo %1").arg(QString::fromStdString(RedoActionName())) : tr("Redo"));
}

void QDVWindowController::updateWindowMenu()
{
    AppController* app = AppController::sharedAppController();
    if (!app)
        return;
    for (QAction* action : windowMenu_->actions()) {
        const AppController::MenuItemState state = app->validateMenuItem(action->data().toInt(), action->text());
        action->setEnabled(state.enabled);
        action->setText(state.title);
    }
}
