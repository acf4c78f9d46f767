// The component tool's start-up below the shell, in one process: the preview
// wall file made by our writer and read back whole or not at all, the
// workspace by build and units, the settings the tool forces, and the fit of
// the preview wall on an empty design.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/readouts.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tests/engine/openings3d/openings_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/fenstra/replacements.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/preview_wall_file.h"
#include "tools/portano/replacements.h"
#include "tools/portano/start_up.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Makes a preview wall file in memory, reads it back and checks what the start-up steps then do to
// the workspace, the settings and the wall. A read leaves its result in the globals
// gPreviewWallObject and gWallLayer, and InitializeBoundarySize leaves the workspace in
// gCasingSize; UpdateCasingRelated fits the one to the other. A test of the fit therefore chooses
// the build and units, reads the wall, sizes the workspace and fits last. TearDown disposes of the
// wall and puts the slots and the build back before the base fixture goes, since they would carry
// over into the next test.
class StartUpTest : public CarvingTest {
protected:
    void SetUp() override
    {
        CarvingTest::SetUp();
        InstallPortanoReplacements();
        wallFile = MakePreviewWallFile();
        // The tests below write to bytes 4 and 5 and cut bytes off the end, so an empty or tiny
        // file must stop them here.
        ASSERT_GT(wallFile.size(), 100u);
    }
    void TearDown() override
    {
        DisposePreviewWall();
        RestoreComponentToolSlots();
        SetComponentToolBuild(kPortanoBuild);
        CarvingTest::TearDown();
    }
    // The window is the wall's first child. With no wall this gives null, so a test can report it
    // instead of crashing.
    Objex* Window() const { return gPreviewWallObject ? gPreviewWallObject->firstChild : nullptr; }
    AttachmentRecord* WindowRecord() const
    {
        return Window() ? static_cast<AttachmentRecord*>(Window()->typeData) : nullptr;
    }

    std::vector<uint8_t> wallFile;
};

TEST_F(StartUpTest, TheWallFileGivesOneWallWithItsWindowOnALayerOutsideTheDesign)
{
    // A marker value: the file starts with an owner document's number too, and reading it must not
    // replace the host's.
    gAuxletOwnerDocumentID = 4242;
    DocState* const hostSettings = doc->itsDocState;
    const float gridBefore = hostSettings->gridSpacing.floatH;
    ASSERT_EQ(TempWallDataRead(wallFile), 1);
    ASSERT_NE(gPreviewWallObject, nullptr);
    EXPECT_EQ(gPreviewWallObject->type, kWallObj);
    ASSERT_NE(gWallLayer, nullptr);
    EXPECT_STREQ(gWallLayer->name, "WallLayer");
    EXPECT_TRUE(gWallLayer->visible);
    EXPECT_EQ(gWallLayer->firstObject, gPreviewWallObject);
    // Were the wall's layer linked into this list, the preview wall would become part of the
    // host's design.
    for (const Layer* layer = doc->itsLayers; layer; layer = layer->next)
        EXPECT_NE(layer, gWallLayer);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->type, kWindowObj);
    // The file's header and settings change nothing of the host's design.
    EXPECT_EQ(gAuxletOwnerDocumentID, 4242);
    EXPECT_EQ(doc->itsDocState, hostSettings);
    EXPECT_EQ(hostSettings->gridSpacing.floatH, gridBefore);
    // Read from a file on disk the same way.
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / ("WallObject_" + std::to_string(getpid()) + ".dat");
    {
        // The inner block closes the stream, so the bytes are on disk before the read below opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(wallFile.data()), static_cast<std::streamsize>(wallFile.size()));
    }
    EXPECT_EQ(TempWallFileRead(path.c_str()), 1);
    EXPECT_NE(gPreviewWallObject, nullptr);
    // Tried while a wall is loaded: a failed read drops the earlier wall as well, so a result of 0
    // leaves no stale one behind.
    EXPECT_EQ(TempWallFileRead((path.string() + ".missing").c_str()), 0);
    EXPECT_EQ(gPreviewWallObject, nullptr);
    std::filesystem::remove(path);
}

