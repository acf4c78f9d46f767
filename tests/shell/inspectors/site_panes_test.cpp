/*
 * Drives the inspector panes for fences, pathways, edgings, foundation beams, piers and the gate
 * tool by typing, choosing and clicking as a user would. An accepted edit is followed to the
 * selected objects, to the default that the tool uses next, to the undo ring and to the 3D redraw
 * hook; a refused one must leave them as they were. The fixture swaps the redraw hook for a
 * recorder, so a test can tell which objects a pane had redrawn. A pane has to be shown again
 * after the selection or the tool changes, because that call picks the pane and loads its fields.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/construct3d/fences.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/readouts.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/tracking/path_trackers.h"
#include "shell/inspectors/site_panes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The objects whose 3D form the panes had redrawn.
std::vector<Objex*> gChanged3D;
// A plain function with its list at file scope, because the hook is a bare function pointer and
// cannot carry a capture.
void CountChanged3D(Objex* o) { gChanged3D.push_back(o); }
// True from the first redraw until SetUp clears the list for the next test, so a second check on
// the same object does not prove a second redraw.
bool Redrawn3D(Objex* o) { return std::find(gChanged3D.begin(), gChanged3D.end(), o) != gChanged3D.end(); }

class SitePanesTest : public InspectorTest {
protected:
    // The base fixture goes first, so the hook saved here is the one in force once it has
    // finished. The edging style is a global that outlives a test, hence its reset along with the
    // redraw list.
    void SetUp() override
    {
        InspectorTest::SetUp();
        ASSERT_TRUE(ShowInspectorForInput());
        savedHook_ = gRenderHooks.ObjectChanged3D;
        gRenderHooks.ObjectChanged3D = &CountChanged3D;
        gChanged3D.clear();
        gEdgingStyleFlag = 0;
    }
    void TearDown() override
    {
        // The hook goes back before the base fixture tears down, so nothing done there is recorded
        // as a redraw.
        gRenderHooks.ObjectChanged3D = savedHook_;
        InspectorTest::TearDown();
    }

    template <class Pane>
    Pane* pane(PaneClass which)
    {
        // The cast is unchecked: Pane must be the controller class that belongs to this PaneClass,
        // or the result is undefined.
        return static_cast<Pane*>(inspector->pane(which));
    }
    // Shows the selection (or, with none, the tool's defaults) and checks
    // that the pane is the one shown.
    template <class Pane>
    Pane* show(PaneClass which, bool selection = true)
    {
        // The update has to come before the comparison, since it decides which pane is current.
        // The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns
        // a value.
        inspector->updatePropertiesState(selection);
        Pane* shown = pane<Pane>(which);
        EXPECT_EQ(inspector->currentPaneView(), shown->inspectorView());
        return shown;
    }
    // Sets the span length (param1) and the post width (param4). The span height (param2) and post
    // height (param3) stay as Make leaves them, and a test below counts on param2 being 0.
    Objex* Fence(int32_t style, bool selected = true, float length = 200.0f)
    {
        Objex* fence = Make(kFenceObj, {{0, 0}, {length, 0}}, selected);
        fence->textureID = style;
        fence->param1 = 60.0f;
        fence->param4 = 4.0f;
        return fence;
    }
    // The current position in the undo ring. Taken before and after an edit, an equal value means
    // that no step was recorded.
    int32_t undoSlot() const { return model->itsCurrentUndo; }

private:
    void (*savedHook_)(Objex*) = nullptr;
};

// One typed size must reach the selected custom fence, the document default and an undo step named
// after the field, while a custom fence that is not selected keeps its 60.
TEST_F(SitePanesTest, FenceSizesGoToSelectedCustomFencesOnly)
{
    Objex* custom = Fence(kCustomFenceStyle);
    Objex* unselected = Fence(kCustomFenceStyle, false);
    auto* fences = show<FenceInspectorController>(PaneClass::kFence);
    EXPECT_EQ(fences->stylePopUpButton->currentText(), "Custom Fence");
    ASSERT_TRUE(fences->spanLengthText->isEnabled());
    TypeInto(fences->spanLengthText, "40");
    EXPECT_FLOAT_EQ(custom->param1, 40.0f);
    EXPECT_FLOAT_EQ(unselected->param1, 60.0f);
    EXPECT_FLOAT_EQ(settings->setting289, 40.0f);
    EXPECT_EQ(UndoActionName(), "Custom Fence Span Length");
    EXPECT_TRUE(Redrawn3D(custom));
    EXPECT_FALSE(Redrawn3D(unselected));
    TypeInto(fences->postHeightText, "50");
    EXPECT_FLOAT_EQ(custom->param3, 50.0f);
    EXPECT_EQ(UndoActionName(), "Custom Fence Post Height");

    // A built-in fence keeps its sizes, and a size that changed no fence
    // records nothing, though the default takes it.
    DoSelectObject(custom, kDeselect);
    // Made selected after the custom fence was deselected, so the pane now has a built-in style
    // alone to deal with.
    Objex* picket = Fence(kPicketFenceStyle);
    fences = show<FenceInspectorController>(PaneClass::kFence);
    EXPECT_FALSE(fences->spanHeightText->isEnabled());
    const int32_t slot = undoSlot();
    fences->spanHeightText->setEnabled(true);  // as if typed before the style changed
    // With the field forced on, the typing reaches the edit code, which must look at the fence's
    // style itself instead of relying on the disabled field. The picket fence keeps 0 and the
    // default becomes 30.
    TypeInto(fences->spanHeightText, "30");
    EXPECT_FLOAT_EQ(picket->param2, 0.0f);
    EXPECT_FLOAT_EQ(settings->setting290, 30.0f);
    EXPECT_EQ(undoSlot(), slot);
}

TEST_F(SitePanesTest, FenceStylesShowMixedSelectionsAndRecordOnlyWhenAFenceChanged)
{
    Objex* privacy = Fence(kPrivacyFenceStyle);
    Objex* custom = Fence(kCustomFenceStyle);
    auto* fences = show<FenceInspectorController>(PaneClass::kFence);
    // Two styles in one selection have no common entry, so the pop-up shows none, and the size
    // fields go off because one of the fences is not custom.
    EXPECT_EQ(fences->stylePopUpButton->currentIndex(), -1);
    for (QLineEdit* field : {fences->spanLengthText, fences->spanHeightText, fences->postWidthText,
                             fences->postHeightText, fences->gateHeightText})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    ChooseByKeys(fences->stylePopUpButton, kPicketFenceStyle);
    EXPECT_EQ(privacy->textureID, kPicketFenceStyle);
    EXPECT_EQ(custom->textureID, kPicketFenceStyle);
    EXPECT_EQ(settings->fenceStyle, kPicketFenceStyle);
    EXPECT_EQ(UndoActionName(), "Fence Style");
    // Both fences differed from the chosen style, so both had to be rebuilt.
    EXPECT_TRUE(Redrawn3D(privacy) && Redrawn3D(custom));

    // The tool's default alone: no undo.
    DoSelectObject(privacy, kDeselect);
    DoSelectObject(custom, kDeselect);
    gCurTool = 7505;
    fences = show<FenceInspectorController>(PaneClass::kFence, false);
    EXPECT_EQ(fences->stylePopUpButton->currentData().toInt(), kPicketFenceStyle);
    // Read after the pane is shown, so the comparison below covers the choice alone.
    const int32_t slot = undoSlot();
    ChooseByKeys(fences->stylePopUpButton, kCustomFenceStyle);
    EXPECT_EQ(settings->fenceStyle, kCustomFenceStyle);
    // With nothing selected the size fields follow the default style, so choosing custom turns
    // them on at once.
    EXPECT_TRUE(fences->spanLengthText->isEnabled());
    EXPECT_EQ(undoSlot(), slot);
    EXPECT_EQ(privacy->textureID, kPicketFenceStyle);
}

TEST_F(SitePanesTest, PathwayWidthAndStyleGoToThePathsAndTheDefaults)
{
    Objex* path = Make(kPathwayObj, {{0, 0}, {100, 0}, {100, 100}}, true);
    path->penWidth = 36.0f;
    Objex* other = Make(kPathwayObj, {{0, 200}, {100, 200}}, false);
    other->penWidth = 36.0f;
    auto* paths = show<PathwayInspectorController>(PaneClass::kPathway);
    // The path comes straight from Make, which leaves optionValue at the curved style; the check
    // on the unselected path below relies on the same start.
    EXPECT_EQ(paths->pathStyleButtons->checkedId(), kCurvedSidesStyle);
    TypeInto(paths->pathWidthText, "48");
    EXPECT_FLOAT_EQ(path->penWidth, 48.0f);
    EXPECT_FLOAT_EQ(other->penWidth, 36.0f);
    EXPECT_FLOAT_EQ(settings->pathWidth, 48.0f);
    EXPECT_EQ(UndoActionName(), "Pathway Width");
    EXPECT_TRUE(Redrawn3D(path));
    EXPECT_FALSE(Redrawn3D(other));
    ClickOn(paths->pathStyleButtons->button(kStraightSidesStyle));
    EXPECT_EQ(path->optionValue, kStraightSidesStyle);
    EXPECT_EQ(other->optionValue, kCurvedSidesStyle);
    EXPECT_EQ(settings->pathStyle, kStraightSidesStyle);
    EXPECT_EQ(UndoActionName(), "Pathway Style");

    // Two paths of two styles: no cell on.
    DoSelectObject(other, kSelect);
    // The click above made the first path straight while this one is still curved, so adding it to
    // the selection gives the mixed case.
    paths = show<PathwayInspectorController>(PaneClass::kPathway);
    EXPECT_EQ(paths->pathStyleButtons->checkedId(), -1);
}

// Follows the edging style first as a tool default with nothing selected, then on a selected
// edging, where the tangents of its points must change along with the stored style.
TEST_F(SitePanesTest, EdgingStylesSmoothOrStraightenAndTheCurrentDefaultRecordsNothing)
{
    gCurTool = 7504;
    auto* edgings = show<EdgingInspectorController>(PaneClass::kEdging, false);
    EXPECT_EQ(edgings->edgingStyleButtons->checkedId(), 0);
    const int32_t slot = undoSlot();
    // SetUp put the default at 0, which is the curved style, so this click asks for what is
    // already set and must not record a step.
    ClickOn(edgings->edgingStyleButtons->button(kCurvedSidesStyle));
    EXPECT_EQ(undoSlot(), slot);
    ClickOn(edgings->edgingStyleButtons->button(kStraightSidesStyle));
    EXPECT_EQ(gEdgingStyleFlag, kStraightSidesStyle);
    // A default that does change records a step here even with no edging selected, unlike the
    // fence style, whose tool default changes without one.
    EXPECT_EQ(UndoActionName(), "Edging Style");

    Objex* edging = Make(kEdgingObj, {{0, 0}, {100, 0}, {100, 100}, {0, 150}}, true);
    // Starts straight so that the click on the curved style below is a real change.
    edging->optionValue = kStraightSidesStyle;
    edgings = show<EdgingInspectorController>(PaneClass::kEdging);
    ClickOn(edgings->edgingStyleButtons->button(kCurvedSidesStyle));
    EXPECT_EQ(edging->optionValue, kCurvedSidesStyle);
    // One nonzero x or z tangent on a single point counts as curved, so the later EXPECT_FALSE
    // demands that straightening clears them on every point. The y parts are not looked at.
    const auto curved = [](const Objex* o) {
        for (const Poinz* p = o->firstPoint; p; p = p->next) {
            if (p->inTangent.x != 0 || p->inTangent.z != 0 || p->outTangent.x != 0 || p->outTangent.z != 0)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(curved(edging));
    EXPECT_EQ(gEdgingStyleFlag, kCurvedSidesStyle);
    ClickOn(edgings->edgingStyleButtons->button(kStraightSidesStyle));
    EXPECT_FALSE(curved(edging));
}

// Every field's refusals: the objects, the default and the undo ring stay as
// they were and the field shows the default again. 0.005 inch is typed in a
// metric document, where lengths are not rounded to sixteenths.
TEST_F(SitePanesTest, RefusedSizesChangeNothing)
{
    settings->unitSystem = kUnitSystemMetric;
    // Fifteen times the helper's usual length, so that a tiny span together with a tiny post needs
    // too many pieces. The shorter fence in the next test accepts a span just as small.
    Objex* custom = Fence(kCustomFenceStyle, true, 3000.0f);
    Objex* path = Make(kPathwayObj, {{0, 300}, {100, 300}}, true);
    path->penWidth = 36.0f;
    Objex* beam = Make(kStiffenerBeamObj, {{0, 600}, {100, 600}}, true);
    beam->param3 = beam->param4 = 12.0f;
    Objex* pier = Make(kPierObj, {{0, 900}, {10, 900}}, true);
    pier->param1 = 12.0f;
    // One refusal: the pane, the field, the object and the two floats that must not move. Pointers
    // to members let a single loop read those floats for different kinds of object, and the field
    // is a function because it can be reached only through the pane.
    struct Case {
        PaneClass which;
        std::function<QLineEdit*(InspectorPane*)> text;
        Objex* object;
        float Objex::*member;
        float DocState::*documentDefault;
        const char* typed;
    };
    // Binds one field of the fence pane and returns a getter for it, so the height and the post
    // width share this helper. The member pointer is captured by value because the getter outlives
    // the call.
    const auto fenceText = [](QLineEdit* FenceInspectorController::*t) {
        return [t](InspectorPane* p) { return static_cast<FenceInspectorController*>(p)->*t; };
    };
    const auto pathText = [](InspectorPane* p) { return static_cast<PathwayInspectorController*>(p)->pathWidthText; };
    const auto beamText = [](InspectorPane* p) {
        return static_cast<StiffenerBeamInspectorController*>(p)->beamWidthText;
    };
    const auto pierText = [](InspectorPane* p) {
        return static_cast<FoundationPierInspectorController*>(p)->pierDiameterText;
    };
    // 0.005 inch is 0.127 mm.
    const Case cases[] = {
        {PaneClass::kFence, fenceText(&FenceInspectorController::spanHeightText), custom, &Objex::param2, &DocState::setting290, "0"},
        {PaneClass::kFence, fenceText(&FenceInspectorController::spanHeightText), custom, &Objex::param2, &DocState::setting290, "-1"},
        {PaneClass::kFence, fenceText(&FenceInspectorController::spanHeightText), custom, &Objex::param2, &DocState::setting290, "nan"},
        {PaneClass::kFence, fenceText(&FenceInspectorController::spanHeightText), custom, &Objex::param2, &DocState::setting290, "inf"},
        // Spans and posts this small would take the builder past its pieces.
        {PaneClass::kFence, fenceText(&FenceInspectorController::postWidthText), custom, &Objex::param4, &DocState::setting291, "0.127mm"},
        {PaneClass::kPathway, pathText, path, &Objex::penWidth, &DocState::pathWidth, "0.127mm"},
        {PaneClass::kPathway, pathText, path, &Objex::penWidth, &DocState::pathWidth, "x"},
        {PaneClass::kStiffenerBeam, beamText, beam, &Objex::param4, &DocState::stiffenerBeamWidth, "0.127mm"},
        {PaneClass::kStiffenerBeam, beamText, beam, &Objex::param4, &DocState::stiffenerBeamWidth, "51in"},
        {PaneClass::kFoundationPier, pierText, pier, &Objex::param1, &DocState::pierDiameter, "0.127mm"},
        {PaneClass::kFoundationPier, pierText, pier, &Objex::param1, &DocState::pierDiameter, "51in"},
    };
    // The span is made tiny by hand so that the post width decides the fence case: posts of 4
    // still keep the sections apart, but 0.127mm would bring the posts down to 0.005 as well.
    custom->param1 = 0.005f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Leaves exactly one of the four objects selected, so the inspector shows the pane that
        // the case names.
        for (Objex* o : {custom, path, beam, pier})
            DoSelectObject(o, o == c.object ? kSelect : kDeselect);
        inspector->updatePropertiesState(true);
        InspectorPane* shown = inspector->pane(c.which);
        ASSERT_EQ(inspector->currentPaneView(), shown->inspectorView());
        // shownValue belongs to PaneBase and not to the general pane type, so the cast is checked
        // before use.
        auto* sizes = dynamic_cast<PaneBase*>(shown);
        ASSERT_NE(sizes, nullptr);
        QLineEdit* text = c.text(shown);
        const float before = c.object->*c.member;
        const float documentDefault = settings->*c.documentDefault;
        const int32_t slot = undoSlot();
        TypeInto(text, c.typed);
        // Compared exactly, since a refused value must not be written at all, not even as a
        // rounded copy of the old one.
        EXPECT_EQ(c.object->*c.member, before);
        EXPECT_EQ(settings->*c.documentDefault, documentDefault);
        EXPECT_EQ(undoSlot(), slot);
        // The list is not cleared between cases, so this also covers the cases that ran earlier.
        EXPECT_TRUE(gChanged3D.empty());
        // The field returns to the document default and not to the object's own size; the
        // tolerance allows for the rounding of the shown text.
        EXPECT_NEAR(sizes->shownValue(text), documentDefault, 0.05f);
    }
}

// The accepting side of the limits: 0.127mm is 0.127 / 25.4 = 0.005 inch, refused for some fields
// above but fine for a span height, and for a span length on this shorter fence.
TEST_F(SitePanesTest, SmallSizesFitTheirOwnLimits)
{
    settings->unitSystem = kUnitSystemMetric;
    Objex* custom = Fence(kCustomFenceStyle);
    auto* fences = show<FenceInspectorController>(PaneClass::kFence);
    TypeInto(fences->spanHeightText, "0.127mm");
    EXPECT_NEAR(custom->param2, 0.005f, 1e-5f);
    TypeInto(fences->spanLengthText, "0.127mm");  // the posts still space the sections
    EXPECT_NEAR(custom->param1, 0.005f, 1e-5f);
    // Counts with the sizes the fence really holds after the edits, so it checks the accepted
    // result against the builder's limit.
    EXPECT_LE(CustomFencePieceCount(custom, custom->param1, custom->param4), kMostCustomFencePieces);

    // Imperial lengths are rounded to sixteenths, and 50.5 is exactly 808 sixteenths, so it is
    // stored unchanged. It also lies just under the 51 inches that the beam and pier fields
    // refuse.
    settings->unitSystem = kUnitSystemImperial;
    DoSelectObject(custom, kDeselect);
    Objex* beam = Make(kStiffenerBeamObj, {{0, 600}, {100, 600}}, true);
    auto* beams = show<StiffenerBeamInspectorController>(PaneClass::kStiffenerBeam);
    TypeInto(beams->beamDepthText, "50.5");
    EXPECT_FLOAT_EQ(beam->param3, 50.5f);
    EXPECT_FLOAT_EQ(settings->stiffenerBeamDepth, 50.5f);
    EXPECT_EQ(UndoActionName(), "Foundation Beam Depth");
    EXPECT_TRUE(Redrawn3D(beam));
    DoSelectObject(beam, kDeselect);
    Objex* pier = Make(kPierObj, {{0, 900}, {10, 900}}, true);
    auto* piers = show<FoundationPierInspectorController>(PaneClass::kFoundationPier);
    TypeInto(piers->pierDiameterText, "50.5");
    EXPECT_FLOAT_EQ(pier->param1, 50.5f);
    EXPECT_EQ(UndoActionName(), "Foundation Pier Diameter");
    EXPECT_TRUE(Redrawn3D(pier));
}

// The gate length is purely a tool default: no object is made here, and the undo slot must be the
// same after the whole run of entries.
TEST_F(SitePanesTest, TheGateLengthTakesThirtySixToUnderThreeHundredSixtyOneWithoutUndo)
{
    gCurTool = 7506;
    auto* gate = show<GateToolInspectorController>(PaneClass::kGateTool, false);
    EXPECT_NEAR(gate->shownValue(gate->gateLengthText), settings->gateWidth, 0.1f);
    const int32_t slot = undoSlot();
    // The order matters, because a refused entry must leave the last accepted value. 35.5 leaves
    // the 36 typed before it, and 361, nan and x leave 360.5.
    const struct {
        const char* typed;
        float expected;
    } cases[] = {{"36", 36.0f}, {"35.5", 36.0f}, {"360.5", 360.5f}, {"361", 360.5f}, {"nan", 360.5f}, {"x", 360.5f}};
    for (const auto& c : cases) {
        TypeInto(gate->gateLengthText, c.typed);
        EXPECT_FLOAT_EQ(settings->gateWidth, c.expected) << c.typed;
        EXPECT_FLOAT_EQ(gate->shownValue(gate->gateLengthText), c.expected) << c.typed;
    }
    EXPECT_EQ(undoSlot(), slot);
}

}  // namespace
