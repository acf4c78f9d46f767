/*
 * Drives the staircase, railing and deck panes by typing and by calling their button handlers,
 * then checks the selected objects, the document defaults and the undo record. The fixture sets
 * known defaults and waits until the inspector is on screen before input is sent. Which edits
 * record a step differs by pane: a new staircase default does so even with nothing selected, while
 * a railing default does not. Deck edits work on segments, which depend on the selected points,
 * and inserting steps adds a child object to the deck.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/construct3d/railings.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/model/typed_input.h"
#include "engine/model/units.h"
#include "engine/tracking/deck_construction.h"
#include "shell/inspectors/deck_panes.h"
#include "shell/inspectors/stair_panes.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class StairDeckPanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        // Fixed starting defaults, so that a test can tell a default put back after a refusal from
        // a value that belongs to the object.
        settings->stairTotalRise = 96.0f;
        settings->railHeight = 36.0f;
        settings->deckBalusterSpacing = 4.0f;
        settings->deckStepWidth = 36.0f;
        inspector->show();
        ASSERT_TRUE(WaitForExposed(inspector->window()));
    }
    template <class Pane>
    Pane* paneOf(PaneClass which)
    {
        // An unchecked cast: the Pane type must match the PaneClass given.
        return static_cast<Pane*>(inspector->pane(which));
    }
    // Reads the field through the engine's own text parser, so tests compare the number and not
    // the way it is written.
    static float Shown(QLineEdit* field)
    {
        LineEditField text(field);
        return GetFloatItem(&text);
    }
    // A selected staircase with its height in param5; tests give it a height other than the
    // default of 96 to tell the two apart.
    Objex* Stair(float height)
    {
        Objex* stair = Make(kStaircaseObj, {{0, 0}, {0, 100}}, true);
        stair->param5 = height;
        return stair;
    }
    // A selected deck. Closing it adds a segment from the last point back to the first, so three
    // points then make three segments instead of two.
    Objex* Deck(std::initializer_list<std::pair<float, float>> points, bool closed)
    {
        Objex* deck = Make(kDeckObj, points, true);
        deck->closed = closed ? 1 : 0;
        return deck;
    }
};

TEST_F(StairDeckPanesTest, StairLengthsOpenAtBothEnds)
{
    Objex* stair = Stair(100.0f);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<StairInspectorController>(PaneClass::kStair);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    // 10000 is itself outside the range while 9999.5 is inside. After the refusal the field shows
    // the default 96, not the staircase's own 100.
    TypeIntoField(pane->stairHeightText, QStringLiteral("10000"));
    EXPECT_FLOAT_EQ(stair->param5, 100.0f);
    EXPECT_FLOAT_EQ(Shown(pane->stairHeightText), 96.0f) << "the default again";
    TypeIntoField(pane->stairHeightText, QStringLiteral("9999.5"));
    EXPECT_FLOAT_EQ(stair->param5, 9999.5f);
    EXPECT_FLOAT_EQ(settings->stairTotalRise, 9999.5f);
}

TEST_F(StairDeckPanesTest, AStairValueEverySelectedStairHasRebuildsNothingButIsANewDefaultWithUndo)
{
    Stair(120.0f);
    Stair(120.0f);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<StairInspectorController>(PaneClass::kStair);
    // Puts a known name on top of the undo record. If an edit records nothing, that name is still
    // the one read back.
    StoreUndo("Before");
    // Static so that the lambda below needs no capture and can serve as a plain function pointer;
    // set to 0 apart from its definition because a static is initialised only once.
    static int sRebuilt;
    sRebuilt = 0;
    gConstructionHooks.UpdateStairObject = [](Objex*) { ++sRebuilt; };
    // Both staircases already have 120, so none is rebuilt, but the default moves from 96 to 120
    // and that alone earns an undo step.
    TypeIntoField(pane->stairHeightText, QStringLiteral("120"));
    EXPECT_EQ(sRebuilt, 0);
    EXPECT_EQ(UndoActionName(), "Staircase Height");
    EXPECT_FLOAT_EQ(settings->stairTotalRise, 120.0f);

    // The same value again is neither a change nor a new default.
    StoreUndo("After");
    TypeIntoField(pane->stairHeightText, QStringLiteral("120"));
    EXPECT_EQ(UndoActionName(), "After");

    // A check box records its step even when nothing changes.
    pane->skirtWallsButton->setChecked(false);
    // setChecked does not send the clicked signal, so the handler is called directly.
    pane->checkBoxChanged(pane->skirtWallsButton);
    EXPECT_EQ(UndoActionName(), "Skirt Walls");
    // Also proves that the counter works, so the zero above cannot come from a hook that is never
    // called.
    TypeIntoField(pane->stairHeightText, QStringLiteral("130"));
    EXPECT_GT(sRebuilt, 0) << "a value that differs rebuilds";
}

TEST_F(StairDeckPanesTest, TheToolsDefaultsUndoForStairsButNotForRailings)
{
    gCurTool = 7058;
    // Nothing is selected, so the current tool decides which pane is shown.
    inspector->updatePropertiesState(true);
    auto* stairs = paneOf<StairInspectorController>(PaneClass::kStair);
    ASSERT_EQ(inspector->currentPaneView(), stairs->inspectorView());
    StoreUndo("Before");
    TypeIntoField(stairs->stairHeightText, QStringLiteral("100"));
    EXPECT_EQ(UndoActionName(), "Staircase Height");
    EXPECT_FLOAT_EQ(settings->stairTotalRise, 100.0f);

    gCurTool = 7060;
    inspector->updatePropertiesState(true);
    auto* rails = paneOf<RailInspectorController>(PaneClass::kRail);
    ASSERT_EQ(inspector->currentPaneView(), rails->inspectorView());
    EXPECT_FALSE(rails->includePostButton->isVisible());
    // The slot is compared here instead of the action name, which would not show a second step of
    // the same name.
    const int32_t slot = model->itsCurrentUndo;
    TypeIntoField(rails->railHeightText, QStringLiteral("40"));
    EXPECT_FLOAT_EQ(settings->railHeight, 40.0f);
    EXPECT_EQ(model->itsCurrentUndo, slot);
}

TEST_F(StairDeckPanesTest, RailingPostsFollowTheSelectedPoints)
{
    Objex* rail = Make(kRailingObj, {{0, 0}, {100, 0}, {200, 0}}, true);
    // Takes the middle point out of the selection while the railing itself stays selected, so the
    // post flag must be set on the first point and not on the second.
    rail->firstPoint->next->selected = 0;
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<RailInspectorController>(PaneClass::kRail);
    pane->includePostButton->setChecked(true);
    pane->includePostButtonChanged();
    EXPECT_TRUE(rail->firstPoint->segmentFlags & kIncludePostFlag);
    EXPECT_FALSE(rail->firstPoint->next->segmentFlags & kIncludePostFlag);
    EXPECT_EQ(UndoActionName(), "Handrail Posts");
}

TEST_F(StairDeckPanesTest, BalusterSpacingOfDecksStaysBelow73)
{
    Objex* deck = Deck({{0, 0}, {100, 0}}, false);
    deck->param2 = 4.0f;
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<DeckObjectInspectorController>(PaneClass::kDeckObject);
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    // The limit itself is refused and 72.5, just below it, is taken.
    TypeIntoField(pane->balusterSpacingText, QStringLiteral("73"));
    EXPECT_FLOAT_EQ(deck->param2, 4.0f);
    TypeIntoField(pane->balusterSpacingText, QStringLiteral("72.5"));
    EXPECT_FLOAT_EQ(deck->param2, 72.5f);
    EXPECT_EQ(UndoActionName(), "Handrail Baluster Spacing");

    gCurTool = kDeckWithRailingTool;
    // With the deck deselected the tool's own pane comes up, which edits the default alone.
    SelectObj(deck, kDeselect, 0);
    inspector->updatePropertiesState(true);
    auto* tool = paneOf<DeckToolInspectorController>(PaneClass::kDeckTool);
    ASSERT_EQ(inspector->currentPaneView(), tool->inspectorView());
    TypeIntoField(tool->balusterSpacingText, QStringLiteral("73"));
    // 72.5 and not the 4 from SetUp, because the edit on the deck above had already become the
    // default.
    EXPECT_FLOAT_EQ(settings->deckBalusterSpacing, 72.5f);
    TypeIntoField(tool->balusterSpacingText, QStringLiteral("6"));
    EXPECT_FLOAT_EQ(settings->deckBalusterSpacing, 6.0f);
}

TEST_F(StairDeckPanesTest, SegmentFlagsReachTheClosingSegmentAndARailHeightNeedsASegment)
{
    Objex* deck = Deck({{0, 0}, {100, 0}, {100, 100}}, true);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<DeckObjectInspectorController>(PaneClass::kDeckObject);
    pane->skirtingButton->setChecked(true);
    pane->skirtingButtonChanged();
    // The three points stand for the three segments of the closed deck, the last of them for the
    // closing one.
    for (Poinz* p = deck->firstPoint; p; p = p->next)
        EXPECT_TRUE(p->segmentFlags & kDeckSkirtToGroundFlag);
    EXPECT_EQ(settings->deckSkirting, 1);
    TypeIntoField(pane->railHeightText, QStringLiteral("40"));
    EXPECT_FLOAT_EQ(LastPoint(deck)->startHeight, 40.0f) << "the segment from the last point to the first";

    // One point alone selects no segment: nothing changes, no undo, a new default.
    for (Poinz* p = deck->firstPoint->next; p; p = p->next)
        p->selected = 0;
    StoreUndo("Before");
    TypeIntoField(pane->railHeightText, QStringLiteral("30"));
    EXPECT_FLOAT_EQ(deck->firstPoint->startHeight, 40.0f);
    EXPECT_EQ(UndoActionName(), "Before");
    EXPECT_FLOAT_EQ(settings->deckRailHeight, 30.0f);

    // Open steps stay as the deck tool writes them.
    pane->openStepsButton->setChecked(true);
    pane->openStepsButtonChanged();
    EXPECT_EQ(settings->deckOpenSteps, 1);
    EXPECT_EQ(deck->plantAge, 0.0f);
}

TEST_F(StairDeckPanesTest, StepsGoOnStraightSegmentsCentredAndCurvedOnesAreRefused)
{
    // 40 plan units long; the step default is 60 plan units wide.
    settings->deckStepWidth = ConvertScreenToWorld(60.0f, settings, false);
    const float x = 40.0f;
    Objex* deck = Deck({{0, 0}, {x, 0}}, false);
    inspector->updatePropertiesState(true);
    auto* pane = paneOf<DeckObjectInspectorController>(PaneClass::kDeckObject);
    pane->insertStepsButtonChanged();
    Objex* steps = deck->firstChild;
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->type, kDeckStepsObj);
    const auto* record = static_cast<const AttachmentRecord*>(steps->typeData);
    // The default of 60 is wider than the 40 unit segment, so the steps are narrowed to 35, which
    // is 5 less than the segment, and their middle falls at 40 / 2 = 20.
    EXPECT_FLOAT_EQ(record->width, 35.0f);
    EXPECT_FLOAT_EQ((steps->firstPoint->position.x + steps->firstPoint->next->position.x) / 2.0f, 20.0f);
    EXPECT_EQ(UndoActionName(), "Insert Deck Steps");

    Objex* curved = Deck({{0, 200}, {100, 200}}, false);
    SelectObj(deck, kDeselect, 0);
    // A nonzero tangent on the first point is what makes this segment curved; the two points alone
    // would give a straight one.
    curved->firstPoint->outTangent = {20.0f, 0.0f, 30.0f};
    inspector->updatePropertiesState(true);
    pane->insertStepsButtonChanged();
    EXPECT_TRUE(shell.ShowedAlert("Unable to insert deck steps."));
    EXPECT_EQ(curved->firstChild, nullptr);
}

}  // namespace

// Spacings that would take more balusters than the builders make are refused
// by the railing and the deck panes alike; a wider one is taken.
TEST_F(StairDeckPanesTest, ASpacingNeedingTooManyBalustersIsRefused)
{
    struct Case {
        int16_t type;
        PaneClass pane;
        const char* taken;
    };
    // The accepted value differs by type because decks stop below 73, while a railing takes 1000.
    for (const Case& c : {Case{kRailingObj, PaneClass::kRail, "1000"}, Case{kDeckObj, PaneClass::kDeckObject, "72"}}) {
        // The great length makes the count of balusters, and not a plain lower limit on the
        // spacing, the likely reason to refuse 0.02.
        Objex* path = Make(c.type, {{0, 0}, {500000, 0}}, true);
        path->param1 = 36.0f;
        path->param2 = 4.0f;
        inspector->updatePropertiesState(true);
        auto* pane = static_cast<PaneBase*>(inspector->pane(c.pane));
        ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView()) << c.type;
        // The two controllers are unrelated to each other beyond PaneBase, so the field is found
        // by the object name they share.
        auto* spacing = pane->inspectorView()->findChild<QLineEdit*>("balusterSpacingText");
        ASSERT_NE(spacing, nullptr);
        TypeIntoField(spacing, QStringLiteral("0.02"));
        EXPECT_FLOAT_EQ(path->param2, 4.0f) << c.type;
        TypeIntoField(spacing, QString::fromLatin1(c.taken));
        EXPECT_NE(path->param2, 4.0f) << c.type;
        // Uses the spacing the object really took, so the check holds even if the stored value was
        // rounded.
        EXPECT_LE(RailingPieceCount(path, path->param2), kMostRailingPieces) << c.type;
        // Deselected so that the next round has just its own object selected and gets the right
        // pane.
        SelectObj(path, kDeselect, 0);
    }
}
