/*
 * Drives the receptacle, switch, air duct and tub panes through their own widgets, then checks the
 * settings, the selected objects, the undo slot and the 3D redraws. Each test first sets gCurTool
 * or builds objects, then calls updatePropertiesState, with false where the tool's pane is wanted
 * and true where the selection's is, and only then types into a field. The duct and tub fixtures
 * derive from FixturePanesTest, so they share its redraw counter, which SetUp resets before each
 * test.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "shell/inspectors/fixture_panes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A global, because the render hook is a plain function pointer and cannot carry a test object
// with it.
int gChanged3D = 0;
void CountChanged3D(Objex*) { ++gChanged3D; }

// Counts what the panes have the 3D view redraw.
class FixturePanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        ASSERT_TRUE(ShowInspectorForInput());
        // The hook is shared by the whole process, so the old one is kept for TearDown. It is
        // replaced only after the inspector is up, and the count is zeroed last, so redraws from
        // the setup are not counted.
        savedHook_ = gRenderHooks.ObjectChanged3D;
        gRenderHooks.ObjectChanged3D = &CountChanged3D;
        gChanged3D = 0;
    }
    void TearDown() override
    {
        gRenderHooks.ObjectChanged3D = savedHook_;
        InspectorTest::TearDown();
    }

private:
    void (*savedHook_)(Objex*) = nullptr;
};

TEST_F(FixturePanesTest, EachStyleToolShowsAndSetsOnlyItsOwnDefaultWithoutUndo)
{
    struct Case {
        int16_t tool;
        PaneClass pane;
        // A member pointer lets one loop body set and read a different setting for each case, as
        // settings->*c.style.
        int32_t DocState::*style;
        int items;
    };
    // Tools 7102 and 7104 share a pane and a setting, so the loop also covers a pane that stays up
    // while the tool changes.
    const Case cases[] = {
        {7101, PaneClass::kRecept1, &DocState::receptacleStyle, 3},
        {7102, PaneClass::kRecept2, &DocState::receptacleStyle2, 2},
        {7104, PaneClass::kRecept2, &DocState::receptacleStyle2, 2},
        {7106, PaneClass::kSwitch1, &DocState::switchStyle, 3},
        {7107, PaneClass::kSwitch2, &DocState::switchStyle2, 2},
    };
    for (const Case& c : cases) {
        // All four styles start at 8 and then the one under test becomes 9, so a pane that reads
        // another tool's setting would show 8.
        settings->receptacleStyle = settings->receptacleStyle2 = settings->switchStyle = settings->switchStyle2 = 8;
        settings->*c.style = 9;
        gCurTool = c.tool;
        inspector->updatePropertiesState(false);
        auto* pane = static_cast<StyleToolPane*>(inspector->pane(c.pane));
        ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView()) << c.tool;
        QComboBox* popUp = pane->stylePopUpButton;
        EXPECT_EQ(popUp->count(), c.items) << c.tool;
        // The lists hold two or three items, so 8 and 9 cannot be indexes: the style number
        // travels as the item's data.
        EXPECT_EQ(popUp->currentData().toInt(), 9) << c.tool;
        // Read after the pane is up, so that only the choice itself could move the undo slot.
        const int32_t slot = model->itsCurrentUndo;
        ChooseByKeys(popUp, 8);
        EXPECT_EQ(settings->*c.style, 8) << c.tool;
        EXPECT_EQ(model->itsCurrentUndo, slot) << c.tool;
        // The chosen style is back at 8 like the rest, so the sum is 4 × 8 = 32; a single 9 left
        // over would make it 33.
        const int32_t others = settings->receptacleStyle + settings->receptacleStyle2 + settings->switchStyle +
                               settings->switchStyle2;
        EXPECT_EQ(others, 32) << c.tool;
    }
}

}  // namespace

namespace {

class AirDuctPaneTest : public FixturePanesTest {
protected:
    // The defaults of 12 by 8 differ from the duct sizes used below, so a field that shows a
    // default can be told from one that shows a duct.
    void SetUp() override
    {
        FixturePanesTest::SetUp();
        settings->ductWidth = 12.0f;
        settings->ductHeight = 8.0f;
    }
    // The width goes in param3 and the depth in param4. The default that pairs with the depth is
    // settings->ductHeight.
    Objex* Duct(float width, float depth, bool selected = true)
    {
        Objex* duct = Make(kAirDuctObj, {{0, 0}, {100, 0}}, selected);
        duct->param3 = width;
        duct->param4 = depth;
        return duct;
    }
    AirDuctInspectorController* pane() { return static_cast<AirDuctInspectorController*>(inspector->pane(PaneClass::kAirDuct)); }
};

TEST_F(AirDuctPaneTest, TheToolShowsTheDefaultsAndMixedDuctsLeaveTheFieldEmpty)
{
    gCurTool = 7400;
    inspector->updatePropertiesState(false);
    ASSERT_EQ(inspector->currentPaneView(), pane()->inspectorView());
    EXPECT_FLOAT_EQ(pane()->shownValue(pane()->ductWidthText), 12.0f);
    EXPECT_FLOAT_EQ(pane()->shownValue(pane()->ductDepthText), 8.0f);
    Duct(10.0f, 6.0f);
    Duct(14.0f, 6.0f);
    // Tool 7400 is still current, yet the selected ducts now feed the fields: widths 10 and 14
    // disagree and leave theirs empty, while the shared depth of 6 is shown.
    inspector->updatePropertiesState(true);
    ASSERT_EQ(inspector->currentPaneView(), pane()->inspectorView());
    EXPECT_TRUE(pane()->ductWidthText->text().isEmpty());
    EXPECT_FLOAT_EQ(pane()->shownValue(pane()->ductDepthText), 6.0f);
}

TEST_F(AirDuctPaneTest, ASizeGoesToTheSelectedDuctsAndRebuildsTheirThreeDForm)
{
    Objex* chosen = Duct(10.0f, 6.0f);
    // Same size as the chosen duct but not selected, so an edit that ignored the selection would
    // show up here.
    Objex* other = Duct(10.0f, 6.0f, false);
    inspector->updatePropertiesState(true);
    TypeInto(pane()->ductWidthText, "16");
    EXPECT_FLOAT_EQ(chosen->param3, 16.0f);
    EXPECT_FLOAT_EQ(other->param3, 10.0f);
    EXPECT_FLOAT_EQ(settings->ductWidth, 16.0f);
    // Checked before the depth is typed, because the count runs on through the whole test.
    EXPECT_EQ(gChanged3D, 1);
    EXPECT_EQ(UndoActionName(), "HVAC Duct Width");
    TypeInto(pane()->ductDepthText, "9");
    EXPECT_FLOAT_EQ(chosen->param4, 9.0f);
    EXPECT_EQ(UndoActionName(), "HVAC Duct Depth");
}

TEST_F(AirDuctPaneTest, SizesOutsideTheRangeChangeNothing)
{
    Objex* duct = Duct(10.0f, 6.0f);
    inspector->updatePropertiesState(true);
    const int32_t slot = model->itsCurrentUndo;
    for (const char* bad : {"0", "0.01", "-1", "10000", "nan", "inf", "x"}) {
        TypeInto(pane()->ductWidthText, bad);
        EXPECT_FLOAT_EQ(duct->param3, 10.0f) << bad;
        EXPECT_FLOAT_EQ(settings->ductWidth, 12.0f) << bad;
        // A refused entry puts the default of 12 back in the field, not the selected duct's own
        // 10.
        EXPECT_FLOAT_EQ(pane()->shownValue(pane()->ductWidthText), 12.0f) << bad;
    }
    EXPECT_EQ(model->itsCurrentUndo, slot);
    EXPECT_EQ(gChanged3D, 0);
}

}  // namespace

namespace {

class TubPanesTest : public FixturePanesTest {
protected:
    // A component of the kind on the wall's first segment, its points
    // selected or not; sizes in plan units.
    Objex* Tub(Objex* wall, int32_t kind, float length, float width, bool selected = true)
    {
        auto* record = new AttachmentRecord();
        record->attachType = kComponentObj;
        record->startPoint = wall->firstPoint;
        record->endPoint = wall->firstPoint->next;
        // The record's width holds the tub's length along the wall and its height holds the tub's
        // width; Length and Width below read them back that way.
        record->width = length;
        record->height = width;
        // Measured to its middle.
        record->startDistance = 20.0f + length / 2.0f;
        Objex* tub = CreateObject(kComponentObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                  nullptr, nullptr, nullptr, record);
        tub->subtype = kind;
        // The points stand at the tub's two ends on the wall's line. For a length of 60 they are
        // at 20 and 80, and startDistance is 50, halfway between.
        for (int i = 0; i < 2; ++i) {
            Poinz* p = CreatePointAt(20.0f + i * length, 0.0f, 0.0f, tub);
            p->selected = selected ? 1 : 0;
            AppendPointToObject(p, tub);
        }
        AppendChildToObject(tub, wall);
        return tub;
    }
    // A wall long enough for every tub here.
    Objex* LongWall() { return Make(kWallObj, {{0, 0}, {2000, 0}}, false, kExteriorWallSubtype); }
    static float Length(const Objex* tub) { return static_cast<const AttachmentRecord*>(tub->typeData)->width; }
    static float Width(const Objex* tub) { return static_cast<const AttachmentRecord*>(tub->typeData)->height; }
    // Fields and settings hold inches while the records hold plan units, so expected sizes go
    // through the same settings-based conversion.
    float Plan(float inches) const { return ConvertWorldToScreen(inches, settings, false); }
};

TEST_F(TubPanesTest, ALengthEqualToTheDefaultStillRecordsWhenTubsOnTwoWallsChanged)
{
    // The default is already 60, so typing 60 leaves the setting as it was. The undo step has to
    // come from the two tubs that change, from 54 and from 48.
    settings->bathTubLength = 60.0f;
    settings->bathTubWidth = 30.0f;
    Objex* firstWall = LongWall();
    Objex* first = Tub(firstWall, kBathtubComponent, Plan(54.0f), Plan(30.0f));
    Objex* second = Tub(LongWall(), kBathtubComponent, Plan(48.0f), Plan(30.0f));
    Objex* unselected = Tub(LongWall(), kBathtubComponent, Plan(48.0f), Plan(30.0f), false);
    inspector->updatePropertiesState(true);
    auto* pane = static_cast<TubInspectorController*>(inspector->pane(PaneClass::kBathTub));
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_TRUE(pane->lengthText->text().isEmpty());  // 54 and 48
    EXPECT_NEAR(pane->shownValue(pane->widthText), 30.0f, 1e-3f);
    const int32_t slot = model->itsCurrentUndo;
    TypeInto(pane->lengthText, "60");
    EXPECT_NE(model->itsCurrentUndo, slot);
    EXPECT_EQ(UndoActionName(), "Bath Tub Length");
    EXPECT_FLOAT_EQ(Length(first), Plan(60.0f));
    EXPECT_FLOAT_EQ(Length(second), Plan(60.0f));
    EXPECT_FLOAT_EQ(Length(unselected), Plan(48.0f));
    EXPECT_EQ(gChanged3D, 2);  // each wall once

    // A tub longer than its wall is taken off it.
    DoSelectObject(second, kDeselect);
    // With second deselected only first takes this length. It is the one child of firstWall, so
    // taking it off leaves no child at all.
    TypeInto(pane->lengthText, "2000");
    EXPECT_EQ(firstWall->firstChild, nullptr);
}

TEST_F(TubPanesTest, ASpaWidthOfZeroChangesNothingAndShowsTheDefault)
{
    settings->spaTubLength = 60.0f;
    settings->spaTubWidth = 40.0f;
    Objex* spa = Tub(LongWall(), kSpaTubComponent, Plan(60.0f), Plan(36.0f));
    inspector->updatePropertiesState(true);
    auto* pane = static_cast<TubInspectorController*>(inspector->pane(PaneClass::kSpaTub));
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_NEAR(pane->shownValue(pane->widthText), 36.0f, 1e-3f);
    const int32_t slot = model->itsCurrentUndo;
    TypeInto(pane->widthText, "0");
    EXPECT_FLOAT_EQ(Width(spa), Plan(36.0f));
    EXPECT_FLOAT_EQ(settings->spaTubWidth, 40.0f);
    // As with the ducts, the refused field falls back to the default of 40 while the spa itself
    // stays at 36.
    EXPECT_NEAR(pane->shownValue(pane->widthText), 40.0f, 1e-3f);
    EXPECT_EQ(model->itsCurrentUndo, slot);

    // The shower tool shows its own defaults.
    settings->showerLength = 36.0f;
    gCurTool = 7210;
    DoSelectObject(spa, kDeselect);
    inspector->updatePropertiesState(false);
    auto* shower = static_cast<TubInspectorController*>(inspector->pane(PaneClass::kShower));
    ASSERT_EQ(inspector->currentPaneView(), shower->inspectorView());
    EXPECT_NEAR(shower->shownValue(shower->lengthText), 36.0f, 1e-3f);
    TypeInto(shower->lengthText, "42");
    EXPECT_FLOAT_EQ(settings->showerLength, 42.0f);
    // Nothing is selected here, so only the default changes, yet it is recorded for undo, unlike a
    // style chosen for a tool.
    EXPECT_EQ(UndoActionName(), "Shower Length");
}

}  // namespace
