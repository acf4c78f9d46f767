/*
 * Moves values between Qt controls and the decks of the current floor, in both directions. A fill
 * begins with a call that has init set, which copies one object's values, and further calls then
 * untick the boxes on which a later object disagrees. An edit runs the other way: a handler writes
 * to the selected decks or steps, keeps the value as the document's default, rebuilds the decks
 * whose 3D shape is affected, and then calls FinishEdit with an undo name. The tool pane works on
 * those defaults alone, so an edit made to a selected deck also changes what the tool pane shows
 * at its next update.
 */
#include "shell/inspectors/deck_panes.h"

#include "engine/construct3d/railings.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/tracking/deck_construction.h"
#include "shell/core/event_handler.h"
#include "shell/inspectors/pane_controls.h"
#include "shell/inspectors/wall_panes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr int kPaneWidth = 260;
// Differences up to this size count as no change, so entering the value an object already has
// neither rebuilds it nor marks it as edited.
constexpr float kSame = 0.0005f;
const FieldRange kLengthRange{0.01, 10000.0};
const FieldRange kSpacingRange{0.01, 73.0};

// The state is dereferenced without a test, so a caller must already know that a document is
// current; the click handlers check HaveFloor() or CurrentDocState() first.
DocState& Settings() { return *CurrentDocState(); }
bool IsDeck(const Objex* o) { return o->type == kDeckObj; }
std::vector<Objex*> SelectedDecks() { return SelectedOnFloor(&IsDeck); }

// The steps of every deck of the floor that have a selected point of their own.
template <class Visit>
void ForEachSelectedStep(Visit visit)
{
    // The walk below follows gCurDocument and its current layer directly, so it cannot start
    // without a floor.
    if (!HaveFloor())
        return;
    for (Objex* deck = gCurDocument->itsCurLayer->firstObject; deck; deck = deck->next) {
        if (deck->type != kDeckObj)
            continue;
        // Steps are children of their deck, and it is the child's own selection that counts: the
        // deck itself need not be selected. The visitor gets the record by reference, so what it
        // assigns lands in the document.
        for (Objex* c = deck->firstChild; c; c = c->next) {
            if (c->type == kDeckStepsObj && c->typeData && IsRootObjectSelected(c))
                visit(deck, c, *static_cast<AttachmentRecord*>(c->typeData));
        }
    }
}

void RebuildDeck(Objex* deck)
{
    gConstructionHooks.Update3DDeck(deck);
    gRenderHooks.ObjectChanged3D(deck);
}

void RebuildAll(const std::set<Objex*>& decks)
{
    // Callers insert a deck once per changed segment or step, and the set folds the repeats: three
    // changed steps on one deck still lead to a single rebuild.
    for (Objex* deck : decks)
        RebuildDeck(deck);
}

// The comparison with zero is exact, so one nonzero component in either tangent is enough to make
// the point count as curved.
bool Straight(const Poinz* p) { return p->inTangent.x == 0.0f && p->inTangent.y == 0.0f && p->inTangent.z == 0.0f &&
                                       p->outTangent.x == 0.0f && p->outTangent.y == 0.0f && p->outTangent.z == 0.0f; }

void AlertOnDocumentWindow(const char* message, const char* informative)
{
    // Message, informative text and button title are translated here, so callers pass the plain
    // English strings.
    AlertRequest request;
    request.message = PaneBase::Tr(message).toStdString();
    request.informative = PaneBase::Tr(informative).toStdString();
    request.buttons = {PaneBase::Tr("OK").toStdString()};
    request.sheet = true;
    gShellServices.Alert(request);
}

// A segment flag on every selected segment of every selected deck; the
// decks that have one are rebuilt.
bool SetSegmentFlag(int32_t bit, bool on)
{
    // The result tells whether a selected segment was found, not whether its bit differed. Setting
    // a flag that is already set therefore still rebuilds the deck and returns true.
    bool any = false;
    for (Objex* deck : SelectedDecks()) {
        bool has = false;
        ForEachSelectedSegment(deck, [&](Poinz* p) {
            // Only the given bit is touched; the railing, skirting and post flags share this one
            // field and must survive each other's edits.
            p->segmentFlags = on ? (p->segmentFlags | bit) : (p->segmentFlags & ~bit);
            has = true;
        });
        if (has)
            RebuildDeck(deck);
        any = any || has;
    }
    return any;
}

}  // namespace

