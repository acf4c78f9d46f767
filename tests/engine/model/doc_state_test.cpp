/*
 * Checks the defaults and flag arithmetic of the per-document settings record, both standalone and
 * inside a new document. Standalone records come from CreateDocState and are released through
 * DisposeDocState; the others are reached through the document that NewDocument makes current.
 * Globals such as the unit choice are read while a record is built, so the tests set them before
 * the creating call. The plan mask and dimension tests preload words with known bits to show what
 * a call keeps and what it clears.
 */
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "tests/support/engine_fixture.h"

#include <cstring>
#include <memory>

namespace {

// Lets a unique_ptr hand its record to DisposeDocState instead of delete, so a test that stops
// early at a failed ASSERT still releases it.
struct DocStateDeleter {
    void operator()(DocState* record) const { DisposeDocState(record); }
};
using DocStatePtr = std::unique_ptr<DocState, DocStateDeleter>;

class DocStateTest : public EngineTest {};

TEST_F(DocStateTest, NewImperialDocumentDefaults)
{
    DocumentModel* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    const DocState& s = *doc->itsDocState;

    EXPECT_EQ(s.unitSystem, 3);
    EXPECT_EQ(s.gridSpacing.floatH, 12.0f);
    EXPECT_EQ(s.gridSpacing.floatV, 12.0f);
    EXPECT_EQ(s.wallHeight, 96.0f);
    EXPECT_EQ(s.studSpacing, 16.0f);
    // 786440 is 524288 + 262144 + 8. In the tables further down, 8 is the arrow bit of command
    // 5089 and 262144 the readout bit of 5064.
    EXPECT_EQ(s.dimensionFlags, 786440);
    // Computed from other defaults.
    EXPECT_EQ(s.viewPoint.floatH, 0.0f);
    EXPECT_EQ(s.viewPoint.floatV, 2275.0f);
    EXPECT_EQ(s.wallHeight2, 120.0f);
    EXPECT_EQ(s.wallHeight3, 168.0f);
    // With the start-up toolset options no plan mask changes.
    EXPECT_EQ(s.hvacPlanMask, 290);
    EXPECT_EQ(s.detailPlanMask, 386);
    for (const Layer* layer = doc->itsLayers; layer; layer = layer->next)
        EXPECT_EQ(layer->height, 96.0f);
}

TEST_F(DocStateTest, RecordCounterTextAndFontDefaults)
{
    DocStatePtr s(CreateDocState());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nextObjectID, 1u);
    EXPECT_EQ(s->nextPointID, 1u);
    EXPECT_EQ(s->sunShadowQuality, -1);
    // 0.027778 is 1/36 rounded to six places. The comparison is exact, so a default computed as
    // 1.0f / 36 would fail here.
    EXPECT_EQ(s->inverseDrawingScale, 0.027778f);
    EXPECT_EQ(s->textFont.lfHeight, -16);
    EXPECT_EQ(s->textFont.lfItalic, 1);
    EXPECT_EQ(s->textFont.lfPitchAndFamily, 52);
    EXPECT_EQ(s->textFont.lfWeight, 0);
    EXPECT_STREQ(s->textFont.lfFaceName, "Arial");
    EXPECT_STREQ(s->traceImagePath, "");
    EXPECT_STREQ(s->terrainFilePath, "");
    // Swatches are 8-bit components packed red first; the last category ends in black.
    for (int32_t colour : s->customColorTable)
        EXPECT_EQ(colour & ~0xFFFFFF, 0);
    EXPECT_EQ(s->customColorTable[60], 0xFFFFFF);
    EXPECT_EQ(s->customColorTable[71], 0);
}

TEST_F(DocStateTest, NewRecordTakesTheApplicationsUnitAndReadoutChoices)
{
    ScopedGlobal<int16_t> imperial(gImperialReadoutFormat, 36);
    ScopedGlobal<int16_t> metric(gMetricReadoutFormat, 4);
    ScopedGlobal<int16_t> angle(gAngleReadoutFormat, 3);
    DocStatePtr s(CreateDocState());
    EXPECT_EQ(s->unitSystem, 3);
    EXPECT_EQ(s->imperialReadoutFormat, 36);
    EXPECT_EQ(s->metricReadoutFormat, 4);
    EXPECT_EQ(s->angleReadoutFormat, 3);

    // The first record already exists, so this choice can only show in one created after this
    // point.
    ScopedGlobal<bool> units(gDefaultToImperial, false);
    DocStatePtr metricRecord(CreateDocState());
    EXPECT_EQ(metricRecord->unitSystem, 4);
}

