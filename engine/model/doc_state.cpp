/*
 * Holds the program-wide unit, readout and tool defaults, and fills a document's settings record
 * from them and from fixed values. CreateDocState allocates a record and fills it through the
 * replaceable InitializeDocState, whose default writes inch sizes; the metric defaults are a
 * second, separate pass that overwrites lengths in a record already filled. The dimension helpers
 * turn a menu command number into one bit of a flag word, using the same bit rules for the record
 * and for a dimension object's own data. Functions that reach beyond the record they are given
 * work through gCurDocument and do nothing without it.
 */
#include "engine/model/doc_state.h"

#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection_summary.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

// These starting values are repeated in ResetDocStateGlobals; change both together, or a reset
// will give other defaults than a fresh start.
bool gDefaultToImperial = true;
bool gForceNewPlanDefaults = false;
int16_t gImperialReadoutFormat = 112;
int16_t gMetricReadoutFormat = 1;
int16_t gAngleReadoutFormat = 2;
int32_t gToolsetOptions = 6911;

// Lengths in inches, shared by the whole program instead of being kept per document.
float gdsAccessoryWidth = 46.0f;
float gdsAccessoryHeight = 65.0f;
float gdsAccessoryElevation = 84.0f;
float gdsAccessoryWallOffset = 2.0f;
float gFlooringThickness = 12.0f;
float gCeilingThickness = 12.0f;
float gSoffitThickness = 3.0f;
float gSoffitExtension = 18.0f;

// constinit makes the compiler prove that both hooks are set up before any dynamic initialiser
// runs, so code running during start-up already finds the default functions in place.
constinit Replaceable<void(DocState*)> InitializeDocState(&HostInitializeDocState);
constinit Replaceable<void(DocState*)> SetDocStateMetricDefaults(&HostSetDocStateMetricDefaults);

