/*
 * Drives the inspector's wall dimension pane and checks both the method it shows and the one it
 * writes. The fixture builds dimensions by hand as children of a wall, with the method held on
 * every point. A test sets up a tool or a selection, calls updatePropertiesState so that the
 * inspector picks and fills the pane, and then clicks a cell through the panel's window. Results
 * are read from the button group, the settings, the dimensions' points and the undo slot.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/attachments.h"
#include "engine/model/deleting.h"
#include "engine/model/type_data.h"
#include "shell/inspectors/wall_dim_pane.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WallDimPaneTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        ASSERT_TRUE(ShowInspectorForInput());
    }

    // A wall dimension of the method on the wall's first segment, its points
    // selected or not.
    Objex* Dimension(Objex* wall, int16_t method, bool selected)
    {
        // The record ties the dimension to the wall's first segment through firstPoint and its
        // next, so the wall needs two points.
        auto* record = new AttachmentRecord();
        record->attachType = kComponentObj;
        record->startPoint = wall->firstPoint;
        record->endPoint = wall->firstPoint->next;
        record->width = 20.0f;
        record->height = 50.0f;
        record->startDistance = 100.0f;
        record->endDistance = 100.0f;
        Objex* dimension = CreateObject(kComponentObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                        nullptr, nullptr, nullptr, record);
        dimension->subtype = kWallDimensionComponent;
        // All three points share one place, because the tests ask about method and selection, not
        // geometry.
        for (int i = 0; i < 3; ++i) {
            Poinz* p = CreatePointAt(100.0f, 0.0f, 0.0f, dimension);
            p->dimensionMethod = method;
            p->selected = selected ? 1 : 0;
            AppendPointToObject(p, dimension);
        }
        AppendChildToObject(dimension, wall);
        return dimension;
    }

    WallDimInspectorController* pane()
    {
        return static_cast<WallDimInspectorController*>(inspector->pane(PaneClass::kWallDim));
    }
    // Clicks the method's cell on the panel's window.
    void ClickMethod(int tag)
    {
        // The tag is both the button's id in the group and the method number stored on the points.
        // A failed ASSERT here leaves only this helper, not the calling test.
        ClickOn(pane()->dimensionFromButtons->button(tag));
        ASSERT_EQ(pane()->dimensionFromButtons->checkedId(), tag);
    }
    static bool AllPointsHave(const Objex* dimension, int method)
    {
        // A dimension without points would count as a match.
        for (const Poinz* p = dimension->firstPoint; p; p = p->next) {
            if (p->dimensionMethod != method)
                return false;
        }
        return true;
    }
    int32_t undoSlot() const { return model->itsCurrentUndo; }
};

TEST_F(WallDimPaneTest, TheDimensionToolShowsAndSetsTheDefaultMethod)
{
    settings->wallDimensionFrom = 2;
    gCurTool = 208;
    inspector->updatePropertiesState(false);
    ASSERT_EQ(inspector->currentPaneView(), pane()->inspectorView());
    EXPECT_EQ(pane()->dimensionFromButtons->checkedId(), 2);

    // The same method records nothing; another is recorded though no
    // dimension is selected.
    const int32_t slot = undoSlot();
    ClickMethod(2);
    EXPECT_EQ(undoSlot(), slot);
    ClickMethod(1);
    EXPECT_EQ(settings->wallDimensionFrom, 1);
    EXPECT_NE(undoSlot(), slot);
    EXPECT_EQ(UndoActionName(), "Wall Dimension Method");
}

TEST_F(WallDimPaneTest, SelectedDimensionsShowTheirMethodOrNoneWhenTheyDiffer)
{
    struct Case {
        int16_t first, second;
        int shown;
    };
    // checkedId is -1 when no button is checked, so 1 with 2 must give -1. The pair 0, 0 shows
    // that method 0 is a real choice and not taken for none.
    for (const Case& c : {Case{1, 1, 1}, Case{0, 0, 0}, Case{1, 2, -1}, Case{0, 2, -1}}) {
        Objex* wall = Wall(false);
        Dimension(wall, c.first, true);
        Dimension(wall, c.second, true);
        inspector->updatePropertiesState(true);
        ASSERT_EQ(inspector->currentPaneView(), pane()->inspectorView()) << c.first << " " << c.second;
        EXPECT_EQ(pane()->dimensionFromButtons->checkedId(), c.shown) << c.first << " " << c.second;
        // The wall goes before the next case. Left over from {1, 1}, its selected dimensions would
        // join {0, 0} and make that selection mixed.
        DeleteObj(wall);
    }
}

TEST_F(WallDimPaneTest, AMethodReachesOnlyTheSelectedDimensionsAndAlwaysRecordsUndo)
{
    settings->wallDimensionFrom = 1;
    Objex* wall = Wall(false);
    Objex* chosen = Dimension(wall, 1, true);
    // Unselected and of another method, so a write to every dimension would show.
    Objex* other = Dimension(wall, 0, false);
    inspector->updatePropertiesState(true);
    ASSERT_EQ(inspector->currentPaneView(), pane()->inspectorView());
    const int32_t slot = undoSlot();
    // The method it already has: the dimension still counts as changed.
    ClickMethod(1);
    EXPECT_NE(undoSlot(), slot);
    EXPECT_EQ(UndoActionName(), "Wall Dimension Method");
    ClickMethod(2);
    EXPECT_TRUE(AllPointsHave(chosen, 2));
    EXPECT_TRUE(AllPointsHave(other, 0));
    EXPECT_EQ(settings->wallDimensionFrom, 2);
}

}  // namespace
