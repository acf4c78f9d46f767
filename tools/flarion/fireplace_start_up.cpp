/*
 * Takes over a fireplace design from the host's exchange file. The read clears the link state,
 * fills it again from the file and resets the current record to the single style's defaults; the
 * rebuild then replaces those with the stored record. The rebuild therefore has to follow the
 * read, which would otherwise overwrite its result. The colour conversion and the forced settings
 * work only on what they are passed.
 */
#include "tools/flarion/fireplace_start_up.h"

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/replacements.h"

RGBColor FireplaceDocumentColor(const double rgb[3])
{
    // The factor 257 spreads 0-255 over the full 16 bits: 1.0 gives 255 and then 65535, 0.5 gives
    // 127 and then 32639. Components must lie within 0 to 1.
    const auto component = [](double value) { return static_cast<uint16_t>(static_cast<int>(value * 255.0) * 257); };
    return RGBColor{component(rgb[0]), component(rgb[1]), component(rgb[2])};
}

void ForceFireplaceToolSettings(DocState* settings, RGBColor background, RGBColor foreground)
{
    if (!settings)
        return;
    settings->terrainFilePath[0] = '\0';
    settings->background3DColor = background;
    settings->backgroundTextureID = 0;  // the ground texture
    settings->lotColor = foreground;
    settings->lotTextureID = 0;
    settings->renderStyle = kSolidStyle;
    settings->setting189 = 0;           // the scene's blending, which ClearView sets
    settings->cameraMode = kWalkThrough;
    settings->setting316 = 0;           // free, not controlled, navigation
    settings->setting190 = 0;           // the final render in perspective
    settings->background3DStyle = 7;    // the navigation speed
    settings->sunEnabled = 1;
    settings->shadingContrast = 1.5f;     // the scene brightness
    settings->lightIntensity = 30000.0f;  // the shading intensity
    settings->sunAzimuth = 45.0f;
    settings->sunElevation = 20.0f;
    settings->sunShadowQuality = -1;
    settings->lightBrightness = 100;
}

bool ReadFireplaceExchangeFile(const char* path)
{
    ClearFirePlugState();
    const bool read = gCurDocument && path && PlugInFileRead(path, kFlarionAuxletID);
    if (read)
        TakeFireplaceDesignFromHost();
    // Done after a failed read too, so the record never keeps an earlier design.
    if (gCurFireplace)
        SetSingleFireplaceDefaults(gCurFireplace);
    gShellServices.Refresh();
    return read;
}

bool RebuildEditedFireplace()
{
    const FireplaceState* stored = StoredEditedFireplace();
    if (!stored || !gCurFireplace)
        return false;
    CopyFireplaceState(stored, gCurFireplace);
    BuildFireplaceOfStyle(true);
    // Set after the copy, which brought in the angle of the stored record; the host's placement
    // angle replaces it.
    gCurFireplace->rotationAngle = gFirePlugState.placementAngle;
    gCurFireplace->activeFace = 0;
    // Last, so that undo starts from the finished rebuild.
    InitializeUndo();
    return true;
}
