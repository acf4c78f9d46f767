/*
 * Fills the staircase and railing panes from an object or from the document's defaults, and
 * carries edits back. updatePropertiesForObject moves values into the controls, with a null object
 * meaning the defaults. An edit goes the other way through acceptValue or a check box handler: it
 * writes the selected objects on the floor, rebuilds them, stores the new default where there is
 * one, and ends in FinishEdit. Staircases and railings keep their measures in the general members
 * of Objex, so the reading and the writing side have to agree on which member holds what.
 */
#include "shell/inspectors/stair_panes.h"

#include "engine/construct3d/railings.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "shell/core/event_handler.h"
#include "shell/inspectors/pane_controls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kPaneWidth = 260;
// Lengths closer than this count as equal. A width of 36 typed again as 36.0003 differs by 0.0003,
// so the staircase is not rebuilt.
constexpr float kSame = 0.0005f;
// The lower limit lies above zero, so a length of 0 is outside the range.
const FieldRange kLengthRange{0.01, 10000.0};

bool IsStair(const Objex* o) { return o->type == kStaircaseObj; }
bool IsRail(const Objex* o) { return o->type == kRailingObj; }

// The construction hook runs first, so that the object already has its new shape when the render
// hook is told of the change.
void RebuildStair(Objex* stair)
{
    gConstructionHooks.UpdateStairObject(stair);
    gRenderHooks.ObjectChanged3D(stair);
}

void RebuildRail(Objex* rail)
{
    gConstructionHooks.UpdateRailObject(rail);
    gRenderHooks.ObjectChanged3D(rail);
}

}  // namespace

// ---- staircases ----

