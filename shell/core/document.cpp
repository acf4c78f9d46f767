/*
 * Makes documents, reads and writes their plan files, and ties each to its engine model and window
 * controller. The engine works on the global gCurDocument, so reading and writing point it at this
 * document's model first. create sets up the model and loads the symbol lists that documents
 * share. The window controller is made by a separate call, and until then a change of the edited
 * state or trace image has no window to notify.
 */
#include "shell/core/document.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/symbol_files.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_info.h"
#include "engine/plan/component_plan_symbols.h"
#include "platform/mac_roman.h"
#include "shell/core/app_controller.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>
#include <string>

std::unique_ptr<QDVDocument> QDVDocument::create()
{
    AppController* app = AppController::sharedAppController();
    // The undo switch and the platform's levels follow the preferences in
    // force when the document is made.
    gUndoActive = PreferenceBool(QDVUndoEnabledKey) ? 1 : 0;
    // Both undo globals have to be set before CreateDocumentModelWithUndo, which starts undo for
    // the new model.
    gUndoLevels = PreferenceInt(QDVUndoLevelsKey);
    DocumentModel* model = CreateDocumentModelWithUndo();
    if (!model)
        return nullptr;
    std::unique_ptr<QDVDocument> document(new QDVDocument(model));
    const bool firstOfRun = app && app->isInitialLaunch();
    if (firstOfRun) {
        app->beginSplashScreen();
        QElapsedTimer shown;
        shown.start();
        // Keeps the splash screen up for at least half a second. Events are processed meanwhile so
        // that it can paint, while mouse and keyboard input is held back until the loop is over.
        while (shown.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    if (!gSymbol2DList)
        Load2DSymbolList();
    SetSymbol2DList(&gSymbol2DList);
    if (!gSymbol3DList)
        Load3DSymbolList();
    if (firstOfRun)
        app->endSplashScreen();
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    // The new document has not been handed out yet, so an empty list means that no other document
    // is open.
    if (app && (!documents || documents->documents().empty()))
        app->restoreAllVisiblePanels();
    return document;
}

QDVDocument::QDVDocument(DocumentModel* model) : model_(model) {}

QDVDocument::~QDVDocument()
{
    // The window (and its plan view) goes before the model it shows.
    windowController_.reset();
    DisposeDocumentModel(model_);
}

void QDVDocument::makeWindowControllers()
{
    if (!windowController_)
        windowController_ = MakeWindowController(this);
}

std::unique_ptr<QDVWindowController> HostMakeWindowController(QDVDocument* document)
{
    return std::make_unique<QDVWindowController>(document);
}

constinit Replaceable<std::unique_ptr<QDVWindowController>(QDVDocument*)> MakeWindowController(
    &HostMakeWindowController);

constinit Replaceable<QString(const QDVDocument&)> DocumentDisplayName(&HostDocumentDisplayName);

QString HostDocumentDisplayName(const QDVDocument& document)
{
    return document.fileName().isEmpty() ? QDVDocument::tr("Untitled") : QFileInfo(document.fileName()).fileName();
}

QString QDVDocument::displayName() const { return DocumentDisplayName(*this); }

void QDVDocument::setDocumentEdited(bool edited)
{
    // The title is refreshed even when the flag keeps its value; readFromFile relies on this to
    // show the new file name.
    edited_ = edited;
    if (windowController_)
        windowController_->synchronizeWindowTitleWithDocumentName();
}

bool QDVDocument::loadTraceImage(const QString& path)
{
    // Dropped before the load, so a failed read leaves no image instead of the old one. An empty
    // path returns false too, and the window is told in either case.
    traceImage_ = QImage();
    if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        traceImage_ = reader.read();
    }
    if (windowController_)
        windowController_->traceImageChanged();
    return !traceImage_.isNull();
}

const char* HostTraceImageMissingMessage() { return "Floor Plan trace image could not be found."; }

constinit Replaceable<const char*()> TraceImageMissingMessage(&HostTraceImageMissingMessage);

bool QDVDocument::readFromFile(const QString& path)
{
    DocumentModel* const previous = gCurDocument;
    gCurDocument = model_;
    const QByteArray file = QFile::encodeName(path);
    if (!KeyFileRead(file.constData())) {
        // A failed read makes the previous document current again; after a successful one this
        // document stays current.
        gCurDocument = previous;
        return false;
    }
    DocState* settings = model_->itsDocState;
    if (settings && settings->traceImagePath[0]) {
        // The path field has a fixed size and may be filled to its end without a terminator, so
        // the length is bounded by the field.
        std::string trace(settings->traceImagePath, strnlen(settings->traceImagePath, sizeof settings->traceImagePath));
        Validate512Pathname(trace);
        if (!loadTraceImage(QFile::decodeName(trace.c_str()))) {
            ShowAlert(TraceImageMissingMessage(),
                      "Please make sure the file exists and you have adequate permissions to access it.");
        }
    }
    SelectAllLayers(model_->itsLayers, 2, 0);
    if (AppController* app = AppController::sharedAppController())
        app->loadColorsForDocument(model_);
    InitializeUndo();
    // Set before setDocumentEdited, which has the window title brought in line with it.
    fileName_ = path;
    setDocumentEdited(false);
    return true;
}

bool QDVDocument::writeToFile(const QString& path)
{
    DocumentModel* const previous = gCurDocument;
    gCurDocument = model_;
    const QByteArray file = QFile::encodeName(path);
    const bool written = KeyFileWrite(file.constData(), 1) != 0;
    // Restored whether or not the write worked, unlike after a successful read. The file name and
    // the edited flag are left to the caller.
    gCurDocument = previous;
    return written;
}

void AssignStringToSelectedObjects(const QString& text)
{
    if (!gCurDocument || text.isEmpty())
        return;
    const std::string name = UnicodeToMacRoman(text);
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        // Follows the next links of each layer's objects and does not descend into groups, so the
        // members of a selected group keep their names.
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (IsObjectSelected(object))
                SetObjectName(object, name.c_str());
        }
    }
}
