/*
 * Copies the selection into an in-memory scrap and pastes it back through the same object section
 * writer and reader that plan files use. A copy also records the source layer's name and the
 * document's identifier; a paste uses the first to pick the target floor and the second to decide
 * how materials link to palettes. The scrap shares the byte stream's global position and version
 * variables, so both operations set these before they touch it. Both work on the selection across
 * layers: the copy writes it, and the paste clears it first so that the read objects can be moved
 * as a group.
 */
#include "engine/fileformats/clipboard.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/palette_links.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/edit_state.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/transforms.h"

#include <QCoreApplication>

#include <cstring>
#include <string>
#include <vector>

Layer* gClipboardLayer = nullptr;
char gClipboardLayerName[256] = {};
int32_t gClipboardDocID = kNoClipboardDocument;
float gPasteOffset = 0.0f;
uint8_t gMirroring = 0;

namespace {

constexpr int32_t kClipboardVersion = 11200;
constexpr int16_t kClipboardPlatform = 2;
constexpr int kTopView = 5149;  // GetCurrentView of the plan seen from above

void ResetClipboardGlobals()
{
    gClipboardLayer = nullptr;
    std::memset(gClipboardLayerName, 0, sizeof gClipboardLayerName);
    gClipboardDocID = kNoClipboardDocument;
    gPasteOffset = 0.0f;
    gMirroring = 0;
}

// A document that goes away takes its identifier with it; a later document
// may draw the same number and must not pass for the source of the copy.
void ForgetClipboardDocument(DocumentModel* document)
{
    if (document && document->itsDocID == gClipboardDocID)
        gClipboardDocID = kNoClipboardDocument;
}

// The && makes the second registration depend on the first one returning true.
const bool sRegistered =
    RegisterGlobalsReset(&ResetClipboardGlobals) && RegisterDocumentListDisposer(&ForgetClipboardDocument);

bool HasSettings() { return gCurDocument && gCurDocument->itsDocState; }

// Groups left without members (their members were not copied, or were
// dropped on the way in) are of no use.
void DeleteEmptyGroups(Layer* layer)
{
    if (!layer)
        return;
    // The successor is fetched before DeleteObj, since the deleted record's next link can't be
    // followed afterwards.
    for (Objex* object = layer->firstObject; object;) {
        Objex* next = object->next;
        if (object->type == kGroupObj && !object->firstChild)
            DeleteObj(object);
        object = next;
    }
}

}  // namespace

void DoCopyObjects()
{
    if (!HasSettings())
        return;
    gPasteOffset = 0.0f;
    // Swapping with an empty temporary releases the old scrap's memory; clear() would keep its
    // capacity.
    std::vector<uint8_t>().swap(gPrivateScrap);
    gScrapIndex = 0;

    Layer* current = gCurDocument->itsCurLayer;
    std::memset(gClipboardLayerName, 0, sizeof gClipboardLayerName);
    // At most 255 bytes are copied into the zeroed 256-byte buffer, so the name stays terminated
    // even when the source fills its field.
    if (current)
        std::memcpy(gClipboardLayerName, current->name, strnlen(current->name, sizeof gClipboardLayerName - 1));
    gClipboardLayer = current;
    gClipboardDocID = gCurDocument->itsDocID;
    CreateClipBoardPaletteList();

    sInputVersion = kClipboardVersion;
    sWriteVersion = kClipboardVersion;
    sInputPlatform = kClipboardPlatform;
    {
        // The scrap flag holds for this block alone; ScopedGlobal puts the former value back on
        // exit, so later stream calls don't land in the clipboard.
        ScopedGlobal<uint8_t> scrap(gUseScrap, 1);
        gScrapIndex = 0;
        // Objects selected point by point go whole.
        SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kSelectCommand, 0);
        DoWriteObjects();
    }
    gScrapIndex = 0;
}

// constinit sets the default target before dynamic initialisers run, so a replacement installed by
// one of them isn't overwritten later.
constinit Replaceable<void()> DoPasteObjects(&HostDoPasteObjects);

void HostDoPasteObjects()
{
    if (!HasSettings() || gPrivateScrap.empty())
        return;

    Layer* floor = gClipboardLayer ? GetLayerFromName(gClipboardLayerName) : nullptr;
    Layer* remembered = nullptr;
    uint8_t floorVisible = 0;
    uint8_t floorActive = 0;
    // The target floor is made visible and active for the duration of the paste. Its flags and the
    // current layer are kept here and restored near the end.
    if (floor) {
        remembered = gCurDocument->itsCurLayer;
        floorVisible = floor->visible;
        floorActive = floor->active;
        floor->visible = 1;
        floor->active = 1;
        if (floor != remembered) {
            ShowAlert(Localized("Unable to paste objects to current floor."),
                      Localized("To paste objects from another floor, use the \"Copy to Floor\" option.  "
                                "The objects will be pasted to the floor from which they came."),
                      true);
        }
        gCurDocument->itsCurLayer = floor;
    }

    // A paste into the source document leaves its palette links alone. With another document, or
    // once the source has been forgotten, the links are cut and made to the current palette
    // instead.
    if (gCurDocument->itsDocID == gClipboardDocID) {
        gUnlinkClipBoardFromPalette = 0;
    } else {
        gUnlinkClipBoardFromPalette = 1;
        gLinkClipBoardToCurPalette = 1;
    }

    sInputVersion = kClipboardVersion;
    sInputPlatform = kClipboardPlatform;
    {
        ScopedGlobal<uint8_t> scrap(gUseScrap, 1);
        gScrapIndex = 0;
        // The move below acts on whatever is selected, so older selections must go before the read
        // or they would be shifted with the pasted objects.
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
        // The read stops at the end of the clipboard; what was read whole
        // before a damage stays.
        ClearStreamReadFailure();
        DoReadObjects();

        TransformRecord move{};
        // An ordinary paste is centred and then shifted: the first after a copy by 0, the second
        // by 36, the third by 72. A mirror paste skips the centring, the shift and the step, so it
        // doesn't disturb that sequence.
        if (!gMirroring) {
            FloatRect box;
            CenterObjectsInWindow(true, &box);
            move.offset = Vector3{gPasteOffset, 0.0f, gPasteOffset};
        }
        SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kMoveCommand, reinterpret_cast<intptr_t>(&move));
        if (!gMirroring)
            gPasteOffset += kPasteOffsetStep;
    }
    gScrapIndex = 0;

    // This must run before the current layer is restored, because the objects were pasted onto the
    // temporary one.
    DeleteEmptyGroups(gCurDocument->itsCurLayer);
    if (GetCurrentView() != kTopView)
        gShellServices.ViewTop();
    ResetStandardTool(true);
    if (floor) {
        floor->visible = floorVisible;
        floor->active = floorActive;
        gCurDocument->itsCurLayer = remembered;
    }
    gRenderHooks.RenderAllLayers();
    Refresh();
}
