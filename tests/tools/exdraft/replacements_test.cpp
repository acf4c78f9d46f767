/*
 * Checks both ends of the exdraft tool's replacements: that installing them points the engine's
 * slots at the export functions, and that restoring them gives the host its own drawing back. The
 * first test compares slot pointers one by one. The second draws a small plan into an image,
 * installs and restores, draws again and compares the two images. The slots are global to the
 * process, so each test must leave them restored.
 */
#include "tools/exdraft/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/bounds.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/points_edit.h"
#include "engine/model/selection.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/slots.h"
#include "tests/tools/exdraft/record_decoder.h"
#include "tools/exdraft/export_details.h"
#include "tools/exdraft/export_model.h"
#include "tools/exdraft/export_roofs.h"
#include "tools/exdraft/export_symbols.h"
#include "tools/exdraft/export_text.h"
#include "tools/exdraft/export_walk.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(ExdraftReplacements, InstallFillsTheSlots)
{
    // This test has no fixture to clean up after it. The checks are EXPECTs, which carry on after
    // a failure, so the restore at the end is reached even when a slot is wrong.
    InstallExdraftReplacements();
    EXPECT_EQ(FillWallFigure.Current(), &LeaveWallFigureUnfilled);
    EXPECT_EQ(DrawLayer.Current(), &ExportDrawLayer);
    EXPECT_EQ(DrawObject.Current(), &ExportDrawObject);
    EXPECT_EQ(DrawLine.Current(), &ExportDrawLine);
    // The export's overlay knows no fill colours: it strokes or fills, no more.
    QDVDynamicDrawEngine overlay;
    // This slot cannot be compared by pointer here, so its effect is read instead: a method set to
    // 2 for path 0 must read back as 0.
    overlay.setDrawMethodForPath(2, 0);
    EXPECT_EQ(overlay.drawMethodForPath(0), 0);

    // Texts, dimensions, end marks and every symbol the export writes.
    EXPECT_EQ(DrawNormalText.Current(), &ExportDrawNormalText);
    EXPECT_EQ(DrawNormalTextNoOrientation.Current(), &ExportDrawNormalTextNoOrientation);
    EXPECT_EQ(DrawDimensionText.Current(), &ExportDrawDimensionText);
    EXPECT_EQ(DrawAttachmentCalloutText.Current(), &ExportDrawAttachmentCalloutText);
    EXPECT_EQ(DrawTextDynamicObject.Current(), &ExportDrawTextDynamicObject);
    EXPECT_EQ(DrawTextStandardObject.Current(), &ExportDrawTextStandardObject);
    EXPECT_EQ(DrawDimensionLine.Current(), &ExportDrawDimensionLine);
    EXPECT_EQ(DrawDimensionLineNoOffset.Current(), &ExportDrawDimensionLineNoOffset);
    EXPECT_EQ(DrawDimensionArrow.Current(), &ExportDrawDimensionArrow);
    EXPECT_EQ(DrawArrowhead.Current(), &ExportDrawArrowhead);
    EXPECT_EQ(DrawTopoSlopeDirectionArrow.Current(), &ExportDrawTopoSlopeDirectionArrow);
    EXPECT_EQ(DrawTopoMultiSlopeDirectionArrow.Current(), &ExportDrawTopoMultiSlopeDirectionArrow);
    EXPECT_EQ(DrawFoundationSlope.Current(), &ExportDrawFoundationSlope);
    EXPECT_EQ(PlotHandle.Current(), &ExportPlotHandle);
    EXPECT_EQ(DrawKeyEntryPointHandle.Current(), &ExportDrawKeyEntryPointHandle);
    EXPECT_EQ(DrawDoorOpening.Current(), &ExportDrawDoorOpening);
    EXPECT_EQ(DrawDoorArc.Current(), &ExportDrawDoorArc);
    EXPECT_EQ(DrawSlidingDoor.Current(), &ExportDrawSlidingDoor);
    EXPECT_EQ(DrawGarageDoor.Current(), &ExportDrawGarageDoor);
    EXPECT_EQ(DrawPocketDoor.Current(), &ExportDrawPocketDoor);
    EXPECT_EQ(DrawBiFoldDoor.Current(), &ExportDrawBiFoldDoor);
    EXPECT_EQ(DrawWindow.Current(), &ExportDrawWindow);
    EXPECT_EQ(DrawAccessory.Current(), &ExportDrawAccessory);
    EXPECT_EQ(DrawFoundationBeam.Current(), &ExportDrawFoundationBeam);
    EXPECT_EQ(DrawFoundationPier.Current(), &ExportDrawFoundationPier);
    EXPECT_EQ(DrawFoundationTensionCable.Current(), &ExportDrawFoundationTensionCable);
    EXPECT_EQ(DrawStaircase.Current(), &ExportDrawStaircase);
    EXPECT_EQ(DrawHVACDuct.Current(), &ExportDrawHVACDuct);
    EXPECT_EQ(DrawRoof.Current(), &ExportDrawRoof);
    EXPECT_EQ(DrawHipGableCeiling.Current(), &ExportDrawHipGableCeiling);
    EXPECT_EQ(DrawCeilingBarrel.Current(), &ExportDrawCeilingBarrel);
    EXPECT_EQ(DrawCeilingBeam.Current(), &ExportDrawCeilingBeam);
    EXPECT_EQ(DrawCeilingDome.Current(), &ExportDrawCeilingDome);
    EXPECT_EQ(DrawSlantedTrayCeiling.Current(), &ExportDrawSlantedTrayCeiling);
    EXPECT_EQ(ApplePortDrawDetailObject.Current(), &ExportApplePortDrawDetailObject);
    EXPECT_EQ(ApplePortDrawDetailObjectSegment.Current(), &ExportApplePortDrawDetailObjectSegment);
    EXPECT_EQ(DrawPlant.Current(), &ExportDrawPlant);
    EXPECT_EQ(GetObject3DBounds.Current(), &ExportGetObject3DBounds);
    EXPECT_EQ(GetObjectObj3DBounds.Current(), &ExportGetObjectObj3DBounds);
    EXPECT_EQ(AddPoint.Current(), &ExportAddPoint);
    EXPECT_EQ(RemovePoint.Current(), &ExportRemovePoint);
    EXPECT_EQ(DeleteCustomTextureList.Current(), &ExportDeleteCustomTextureList);
    EXPECT_EQ(SelectAllLayers.Current(), &ExportSelectAllLayers);
    // Without this the export's functions would stay in the slots for whichever test runs next in
    // the process.
    RestoreExdraftReplacements();
}

