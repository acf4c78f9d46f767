// The export tool's versions of object-model functions.

#include "tools/exdraft/export_model.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "tests/tools/exdraft/record_decoder.h"

namespace {

using ExportModelTest = ExportFixture;

// One object lies on the visible current layer and the other on the hidden layer after it. Both
// are selected first, so a single deselect over the whole layer list shows which layers it
// reaches.
TEST_F(ExportModelTest, SelectAllTakesTopLevelObjectsOfVisibleActiveLayersOnly)
{
    Objex* shown = Add(kFloorObj, {{0, 0}, {10, 0}, {10, 10}}, 1);
    Layer* hidden = document_->itsCurLayer->next;
    ASSERT_NE(hidden, nullptr);
    Objex* away = Make(kFloorObj, {{0, 0}, {10, 0}, {10, 10}}, 1);
    AppendObjectToLayer(away, hidden);
    hidden->visible = 0;
    SelectObj(shown, kSelect, 0);
    SelectObj(away, kSelect, 0);
    // The count is taken after both SelectObj calls, so a refresh they cause is not charged to
    // SelectAllLayers.
    const int refreshesBefore = shell.CountCalls("UpdatePropertiesState");
    SelectAllLayers(document_->itsLayers, kDeselect, 0);
    EXPECT_FALSE(IsObjectSelected(shown));
    EXPECT_TRUE(IsObjectSelected(away)) << "a hidden layer is left as it is";
    EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), refreshesBefore) << "no inspector refresh";
}

TEST_F(ExportModelTest, GroupsAddOnlyTheirChildrensBounds)
{
    Objex* group = Make(kGroupObj, {});
    group->subtype = kMeshGroup;
    // This box is far wider than the child's. If it were merged in, the left edge would read -500
    // and the right edge 500 instead of 0 and 10.
    group->bounds3D = Float3DRect{-500, -500, -500, 500, 500, 500};  // its facets would say so
    Objex* child = Make(kFloorObj, {{0, 0}, {10, 0}, {10, 10}}, 1);
    child->bounds3D.floatRight = 10.0f;
    child->bounds3D.floatBottom = 10.0f;
    child->bounds3D.floatFront = 10.0f;
    AppendChildToObject(child, group);
    Float3DRect box = EmptyBounds3D();
    GetObjectObj3DBounds(group, false, &box, false);
    EXPECT_FLOAT_EQ(box.floatLeft, 0.0f);
    EXPECT_FLOAT_EQ(box.floatRight, 10.0f);
    // The group was never put on a layer, so the test deletes it itself.
    DeleteObj(group);
}

}  // namespace
