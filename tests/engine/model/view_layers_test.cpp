#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "engine/model/view_layers.h"
#include "tests/engine/model/edit_fixture.h"

namespace {

class ViewLayersTest : public EditTest {
protected:
    int LayerCount()
    {
        int count = 0;
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            ++count;
        return count;
    }
};

TEST_F(ViewLayersTest, TheTopPlanLayerIsMadeOnceAtTheEnd)
{
    doc->itsCurLayer = Floor(1);
    Layer* layer = Get2DViewLayer(5149);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "X_TOP_SECOND_FLOOR");
    EXPECT_EQ(layer->visible, 1);
    EXPECT_EQ(layer->active, 1);
    EXPECT_FLOAT_EQ(layer->height, 96.0f);
    EXPECT_EQ(Floor(3), layer);
    EXPECT_EQ(layer->next, nullptr);
    EXPECT_EQ(Get2DViewLayer(5149), layer);
    EXPECT_EQ(LayerCount(), 4);
}

struct ViewCase {
    int viewCode;
    int floor;
    const char* name;
};

class ViewLayerNameTest : public ViewLayersTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewLayerNameTest, NamesTheLayerByViewAndFloor)
{
    const ViewCase& c = GetParam();
    doc->itsCurLayer = Floor(c.floor);
    Layer* layer = Get2DViewLayer(c.viewCode);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, c.name);
}

INSTANTIATE_TEST_SUITE_P(Table, ViewLayerNameTest,
                         ::testing::Values(ViewCase{5149, 0, "X_TOP_FIRST_FLOOR"}, ViewCase{5149, 2, "X_TOP_THIRD_FLOOR"},
                                           ViewCase{5151, 1, "X_LEFT"}, ViewCase{5152, 0, "X_RIGHT"},
                                           ViewCase{5153, 0, "X_FRONT"}, ViewCase{5154, 2, "X_BACK"},
                                           ViewCase{5162, 1, "X_TOP_FIRST_FLOOR"}));

TEST_F(ViewLayersTest, WithoutAllThreeFloorsTheTopLayerIsTheFirstFloors)
{
    Layer* third = Floor(2);
    DeleteLayer(third);
    doc->itsCurLayer = Floor(1);
    EXPECT_STREQ(Get2DViewLayer(5149)->name, "X_TOP_FIRST_FLOOR");

    // Another layer current: also the first floor's.
    Layer* topo = CreateLayer("TopoLayer", 1, 1, nullptr);
    AppendLayerToDocument(topo);
    doc->itsCurLayer = topo;
    EXPECT_STREQ(Get2DViewLayer(5149)->name, "X_TOP_FIRST_FLOOR");

    gCurDocument = nullptr;
    EXPECT_EQ(Get2DViewLayer(5149), nullptr);
}

TEST_F(ViewLayersTest, VisibilityFollowsTheFloorsAndShowsTheGivenLayer)
{
    doc->itsCurLayer = Floor(1);
    Layer* second = Get2DViewLayer(5149);
    doc->itsCurLayer = Floor(0);
    Layer* first = Get2DViewLayer(5149);
    Layer* front = Get2DViewLayer(5153);
    Layer* lookalike = CreateLayer("x_front", 1, 1, nullptr);
    AppendLayerToDocument(lookalike);
    Objex* note = Make(kLineObj, {{0, 0, 0}}, false, second);
    SelectAll(note);
    Objex* frontNote = Make(kLineObj, {{0, 0, 0}}, false, front);
    SelectAll(frontNote);

    Floor(1)->visible = 0;
    Set2DViewLayerVisibility(first);
    EXPECT_EQ(second->visible, 0);
    EXPECT_EQ(second->active, 0);
    EXPECT_FALSE(IsObjectSelected(note));
    EXPECT_EQ(front->visible, 0);
    EXPECT_EQ(front->active, 0);
    EXPECT_FALSE(IsObjectSelected(frontNote));
    EXPECT_EQ(first->visible, 1);
    EXPECT_EQ(first->active, 1);
    EXPECT_EQ(lookalike->visible, 1);  // names compare exactly
    EXPECT_EQ(lookalike->active, 1);
    EXPECT_EQ(Floor(1)->visible, 0);  // floors are left alone

    Floor(1)->visible = 1;
    Set2DViewLayerVisibility(nullptr);
    EXPECT_EQ(second->visible, 1);
    EXPECT_EQ(first->active, 0);
}

TEST_F(ViewLayersTest, AnnotationsMoveToTheViewLayerWithTheirChildren)
{
    Objex* label = Make(kDimensionLabelObj, {{0, 0, 0}});
    Objex* wall = Wall({0, 10});
    Objex* group = Make(kGroupObj, {});
    Objex* first = Child(group, kDimensionLabelObj, {{0, 0, 0}});
    Objex* grandchild = Child(first, kLineObj, {{0, 0, 0}});
    Objex* empty = Make(kGroupObj, {});
    Objex* other = Make(200, {{0, 0, 0}});

    Move2DObjectsTo2DLayer(doc->itsCurLayer, 5149);
    Layer* view = GetLayerFromName("X_TOP_FIRST_FLOOR");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Objects(doc->itsCurLayer), (std::vector<Objex*>{wall, empty}));
    EXPECT_EQ(Objects(view), (std::vector<Objex*>{label, group, other}));
    EXPECT_EQ(grandchild->layer, view);
    EXPECT_EQ(first->layer, view);

    // Moving a layer's annotations onto itself changes nothing.
    Move2DObjectsTo2DLayer(view, 5149);
    EXPECT_EQ(Objects(view), (std::vector<Objex*>{label, group, other}));
}

}  // namespace
