/*
 * Tests how a document's settings block is written, read and passed over in its twelve stored
 * layouts, from 794 to 3698 bytes. One macro list of the record's fields drives both the filler
 * that gives each field a value and the comparison that checks it afterwards. A table ties each
 * layout to its size, its functions and its group of corrections, and the loops over layouts run
 * on that table. A typical test builds bytes by hand or has the writer make them, feeds them to
 * the global input buffer, calls a reader, and then looks at the input position and at the record
 * of the current document. Because the streams and the current document are globals, feeding or
 * BeginStreamWrite has to come before each use, and tests that detach the document or switch to
 * the clipboard put that back before they end.
 */
#include "engine/fileformats/settings_block.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/logfont_stream.h"
#include "engine/fileformats/settings_block_fields.h"
#include "engine/model/document_lists.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "tests/engine/fileformats/settings_block_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every field of the record, in declaration order, independent of the block's
// own field lists so that a field missing there shows up here.
#define DOC_STATE_FIELDS(X) \
    X(originOffset) X(setting002) X(origin3D) X(viewOrientation) X(moveAxisX) X(moveAxisY) X(moveAxisZ) \
    X(setting008) X(setting009) X(showGrid) X(snapToGrid) X(gridSpacing) X(snapSpacing) X(setting014) \
    X(setting015) X(penStyle) X(penWidth) X(setting018) X(lotBounds) X(setting020) X(setting021) X(setting022) \
    X(setting023) X(setting024) X(lotSizeUnit) X(lotSizeFeet) X(dimensionArrowStyle) X(dimensionOffsetH) \
    X(dimensionOffsetV) X(dimensionToleranceStyle) X(setting031) X(setting032) X(lotColor) X(penColor) \
    X(clearViewColor) X(planBackgroundColor) X(dimensionReadoutStyle) X(setting038) X(setting039) \
    X(drawingScale) X(setting041) X(worldUnitCode) X(setting043) X(scaleFactor) X(inverseDrawingScale) \
    X(splineSteps) X(multigonSides) X(setting048) X(pickTolerance) X(curveTension) X(zoom) X(setting052) \
    X(setting053) X(setting054) X(dimensionFlags) X(setting056) X(selectionState) X(renderStyle) X(setting059) \
    X(exteriorWallThickness) X(interiorWallThickness) X(wallHeight) X(wallColor) X(setting064) X(setting065) \
    X(doorStyle) X(doorWidth) X(doorHeight) X(doorCasingWidth) X(trimColor) X(windowStyle) X(windowDivisions) \
    X(windowWidth) X(windowHeight) X(windowElevation) X(windowCasingWidth) X(skylightTrimColor) X(setting078) \
    X(roofPitch2) X(roofPitch) X(roofColor) X(setting082) X(dimensionFontSize) X(dimensionTextBackColor) \
    X(unitSystem) X(printZoom) X(printScale) X(planScaleIndex) X(viewAngle) X(viewPoint) X(setting091) \
    X(setting092) X(setting093) X(setting094) X(setting095) X(setting096) X(setting097) X(setting098) \
    X(background3DStyle) X(background3DColor) X(roofStyle) X(setting102) X(setting103) X(cameraMode) \
    X(setting105) X(setting106) X(setting107) X(customColorTable) X(backgroundTextureID) X(setting110) \
    X(setting111) X(setting112) X(setting113) X(setting114) X(pathWidth) X(setting116) X(setting117) \
    X(setting118) X(setting119) X(edgingColor) X(fenceStyle) X(setting122) X(setting123) X(setting124) \
    X(setting125) X(fenceColor) X(gateWidth) X(setting128) X(gateColor) X(lotTextureID) X(plantAge) X(gridStyle) \
    X(stairWidth) X(stairRiserHeight) X(stairTreadDepth) X(stairRailHeight) X(stairLeftRail) X(stairRightRail) \
    X(railHeight) X(railBalusterSpacing) X(setting141) X(setting142) X(traceImagePath) X(traceImageVisible) \
    X(traceImageScaleH) X(traceImageScaleV) X(showDimensions) X(showCallouts) X(setting149) X(setting150) \
    X(inactiveFloorColor) X(setting152) X(shadowOpacity) X(setting154) X(setting155) X(setting156) \
    X(renderQuality) X(lightIntensity) X(studSpacing) X(setting160) X(setting161) X(setting162) \
    X(shadowMapSetting) X(setting164) X(documentDirty) X(setting166) X(deckHeight) X(deckIncludeRails) \
    X(deckRailHeight) X(deckBalusterSpacing) X(deckSkirting) X(setting172) X(deckStepLeftRail) \
    X(deckStepRightRail) X(deckStepWidth) X(deckStepDepth) X(visiblePlans) X(foundationPlanMask) \
    X(floorPlanMask) X(electricalPlanMask) X(plumbingPlanMask) X(roofingPlanMask) X(hvacPlanMask) \
    X(deckPlanMask) X(landscapePlanMask) X(detailPlanMask) X(currentPlan) X(clearViewOpacity) X(setting189) \
    X(setting190) X(workingElevation) X(elevationSelectionState) X(setting193) X(shadowQuality) \
    X(foundationWidth) X(stiffenerBeamWidth) X(stiffenerBeamDepth) X(pierDiameter) X(floorThickness) \
    X(receptacleStyle) X(receptacleStyle2) X(switchStyle) X(switchStyle2) X(setting204) X(bathTubLength) \
    X(bathTubWidth) X(spaTubLength) X(spaTubWidth) X(showerLength) X(showerWidth) X(ductWidth) X(ductHeight) \
    X(slopeDescent) X(setting214) X(setting215) X(setting216) X(setting217) X(setting218) X(setting219) \
    X(setting220) X(setting221) X(setting222) X(showFraming) X(setting224) X(roofLeftSoffit) X(roofRightSoffit) \
    X(roofBaseSoffit) X(roofIncludeSoffits) X(roofSoffitDepth) X(cutAwayLevel) X(cutAwayStep) X(setting232) \
    X(curvedWallSegmentLength) X(backgroundTextureScale) X(lotTextureScale) X(interiorFillColor) X(nextObjectID) \
    X(nextPointID) X(textFont) X(flyAltitude) X(walkEyeHeight) X(viewTarget) X(foundationPlanColor) \
    X(floorPlanColor) X(electricalPlanColor) X(plumbingPlanColor) X(roofingPlanColor) X(hvacPlanColor) \
    X(deckPlanColor) X(landscapePlanColor) X(detailPlanColor) X(snapOffset) X(floorDepth) X(wallAutoFlooring) \
    X(wallHeight2) X(wallHeight3) X(wallPitchA) X(wallPitchB) X(wallDisplayFlags) X(wallDimensionFrom) \
    X(wallStyle) X(wallFoundation) X(doorElevation) X(stairTotalRise) X(stairSkirtWalls) X(stairOpenSteps) \
    X(lightStyle) X(lightDimmer) X(lightRadius) X(lightFalloff) X(lightAmbient) X(lightOn) X(roofElevationMode) \
    X(deckOpenSteps) X(pathStyle) X(detailEditLevel) X(detailDisplayDims) X(setting278) X(setting279) \
    X(sunEnabled) X(sunAzimuth) X(sunElevation) X(sunShadowQuality) X(lightBrightness) X(viewPitch) \
    X(shadingContrast) X(backgroundTexturePath) X(lotTexturePath) X(setting289) X(setting290) X(setting291) \
    X(setting292) X(setting293) X(terrainGridSpacing) X(setting295) X(setting296) X(terrainFilePath) \
    X(doorTrimDetail) X(customTrimDetail) X(wallTrimDetail) X(lightGlow) X(skylightStyle) X(skylightWidth) \
    X(skylightLength) X(skylightFrameWidth) X(surfaceSubdivisions) X(showTopographyLines) \
    X(topographyLinesColor) X(imperialReadoutFormat) X(metricReadoutFormat) X(angleReadoutFormat) X(northAngle) \
    X(backgroundLighting) X(stairClosedStringer) X(stairLargeBase) X(setting316) X(setting317) \
    X(currentLiveViewName) X(setting319) X(wireFrameColor) X(gridColor) X(setting322) X(setting323) \
    X(setting324) X(liveViewDefault1) X(liveViewDefault2) X(liveViewDefault3) X(setting328) X(setting329) \
    X(setting330)