// ---- the deck object pane ----

DeckObjectInspectorController::DeckObjectInspectorController() : PaneBase("DeckObjectInspector")
{
    deckHeightText = addField("deckHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().deckHeight; });
    railHeightText = addField("railHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().deckRailHeight; });
    balusterSpacingText = addField("balusterSpacingText", FieldKind::kLength, kSpacingRange,
                                   [] { return Settings().deckBalusterSpacing; });
    skirtingButton = NewPaneCheckBox(view(), "skirtingButton", "Skirting");
    displayDimsButton = NewPaneCheckBox(view(), "displayDimsButton", "Show Dimensions");
    includeRailsButton = NewPaneCheckBox(view(), "includeRailsButton", "Include Handrails");
    includePostButton = NewPaneCheckBox(view(), "includePostButton", "Include Post");
    openStepsButton = NewPaneCheckBox(view(), "openStepsButton", "Open Steps");
    insertStepsButton = NewPaneButton(view(), "insertStepsButton", "Insert Steps");
    adjustCurveButton = NewPaneButton(view(), "adjustCurveButton", "Adjust Curve...");
    straightenCurveButton = NewPaneButton(view(), "straightenCurveButton", "Straighten Curve");
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Deck Height:"), deckHeightText);
    form->addRow(Tr("Handrail Height:"), railHeightText);
    form->addRow(Tr("Baluster Spacing:"), balusterSpacingText);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce one from check boxes and push buttons. The order here is the order of the rows in the
    // pane, not the order of creation above.
    for (QWidget* w : {static_cast<QWidget*>(skirtingButton), static_cast<QWidget*>(includeRailsButton),
                       static_cast<QWidget*>(includePostButton), static_cast<QWidget*>(openStepsButton),
                       static_cast<QWidget*>(displayDimsButton), static_cast<QWidget*>(insertStepsButton),
                       static_cast<QWidget*>(adjustCurveButton), static_cast<QWidget*>(straightenCurveButton)})
        form->addRow(w);
    // The height comes from the layout, so this has to follow the last addRow.
    view()->resize(kPaneWidth, view()->sizeHint().height());
    // QCheckBox emits clicked for the user's action but not for setChecked, so filling the pane
    // below cannot run these handlers and edit the deck.
    connect(skirtingButton, &QCheckBox::clicked, this, [this] { skirtingButtonChanged(); });
    connect(displayDimsButton, &QCheckBox::clicked, this, [this] { displayDimsButtonChanged(); });
    connect(includeRailsButton, &QCheckBox::clicked, this, [this] { includeRailsButtonChanged(); });
    connect(includePostButton, &QCheckBox::clicked, this, [this] { includePostButtonChanged(); });
    connect(openStepsButton, &QCheckBox::clicked, this, [this] { openStepsButtonChanged(); });
    connect(insertStepsButton, &QPushButton::clicked, this, [this] { insertStepsButtonChanged(); });
    connect(adjustCurveButton, &QPushButton::clicked, this, [this] { adjustCurveButtonChanged(); });
    // The event handler works on the selection itself, so this button needs no method of its own
    // here.
    connect(straightenCurveButton, &QPushButton::clicked, this,
            [] { Win32EventHandler::sharedEventHandler()->unsmoothSelected(); });
}

void DeckObjectInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!o || o->type != kDeckObj || !HaveFloor())
        return;
    // These flags are kept apart from init because the first deck of a fill may have no selected
    // segment. If deck A has none and deck B has two, B arrives with init false, yet its first
    // segment must still set the controls and only its second be compared.
    if (init) {
        firstSegment_ = true;
        firstPoint_ = true;
    }
    fillValue(*field(deckHeightText), o->param1, init);
    fillValue(*field(balusterSpacingText), o->param2, init);
    // The step style is kept in plantAge: zero is open steps, any other value closed ones.
    // openStepsButtonChanged writes 0 or 1.
    const bool open = o->plantAge == 0.0f;
    const bool dims = (o->optionFlags & 1) != 0;
    if (init) {
        openStepsButton->setChecked(open);
        displayDimsButton->setChecked(dims);
    } else {
        // A box that is on goes off at the first deck that disagrees, and nothing in this branch
        // turns it on again. It ends up ticked only when the first deck and the later ones all
        // have the option on.
        if (openStepsButton->isChecked() != open)
            openStepsButton->setChecked(false);
        if (displayDimsButton->isChecked() != dims)
            displayDimsButton->setChecked(false);
    }
    for (Poinz* p = o->firstPoint; p; p = p->next) {
        if (!p->selected)
            continue;
        // The post flag belongs to the point, not to the segment that starts there, so this loop
        // tests the points' own selection instead of using ForEachSelectedSegment.
        const bool post = (p->segmentFlags & kDeckPostFlag) != 0;
        if (firstPoint_)
            includePostButton->setChecked(post);
        else if (includePostButton->isChecked() != post)
            includePostButton->setChecked(false);
        firstPoint_ = false;
    }
    ForEachSelectedSegment(o, [&](Poinz* p) {
        const bool skirting = (p->segmentFlags & kDeckSkirtToGroundFlag) != 0;
        const bool rails = (p->segmentFlags & kDeckRailingFlag) != 0;
        // The rail height follows firstSegment_ rather than init for the same reason as the boxes:
        // the first selected segment may belong to a later deck.
        fillValue(*field(railHeightText), p->startHeight, firstSegment_);
        if (firstSegment_) {
            skirtingButton->setChecked(skirting);
            includeRailsButton->setChecked(rails);
        } else {
            if (skirtingButton->isChecked() != skirting)
                skirtingButton->setChecked(false);
            if (includeRailsButton->isChecked() != rails)
                includeRailsButton->setChecked(false);
        }
        // Cleared only at the end, after the height and both boxes have used it for this segment.
        firstSegment_ = false;
    });
}

