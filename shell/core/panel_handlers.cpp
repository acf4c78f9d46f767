// The ends of the document window's file panels and of the remove-point
// sheet: export to an older version, the trace image, 3D object import, VRML
// export and the removal of a point that carries attachments.

#include "engine/construct3d/mesh_objects.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/attachments.h"
#include "engine/model/bounds.h"
#include "engine/model/groups_floors.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/points_edit.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/window_controller.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include <cstring>

namespace {

// The context is the window controller's name, so these texts share its translations although this
// is a free function.
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

// The UTF-8 bytes are a temporary that lives until the call returns.
void Undo(const char* name) { StoreUndo(Tr(name).toUtf8().constData()); }

// The settings field holds a path of up to this many bytes before its NUL.
constexpr qsizetype kMaxTracePathBytes = 511;

// The handlers below read the document's settings, layers and current layer without further
// checks, so each of the three must be present.
bool HasDocument()
{
    return gCurDocument && gCurDocument->itsDocState && gCurDocument->itsLayers && gCurDocument->itsCurLayer;
}

}  // namespace

// As in the other handlers here, 1 means the user accepted the panel; any other code leaves
// everything as it was.
void QDVWindowController::documentOldDocumentExportPanelDidEnd(int returnCode, const QString& path, int formatTag)
{
    if (returnCode != 1 || path.isEmpty())
        return;
    // The panel belongs to this window, whose document is the current one.
    QDVDocument* document = document_;
    document->setIsExportingDocument(true);
    // Kept in a local so the bytes outlive the call that reads them.
    const QByteArray file = QFile::encodeName(path);
    // Writes through a temporary file, shows its own alert on failure and
    // puts the write version back.
    ExportDocumentFile(file.constData(), formatTag, 0);
    // The export's result is not consulted, so the flag comes down after a failure as well.
    document->setIsExportingDocument(false);
}

// Takes exactly one file. On success the path, visibility and a scale of 1 go into the settings as
// one undo step; otherwise the trace is cleared and an alert is shown.
void QDVWindowController::floorplanTraceOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    if (returnCode != 1 || files.size() != 1 || !HasDocument())
        return;
    DocState* settings = gCurDocument->itsDocState;
    // The limit counts encoded bytes, not characters: in UTF-8 an accented letter takes two, so
    // 300 such letters make 600 bytes and do not fit.
    const QByteArray path = QFile::encodeName(files.front());
    // A longer path would not survive the settings field whole.
    const bool fits = path.size() <= kMaxTracePathBytes;
    // The length is tested first, so a path that cannot be stored is never loaded.
    if (fits && document_->loadTraceImage(files.front())) {
        // Zeroing the whole field first supplies the closing NUL and leaves no tail of a longer
        // earlier path.
        std::memset(settings->traceImagePath, 0, sizeof settings->traceImagePath);
        std::memcpy(settings->traceImagePath, path.constData(), static_cast<size_t>(path.size()));
        settings->traceImageVisible = 1;
        settings->traceImageScaleH = 1.0f;
        settings->traceImageScaleV = 1.0f;
        Undo("Load Floor Plan Trace Image");
    } else {
        document_->loadTraceImage(QString());
        // A refused file also takes away a trace that was set earlier, so the settings do not name
        // an image that is no longer loaded.
        settings->traceImageVisible = 0;
        std::memset(settings->traceImagePath, 0, sizeof settings->traceImagePath);
        AlertRequest request;
        request.message = Tr("Unable to load the Floor Plan Trace image.").toStdString();
        request.informative =
            Tr("Please ensure the image is valid and you have adequate permissions to access it.").toStdString();
        request.buttons = {Tr("OK").toStdString()};
        request.sheet = true;
        gShellServices.Alert(request);
    }
    docView_->redisplayVisibleRect();
}

void QDVWindowController::import3DObjectOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    if (returnCode != 1 || files.size() != 1 || !HasDocument())
        return;
    Win32EventHandler* handler = Win32EventHandler::sharedEventHandler();
    handler->viewTop();
    const QByteArray path = QFile::encodeName(files.front());
    // Decided once, because the format picks both the reader and whether the result is grouped
    // afterwards.
    const bool fgPro = IsPathFgPro(path.constData());
    bool read = false;
    {
        // Cleared whatever the read gives, so a later open replaces layers as usual.
        const ScopedGlobal<uint8_t> reading(gOpenSymbol, 1);
        // Done before the read, so objects selected earlier are not still selected when the
        // centring and grouping follow.
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 1);
        read = fgPro ? FgProFileRead(path.constData()) != 0 : ObjectFileRead(path.constData());
    }
    // A failed read ends here, with no centring, no grouping and no undo step.
    if (!read)
        return;
    FloatRect placed{};
    CenterObjects(true, &placed);
    if (!fgPro)
        handler->groupNoRedraw();
    Refresh();
    // Stored last, so reading, centring and grouping are undone together.
    Undo("Import 3D Object");
}

