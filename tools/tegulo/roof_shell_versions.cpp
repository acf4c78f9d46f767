/*
 * Gives the shell the roof tool's answers: plan actions are routed by name to the roof commands,
 * and panel titles it does not own are left to the host. An unknown action returns false without a
 * redraw, so the caller can tell that it was not handled.
 */
#include "tools/tegulo/roof_shell_versions.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "shell/core/app_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/plan_clicks.h"
#include "tools/tegulo/roof_commands.h"
#include "tools/tegulo/roof_sheets.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool TeguloPerformToolPlanAction(QDVDocumentView& view, std::string_view action, int32_t)
{
    DocumentModel* model = view.documentModel();
    if (!model)
        return false;
    // The view's model is the current document for the commands below. The scope ends with the
    // function, so the unhandled return gives the former document back too.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    if (action == "generateRoof:")
        GenerateRoofForSelectedStructures();
    else if (action == "deleteGeneratedRoofPanels:")
        DeleteGeneratedRoofPanelsOfSelectedStructures();
    else if (action == "lockRoof:")
        SetSelectedRoofObjectsLocked(true);
    else if (action == "unlockRoof:")
        SetSelectedRoofObjectsLocked(false);
    else if (action == "generateRoofUsingOptions:")
        GenerateRoofUsingOptionsForObject(FindObjectWithID(gContextFoundObj), view.window());
    else
        return false;
    view.redisplayVisibleRect();
    return true;
}

bool TeguloDeleteKeyDeselectsAll() { return true; }

bool TeguloKeyEntrySheetAllowed(Objex* object) { return RoofKeyEntrySheetAllowed(object); }

const char* TeguloPanelMenuItemTitle(int tag, bool hide)
{
    // QT_TRANSLATE_NOOP only marks the titles for the AppController context; they are returned
    // untranslated.
    if (tag == 14003)
        return hide ? QT_TRANSLATE_NOOP("AppController", "Hide Roofing Tools")
                    : QT_TRANSLATE_NOOP("AppController", "Show Roofing Tools");
    return HostPanelMenuItemTitle(tag, hide);
}

bool LaunchTeguloManual()
{
    const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TeguloManual.pdf"));
    // isFile rejects a folder of that name as well as a missing file, and the desktop is then not
    // asked at all.
    return QFileInfo(manual).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}
#endif
