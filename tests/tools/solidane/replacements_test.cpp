/*
 * Checks that the engine's replaceable slots take the tool's functions and go back to the host's.
 * A test either swaps one slot for the length of a scope with ScopedReplacement, or calls
 * InstallSolidaneReplacements, looks at what the slots hold or calls through them, and ends with
 * RestoreSolidaneSlots. The slots are globals shared by the tests of one program, so a test that
 * installs them must also restore them. The surface material test needs no slot and calls the
 * tool's and the host's functions directly.
 */
#include "tools/solidane/replacements.h"

#include "tools/common/shared_versions.h"
#include "tools/solidane/base_template.h"
#include "tests/tools/solidane/restore_slots.h"

#include "engine/plan/dimension_objects.h"

#include "engine/model/replaceable.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_text.h"
#include "engine/model/planar_polygons.h"
#include "engine/openings3d/slots.h"

#include <cstdlib>
#include "tests/engine/fileformats/settings_block_fixture.h"

namespace {

// Reads the same block twice, first with the tool's correction in the slot and then with the
// host's, so a value that differs between the two reads comes from the slot and not from the
// block.
TEST_F(SettingsBlockTest, TheModelTemplateToolSwitchesOffItsViews)
{
    const Bytes block = ToolCorrectionsBlock();
    {
        // The replacement lasts only to the end of this inner block, which is why the first read
        // has a scope of its own.
        ScopedReplacement<void(DocState*, DocStateReadGroup)> model(CorrectReadDocState, &SolidaneCorrectReadDocState);
        Feed(Section(block));
        ASSERT_TRUE(DoReadDocState40());
        const DocState& s = Settings();
        EXPECT_EQ(s.detailPlanMask, 258);
        EXPECT_EQ(s.traceImageVisible, 0);
        EXPECT_EQ(s.showDimensions, 0);
        EXPECT_EQ(s.showCallouts, 0);
        EXPECT_EQ(s.lightIntensity, 0.0f);
        EXPECT_EQ(s.setting189, 0);
        EXPECT_EQ(s.setting190, 0);
        EXPECT_EQ(s.setting193, 0);
        EXPECT_EQ(s.background3DStyle, 7);
        EXPECT_EQ(s.renderStyle, 5);
        EXPECT_EQ(s.shadowQuality, 5);  // and the host's corrections
    }
    // The slot is back on the host's function here. The trace image now reads 1 where the tool
    // gave 0, while the detail plan mask is 258 both times, so the tool leaves the mask alone.
    Feed(Section(block));
    ASSERT_TRUE(DoReadDocState40());
    EXPECT_EQ(Settings().detailPlanMask, 258);
    EXPECT_EQ(Settings().traceImageVisible, 1);
}

TEST(SolidaneReplacements, InstallFillsTheSlot)
{
    InstallSolidaneReplacements();
    EXPECT_EQ(CorrectReadDocState.Current(), &SolidaneCorrectReadDocState);
    // The tool's overlay knows no fill colours: it strokes or fills, no more.
    QDVDynamicDrawEngine overlay;
    overlay.setDrawMethodForPath(2, 0);
    EXPECT_EQ(overlay.drawMethodForPath(0), 0);
    // Its templates are drawn far larger than a screen, and its text boxes
    // are not grown at the bottom.
    EXPECT_EQ(RoundDimensionCoordinate(40000.4f), 40000);
    EXPECT_EQ(StandardTextBottomGrowth(), 0);
    // Final-quality surfaces keep only the template textures.
    EXPECT_EQ(FinalTextureID(221), 0);
    // Templates are printed without a background.
    EXPECT_EQ(RenderGLBackground.Current(), &NoBackground);
    EXPECT_EQ(RTRenderGLBackground.Current(), &NoRealTimeBackground);
    // The model stands on no ground, and the base template draws every
    // object of its floor.
    for (auto* slot : {&RenderGLLot, &RenderGLLotBase, &RTRenderGLLot})
        EXPECT_EQ(slot->Current(), &NoGround);
    EXPECT_EQ(DrawLayer.Current(), &SolidaneDrawLayer);
    EXPECT_EQ(SetFrameClearColor.Current(), &ClearToBackdrop);
    RestoreSolidaneSlots();
    // The same input tells the two versions apart: 40000.4 rounds to 40000 with the tool's
    // function, but the host's stops at 32767, the largest signed 16-bit value.
    EXPECT_EQ(RoundDimensionCoordinate(40000.4f), 32767);
    EXPECT_EQ(StandardTextBottomGrowth(), 5);
}

TEST(SolidaneReplacements, TheTemplatesGetNoWallNorRoofTrim)
{
    InstallSolidaneReplacements();
    EXPECT_EQ(CreateMoulding.Current(), &SolidaneCreateMoulding);
    EXPECT_EQ(CreateCustomSkylightSymbols.Current(), &CreateCustomSkylightFramePieces);
    EXPECT_EQ(CreatePaneling.Current(), &SolidaneCreatePaneling);
    EXPECT_EQ(BuildCustomTrimPlanesForWalls.Current(), &SolidaneBuildCustomTrimPlanesForWalls);
    // The roof trim builder owns the array it is handed, even when it builds
    // nothing (the sanitizer build sees a leak otherwise).
    CreateRoofAttachmentTrimPlane(nullptr, static_cast<PlaneVertex*>(std::calloc(4, sizeof(PlaneVertex))), 4, 1, 1);
    RestoreSolidaneSlots();
    EXPECT_EQ(CreateMoulding.Current(), &HostCreateMoulding);
}

}  // namespace

