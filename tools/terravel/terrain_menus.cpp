/*
 * Adapts the host's menus, plan clicks and drops to the terrain tool, compiled only when
 * DOMISTO_TOOL_FRAME is defined. Menu states, panel titles and click rules start from the host's
 * answer and have single cases replaced. Menu building works on finished menus: the host builds
 * them, then the shortcuts for Save, Save As and Open get new handlers and an import item is
 * inserted. Saving runs from those handlers through TerravelSaveDocument, which passes an unnamed
 * document to TerravelSaveDocumentAs.
 */
#include "tools/terravel/terrain_menus.h"
#include "tools/terravel/terrain_window.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "shell/library/sym_entry.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain_launch.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("QDVDocumentView", text); }

// Connects every action of the menu bar with the shortcut to the function.
template <typename Fn>
void Retarget(QMenuBar* bar, QKeySequence::StandardKey key, Fn fn)
{
    // The standard key is turned into one sequence, and an action matches only when its shortcut
    // equals it exactly. The search covers the bar's whole object tree, so actions inside child
    // menus are found too.
    const QKeySequence sequence(key);
    for (QAction* action : bar->findChildren<QAction*>()) {
        if (action->shortcut() != sequence)
            continue;
        // Null receiver and slot drop every handler of this signal. Without this the host's
        // handler would still run beside the new one on the same click.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, action, fn);
    }
}
}  // namespace

// Takes the host's state for the item and overrides it for the terrain tool's tags. Without a
// model, settings or current layer the host's answer is returned as it is.
QDVDocumentView::MenuItemState TerravelValidatePlanMenuItem(const QDVDocumentView& view, int tag,
                                                            const QString& title, bool checked)
{
    QDVDocumentView::MenuItemState state = view.hostValidateMenuItem(tag, title, checked);
    const DocumentModel* model = view.documentModel();
    const DocState* settings = model ? model->itsDocState : nullptr;
    if (!settings || !model->itsCurLayer)
        return state;
    // The host enables its trace image item exactly while an image is loaded.
    const bool traceImage = view.hostValidateMenuItem(command::kTraceImageItem, {}, false).enabled;
    switch (tag) {
    case command::kToggleTraceImage:
        state.enabled = traceImage;
        // The item offers to hide only when an image is loaded and shown. With the visible flag
        // set but no image, it reads "Show" and is disabled.
        state.title = Tr(traceImage && settings->traceImageVisible ? "Hide Topography Trace Image"
                                                                   : "Show Topography Trace Image");
        break;
    case command::kTraceImageItem:
    case command::kTraceImagePathItem: state.enabled = traceImage; break;
    case kToggleTopographyElevationsTag:
        state.enabled = true;
        state.title = Tr(gTopoSettings.showTopoElevations ? "Hide Topography Elevations"
                                                          : "Show Topography Elevations");
        break;
    case 5416: state.enabled = true; break;
    case kLiveViewWindowTag: state.enabled = gShellServices.IsLiveViewVisible(); break;
    default: break;
    }
    return state;
}

const char* TerravelPanelMenuItemTitle(int tag, bool hide)
{
    // The titles are only marked for translation here, so the caller receives the source text and
    // not a translated one.
    if (tag == 14003)
        return hide ? QT_TRANSLATE_NOOP("AppController", "Hide Topography Tools")
                    : QT_TRANSLATE_NOOP("AppController", "Show Topography Tools");
    return HostPanelMenuItemTitle(tag, hide);
}

const char* TerravelTraceImageMissingMessage() { return "Topography trace image could not be found."; }