void DeckObjectInspectorController::acceptValue(Field& f, float value)
{
    DocState& s = Settings();
    std::set<Objex*> changed;
    const char* undoName = nullptr;
    if (f.edit == deckHeightText) {
        // Height is stored twice: as typed in param1, and converted with its sign turned as the y
        // of each point. If 10 converts to 20, the points get y = -20, so a higher deck has a
        // smaller y.
        const float y = -ConvertWorldToScreen(value, &s, false);
        for (Objex* deck : SelectedDecks()) {
            if (std::fabs(deck->param1 - value) <= kSame)
                continue;
            deck->param1 = value;
            // Both copies are written together; a deck whose param1 alone changed would keep its
            // points at the old level.
            for (Poinz* p = deck->firstPoint; p; p = p->next)
                p->position.y = y;
            changed.insert(deck);
        }
        // The default takes the new height even when no deck differed, so it applies to later
        // decks as well.
        s.deckHeight = value;
        undoName = "Deck Height";
    } else if (f.edit == railHeightText) {
        for (Objex* deck : SelectedDecks()) {
            // Rail height is written without comparing, so a selected segment marks its deck as
            // changed even when the height is the same.
            ForEachSelectedSegment(deck, [&](Poinz* p) {
                p->startHeight = value;
                changed.insert(deck);
            });
        }
        s.deckRailHeight = value;
        undoName = "Deck Handrail Height";
    } else if (f.edit == balusterSpacingText) {
        // The selection is read once for two passes: the first only checks, the second writes. One
        // deck that fails the check therefore stops the edit for the others too, instead of
        // leaving some of them changed.
        const auto decks = SelectedDecks();
        // A spacing that would take more balusters than the builder makes is refused.
        for (const Objex* deck : decks) {
            if (RailingPieceCount(deck, value) > kMostRailingPieces) {
                // Nothing has been written at this point, and the field goes back to the
                // document's default spacing.
                showValue(f, s.deckBalusterSpacing);
                return;
            }
        }
        for (Objex* deck : decks) {
            if (std::fabs(deck->param2 - value) > kSame) {
                deck->param2 = value;
                changed.insert(deck);
            }
        }
        s.deckBalusterSpacing = value;
        undoName = "Handrail Baluster Spacing";
    } else {
        // Leaves before undoName is used, since it is still null for a field not handled above.
        return;
    }
    // The rebuild comes before FinishEdit, so the 3D update has been made by the time the edit is
    // closed.
    RebuildAll(changed);
    FinishEdit(!changed.empty(), undoName);
    showValue(f, value);
}

