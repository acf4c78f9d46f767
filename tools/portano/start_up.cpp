/*
 * Prepares the design and the preview wall for the tool's start. Both ways of reading the wall, by
 * path or by bytes, fill the same input stream and end in ReadTempWallStream, which takes the
 * header, the settings, then the layer and its first object, and stops at the first failure. After
 * that function, `gWallLayer` and `gPreviewWallObject` either both belong to the wall just read or
 * are both null. The remaining functions change the current document or its settings and do
 * nothing without them.
 */
#include "tools/portano/start_up.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_settings.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/readouts.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "tools/portano/component_files.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/tool_builds.h"

#include <cstring>
#include <memory>
#include <utility>

Layer* gWallLayer = nullptr;
FloatRect gCasingSize{};

namespace {

constexpr int32_t kWallFileVersion = 5000;
constexpr int16_t kDetailPlan = 256;
constexpr int kMillimetreReadoutBit = 4;
constexpr int kCentimetreReadoutBit = 2;
constexpr int kMetreReadoutBit = 1;

void ResetStartUpGlobals()
{
    // The layer belongs to the run that read it; a reset only forgets it.
    gWallLayer = nullptr;
    gCasingSize = {};
}
// The variable exists only so that the reset is registered while statics are initialised.
[[maybe_unused]] const bool sRegistered = RegisterGlobalsReset(&ResetStartUpGlobals);

// The owner document of the wall file is not the host's.
bool DoReadTempWallHeader()
{
    const ScopedGlobal<int32_t> owner(gAuxletOwnerDocumentID, gAuxletOwnerDocumentID);
    return DoReadPlugInHeader() && sInputVersion == kWallFileVersion;
}

// Into a scratch record: the document keeps the host's settings.
bool DoReadTempWallDocState()
{
    const std::optional<int16_t> tag = ReadExchangeTag();
    if (!tag || *tag != kExTagSettings)
        return false;
    // The deleter frees the scratch record on each way out, whether or not its fields could be
    // read.
    std::unique_ptr<DocState, void (*)(DocState*)> scratch(CreateDocState(), &DisposeDocState);
    return scratch && ReadPlugInSettingsFields(scratch.get());
}

// The view angles and their sines and cosines are separate globals, so they are set in one place;
// changing an angle alone would leave the projection on the old values.
void SetPlanView()
{
    gXViewAngle = 90.0f;
    gYViewAngle = 0.0f;
    gPerspective = 0;
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
    // These are the current document's settings, not the scratch record the wall file's settings
    // went into.
    if (DocState* settings = CurrentDocState())
        settings->viewOrientation = 2;
}

Layer* ReadATempWallLayer()
{
    Layer* layer = ReadPlugInLayerRecord();
    if (!layer)
        return nullptr;
    std::strncpy(layer->name, "WallLayer", sizeof layer->name - 1);
    layer->visible = 1;
    SetPlanView();
    return layer;
}

// Tags up to 500 or the end: the layer, then its first object. False when the
// data is damaged or cut before the wall was read.
bool DoReadTempWallObjects()
{
    for (;;) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        if (!tag || *tag == kExTagEnd)
            return false;
        if (*tag == kExTagLayer) {
            // A second layer would overwrite the only pointer to the first, which could then no
            // longer be freed, so it counts as a failed read.
            if (gWallLayer)
                return false;
            gWallLayer = ReadATempWallLayer();
            if (!gWallLayer)
                return false;
        } else if (*tag == kExTagObject) {
            if (!gWallLayer)
                return false;
            // The flag is raised only while this one object is read and gets its former value back
            // on return.
            const ScopedGlobal<uint8_t> rebuild(gReadingPreviewWall, 1);
            Objex* wall = ReadAPlugInObject(gWallLayer, true);
            return wall && !ExchangeReadDamaged();
        }
        // Other tags are passed over, and a layer just read also arrives here; this check keeps
        // the loop from going on over damaged data.
        if (ExchangeReadDamaged())
            return false;
    }
}