TEST_F(DocStateTest, SelectionSummariesStartClearedFromTheDefaults)
{
    DocStatePtr s(CreateDocState());
    const SelectionState& state = s->selectionState;
    EXPECT_EQ(state.ssStateFresh, 1);
    for (uint8_t flag : {state.ssFillPattern, state.ssFillColor, state.ssPenWidth, state.ssPenColor,
                         state.ssPenStyle, state.ssArrowPosition, state.ssArrowHead,
                         state.ssTextFrame, state.ssTolerance, state.ssTextAlign})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(state.ssFillRGBColor, s->clearViewColor);
    EXPECT_EQ(state.ssPenRGBColor, s->penColor);
    EXPECT_EQ(state.ssPenWidthValue, 1);
    EXPECT_EQ(state.ssPenStyleType, 6);
    // These types agree with the default flag word 786440: 5089 corresponds to its bit 8, and 5053
    // sets no tolerance bit, matching the absence of 512, 1024 and 2048.
    EXPECT_EQ(state.ssArrowHeadType, 5089);
    EXPECT_EQ(state.ssToleranceType, 5053);
    EXPECT_EQ(state.ssArrowPosID, 0);
    EXPECT_EQ(state.ssTextFrameID, 0);

    EXPECT_EQ(s->elevationSelectionState.ssStateFresh, 1);
    EXPECT_EQ(s->elevationSelectionState.ssBaseElevation, 1);
    EXPECT_EQ(s->elevationSelectionState.ssBaseElevationValue, 0.0f);
}

TEST_F(DocStateTest, InitializeRewritesEveryFieldOfAUsedRecord)
{
    DocStatePtr s(CreateDocState());
    // Fills the whole buffer and leaves no terminator, so the later comparison with "" holds only
    // if initialization writes the first byte itself.
    std::memset(s->traceImagePath, 'x', sizeof s->traceImagePath);
    s->showGrid = 1;
    s->penColor = {1, 2, 3};
    s->documentDirty = 1;
    s->wallHeight = 200.0f;
    s->dimensionFlags = -1;
    s->customColorTable[5] = 77;

    InitializeDocState(s.get());
    EXPECT_STREQ(s->traceImagePath, "");
    EXPECT_EQ(s->showGrid, 0);
    EXPECT_EQ(s->penColor, (RGBColor{0, 0, 0}));
    EXPECT_EQ(s->documentDirty, 0);
    // wallHeight was 200 before the call, so 120 shows that the leftover value does not reach the
    // derived height.
    EXPECT_EQ(s->wallHeight2, 120.0f);
    EXPECT_EQ(s->dimensionFlags, 786440);
    EXPECT_NE(s->customColorTable[5], 77);

    InitializeDocState(nullptr);  // ignored
}

TEST_F(DocStateTest, CreateAppliesTheInstalledInitializer)
{
    // The replacement calls HostInitializeDocState, since InitializeDocState would lead back to
    // the replacement itself. The host defaults must come first, or they would overwrite the
    // changed texture ID.
    ScopedReplacement<void(DocState*)> tool(InitializeDocState, [](DocState* record) {
        HostInitializeDocState(record);
        record->lotTextureID = 0;
    });
    DocStatePtr s(CreateDocState());
    EXPECT_EQ(s->lotTextureID, 0);
    EXPECT_EQ(s->backgroundTextureID, 1550);
}