namespace {

void ResetDocStateGlobals()
{
    // The values the program has once its preferences are loaded with their
    // registered defaults.
    gDefaultToImperial = true;
    gForceNewPlanDefaults = false;
    gImperialReadoutFormat = 112;
    gMetricReadoutFormat = 1;
    gAngleReadoutFormat = 2;
    gToolsetOptions = 6911;

    gdsAccessoryWidth = 46.0f;
    gdsAccessoryHeight = 65.0f;
    gdsAccessoryElevation = 84.0f;
    gdsAccessoryWallOffset = 2.0f;
    gFlooringThickness = 12.0f;
    gCeilingThickness = 12.0f;
    gSoffitThickness = 3.0f;
    gSoffitExtension = 18.0f;
}
// The initialiser is here for its side effect: it hands the reset function to the registry during
// static initialisation. The bool only gives that call a place to run.
const bool sRegistered = RegisterGlobalsReset(&ResetDocStateGlobals);

// Packs red into the low byte, then green, then blue: Rgb(230, 240, 250) gives 0xFAF0E6. Nothing
// is clamped, so a channel outside 0-255 would spill into its neighbours.
constexpr int32_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

// Twelve swatches for each of the six colour categories of the content
// library: winter, spring, summer, fall, contemporary and gray tones.
constexpr int32_t kBuiltInColors[72] = {
    Rgb(255, 255, 255), Rgb(230, 240, 250), Rgb(200, 220, 240), Rgb(160, 190, 220),
    Rgb(110, 150, 200), Rgb(60, 100, 160),  Rgb(25, 50, 100),   Rgb(180, 200, 210),
    Rgb(130, 150, 160), Rgb(80, 90, 110),   Rgb(140, 30, 50),   Rgb(20, 80, 60),

    Rgb(255, 240, 245), Rgb(250, 200, 215), Rgb(240, 150, 180), Rgb(255, 250, 200),
    Rgb(250, 230, 120), Rgb(210, 240, 190), Rgb(160, 210, 120), Rgb(90, 170, 90),
    Rgb(200, 190, 240), Rgb(160, 140, 210), Rgb(180, 230, 230), Rgb(120, 200, 210),

    Rgb(255, 220, 60),  Rgb(255, 170, 40),  Rgb(250, 120, 90),  Rgb(230, 60, 60),
    Rgb(250, 200, 160), Rgb(100, 200, 230), Rgb(0, 150, 200),   Rgb(0, 180, 170),
    Rgb(60, 170, 60),   Rgb(150, 220, 80),  Rgb(200, 80, 160),  Rgb(255, 255, 230),

    Rgb(240, 160, 60),  Rgb(210, 110, 40),  Rgb(170, 70, 30),   Rgb(130, 40, 40),
    Rgb(220, 180, 80),  Rgb(150, 120, 50),  Rgb(110, 80, 40),   Rgb(80, 55, 35),
    Rgb(120, 120, 50),  Rgb(90, 100, 50),   Rgb(200, 170, 130), Rgb(160, 90, 70),

    Rgb(240, 235, 225), Rgb(215, 205, 190), Rgb(180, 165, 145), Rgb(150, 165, 145),
    Rgb(90, 120, 110),  Rgb(30, 95, 110),   Rgb(40, 60, 90),    Rgb(200, 160, 50),
    Rgb(190, 95, 65),   Rgb(120, 70, 80),   Rgb(60, 60, 65),    Rgb(20, 20, 20),

    Rgb(255, 255, 255), Rgb(232, 232, 232), Rgb(209, 209, 209), Rgb(185, 185, 185),
    Rgb(162, 162, 162), Rgb(139, 139, 139), Rgb(116, 116, 116), Rgb(93, 93, 93),
    Rgb(70, 70, 70),    Rgb(46, 46, 46),    Rgb(23, 23, 23),    Rgb(0, 0, 0),
};

// Metric sizes are whole centimetres; the factor is applied in double
// precision and rounded back once.
constexpr float Cm(double centimetres) { return static_cast<float>(centimetres / 2.54); }

// Maps the seven arrow commands to bits 0-6: 5086 gives 1, 5089 gives 8 and 5092 gives 64.
int32_t ArrowBit(int command)
{
    // The range test also protects the shift, since a negative or too large shift count is
    // undefined behaviour.
    return command >= 5086 && command <= 5092 ? int32_t{1} << (command - 5086) : 0;
}

int32_t ToleranceBit(int command)
{
    // 5054 gives 512, 5055 gives 1024 and 5056 gives 2048. The style 5053 falls outside the test
    // on purpose of the range and gives 0, so choosing it clears all tolerance bits.
    return command >= 5054 && command <= 5056 ? int32_t{512} << (command - 5054) : 0;
}

int32_t ReadoutBit(int command)
{
    // Seven commands map to bits 12-18, from 4096 for 5058 up to 262144 (0x40000) for 5064.
    return command >= 5058 && command <= 5064 ? int32_t{4096} << (command - 5058) : 0;
}

// Clears the masked group before setting the new bit, so at most one choice per group stays set
// while other groups survive. With word 0xC0008, mask 0x7F and bits 1 the result is 0xC0001. The
// new bits are not masked, so callers must pass bits that lie inside the mask.
int32_t ReplaceBits(int32_t word, int32_t mask, int32_t bits) { return (word & ~mask) | bits; }

// The selection summaries as they are before anything is merged into them.
void ClearSelectionSummaries(DocState* s)
{
    // Both summaries are embedded in the record, so the pointers passed here are valid only as
    // long as the record itself.
    ClearSelectionState(s, &s->selectionState);
    ClearSelectionState40(s, &s->elevationSelectionState);
}

// The flag word sits at the start of a dimension's type data; it is read and
// written bytewise because type data blocks carry no alignment promise.
int32_t ReadTypeDataWord(const Objex* object)
{
    // There is no null check here or in WriteTypeDataWord: callers must have tested object and
    // typeData, and the block must hold at least four bytes.
    int32_t word;
    std::memcpy(&word, object->typeData, sizeof word);
    return word;
}

void WriteTypeDataWord(Objex* object, int32_t word)
{
    std::memcpy(object->typeData, &word, sizeof word);
}

}  // namespace

DocState* CreateDocState()
{
    // The nothrow form returns null when memory runs out instead of throwing, which is why the
    // pointer is tested before it is filled. The caller owns the result and releases it with
    // DisposeDocState.
    DocState* record = new (std::nothrow) DocState{};
    if (record)
        InitializeDocState(record);
    return record;
}

// Null is accepted, because deleting a null pointer does nothing.
void DisposeDocState(DocState* record) { delete record; }

