#pragma once
// The controller of a document's window: a main window with the document's
// menu bar and its plan view in a scroll view. It makes its document current
// when the window becomes main and hands the window's close to the document
// controller, which asks to save a changed document first.

#include <QObject>
#include <QScrollArea>

#include <memory>

class QAction;
class QDVDocument;
class QDVDocumentView;
class QMainWindow;
class QMenu;
class QWheelEvent;

// The scroll view around the plan view: Ctrl+wheel zooms the plan about the
// mouse point; a plan smaller than the view stays centred.
class QDVDocumentScrollView : public QScrollArea {
public:
    explicit QDVDocumentScrollView(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// The zoom a Ctrl+wheel step of `delta` leads to from `zoom`: one step of 40
// per unit, at least `minimum`, and 3.01 at most.
float ScrollWheelZoom(float zoom, float delta, float minimum);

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

    // The window became main: its document becomes current.
    void windowDidBecomeMain();
    // The plan view's frame from the plan's paper size, origin in the middle.
    void resetDocumentViewFrame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void updateEditMenu();
    void updateWindowMenu();

    QDVDocument* document_;
    QMainWindow* window_ = nullptr;
    QDVDocumentScrollView* scrollView_ = nullptr;
    QDVDocumentView* docView_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QMenu* windowMenu_ = nullptr;
};
