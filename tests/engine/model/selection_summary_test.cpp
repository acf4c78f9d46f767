/*
 * Checks how the attributes of several objects are merged into one summary record, and how a
 * selection is aligned to the grid. A record starts fresh with its flags at 1; the first object
 * supplies the values, and a later object that differs drops the matching flag to 0, where it
 * stays until the next clear. Tests therefore clear the record before starting another scenario,
 * and leave it alone where merges should build on each other. Pen, fill and dimension attributes
 * go into one record and base elevations into another. The alignment test swaps in its own
 * recorder to control the grid's answer.
 */
#include "engine/model/selection_summary.h"

#include "engine/model/builders.h"
#include "engine/model/dispatch.h"
#include "engine/model/tracking_hooks.h"
#include "engine/model/units.h"
#include "tests/engine/model/edit_fixture.h"

#include <cmath>
#include <cstring>

namespace {

class SelectionSummaryTest : public EditTest {
protected:
    // The base fixture goes first because both clears take their defaults from settings.
    void SetUp() override
    {
        EditTest::SetUp();
        ClearSelectionState(settings, &state);
        ClearSelectionState40(settings, &elevation);
    }

    // Makes a three-point shape without selecting it, since UpdateSelectionState merges the object
    // it is handed whether selected or not. The closed argument matters for the fill, which an
    // open shape does not contribute.
    Objex* Shape(int32_t subtype, bool closed, float penWidth, RGBColor fill = {}, int16_t penStyle = 6)
    {
        Objex* shape = Make(kDetailShapeObj, {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}, closed);
        shape->subtype = subtype;
        shape->penWidth = penWidth;
        shape->fillColor = fill;
        shape->penStyle = penStyle;
        return shape;
    }

    // A dimension whose type data starts with the flag word.
    Objex* Dimension(int16_t type, int32_t flags)
    {
        Objex* dimension = Make(type, {{0, 0, 0}, {5, 0, 0}});
        auto* info = new DimensionInfo();
        info->flags = flags;
        dimension->typeData = info;
        return dimension;
    }

