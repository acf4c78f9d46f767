// The component tool's edits and selection in one process with the host's:
// the preview wall is never taken, flips are plain and one-way, nudges step
// the grid unit, unjoin splits outlines and edits rebuild their bands.

#include "engine/model/dispatch.h"
#include "engine/model/duplicating.h"
#include "engine/model/hit_testing.h"
#include "engine/model/object_edits.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "engine/model/view_rects.h"
#include "tests/engine/model/edit_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/component_edits.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/replacements.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ComponentEditsTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        settings->visiblePlans = 2;
        settings->setting015 = 1.0f;
        preview = Make(kWallObj, {{0, 50, 0}, {200, 50, 0}});
        preview->penWidth = 6.0f;
        // A wall is hit by the box of its built solid.
        Objex* solid = Loose(kSolidObj, {{0, 49, 0}, {200, 51, 0}});
        solid->bounds3D = Float3DRect{49.0f, 0.0f, -3.0f, 51.0f, 200.0f, 3.0f};
        preview->typeData = solid;
        gPreviewWallObject = preview;
    }

    void TearDown() override
    {
        RestoreComponentToolSlots();
        gPreviewWallObject = nullptr;
        EditTest::TearDown();
    }

    // A drawn casing square in x and z, selected.
    Objex* Casing(float x = 0.0f)
    {
        Objex* casing = Make(kDetailShapeObj, {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 0, -10}, {x, 0, -10}}, true);
        casing->subtype = 3;
        casing->ringCount = 1;
        casing->penWidth = 3.0f;
        casing->param4 = kWindowCasingComponent;
        SelectObj(casing, kSelect, 0);
        return casing;
    }

    static std::vector<Vector3> Positions(const Objex* object)
    {
        std::vector<Vector3> out;
        for (const Poinz* p = object->firstPoint; p; p = p->next)
            out.push_back(p->position);
        return out;
    }

    std::vector<Objex*> Objects() const
    {
        std::vector<Objex*> out;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            out.push_back(o);
        return out;
    }

    Objex* preview = nullptr;
};

TEST_F(ComponentEditsTest, ClickRectangleAndSelectAllNeverTakeThePreviewWall)
{
    Objex* line = Make(kLineObj, {{0, 100, 0}, {200, 100, 0}});
    Objex* hidden = Make(kLineObj, {{0, 150, 0}, {200, 150, 0}});
    hidden->planBits = 4;  // on a plan not shown
    const RECT everything{-1000, -1000, 1000, 1000};
    for (bool tool : {false, true}) {
        SCOPED_TRACE(tool);
        if (tool)
            InstallPortanoReplacements();
        ClickInfo click;
        click.mousePoint = {0, 50};  // on its first point
        EXPECT_EQ(SelectFromAllLayers(doc->itsLayers, &click, false, nullptr, 0), tool ? 0 : 1);
        click = ClickInfo{};
        click.mousePoint = {100, 100};
        EXPECT_EQ(SelectFromAllLayers(doc->itsLayers, &click, false, nullptr, 0), 1);

        SelectLayerInRect(doc->itsCurLayer, &everything, kSelect, 0);
        EXPECT_EQ(preview->firstPoint->selected, tool ? 0 : 1);
        SelectVisualLayer(doc->itsCurLayer, kDeselect, 0);
        SelectAllLayers(doc->itsLayers, kDeselect, 0);

        SelectVisualLayer(doc->itsCurLayer, kSelect, 0);
        EXPECT_EQ(IsObjectSelected(preview), !tool);
        EXPECT_TRUE(IsObjectSelected(line));
        // The tool takes the objects of every plan.
        EXPECT_EQ(IsObjectSelected(hidden), tool);
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
    }
    // A flip of everything selected then leaves the wall where it was.
    SelectVisualLayer(doc->itsCurLayer, kSelect, 0);
    gFlipCenterX = 500.0f;
    SelectedObjectAllLayers(doc->itsLayers, 1, kFlipAboutVerticalCommand, 0);
    EXPECT_EQ(preview->firstPoint->position.x, 0.0f);
    EXPECT_EQ(line->firstPoint->position.x, 1000.0f);
}