StairInspectorController::StairInspectorController() : PaneBase("StairInspector")
{
    // The default is read through a function at the time it is needed, not copied here, so it
    // follows whichever document is current.
    stairHeightText = addField("stairHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().stairTotalRise; });
    stairWidthText = addField("stairWidthText", FieldKind::kLength, kLengthRange, [] { return Settings().stairWidth; });
    stepHeightText = addField("stepHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().stairRiserHeight; });
    stepDepthText = addField("stepDepthText", FieldKind::kLength, kLengthRange, [] { return Settings().stairTreadDepth; });
    railHeightText = addField("railHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().stairRailHeight; });
    skirtWallsButton = NewPaneCheckBox(view(), "skirtWallsButton", "Skirt Walls");
    openStepsButton = NewPaneCheckBox(view(), "openStepsButton", "Open Steps");
    leftRailButton = NewPaneCheckBox(view(), "leftRailButton", "Left Handrail");
    rightRailButton = NewPaneCheckBox(view(), "rightRailButton", "Right Handrail");
    closedStringerButton = NewPaneCheckBox(view(), "closedStringerButton", "Closed Stringers");
    largeBaseButton = NewPaneCheckBox(view(), "largeBaseButton", "Long Stringer Base");
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Total Height:"), stairHeightText);
    form->addRow(Tr("Width:"), stairWidthText);
    form->addRow(Tr("Step Height:"), stepHeightText);
    form->addRow(Tr("Step Depth:"), stepDepthText);
    form->addRow(Tr("Handrail Height:"), railHeightText);
    for (QCheckBox* b : {skirtWallsButton, openStepsButton, leftRailButton, rightRailButton, closedStringerButton,
                         largeBaseButton}) {
        form->addRow(b);
        // Qt emits clicked for a user's click but not for setChecked, so filling the boxes in
        // updatePropertiesForObject does not start an edit.
        connect(b, &QCheckBox::clicked, this, [this, b] { checkBoxChanged(b); });
    }
    // Sized after the rows are added, as the size hint comes from the finished layout.
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

// With a null object the pane shows the defaults that acceptValue and checkBoxChanged store. With
// a staircase it shows the object's own values, and `init` is handed on to fillValue for the
// length fields. An object of another type leaves the controls as they are.
void StairInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    DocState* s = CurrentDocState();
    if (!gCurDocument || !s)
        return;
    if (!o) {
        showValue(*field(stairHeightText), s->stairTotalRise);
        showValue(*field(stairWidthText), s->stairWidth);
        showValue(*field(stepHeightText), s->stairRiserHeight);
        showValue(*field(stepDepthText), s->stairTreadDepth);
        showValue(*field(railHeightText), s->stairRailHeight);
        skirtWallsButton->setChecked(s->stairSkirtWalls != 0);
        openStepsButton->setChecked(s->stairOpenSteps != 0);
        leftRailButton->setChecked(s->stairLeftRail != 0);
        rightRailButton->setChecked(s->stairRightRail != 0);
        closedStringerButton->setChecked(s->stairClosedStringer != 0);
        largeBaseButton->setChecked(s->stairLargeBase != 0);
        return;
    }
    if (o->type != kStaircaseObj)
        return;
    // The members do not follow the order of the fields: total height is param5, while width, step
    // height, step depth and handrail height are param1 to param4. The table in acceptValue has to
    // keep the same pairs.
    fillValue(*field(stairHeightText), o->param5, init);
    fillValue(*field(stairWidthText), o->param1, init);
    fillValue(*field(stepHeightText), o->param2, init);
    fillValue(*field(stepDepthText), o->param3, init);
    fillValue(*field(railHeightText), o->param4, init);
    // The boxes follow each staircase shown: the last one decides.
    skirtWallsButton->setChecked(o->capped != 0);
    // Stored the other way round from the other boxes, and as a float: 0 means open steps, and
    // checkBoxChanged writes 1 for closed ones.
    openStepsButton->setChecked(o->plantAge == 0.0f);
    leftRailButton->setChecked(o->optionFlags != 0);
    rightRailButton->setChecked(o->optionValue != 0);
    closedStringerButton->setChecked(o->penStyle != 0);
    largeBaseButton->setChecked(o->fillPattern != 0);
}

// Finds the edited field in a table that pairs it with an object member, a document default and an
// undo name, then handles that one row and returns. A new length field needs a row here as well as
// a line in updatePropertiesForObject; without the row its edits are dropped.
void StairInspectorController::acceptValue(Field& f, float value)
{
    DocState& s = Settings();
    struct Row {
        QLineEdit* edit;
        float Objex::*member;
        float* documentDefault;
        const char* undoName;
    };
    // Built on each call because it holds addresses inside the current document's settings, which
    // would go stale if kept.
    const Row rows[] = {
        {stairHeightText, &Objex::param5, &s.stairTotalRise, "Staircase Height"},
        {stairWidthText, &Objex::param1, &s.stairWidth, "Staircase Width"},
        {stepHeightText, &Objex::param2, &s.stairRiserHeight, "Step Height"},
        {stepDepthText, &Objex::param3, &s.stairTreadDepth, "Step Depth"},
        {railHeightText, &Objex::param4, &s.stairRailHeight, "Handrail Height"},
    };
    for (const Row& row : rows) {
        if (row.edit != f.edit)
            continue;
        bool changed = false;
        for (Objex* stair : SelectedOnFloor(&IsStair)) {
            // Staircases that already have the value are passed over, so they are not rebuilt and
            // do not count as a change.
            if (std::fabs(stair->*row.member - value) > kSame) {
                stair->*row.member = value;
                RebuildStair(stair);
                changed = true;
            }
        }
        // Has to be worked out before the default is overwritten. With nothing selected, a default
        // width of 36 and 42 typed in, `changed` stays false and this is true, which is how
        // FinishEdit learns of the edit.
        const bool newDefault = std::fabs(*row.documentDefault - value) > kSame;
        *row.documentDefault = value;
        FinishEdit(changed, row.undoName, newDefault);
        // Puts the accepted value back into the field in its standard format.
        showValue(f, value);
        return;
    }
}

// Qt has already toggled the box when the click arrives, so isChecked gives the wanted state and
// not the old one. Each selected staircase is set to that state, not flipped, so a mixed selection
// ends up alike.
void StairInspectorController::checkBoxChanged(QCheckBox* box)
{
    if (!HaveFloor())
        return;
    DocState& s = Settings();
    const bool on = box->isChecked();
    const uint8_t flag = on ? 1 : 0;
    // Each box: how it sets a staircase (true when that changed it), its
    // default and its action name.
    struct Row {
        QCheckBox* box;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they get
        // the staircase and the state as arguments. Each compares before it writes, and its result
        // decides whether the staircase is rebuilt.
        bool (*set)(Objex*, bool);
        uint8_t* documentDefault;
        const char* undoName;
    };
    const Row rows[] = {
        {skirtWallsButton, [](Objex* o, bool v) { const bool d = o->capped != v; o->capped = v; return d; },
         &s.stairSkirtWalls, "Skirt Walls"},
        {openStepsButton,
         [](Objex* o, bool v) { const float t = v ? 0.0f : 1.0f; const bool d = o->plantAge != t; o->plantAge = t; return d; },
         &s.stairOpenSteps, "Open Steps"},
        {leftRailButton, [](Objex* o, bool v) { const bool d = o->optionFlags != v; o->optionFlags = v; return d; },
         &s.stairLeftRail, "Left Handrails"},
        {rightRailButton, [](Objex* o, bool v) { const bool d = o->optionValue != v; o->optionValue = v; return d; },
         &s.stairRightRail, "Right Handrails"},
        {closedStringerButton, [](Objex* o, bool v) { const bool d = o->penStyle != v; o->penStyle = v; return d; },
         &s.stairClosedStringer, "Staircase Stringers"},
        {largeBaseButton, [](Objex* o, bool v) { const bool d = o->fillPattern != v; o->fillPattern = v; return d; },
         &s.stairLargeBase, "Long Staircase Stringer Base"},
    };
    for (const Row& row : rows) {
        if (row.box != box)
            continue;
        bool changed = false;
        for (Objex* stair : SelectedOnFloor(&IsStair)) {
            if (row.set(stair, on)) {
                RebuildStair(stair);
                changed = true;
            }
        }
        *row.documentDefault = flag;
        // The last argument is true without a comparison: the box may have been showing a
        // staircase's state and not the default, so the stored flag can equal the old default, and
        // the click still counts as an edit.
        FinishEdit(changed, row.undoName, true);
        return;
    }
}

// ---- railings ----

RailInspectorController::RailInspectorController() : PaneBase("RailInspector")
{
    railHeightText = addField("railHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().railHeight; });
    balusterSpacingText = addField("balusterSpacingText", FieldKind::kLength, kLengthRange,
                                   [] { return Settings().railBalusterSpacing; });
    includePostButton = NewPaneCheckBox(view(), "includePostButton", "Include Post");
    adjustCurveButton = NewPaneButton(view(), "adjustCurveButton", "Adjust Curve...");
    straightenCurveButton = NewPaneButton(view(), "straightenCurveButton", "Straighten Curve");
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Handrail Height:"), railHeightText);
    form->addRow(Tr("Baluster Spacing:"), balusterSpacingText);
    form->addRow(includePostButton);
    form->addRow(adjustCurveButton);
    form->addRow(straightenCurveButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(includePostButton, &QCheckBox::clicked, this, [this] { includePostButtonChanged(); });
    // The curve buttons hand the selection to the event handler's commands; this pane does not
    // change the curve or call FinishEdit for them.
    connect(adjustCurveButton, &QPushButton::clicked, this, [] { Win32EventHandler::sharedEventHandler()->smoothSelected(); });
    connect(straightenCurveButton, &QPushButton::clicked, this,
            [] { Win32EventHandler::sharedEventHandler()->unsmoothSelected(); });
}

void RailInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    DocState* s = CurrentDocState();
    if (!gCurDocument || !s)
        return;
    const bool withObject = o != nullptr;
    // These three act on railings already drawn and have no document default, so they are hidden
    // when the pane shows the defaults. The casts give the list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(includePostButton), static_cast<QWidget*>(adjustCurveButton),
                       static_cast<QWidget*>(straightenCurveButton)})
        w->setVisible(withObject);
    if (!o) {
        showValue(*field(railHeightText), s->railHeight);
        showValue(*field(balusterSpacingText), s->railBalusterSpacing);
        return;
    }
    if (o->type != kRailingObj)
        return;
    fillValue(*field(railHeightText), o->param1, init);
    fillValue(*field(balusterSpacingText), o->param2, init);
    // The post setting belongs to the points and not to the railing, so only selected points are
    // read; a railing without any leaves the box alone.
    for (Poinz* p = o->firstPoint; p; p = p->next) {
        if (!p->selected)
            continue;
        const bool post = (p->segmentFlags & kIncludePostFlag) != 0;
        if (init)
            includePostButton->setChecked(post);
        else if (post != includePostButton->isChecked())
            includePostButton->setChecked(false);
    }
}

void RailInspectorController::acceptValue(Field& f, float value)
{
    DocState& s = Settings();
    const bool height = f.edit == railHeightText;
    if (!height && f.edit != balusterSpacingText)
        return;
    // One path serves both fields: the handrail height is param1 and the baluster spacing param2,
    // as in updatePropertiesForObject.
    float Objex::*member = height ? &Objex::param1 : &Objex::param2;
    const std::vector<Objex*> rails = SelectedOnFloor(&IsRail);
    // A spacing that would take more balusters than the builder makes is refused.
    if (!height && std::any_of(rails.begin(), rails.end(), [value](const Objex* rail) {
            return RailingPieceCount(rail, value) > kMostRailingPieces;
        })) {
        showValue(f, s.railBalusterSpacing);
        return;
    }
    bool changed = false;
    for (Objex* rail : rails) {
        if (std::fabs(rail->*member - value) > kSame) {
            rail->*member = value;
            RebuildRail(rail);
            changed = true;
        }
    }
    (height ? s.railHeight : s.railBalusterSpacing) = value;
    FinishEdit(changed, height ? "Handrail Height" : "Baluster Spacing");
    showValue(f, value);
}

void RailInspectorController::includePostButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool on = includePostButton->isChecked();
    bool touched = false;
    for (Objex* rail : SelectedOnFloor(&IsRail)) {
        bool railTouched = false;
        for (Poinz* p = rail->firstPoint; p; p = p->next) {
            if (!p->selected)
                continue;
            // Sets or clears the one bit and keeps the other flags of the segment.
            p->segmentFlags = on ? (p->segmentFlags | kIncludePostFlag) : (p->segmentFlags & ~kIncludePostFlag);
            railTouched = true;
        }
        // One rebuild after all points of the railing are done, however many were selected; a
        // railing with no selected point is skipped.
        if (railTouched)
            RebuildRail(rail);
        touched = touched || railTouched;
    }
    FinishEdit(touched, "Handrail Posts");
}
