/*
 * Puts library entries and trace images into the plan, either by a drop or by a run of clicks with
 * Alt held down. Both ways of placing an entry meet in PlaceSymEntryAtViewPoint, which clears the
 * selection, inserts, and then treats whatever is selected as the new objects while it moves them
 * and collects their identifiers. A drop stores its undo step at once; a click run gathers
 * identifiers in the view and stores one step and renders the objects when it ends. The helpers
 * work on gCurDocument, so the callers switch it to the view's document and put it back
 * afterwards.
 */
#include "shell/core/plan_drops.h"

#include "engine/construct3d/mesh_objects.h"
#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/template_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "engine/openings3d/landscape_plants.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("QDVDocumentView", text); }
// The name is both translation key and source text, so callers pass the plain English wording and
// the step is stored under its translation.
void Undo(const char* name) { StoreUndo(Tr(name).toUtf8().constData()); }

constexpr float kReadoutLimit = 30000.0f;

// View point + 0.5 truncated toward zero, kept in 32 bits.
int32_t ToViewUnit(float value)
{
    // Works in double so that a large float is added to 0.5 without loss. Since truncation goes
    // toward zero, 2.6 gives 3 but -2.6 gives -2. The negated comparisons send NaN to the lower
    // limit and keep the cast in range, where it would otherwise be undefined.
    const double v = std::trunc(static_cast<double>(value) + 0.5);
    if (!(v > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (!(v < std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

void MoveSelection(Layer* layer, const Vector3& offset)
{
    // Everything but the offset is zero. The record is a local passed by address, so it is good
    // only for the duration of the call.
    TransformRecord record{};
    record.offset = offset;
    SelectedObjectLayer(layer, 1, kMoveCommand, reinterpret_cast<intptr_t>(&record));
}

// Expects an empty selection and leaves the new objects selected, because the centring here and
// the moves in the caller find them that way.
void InsertEntry(const SymEntryInfo& entry, DocumentModel* doc, DocState* settings)
{
    Layer* layer = doc->itsCurLayer;
    const char* data = TextOrEmpty(entry.objectData).c_str();
    switch (entry.type) {
    case kBuiltInPlantEntry:
    case kUserPlantEntry: {
        // Set before the plant is built and cleared by PlaceSymEntryAtViewPoint after its refresh.
        gForceRenderObjectNow = 1;
        Objex* plant = entry.type == kBuiltInPlantEntry ? BuildLandscapePlant(layer, 1, entry.textureID)
                                                        : BuildUserLandscapePlant(layer, 1, data);
        // Marks the plant as selected so that the later moves reach it; a null result is passed
        // over.
        if (plant)
            SetObjectSelectFlags(plant, 1);
        break;
    }
    case kObjectFileEntry: {
        const bool fgPro = IsPathFgPro(data);
        {
            ScopedGlobal<uint8_t> open(gOpenSymbol, uint8_t{1});
            // Unlike gOpenSymbol this outlives the block: it is still set during the depth move
            // and is cleared before the move in the plane of the view.
            gSymbarObjectDrop = 1;
            if (fgPro)
                FgProFileRead(data);
            else
                ObjectFileRead(data);
        }
        // Grouping makes one object of all that was read, which is why InsertedObjectIDs takes
        // just the first selected object for this type.
        if (!fgPro)
            Win32EventHandler::sharedEventHandler()->groupNoRedraw();
        // Goes to the selected objects, so it has to follow the reading and the grouping.
        if (!TextOrEmpty(entry.objectDescription).empty())
            AssignStringToSelectedObjects(QString::fromStdString(*entry.objectDescription));
        break;
    }
    case kTemplateEntry:
    case kSymbolEntry: {
        {
            ScopedGlobal<uint8_t> fresh(gUpdateID, uint8_t{1});
            TemplateFileRead(data);
        }
        // Set before the command visits the objects, since the command itself is passed 0 and no
        // elevation.
        gBaseElevation = ConvertInchesToFeet(settings->workingElevation);
        TopLevelObjectAllLayers(doc->itsLayers, kRaiseElevationCommand, 0);
        gShellServices.UpdatePropertiesState(0);
        break;
    }
    default:
        // An unknown type leaves before the centring, with nothing inserted.
        return;
    }
    FloatRect box;
    // The caller moves by the coordinates of the point itself, not by a difference, so the objects
    // have to start centred to land on it.
    CenterObjects(true, &box);
}

// The size readout from the selection of the current layer; false when
// nothing sensible is selected.
bool UpdateSizeReadout(Layer* layer, const DocState* settings)
{
    // The box starts inside out, so the first selected object sets all sides. With nothing
    // selected a side of 32000 exceeds the limit of 30000, and the function returns false.
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    GetLayer3DBounds(layer, true, &box, false);
    for (const float side : {box.floatTop, box.floatLeft, box.floatBack, box.floatBottom, box.floatRight,
                             box.floatFront})
        if (std::fabs(side) > kReadoutLimit)
            return false;
    // Written only after all six sides have passed, so a rejected box leaves the previous readout
    // in place.
    gWidthHeightDepth[0] = ConvertScreenToWorld(box.floatRight - box.floatLeft, settings, false);
    gWidthHeightDepth[1] = ConvertScreenToWorld(box.floatBottom - box.floatTop, settings, false);
    gWidthHeightDepth[2] = ConvertScreenToWorld(box.floatFront - box.floatBack, settings, false);
    return true;
}

}  // namespace

// The first local file of the drag, if any.
std::optional<QString> FirstDroppedFile(const QMimeData* data)
{
    // Web addresses in the drag are skipped, and files after the first local one are ignored.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return std::nullopt;
}

bool DropTraceImage(QDVDocumentView& view, const QString& file, DocState* settings, const char* undoName)
{
    // The limit counts encoded bytes, not characters: in UTF-8 an accented letter takes two.
    const QByteArray path = QFile::encodeName(file);
    // A longer path would not survive the settings field whole.
    if (path.size() > kTraceImagePathLimit)
        return false;
    if (!gShellServices.LoadTraceImage(path.constData())) {
        gShellServices.LoadTraceImage("");
        return false;
    }
    // The settings change only once the image has loaded. Filling with zeros first removes the
    // tail of a longer old path and ends the new one, as the copy brings no terminator.
    std::memset(settings->traceImagePath, 0, sizeof settings->traceImagePath);
    std::memcpy(settings->traceImagePath, path.constData(), static_cast<size_t>(path.size()));
    settings->traceImageVisible = 1;
    settings->traceImageScaleH = 1.0f;
    settings->traceImageScaleV = 1.0f;
    // Stored after the settings have changed, so the step covers the path, the visibility and both
    // scales together.
    Undo(undoName);
    view.redisplayVisibleRect();
    return true;
}


// The result does not tell whether the entry was placed: it is true only for a template whose size
// readout was updated. HostPerformPlanDrop uses it to decide whether to reset the tool.
bool PlaceSymEntryAtViewPoint(const SymEntryInfo& entry, POINT where, bool autoClick, std::vector<uint32_t>* ids)
{
    DocumentModel* doc = gCurDocument;
    DocState* settings = CurrentDocState();
    if (!doc || !settings || !doc->itsCurLayer)
        return false;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    EvaluateViewPoint(where.x, where.y, &x, &y, &z, nullptr);
    const int16_t mode = settings->viewOrientation;
    // h and v are the axes across and along the view, o is the depth. World point (10, 3, 20)
    // gives h 10, v 20, o 3 in plan; h 10, v 3, o 20 in front; and h 20, v 3, o 10 in side view.
    float h = x, v = z, o = y;
    if (mode == kFrontViewOrientation) {
        v = y;
        o = z;
    } else if (mode == kSideViewOrientation) {
        h = z;
        v = y;
        o = x;
    }
    // Only the two coordinates in the view are rounded to whole units; the depth keeps its
    // fraction.
    const float hu = static_cast<float>(ToViewUnit(h));
    const float vu = static_cast<float>(ToViewUnit(v));
    // A built-in plant is built from its texture identifier and needs no data. The test comes
    // before the selection is touched, so a refused entry leaves the user's selection alone.
    if (TextOrEmpty(entry.objectData).empty() && entry.type != kBuiltInPlantEntry)
        return false;

    // From here on the selection stands for the new objects alone; without this, old ones would be
    // moved and recorded with them.
    SelectAllLayers(doc->itsLayers, 2, 0);
    InsertEntry(entry, doc, settings);
    Layer* layer = doc->itsCurLayer;
    {
        // The depth first, in a view whose plane holds it.
        ScopedGlobal<int16_t> turned(settings->viewOrientation,
                                     mode == kPlanViewOrientation ? kFrontViewOrientation : kPlanViewOrientation);
        // The view is turned for the length of this move so that the depth axis lies in its plane:
        // in plan the y offset is applied as in the front view, otherwise the offset is applied as
        // in plan.
        MoveSelection(layer, mode == kPlanViewOrientation    ? Vector3{0, o, 0}
                             : mode == kFrontViewOrientation ? Vector3{0, 0, o}
                                                             : Vector3{o, 0, 0});
    }
    gSymbarObjectDrop = 0;
    MoveSelection(layer, mode == kPlanViewOrientation    ? Vector3{hu, 0, vu}
                         : mode == kFrontViewOrientation ? Vector3{hu, vu, 0}
                                                         : Vector3{0, vu, hu});
    // Taken while the new objects are still selected.
    if (ids) {
        const std::vector<uint32_t> found = InsertedObjectIDs(entry.type);
        ids->insert(ids->end(), found.begin(), found.end());
    }
    // A template stays selected, so its size can be read below. For other types the readout then
    // finds nothing selected and stays as it was.
    if (entry.type != kTemplateEntry)
        SelectAllLayers(doc->itsLayers, 2, 0);
    // Holds back the render refresh during a click run; EndAutoClickRun turns it on again when the
    // run is over.
    if (autoClick)
        gRefreshRender = 0;
    Refresh();
    gForceRenderObjectNow = 0;
    return UpdateSizeReadout(layer, settings) && entry.type == kTemplateEntry;
}

bool PlanViewAcceptsDrag(const QMimeData* data)
{
    // Any address is enough to accept the drag; whether it names a local file is looked at only on
    // the drop.
    return data && (data->hasFormat(kContent2DDragType) || data->hasUrls());
}

// One name for one dropped entry; AutoClickUndoName gives the plural for a run. A null result
// means that no step is stored.
const char* DropUndoName(int16_t type)
{
    switch (type) {
    case kBuiltInPlantEntry:
    case kUserPlantEntry: return "Insert Plant";
    case kObjectFileEntry: return "Insert Object";
    case kSymbolEntry: return "Insert Symbol";
    case kTemplateEntry: return "Insert Template";
    default: return nullptr;
    }
}

const char* AutoClickUndoName(int16_t type)
{
    switch (type) {
    case kObjectFileEntry: return "Insert Objects";
    case kTemplateEntry: return "Insert Templates";
    case kBuiltInPlantEntry:
    case kUserPlantEntry: return "Insert Plants";
    case kSymbolEntry: return "Insert Symbols";
    default: return nullptr;
    }
}

constinit Replaceable<bool(QDVDocumentView&, const QMimeData*, POINT)> PerformPlanDrop(&HostPerformPlanDrop);

bool HostPerformPlanDrop(QDVDocumentView& view, const QMimeData* data, POINT where)
{
    DocumentModel* doc = view.documentModel();
    if (!data || !doc || !doc->itsDocState || !doc->itsCurLayer)
        return false;
    if (data->hasFormat(kContent2DDragType)) {
        // The first format only marks a library drag; the entry itself is decoded from the second,
        // so both must be there.
        if (!data->hasFormat(kContent3DDragType))
            return false;
        const std::optional<SymEntryInfo> entry = DecodeWholeSymEntry(data->data(kContent3DDragType));
        if (!entry)
            return false;
        // Switched only after the checks that return early, so that each path past this point also
        // restores the previous document.
        DocumentModel* previous = gCurDocument;
        gCurDocument = doc;
        const bool readout = PlaceSymEntryAtViewPoint(*entry, where, false, nullptr);
        if (const char* name = DropUndoName(entry->type))
            Undo(name);
        // Must come before the document is restored, so that the reset happens with the dropped-on
        // document current.
        if (readout)
            ResetStandardTool(true);
        gCurDocument = previous;
        return true;
    }
    if (!data->hasUrls())
        return true;
    const std::optional<QString> file = FirstDroppedFile(data);
    // With no local file there is nothing to load, but the drop still counts as handled. False is
    // kept for an image that was not taken.
    if (!file)
        return true;
    DocumentModel* previous = gCurDocument;
    gCurDocument = doc;
    const bool loaded = DropTraceImage(view, *file, doc->itsDocState, "Load Floor Plan Trace Image");
    gCurDocument = previous;
    return loaded;
}

// Works from the selection, so it has to run before PlaceSymEntryAtViewPoint clears it. With no
// document or current layer the list is empty.
std::vector<uint32_t> InsertedObjectIDs(int16_t type)
{
    std::vector<uint32_t> ids;
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!layer)
        return ids;
    switch (type) {
    case kBuiltInPlantEntry:
    case kUserPlantEntry:
    case kObjectFileEntry: {
        // The plant itself, or the group an object file was read into.
        uint32_t id = 0;
        if (FindFirstSelectedObjectID(&id))
            ids.push_back(id);
        break;
    }
    case kTemplateEntry:
    case kSymbolEntry:
        // Entries read from a template or symbol may be many, so each selected object in the
        // layer's own list is taken; the children of a group are not visited.
        for (Objex* object = layer->firstObject; object; object = object->next)
            if (IsObjectSelected(object))
                ids.push_back(object->objectID);
        break;
    default:
        break;
    }
    return ids;
}

// The view passes no type because it has already stored the undo step itself; with a type the step
// is stored here. An empty list does nothing.
void EndAutoClickRun(std::vector<uint32_t>& ids, std::optional<int16_t> selectedType)
{
    if (!ids.empty() && selectedType)
        if (const char* name = AutoClickUndoName(*selectedType))
            Undo(name);
    if (!ids.empty()) {
        // One walk of the current layer finds the recorded objects (the first
        // holder of each ID, as a lookup by ID would): a lookup per ID walks
        // the whole layer each time.
        std::unordered_map<uint32_t, Objex*> found;
        found.reserve(ids.size());
        // Each identifier gets a slot first, and a repeated one shares it. The lookup in the last
        // loop therefore never adds an entry.
        for (const uint32_t id : ids)
            found.emplace(id, nullptr);
        if (gCurDocument && gCurDocument->itsCurLayer)
            for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next)
                if (const auto slot = found.find(object->objectID); slot != found.end() && !slot->second)
                    slot->second = object;
        // An object no longer in the current layer still has a null slot and is skipped.
        for (const uint32_t id : ids)
            if (Objex* object = found[id])
                RenderEntireObject(object);
        gRefreshRender = 1;
        gShellServices.SetLiveViewNeedsDisplay();
    }
    // The list belongs to the caller; emptying it keeps the next run from rendering these objects
    // again.
    ids.clear();
}

QDVAutoClickElement::QDVAutoClickElement(QPoint point)
{
    const int x = point.x();
    const int y = point.y();
    // The white bars reach past the black lines on all sides. For the point (20, 20) the upright
    // bar starts at (19, 11) and is 3 by 17, while its line runs from y 13 to y 27.
    highlightPath_.addRect(x - 1, y - 9, 3, 17);
    highlightPath_.addRect(x - 8, y - 2, 17, 3);
    // The bars overlap in the middle; the default odd-even rule would leave a hole there.
    highlightPath_.setFillRule(Qt::WindingFill);
    crosshairPath_.moveTo(x, y - 7);
    crosshairPath_.lineTo(x, y + 7);
    crosshairPath_.moveTo(x - 7, y);
    crosshairPath_.lineTo(x + 7, y);
}

void QDVAutoClickElement::drawAutoClickElement(QPainter& painter) const
{
    painter.save();
    // Filled first, so the black cross is drawn on top of the white.
    painter.fillPath(highlightPath_, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(crosshairPath_);
    painter.restore();
}

// ---- the plan view's side ----

std::optional<SymEntryInfo> SelectedSymEntry()
{
    // Without a type there is no selected entry. A missing texture or colour falls back to a
    // default value instead.
    const std::optional<int32_t> type = gShellServices.SelectedSymEntryType();
    if (!type)
        return std::nullopt;
    SymEntryInfo entry;
    entry.type = static_cast<int16_t>(*type);
    entry.objectData = gShellServices.SelectedSymEntryObjectData();
    entry.objectInfo = gShellServices.SelectedSymEntryObjectInfo();
    entry.textureID = gShellServices.SelectedSymEntryTextureID().value_or(0);
    entry.textureColor = gShellServices.SelectedSymEntryColor().value_or(RGBColor{});
    return entry;
}

namespace {

// The same types that InsertEntry handles and that have undo names; a new type has to be added in
// all of these places.
bool InsertableType(int16_t type)
{
    return type == kObjectFileEntry || type == kTemplateEntry || type == kBuiltInPlantEntry ||
           type == kUserPlantEntry || type == kSymbolEntry;
}

}  // namespace

bool QDVDocumentView::canEnable2DAutoClickForEvent(Qt::KeyboardModifiers modifiers) const
{
    if (gCurTool != kArrowTool || !(modifiers & Qt::AltModifier))
        return false;
    const std::optional<SymEntryInfo> entry = SelectedSymEntry();
    return entry && InsertableType(entry->type);
}

void QDVDocumentView::flagsChanged(Qt::KeyboardModifiers modifiers)
{
    if (gCurTool != kArrowTool)
        return;
    if (canEnable2DAutoClickForEvent(modifiers)) {
        // Emptied only when a run begins, since another modifier pressed during the run comes
        // through here too and must not lose the recorded objects.
        if (!autoClick2DActive_)
            autoClick2DEntryIDs_.clear();
        setCursor(Qt::PointingHandCursor);
        autoClick2DActive_ = true;
    } else {
        setCursor(Qt::ArrowCursor);
        // Ends the run only if one was active, so other modifier changes with the arrow tool store
        // nothing.
        if (autoClick2DActive_)
            endAutoClickRun();
        autoClick2DActive_ = false;
    }
}

void QDVDocumentView::endAutoClickRun()
{
    DocumentModel* previous = gCurDocument;
    if (documentModel())
        gCurDocument = documentModel();
    // The undo step goes first, because EndAutoClickRun empties the list that this call tests.
    store2DAutoClickUndoAction();
    EndAutoClickRun(autoClick2DEntryIDs_, std::nullopt);
    gCurDocument = previous;
}

void QDVDocumentView::store2DAutoClickUndoAction()
{
    // The name comes from the entry selected when the run ends. Three clicks make one undo step,
    // and a run without inserts makes none.
    const std::optional<SymEntryInfo> entry = SelectedSymEntry();
    if (autoClick2DEntryIDs_.empty() || !entry)
        return;
    if (const char* name = AutoClickUndoName(entry->type))
        Undo(name);
}

void QDVDocumentView::do2DSymTargetClick(POINT where)
{
    DocumentModel* doc = documentModel();
    const std::optional<SymEntryInfo> entry = SelectedSymEntry();
    if (!entry || !doc || !doc->itsLayers || !doc->itsCurLayer || !doc->itsDocState)
        return;
    DocumentModel* previous = gCurDocument;
    gCurDocument = doc;
    // The identifiers pile up in the view until the run ends, and no undo step is stored for the
    // single click.
    PlaceSymEntryAtViewPoint(*entry, where, true, &autoClick2DEntryIDs_);
    gCurDocument = previous;
}

void QDVDocumentView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt) {
        // Letting go of Alt is what normally ends a click run; other keys go to the base class.
        flagsChanged(event->modifiers());
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void QDVDocumentView::leaveEvent(QEvent* event)
{
    if (autoClick2DActive_) {
        // Leaving the view ends the run even with Alt still down, so the inserts made so far get
        // their undo step and rendering.
        endAutoClickRun();
        autoClick2DActive_ = false;
        setCursor(Qt::ArrowCursor);
    }
    QWidget::leaveEvent(event);
}

void QDVDocumentView::dragEnterEvent(QDragEnterEvent* event)
{
    if (PlanViewAcceptsDrag(event->mimeData()) && !IsForeignLibraryDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
}

void QDVDocumentView::dragMoveEvent(QDragMoveEvent* event)
{
    // The same test as on entry, so the answer does not change while the drag moves.
    if (PlanViewAcceptsDrag(event->mimeData()) && !IsForeignLibraryDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
}

void QDVDocumentView::dropEvent(QDropEvent* event)
{
    // The foreign drag test comes first and stops the evaluation, so such a drop never reaches the
    // document.
    if (!IsForeignLibraryDrag(event->mimeData(), event->source()) &&
        PerformPlanDrop(*this, event->mimeData(), viewPointFromWidget(event->position())))
        event->acceptProposedAction();
    else
        event->ignore();
}
