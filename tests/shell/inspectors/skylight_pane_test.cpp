// The skylight pane on roofs made in code: only the selected skylights
// change, each changed roof is fitted again (a skylight too wide for its
// roof goes, with its notice), and a trim edit fits every roof of the floor.

#include "tests/shell/inspectors/openings_fixture.h"

#include "engine/tracking/roof_attachments.h"
#include "shell/inspectors/opening_styles.h"
#include "shell/inspectors/skylight_pane.h"
#include "engine/openings3d/custom_openings.h"


#include <gtest/gtest.h>

namespace {

// Gives each test the same skylight defaults and one selected-or-not choice of skylights on a
// fresh gable roof, which the tests fill themselves.
class SkylightPaneTest : public OpeningsTest {
protected:
    void SetUp() override
    {
        OpeningsTest::SetUp();
        settings->skylightWidth = 20.0f;
        settings->skylightLength = 24.0f;
        // Skylights made by the tests start with this trim width, so typing 3 later counts as no
        // change.
        settings->skylightFrameWidth = 3.0f;
        settings->skylightStyle = kRectangularSkylight;
        roof = GableRoof(kRoofObj, 0, 0, 300, 200);
    }
    SkylightInspectorController* pane(bool selection = true)
    {
        return Shown<SkylightInspectorController>(PaneClass::kSkylight, selection);
    }
    // Returns the live record, so a call after an edit sees the new values. The object must be a
    // skylight, as typeData is cast unchecked, and it must still exist.
    static RoofAttachmentRecord& Record(Objex* skylight)
    {
        return *static_cast<RoofAttachmentRecord*>(skylight->typeData);
    }
    // Compares pointers without looking into the child, so it can be asked about a skylight that
    // an edit has already taken off the roof.
    static bool HasChild(Objex* parent, Objex* child)
    {
        for (Objex* c = parent->firstChild; c; c = c->next) {
            if (c == child)
                return true;
        }
        return false;
    }
    Objex* roof = nullptr;
};

TEST_F(SkylightPaneTest, OnlyTheSelectedSkylightsTakeAnEdit)
{
    Objex* chosen = Skylight(roof, 60, 40, 15, 15);
    Objex* other = Skylight(roof, 200, 40, 15, 15, false);
    SkylightInspectorController* p = pane();
    ASSERT_EQ(inspector->currentPaneView(), p->inspectorView());
    EXPECT_NEAR(Value(p->skylightWidthText), 15.0f, 0.001f);
    TypeIntoField(p->skylightWidthText, QStringLiteral("18"));
    // The record holds plan units while the typed text and the document default do not, hence
    // Plan() here and a plain 18 for the default below.
    EXPECT_NEAR(Record(chosen).width, Plan(18.0f), 0.001f);
    EXPECT_NEAR(Record(other).width, Plan(15.0f), 0.001f);
    EXPECT_TRUE(HasChild(roof, chosen));
    EXPECT_FLOAT_EQ(settings->skylightWidth, 18.0f);
    EXPECT_EQ(UndoActionName(), "Skylight Width");

    // The values the skylight has already: nothing changes, nothing recorded.
    const int32_t slot = undoSlot();
    p = pane();
    // 18 is the width from the edit above; 15 and 3 are the height and trim the skylight was made
    // with. The slot is compared once after the three entries, so a step from any of them shows.
    TypeIntoField(p->skylightWidthText, QStringLiteral("18"));
    TypeIntoField(p->skylightHeightText, QStringLiteral("15"));
    TypeIntoField(p->skylightTrimText, QStringLiteral("3"));
    EXPECT_EQ(undoSlot(), slot);
}

TEST_F(SkylightPaneTest, ASkylightTooWideForItsRoofIsRemovedWithItsNoticeAndTheStepKept)
{
    Objex* skylight = Skylight(roof, 60, 40, 15, 15);
    SkylightInspectorController* p = pane();
    const int32_t slot = undoSlot();
    // The field itself accepts 400; it is the fit to the roof that fails afterwards. That is why
    // the step is kept, where a refused number such as 70000 below records nothing.
    TypeIntoField(p->skylightWidthText, QStringLiteral("400"));
    EXPECT_FALSE(HasChild(roof, skylight));
    EXPECT_TRUE(shell.ShowedAlert("One or more components have been removed."));
    EXPECT_NE(undoSlot(), slot);
    EXPECT_EQ(UndoActionName(), "Skylight Width");
}

// A trim edit fits the skylights of every roof of the floor again, even of
// a roof none of whose skylights was selected.
TEST_F(SkylightPaneTest, ATrimEditFitsEveryRoofOfTheFloor)
{
    Objex* skylight = Skylight(roof, 60, 40, 15, 15);
    // Placed beside the first roof and given no selected skylight, so the pane can reach it only
    // by going over the whole floor.
    Objex* other = GableRoof(kRoofObj, 400, 0, 300, 200);
    // Made without a fit: only a fit of that roof finds it too wide.
    Objex* tooWide = Skylight(other, 460, 40, 400, 15, false);
    SkylightInspectorController* p = pane();
    TypeIntoField(p->skylightTrimText, QStringLiteral("2"));
    // The selected skylight takes the new trim and still fits, which shows that the second fit
    // removes only what is too wide.
    EXPECT_NEAR(Record(skylight).trimWidth, Plan(2.0f), 0.001f);
    EXPECT_FALSE(HasChild(other, tooWide));
    EXPECT_TRUE(HasChild(roof, skylight));
    EXPECT_EQ(UndoActionName(), "Skylight Trim Width");
    EXPECT_FLOAT_EQ(settings->skylightFrameWidth, 2.0f);
}

TEST_F(SkylightPaneTest, RoundStylesLeaveTheHeightOffForToolAndObjects)
{
    gCurTool = kSkylightTool;
    // The rectangular style comes last, so the loop also shows that the height field comes back on
    // after the round styles had turned it off.
    for (const int16_t style : {kOctagonalSkylight, kCircularSkylight, kRectangularSkylight}) {
        settings->skylightStyle = style;
        SkylightInspectorController* p = pane(false);
        EXPECT_EQ(p->skylightHeightText->isEnabled(), style == kRectangularSkylight) << style;
    }
    gCurTool = kArrowTool;
    Objex* skylight = Skylight(roof, 60, 40, 15, 15);
    SkylightInspectorController* p = pane();
    // Row 1 is the octagonal style. The height field must go off at once, and again when the pane
    // is reloaded from the selected skylight.
    ClickRow(p->skylightStyleTableView, 1);
    EXPECT_EQ(Record(skylight).style, kOctagonalSkylight);
    EXPECT_EQ(settings->skylightStyle, kOctagonalSkylight);
    EXPECT_EQ(UndoActionName(), "Skylight Style");
    EXPECT_FALSE(p->skylightHeightText->isEnabled());
    p = pane();
    EXPECT_FALSE(p->skylightHeightText->isEnabled());
    EXPECT_EQ(p->skylightStyleTableView->currentRow(), 1);
}

TEST_F(SkylightPaneTest, BadInputChangesNothing)
{
    Objex* skylight = Skylight(roof, 60, 40, 15, 15);
    SkylightInspectorController* p = pane();
    // A full copy, not a reference, so the defaults from before the typing stay available for
    // comparison.
    const DocState before = *settings;
    const int32_t slot = undoSlot();
    for (QLineEdit* field : {p->skylightWidthText, p->skylightHeightText, p->skylightTrimText}) {
        // Covers text that parses to no finite number, a negative size, and sizes beyond either
        // end of the range. The skylight is checked after each entry, so a bad value that slipped
        // through is caught where it happened.
        for (const char* typed : {"nan", "inf", "-1", "70000", "0.01"}) {
            TypeIntoField(field, QString::fromLatin1(typed));
            SCOPED_TRACE(field->objectName().toStdString() + " " + typed);
            EXPECT_NEAR(Record(skylight).width, Plan(15.0f), 0.001f);
            EXPECT_NEAR(Record(skylight).height, Plan(15.0f), 0.001f);
            EXPECT_NEAR(Record(skylight).trimWidth, Plan(3.0f), 0.001f);
            EXPECT_EQ(settings->skylightWidth, before.skylightWidth);
            EXPECT_EQ(settings->skylightLength, before.skylightLength);
            EXPECT_EQ(settings->skylightFrameWidth, before.skylightFrameWidth);
            // A refusal must put a value back into the field, not leave it blank.
            EXPECT_FALSE(field->text().isEmpty());
        }
    }
    EXPECT_EQ(undoSlot(), slot);
}

}  // namespace