#define COUNT_FIELD(f) +1
// Each list entry expands to +1, so the sum is the number of entries. A new field of the record
// needs an entry in the list and a new total here; the count sees only the list, not the struct
// itself.
static_assert(0 DOC_STATE_FIELDS(COUNT_FIELD) == 330);

// ---- field-by-field comparison ----

bool Same(uint8_t a, uint8_t b) { return a == b; }
bool Same(int16_t a, int16_t b) { return a == b; }
bool Same(uint16_t a, uint16_t b) { return a == b; }
bool Same(int32_t a, int32_t b) { return a == b; }
bool Same(uint32_t a, uint32_t b) { return a == b; }
// Floats are compared by bit pattern, so a NaN equals the same NaN and 0.0f differs from -0.0f. A
// round trip has to return the exact stored bits, not just an equal number.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(const FloatPoint& a, const FloatPoint& b) { return Same(a.floatH, b.floatH) && Same(a.floatV, b.floatV); }
// The point and rectangle overloads go through the float overload above, so the comparison by bits
// holds for their parts too.
bool Same(const Float3DPoint& a, const Float3DPoint& b)
{
    return Same(a.floatH, b.floatH) && Same(a.floatV, b.floatV) && Same(a.floatD, b.floatD);
}
bool Same(const FloatRect& a, const FloatRect& b)
{
    return Same(a.floatTop, b.floatTop) && Same(a.floatLeft, b.floatLeft) && Same(a.floatBottom, b.floatBottom)
           && Same(a.floatRight, b.floatRight);
}
bool Same(const RGBColor& a, const RGBColor& b) { return a == b; }
bool Same(const ShortPoint& a, const ShortPoint& b) { return a.x == b.x && a.y == b.y; }
template <std::size_t N>
bool Same(const char (&a)[N], const char (&b)[N])
{
    // Compares all N bytes, including those behind the terminator. Two records with the same
    // visible text but different leftovers are therefore unequal, which is why the filler clears
    // the whole array first.
    return std::memcmp(a, b, N) == 0;
}
template <std::size_t N>
bool Same(const int32_t (&a)[N], const int32_t (&b)[N])
{
    return std::memcmp(a, b, sizeof a) == 0;
}
// The numbers are compared with ==, while the face name goes through the char array overload and
// so counts its whole 32 bytes.
bool Same(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement
           && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic
           && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet
           && a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision
           && a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily
           && Same(a.lfFaceName, b.lfFaceName);
}
bool Same(const SelectionState& a, const SelectionState& b)
{
    return a.ssStateFresh == b.ssStateFresh && a.ssFillPattern == b.ssFillPattern && a.ssFillPatID == b.ssFillPatID
           && a.ssFillColor == b.ssFillColor && a.ssFillRGBColor == b.ssFillRGBColor && a.ssPenWidth == b.ssPenWidth
           && a.ssPenWidthValue == b.ssPenWidthValue && a.ssPenColor == b.ssPenColor
           && a.ssPenRGBColor == b.ssPenRGBColor && a.ssPenStyle == b.ssPenStyle
           && a.ssPenStyleType == b.ssPenStyleType && a.ssArrowPosition == b.ssArrowPosition
           && a.ssArrowPosID == b.ssArrowPosID && a.ssArrowHead == b.ssArrowHead
           && a.ssArrowHeadType == b.ssArrowHeadType && a.ssTextFrame == b.ssTextFrame
           && a.ssTextFrameID == b.ssTextFrameID && a.ssTolerance == b.ssTolerance
           && a.ssToleranceType == b.ssToleranceType && a.ssTextAlign == b.ssTextAlign
           && a.ssTextAlignType == b.ssTextAlignType;
}
// Member by member, so padding bytes between the members have no influence; the elevation value is
// a float and uses the comparison by bits.
bool Same(const SelectionState40& a, const SelectionState40& b)
{
    return a.ssStateFresh == b.ssStateFresh && a.ssBaseElevation == b.ssBaseElevation
           && Same(a.ssBaseElevationValue, b.ssBaseElevationValue);
}

// Uses EXPECT rather than ASSERT for each field, so one call reports all fields that differ, each
// by its name, instead of stopping at the first.
void ExpectSameDocState(const DocState& a, const DocState& b)
{
#define EXPECT_SAME_FIELD(f) EXPECT_TRUE(Same(a.f, b.f)) << "field " #f;
    DOC_STATE_FIELDS(EXPECT_SAME_FIELD)
#undef EXPECT_SAME_FIELD
}

// ---- a record with a distinct value in every field ----

struct Filler {
    // Shared by all overloads: each scalar takes the current seed and advances it, so one Filler
    // has to serve a whole record if neighbouring fields are to differ.
    uint32_t seed = 1;

    // The top bit is set, so the value is neither zero nor a plain 1: seed 1 gives 0x85. Only
    // seven bits vary, so bytes repeat after 128 seeds, but consecutive seeds differ.
    void Fill(uint8_t& v) { v = static_cast<uint8_t>(0x80 | (seed++ * 5)); }
    // Seed 1 gives -1007. The result stays inside 16 bits up to seed 4538, which gives -32766.
    void Fill(int16_t& v) { v = static_cast<int16_t>(-1000 - static_cast<int32_t>(seed++) * 7); }
    void Fill(uint16_t& v) { v = static_cast<uint16_t>(0xA000 + seed++); }
    // The large base makes all four bytes matter: seed 1 gives -16910037, or 0xFEFDF92B, whose
    // bytes are all different, so a swapped byte order or a truncated value shows.
    void Fill(int32_t& v) { v = -0x01020304 - static_cast<int32_t>(seed++) * 977; }
    void Fill(uint32_t& v) { v = 0x80000000u + seed++ * 131; }
    // Steps of 0.375 are exact in binary, so no two seeds of this size round to the same float:
    // seed 1 gives -1000.375, seed 2 gives -1000.75.
    void Fill(float& v) { v = -0.375f * static_cast<float>(seed++) - 1000.0f; }
    // The comma operator evaluates from left to right, so the parts take their seeds in a fixed
    // order and each run fills the same values.
    void Fill(FloatPoint& p) { Fill(p.floatH), Fill(p.floatV); }
    void Fill(Float3DPoint& p) { Fill(p.floatH), Fill(p.floatV), Fill(p.floatD); }
    void Fill(FloatRect& r) { Fill(r.floatTop), Fill(r.floatLeft), Fill(r.floatBottom), Fill(r.floatRight); }
    void Fill(RGBColor& c) { Fill(c.red), Fill(c.green), Fill(c.blue); }
    void Fill(ShortPoint& p) { Fill(p.x), Fill(p.y); }
    template <std::size_t N>
    void Fill(char (&text)[N])
    {
        // Gives text such as "text 12 " followed by one byte above 0x7F, so that a reader or
        // writer that treats char as plain ASCII would show.
        const std::string value = "text " + std::to_string(seed++) + " \xA5";
        // The rest of the array has to be zero: the writer puts zeros behind the terminator, and
        // the comparison looks at all N bytes, so leftovers would make a correct round trip fail.
        std::memset(text, 0, N);
        // Copies at most N - 1 bytes, which leaves the last byte as the terminator however short
        // the field is.
        std::memcpy(text, value.data(), std::min(value.size(), N - 1));
    }
    template <std::size_t N>
    void Fill(int32_t (&values)[N])
    {
        for (int32_t& v : values)
            Fill(v);
    }
    void Fill(LOGFONT& f)
    {
        Fill(f.lfHeight), Fill(f.lfWidth), Fill(f.lfEscapement), Fill(f.lfOrientation), Fill(f.lfWeight);
        Fill(f.lfItalic), Fill(f.lfUnderline), Fill(f.lfStrikeOut), Fill(f.lfCharSet), Fill(f.lfOutPrecision);
        Fill(f.lfClipPrecision), Fill(f.lfQuality), Fill(f.lfPitchAndFamily), Fill(f.lfFaceName);
    }
    void Fill(SelectionState& s)
    {
        Fill(s.ssStateFresh), Fill(s.ssFillPattern), Fill(s.ssFillPatID), Fill(s.ssFillColor);
        Fill(s.ssFillRGBColor), Fill(s.ssPenWidth), Fill(s.ssPenWidthValue), Fill(s.ssPenColor);
        Fill(s.ssPenRGBColor), Fill(s.ssPenStyle), Fill(s.ssPenStyleType), Fill(s.ssArrowPosition);
        Fill(s.ssArrowPosID), Fill(s.ssArrowHead), Fill(s.ssArrowHeadType), Fill(s.ssTextFrame);
        Fill(s.ssTextFrameID), Fill(s.ssTolerance), Fill(s.ssToleranceType), Fill(s.ssTextAlign);
        Fill(s.ssTextAlignType);
    }
    void Fill(SelectionState40& s) { Fill(s.ssStateFresh), Fill(s.ssBaseElevation), Fill(s.ssBaseElevationValue); }
};