// Resets the whole record before assigning, so fields not named below, such as the image paths and
// saved-view name, end up empty or zero. Calling it on a record in use therefore discards its
// settings and restarts the identifier counters at 1.
void HostInitializeDocState(DocState* s)
{
    if (!s)
        return;
    *s = DocState{};
    s->originOffset = {0.5f, -0.5f};
    s->setting002 = 1;
    s->origin3D = {2400.0f, 0.0f, -2400.0f};
    s->viewOrientation = 2;
    s->moveAxisX = 1;
    s->setting008 = 1;
    s->snapToGrid = 1;
    s->gridSpacing = {12.0f, 12.0f};
    s->snapSpacing = {1.0f, 1.0f};
    s->setting014 = 50;
    s->setting015 = 12.0f;
    s->penStyle = 6;
    s->penWidth = 1;
    s->setting018 = 10;
    s->lotBounds = {-2400.0f, -2400.0f, 2400.0f, 2400.0f};
    s->setting020 = 19;
    s->setting021 = 1;
    s->setting022 = 1;
    s->setting023 = 1;
    s->setting024 = 1;
    s->lotSizeUnit = 1;
    s->lotSizeFeet = {200.0f, 200.0f};
    // The three dimension styles are stored as command numbers; the matching bits of
    // dimensionFlags are derived from them at the end of this function.
    s->dimensionArrowStyle = 5089;
    s->dimensionToleranceStyle = 5053;
    s->setting031 = 4.0f;
    s->setting032 = 9;
    // RGBColor channels run from 0 to 65535, unlike the swatches in customColorTable, which pack
    // 8-bit channels into one integer.
    s->lotColor = {65535, 65535, 65535};
    s->clearViewColor = {0, 16448, 34952};
    s->planBackgroundColor = {63736, 63736, 65535};
    s->dimensionReadoutStyle = 5064;
    s->setting038 = 24;
    s->setting039 = 1;
    s->drawingScale = 36.0f;
    s->setting041 = 1;
    s->worldUnitCode = 1;
    s->scaleFactor = 1.0f;
    // This is 1 / 36 rounded, the reciprocal of drawingScale above; the two have to be changed
    // together.
    s->inverseDrawingScale = 0.027778f;
    s->splineSteps = 10;
    s->multigonSides = 6;
    s->setting048 = 50;
    s->pickTolerance = 5;
    s->curveTension = 8;
    s->zoom = 0.6f;
    s->setting052 = 100;
    s->setting056 = 5100;
    s->renderStyle = kSolidStyle;
    s->setting059 = 9;
    s->exteriorWallThickness = 5.0f;
    s->interiorWallThickness = 4.0f;
    s->wallHeight = 96.0f;
    s->wallColor = {57568, 57568, 57568};
    s->doorStyle = 501;
    s->doorWidth = 30.0f;
    s->doorHeight = 80.0f;
    s->doorCasingWidth = 3.0f;
    s->trimColor = {45232, 31868, 7710};
    s->windowStyle = 600;
    s->windowDivisions = {0, 1};
    s->windowWidth = 36.0f;
    s->windowHeight = 56.0f;
    s->windowElevation = 24.0f;
    s->windowCasingWidth = 3.0f;
    s->skylightTrimColor = {45232, 31868, 7710};
    s->setting078 = 12;
    s->roofPitch2 = 7.0f;
    s->roofPitch = 10.0f;
    s->roofColor = {1, 0, 0};
    s->setting082 = {61166, 54998, 43176};
    s->dimensionFontSize = 11;
    s->dimensionTextBackColor = {65535, 65535, 65535};
    // The preference picks only the unit code. The sizes written here are inches in either case,
    // and SetDocStateMetricDefaults has to be run separately to replace them.
    s->unitSystem = gDefaultToImperial ? 3 : 4;
    s->printZoom = 0.6f;
    s->printScale = 0.5f;
    s->planScaleIndex = 9;
    // Reads lotBounds, so it must come after that assignment; earlier it would see the zeroed
    // rectangle and place the camera at -125.
    s->viewPoint = {0.0f, s->lotBounds.floatBottom - 125.0f};
    s->setting091 = 100000.0f;
    s->setting092 = 9.0f;
    s->setting093 = 30;
    s->setting094 = 12;
    s->setting095 = 2000.0f;
    s->setting096 = 45.0f;
    s->setting097 = 50000.0f;
    s->setting098 = 4;
    s->background3DStyle = 8;
    s->background3DColor = {65535, 65535, 65535};
    s->roofStyle = 1;
    s->setting102 = 1;
    s->cameraMode = kWalkThrough;
    s->setting105 = 20.0f;
    s->setting106 = 330.0f;
    // The table and the record's array both have 72 entries; the copy has no bounds check, so they
    // must stay the same size.
    std::copy(std::begin(kBuiltInColors), std::end(kBuiltInColors), s->customColorTable);
    s->backgroundTextureID = 1550;
    s->pathWidth = 36.0f;
    s->setting116 = 2.0f;
    s->setting117 = 2.0f;
    s->setting118 = 5.5f;
    s->setting119 = 1;
    s->edgingColor = {51143, 39835, 28784};
    s->fenceStyle = 703;
    s->setting122 = 6.0f;
    s->setting123 = 36.0f;
    s->setting124 = 3.0f;
    s->setting125 = 4.0f;
    s->fenceColor = {65535, 65535, 65535};
    s->gateWidth = 36.0f;
    s->setting128 = 36.0f;
    s->gateColor = {65535, 65535, 65535};
    s->lotTextureID = 1158;
    s->plantAge = 18.0f;
    s->gridStyle = 1;
    s->stairWidth = 48.0f;
    s->stairRiserHeight = 7.0f;
    s->stairTreadDepth = 10.0f;
    s->stairRailHeight = 36.0f;
    s->stairLeftRail = 1;
    s->stairRightRail = 1;
    s->railHeight = 36.0f;
    s->railBalusterSpacing = 6.0f;
    s->setting141 = 1;
    s->setting142 = 1;
    s->traceImageScaleH = 1.0f;
    s->traceImageScaleV = 1.0f;
    s->showDimensions = 1;
    s->showCallouts = 1;
    s->setting150 = {65535, 65535, 65535};
    s->inactiveFloorColor = {53456, 59624, 65535};
    s->shadowOpacity = 0.25f;
    s->setting154 = 200.0f;
    s->setting155 = 100.0f;
    s->setting156 = -200.0f;
    s->renderQuality = 8;
    s->lightIntensity = 40000.0f;
    s->studSpacing = 16.0f;
    s->setting160 = 1.0f;
    s->setting164 = 5;
    s->deckHeight = 24.0f;
    s->deckIncludeRails = 1;
    s->deckRailHeight = 36.0f;
    s->deckBalusterSpacing = 6.0f;
    s->deckSkirting = 1;
    s->deckStepLeftRail = 1;
    s->deckStepRightRail = 1;
    s->deckStepWidth = 60.0f;
    s->deckStepDepth = 24.0f;
    // The masks are sums of plan bits: 270 is 256 + 8 + 4 + 2, and 257 is 256 + 1. Bit 256 is in
    // every mask here. visiblePlans starts equal to floorPlanMask.
    s->visiblePlans = 270;
    s->foundationPlanMask = 257;
    s->floorPlanMask = 270;
    s->electricalPlanMask = 262;
    s->plumbingPlanMask = 266;
    s->roofingPlanMask = 274;
    s->hvacPlanMask = 290;
    s->deckPlanMask = 322;
    s->landscapePlanMask = 386;
    s->detailPlanMask = 386;
    s->currentPlan = 2;
    s->clearViewOpacity = 235;
    s->shadowQuality = 5;
    s->foundationWidth = 12.0f;
    s->stiffenerBeamWidth = 12.0f;
    s->stiffenerBeamDepth = 12.0f;
    s->pierDiameter = 12.0f;
    s->floorThickness = 12.0f;
    s->receptacleStyle = 8;
    s->receptacleStyle2 = 8;
    s->switchStyle = 8;
    s->switchStyle2 = 8;
    s->setting204 = 8;
    s->bathTubLength = 60.0f;
    s->bathTubWidth = 30.0f;
    s->spaTubLength = 72.0f;
    s->spaTubWidth = 72.0f;
    s->showerLength = 48.0f;
    s->showerWidth = 36.0f;
    s->ductWidth = 12.0f;
    s->ductHeight = 20.0f;
    s->slopeDescent = 5.0f;
    s->setting214 = 24.0f;
    s->setting216 = 65535;
    s->setting217 = 65535;
    s->setting218 = 65535;
    s->setting219 = 65535;
    s->setting220 = 65535;
    s->roofLeftSoffit = 1;
    s->roofRightSoffit = 1;
    s->roofBaseSoffit = 1;
    s->roofIncludeSoffits = 1;
    s->roofSoffitDepth = 18.0f;
    s->setting232 = 36.0f;
    s->curvedWallSegmentLength = 42.0f;
    s->backgroundTextureScale = {100, 100};
    s->lotTextureScale = {100, 100};
    s->interiorFillColor = {62194, 62194, 65535};
    // Counting starts at 1, so 0 is not handed out as the first identifier.
    s->nextObjectID = 1;
    s->nextPointID = 1;
    // A negative LOGFONT height asks for a character height of 16 units, where a positive one
    // would be matched against the cell height.
    s->textFont.lfHeight = -16;
    s->textFont.lfItalic = 1;
    s->textFont.lfPitchAndFamily = 52;
    // Copying at most one character less than the array size leaves the last one at the zero
    // written by the initial reset, so the name stays terminated.
    std::strncpy(s->textFont.lfFaceName, "Arial", sizeof s->textFont.lfFaceName - 1);
    s->flyAltitude = 2000.0f;
    s->walkEyeHeight = 96.0f;
    s->foundationPlanColor = {49344, 0, 0};
    s->floorPlanColor = {0, 16448, 34952};
    s->electricalPlanColor = {65535, 32896, 0};
    s->plumbingPlanColor = {0, 49344, 49344};
    s->roofingPlanColor = {0, 0, 49344};
    s->hvacPlanColor = {49344, 0, 49344};
    s->deckPlanColor = {49344, 31868, 8224};
    s->landscapePlanColor = {0, 49344, 0};
    s->detailPlanColor = {0, 16448, 34952};
    s->snapOffset = 12.0f;
    s->floorDepth = 0.5f;
    // Both heights are derived from wallHeight and so must follow it: 96 inches gives 120 and 168.
    s->wallHeight2 = 1.25f * s->wallHeight;
    s->wallHeight3 = 1.75f * s->wallHeight;
    s->wallPitchA = 10.0f;
    s->wallPitchB = 10.0f;
    s->wallFoundation = 1;
    s->stairTotalRise = 96.0f;
    s->stairSkirtWalls = 1;
    s->lightStyle = 80;
    s->lightDimmer = 63;
    s->lightRadius = 80;
    s->lightFalloff = 2;
    s->lightOn = 1;
    s->detailDisplayDims = 1;
    s->sunEnabled = 1;
    s->sunAzimuth = 45.0f;
    s->sunElevation = 20.0f;
    s->sunShadowQuality = -1;
    s->lightBrightness = 100;
    s->shadingContrast = 1.2f;
    s->setting289 = 72.0f;
    s->setting290 = 72.0f;
    s->setting291 = 24.0f;
    s->setting292 = 72.0f;
    s->setting293 = 72.0f;
    s->terrainGridSpacing = 72.0f;
    s->setting296 = 1;
    s->doorTrimDetail = 8;
    s->customTrimDetail = 8;
    s->wallTrimDetail = 8;
    s->lightGlow = 1;
    s->skylightStyle = 800;
    s->skylightWidth = 36.0f;
    s->skylightLength = 56.0f;
    s->skylightFrameWidth = 3.0f;
    s->surfaceSubdivisions = 5;
    s->showTopographyLines = 1;
    s->topographyLinesColor = {49601, 56797, 49601};
    // The formats are copied, so a later change of the preferences does not reach this record by
    // itself.
    s->imperialReadoutFormat = gImperialReadoutFormat;
    s->metricReadoutFormat = gMetricReadoutFormat;
    s->angleReadoutFormat = gAngleReadoutFormat;
    s->backgroundLighting = 1;
    s->gridColor = {51914, 53199, 56797};
    s->setting322 = {57054, 58339, 61937};
    s->setting323 = 75.0f;
    s->setting324 = 25.0f;
    s->liveViewDefault1 = 5318;
    s->liveViewDefault2 = 38.0f;
    s->liveViewDefault3 = 45.0f;
    s->setting328 = 270.0f;
    s->setting329 = 2400.0f;
    s->setting330 = 1;

    // Assigns the whole word, then lets each setter fill its own group from the styles stored
    // above. With 5089, 5053 and 5064 the result is 0x80000 + 8 + 0 + 0x40000 = 0xC0008. The
    // groups do not overlap, so the setters can run in any order, but only after this line and the
    // style assignments.
    s->dimensionFlags = kDimensionCreationBit;
    SetDocStateDimensionArrowFlags(s);
    SetDocStateDimensionToleranceFlags(s);
    SetDocStateDimensionReadoutFlags(s);
    ClearSelectionSummaries(s);
}

