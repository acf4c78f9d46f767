#pragma once
// The per-document settings record: defaults that the tools give new objects,
// display switches of the plan and 3D views, camera, sun and lighting, the
// visible-plan masks, readout formats, the user's colours, the trace image and
// terrain file, and the object and point identifier counters.
//
// Fields are declared in their stored order; the settings block of a document
// file follows it. Lengths are world units (inches unless the document says
// otherwise), angles degrees. A settingNNN field is named by its stored
// number; most only keep their defaults and travel with the record, and the
// comment beside each one that some code reads says what reads it.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;

struct DocState {
    FloatPoint originOffset{};                   // a pair of offsets, (0.5, -0.5) at creation
    int16_t setting002{};                        // copies the duplicate command makes
    Float3DPoint origin3D{};                     // drawing origin of snapping, move constraints, rotations
    int16_t viewOrientation{};                   // 2D view direction code; the top-view command sets it
    uint8_t moveAxisX{};                         // move constraint flag
    uint8_t moveAxisY{};                         // move constraint flag
    uint8_t moveAxisZ{};                         // move constraint flag
    uint8_t setting008{};
    uint8_t setting009{};                        // the print view draws the grid
    uint8_t showGrid{};                          // grid shown (toggle grid command)
    uint8_t snapToGrid{};
    FloatPoint gridSpacing{};                    // grid spacing, horizontal and vertical (inches)
    FloatPoint snapSpacing{};                    // snap step, horizontal and vertical (inches)
    int16_t setting014{};
    float setting015{};
    int16_t penStyle{};                          // default pen (line) style of drawing tools
    int16_t penWidth{};                          // default pen width of drawing tools
    int16_t setting018{};
    FloatRect lotBounds{};                       // lot extent in world units
    int16_t setting020{};
    int16_t setting021{};
    int16_t setting022{};
    int16_t setting023{};
    int16_t setting024{};
    int16_t lotSizeUnit{};                       // unit of lotSizeFeet: 2 metres, any other value feet
    FloatPoint lotSizeFeet{};                    // lot width and depth in feet (metres when lotSizeUnit is 2)
    int16_t dimensionArrowStyle{};               // dimension arrow command 5086-5092
    float dimensionOffsetH{};                    // dimension placement value
    float dimensionOffsetV{};                    // dimension placement value
    int16_t dimensionToleranceStyle{};           // dimension tolerance command 5053-5056
    float setting031{};
    int16_t setting032{};
    RGBColor lotColor{};                         // ground colour of the lot
    RGBColor penColor{};                         // default pen colour of new objects
    RGBColor clearViewColor{};                   // user default "ClearViewColor"
    RGBColor planBackgroundColor{};              // user default "PlanBackgroundColor"
    int16_t dimensionReadoutStyle{};             // dimension readout command 5058-5064
    int16_t setting038{};
    uint8_t setting039{};
    float drawingScale{};                        // plan drawing scale
    int16_t setting041{};
    int16_t worldUnitCode{};
    uint8_t setting043{};
    float scaleFactor{};
    float inverseDrawingScale{};                 // reciprocal of the drawing scale
    int16_t splineSteps{};                       // steps per curved segment
    int16_t multigonSides{};                     // sides of a new multigon
    int16_t setting048{};
    int16_t pickTolerance{};                     // pick tolerance in pixels
    int16_t curveTension{};                      // curve tension of smoothing
    float zoom{};                                // plan zoom factor
    int16_t setting052{};
    uint8_t setting053{};
    uint8_t setting054{};
    int32_t dimensionFlags{};                    // dimension flag word (arrow, tolerance and readout bits)
    int16_t setting056{};
    SelectionState selectionState{};             // selection summary (SelectionState)
    int16_t renderStyle{};                       // 3D render style: kWireframeStyle, kSolidStyle...
    int16_t setting059{};
    float exteriorWallThickness{};
    float interiorWallThickness{};               // second wall thickness of the wall tool
    float wallHeight{};
    RGBColor wallColor{};
    int32_t setting064{};
    int32_t setting065{};
    int16_t doorStyle{};
    float doorWidth{};
    float doorHeight{};
    float doorCasingWidth{};
    RGBColor trimColor{};
    int16_t windowStyle{};
    ShortPoint windowDivisions{};                // new windows' dividers: vertical (x), horizontal (y)
    float windowWidth{};
    float windowHeight{};
    float windowElevation{};
    float windowCasingWidth{};
    RGBColor skylightTrimColor{};                // trim colour of skylights and deck steps
    int16_t setting078{};
    float roofPitch2{};                          // the roof inspectors write the pitch into both
    float roofPitch{};                           // roof pitch of new roofs
    RGBColor roofColor{};
    RGBColor setting082{};
    int16_t dimensionFontSize{};                 // dimension text size
    RGBColor dimensionTextBackColor{};           // dimension text background colour
    int16_t unitSystem{};                        // unit system code: 3 imperial, 4 metric
    float printZoom{};                           // zoom used for printing
    float printScale{};
    int16_t planScaleIndex{};                    // plan scale choice
    float viewAngle{};                           // camera heading of the 3D view
    FloatPoint viewPoint{};                      // camera position in plan
    float setting091{};
    float setting092{};
    int32_t setting093{};
    int32_t setting094{};
    float setting095{};
    float setting096{};
    float setting097{};
    int16_t setting098{};
    int16_t background3DStyle{};                 // navigation speed level (6 and up; 8 new); also the real-time quality
    RGBColor background3DColor{};                // 3D background colour
    int16_t roofStyle{};                         // style (1-6) of new four-point roofs; the roof tools set it
    uint8_t setting102{};
    int16_t setting103{};
    int16_t cameraMode{};                        // 3D camera mode: kWalkThrough or kFlyAround
    float setting105{};                          // fly-around camera value; copied into saved views
    float setting106{};                          // fly-around camera value; copied into saved views
    uint8_t setting107{};                        // copied into saved views
    int32_t customColorTable[72]{};              // 72 colour swatches, 0x00BBGGRR
    int32_t backgroundTextureID{};               // texture id of the 3D background
    int16_t setting110{};
    int16_t setting111{};                        // material of a ground fill made by conversion
    uint8_t setting112{};
    int16_t setting113{};                        // material of a path made by conversion
    uint8_t setting114{};
    float pathWidth{};
    float setting116{};
    float setting117{};
    float setting118{};
    uint8_t setting119{};
    RGBColor edgingColor{};
    int16_t fenceStyle{};
    float setting122{};
    float setting123{};
    float setting124{};
    float setting125{};
    RGBColor fenceColor{};
    float gateWidth{};
    float setting128{};
    RGBColor gateColor{};
    int16_t lotTextureID{};                      // texture id of the lot ground
    float plantAge{};                            // plant growth age shown
    int16_t gridStyle{};                         // grid drawing style
    float stairWidth{};
    float stairRiserHeight{};
    float stairTreadDepth{};
    float stairRailHeight{};
    uint8_t stairLeftRail{};
    uint8_t stairRightRail{};
    float railHeight{};                          // railing height
    float railBalusterSpacing{};                 // railing baluster spacing
    uint8_t setting141{};                        // railing tool flag
    uint8_t setting142{};                        // railing tool flag
    char traceImagePath[512]{};                  // path of the floor-plan trace image
    uint8_t traceImageVisible{};
    float traceImageScaleH{};                    // trace image scale, horizontal
    float traceImageScaleV{};                    // trace image scale, vertical
    uint8_t showDimensions{};
    uint8_t showCallouts{};
    uint8_t setting149{};                        // 3D building switch; 0 after every document read
    RGBColor setting150{};
    RGBColor inactiveFloorColor{};               // user default "InactiveFloorColor"
    uint8_t setting152{};                        // final 3D rendering switch
    float shadowOpacity{};                       // shadow opacity of photos and plants
    float setting154{};
    float setting155{};
    float setting156{};
    int32_t renderQuality{};                     // 3D render quality
    float lightIntensity{};                      // 0-65535, shown inverted: (65535 - value) / 65535
    float studSpacing{};                         // wall stud spacing
    float setting160{};                          // 3D scene set-up value; at least 1.0 after reading
    float setting161{};
    float setting162{};
    int32_t shadowMapSetting{};
    int32_t setting164{};
    int32_t documentDirty{};                     // changed-since-save marker
    int32_t setting166{};                        // copied into saved views; 0 after every document read
    float deckHeight{};
    uint8_t deckIncludeRails{};
    float deckRailHeight{};
    float deckBalusterSpacing{};                 // deck rail baluster spacing
    uint8_t deckSkirting{};
    uint8_t setting172{};
    uint8_t deckStepLeftRail{};                  // deck steps left rail
    uint8_t deckStepRightRail{};                 // deck steps right rail
    float deckStepWidth{};                       // deck steps width
    float deckStepDepth{};                       // deck steps value
    int32_t visiblePlans{};                      // plan bits of the plans now shown
    int32_t foundationPlanMask{};                // plan bits shown with the Foundation plan
    int32_t floorPlanMask{};                     // plan bits shown with the Floor plan
    int32_t electricalPlanMask{};                // plan bits shown with the Electrical plan
    int32_t plumbingPlanMask{};                  // plan bits shown with the Plumbing plan
    int32_t roofingPlanMask{};                   // plan bits shown with the Roofing plan
    int32_t hvacPlanMask{};                      // plan bits shown with the HVAC plan
    int32_t deckPlanMask{};                      // plan bits shown with the Deck plan
    int32_t landscapePlanMask{};                 // plan bits shown with the Landscape plan
    int32_t detailPlanMask{};                    // plan bits shown with the Detail plan
    int32_t currentPlan{};                       // plan being worked on (a plan bit)
    uint16_t clearViewOpacity{};                 // opacity (alpha 0-255) of ClearView surfaces
    uint8_t setting189{};                        // 3D render style companion value; copied into saved views
    int16_t setting190{};                        // walk and fly value; copied into saved views
    float workingElevation{};
    SelectionState40 elevationSelectionState{};  // elevation selection summary (SelectionState40)
    uint8_t setting193{};                        // cleared by the model template tool
    int16_t shadowQuality{};
    float foundationWidth{};                     // foundation width of the wall tool
    float stiffenerBeamWidth{};
    float stiffenerBeamDepth{};
    float pierDiameter{};                        // foundation pier diameter
    float floorThickness{};
    int32_t receptacleStyle{};
    int32_t receptacleStyle2{};                  // receptacle style (second tool)
    int32_t switchStyle{};
    int32_t switchStyle2{};                      // switch style (second tool)
    int32_t setting204{};
    float bathTubLength{};
    float bathTubWidth{};
    float spaTubLength{};
    float spaTubWidth{};
    float showerLength{};
    float showerWidth{};
    float ductWidth{};                           // air duct width
    float ductHeight{};                          // air duct value
    float slopeDescent{};                        // slope descent angle, degrees (slope tools, conversion to a slope)
    float setting214{};                          // value used by object type conversion
    int32_t setting215{};
    int32_t setting216{};
    int32_t setting217{};
    int32_t setting218{};
    int32_t setting219{};
    int32_t setting220{};
    uint8_t setting221{};
    int32_t setting222{};                        // read by every renderer; copied into saved views
    uint8_t showFraming{};                       // wall framing built in 3D
    uint8_t setting224{};                        // 0 after every document read
    uint8_t roofLeftSoffit{};
    uint8_t roofRightSoffit{};
    uint8_t roofBaseSoffit{};
    uint8_t roofIncludeSoffits{};
    float roofSoffitDepth{};
    int32_t cutAwayLevel{};                      // cut-away position of the 3D view
    int16_t cutAwayStep{};
    float setting232{};                          // value used by object type conversion
    float curvedWallSegmentLength{};             // segment length of curved walls
    ShortPoint backgroundTextureScale{};         // background texture scale in percent
    ShortPoint lotTextureScale{};                // lot texture scale in percent
    RGBColor interiorFillColor{};                // user default "InteriorFillColor"
    uint32_t nextObjectID{};
    uint32_t nextPointID{};
    LOGFONT textFont{};                          // text and dimension font (LOGFONT)
    float flyAltitude{};                         // fly-around altitude
    float walkEyeHeight{};                       // walk-through eye height
    FloatPoint viewTarget{};                     // camera target in plan
    RGBColor foundationPlanColor{};              // user default "FoundationPlanColor"
    RGBColor floorPlanColor{};                   // user default "FloorPlanColor"
    RGBColor electricalPlanColor{};              // user default "ElectricalPlanColor"
    RGBColor plumbingPlanColor{};                // user default "PlumbingPlanColor"
    RGBColor roofingPlanColor{};                 // user default "RoofingPlanColor"
    RGBColor hvacPlanColor{};                    // user default "HVACPlanColor"
    RGBColor deckPlanColor{};                    // user default "DeckPlanColor"
    RGBColor landscapePlanColor{};               // user default "LandscapePlanColor"
    RGBColor detailPlanColor{};                  // user default "DetailPlanColor"
    float snapOffset{};
    float floorDepth{};                          // floor depth of the wall tool
    int16_t wallAutoFlooring{};                  // automatic flooring under walls
    float wallHeight2{};                         // wall height B of the wall tool (sloped walls)
    float wallHeight3{};                         // wall height C of the wall tool (sloped walls)
    float wallPitchA{};                          // wall pitch A (sloped walls)
    float wallPitchB{};                          // wall pitch B (sloped walls)
    int32_t wallDisplayFlags{};                  // wall callouts and dimensions shown
    int16_t wallDimensionFrom{};                 // where wall dimensions are measured from
    int32_t wallStyle{};
    int32_t wallFoundation{};                    // wall foundation choice
    float doorElevation{};
    float stairTotalRise{};
    uint8_t stairSkirtWalls{};
    uint8_t stairOpenSteps{};
    int32_t lightStyle{};                        // light fixture style
    int32_t lightDimmer{};
    int32_t lightRadius{};
    int32_t lightFalloff{};
    uint8_t lightAmbient{};
    uint8_t lightOn{};
    int16_t roofElevationMode{};                 // roof panel elevation choice
    uint8_t deckOpenSteps{};
    int16_t pathStyle{};
    int32_t detailEditLevel{};                   // edit level of detail tools
    int32_t detailDisplayDims{};                 // bit 0 set: new 2D shapes hide their dimensions
    int32_t setting278{};
    int16_t setting279{};                        // value used when placing accessories and attachments
    uint8_t sunEnabled{};                        // sunlight on
    float sunAzimuth{};                          // sun direction angle in degrees
    float sunElevation{};                        // sun overhead angle in degrees
    int16_t sunShadowQuality{};                  // sun shadow quality; -1 stands for optimal quality
    int16_t lightBrightness{};                   // sun brightness (the sun brightness slider)
    float viewPitch{};                           // camera pitch of the 3D view
    float shadingContrast{};                     // 3D light brightness, 0.5-2.5
    char backgroundTexturePath[512]{};           // path of a custom background texture
    char lotTexturePath[512]{};                  // path of a custom lot texture
    float setting289{};                          // fence tool value
    float setting290{};                          // fence tool value
    float setting291{};                          // fence tool value
    float setting292{};                          // fence tool value
    float setting293{};                          // fence tool value
    float terrainGridSpacing{};                  // spacing of the terrain grid points
    uint8_t setting295{};
    uint8_t setting296{};                        // copied into saved views
    char terrainFilePath[512]{};                 // path of the terrain grid file
    int32_t doorTrimDetail{};                    // 3D quality of windows and doors
    int32_t customTrimDetail{};                  // 3D quality of window and door trim
    int32_t wallTrimDetail{};                    // 3D quality of base and crown trim
    uint8_t lightGlow{};
    int16_t skylightStyle{};
    float skylightWidth{};
    float skylightLength{};
    float skylightFrameWidth{};
    int32_t surfaceSubdivisions{};               // 3D quality of curved objects
    uint8_t showTopographyLines{};
    RGBColor topographyLinesColor{};             // user default "TopographyLinesColor"
    int16_t imperialReadoutFormat{};
    int16_t metricReadoutFormat{};
    int16_t angleReadoutFormat{};
    float northAngle{};                          // compass north angle
    uint8_t backgroundLighting{};
    uint8_t stairClosedStringer{};
    uint8_t stairLargeBase{};
    uint8_t setting316{};                        // walk and fly value; copied into saved views
    uint8_t setting317{};                        // copied into saved views
    char currentLiveViewName[128]{};             // name of the current saved 3D view
    uint8_t setting319{};
    RGBColor wireFrameColor{};                   // user default "WireFrameColor"
    RGBColor gridColor{};                        // user default "GridColor"
    RGBColor setting322{};
    float setting323{};                          // component placement value
    float setting324{};                          // component placement value
    int32_t liveViewDefault1{};                  // saved-view value given to views of older files
    float liveViewDefault2{};                    // saved-view value given to views of older files
    float liveViewDefault3{};                    // saved-view value given to views of older files
    float setting328{};                          // copied into saved views
    float setting329{};                          // copied into saved views
    uint8_t setting330{};