// The old wall goes first, because reading a layer while `gWallLayer` is still set is refused. The
// version and platform are restored on return, since the wall's header overwrites values that
// belong to the host's file. The stream is released before the result is judged, so success and
// failure both let go of it.
int ReadTempWallStream()
{
    DisposePreviewWall();
    BeginExchangeRead();
    const ScopedGlobal<int32_t> version(sInputVersion, sInputVersion);
    const ScopedGlobal<int16_t> platform(sInputPlatform, sInputPlatform);
    bool read = DoReadTempWallHeader();
    if (read)
        read = DoReadTempWallDocState() && DoReadTempWallObjects();
    ReleaseInputStream();
    Objex* wall = gWallLayer ? gWallLayer->firstObject : nullptr;
    // A wall needs two points at least. A layer may have been read before the failure, so it is
    // disposed of here too.
    if (!read || !wall || wall->type != kWallObj || !wall->firstPoint || !wall->firstPoint->next) {
        DisposePreviewWall();
        Refresh();
        return 0;
    }
    gPreviewWallObject = wall;
    Refresh();
    return 1;
}

void SetSpacings(DocState* settings, float inches)
{
    settings->gridSpacing = {inches, inches};
    settings->snapSpacing = {inches, inches};
    settings->setting015 = inches;
}

FloatRect InInches(const FloatRect& r, float (*convert)(float))
{
    return {convert(r.floatTop), convert(r.floatLeft), convert(r.floatBottom), convert(r.floatRight)};
}

}  // namespace

int TempWallFileRead(const char* path)
{
    // Done before the checks, so that a file that cannot be opened also leaves no earlier wall
    // behind.
    DisposePreviewWall();
    if (!gCurDocument || !path || !ReadFileIntoStream(path))
        return 0;
    return ReadTempWallStream();
}

int TempWallDataRead(std::vector<uint8_t> bytes)
{
    if (!gCurDocument)
        return 0;
    // Puts the bytes where the stream readers look for them, from position 0 and without a failure
    // left over from an earlier read.
    gInDataBuffer = std::move(bytes);
    gInDataBufferPos = 0;
    ClearStreamReadFailure();
    return ReadTempWallStream();
}

void DisposePreviewWall()
{
    if (gWallLayer)
        DisposeLayer(gWallLayer);
    // The wall object belongs to the layer just freed, so both pointers are cleared together; a
    // second call then does nothing.
    gWallLayer = nullptr;
    gPreviewWallObject = nullptr;
}

void DeleteAllDesignObjects()
{
    if (!gCurDocument)
        return;
    // The layers themselves stay in the list; only their objects go. The preview wall's layer is
    // not in this list and keeps its wall.
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
}

void ApplyComponentToolSettings(DocState* s, bool showGrid, int16_t gridStyle)
{
    if (!s)
        return;
    s->detailPlanMask = kDetailPlan;
    s->visiblePlans = kDetailPlan;
    s->currentPlan = kDetailPlan;
    s->detailPlanColor = {0, 0x4040, 0x8888};
    s->background3DColor = {0x9D9D, 0xACAC, 0xC1C1};
    s->backgroundTextureID = 0;
    s->showCallouts = 0;
    s->showDimensions = 1;
    s->traceImageVisible = 0;
    s->lightIntensity = 30000.0f;
    s->shadingContrast = 1.5f;
    s->sunEnabled = 0;
    s->shadowQuality = 5;
    s->textFont.lfHeight = -3;
    s->setting316 = 1;  // controlled navigation
    s->showGrid = showGrid ? 1 : 0;
    s->gridStyle = gridStyle;
}

void InitializeBoundarySize()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const ComponentToolBuild& build = CurrentComponentToolBuild();
    if (settings->unitSystem == kUnitSystemImperial) {
        SetSpacings(settings, 1.0f);
        gCasingSize = build.imperialBoundary;
        settings->lotBounds = gCasingSize;
        return;
    }
    // The metric readout's unit bits choose; with none of them nothing changes.
    const int16_t readout = settings->metricReadoutFormat;
    // The bits are tested from the finest unit down, so a readout of 6 (4 + 2) counts as
    // millimetres. The three branches agree in size: 25 mm, 2.5 cm and 0.025 m are all about 0.984
    // inches, and the door build's 2050 mm, 205 cm and 2.05 m all about 80.7 inches.
    if (readout & kMillimetreReadoutBit) {
        SetSpacings(settings, ConvertMMToInches(25.0f));
        gCasingSize = InInches(build.millimetreBoundary, &ConvertMMToInches);
    } else if (readout & kCentimetreReadoutBit) {
        SetSpacings(settings, ConvertCMToInches(2.5f));
        gCasingSize = InInches(build.centimetreBoundary, &ConvertCMToInches);
    } else if (readout & kMetreReadoutBit) {
        SetSpacings(settings, ConvertMetersToInches(0.025f));
        gCasingSize = InInches(build.metreBoundary, &ConvertMetersToInches);
    }
}
