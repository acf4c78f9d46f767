// Widgets and library entries: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/component_drops.h"

#include "engine/fileformats/template_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/ini_files.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/transforms.h"
#include "engine/model/units.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/app_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/plan_drops.h"
#include "shell/library/sym_entry.h"
#include "tools/portano/component_files.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_window.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/workspace_drawing.h"
#include "tools/portano/workspace_settings.h"

#include <QMimeData>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A design without an info size is taken as this wide and high.
constexpr float kDefaultAttachmentSize = 120.0f;
// An untouched bounds box still has its sides at plus and minus 32000, beyond this limit, so an
// empty design is told from a real one by the same test.
constexpr float kReadoutLimit = 30000.0f;

// Compares the text of the build names, not their addresses.
bool IsDoorBuild() { return std::strcmp(CurrentComponentToolBuild().name, kPortanoBuild.name) == 0; }

// The design's outlines from the definition file; the definition's own
// pieces go to a scratch layer that never outlives the read.
void ReadDesign(const char* path)
{
    // The scratch layer must exist before the read. If it can't be made, nothing is read and the
    // design stays as it was.
    Layer* scratch = CreateLayer("TempLayer", 0, 0, nullptr);
    if (!scratch)
        return;
    {
        // The three globals hold for this block only, so none of them still refers to the scratch
        // layer when it is disposed of below.
        ScopedGlobal<Layer*> temp(gAttachmentTempLayer, scratch);
        ScopedGlobal<uint8_t> replace(gReplaceDesignOnImport, gReplaceOnImport);
        ScopedGlobal<uint8_t> reading(gReadingAttachmentDefinition, uint8_t{1});
        TemplateFileRead(path);
    }
    // Goes through the whole current layer, not just the outlines that were read, so old outlines
    // kept without replace-on-import are turned as well.
    if (Layer* layer = gCurDocument->itsCurLayer)
        for (Objex* object = layer->firstObject; object; object = object->next)
            if (GetKZXParallelDirection(object) == 1)
                Reverse2DObjectDirection(object);
    // The layer is emptied before it is disposed of.
    DeleteLayerObjects(scratch);
    DisposeLayer(scratch);
}

// The selection scaled about the origin (the record's centre) to fill the workspace; an axis on
// which the design has no extent keeps its size.
void ScaleSelectionToWorkspace()
{
    // The box starts inside out, lows at 32000 and highs at -32000, so the first bounds added
    // replace every side.
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    GetAllLayers3DBounds(gCurDocument->itsLayers, true, &box, false);
    const float halfWidth = (box.floatRight - box.floatLeft) / 2.0f;
    const float halfDepth = (box.floatFront - box.floatBack) / 2.0f;
    TransformRecord scale{};
    // The workspace is symmetrical about the origin, so its right and bottom edges are its half
    // sizes. A design 60 wide with a right edge of 45 gives 45 / 30 = 1.5. Width and depth scale
    // separately, so proportions may change, and a box nothing was added to has a half width of
    // -32000 and keeps a factor of 1.
    scale.scale = {halfWidth > 0.0f ? gCasingSize.floatRight / halfWidth : 1.0f, 1.0f,
                   halfDepth > 0.0f ? gCasingSize.floatBottom / halfDepth : 1.0f};
    // The command receives the address of the local record, so the record has to stay alive until
    // the call returns.
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kScaleCommand, reinterpret_cast<intptr_t>(&scale));
}

// Measures the current layer only and stores its width, height and depth in world units.
void SetReadouts()
{
    const DocState* settings = CurrentDocState();
    Layer* layer = gCurDocument->itsCurLayer;
    if (!settings || !layer)
        return;
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    GetLayerObj3DBounds(layer, true, &box, false);
    // One side out of range leaves the earlier readouts in place and skips the tool reset too.
    for (const float side : {box.floatTop, box.floatLeft, box.floatBack, box.floatBottom, box.floatRight,
                             box.floatFront})
        if (std::fabs(side) > kReadoutLimit)
            return;
    gWidthHeightDepth[0] = ConvertScreenToWorld(box.floatRight - box.floatLeft, settings, false);
    gWidthHeightDepth[1] = ConvertScreenToWorld(box.floatBottom - box.floatTop, settings, false);
    gWidthHeightDepth[2] = ConvertScreenToWorld(box.floatFront - box.floatBack, settings, false);
    ResetStandardTool(true);
}

}  // namespace

const char* ComponentToolTraceImageUndoName()
{
    return IsDoorBuild() ? "Load Floor Plan Trace Image" : "Load Floorplan Trace Image";
}