    // State of the 3D view that the wall faces read; set by the 3D view, never stored.
    uint8_t framingColorOn{};       // framing shown in the framing colour instead of its texture
    uint8_t orthographic3DView{};   // the 3D view is an orthographic elevation
};

// ---- application settings read when a new record is made ----
// Set by the shell from the user's preferences at start-up and whenever the
// preferences are accepted.
extern bool gDefaultToImperial;       // new plans use imperial units (3), else metric (4)
extern bool gForceNewPlanDefaults;    // opened plans take the preferred units and readouts
extern int16_t gImperialReadoutFormat;
extern int16_t gMetricReadoutFormat;
extern int16_t gAngleReadoutFormat;
// Feature mask of the program; plans whose bit is clear are shown with every plan.
extern int32_t gToolsetOptions;

// ---- tool defaults outside the record that the metric defaults also set ----
// World units.
extern float gdsAccessoryWidth;
extern float gdsAccessoryHeight;
extern float gdsAccessoryElevation;
extern float gdsAccessoryWallOffset;
extern float gFlooringThickness;
extern float gCeilingThickness;
extern float gSoffitThickness;
extern float gSoffitExtension;

// ---- identifier counters ----

// The counters stop at the top of their range instead of wrapping to 0 (a
// damaged file may hold any counter): there every draw gives the top value,
// which a read replaces by a free identifier.
inline uint32_t DrawIdentifier(uint32_t* counter)
{
    const uint32_t id = *counter;
    if (id != UINT32_MAX)
        ++*counter;
    return id;
}

