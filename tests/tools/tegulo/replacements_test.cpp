#include "tools/tegulo/replacements.h"

#include "engine/model/dispatch.h"
#include "engine/model/replaceable.h"
#include "tests/engine/model/transform_fixture.h"

#include <vector>

namespace {

class TeguloDispatchTest : public TransformTest {
protected:
    void Walk(int32_t command, const void* record = nullptr)
    {
        SelectedObjectAllLayers(doc->itsLayers, 1, command, reinterpret_cast<intptr_t>(record));
    }
};

TEST_F(TeguloDispatchTest, TheRoofToolLeavesWallsWhereTheyAre)
{
    ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> tool(SelectedObject, &TeguloSelectedObject);
    Objex* wall = Wall({0, 10});
    SelectAll(wall);
    Objex* path = Shape(kPathwayObj, {{{0, 0, 0}}});
    TransformRecord record;
    record.offset = {5, 0, 0};
    Walk(kMoveCommand, &record);
    EXPECT_EQ(Xs(wall), (std::vector<float>{0, 10}));
    EXPECT_EQ(Xs(path), std::vector<float>{5});
    settings->snapToGrid = 0;
    Walk(kNudgeLeftCommand, settings);
    EXPECT_EQ(Xs(wall), (std::vector<float>{0, 10}));
    Walk(kSmoothCommand);  // other commands still reach walls
    EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 0);
}

TEST(TeguloReplacements, InstallFillsTheSlot)
{
    InstallTeguloReplacements();
    EXPECT_EQ(SelectedObject.Current(), &TeguloSelectedObject);
    SelectedObject.Restore();
}

}  // namespace