// Starts a new Filler at seed 1 each time, so two records filled by separate calls hold the same
// values. Field order in the macro list decides which value a field gets.
void FillEveryField(DocState& s)
{
    Filler filler;
#define FILL_FIELD(f) filler.Fill(s.f);
    DOC_STATE_FIELDS(FILL_FIELD)
#undef FILL_FIELD
}

// ---- the layout rules, checked on the block's own field lists ----

// Walks the field lists as the reader and writer do and checks the rules of
// the block: numbers of two bytes or more at even offsets, a pad only after a
// byte or text that ends at an odd offset, and only before such a number or
// the end of the block.
struct LayoutChecker {
    // Runs on through all steps without a reset, because each later layout continues where the one
    // before it ends.
    uint32_t offset = 0;
    // Tells whether the last item was a byte or a text. With an odd offset this is the one state
    // in which a pad is allowed.
    bool afterSingle = false;
    // Tells whether the last item was a pad, so that a byte or text right behind it can be
    // reported: such an item needs no even offset and so no pad.
    bool afterPad = false;
    // Offsets of the pad bytes within the block, without the section's four length bytes. The
    // writing test uses them to find the bytes that have to be zero.
    std::vector<uint32_t> pads;
    std::vector<std::string> faults;

    // Collects the fault with its offset instead of failing at once, so the walk goes on and the
    // test can report afterwards.
    void Fault(const char* what) { faults.push_back(std::string(what) + " at " + std::to_string(offset)); }
    void Number(uint32_t size)
    {
        if (offset % 2 != 0)
            Fault("number at odd offset");
        offset += size;
        afterSingle = afterPad = false;
    }
    // A byte or text may begin at an odd offset. The 128-byte live view name at 3521 ends at 3649,
    // the single byte setting319 fills that place, and the next number starts at 3650 with no pad
    // between.
    void Single(uint32_t size)
    {
        if (afterPad)
            Fault("pad before a byte or text");
        offset += size;
        afterSingle = true;
        afterPad = false;
    }
    // The arguments only select an overload by their type; their values are not used, so a record
    // with any content can be walked.
    void Value(uint8_t&) { Single(1); }
    void Value(int16_t&) { Number(2); }
    void Value(uint16_t&) { Number(2); }
    void Value(int32_t&) { Number(4); }
    void Value(uint32_t&) { Number(4); }
    void Value(float&) { Number(4); }
    void Value(FloatPoint&) { Number(4), Number(4); }
    void Value(Float3DPoint&) { Number(4), Number(4), Number(4); }
    void Value(FloatRect&) { Number(4), Number(4), Number(4), Number(4); }
    void Value(RGBColor&) { Number(2), Number(2), Number(2); }
    void Value(ShortPoint&) { Number(2), Number(2); }
    // Five 4-byte numbers, eight single bytes and a 32-byte face name make 60 bytes, the same size
    // that the font record test expects from the writer.
    void Value(LOGFONT&)
    {
        for (int i = 0; i < 5; ++i)
            Number(4);
        Single(8);
        Single(32);
    }
    template <std::size_t N>
    void Value(char (&)[N])
    {
        Single(N);
    }
    template <std::size_t N>
    void Value(int32_t (&)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            Number(4);
    }
    // Called by the field lists where the layout has a filler byte. At the end of the current
    // block, setting330 at 3696 moves the offset to 3697, the pad is recorded there, and the block
    // ends at 3698. Clearing afterSingle makes a second pad in a row a fault.
    void Pad()
    {
        if (!afterSingle || offset % 2 == 0)
            Fault("pad not after an odd run of bytes");
        pads.push_back(offset);
        offset += 1;
        afterSingle = false;
        afterPad = true;
    }
    // To be called after each step, since every step ends one of the stored layouts and its size
    // has to be even.
    void EndOfBlock()
    {
        if (offset % 2 != 0)
            Fault("block ends at an odd offset");
    }
};

// The twelve stored layouts.
struct LayoutCase {
    const char* name;
    int32_t version;  // one version that uses the layout
    // Size of the block alone; a section is four bytes longer because of the length in front.
    uint32_t blockSize;
    // Reads a whole section, length included, and installs the resulting record, corrections
    // applied, in the current document.
    bool (*read)();
    // Moves the input past a whole section and leaves the current document as it is.
    bool (*passOver)();
    // Reads only the block, with no length in front, into the record it is given. The round trips
    // depend on it applying no corrections.
    bool (*readBlock)(DocState*);
    void (*writeBlock)(const DocState*);
    // Selects which corrections the tests expect after a read. The groups do not rise with the
    // version: 10900 is in E, 11100 in D and 11200 in E again.
    DocStateReadGroup group;
};