std::optional<float> AttachmentSizeOf(const char* infoPath, const char* key)
{
    if (!infoPath || !*infoPath)
        return std::nullopt;
    char text[64] = {};
    // "Done" is the default handed back for a missing key, so the same word marks a key that isn't
    // there.
    GetPrivateProfileString("Description", key, "Done", text, sizeof text, infoPath);
    if (std::strcmp(text, "Done") == 0)
        return std::nullopt;
    char* end = nullptr;
    float value = std::strtof(text, &end);
    // strtof reads a leading number and ignores what follows, so "36 in" gives 36, while text
    // without a number leaves end at the start. NaN would pass the comparison with zero, hence the
    // separate finite test.
    if (end == text || !std::isfinite(value) || value <= 0.0f)
        return std::nullopt;
    NormalizeInputToPrecision(&value);
    // Tested again because rounding may leave a tiny size at zero.
    return value > 0.0f ? std::optional<float>(value) : std::nullopt;
}

// Each axis is handled alone and kept symmetrical about the origin. With a right edge of 48 and a
// bottom edge of 80, a size of 60 by 70 sets left and right to -60 and 60, leaves top and bottom
// alone and returns true. The lot bounds and gCasingSize must change together, since scaling reads
// the latter.
bool GrowWorkspaceTo(float width, float height)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return false;
    bool grown = false;
    if (width > settings->lotBounds.floatRight) {
        settings->lotBounds.floatLeft = gCasingSize.floatLeft = -width;
        settings->lotBounds.floatRight = gCasingSize.floatRight = width;
        grown = true;
    }
    if (height > settings->lotBounds.floatBottom) {
        settings->lotBounds.floatTop = gCasingSize.floatTop = -height;
        settings->lotBounds.floatBottom = gCasingSize.floatBottom = height;
        grown = true;
    }
    return grown;
}

void LoadComponentLibraryEntry(const SymEntryInfo& entry)
{
    // The helpers below use the document and its layer without testing them again.
    if (!gCurDocument || !CurrentDocState() || !gCurDocument->itsCurLayer)
        return;
    const std::string& data = TextOrEmpty(entry.objectData);
    // A built-in plant may come without data. It reads no design and records no undo step, but
    // still clears the selection and sets the readouts.
    if (data.empty() && entry.type != kBuiltInPlantEntry)
        return;
    // Clears the old selection first, because the scaling below works on whatever is selected.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 1);
    if (entry.type == kCustomWindowEntry || entry.type == kCustomDoorEntry) {
        ReadDesign(data.c_str());
        FloatRect box;
        // Centring has to come before scaling, which works about the origin and would otherwise
        // shift the design.
        CenterObjects(true, &box);
        if (gScaleOnImport) {
            ScaleSelectionToWorkspace();
        } else {
            const char* info = TextOrEmpty(entry.objectInfo).c_str();
            // Each size falls back to the default by itself: an info file with only a width of 150
            // asks for 150 by 120.
            GrowWorkspaceTo(AttachmentSizeOf(info, "AttachmentWidth").value_or(kDefaultAttachmentSize),
                            AttachmentSizeOf(info, "AttachmentHeight").value_or(kDefaultAttachmentSize));
        }
        // Runs once the workspace has its final size, so the preview wall is fitted to the new
        // casing.
        UpdateCasingRelated(false);
        Refresh();
    }
    // The undo step is stored after the design is read, placed and fitted, so it covers the whole
    // load.
    if (entry.type == kCustomWindowEntry)
        StoreUndo("Load Window");
    else if (entry.type == kCustomDoorEntry)
        StoreUndo("Load Door");
    SetReadouts();
}

bool ComponentToolPerformPlanDrop(QDVDocumentView& view, const QMimeData* data, POINT)
{
    DocumentModel* doc = view.documentModel();
    if (!data || !doc || !doc->itsDocState || !doc->itsCurLayer)
        return false;
    // The loading code works on gCurDocument, so the view's own document is made current for the
    // drop.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, doc);
    if (data->hasFormat(kContent2DDragType)) {
        // The 2D type only announces a library entry; the payload travels under the 3D type, and
        // both must be there.
        if (!data->hasFormat(kContent3DDragType))
            return false;
        const std::optional<SymEntryInfo> entry = DecodeWholeSymEntry(data->data(kContent3DDragType));
        if (!entry)
            return false;
        LoadComponentLibraryEntry(*entry);
        // Follows the load, which may have enlarged the workspace.
        CentreViewOnWorkspace(&view);
        // With no main window, or one of another class, the properties update is skipped and the
        // drop still succeeds.
        if (auto* window = dynamic_cast<ComponentWindowController*>(SharedMainWindowController()))
            window->updateWorkspaceProperties();
        return true;
    }
    // Data with neither a library entry nor a file is answered with true and changes nothing.
    if (!data->hasUrls())
        return true;
    const std::optional<QString> file = FirstDroppedFile(data);
    if (!file)
        return true;
    return DropTraceImage(view, *file, doc->itsDocState, ComponentToolTraceImageUndoName());
}
#endif