// Needs only a record, not a current document, and touches no globals or layers. Fields it does
// not name keep the values they had, so it is meant to run over a filled record.
void SetMetricCoreSizes(DocState* s)
{
    if (!s)
        return;
    s->gridSpacing = {Cm(50), Cm(50)};
    s->snapSpacing = {Cm(5), Cm(5)};
    s->setting059 = 9;
    s->exteriorWallThickness = Cm(12);
    // 10 cm in inches, written as a literal rounded to three decimals, so it differs slightly from
    // what Cm(10) would give.
    s->interiorWallThickness = 3.937f;
    s->wallHeight = Cm(240);
    s->setting078 = 11;
    // A pitch is a ratio and not a length, so it is given directly instead of going through Cm.
    s->roofPitch = 9.6f;
    s->studSpacing = Cm(40);
    s->foundationWidth = Cm(30);
    s->roofSoffitDepth = Cm(50);
    s->curvedWallSegmentLength = Cm(100);
    s->flyAltitude = 1999.999f;
    s->walkEyeHeight = Cm(240);
    s->snapOffset = Cm(30);
    s->floorDepth = Cm(2);
    // These are fixed sizes rather than multiples of wallHeight: 300 cm matches the factor 1.25
    // used for inches, but 1.75 times 240 cm would be 420, not 430. A change of wallHeight does
    // not carry over to them.
    s->wallHeight2 = Cm(300);
    s->wallHeight3 = Cm(430);
    s->wallPitchA = 9.6f;
    s->wallPitchB = 9.6f;
    s->skylightWidth = Cm(90);
    s->skylightLength = Cm(150);
    s->skylightFrameWidth = Cm(7);
}