TEST_F(ComponentEditsTest, BothFlipsMirrorAboutTheFlipCentreAcross)
{
    InstallPortanoReplacements();
    Objex* a = Casing();
    const std::vector<Vector3> before = Positions(a);
    gFlipCenterX = 20.0f;
    gFlipCenterY = -100.0f;
    for (int32_t command : {kFlipAboutVerticalCommand, kFlipAboutHorizontalCommand}) {
        SCOPED_TRACE(command);
        gCommandHappened = 0;
        SelectedObjectAllLayers(doc->itsLayers, 1, command, 0);
        EXPECT_EQ(gCommandHappened, 1);
        const std::vector<Vector3> after = Positions(a);
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_FLOAT_EQ(after[i].x, 40.0f - before[i].x);
            EXPECT_FLOAT_EQ(after[i].z, before[i].z);
        }
        // Its band went with it.
        auto* band = static_cast<Objex*>(a->typeData);
        ASSERT_NE(band, nullptr);
        EXPECT_GT(band->bounds3D.floatLeft, 25.0f);
        SelectedObjectAllLayers(doc->itsLayers, 1, command, 0);  // back again
    }
}

TEST_F(ComponentEditsTest, ANudgeStepsTheGridUnitWhetherSnappingOrNot)
{
    struct Case {
        int16_t unitCode;
        float gridUnit;
        uint8_t snap;
    };
    const Case cases[] = {{1, 1.0f, 0}, {1, 1.0f, 1}, {5, 25.0f, 0}, {5, 25.0f, 1}};
    InstallPortanoReplacements();
    Objex* casing = Casing();
    for (const Case& c : cases) {
        settings->worldUnitCode = c.unitCode;
        settings->setting015 = c.gridUnit;
        settings->snapToGrid = c.snap;
        settings->snapSpacing = {7.0f, 7.0f};
        const float step = ConvertWorldToScreen(c.gridUnit, settings, false);
        const float x = casing->firstPoint->position.x;
        SelectedObjectAllLayers(doc->itsLayers, 1, kNudgeRightCommand, reinterpret_cast<intptr_t>(settings));
        EXPECT_NEAR(casing->firstPoint->position.x - x, step, 1e-4f) << c.unitCode << " " << int(c.snap);
    }
    EXPECT_NEAR(ConvertWorldToScreen(25.0f, settings, false), 25.0f / 25.4f, 1e-4f);
    // The band followed.
    auto* band = static_cast<Objex*>(casing->typeData);
    ASSERT_NE(band, nullptr);
    EXPECT_NEAR(band->bounds3D.floatLeft, casing->firstPoint->position.x - 3.0f, 1e-3f);
}

TEST_F(ComponentEditsTest, UnjoinSplitsOnlyInTheToolAndCopiesGetTheirBand)
{
    Objex* casing = Casing();
    TopLevelObjectAllLayers(doc->itsLayers, kUnjoinCommand, 0);
    EXPECT_EQ(Objects().size(), 2u);  // the host leaves it
    InstallPortanoReplacements();
    TopLevelObjectAllLayers(doc->itsLayers, kUnjoinCommand, 0);
    std::vector<Objex*> objects = Objects();
    ASSERT_EQ(objects.size(), 5u);
    for (size_t i = 1; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->subtype, 6);
        EXPECT_EQ(objects[i]->pointCount, 2);
        EXPECT_EQ(objects[i]->param4, kWindowCasingComponent);
    }
    (void)casing;

    Objex* another = Casing(50.0f);
    settings->setting002 = 1;
    TopLevelObject(another, kDuplicateCommand, reinterpret_cast<intptr_t>(settings));
    objects = Objects();
    ASSERT_EQ(objects.size(), 7u);
    EXPECT_NE(objects.back()->typeData, nullptr);
    EXPECT_NE(objects.back()->typeData, another->typeData);
}

}  // namespace
