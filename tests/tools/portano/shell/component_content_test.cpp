// The door/window tool's content panel: one library per build, opened on it.

#include "engine/model/library_pages.h"
#include "shell/inspectors/content_palette_controller.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/portano/component_content.h"
#include "tools/portano/tool_builds.h"

#include <QComboBox>

namespace {

// Gives each test the component window fixture and resets the tool build afterwards. The build is
// global state that the tests here switch.
class ComponentContentTest : public ComponentWindowTest {
protected:
    void TearDown() override
    {
        // The loop below ends on kFenstraBuild, and a failed ASSERT can leave a test at any point,
        // so the build is put back here, not at the end of a test.
        SetComponentToolBuild(kPortanoBuild);
        ComponentWindowTest::TearDown();
    }
};

TEST_F(ComponentContentTest, EachBuildOffersOnlyItsOwnLibrary)
{
    struct {
        const ComponentToolBuild& build;
        const char* title;
        int32_t page;
    } cases[] = {{kPortanoBuild, "Custom Doors", kCustomDoorsCategory},
                 {kFenstraBuild, "Custom Windows", kCustomWindowsCategory}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        SetComponentToolBuild(c.build);
        // The trees are installed after the build is set and before the panel is made, so each
        // pass checks a fresh panel against its own build.
        InstallComponentToolContentTrees();
        ContentPaletteController panel;
        QComboBox* pages = panel.categoryPopUpButton();
        ASSERT_EQ(pages->count(), 1);
        EXPECT_EQ(pages->itemText(0), QString::fromLatin1(c.title));
        EXPECT_EQ(pages->itemData(0).toInt(), c.page);
        EXPECT_EQ(panel.selectedCategory(), c.page);
        // Every other page must still have a tree, only an empty one: a null tree fails the test
        // just as a filled one does.
        for (int32_t other = 0; other < kContentPageCount; ++other)
            if (other != c.page) {
                ASSERT_NE(panel.categoryTree(other), nullptr);
                EXPECT_TRUE(panel.categoryTree(other)->empty()) << other;
            }
    }
    // The door library's folders are in the door build's tree.
    SetComponentToolBuild(kPortanoBuild);
    InstallComponentToolContentTrees();
    ContentPaletteController doors;
    ASSERT_NE(doors.categoryTree(kCustomDoorsCategory), nullptr);
    EXPECT_FALSE(doors.categoryTree(kCustomDoorsCategory)->empty());
}

}  // namespace