TEST_F(DocStateTest, NewMetricDocument)
{
    ScopedGlobal<bool> units(gDefaultToImperial, false);
    DocumentModel* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    const DocState& s = *doc->itsDocState;

    EXPECT_EQ(s.unitSystem, 4);
    // Converted sizes are centimetres divided by 2.54: 50 / 2.54 = 19.685 here, 240 / 2.54 =
    // 94.4882 for the walls and 300 / 2.54 = 118.1102 for wallHeight2. The tolerance absorbs the
    // rounding of the expected values.
    EXPECT_NEAR(s.gridSpacing.floatH, 19.685, 1e-4);
    EXPECT_NEAR(s.gridSpacing.floatV, 19.685, 1e-4);
    EXPECT_NEAR(s.snapSpacing.floatH, 1.9685, 1e-4);
    EXPECT_NEAR(s.wallHeight, 94.4882, 1e-4);
    EXPECT_NEAR(s.doorHeight, 79.331, 1e-3);
    EXPECT_NEAR(s.windowHeight, 53.15, 1e-3);
    EXPECT_NEAR(s.studSpacing, 15.748, 1e-3);
    EXPECT_NEAR(s.roofSoffitDepth, 19.685, 1e-4);
    EXPECT_NEAR(s.wallHeight2, 118.11024, 1e-4);
    EXPECT_NEAR(s.wallHeight3, 169.29134, 1e-4);
    // Two sizes are stored as written rather than converted from centimetres.
    EXPECT_EQ(s.interiorWallThickness, 3.937f);
    EXPECT_EQ(s.flyAltitude, 1999.999f);
    EXPECT_EQ(s.roofPitch, 9.6f);
    EXPECT_EQ(s.setting078, 11);
    // Not part of the metric set.
    EXPECT_EQ(s.terrainGridSpacing, 72.0f);
    EXPECT_EQ(s.roofPitch2, 7.0f);

    // Counting the layers matters because the loop alone would also pass on an empty list.
    int layers = 0;
    for (const Layer* layer = doc->itsLayers; layer; layer = layer->next, ++layers)
        EXPECT_NEAR(layer->height, 94.4882, 1e-4);
    EXPECT_EQ(layers, 3);

    // These are globals, not record fields: the metric set also changes application-wide sizes,
    // such as 120 / 2.54 = 47.2441 for the accessory width.
    EXPECT_NEAR(gdsAccessoryWidth, 47.2441, 1e-4);
    EXPECT_NEAR(gdsAccessoryHeight, 64.9606, 1e-4);
    EXPECT_NEAR(gdsAccessoryElevation, 82.6772, 1e-4);
    EXPECT_NEAR(gdsAccessoryWallOffset, 1.9685, 1e-4);
    EXPECT_NEAR(gFlooringThickness, 11.811, 1e-3);
    EXPECT_NEAR(gCeilingThickness, 11.811, 1e-3);
    EXPECT_NEAR(gSoffitThickness, 3.14961, 1e-5);
    EXPECT_NEAR(gSoffitExtension, 17.7165, 1e-4);
}

TEST_F(DocStateTest, MetricDefaultsNeedARecordAndACurrentDocument)
{
    DocStatePtr s(CreateDocState());
    SetDocStateMetricDefaults(s.get());  // no current document
    EXPECT_EQ(s->gridSpacing.floatH, 12.0f);
    EXPECT_EQ(gdsAccessoryWidth, 46.0f);

    NewDocument();
    // A null record stops the whole call: the globals and the layers keep their imperial values
    // even though a document is current.
    SetDocStateMetricDefaults(nullptr);
    EXPECT_EQ(gdsAccessoryWidth, 46.0f);
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        EXPECT_EQ(layer->height, 96.0f);

    // Any record will do once a document is current.
    SetDocStateMetricDefaults(s.get());
    EXPECT_NEAR(s->gridSpacing.floatH, 19.685, 1e-4);
}

TEST_F(DocStateTest, VisiblePlansFromToolsetOptions)
{
    InitializeVisiblePlansFromToolsetOptions();  // no current document: nothing to do

    DocumentModel* doc = NewDocument();
    DocState& s = *doc->itsDocState;
    const int32_t visible = s.visiblePlans;
    int32_t* masks[] = {&s.foundationPlanMask, &s.floorPlanMask,     &s.electricalPlanMask,
                        &s.plumbingPlanMask,   &s.roofingPlanMask,   &s.hvacPlanMask,
                        &s.deckPlanMask,       &s.landscapePlanMask, &s.detailPlanMask};
    // A starting value of 1 tells adding bits from overwriting. With no toolset option set, the
    // masks gain 224, which is 128 + 64 + 32, and become 225.
    for (int32_t* mask : masks)
        *mask = 1;

    gToolsetOptions = 6911;
    InitializeVisiblePlansFromToolsetOptions();
    for (int32_t* mask : masks)
        EXPECT_EQ(*mask, 1);

    ScopedGlobal<int32_t> options(gToolsetOptions, 0);
    InitializeVisiblePlansFromToolsetOptions();
    for (int32_t* mask : masks)
        EXPECT_EQ(*mask, 1 | 224);
    EXPECT_EQ(s.visiblePlans, visible);

    // 6911 contains the bit 512, so this gives 6399. Starting from zero, the deck mask then gains
    // just 128 of the 224.
    gToolsetOptions = 6911 & ~512;  // only Landscape missing from the toolset
    for (int32_t* mask : masks)
        *mask = 0;
    InitializeVisiblePlansFromToolsetOptions();
    EXPECT_EQ(s.deckPlanMask, 128);
}