TEST_F(StartUpTest, BadWallFilesGiveNoPreviewWallAndReadNothingPastTheEnd)
{
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The owner's number takes bytes 0 to 3. 4000 is 0x0FA0, so byte 4 becomes 0xA0 and byte 5
    // becomes 0x0F.
    std::vector<uint8_t> version4000 = wallFile;
    // The version after the owner document's long, little-endian.
    version4000[4] = 4000 & 0xFF;
    version4000[5] = 4000 >> 8;
    cases.push_back({"version 4000", version4000});
    // Reading ends after the wall: only the closing 500 may be missing.
    for (size_t n = 0; n + 2 < wallFile.size(); ++n)
        cases.push_back({"cut at " + std::to_string(n), std::vector<uint8_t>(wallFile.begin(), wallFile.begin() + n)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ASSERT, so the first bad cut ends the test instead of repeating the report for the
        // remaining lengths.
        ASSERT_EQ(TempWallDataRead(c.bytes), 0);
        EXPECT_EQ(gPreviewWallObject, nullptr);
        EXPECT_EQ(gWallLayer, nullptr);
        // A refused file must also leave the input buffer empty.
        EXPECT_TRUE(gInDataBuffer.empty());
        // The start goes on: the fit without a wall does nothing.
        UpdateCasingRelated(false);
    }
    EXPECT_EQ(TempWallDataRead(std::vector<uint8_t>(wallFile.begin(), wallFile.end() - 2)), 1);
    EXPECT_EQ(TempWallDataRead(wallFile), 1);
}

TEST_F(StartUpTest, TheWorkspaceByBuildAndUnits)
{
    struct Case {
        const char* what;
        const ComponentToolBuild* build;
        int16_t unitSystem;
        int16_t metricReadout;
        float spacing;
        // In the order top, left, bottom, right: {-80, -30, 80, 30} is a door workspace 60 wide
        // and 160 high.
        FloatRect boundary;
        bool extentsFollow;
    };
    const FloatRect hostExtents{-500.0f, -400.0f, 500.0f, 400.0f};
    // With unit system 4 the readout value picks the unit: 4 is millimetres, 2 centimetres, 1
    // metres. Each has its own factor, so 25 mm gives 25 * 0.03937 = 0.98425 and 2.5 cm gives 2.5
    // / 2.54 = 0.984252, which the tolerance of 0.001 covers. The imperial rows carry readout 4 as
    // well, to show that it does not count there.
    const Case cases[] = {
        {"Portano imperial", &kPortanoBuild, kUnitSystemImperial, 4, 1.0f, {-80, -30, 80, 30}, true},
        {"Fenstra imperial", &kFenstraBuild, kUnitSystemImperial, 4, 1.0f, {-48, -36, 48, 36}, true},
        {"Portano millimetres", &kPortanoBuild, 4, 4, 25.0f * 0.03937f,
         {-2050 * 0.03937f, -830 * 0.03937f, 2050 * 0.03937f, 830 * 0.03937f}, false},
        {"Fenstra centimetres", &kFenstraBuild, 4, 2, 2.5f / 2.54f, {-135 / 2.54f, -90 / 2.54f, 135 / 2.54f, 90 / 2.54f},
         false},
        {"Portano metres", &kPortanoBuild, 4, 1, 0.025f / 0.0254f,
         {-2.05f / 0.0254f, -0.83f / 0.0254f, 2.05f / 0.0254f, 0.83f / 0.0254f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetComponentToolBuild(*c.build);
        settings->unitSystem = c.unitSystem;
        settings->metricReadoutFormat = c.metricReadout;
        // Set again for each case, because the imperial ones overwrite it with the boundary and
        // the metric ones must find the host's extents untouched.
        settings->lotBounds = hostExtents;
        InitializeBoundarySize();
        // Grid, snap and setting015 share one spacing, both ways.
        for (const float spacing : {settings->gridSpacing.floatH, settings->gridSpacing.floatV,
                                    settings->snapSpacing.floatH, settings->snapSpacing.floatV, settings->setting015})
            EXPECT_NEAR(spacing, c.spacing, 1e-3f);
        EXPECT_NEAR(gCasingSize.floatTop, c.boundary.floatTop, 1e-3f);
        EXPECT_NEAR(gCasingSize.floatLeft, c.boundary.floatLeft, 1e-3f);
        EXPECT_NEAR(gCasingSize.floatBottom, c.boundary.floatBottom, 1e-3f);
        EXPECT_NEAR(gCasingSize.floatRight, c.boundary.floatRight, 1e-3f);
        const FloatRect expected = c.extentsFollow ? c.boundary : hostExtents;
        EXPECT_EQ(settings->lotBounds.floatRight, expected.floatRight);
        EXPECT_EQ(settings->lotBounds.floatTop, expected.floatTop);
    }
    // The door's millimetre workspace as the readout shows it.
    SetComponentToolBuild(kPortanoBuild);
    settings->unitSystem = 4;
    settings->metricReadoutFormat = 4;
    InitializeBoundarySize();
    // 830 * 0.03937 = 32.6771 to the right, and 2050 * 0.03937 = 80.7085 to the bottom.
    EXPECT_NEAR(gCasingSize.floatRight, 32.6771f, 1e-4f);
    EXPECT_NEAR(gCasingSize.floatBottom, 80.7085f, 1e-4f);
    // No unit bit: nothing changes.
    gCasingSize = {};
    settings->gridSpacing = {7.0f, 7.0f};
    settings->metricReadoutFormat = 0;
    InitializeBoundarySize();
    EXPECT_EQ(settings->gridSpacing.floatH, 7.0f);
    EXPECT_EQ(gCasingSize.floatRight, 0.0f);
}

TEST_F(StartUpTest, TheToolsSettingsOnTheHostsDesign)
{
    // These start away from the values expected below; otherwise the zeros would prove nothing.
    settings->backgroundTextureID = 12;
    settings->sunEnabled = 1;
    settings->showGrid = 1;
    ApplyComponentToolSettings(settings, false, 1);
    EXPECT_EQ(settings->currentPlan, 256);
    EXPECT_EQ(settings->visiblePlans, 256);
    EXPECT_EQ(settings->detailPlanMask, 256);
    EXPECT_EQ(settings->background3DColor.red, 0x9D9D);
    EXPECT_EQ(settings->background3DColor.green, 0xACAC);
    EXPECT_EQ(settings->background3DColor.blue, 0xC1C1);
    EXPECT_EQ(settings->detailPlanColor.green, 0x4040);
    EXPECT_EQ(settings->backgroundTextureID, 0);
    EXPECT_EQ(settings->sunEnabled, 0);
    EXPECT_EQ(settings->shadowQuality, 5);
    EXPECT_EQ(settings->textFont.lfHeight, -3);
    EXPECT_EQ(settings->lightIntensity, 30000.0f);
    EXPECT_EQ(settings->shadingContrast, 1.5f);
    // "ShowGridKey" off gives no grid whatever the host's design said.
    EXPECT_EQ(settings->showGrid, 0);
    EXPECT_EQ(settings->gridStyle, 1);
}

TEST_F(StartUpTest, AnEmptyDesignGetsTheWorkspacesPreviewWall)
{
    struct Case {
        const ComponentToolBuild* build;
        float end, height, base, width, openingHeight;
    };
    // The wall ends 96 beyond half the opening: 60 / 2 + 96 = 126 for the door and 72 / 2 + 96 =
    // 132 for the window. The opening is the build's whole imperial boundary, so the door's is 30
    // + 30 wide and 80 + 80 high.
    const Case cases[] = {
        {&kPortanoBuild, 126.0f, 104.0f, 0.0f, 60.0f, 160.0f},
        {&kFenstraBuild, 132.0f, 96.0f, -24.0f, 72.0f, 96.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build->name);
        SetComponentToolBuild(*c.build);
        // Read anew for each build, so nothing of the previous fit is left in the wall.
        ASSERT_EQ(TempWallDataRead(wallFile), 1);
        // This empties the host's design but not the preview wall, which stands on a layer outside
        // it.
        DeleteAllDesignObjects();
        settings->unitSystem = kUnitSystemImperial;
        InitializeBoundarySize();
        UpdateCasingRelated(false);
        const Poinz* first = gPreviewWallObject->firstPoint;
        const Poinz* second = first->next;
        EXPECT_EQ(first->position.x, c.end);
        EXPECT_EQ(second->position.x, -c.end);
        for (const Poinz* p : {first, second}) {
            EXPECT_EQ(p->position.z, 0.0f);
            EXPECT_EQ(p->startHeight, c.height);
            EXPECT_EQ(p->segmentBaseElevation, c.base);
        }
        ASSERT_NE(WindowRecord(), nullptr);
        EXPECT_EQ(WindowRecord()->style, kCustomWindowStyle);
        // The door's wall runs from 126 to -126, 252 long. Both distances are 126, so they are
        // measured to the window's middle.
        EXPECT_EQ(WindowRecord()->startDistance, c.end);
        EXPECT_EQ(WindowRecord()->endDistance, c.end);
        EXPECT_EQ(WindowRecord()->width, c.width);
        EXPECT_EQ(WindowRecord()->height, c.openingHeight);
        EXPECT_EQ(settings->walkEyeHeight, c.openingHeight * 0.5f);
        // The fit also records the boundary it worked from, which the next rescale takes as its
        // start.
        EXPECT_EQ(gPreviousCasingSize.floatRight, gCasingSize.floatRight);
    }
}

}  // namespace
