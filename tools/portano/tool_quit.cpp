// The quit handling exists in the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/tool_quit.h"

#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/portano/save_object.h"
#include "tools/portano/tool_builds.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("QDVApplication", text); }

QDVDocument* FirstDocument()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    return documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
}

}  // namespace

void ComponentToolTerminateApplication()
{
    // A null document ends the call with no question asked; nothing is saved or closed from here.
    QDVDocument* document = ChangedDocumentToAskAbout();
    if (!document)
        return;
    QWidget* parent = document->windowController() ? document->windowController()->window() : nullptr;
    AskOnAuxletWindow(parent, Tr(CurrentComponentToolBuild().closeQuestion), QString(),
                      {{Tr("Save..."), kComponentCloseSave},
                       {Tr("Don't Save"), kComponentCloseDontSave},
                       {Tr("Cancel"), kComponentCloseCancel}},
                      &ComponentToolConfirmCloseSheetDidEnd);
}

// The sheet hands back a bare code, so the document is looked up again, and an answer that finds
// no open document does nothing.
void ComponentToolConfirmCloseSheetDidEnd(int returnCode)
{
    QDVDocument* document = FirstDocument();
    if (!document)
        return;
    // kComponentCloseCancel matches neither branch, as would an unknown code, so nothing is saved
    // or ended.
    if (returnCode == kComponentCloseSave)
        SaveObjectToLibraryAndTerminate(true);
    else if (returnCode == kComponentCloseDontSave)
        EndAuxletWithoutUpdate(document);
}

AppSplashScreen::AppSplashScreen(const QSize& content)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    QRect frame(QPoint(0, 0), content);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // geometry() covers the whole screen, including areas the desktop reserves for itself. The
        // screen's own origin is added below because a primary screen need not start at 0, 0. For
        // a 1920 by 1080 screen at the origin and 600 by 400 content, the corner lands at 660,
        // 340. Without a screen the window stays at 0, 0.
        const QRect full = screen->geometry();
        frame.moveTopLeft(QPoint(full.x() + (full.width() - content.width()) / 2,
                                 full.y() + (full.height() - content.height()) / 2));
    }
    setGeometry(frame);
}

#endif