// Moves a counter as `count` draws would.
inline void CountIdentifiers(uint32_t* counter, uint64_t count)
{
    const uint64_t moved = uint64_t{*counter} + count;
    *counter = moved < UINT32_MAX ? static_cast<uint32_t>(moved) : UINT32_MAX;
}

// Gives back the identifier last drawn when nothing was drawn after it.
inline void GiveBackIdentifier(uint32_t* counter, uint32_t drawn)
{
    if (drawn != UINT32_MAX && *counter == drawn + 1)
        *counter = drawn;
}

// ---- records ----

// A zero-filled record with every default (InitializeDocState); null when
// memory runs out.
DocState* CreateDocState();
void DisposeDocState(DocState* record);

// Writes every default into the record; null is ignored. Tools that start new
// documents with other defaults install their own version.
void HostInitializeDocState(DocState* record);
extern Replaceable<void(DocState*)> InitializeDocState;

// Replaces the default sizes with metric ones, sets the accessory, flooring,
// ceiling and soffit defaults and gives every layer of the current document
// the height of 240 cm. Nothing without a record or a current document.
void HostSetDocStateMetricDefaults(DocState* record);
// The metric plan, wall, roof, stud, foundation, camera and skylight sizes:
// the part of the metric defaults that the roof tool's version writes too.
void SetMetricCoreSizes(DocState* record);
extern Replaceable<void(DocState*)> SetDocStateMetricDefaults;