void HostSetDocStateMetricDefaults(DocState* s)
{
    // The document is checked before anything is written, so without one even the record stays as
    // it was instead of being half converted.
    if (!s || !gCurDocument)
        return;
    // Writes the shared part first; the assignments that follow cover the remaining fields.
    // unitSystem is not changed by either, so the caller is responsible for the unit code.
    SetMetricCoreSizes(s);
    s->doorWidth = Cm(83);
    s->doorHeight = Cm(201.5);
    s->doorCasingWidth = Cm(7);
    s->windowWidth = Cm(90);
    s->windowHeight = Cm(135);
    s->windowElevation = Cm(85);
    s->windowCasingWidth = Cm(7);
    s->pathWidth = Cm(90);
    s->gateWidth = Cm(90);
    s->stairWidth = Cm(80);
    s->stairRiserHeight = Cm(19);
    s->stairTreadDepth = Cm(25);
    s->stairRailHeight = Cm(90);
    s->railHeight = Cm(90);
    s->railBalusterSpacing = Cm(15);
    s->deckHeight = Cm(60);
    s->deckRailHeight = Cm(90);
    s->deckBalusterSpacing = Cm(15);
    s->deckStepWidth = Cm(150);
    s->deckStepDepth = Cm(60);
    s->stiffenerBeamWidth = Cm(30);
    s->stiffenerBeamDepth = Cm(30);
    s->pierDiameter = Cm(30);
    s->floorThickness = Cm(30);
    s->bathTubLength = Cm(180);
    s->bathTubWidth = Cm(75);
    s->spaTubLength = Cm(180);
    s->spaTubWidth = Cm(180);
    s->showerLength = Cm(120);
    s->showerWidth = Cm(90);
    s->ductWidth = Cm(30);
    s->ductHeight = Cm(50);
    s->stairTotalRise = Cm(240);
    s->setting289 = Cm(180);
    s->setting290 = Cm(180);
    s->setting291 = Cm(60);
    s->setting292 = Cm(180);
    s->setting293 = Cm(180);

    // These variables lie outside the record, so the change applies to every document that uses
    // them. HostInitializeDocState does not restore the inch values; ResetDocStateGlobals does.
    gdsAccessoryWidth = Cm(120);
    gdsAccessoryHeight = Cm(165);
    gdsAccessoryElevation = Cm(210);
    gdsAccessoryWallOffset = Cm(5);
    gFlooringThickness = Cm(30);
    gCeilingThickness = Cm(30);
    gSoffitThickness = Cm(8);
    gSoffitExtension = Cm(45);

    // Walks the linked list to its null end and overwrites each layer's height, including heights
    // set earlier. The layers are those of the current document, even when the record passed in
    // belongs to another one.
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        layer->height = Cm(240);
}