void DeckObjectInspectorController::skirtingButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool on = skirtingButton->isChecked();
    Settings().deckSkirting = on ? 1 : 0;
    // SetSegmentFlag is an argument, so the segments are written and their decks rebuilt before
    // FinishEdit itself runs.
    FinishEdit(SetSegmentFlag(kDeckSkirtToGroundFlag, on), "Deck Skirting");
}

void DeckObjectInspectorController::includeRailsButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool on = includeRailsButton->isChecked();
    Settings().deckIncludeRails = on ? 1 : 0;
    FinishEdit(SetSegmentFlag(kDeckRailingFlag, on), "Deck Handrails");
}

void DeckObjectInspectorController::includePostButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool on = includePostButton->isChecked();
    bool any = false;
    for (Objex* deck : SelectedDecks()) {
        bool has = false;
        // Walks the points directly because a post stands at a point: with two neighboring points
        // selected, both get the flag.
        for (Poinz* p = deck->firstPoint; p; p = p->next) {
            if (!p->selected)
                continue;
            p->segmentFlags = on ? (p->segmentFlags | kDeckPostFlag) : (p->segmentFlags & ~kDeckPostFlag);
            has = true;
        }
        if (has)
            RebuildDeck(deck);
        any = any || has;
    }
    FinishEdit(any, "Deck Post");
}

void DeckObjectInspectorController::displayDimsButtonChanged()
{
    if (!HaveFloor())
        return;
    // Here bit 0 set means that dimensions are shown; the 2D shape pane reads the same bit of
    // optionFlags the other way round. No 3D rebuild follows.
    const bool on = displayDimsButton->isChecked();
    const std::vector<Objex*> decks = SelectedDecks();
    for (Objex* deck : decks)
        deck->optionFlags = on ? (deck->optionFlags | 1) : (deck->optionFlags & ~1);
    FinishEdit(!decks.empty(), "Deck Auto-Dimensions");
}

void DeckObjectInspectorController::openStepsButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool on = openStepsButton->isChecked();
    const float style = on ? 0.0f : 1.0f;
    std::set<Objex*> changed;
    for (Objex* deck : SelectedDecks()) {
        // Only the whole part is compared, so a stored 1.25 already counts as closed and is left
        // as it is when closed steps are chosen.
        if (std::trunc(deck->plantAge) != style) {
            deck->plantAge = style;
            changed.insert(deck);
        }
    }
    Settings().deckOpenSteps = on ? 1 : 0;
    RebuildAll(changed);
    FinishEdit(!changed.empty(), "Deck Step Style");
}

void DeckObjectInspectorController::insertStepsButtonChanged()
{
    if (!HaveFloor())
        return;
    bool inserted = false;
    bool refused = false;
    for (Objex* deck : SelectedDecks()) {
        bool got = false;
        ForEachSelectedSegment(deck, [&](Poinz* p) {
            // The visitor has no way to end the walk, so after a refusal the remaining segments of
            // this deck are passed over here.
            if (refused)
                return;
            // The segment that starts at the last point has no next point and ends at the deck's
            // first one.
            Poinz* q = p->next ? p->next : deck->firstPoint;
            // Both tangents of both ends are tested, so a curved neighbor is enough to refuse. If
            // A-B is straight but B has a handle for the curve B-C, no steps go into A-B.
            if (!Straight(p) || !Straight(q)) {
                refused = true;
                return;
            }
            if (gConstructionHooks.AddDeckSteps(deck, p, q))
                got = true;
        });
        // Runs before the refusal is handled, because a deck may have received steps on an earlier
        // segment. With a straight first and a curved second segment, the first keeps its steps
        // and is rebuilt, then the alert appears.
        if (got)
            RebuildDeck(deck);
        inserted = inserted || got;
        if (refused) {
            AlertOnDocumentWindow("Unable to insert deck steps.",
                                  "Deck steps cannot be inserted into curved deck segments.");
            break;
        }
    }
    // Reached after a refusal too, so steps inserted before it still get their undo record.
    FinishEdit(inserted, "Insert Deck Steps");
}