    // The tests' own records, separate from those kept in the document state and in settings.
    SelectionState state;
    SelectionState40 elevation;
};

TEST_F(SelectionSummaryTest, ClearedRecordHoldsTheDefaults)
{
    settings->clearViewColor = {1, 2, 3};
    settings->penColor = {4, 5, 6};
    settings->penWidth = 3;
    settings->penStyle = 2;
    // Bit 7 becomes the arrow position and bit 8 the text frame, so both IDs are expected to be 1
    // below.
    settings->dimensionFlags = (1 << 7) | (1 << 8);
    settings->dimensionArrowStyle = 5090;
    settings->dimensionToleranceStyle = 5055;
    gPattern = 4;
    gTextAlignment = 2;
    // SetUp has already cleared the record once, but with the earlier settings, so the new
    // defaults need a second clear.
    ClearSelectionState(settings, &state);
    EXPECT_EQ(state.ssStateFresh, 1);
    // A flag of 1 means that no difference has been met yet, which also holds for a record with
    // nothing merged.
    for (uint8_t flag : {state.ssFillPattern, state.ssFillColor, state.ssPenWidth, state.ssPenColor,
                         state.ssPenStyle, state.ssArrowPosition, state.ssArrowHead, state.ssTextFrame,
                         state.ssTolerance, state.ssTextAlign})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(state.ssFillPatID, 4);
    EXPECT_EQ(state.ssFillRGBColor, (RGBColor{1, 2, 3}));
    EXPECT_EQ(state.ssPenWidthValue, 3);
    EXPECT_EQ(state.ssPenRGBColor, (RGBColor{4, 5, 6}));
    EXPECT_EQ(state.ssPenStyleType, 2);
    EXPECT_EQ(state.ssArrowPosID, 1);
    EXPECT_EQ(state.ssArrowHeadType, 5090);
    EXPECT_EQ(state.ssTextFrameID, 1);
    EXPECT_EQ(state.ssToleranceType, 5055);
    EXPECT_EQ(state.ssTextAlignType, 2);

    settings->workingElevation = 30.0f;
    ClearSelectionState40(settings, &elevation);
    EXPECT_EQ(elevation.ssStateFresh, 1);
    EXPECT_EQ(elevation.ssBaseElevation, 1);
    EXPECT_FLOAT_EQ(elevation.ssBaseElevationValue, 30.0f);

    // A new document starts with cleared summaries.
    EXPECT_EQ(doc->itsDocState->selectionState.ssStateFresh, 1);
    EXPECT_EQ(doc->itsDocState->selectionState.ssPenColor, 1);
    EXPECT_EQ(doc->itsDocState->elevationSelectionState.ssBaseElevation, 1);
}

TEST_F(SelectionSummaryTest, PenWidthsMergeAsWholeNumbers)
{
    // Widths are rounded before they are compared: 2.4 and 1.6 both become 2, so the flag stays 1.
    UpdateSelectionState(settings, &state, Shape(5, true, 2.4f));
    UpdateSelectionState(settings, &state, Shape(5, true, 1.6f));
    EXPECT_EQ(state.ssStateFresh, 0);
    EXPECT_EQ(state.ssPenWidth, 1);
    EXPECT_EQ(state.ssPenWidthValue, 2);

    // A first width that is not positive rounds away from zero.
    ClearSelectionState(settings, &state);
    UpdateSelectionState(settings, &state, Shape(5, true, -1.6f));
    // Adding a half and truncating would turn -1.6 into -1, so negative widths need rounding of
    // their own.
    EXPECT_EQ(state.ssPenWidthValue, -2);
}

TEST_F(SelectionSummaryTest, OpenShapeLeavesTheFillAsCleared)
{
    const RGBColor cleared = state.ssFillRGBColor;
    UpdateSelectionState(settings, &state, Shape(5, false, 1.0f, {9, 9, 9}));
    EXPECT_EQ(state.ssFillColor, 1);
    EXPECT_EQ(state.ssFillRGBColor, cleared);
    // The open shape has already ended the fresh state, so this colour is compared with the
    // cleared one instead of being taken over, and the flag drops.
    UpdateSelectionState(settings, &state, Shape(5, true, 1.0f, {7, 7, 7}));
    EXPECT_EQ(state.ssFillColor, 0);
    // A cleared flag stays cleared.
    UpdateSelectionState(settings, &state, Shape(5, true, 1.0f, cleared));
    EXPECT_EQ(state.ssFillColor, 0);
}

TEST_F(SelectionSummaryTest, OtherKindsContributeFixedPenValues)
{
    UpdateSelectionState(settings, &state, Shape(5, true, 2.0f, {}, 3));
    // The wall brings fixed values in place of its own: its style differs from the shape's 3 and
    // its width from the shape's 2, so both flags drop.
    UpdateSelectionState(settings, &state, Wall({0, 10}));
    EXPECT_EQ(state.ssPenStyle, 0);
    EXPECT_EQ(state.ssPenWidth, 0);
    EXPECT_EQ(state.ssFillPattern, 1);  // the wall's 0 is the shape's pattern

    // A 2D shape of another subtype counts as any other object.
    ClearSelectionState(settings, &state);
    UpdateSelectionState(settings, &state, Shape(12, true, 2.0f));
    // The shape's own width of 2 is ignored in favour of the fixed -1. The width is the telling
    // check here, because the helper's default pen style is 6 as well.
    EXPECT_EQ(state.ssPenWidthValue, -1);
    EXPECT_EQ(state.ssPenStyleType, 6);

    // Record, settings and object are null in turn. Each call must return without a crash, and the
    // width flag left by the shape above is still 1.
    UpdateSelectionState(settings, nullptr, Wall({0, 10}));
    UpdateSelectionState(nullptr, &state, Wall({0, 10}));
    UpdateSelectionState(settings, &state, nullptr);
    EXPECT_EQ(state.ssPenWidth, 1);
}

TEST_F(SelectionSummaryTest, DimensionFlagWords)
{
    struct Case {
        const char* name;
        int16_t firstType;
        int32_t firstFlags;
        int16_t secondType;
        int32_t secondFlags;
        // Expected flags after both merges: 1 where the two dimensions agree, 0 where they differ.
        uint8_t arrowHead, arrowPosition, textFrame, tolerance;
    };
    // In the first row 0x004 and 0x104 differ only in bit 8, so only the text frame drops. The
    // last row sets bits 7 to 11 on a type 108 object against none on the first; all four flags
    // stay 1, because that type does not contribute its arrow position, text frame or tolerance.
    const Case cases[] = {
        {"TextFrameDiffers", 106, 0x004, 106, 0x104, 1, 1, 0, 1},
        {"ArrowHeadDiffers", 106, 0x004, 106, 0x002, 0, 1, 1, 1},
        {"ToleranceDiffers", 103, 0x200, 104, 0x400, 1, 1, 1, 0},
        {"LeaderKeepsTheOthers", 106, 0x000, 108, 0xF80, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A dropped flag never rises by merging, so without this clear one row's differences would
        // show up in the next.
        ClearSelectionState(settings, &state);
        UpdateSelectionState(settings, &state, Dimension(c.firstType, c.firstFlags));
        UpdateSelectionState(settings, &state, Dimension(c.secondType, c.secondFlags));
        EXPECT_EQ(state.ssArrowHead, c.arrowHead);
        EXPECT_EQ(state.ssArrowPosition, c.arrowPosition);
        EXPECT_EQ(state.ssTextFrame, c.textFrame);
        EXPECT_EQ(state.ssTolerance, c.tolerance);
    }
    // Commands from the flag word: the lowest arrow bit, the first tolerance bit.
    ClearSelectionState(settings, &state);
    // Arrow bits 0x04 and 0x20 are both set and the lower one decides, giving 5088. Of tolerance
    // bits 0x400 and 0x800 the first decides, giving 5055.
    UpdateSelectionState(settings, &state, Dimension(106, 0x24 | 0x400 | 0x800));
    EXPECT_EQ(state.ssArrowHeadType, 5088);
    EXPECT_EQ(state.ssToleranceType, 5055);
    ClearSelectionState(settings, &state);
    // With no bits set, both styles still get a command of their own rather than keeping the
    // cleared value.
    UpdateSelectionState(settings, &state, Dimension(106, 0));
    EXPECT_EQ(state.ssArrowHeadType, 5086);
    EXPECT_EQ(state.ssToleranceType, 5053);
}

TEST_F(SelectionSummaryTest, SelectionSummaryCommandMergesEverySelectedObject)
{
    Objex* a = Shape(5, true, 2.4f);
    Objex* b = Shape(5, true, 3.0f);
    Objex* unselected = Shape(5, true, 9.0f);
    (void)unselected;
    SelectAll(a);
    SelectAll(b);
    // The settings pointer travels as the command's integer argument, and the result lands in its
    // selectionState, not in the fixture's record. The widths round to 2 and 3, so the flag drops
    // only if both selected shapes are merged.
    SelectedObjectAllLayers(doc->itsLayers, 1, kSelectionSummaryCommand, reinterpret_cast<intptr_t>(settings));
    EXPECT_EQ(settings->selectionState.ssStateFresh, 0);
    EXPECT_EQ(settings->selectionState.ssPenWidth, 0);
}

TEST_F(SelectionSummaryTest, ElevationOfRootsRailingsAndTerrain)
{
    Objex* line = Make(kLineObj, {{0, 0, 0}, {1, 0, 0}});
    line->baseElevation = 8.0f;
    UpdateSelectionState40(&elevation, line);
    EXPECT_EQ(elevation.ssStateFresh, 0);
    EXPECT_EQ(elevation.ssBaseElevation, 1);
    EXPECT_FLOAT_EQ(elevation.ssBaseElevationValue, 8.0f);

    // A terrain-following object clears the flag at once, even merged first.
    ClearSelectionState40(settings, &elevation);
    Objex* plant = Make(kPlantObj, {{0, 0, 0}});
    plant->followsTerrain = 1;
    UpdateSelectionState40(&elevation, plant);
    EXPECT_EQ(elevation.ssBaseElevation, 0);
    // The line's ordinary elevation of 8 cannot raise the flag again.
    UpdateSelectionState40(&elevation, line);
    EXPECT_EQ(elevation.ssBaseElevation, 0);

    // A railing: its selected points' elevations, then the last one once more.
    ClearSelectionState40(settings, &elevation);
    Objex* railing = Make(kRailingObj, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    PointAt(railing, 0)->segmentBaseElevation = 5.0f;
    PointAt(railing, 1)->segmentBaseElevation = 5.0f;
    PointAt(railing, 2)->segmentBaseElevation = 9.0f;
    // Only the points at 5 are selected, so the third point's 9 must not count yet.
    SelectPoints(railing, {0, 1});
    UpdateSelectionState40(&elevation, railing);
    EXPECT_EQ(elevation.ssBaseElevation, 1);
    EXPECT_FLOAT_EQ(elevation.ssBaseElevationValue, 5.0f);
    // The record is not cleared here: the third point's 9 meets the 5 held from the previous
    // merge, and the flag drops.
    SelectPoints(railing, {2});
    UpdateSelectionState40(&elevation, railing);
    EXPECT_EQ(elevation.ssBaseElevation, 0);

    // Without a selected point a railing merges 0.
    ClearSelectionState40(settings, &elevation);
    Objex* bare = Make(kRailingObj, {{0, 0, 0}, {10, 0, 0}});
    UpdateSelectionState40(&elevation, bare);
    EXPECT_FLOAT_EQ(elevation.ssBaseElevationValue, 0.0f);

    // The root speaks for its members.
    ClearSelectionState40(settings, &elevation);
    Objex* group = Make(kGroupObj, {});
    group->baseElevation = 6.0f;
    // The member's own elevation is never set, so the 6 expected below can only come from the
    // group.
    Objex* member = Child(group, kLineObj, {{0, 0, 0}});
    UpdateSelectionState40(&elevation, member);
    EXPECT_FLOAT_EQ(elevation.ssBaseElevationValue, 6.0f);
}

TEST_F(SelectionSummaryTest, ElevationOfWalls)
{
    // One selected point and no selected attachment: nothing merged, still fresh.
    Objex* wall = Wall({0, 10, 20, 30});
    // One point does not make up a segment, so the wall has no elevation to offer and the record
    // must stay untouched.
    SelectPoints(wall, {1});
    UpdateSelectionState40(&elevation, wall);
    EXPECT_EQ(elevation.ssStateFresh, 1);
    EXPECT_EQ(elevation.ssBaseElevation, 1);

    // Two selected segments of differing elevations.
    PointAt(wall, 0)->segmentBaseElevation = 4.0f;
    PointAt(wall, 1)->segmentBaseElevation = 6.0f;
    // A segment's elevation is kept on its starting point. Points 0 and 2 enclose the segments
    // starting at points 0 and 1, so 4 meets 6 although point 1 itself is not selected.
    SelectPoints(wall, {0, 2});
    UpdateSelectionState40(&elevation, wall);
    EXPECT_EQ(elevation.ssStateFresh, 0);
    EXPECT_EQ(elevation.ssBaseElevation, 0);

    // A selected door whose host points are not both selected, in world units.
    ClearSelectionState40(settings, &elevation);
    Objex* host = Wall({0, 10, 20});
    Objex* door = Attach(host, 0);
    AppendPointToObject(CreatePointAt(2, 0, 0, door), door);
    SelectAll(door);
    Record(door)->elevation = 48.0f;
    // The wall is passed, not the door: the merge finds the selected door through its host. The
    // door's 48 is converted on the way, so the expected value goes through the same conversion.
    UpdateSelectionState40(&elevation, host);
    EXPECT_EQ(elevation.ssStateFresh, 0);
    EXPECT_FLOAT_EQ(elevation.ssBaseElevationValue, ConvertScreenToWorld(48.0f, settings, false));

    // A whole closed wall: its segments, its closing segment and itself.
    ClearSelectionState40(settings, &elevation);
    Objex* closed = Wall({0, 10, 20}, true);
    for (Poinz* p = closed->firstPoint; p; p = p->next)
        p->segmentBaseElevation = 3.0f;
    // The wall's own elevation is merged along with its segments, so it has to match their 3 for
    // the flag to stay 1.
    closed->baseElevation = 3.0f;
    SelectAll(closed);
    UpdateSelectionState40(&elevation, closed);
    EXPECT_EQ(elevation.ssBaseElevation, 1);
    PointAt(closed, 2)->segmentBaseElevation = 2.0f;  // the closing segment
    UpdateSelectionState40(&elevation, closed);
    EXPECT_EQ(elevation.ssBaseElevation, 0);
}

TEST_F(SelectionSummaryTest, ElevationPaneAndFirstSelectedObject)
{
    UpdateSelectionState40Controls(&elevation);
    EXPECT_EQ(shell.CountCalls("SetElevationPane"), 1);

    uint32_t id = 0;
    EXPECT_FALSE(FindFirstSelectedObjectID(&id));
    Make(kLineObj, {{0, 0, 0}});
    Objex* second = Make(kLineObj, {{0, 0, 0}});
    Objex* third = Make(kLineObj, {{0, 0, 0}});
    SelectAll(second);
    SelectAll(third);
    // Of the two selected lines the one made earlier is found, and the unselected line before it
    // is skipped.
    EXPECT_TRUE(FindFirstSelectedObjectID(&id));
    EXPECT_EQ(id, second->objectID);
    // A null output pointer gives false even though objects are selected.
    EXPECT_FALSE(FindFirstSelectedObjectID(nullptr));
}

// Answers a fixed grid point and keeps what it was asked.
class SnappingShell : public RecordingHooks {
public:
    void Install() override
    {
        // The base call comes first because it installs the recording entries; done afterwards, it
        // would put the recording version back over the lambda.
        RecordingHooks::Install();
        gTrackingHooks.SnapPointToGrid = [](const DocState*, int16_t h, int16_t v, FloatPoint* out) {
            // A hook is a plain function pointer and cannot carry this object, so the lambda asks
            // for the installed recorder. It works only while a SnappingShell is the one
            // installed.
            SnappingShell& self = Installed<SnappingShell>();
            self.askedH = h;
            self.askedV = v;
            *out = self.answer;
            return true;
        };
    }
    FloatPoint answer;
    int16_t askedH = 0;
    int16_t askedV = 0;
};

TEST_F(SelectionSummaryTest, AlignSelectedToGridMovesByTheSnappedCorner)
{
    // Top view: the plan's x and z are the view's across and down.
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    // At 90 degrees the cosine is nearly 0 and the sine is 1. The cosine is not exactly 0 in
    // floating point, hence the tolerances in the checks below.
    gCosXAngle = std::cos(90.0f * gPiDiv180);
    gSinXAngle = std::sin(90.0f * gPiDiv180);
    settings->viewOrientation = 2;
    SnappingShell snapping;
    snapping.answer = {0.0f, 12.0f};
    snapping.Install();

    Objex* line = Make(kLineObj, {{5, 0, 7}, {15, 0, 20}});
    SelectAll(line);
    Make(kLineObj, {{-50, 0, -50}, {-40, 0, -40}});  // not selected: outside the corner
    struct Case {
        int32_t command;
        int16_t h, v;
    };
    // The line spans 5 to 15 across and 7 to 20 down, and the command picks the corner that is
    // snapped; 0 stands for left top. The move is the answer minus that corner: for right top, x
    // goes from 5 to 5 + (0 - 15) = -10 and z from 7 to 7 + (12 - 7) = 12.
    for (const Case& c : {Case{0, 5, 7}, Case{kAlignRightTop, 15, 7}, Case{kAlignRightBottom, 15, 20},
                          Case{kAlignLeftBottom, 5, 20}}) {
        SCOPED_TRACE(c.command);
        // Put the line back where it started.
        PointAt(line, 0)->position = {5, 0, 7};
        PointAt(line, 1)->position = {15, 0, 20};
        AlignSelectedToGrid(c.command);
        EXPECT_EQ(snapping.askedH, c.h);
        EXPECT_EQ(snapping.askedV, c.v);
        EXPECT_NEAR(PointAt(line, 0)->position.x, 5.0f - c.h, 1e-4f);
        EXPECT_NEAR(PointAt(line, 0)->position.y, 0.0f, 1e-4f);
        EXPECT_NEAR(PointAt(line, 0)->position.z, 7.0f + 12.0f - c.v, 1e-4f);
    }
    // Puts the fixture's recorder back, whose default entry offers no grid point. The single
    // recorded call below shows that the grid was still asked.
    shell.Install();

    // Without a grid nothing moves.
    PointAt(line, 0)->position = {5, 0, 7};
    AlignSelectedToGrid(0);
    EXPECT_FLOAT_EQ(PointAt(line, 0)->position.x, 5.0f);
    EXPECT_EQ(shell.CountCalls("SnapPointToGrid"), 1);
}

}  // namespace
