/*
 * Loads the host's exchange file into a tool's current document. BeginPlugInFileRead opens the
 * stream and checks the header; ReadPlugInFileBody then reads settings, layers with objects, and
 * data blocks from that same stream and releases it. ReadPlugInDesign joins the two and sets the
 * top view, and HostPlugInFileRead adds the terrain and the redraw. Unlike a merge, this replaces
 * the layers while reading, so a failure in the body leaves a partly read document.
 */
#include "engine/fileformats/exchange_read_tool.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_common.h"
#include "engine/fileformats/exchange_settings.h"
#include "engine/fileformats/terrain_file.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/view_state.h"

#include <cstring>
#include <vector>

int32_t gPlugInputVersion = 0;
int16_t gPlugInputPlatform = 0;

// constinit gives these three their host functions before any dynamic initialisation runs, so a
// replacement installed by a static initialiser is not overwritten.
constinit Replaceable<bool(const char*, int32_t)> PlugInFileRead(&HostPlugInFileRead);
constinit Replaceable<bool()> DoReadPlugInObjects(&HostDoReadPlugInObjects);
constinit Replaceable<bool(int32_t)> DoReadPlugInBlackBox(&HostDoReadPlugInBlackBox);

namespace {

void ResetExchangeReadToolGlobals()
{
    gPlugInputVersion = 0;
    gPlugInputPlatform = 0;
}

[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetExchangeReadToolGlobals);

// The order matters: ReadPlugInFileBody tries the floors in this order when it chooses the current
// layer.
constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};

struct ViewOfLayer {
    const char* name;
    float xAngle;
    float yAngle;
    int16_t viewCode;
};

constexpr ViewOfLayer kLayerViews[] = {
    {"X_FRONT", 0, 0, 1},
    {"X_BACK", 0, 180, 1},
    {"X_LEFT", 0, 270, 3},
    {"X_RIGHT", 0, 90, 3},
};

// The view follows the name of the last layer read; the floors' top views and
// every other name give the plan.
void SetViewForLayer(const Layer* layer)
{
    // Starts as the plan view and is overwritten only by an exact name match: X_BACK gives a y
    // angle of 180 and view code 1, while First Floor keeps 90, 0 and code 2.
    ViewOfLayer view{"", 90, 0, 2};
    for (const ViewOfLayer& candidate : kLayerViews) {
        if (std::strcmp(layer->name, candidate.name) == 0)
            view = candidate;
    }
    gXViewAngle = view.xAngle;
    gYViewAngle = view.yAngle;
    gPerspective = 0;
    // Derives the sines and cosines from the angles, so it has to follow the assignments above.
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
    if (gCurDocument && gCurDocument->itsDocState)
        gCurDocument->itsDocState->viewOrientation = view.viewCode;
}

void DeleteAllLayers()
{
    // Relies on DeleteLayer taking the first layer out of the list; otherwise the loop would not
    // end.
    while (gCurDocument->itsLayers)
        DeleteLayer(gCurDocument->itsLayers);
    gCurDocument->itsLayers = nullptr;
    gCurDocument->itsCurLayer = nullptr;
    gCurDocument->itsCur2DLayer = nullptr;
}

void Redraw()
{
    Refresh();
    gRenderHooks.RenderAllLayers();
}

}  // namespace

Layer* ReadAPlugInLayer()
{
    Layer* layer = ReadPlugInLayerRecord();
    if (!layer)
        return nullptr;
    AppendLayerToDocument(layer);
    // Set after reading, so the layer is shown whatever visibility its record carried.
    layer->visible = 1;
    return layer;
}