struct FlagCase {
    int command;
    int32_t bits;
};

TEST_F(DocStateTest, ArrowFlagsKeepTheOtherBits)
{
    DocStatePtr s(CreateDocState());
    // Within the range the bit is 1 shifted left by command - 5086, so 5089 gives 1 << 3 = 8. 5085
    // and 5093 lie just outside and give no bit.
    const FlagCase cases[] = {{5086, 1},  {5087, 2},  {5088, 4}, {5089, 8},
                              {5090, 16}, {5091, 32}, {5092, 64}, {5085, 0},
                              {5093, 0},  {5000, 0}};
    for (const FlagCase& c : cases) {
        // Starting from all ones shows both effects at once: the group's old bits must be cleared
        // before the new one is set, and bits outside the group must survive.
        s->dimensionFlags = -1;
        s->dimensionArrowStyle = static_cast<int16_t>(c.command);
        // The return value is the plain difference and is not clamped: 5085 returns -1 and 5000
        // returns -86, though neither sets a bit.
        EXPECT_EQ(SetDocStateDimensionArrowFlags(s.get()), c.command - 5086) << c.command;
        EXPECT_EQ(s->dimensionFlags, ~kDimensionArrowBits | c.bits) << c.command;
    }
    EXPECT_EQ(SetDocStateDimensionArrowFlags(nullptr), 0);
}

TEST_F(DocStateTest, ToleranceAndReadoutFlags)
{
    DocStatePtr s(CreateDocState());
    const FlagCase tolerances[] = {{5053, 0}, {5054, 512}, {5055, 1024}, {5056, 2048}, {5057, 0}};
    for (const FlagCase& c : tolerances) {
        s->dimensionFlags = -1;
        s->dimensionToleranceStyle = static_cast<int16_t>(c.command);
        SetDocStateDimensionToleranceFlags(s.get());
        EXPECT_EQ(s->dimensionFlags, ~kDimensionToleranceBits | c.bits) << c.command;
    }
    // 5058 to 5064 take bits 12 to 18; for instance, 5060 gives 1 << 14 = 16384. 5057 sets nothing
    // here, just as in the tolerance table.
    const FlagCase readouts[] = {{5057, 0},     {5058, 4096},   {5059, 8192},
                                 {5060, 16384}, {5061, 32768},  {5062, 65536},
                                 {5063, 131072}, {5064, 262144}, {5065, 0}};
    for (const FlagCase& c : readouts) {
        s->dimensionFlags = -1;
        s->dimensionReadoutStyle = static_cast<int16_t>(c.command);
        SetDocStateDimensionReadoutFlags(s.get());
        EXPECT_EQ(s->dimensionFlags, ~kDimensionReadoutBits | c.bits) << c.command;
    }
    SetDocStateDimensionToleranceFlags(nullptr);
    SetDocStateDimensionReadoutFlags(nullptr);
}

TEST_F(DocStateTest, DimensionObjectFlagWord)
{
    unsigned char data[6] = {};
    Objex dimension{};
    dimension.type = kDimensionObj;
    // The word at an odd address: type data promises no alignment.
    dimension.typeData = data + 1;
    // memcpy is needed because reading an int32_t through a misaligned pointer is undefined
    // behaviour.
    auto word = [&] {
        int32_t value;
        std::memcpy(&value, data + 1, sizeof value);
        return value;
    };
    auto setWord = [&](int32_t value) { std::memcpy(data + 1, &value, sizeof value); };

    setWord(-1);
    DimensionArrowFlag(&dimension, 5090);
    EXPECT_EQ(word(), ~kDimensionArrowBits | 16);
    DimensionArrowFlag(&dimension, 5200);
    EXPECT_EQ(word(), ~kDimensionArrowBits);

    setWord(-1);
    DimensionToleranceFlag(&dimension, 5055);  // needs a current document
    EXPECT_EQ(word(), -1);
    NewDocument();
    DimensionToleranceFlag(&dimension, 5055);
    EXPECT_EQ(word(), ~kDimensionToleranceBits | 1024);
    DimensionToleranceFlag(&dimension, 5053);
    EXPECT_EQ(word(), ~kDimensionToleranceBits);

    // Missing type data and a null object must both be ignored. The calls have no result to check,
    // so returning normally is the test.
    dimension.typeData = nullptr;
    DimensionArrowFlag(&dimension, 5086);
    DimensionToleranceFlag(&dimension, 5054);
    DimensionArrowFlag(nullptr, 5086);
    DimensionToleranceFlag(nullptr, 5054);
}

}  // namespace