void InitializeVisiblePlansFromToolsetOptions()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    DocState* s = gCurDocument->itsDocState;
    // Collects the plan bits whose toolset bit is clear. The default 6911 contains 8, 512 and
    // 2048, so nothing is added; with only bit 8 cleared, added becomes 32.
    int32_t added = 0;
    if (!(gToolsetOptions & 8))
        added |= 32;   // HVAC
    if (!(gToolsetOptions & 512))
        added |= 128;  // Landscape
    if (!(gToolsetOptions & 2048))
        added |= 64;   // Deck
    // The list holds pointers, so the loop changes the record's own fields. Bits are only ever
    // added: 270 becomes 302 with 32, a mask that already has the bit stays the same, and
    // repeating the call changes nothing. Turning a toolset bit on later does not remove a bit,
    // and visiblePlans is left untouched.
    for (int32_t* mask : {&s->foundationPlanMask, &s->floorPlanMask, &s->electricalPlanMask,
                          &s->plumbingPlanMask, &s->roofingPlanMask, &s->hvacPlanMask,
                          &s->deckPlanMask, &s->landscapePlanMask, &s->detailPlanMask})
        *mask |= added;
}

int SetDocStateDimensionArrowFlags(DocState* record)
{
    if (!record)
        return 0;
    // Works from the stored style, so dimensionArrowStyle has to be set before the call; changing
    // the style alone leaves the flag word behind.
    record->dimensionFlags = ReplaceBits(record->dimensionFlags, kDimensionArrowBits,
                                         ArrowBit(record->dimensionArrowStyle));
    // For a valid style this is the number of the bit just set, such as 3 for 5089. A style
    // outside the range gives a result outside 0-6, and 0 can mean either style 5086 or a null
    // record.
    return record->dimensionArrowStyle - 5086;
}