// Adds the plans that the program's toolset does not offer separately (HVAC,
// Landscape, Deck) to every plan mask of the current document's settings.
void InitializeVisiblePlansFromToolsetOptions();

// ---- camera modes (cameraMode) ----
constexpr int16_t kWalkThrough = 1;
constexpr int16_t kFlyAround = 2;

// ---- render styles (renderStyle) ----
constexpr int16_t kWireframeStyle = 1;
constexpr int16_t kClearViewLineStyle = 2;
constexpr int16_t kClearViewFillStyle = 4;
constexpr int16_t kSolidStyle = 5;
constexpr int16_t kClearViewStyle = 6;
constexpr int16_t kLightViewStyle = 11;  // a light view of the shadow render

// ---- dimension flag word ----
// Bits 0-6 arrow head, 9-11 tolerance, 12-18 readout, 19 set at creation.
constexpr int32_t kDimensionArrowBits = 0x7F;
constexpr int32_t kDimensionToleranceBits = 0xE00;
constexpr int32_t kDimensionReadoutBits = 0x7F000;
constexpr int32_t kDimensionCreationBit = 0x80000;

// Each replaces its bits of dimensionFlags with the bit of the stored command;
// a command outside its range leaves the bits cleared.
// The arrow setter answers dimensionArrowStyle - 5086 (0 without a record).
int SetDocStateDimensionArrowFlags(DocState* record);
void SetDocStateDimensionReadoutFlags(DocState* record);
void SetDocStateDimensionToleranceFlags(DocState* record);

// The same rules on the flag word at the start of a dimension object's type
// data. Nothing without the object or its type data; the tolerance variant
// also needs a current document with settings.
void DimensionArrowFlag(Objex* object, int command);
void DimensionToleranceFlag(Objex* object, int command);
