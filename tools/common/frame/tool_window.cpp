/*
 * Finds a tool's document window through the application controller and shows progress in its
 * status bar. Each progress call looks the widgets up afresh by object name, so no widget pointer
 * is kept that could outlive its window.
 */
#include "tools/common/frame/tool_window.h"

#include "shell/core/document.h"
#include "shell/core/document_controller.h"

#include "shell/core/app_controller.h"
#include "shell/core/window_controller.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

namespace {

struct ProgressDisplay {
    QProgressBar* indicator = nullptr;
    QLabel* text = nullptr;
};

ProgressDisplay Progress()
{
    QMainWindow* window = DocumentWindow();
    if (!window)
        return {};
    ProgressDisplay display{window->findChild<QProgressBar*>(QStringLiteral("progressIndicator")),
                            window->findChild<QLabel*>(QStringLiteral("progressText"))};
    // Testing the indicator alone is enough, because label and bar are made together.
    if (!display.indicator) {
        display.text = new QLabel(window);
        display.text->setObjectName(QStringLiteral("progressText"));
        display.indicator = new QProgressBar(window);
        display.indicator->setObjectName(QStringLiteral("progressIndicator"));
        // Stretch 1 gives the label the spare width; the permanent widget sits at the right end.
        window->statusBar()->addWidget(display.text, 1);
        window->statusBar()->addPermanentWidget(display.indicator);
    }
    return display;
}

}  // namespace

QMainWindow* DocumentWindow()
{
    AppController* app = AppController::sharedAppController();
    QDVWindowController* controller = app ? app->mainWindowController() : nullptr;
    return controller ? controller->window() : nullptr;
}

DocumentModel* FirstDocumentModel()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    // Calling front() on an empty list would be undefined.
    if (!documents || documents->documents().empty())
        return nullptr;
    return documents->documents().front()->documentModel();
}

void SetToolProgressText(const QString& text)
{
    if (QLabel* label = Progress().text) {
        label->setText(text);
        // Paints at once, so the text shows even while long work keeps the event loop from
        // running.
        label->repaint();
    }
}

void StartIndeterminantProgress()
{
    // An equal minimum and maximum of 0 makes Qt draw a busy bar.
    if (QProgressBar* bar = Progress().indicator)
        bar->setRange(0, 0);
}

void StartDeterminantProgress()
{
    if (QProgressBar* bar = Progress().indicator) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
}

void SetProgressIndicatorValue(int percent)
{
    if (QProgressBar* bar = Progress().indicator) {
        bar->setValue(percent);
        bar->repaint();
    }
}