namespace {

TEST(SolidaneSurfaceMaterial, KeepsTemplateTexturesOnPlainCard)
{
    const RGBColor red{65535, 0, 0};
    const RGBColor white{65535, 65535, 65535};
    const RGBColor grey{57568, 57568, 57568};
    // Each row gives a texture and palette flag, then the texture and colour expected; the colour
    // going in is red each time. 220 is kept and turned white, while its neighbour 221 drops to 0
    // and grey. With the palette flag set, 5 and 0 both keep their texture and the red.
    const struct {
        int32_t texture;
        bool palette;
        int32_t keptTexture;
        RGBColor color;
    } cases[] = {
        {220, false, 220, white}, {221, false, 0, grey}, {0, false, 0, grey},
        {20000, false, 0, grey},  {5, true, 5, red},     {0, true, 0, red},
    };
    for (const auto& c : cases) {
        // The material is adjusted in place, so each row builds a new one.
        RTSurfaceMaterial material{c.texture, red, c.palette};
        SolidaneAdjustRTSurfaceMaterial(material);
        EXPECT_EQ(material.textureID, c.keptTexture) << c.texture;
        EXPECT_TRUE(material.color == c.color) << c.texture;
    }
    // The host's version is the control: without the palette flag it still leaves both the texture
    // and the red as they were.
    RTSurfaceMaterial host{5000, red, false};
    HostAdjustRTSurfaceMaterial(host);
    EXPECT_EQ(host.textureID, 5000);
    EXPECT_TRUE(host.color == red);
}

}  // namespace

namespace {

// Once installed, none of the model's 3D construction and view slots is left
// on the host's version.
TEST(SolidaneReplacements, NoConstructionOrViewSlotReachesTheHostsVersion)
{
    InstallSolidaneReplacements();
    // The flags are read while this table is built, so it has to stand after the install and
    // before the restore. The names only serve to say which slot failed.
    const struct {
        const char* name;
        bool replaced;
    } filled[] = {
        {"CreateMoulding", CreateMoulding.IsReplaced()},
        {"CreatePaneling", CreatePaneling.IsReplaced()},
        {"BuildCustomTrimPlanesForWalls", BuildCustomTrimPlanesForWalls.IsReplaced()},
        {"CreateRoofAttachmentTrimPlane", CreateRoofAttachmentTrimPlane.IsReplaced()},
        {"BuildAttachmentFrame", BuildAttachmentFrame.IsReplaced()},
        {"BuildCustomTrimPlanes", BuildCustomTrimPlanes.IsReplaced()},
        {"RenderFgProObject", RenderFgProObject.IsReplaced()},
        {"WallFaceMaterialsTaken", WallFaceMaterialsTaken.IsReplaced()},
        {"RoofPiecesBuilt", RoofPiecesBuilt.IsReplaced()},
        {"PlanarSurfaceMaterialsTaken", PlanarSurfaceMaterialsTaken.IsReplaced()},
        {"TopSurfaceTextureU", TopSurfaceTextureU.IsReplaced()},
        {"BuildLeftHip", BuildLeftHip.IsReplaced()},
        {"BuildRightHip", BuildRightHip.IsReplaced()},
        {"CreateCustomSkylightSymbols", CreateCustomSkylightSymbols.IsReplaced()},
        {"GetTextureFileNameFromID", GetTextureFileNameFromID.IsReplaced()},
        {"GetTextureInfoFileNameFromID", GetTextureInfoFileNameFromID.IsReplaced()},
        {"AdjustRTSurfaceMaterial", AdjustRTSurfaceMaterial.IsReplaced()},
        {"FinalTextureID", FinalTextureID.IsReplaced()},
        {"RenderGLBackground", RenderGLBackground.IsReplaced()},
        {"RTRenderGLBackground", RTRenderGLBackground.IsReplaced()},
        {"RenderGLLot", RenderGLLot.IsReplaced()},
        {"RenderGLLotBase", RenderGLLotBase.IsReplaced()},
        {"RTRenderGLLot", RTRenderGLLot.IsReplaced()},
        {"SetFrameClearColor", SetFrameClearColor.IsReplaced()},
    };
    for (const auto& slot : filled)
        EXPECT_TRUE(slot.replaced) << slot.name;
    RestoreSolidaneSlots();
    // Two slots stand for the rest here, to show that the restore reached the roof construction as
    // well.
    EXPECT_FALSE(RoofPiecesBuilt.IsReplaced());
    EXPECT_FALSE(BuildLeftHip.IsReplaced());
}

}  // namespace