// Derives from EngineTest directly and not from ExportFixture, whose SetUp installs the
// replacements: the first picture here has to be drawn before any install.
class ExdraftRestoredPlan : public EngineTest {};

// The host's picture of a small plan of several kinds.
QImage HostPlan()
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. The white fill makes two drawings comparable and gives
    // the ink count below its background.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Declared after the painter it points to, so it is destroyed first and does not outlive it.
    const ScopedPlanPainter plan(&painter);
    LookStraightDown();
    DrawAllLayers(gCurDocument->itsLayers, nullptr, 1, nullptr);
    return image;
}

TEST_F(ExdraftRestoredPlan, HostDrawsTheSamePlanAfterTheToolsVersionsAreRestored)
{
    DocumentModel* document = NewDocument();
    // Set before the first picture, so both pictures are drawn with the same setting.
    CurrentDocState()->showDimensions = 1;
    auto add = [&](int16_t type, std::initializer_list<std::pair<float, float>> points, int32_t subtype = 0) {
        Objex* object = CreateObject(type, 1, 1, RGBColor{}, RGBColor{}, 6.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
        object->subtype = subtype;
        object->ringCount = 1;
        // The object takes the plans that are visible in the document at this moment, so it
        // belongs to what DrawAllLayers is asked to show.
        object->planBits = CurrentDocState()->visiblePlans;
        for (auto [x, z] : points)
            AppendPointToObject(CreatePointAt(x, 0, z, object), object);
        // The points are added before the object joins the layer, so the layer receives a complete
        // outline. The object is returned so that a caller can still set a field, as the roof's
        // textureID below.
        AppendObjectToLayer(object, document->itsCurLayer);
        return object;
    };
    // The four shapes lie apart within the 400 x 300 image. Their kinds have counterparts among
    // the slots the first test checks: plant, roof, detail object and foundation slope.
    add(kPlantObj, {{20, 20}, {120, 20}, {120, 120}, {20, 120}});
    add(kRoofObj, {{150, 20}, {350, 20}, {350, 120}, {150, 120}})->textureID = 1;
    add(kDetailShapeObj, {{20, 150}, {200, 150}, {200, 250}}, 1);
    add(kFoundationSlopeObj, {{250, 150}, {250, 280}});
    const QImage before = HostPlan();
    int inked = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            inked += before.pixel(x, y) != qRgb(255, 255, 255);
    // Two blank images would also be equal, so the comparison means something only if the plan
    // leaves ink. The bar is more than 100 of the 120,000 pixels; an ASSERT stops the test here
    // otherwise.
    ASSERT_GT(inked, 100) << "the plan draws something to compare";
    // Nothing is drawn between install and restore. A difference in the second picture therefore
    // comes from a slot or other state that the restore did not put back.
    InstallExdraftReplacements();
    RestoreExdraftReplacements();
    // QImage's comparison looks at the contents of the images, so one differing pixel fails the
    // test.
    EXPECT_TRUE(HostPlan() == before);
}

}  // namespace