// The order counts: the layout test pairs entry i with step i, and each layout holds everything of
// the one before it plus the fields of its own step.
const std::vector<LayoutCase>& Layouts()
{
    using G = DocStateReadGroup;
    static const std::vector<LayoutCase> layouts = {
        {"10000", 10000, 794, DoReadDocState2, DoReadTemplateDocState2, ApplePortReadPaddedDocState2,
         ApplePortWritePaddedDocState2, G::A},
        {"10300", 10300, 1418, DoReadDocState3, DoReadTemplateDocState3, ApplePortReadPaddedDocState3,
         ApplePortWritePaddedDocState3, G::A},
        {"10350", 10351, 1444, DoReadDocState35, DoReadTemplateDocState35, ApplePortReadPaddedDocState35,
         ApplePortWritePaddedDocState35, G::B},
        {"10400", 10400, 1592, DoReadDocState40, DoReadTemplateDocState40, ApplePortReadPaddedDocState40,
         ApplePortWritePaddedDocState40, G::C},
        {"10410", 10410, 1614, DoReadDocState41, DoReadTemplateDocState41, ApplePortReadPaddedDocState41,
         ApplePortWritePaddedDocState41, G::C},
        {"10450", 10450, 1650, DoReadDocState45, DoReadTemplateDocState45, ApplePortReadPaddedDocState45,
         ApplePortWritePaddedDocState45, G::C},
        {"10500", 10500, 1798, DoReadDocState50, DoReadTemplateDocState50, ApplePortReadPaddedDocState50,
         ApplePortWritePaddedDocState50, G::C},
        {"10700", 10750, 1904, DoReadDocState70, DoReadTemplateDocState70, ApplePortReadPaddedDocState70,
         ApplePortWritePaddedDocState70, G::C},
        {"10800", 10800, 3478, DoReadDocState80, DoReadTemplateDocState80, ApplePortReadPaddedDocState80,
         ApplePortWritePaddedDocState80, G::D},
        {"10900", 11000, 3650, DoReadDocState90, DoReadTemplateDocState90, ApplePortReadPaddedDocState90,
         ApplePortWritePaddedDocState90, G::E},
        {"11100", 11100, 3662, DoReadDocState110, DoReadTemplateDocState110, ApplePortReadPaddedDocState110,
         ApplePortWritePaddedDocState110, G::D},
        {"11200", 11200, 3698, DoReadDocState, DoReadTemplateDocState, ApplePortReadPaddedDocState,
         ApplePortWritePaddedDocState, G::E},
    };
    return layouts;
}

// ---- hand-built blocks ----

bool Same(const char* a, const std::string& b) { return b == a; }

// A value placed at its offset in a hand-built block, and the field that
// must receive it.
struct Probe {
    const char* name;
    uint32_t offset;
    uint32_t fieldSize;  // bytes of the field in the block
    // Writes the value at the probe's offset. The caller first checks that the whole field fits in
    // the block, as Put throws beyond its end.
    std::function<void(Bytes&)> put;
    // With held true the field must have the probe's value; with held false the layout is too
    // short for it and the field must have kept its default.
    std::function<bool(const DocState& read, const DocState& defaults, bool held)> check;
};

// T picks the overload of Put and so the number of bytes written: int16_t{3} writes two,
// int32_t{3} would write four and spoil the next field. fieldSize is given separately because a
// text value is shorter than its field, as "View 1" is in 128 bytes.
template <typename T, typename Access>
Probe MakeProbe(const char* name, uint32_t offset, uint32_t fieldSize, T value, Access access)
{
    // Both lambdas capture by copy, as they run long after MakeProbe has returned.
    return {name, offset, fieldSize, [=](Bytes& b) { Put(b, offset, value); },
            [=](const DocState& read, const DocState& defaults, bool held) {
                // A stored text is compared as a string up to its terminator, whereas an unstored
                // text is compared with the default array over all its bytes.
                return held ? Same(access(read), value) : Same(access(read), access(defaults));
            }};
}