bool HostDoReadPlugInObjects()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return false;
    Layer* layer = nullptr;
    ExchangeGroupReader groups;
    for (;;) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        // Running out of data gives false without marking damage. ReadPlugInFileBody ignores this
        // result and asks ExchangeReadDamaged, so a missing end tag alone does not fail the file.
        if (!tag)
            return false;
        if (*tag == kExTagEnd)
            return true;
        switch (*tag) {
        case kExTagLayer:
            layer = ReadAPlugInLayer();
            if (!layer)
                return false;
            SetViewForLayer(layer);
            break;
        case kExTagObject: {
            // Before any layer record there is nowhere to put an object, and a
            // group opened without its object has no place for members: such
            // objects are read and dropped.
            Objex* object = ReadAPlugInObject(layer, layer && !groups.InGroup());
            if (object && !groups.Place(object, layer)) {
                groups.Delete(object);
                object = nullptr;
            }
            if (object)
                FinishReadObject(object);
            // A dropped object is remembered as null, so its opening tag opens no group and the
            // would-be members are treated as top-level objects.
            groups.ObjectRead(object);
            break;
        }
        case kExTagGroupBegin: groups.OpenGroup(); break;
        case kExTagGroupEnd: groups.CloseGroup(true); break;
        case kExTagCabinetBegin: groups.OpenCabinetGroup(DoReadPlugInCabinetState()); break;
        case kExTagCabinetEnd: groups.CloseGroup(false); break;
        default: break;
        }
        if (ExchangeReadDamaged())
            return false;
    }
}

bool HostDoReadPlugInBlackBox(int32_t toolID)
{
    if (!gCurDocument)
        return false;
    std::vector<std::vector<uint8_t>> blocks;
    const bool ok = ReadPlugInBlocks(&blocks);
    // Blocks read before any damage are stored as well; the result still tells the caller that the
    // section failed.
    for (std::vector<uint8_t>& block : blocks)
        StoreBlock(std::move(block), toolID);
    return ok;
}

// On success the stream stays open and the caller must go on to ReadPlugInFileBody, which releases
// it. On failure nothing is left to release.
bool BeginPlugInFileRead(const char* path, int32_t toolID)
{
    if (!path || !ReadFileIntoStream(path))
        return false;
    BeginExchangeRead();
    SetExchangePeerTool(toolID);
    if (!DoReadPlugInHeader() || !IsExchangeVersion(sInputVersion)) {
        ReleaseInputStream();
        return false;
    }
    return true;
}

bool ReadPlugInFileBody(int32_t toolID)
{
    bool ok = DoReadPlugInDocState();
    // Kept even when the settings could not be read, since both values came with the header.
    gPlugInputVersion = sInputVersion;
    gPlugInputPlatform = sInputPlatform;
    if (ok) {
        // The old layers go only once the settings have been read; from here on the previous
        // design cannot be brought back.
        DeleteAllLayers();
        DoReadPlugInObjects();
        ok = !ExchangeReadDamaged() && DoReadPlugInBlackBox(toolID);
    }
    ReleaseInputStream();

    Layer* floors[3] = {};
    for (int i = 0; i < 3; ++i)
        floors[i] = GetLayerFromName(kFloorNames[i]);
    if (!ok || !floors[0] || !floors[1] || !floors[2])
        return false;
    for (Layer* floor : floors) {
        // The first floor that is both active and visible wins: with the first floor hidden and
        // the other two usable, the second becomes current.
        if (floor->active && floor->visible) {
            gCurDocument->itsCurLayer = floor;
            break;
        }
    }
    return true;
}

bool ReadPlugInDesign(const char* path, int32_t toolID)
{
    if (!gCurDocument || !BeginPlugInFileRead(path, toolID))
        return false;
    if (!ReadPlugInFileBody(toolID)) {
        // The old layers may already be gone, so the screen is brought up to date even though the
        // read failed.
        Redraw();
        return false;
    }
    // The top view sets the working elevation to its floor's; the one the
    // host sent is kept.
    const float working = gCurDocument->itsDocState->workingElevation;
    gShellServices.ViewTop();
    gCurDocument->itsDocState->cameraMode = kWalkThrough;
    gCurDocument->itsDocState->workingElevation = working;
    return true;
}

bool HostPlugInFileRead(const char* path, int32_t toolID)
{
    if (!ReadPlugInDesign(path, toolID))
        return false;
    DocState* settings = gCurDocument->itsDocState;
    if (settings->terrainFilePath[0] == '\0') {
        settings->terrainGridSpacing = 72.0f;
    } else if (!ReadTopoGridFile(settings->terrainFilePath)) {
        // A terrain file that cannot be read is forgotten, leaving the same state as a design
        // without terrain.
        settings->terrainFilePath[0] = '\0';
        settings->terrainGridSpacing = 72.0f;
    }
    // Comes last so that the terrain is settled before the layers are rendered.
    Redraw();
    return true;
}
