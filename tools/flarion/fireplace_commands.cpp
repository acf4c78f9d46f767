/*
 * Carries out the fireplace menu's commands on gCurFireplace and works out how each menu item
 * looks. Most of them act on the record's active face, which the face commands set. A toggle
 * passes the opposite of the current include flag to the matching Add function, updates the
 * dimension controls and then stores an undo step, so the step is taken after the change. Choosing
 * a face or moving the camera stores none.
 */
#include "tools/flarion/fireplace_commands.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_editing.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"

// A replaceable hook that starts out as NoFireplaceWindowAction, so the face commands can call it
// before anything else has been assigned.
Replaceable<void()> UpdateBoxTabViewSelection(&NoFireplaceWindowAction);

namespace {

bool HasDesign() { return gCurFireplace && gCurFireplace->style != kNoFireplace; }

// An active face outside the valid range counts as the Front face, which keeps the result fit for
// indexing the per-face arrays.
int ActiveFaceOf(const FireplaceState& s)
{
    return s.activeFace >= 0 && s.activeFace < kFireplaceFaces ? s.activeFace : 0;
}

}  // namespace

void WorkOnFaceUsingCommand(int32_t command)
{
    if (!HasDesign())
        return;
    switch (command) {
    case fireplace_command::kFrontFace: gCurFireplace->activeFace = 0; break;
    // Back and Right share index 1: a split body has a back face there, a peninsula its right one.
    case fireplace_command::kBackFace:
    case fireplace_command::kRightFace: gCurFireplace->activeFace = 1; break;
    case fireplace_command::kLeftFace: gCurFireplace->activeFace = 2; break;
    default: break;
    }
    UpdateBoxTabViewSelection();
    UpdateFireplaceDimensionControls();
}

void ToggleHearth()
{
    if (!HasDesign())
        return;
    const int f = ActiveFaceOf(*gCurFireplace);
    AddHearthToFace(f, gCurFireplace->hearthInclude[f] == 0);
    UpdateFireplaceDimensionControls();
    StoreUndo("Toggle Hearth");
}

void ToggleMantle()
{
    if (!HasDesign())
        return;
    const int f = ActiveFaceOf(*gCurFireplace);
    AddMantleToFace(f, gCurFireplace->mantleInclude[f] == 0);
    UpdateFireplaceDimensionControls();
    StoreUndo("Toggle Mantel");
}

void ToggleChimney()
{
    if (!HasDesign())
        return;
    AddChimneyToDesign(gCurFireplace->chimneyInclude == 0);
    UpdateFireplaceDimensionControls();
    StoreUndo("Toggle Chimney");
}

// A peninsula has a single pot whichever face is active, so its Right face gives pot 0, while the
// back face of a split style gives pot 1. The menu title uses this function too, so that it
// describes the same pot the command changes.
int ToggledChimneyPot(const FireplaceState& s)
{
    const int f = ActiveFaceOf(s);
    return s.style == kPeninsulaFireplace || f >= kChimneyPots ? 0 : f;
}

void ToggleChimneyPot()
{
    if (!gCurFireplace)
        return;
    const int p = ToggledChimneyPot(*gCurFireplace);
    AddPotToChimney(p, gCurFireplace->chimneyPotInclude[p] == 0);
    UpdateFireplaceDimensionControls();
    StoreUndo("Toggle Chimney Pots");
}

void FireplaceRepositionToActiveFace()
{
    DocState* settings = CurrentDocState();
    if (!settings || !HasDesign())
        return;
    const int f = ActiveFaceOf(*gCurFireplace);
    CenterAlongHAxis(f);
    CenterAlongVAxis(f);
    RepositionViewAngle(f);
    // The three camera calls set position and heading but not the eye height, so it is set
    // separately here.
    settings->walkEyeHeight = kFaceViewEyeHeight;
    gRefreshRender = 1;
    Refresh();
}

bool FireplaceMenuItemState(int32_t tag, FireplaceItemState* state)
{
    namespace c = fireplace_command;
    // For a tag outside the fireplace commands the result is false and *state is left untouched;
    // otherwise it is cleared first, so a case only sets what applies.
    if (tag < c::kWorkOnFace || tag > c::kToggleChimneyPot)
        return false;
    const FireplaceState* s = gCurFireplace;
    const bool design = s && s->style != kNoFireplace;
    const int f = s ? ActiveFaceOf(*s) : 0;
    *state = {};
    // A disabled item always reads "Show", even when the component's flag is set.
    auto toggle = [&](bool enabled, bool shown, const char* hide, const char* show) {
        state->enabled = enabled;
        state->title = enabled && shown ? hide : show;
    };
    switch (tag) {
    case c::kWorkOnFace: state->enabled = design; break;
    case c::kFrontFace:
        state->enabled = design;
        state->checked = design && f == 0;
        break;
    case c::kBackFace:
        state->enabled = s && (s->style == kSplitFireplace || s->style == kSplitSingleFireplace);
        state->checked = s && f == 1;
        break;
    case c::kRightFace:
    case c::kLeftFace:
        state->enabled = s && s->style == kPeninsulaFireplace;
        state->checked = s && f == (tag == c::kRightFace ? 1 : 2);
        break;
    case c::kToggleHearth: toggle(design, design && s->hearthInclude[f], "Hide Hearth", "Show Hearth"); break;
    case c::kToggleMantel: toggle(design, design && s->mantleInclude[f], "Hide Mantel", "Show Mantel"); break;
    case c::kToggleChimney: toggle(design, design && s->chimneyInclude, "Hide Chimney", "Show Chimney"); break;
    case c::kToggleChimneyPot: {
        // A pot can only be toggled while the chimney is included, so hiding the chimney also
        // disables this item.
        const bool enabled = design && s->chimneyInclude;
        toggle(enabled, enabled && s->chimneyPotInclude[ToggledChimneyPot(*s)], "Hide Chimney Pot",
               "Show Chimney Pot");
        break;
    }
    }
    return true;
}
