// A program built on the shell's core alone, as a tool program is: no host
// layer is linked. It opens a new document window as the host does and, once
// the user quits, ends with status 0 only if the window's plan view was
// shown.

#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/document_view.h"

#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("DomistoCoreCheck"), QStringLiteral("Domisto Core Check"));
    StartShellCore();
    bool planViewShown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        AppController* controller = AppController::sharedAppController();
        QDVDocumentView* view = controller ? controller->mainWindowDocumentView() : nullptr;
        if (view && view->isVisible() && view->window()->windowHandle() &&
            view->window()->windowHandle()->isExposed())
            planViewShown = true;
    });
    poll.start(50);
    const int status = app.run({});
    if (!planViewShown) {
        std::fputs("the document window's plan view was never shown\n", stderr);
        return 2;
    }
    return status;
}