void DeckObjectInspectorController::adjustCurveButtonChanged()
{
    if (!HaveFloor())
        return;
    for (Objex* deck : SelectedDecks()) {
        for (Objex* c = deck->firstChild; c; c = c->next) {
            // Steps refer to the two points they lie between. Having either one selected is enough
            // to refuse, which also covers a selected neighbor segment sharing that point.
            const auto* steps = c->type == kDeckStepsObj ? static_cast<const AttachmentRecord*>(c->typeData) : nullptr;
            if (steps && ((steps->startPoint && steps->startPoint->selected) ||
                          (steps->endPoint && steps->endPoint->selected))) {
                AlertOnDocumentWindow("Unable to adjust deck segment curvature.",
                                      "Curvature cannot be adjusted on deck segments that either contain steps or "
                                      "have neighboring segments that contain steps.");
                return;
            }
        }
    }
    // Reached only after the steps of all selected decks have passed the test, so a refusal leaves
    // the whole selection as it was.
    Win32EventHandler::sharedEventHandler()->smoothSelected();
}

// ---- the deck steps pane ----

DeckStepInspectorController::DeckStepInspectorController() : PaneBase("DeckStepInspector")
{
    stepWidthText = addField("stepWidthText", FieldKind::kLength, kLengthRange, [] { return Settings().deckStepWidth; });
    // The total height is kept as deckStepDepth in the settings but as height in the step's
    // record.
    stepHeightText = addField("stepHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().deckStepDepth; });
    leftRailButton = NewPaneCheckBox(view(), "leftRailButton", "Left Handrail");
    rightRailButton = NewPaneCheckBox(view(), "rightRailButton", "Right Handrail");
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Step Width:"), stepWidthText);
    form->addRow(Tr("Total Height:"), stepHeightText);
    form->addRow(leftRailButton);
    form->addRow(rightRailButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(leftRailButton, &QCheckBox::clicked, this, [this] { leftRailButtonChanged(); });
    connect(rightRailButton, &QCheckBox::clicked, this, [this] { rightRailButtonChanged(); });
}

void DeckStepInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    const DocState* s = CurrentDocState();
    if (!o || o->type != kDeckStepsObj || !o->typeData || !HaveFloor())
        return;
    const auto& r = *static_cast<const AttachmentRecord*>(o->typeData);
    // Records hold width and height in plan units, so they are converted back for display; the
    // settings hold the values as typed.
    fillValue(*field(stepWidthText), ConvertScreenToWorld(r.width, s, false), init);
    fillValue(*field(stepHeightText), ConvertScreenToWorld(r.height, s, false), init);
    if (init) {
        // In a step's record verticalDividers is the left handrail and horizontalDividers the
        // right one, whatever the member names suggest. SetStepRail uses the same pairing.
        leftRailButton->setChecked(r.verticalDividers != 0);
        rightRailButton->setChecked(r.horizontalDividers != 0);
    } else {
        if (leftRailButton->isChecked() != (r.verticalDividers != 0))
            leftRailButton->setChecked(false);
        if (rightRailButton->isChecked() != (r.horizontalDividers != 0))
            rightRailButton->setChecked(false);
    }
}

void DeckStepInspectorController::acceptValue(Field& f, float value)
{
    DocState& s = Settings();
    const bool width = f.edit == stepWidthText;
    if (!width && f.edit != stepHeightText)
        return;
    // Converted once for the whole selection and then compared in plan units, since that is what
    // the records hold. The setting below gets the unconverted value.
    const float plan = ConvertWorldToScreen(value, &s, false);
    std::set<Objex*> changed;
    ForEachSelectedStep([&](Objex* deck, Objex*, AttachmentRecord& r) {
        // A reference picks the member, so width and height share one test and one write.
        float& member = width ? r.width : r.height;
        if (std::fabs(member - plan) > kSame) {
            member = plan;
            changed.insert(deck);
        }
    });
    (width ? s.deckStepWidth : s.deckStepDepth) = value;
    RebuildAll(changed);
    FinishEdit(!changed.empty(), width ? "Step Width" : "Total Deck Step Height");
    showValue(f, value);
}

namespace {

void SetStepRail(bool left, bool on)
{
    // Both rail boxes share this function, with left choosing the record member, the setting and
    // the undo name. It needs a current document, which both callers check through HaveFloor().
    std::set<Objex*> changed;
    const int16_t flag = on ? 1 : 0;
    ForEachSelectedStep([&](Objex* deck, Objex*, AttachmentRecord& r) {
        int16_t& member = left ? r.verticalDividers : r.horizontalDividers;
        // Unlike the segment flags, a rail that already has the wanted value is not counted, so a
        // click that alters nothing causes no rebuild.
        if (member != flag) {
            member = flag;
            changed.insert(deck);
        }
    });
    (left ? Settings().deckStepLeftRail : Settings().deckStepRightRail) = on ? 1 : 0;
    RebuildAll(changed);
    PaneBase::FinishEdit(!changed.empty(), left ? "Left Handrail" : "Right Handrail");
}

}  // namespace

void DeckStepInspectorController::leftRailButtonChanged()
{
    if (HaveFloor())
        SetStepRail(true, leftRailButton->isChecked());
}

void DeckStepInspectorController::rightRailButtonChanged()
{
    if (HaveFloor())
        SetStepRail(false, rightRailButton->isChecked());
}

// ---- the deck tool pane ----

DeckToolInspectorController::DeckToolInspectorController() : PaneBase("DeckToolInspector")
{
    // These fields read the same settings as the deck object pane, so the two panes share one set
    // of defaults.
    deckHeightText = addField("deckHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().deckHeight; });
    railHeightText = addField("railHeightText", FieldKind::kLength, kLengthRange, [] { return Settings().deckRailHeight; });
    balusterSpacingText = addField("balusterSpacingText", FieldKind::kLength, kSpacingRange,
                                   [] { return Settings().deckBalusterSpacing; });
    skirtingButton = NewPaneCheckBox(view(), "skirtingButton", "Skirting");
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(Tr("Deck Height:"), deckHeightText);
    form->addRow(Tr("Handrail Height:"), railHeightText);
    form->addRow(Tr("Baluster Spacing:"), balusterSpacingText);
    form->addRow(skirtingButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(skirtingButton, &QCheckBox::clicked, this, [this] { skirtingButtonChanged(); });
}

void DeckToolInspectorController::updateToolProperties()
{
    const DocState* s = CurrentDocState();
    // Only the document and its settings are needed here; no floor or selection is consulted.
    if (!gCurDocument || !s)
        return;
    showValue(*field(deckHeightText), s->deckHeight);
    showValue(*field(railHeightText), s->deckRailHeight);
    showValue(*field(balusterSpacingText), s->deckBalusterSpacing);
    skirtingButton->setChecked(s->deckSkirting != 0);
}

void DeckToolInspectorController::acceptValue(Field& f, float value)
{
    // A value entered here changes only the default: existing decks are not walked, nothing is
    // rebuilt and FinishEdit is not called.
    DocState& s = Settings();
    if (f.edit == deckHeightText)
        s.deckHeight = value;
    else if (f.edit == railHeightText)
        s.deckRailHeight = value;
    else if (f.edit == balusterSpacingText)
        s.deckBalusterSpacing = value;
    else
        return;
    showValue(f, value);
}

void DeckToolInspectorController::skirtingButtonChanged()
{
    if (CurrentDocState())
        Settings().deckSkirting = skirtingButton->isChecked() ? 1 : 0;
}