// The parentheses in return (s.field) make decltype(auto) a reference, so char arrays reach Same
// as arrays with their size; a function could not return them by value. Values with commas in
// braces, such as RGBColor{10, 20, 30}, need their own parentheses or the preprocessor would split
// them into several arguments.
#define PROBE(field, offset, size, value) \
    MakeProbe(#field, offset, size, value, [](const DocState& s) -> decltype(auto) { return (s.field); })

// Fields that no correction touches, at the offsets of the stored layout.
std::vector<Probe> PlainProbes()
{
    // Several probes sit right at the edges of layouts: gridStyle at 792 ends the 794-byte block
    // and stairWidth at 794 is the first field beyond it; likewise shadingContrast ends at 1904,
    // wallTrimDetail at 3478 and setting319 at 3650. A layout that stops one field early or late
    // is caught there.
    return {
        PROBE(viewOrientation, 22, 2, int16_t{3}),
        PROBE(drawingScale, 144, 4, 48.0f),
        PROBE(selectionState.ssTextAlignType, 232, 2, int16_t{-7}),
        PROBE(customColorTable[71], 706, 4, int32_t{0x123456}),
        PROBE(gridStyle, 792, 2, int16_t{3}),
        PROBE(stairWidth, 794, 4, 40.5f),
        PROBE(traceImagePath, 822, 512, std::string("C:/plans/trace.png")),
        PROBE(deckStepDepth, 1440, 4, 11.25f),
        PROBE(currentPlan, 1484, 4, int32_t{4}),
        PROBE(elevationSelectionState.ssBaseElevationValue, 1500, 4, 12.5f),
        PROBE(setting215, 1588, 4, int32_t{-5}),
        PROBE(setting221, 1612, 1, uint8_t{9}),
        PROBE(lotTextureScale, 1646, 4, (ShortPoint{150, -20})),
        PROBE(interiorFillColor, 1650, 6, (RGBColor{10, 20, 30})),
        PROBE(nextObjectID, 1656, 4, uint32_t{123456}),
        PROBE(textFont.lfHeight, 1664, 4, int32_t{-22}),
        PROBE(textFont.lfWeight, 1680, 4, int32_t{700}),
        PROBE(textFont.lfPitchAndFamily, 1691, 1, uint8_t{34}),
        PROBE(textFont.lfFaceName, 1692, 32, std::string("Helvetica")),
        PROBE(snapOffset, 1794, 4, 0.75f),
        PROBE(sunAzimuth, 1884, 4, 123.0f),
        PROBE(shadingContrast, 1900, 4, 1.75f),
        PROBE(terrainFilePath, 2954, 512, std::string("terrain.dat")),
        PROBE(wallTrimDetail, 3474, 4, int32_t{2}),
        PROBE(currentLiveViewName, 3521, 128, std::string("View 1")),
        PROBE(setting319, 3649, 1, uint8_t{5}),
        PROBE(gridColor, 3656, 6, (RGBColor{7, 8, 9})),
        PROBE(liveViewDefault1, 3676, 4, int32_t{77}),
        PROBE(setting330, 3696, 1, uint8_t{4}),
    };
}

// Values that the corrections of some groups put right.
struct CorrectionFixture {
    static void Put(Bytes& b)
    {
        // Leaves out a value that does not fit completely, so one list serves all layouts: in the
        // 794-byte block lotTextureID at 786 is the last one written. The size comes from the
        // type, so only plain numbers may be passed, and colours go in one component at a time.
        const auto at = [&b](uint32_t offset, auto value) {
            if (offset + sizeof(value) <= b.size())
                ::Put(b, offset, value);
        };
        at(114, uint16_t{4}), at(116, uint16_t{5}), at(118, uint16_t{6});  // lotColor
        at(398, uint16_t{1}), at(400, uint16_t{2}), at(402, uint16_t{3});  // background3DColor
        // Neither texture identifier is -1, the value that stands for a custom texture in the
        // file, so both must come through the read unchanged.
        at(710, int32_t{1234});                                            // backgroundTextureID
        at(786, int16_t{1158});                                            // lotTextureID
        at(1346, uint8_t{1});                                              // setting149
        at(1360, uint8_t{1});                                              // setting152
        // Below the limit of 6, so the read has to replace it with 16.
        at(1386, 3.0f);                                                    // studSpacing
        at(1390, 0.0f);                                                    // setting160
        at(1410, int32_t{7});                                              // documentDirty
        at(1414, int32_t{9});                                              // setting166
        // Groups other than A add 256 to the mask, so a stored 2 comes back as 258.
        at(1480, int32_t{2});                                              // detailPlanMask
        // Kept as 3 in group E, replaced by 5 in the other groups.
        at(1506, int16_t{3});                                              // shadowQuality
        at(1618, uint8_t{1});                                              // showFraming
        at(1619, uint8_t{1});                                              // setting224
        at(1628, int32_t{5});                                              // cutAwayLevel
        at(1638, 10.0f);                                                   // curvedWallSegmentLength
    }
};


// ---- layout ----

TEST(SettingsBlockLayout, StepsKeepThePaddingRulesAndEndAtTheirSizes)
{
    DocState s;
    LayoutChecker checker;
    // Each function lists only the fields that its layout adds, so they have to run in this order
    // on the same checker for the offsets to be right.
    const std::vector<std::function<void()>> steps = {
        [&] { PaddedDocState2Fields(checker, s); },   [&] { PaddedDocState3Fields(checker, s); },
        [&] { PaddedDocState35Fields(checker, s); },  [&] { PaddedDocState40Fields(checker, s); },
        [&] { PaddedDocState41Fields(checker, s); },  [&] { PaddedDocState45Fields(checker, s); },
        [&] { PaddedDocState50Fields(checker, s); },  [&] { PaddedDocState70Fields(checker, s); },
        [&] { PaddedDocState80Fields(checker, s); },  [&] { PaddedDocState90Fields(checker, s); },
        [&] { PaddedDocState110Fields(checker, s); }, [&] { PaddedDocStateFields(checker, s); },
    };
    // An ASSERT, because the loop below uses the same index for both lists.
    ASSERT_EQ(steps.size(), Layouts().size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(Layouts()[i].name);
        steps[i]();
        checker.EndOfBlock();
        EXPECT_EQ(checker.offset, Layouts()[i].blockSize);
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(checker.faults.empty()) << checker.faults.front();
    // The 11200 block holds 29 pad bytes.
    EXPECT_EQ(checker.pads.size(), 29u);
}

// ---- writing ----

TEST_F(SettingsBlockTest, EachWriteVersionGetsItsLengthAndBlock)
{
    struct Case {
        int32_t writeVersion;
        uint8_t length[4];
        std::size_t blockSize;
    };
    // The stored length is not the block size: 0x0DD8 is 3544 for a block of 3478 bytes, and
    // 0x0EB8 is 3768 for one of 3698. The bytes are therefore spelled out here and not computed.
    // The last two versions, 10500 and 12000, have no written form of their own and get the
    // current block.
    const Case cases[] = {
        {10800, {0x00, 0x00, 0x0D, 0xD8}, 3478}, {10900, {0x00, 0x00, 0x0E, 0x88}, 3650},
        {11000, {0x00, 0x00, 0x0E, 0x88}, 3650}, {11100, {0x00, 0x00, 0x0E, 0x94}, 3662},
        {11200, {0x00, 0x00, 0x0E, 0xB8}, 3698}, {10500, {0x00, 0x00, 0x0E, 0xB8}, 3698},
        {12000, {0x00, 0x00, 0x0E, 0xB8}, 3698},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writeVersion);
        sWriteVersion = c.writeVersion;
        const Bytes section = WrittenSection();
        // An ASSERT, since the next line takes the first four bytes and needs them to be there.
        ASSERT_EQ(section.size(), 4 + c.blockSize);
        EXPECT_EQ(Bytes(section.begin(), section.begin() + 4), Bytes(c.length, c.length + 4));
    }
}

TEST_F(SettingsBlockTest, WrittenBlockHasLittleEndianFieldsZeroPadsAndZeroFilledText)
{
    // Fills everything first, so that the three known values set next stand among fields that are
    // not zero.
    FillEveryField(Settings());
    Settings().wireFrameColor = {1, 2, 3};
    Settings().nextObjectID = 0x0A0B0C0D;
    Settings().drawingScale = 48.0f;
    // Bytes behind a text's terminator stay out of the file.
    std::strcpy(Settings().traceImagePath, "abc");
    // Index 3 holds the terminator, so the 20 letters start at index 4. The field runs from 822 to
    // 1334, and its 508 bytes from 826 on have to be written as zeros.
    std::memset(Settings().traceImagePath + 4, 'x', 20);

    const Bytes section = WrittenSection();
    ASSERT_EQ(section.size(), 4u + 3698u);
    const Bytes block(section.begin() + 4, section.end());
    EXPECT_EQ(Bytes(block.begin() + 3650, block.begin() + 3656), (Bytes{1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(Bytes(block.begin() + 1656, block.begin() + 1660), (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
    // 48.0f has the bit pattern 0x42400000, stored with its lowest byte first.
    EXPECT_EQ(Bytes(block.begin() + 144, block.begin() + 148), (Bytes{0x00, 0x00, 0x40, 0x42}));
    EXPECT_EQ(Bytes(block.begin() + 822, block.begin() + 826), (Bytes{'a', 'b', 'c', 0}));
    EXPECT_EQ(Bytes(block.begin() + 826, block.begin() + 1334), Bytes(508, 0));

    // The record is only there to be walked. All twelve steps have to run in order to give the pad
    // offsets of the whole current block.
    DocState s;
    LayoutChecker checker;
    PaddedDocState2Fields(checker, s);
    PaddedDocState3Fields(checker, s);
    PaddedDocState35Fields(checker, s);
    PaddedDocState40Fields(checker, s);
    PaddedDocState41Fields(checker, s);
    PaddedDocState45Fields(checker, s);
    PaddedDocState50Fields(checker, s);
    PaddedDocState70Fields(checker, s);
    PaddedDocState80Fields(checker, s);
    PaddedDocState90Fields(checker, s);
    PaddedDocState110Fields(checker, s);
    PaddedDocStateFields(checker, s);
    // The offsets count from the start of the block, which is why the four length bytes were cut
    // off above.
    for (uint32_t pad : checker.pads)
        EXPECT_EQ(block.at(pad), 0) << "pad at " << pad;
}

TEST_F(SettingsBlockTest, CustomTexturesAreWrittenAsMinusOneWithTheirPaths)
{
    // Registers the paths in the current document's list, where the writer looks up an identifier
    // to find its path.
    AddCustomTextureID(20005, "/textures/Stone.png");
    AddCustomTextureID(20006, "/textures/Grass.jpg");
    Settings().backgroundTextureID = 20005;
    Settings().lotTextureID = 20006;

    const Bytes section = WrittenSection();
    const Bytes block(section.begin() + 4, section.end());
    EXPECT_EQ(Bytes(block.begin() + 710, block.begin() + 714), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(block.begin() + 786, block.begin() + 788), (Bytes{0xFF, 0xFF}));
    // The background path is at 1904 and the lot path 512 bytes later, at 2416; both end with a
    // zero byte in the block, so they can be read in place as C strings.
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[1904]), "/textures/Stone.png");
    EXPECT_STREQ(reinterpret_cast<const char*>(&block[2416]), "/textures/Grass.jpg");
    // In memory the identifiers stay; the paths are kept in the record.
    EXPECT_EQ(Settings().backgroundTextureID, 20005);
    EXPECT_EQ(Settings().lotTextureID, 20006);
    EXPECT_STREQ(Settings().backgroundTexturePath, "/textures/Stone.png");

    // Another document reading the block gets new custom textures for the paths.
    DocumentModel* other = NewDocument();
    // The new document has to be the current one, as the reader installs its record there and adds
    // the textures to that document's list.
    ASSERT_EQ(gCurDocument, other);
    // Taken before the read, because the read uses up identifiers from here on: the background
    // gets the first and the lot the next one.
    const int32_t next = gCurrentPhotoTextureID;
    Feed(section);
    ASSERT_TRUE(DoReadDocState());
    EXPECT_EQ(Settings().backgroundTextureID, next);
    EXPECT_EQ(Settings().lotTextureID, next + 1);
    EXPECT_STREQ(GetCustomTextureIDPath(next), "/textures/Stone.png");
    EXPECT_STREQ(GetCustomTextureIDPath(next + 1), "/textures/Grass.jpg");
}

TEST_F(SettingsBlockTest, CustomTextureWithoutAPathIsWrittenAsMinusOneAndNoPath)
{
    // A path left in the record from earlier. The writer must not store it for an identifier that
    // the document's list does not know, so byte 1904 has to be zero.
    std::strcpy(Settings().backgroundTexturePath, "/old/path.png");
    Settings().backgroundTextureID = 20042;  // not in the document's list
    const Bytes section = WrittenSection();
    const Bytes block(section.begin() + 4, section.end());
    EXPECT_EQ(Bytes(block.begin() + 710, block.begin() + 714), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(block.at(1904), 0);

    Feed(section);
    ASSERT_TRUE(DoReadDocState());
    // An identifier of -1 with an empty path creates nothing: the value stays -1 and the document
    // gets no texture list.
    EXPECT_EQ(Settings().backgroundTextureID, -1);
    EXPECT_EQ(gCurDocument->itsCustomTextureList, nullptr);
}

TEST_F(SettingsBlockTest, NothingIsWrittenWithoutSettings)
{
    DocState* saved = document->itsDocState;
    // The pointer is only detached for the check and goes back right after, so the document keeps
    // its record. The output must be completely empty, without even the length.
    document->itsDocState = nullptr;
    EXPECT_TRUE(WrittenSection().empty());
    document->itsDocState = saved;

    // Settings() goes through this pointer and must not be called until it is set again.
    gCurDocument = nullptr;
    EXPECT_TRUE(WrittenSection().empty());
    gCurDocument = document;
}

// ---- round trips ----

// Read as one run, and value by value: the same record either way.
TEST_F(SettingsBlockTest, EveryFieldComesBackFromTheCurrentBlock)
{
    // Uses the block functions directly, so neither a length nor corrections come in between and
    // the result can be compared with the original as it is.
    DocState original;
    FillEveryField(original);
    BeginStreamWrite();
    ApplePortWritePaddedDocState(&original);
    ASSERT_EQ(gOutDataBuffer.size(), 3698u);
    // A copy, so that both passes of the loop read the same bytes.
    const Bytes block = gOutDataBuffer;

    for (const bool valueByValue : {false, true}) {
        SCOPED_TRACE(valueByValue ? "value by value" : "one run");
        // While it holds a value, reads go value by value; it is destroyed at the end of each
        // pass, so the setting cannot leak into the next one or into another test.
        std::optional<ScopedValueByValueReads> plain;
        if (valueByValue)
            plain.emplace();
        // Starts from the defaults, so a field that the reader skips keeps its default and differs
        // from the filled original.
        DocState read = defaults;
        Feed(block);
        ASSERT_TRUE(ApplePortReadPaddedDocState(&read));
        EXPECT_EQ(gInDataBufferPos, 3698u);
        ExpectSameDocState(read, original);
    }
}

TEST_F(SettingsBlockTest, SectionRoundTripInstallsTheRecordWithItsCorrections)
{
    FillEveryField(Settings());
    DocState expected = Settings();
    // Used only to compare addresses after the read, which installs a different record; it must
    // not be dereferenced then.
    DocState* before = document->itsDocState;

    const Bytes section = WrittenSection();
    Feed(section);
    ASSERT_TRUE(DoReadDocState());
    EXPECT_EQ(gInDataBufferPos, section.size());
    EXPECT_NE(document->itsDocState, before);

    // The expected record goes through the corrections of group E, the group of the 11200 layout,
    // because the section reader applies them before it installs the record.
    HostCorrectReadDocState(&expected, DocStateReadGroup::E);
    ExpectSameDocState(Settings(), expected);
    // The corrections did something to this record.
    EXPECT_EQ(Settings().cutAwayLevel, 0);
    EXPECT_EQ(Settings().curvedWallSegmentLength, 42.0f);
}

// Writes, reads and writes again, then compares the two outputs. Older layouts hold only part of
// the record, so comparing whole records would not work for them, while equal bytes prove that
// each stored field came back.
TEST_F(SettingsBlockTest, EveryLayoutReadsBackWhatItWrote)
{
    DocState original;
    FillEveryField(original);
    for (const LayoutCase& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        BeginStreamWrite();
        layout.writeBlock(&original);
        const Bytes first = gOutDataBuffer;
        ASSERT_EQ(first.size(), layout.blockSize);

        // The defaults stand in for whatever the layout does not hold, which the check of
        // setting330 below depends on: its offset 3696 exists only in the 3698-byte block.
        DocState read = defaults;
        Feed(first);
        ASSERT_TRUE(layout.readBlock(&read));
        EXPECT_EQ(gInDataBufferPos, layout.blockSize);
        BeginStreamWrite();
        layout.writeBlock(&read);
        EXPECT_EQ(gOutDataBuffer, first);
        // What the layout does not hold keeps the record's value.
        EXPECT_TRUE(Same(read.setting330, layout.blockSize > 3696 ? original.setting330 : defaults.setting330));
    }
}

// ---- reading every stored layout ----

TEST_F(SettingsBlockTest, HandBuiltBlocksOfEveryLayoutReadWithTheirCorrections)
{
    const std::vector<Probe> probes = PlainProbes();
    for (const LayoutCase& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        // Starts with zeros, so everything that is not a probe or a correction value is read as
        // zero.
        Bytes block(layout.blockSize, 0);
        for (const Probe& p : probes) {
            if (p.offset + p.fieldSize <= layout.blockSize)
                p.put(block);
        }
        // Its offsets do not overlap those of the probes, so neither set overwrites the other.
        CorrectionFixture::Put(block);
        Bytes input = Section(block);
        input.push_back(0xEE);  // the next section's first byte

        Feed(input);
        DocState* before = document->itsDocState;
        ASSERT_TRUE(DoReadDocStateOfVersion(layout.version));
        // The reader has to stop just before the extra byte: a position one further would mean
        // that it had eaten into the next section.
        EXPECT_EQ(gInDataBufferPos, 4 + layout.blockSize);
        ASSERT_NE(document->itsDocState, before);
        const DocState& s = Settings();

        for (const Probe& p : probes) {
            const bool held = p.offset + p.fieldSize <= layout.blockSize;
            EXPECT_TRUE(p.check(s, defaults, held)) << p.name << (held ? " (stored)" : " (default)");
        }

        using G = DocStateReadGroup;
        const G g = layout.group;
        const auto holds = [&](uint32_t offset, uint32_t size) { return offset + size <= layout.blockSize; };

        // The mask at 1480 is stored from the 1592-byte layout on. Group B is shorter and so takes
        // the default and adds 256 to that; group A leaves the value alone.
        const int32_t storedMask = holds(1480, 4) ? 2 : defaults.detailPlanMask;
        EXPECT_EQ(s.detailPlanMask, g == G::A ? storedMask : (storedMask | 256));

        // The same result is expected from each layout, whether the value was stored or not: a
        // stored cutAwayLevel of 5 becomes 0, and so does a default that was not overwritten.
        EXPECT_EQ(s.cutAwayLevel, 0);
        EXPECT_EQ(s.setting224, 0);
        EXPECT_EQ(s.showFraming, 0);
        EXPECT_EQ(s.setting166, 0);
        EXPECT_EQ(s.setting149, 0);
        EXPECT_EQ(s.curvedWallSegmentLength, 42.0f);

        // Group E keeps the stored 1 and 3. The other groups force 0 and 5, whatever the block
        // holds.
        if (g == G::E) {
            EXPECT_EQ(s.setting152, 1);
            EXPECT_EQ(s.shadowQuality, 3);
        } else {
            EXPECT_EQ(s.setting152, 0);
            EXPECT_EQ(s.shadowQuality, 5);
        }

        // In every group, so that a design saved again reopens the same.
        const float storedStuds = holds(1386, 4) ? 3.0f : defaults.studSpacing;
        // The stored 3 becomes 16. The 794-byte layout ends before offset 1386, so there the
        // default goes through the same rule.
        EXPECT_EQ(s.studSpacing, storedStuds < 6.0f ? 16.0f : storedStuds);
        EXPECT_EQ(s.documentDirty, 0);

        const float stored160 = holds(1390, 4) ? 0.0f : defaults.setting160;
        // Groups A and B set 1 whatever was stored, the others only when the value is zero or
        // less. With the 0 stored here all twelve layouts end at 1.
        const bool sets160 = g == G::A || g == G::B || stored160 <= 0.0f;
        EXPECT_EQ(s.setting160, sets160 ? 1.0f : stored160);

        EXPECT_EQ(s.backgroundTextureID, 1234);
        EXPECT_EQ(s.lotTextureID, 1158);
        const RGBColor white{65535, 65535, 65535};
        // Both colours lie inside even the smallest block, so they are stored in each layout; yet
        // only group E keeps them, and the others set white.
        EXPECT_EQ(s.background3DColor, g == G::E ? (RGBColor{1, 2, 3}) : white);
        EXPECT_EQ(s.lotColor, g == G::E ? (RGBColor{4, 5, 6}) : white);
    }
}

TEST_F(SettingsBlockTest, StoredTexturePathsBecomeCustomTexturesFrom10800)
{
    struct Case {
        int32_t version;
        uint32_t blockSize;
        bool becomesCustom;
    };
    const Case cases[] = {{10750, 1904, false}, {10800, 3478, true}, {11000, 3650, true},
                          {11100, 3662, true},  {11200, 3698, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // A new document for each case, so that a texture list made by an earlier case cannot
        // satisfy or spoil the checks.
        DocumentModel* fresh = NewDocument();
        ASSERT_EQ(gCurDocument, fresh);
        Bytes block(c.blockSize, 0);
        // In the file -1 stands for a custom texture whose path comes later in the block. The
        // background identifier has four bytes, the lot identifier only two.
        Put(block, 710, int32_t{-1});
        Put(block, 786, int16_t{-1});
        // The 1904-byte layout ends where the first path would begin, so there is no room for
        // either path and the identifiers have nothing to refer to.
        if (c.blockSize > 2416) {
            Put(block, 1904, std::string("C:\\Textures\\Wood.jpg"));
            Put(block, 2416, std::string("lot.png"));
        }
        const int32_t next = gCurrentPhotoTextureID;
        Feed(Section(block));
        ASSERT_TRUE(DoReadDocStateOfVersion(c.version));
        if (c.becomesCustom) {
            EXPECT_EQ(Settings().backgroundTextureID, next);
            EXPECT_EQ(Settings().lotTextureID, next + 1);
            // The reader turns backslashes into slashes, and both the record and the texture list
            // get the changed path.
            EXPECT_STREQ(Settings().backgroundTexturePath, "C:/Textures/Wood.jpg");
            EXPECT_STREQ(GetCustomTextureIDPath(next), "C:/Textures/Wood.jpg");
        } else {
            EXPECT_EQ(Settings().backgroundTextureID, -1);
            EXPECT_EQ(Settings().lotTextureID, -1);
            EXPECT_EQ(fresh->itsCustomTextureList, nullptr);
        }
    }
}

TEST_F(SettingsBlockTest, VersionsChooseTheirLayout)
{
    struct Case {
        int32_t version;
        uint32_t blockSize;
    };
    // Some versions share a layout: 10350 and 10351, then 10700, 10701 and 10750, then 10900 and
    // 11000. The size read is what tells them apart.
    const Case cases[] = {{10000, 794},  {10300, 1418}, {10350, 1444}, {10351, 1444}, {10400, 1592},
                          {10410, 1614}, {10450, 1650}, {10500, 1798}, {10700, 1904}, {10701, 1904},
                          {10750, 1904}, {10800, 3478}, {10900, 3650}, {11000, 3650}, {11100, 3662},
                          {11200, 3698}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Zeros for the largest section and eight bytes more, so no layout runs short and the
        // final position shows which one was chosen.
        Feed(Bytes(4 + 3698 + 8, 0));
        ASSERT_TRUE(DoReadDocStateOfVersion(c.version));
        EXPECT_EQ(gInDataBufferPos, 4 + c.blockSize);
        // Back to the start, so that passing over sees the same bytes and has to take the same
        // layout.
        gInDataBufferPos = 0;
        ASSERT_TRUE(DoReadTemplateDocStateOfVersion(c.version));
        EXPECT_EQ(gInDataBufferPos, 4 + c.blockSize);
    }
    // Includes 10600 and 11150, which lie between known versions: they are refused, not rounded to
    // a neighbour, and nothing is taken from the input.
    for (int32_t unknown : {0, 9000, 10600, 11150, 11300}) {
        SCOPED_TRACE(unknown);
        Feed(Bytes(4 + 3698, 0));
        EXPECT_FALSE(DoReadDocStateOfVersion(unknown));
        EXPECT_FALSE(DoReadTemplateDocStateOfVersion(unknown));
        EXPECT_EQ(gInDataBufferPos, 0u);
    }
}

// ---- damaged input ----

TEST_F(SettingsBlockTest, ShortSectionsFailAndLeaveTheSettingsAlone)
{
    // A mark in the record, so that a partial change would be seen and not only an exchange of the
    // whole record.
    Settings().wallHeight = 111.0f;
    DocState* before = document->itsDocState;
    for (const LayoutCase& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        // The cuts take one or two bytes from the end, then the whole block so that only the
        // length is left, and finally everything including the length.
        for (uint32_t cut : {1u, 2u, layout.blockSize, layout.blockSize + 4}) {
            SCOPED_TRACE(cut);
            // Bytes of 0xFF differ from ordinary settings, so a value copied before the failure
            // would show.
            Bytes block(layout.blockSize, 0xFF);
            Bytes section = Section(block);
            section.resize(section.size() - cut);

            Feed(section);
            EXPECT_FALSE(layout.read());
            // A failed read puts the position back to where it began, with no part of the section
            // consumed.
            EXPECT_EQ(gInDataBufferPos, 0u);
            EXPECT_EQ(document->itsDocState, before);
            EXPECT_EQ(Settings().wallHeight, 111.0f);

            EXPECT_FALSE(layout.passOver());
            EXPECT_EQ(gInDataBufferPos, 0u);

            DocState record = defaults;
            // The block reader expects no length, so the first four bytes are dropped. The minimum
            // covers the empty section, where begin() + 4 would lie beyond the end.
            Feed(Bytes(section.begin() + std::min<std::size_t>(4, section.size()), section.end()));
            EXPECT_FALSE(layout.readBlock(&record));
            EXPECT_EQ(gInDataBufferPos, 0u);
            ExpectSameDocState(record, defaults);
        }
    }
}

TEST_F(SettingsBlockTest, PassingOverASectionLeavesTheDocumentAlone)
{
    Bytes block(3698, 0);
    // Content that a real read would act on: a custom texture with its path and another wall
    // height. None of it may reach the document.
    Put(block, 710, int32_t{-1});
    Put(block, 1904, std::string("/textures/Sky.png"));
    Put(block, 246, 1.0f);  // wallHeight
    Bytes input = Section(block);
    input.push_back(0xEE);
    DocState* before = document->itsDocState;
    // The pointer check alone would miss a change made inside the same record, so the values are
    // compared with this copy too.
    const DocState copy = *before;

    Feed(input);
    EXPECT_TRUE(DoReadTemplateDocState());
    EXPECT_EQ(gInDataBufferPos, 4u + 3698u);
    EXPECT_EQ(document->itsDocState, before);
    ExpectSameDocState(*before, copy);
    EXPECT_EQ(document->itsCustomTextureList, nullptr);
}

TEST_F(SettingsBlockTest, WithoutADocumentTheSectionIsReadAndDropped)
{
    gCurDocument = nullptr;
    Feed(Section(Bytes(3698, 0)));
    // The result is false although the input was complete. Unlike with a short section, the
    // position still moves past it, so what follows can be read.
    EXPECT_FALSE(DoReadDocState());
    EXPECT_EQ(gInDataBufferPos, 4u + 3698u);
    gCurDocument = document;
}

TEST_F(SettingsBlockTest, TextFieldsReadAlwaysEndWithATerminator)
{
    // Filled with letters throughout, so no text in the file has a terminator. The reader must
    // give up the last byte of each field for one: 512 bytes leave 511 characters, 128 leave 127
    // and 32 leave 31.
    Bytes block(3698, 'A');
    Feed(Section(block));
    ASSERT_TRUE(DoReadDocState());
    for (const char* text : {Settings().traceImagePath, Settings().backgroundTexturePath,
                             Settings().lotTexturePath, Settings().terrainFilePath}) {
        EXPECT_EQ(std::strlen(text), 511u);
    }
    EXPECT_EQ(std::strlen(Settings().currentLiveViewName), 127u);
    EXPECT_EQ(std::strlen(Settings().textFont.lfFaceName), 31u);
}

TEST_F(SettingsBlockTest, ReadsFromTheClipboardContentToo)
{
    FillEveryField(Settings());
    const DocState original = Settings();
    BeginStreamWrite();
    ApplePortWritePaddedDocState(&original);
    // With gUseScrap set, reads take their bytes from gPrivateScrap at gScrapIndex instead of the
    // input buffer, so all three have to be set before the read.
    gPrivateScrap = gOutDataBuffer;
    gScrapIndex = 0;
    gUseScrap = 1;

    DocState read = defaults;
    EXPECT_TRUE(ApplePortReadPaddedDocState(&read));
    EXPECT_EQ(gScrapIndex, 3698u);
    // Even the smallest layout fails here, because the first read used up all 3698 bytes.
    EXPECT_FALSE(ApplePortReadPaddedDocState2(&read));  // nothing left
    // Has to be cleared, or later reads would still look in the clipboard content.
    gUseScrap = 0;
    ExpectSameDocState(read, original);
}

TEST_F(SettingsBlockTest, StudSpacingAndSetting160AreMendedOnlyWhenOutOfRangeInTheCurrentLayout)
{
    struct Case {
        float stored;
        float expected;
    };
    // The limit for the stud spacing is 6 and belongs to the valid side: 6.0 stays, 5.99 becomes
    // 16. For setting160 any value above zero stays, even 0.001, while 0 and -1 become 1.
    const Case studs[] = {{6.0f, 6.0f}, {5.99f, 16.0f}, {0.0f, 16.0f}, {24.0f, 24.0f}};
    const Case setting160[] = {{2.5f, 2.5f}, {0.001f, 0.001f}, {0.0f, 1.0f}, {-1.0f, 1.0f}};
    // One index serves both arrays, so they need the same number of cases.
    for (std::size_t i = 0; i < std::size(studs); ++i) {
        SCOPED_TRACE(i);
        Bytes block(3698, 0);
        Put(block, 1386, studs[i].stored);
        Put(block, 1390, setting160[i].stored);
        Feed(Section(block));
        ASSERT_TRUE(DoReadDocState());
        EXPECT_EQ(Settings().studSpacing, studs[i].expected);
        EXPECT_EQ(Settings().setting160, setting160[i].expected);
    }
}

// ---- the font record ----

TEST_F(SettingsBlockTest, FontRecordHasItsSixtyByteFormAndChecksWhatIsLeft)
{
    LOGFONT font;
    font.lfHeight = -16;
    font.lfWidth = 1;
    font.lfEscapement = 900;
    font.lfOrientation = -900;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 2;
    font.lfStrikeOut = 3;
    font.lfCharSet = 4;
    font.lfOutPrecision = 5;
    font.lfClipPrecision = 6;
    font.lfQuality = 7;
    font.lfPitchAndFamily = 52;
    std::strcpy(font.lfFaceName, "Arial");
    // "Arial" and its terminator take indexes 0 to 5, so these letters are leftovers that must
    // come out as zeros.
    std::memset(font.lfFaceName + 6, 'z', 10);  // behind the terminator

    BeginStreamWrite();
    // A null font writes nothing, not even an empty 60-byte record.
    ApplePortWriteLOGFONT(nullptr);
    EXPECT_TRUE(gOutDataBuffer.empty());
    ApplePortWriteLOGFONT(&font);
    const Bytes bytes = gOutDataBuffer;
    // Numbers have their lowest byte first and negative ones are in two's complement: -16 is F0 FF
    // FF FF, 900 is 0x0384 and gives 84 03, and -900 gives 7C FC FF FF.
    Bytes expected = {0xF0, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0x84, 0x03, 0, 0, 0x7C, 0xFC, 0xFF, 0xFF,
                      0xBC, 0x02, 0, 0, 1, 2, 3, 4, 5, 6, 7, 52, 'A', 'r', 'i', 'a', 'l'};
    // The list above has 33 bytes, 28 for the numbers and five for the name; the rest of the name
    // field is zeros.
    expected.resize(60, 0);
    EXPECT_EQ(bytes, expected);

    LOGFONT read;
    // One byte short of 60. The read has to fail before it changes anything, so both the position
    // and the font's height stay 0.
    Feed(Bytes(bytes.begin(), bytes.end() - 1));
    EXPECT_FALSE(ApplePortReadLOGFONT(&read));
    EXPECT_EQ(gInDataBufferPos, 0u);
    EXPECT_EQ(read.lfHeight, 0);
    EXPECT_FALSE(ApplePortReadLOGFONT(nullptr));

    // Taken from the input as one run, and value by value: the same record,
    // its face name ending with a terminator even where the field is full.
    std::memset(font.lfFaceName + 6, 0, 10);
    // The numbers end at byte 28. From there all 32 bytes of the name become letters, so the file
    // holds no terminator and the reader has to put one in the last place, which leaves 31.
    Bytes fullName = bytes;
    std::fill(fullName.begin() + 28, fullName.end(), 'F');
    for (const bool valueByValue : {false, true}) {
        SCOPED_TRACE(valueByValue ? "value by value" : "one run");
        std::optional<ScopedValueByValueReads> plain;
        if (valueByValue)
            plain.emplace();
        Feed(bytes);
        ASSERT_TRUE(ApplePortReadLOGFONT(&read));
        EXPECT_EQ(gInDataBufferPos, 60u);
        // Compares all 32 bytes of the name, which is why the letters behind the terminator in
        // font were cleared first.
        EXPECT_TRUE(Same(read, font));
        Feed(fullName);
        ASSERT_TRUE(ApplePortReadLOGFONT(&read));
        EXPECT_EQ(std::string(read.lfFaceName), std::string(31, 'F'));
    }
}

}  // namespace