bool LaunchTerravelManual()
{
    const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TerravelManual.pdf"));
    // The file test comes first, so the desktop is not asked to open a manual that is missing.
    return QFileInfo(manual).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

void TerravelLaunchManual(AppController&) { LaunchTerravelManual(); }

void TerravelBuildDocumentMenus(QDVWindowController& controller)
{
    // The host's menus must exist before the steps below, which look for their actions by shortcut
    // and by text.
    controller.hostBuildMenus();
    QMainWindow* window = controller.window();
    QMenuBar* bar = window ? window->menuBar() : nullptr;
    if (!bar)
        return;
    // The handlers keep this pointer, so the controller has to outlive the actions. The document
    // is asked for when an action fires, not when the menus are built.
    QDVWindowController* owner = &controller;
    Retarget(bar, QKeySequence::Save, [owner] { TerravelSaveDocument(owner->document()); });
    Retarget(bar, QKeySequence::SaveAs, [owner] { TerravelSaveDocumentAs(owner->document()); });
    // Open replaces the terrain with a terrain file's; it opens no design.
    Retarget(bar, QKeySequence::Open, [] { TerravelOpenDocument(); });
    // The import of another terrain's contour lines, first of the File
    // menu's imports, on this terrain window.
    for (QAction* item : bar->actions()) {
        QMenu* file = item->menu();
        // The menu is recognized by its translated title, so this lookup must use the same context
        // and source text as the host's menu. Without a match no import item is added.
        if (!file || item->text() != QDVWindowController::tr("&File"))
            continue;
        // Stays null when the 3D import entry is not found, and insertAction then appends the new
        // item at the end of the menu.
        QAction* before = nullptr;
        for (QAction* entry : file->actions())
            if (entry->text() == QDVWindowController::tr("Import 3D Object...")) {
                before = entry;
                break;
            }
        auto* import = new QAction(QCoreApplication::translate("QDVWindowController", "Import Topography Grid..."), file);
        QObject::connect(import, &QAction::triggered, import, [owner] {
            // The cast is tried at each click, and a controller of another class makes the item do
            // nothing.
            if (auto* terrain = dynamic_cast<TerravelWindowController*>(owner))
                terrain->displayImportTopographyGridPanel();
        });
        file->insertAction(before, import);
        break;
    }
}

bool TerravelSaveDocument(QDVDocument* document)
{
    if (!document)
        return false;
    if (document->fileName().isEmpty())
        return TerravelSaveDocumentAs(document);
    return SaveTerravelDocument(document);
}

bool TerravelSaveDocumentAs(QDVDocument* document)
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    if (!document || !documents)
        return false;
    // The grid is brought up to date before the name is asked for.
    if (!RegenerateBeforeSaving())
        return false;
    const QString suggested = document->fileName().isEmpty() ? QCoreApplication::translate("QDVDocument", "Untitled")
                                                              : document->fileName();
    QString path = documents->chooseFileToSave(document->windowController() ? document->windowController()->window()
                                                                             : nullptr,
                                               suggested);
    if (path.isEmpty())
        return false;
    // A chosen "lot" becomes "lot.qto", while "lot.v2" stays as it is because "v2" counts as a
    // suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".qto");
    const QString previous = document->fileName();
    // The name is set before writing because SaveTerravelDocument receives only the document. If
    // writing fails the old name is put back, so an untitled document stays untitled and its next
    // Save asks for a name again.
    document->setFileName(path);
    if (!SaveTerravelDocument(document)) {
        document->setFileName(previous);
        return false;
    }
    return true;
}

PlanClickRules TerravelPlanClickRules()
{
    // Starting from the host's rules keeps the fields that are not set here at the host's values.
    PlanClickRules rules = HostPlanClickRules();
    rules.doubleClickReopens = false;
    rules.doubleClickSelectsTopoLines = true;
    return rules;
}

bool TerravelPerformPlanDrop(QDVDocumentView& view, const QMimeData* data, POINT where)
{
    // The entry is refused before the host sees it. Null data skips this test and is passed on to
    // the host.
    if (data && data->hasFormat(kContent2DDragType))
        return false;
    return HostPerformPlanDrop(view, data, where);
}
#endif