void SetDocStateDimensionReadoutFlags(DocState* record)
{
    if (!record)
        return;
    // Arrow, tolerance and creation bits pass through unchanged, because only bits 12-18 are in
    // the mask.
    record->dimensionFlags = ReplaceBits(record->dimensionFlags, kDimensionReadoutBits,
                                         ReadoutBit(record->dimensionReadoutStyle));
}

void SetDocStateDimensionToleranceFlags(DocState* record)
{
    if (!record)
        return;
    // The style 5053 yields no bit, so it leaves the whole tolerance group at zero.
    record->dimensionFlags = ReplaceBits(record->dimensionFlags, kDimensionToleranceBits,
                                         ToleranceBit(record->dimensionToleranceStyle));
}

void DimensionArrowFlag(Objex* object, int command)
{
    if (!object || !object->typeData)
        return;
    // Reads the word, swaps the arrow group and writes it back, so the object's other flags
    // survive. The command comes from the argument, and the document's stored style is neither
    // read nor changed.
    WriteTypeDataWord(object, ReplaceBits(ReadTypeDataWord(object), kDimensionArrowBits, ArrowBit(command)));
}

void DimensionToleranceFlag(Objex* object, int command)
{
    if (!object || !object->typeData || !gCurDocument || !gCurDocument->itsDocState)
        return;
    // Same read, replace and write sequence for bits 9-11: a word of 0x200 with command 5056
    // becomes 0x800.
    WriteTypeDataWord(object,
                      ReplaceBits(ReadTypeDataWord(object), kDimensionToleranceBits, ToleranceBit(command)));
}