void QDVWindowController::exportVRMLSavePanelDidEnd(int returnCode, const QString& path)
{
    if (returnCode != 1 || path.isEmpty())
        return;
    LiveViewController::sharedLiveViewController()->exportVRMLFile(path);
}

// Puts the question for the point held in the three gRemovePt globals, which must be set before
// the call. Nothing happens when one is null or while an earlier sheet is still up. It returns at
// once; the answer arrives in removePointSheetDidEnd.
void QDVWindowController::beginRemovePointSheet(const QString& message, const QString& informative,
                                                const QStringList& buttons)
{
    Objex* object = gRemovePtTargetObject;
    Poinz* point = gRemovePtTargetPoint;
    Poinz* previous = gRemovePtTargetPrevPoint;
    if (!object || !point || !previous || removePointSheet_)
        return;
    // The IDs are kept instead of the pointers, which could be stale by the time the user answers.
    removePtObjectID_ = object->objectID;
    removePtPointID_ = point->pointID;
    removePtPrevPointID_ = previous->pointID;

    auto* box = new QMessageBox(window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(message);
    box->setInformativeText(informative);
    // value() supplies the default label when the caller's list is too short.
    QPushButton* remove = box->addButton(buttons.value(0, Tr("Delete Point")), QMessageBox::AcceptRole);
    box->addButton(buttons.value(1, Tr("Cancel")), QMessageBox::RejectRole);
    box->setDefaultButton(remove);
    removePointSheet_ = box;
    // The clicked button decides, since the number finished carries is not meaningful for custom
    // buttons. Escape and Cancel both give 0. The box is still alive here because WA_DeleteOnClose
    // deletes it later, from the event loop.
    connect(box, &QMessageBox::finished, this, [this, box, remove](int) {
        // Cleared before the answer is handled, so another sheet can be opened from then on.
        removePointSheet_ = nullptr;
        removePointSheetDidEnd(box->clickedButton() == remove ? 1 : 0);
    });
    box->open();
}

void QDVWindowController::removePointSheetDidEnd(int returnCode)
{
    // The IDs are copied and all pending state is cleared before any return, so Cancel leaves no
    // target behind and an answer cannot be applied twice.
    const uint32_t objectID = removePtObjectID_;
    const uint32_t pointID = removePtPointID_;
    const uint32_t prevPointID = removePtPrevPointID_;
    removePtObjectID_ = removePtPointID_ = removePtPrevPointID_ = 0;
    gRemovePtTargetObject = nullptr;
    gRemovePtTargetPoint = nullptr;
    gRemovePtTargetPrevPoint = nullptr;
    if (returnCode != 1 || !HasDocument() || !objectID || !pointID || !prevPointID)
        return;
    // Looked up again: the design may have changed while the sheet was up.
    Objex* object = GetObjectFromObjectID(objectID);
    Poinz* point = GetPointFromPointID(pointID);
    Poinz* previous = GetPointFromPointID(prevPointID);
    // The points must still belong to this object; finding the three IDs alone would not show
    // that.
    if (!object || !point || !previous || point->owner != object || previous->owner != object)
        return;
    // Attachments of both points go while the point is still part of the object. After
    // RemovePointInObject only the object is used, not the point.
    if (DoesPointContainAttachments(object, point))
        DeletePointAttachments(object, point);
    if (DoesPointContainAttachments(object, previous))
        DeletePointAttachments(object, previous);
    RemovePointInObject(object, point);
    // Two points cannot enclose an area: a closed wall of three points becomes an open one of two,
    // while one of four keeps three and stays closed.
    if (object->type == kWallObj && object->pointCount <= 2)
        object->closed = 0;
    if (object->type == kWallObj || object->type == kDeckObj)
        Rebuild3D(object, Rebuild3DReason::kPointEdit);
    // Comes after the removal, so the bounds no longer count the lost point. This and the 3D
    // notice below apply to every object type, unlike the rebuild above.
    UpdateObjectBounds(object);
    SelectVisualLayer(gCurDocument->itsCurLayer, kSelect, 1);
    Refresh();
    gRenderHooks.ObjectChanged3D(object);
    Undo("Remove Point");
}
