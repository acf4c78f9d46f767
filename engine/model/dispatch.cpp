/*
 * Applies one numbered edit to a plan object and repeats it down the object's tree.
 * SelectedObjectLayer picks the objects of a visible layer and hands each to the replaceable
 * SelectedObject, which by default leads to DispatchSelectedObject. There Perform switches on the
 * command, and the Outcome it answers decides whether bounds are recomputed and whether the object
 * may still be touched. Children go back through SelectedObject, so a substituted function sees
 * them too. The parameter word has no type of its own: the command number alone says whether it is
 * a record pointer or a plain value. Results that concern the whole walk, such as gCommandHappened
 * and gOverload, travel in globals that the caller must manage.
 */
#include "engine/model/dispatch.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/library_hooks.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/plan_transforms.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/smoothing.h"
#include "engine/model/texture_coords.h"
#include "engine/model/tracking_hooks.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"

#include <initializer_list>

uint8_t gCommandHappened;
int32_t gObjectCount;
uint8_t gOverload;
uint8_t gSymbarObjectDrop;

// constinit forces initialisation at compile time, so code that runs during the static
// initialisation of another file already finds the host function in place.
constinit Replaceable<void(Objex*, uint8_t, int32_t, intptr_t)> SelectedObject(&HostSelectedObject);

namespace {
void ResetDispatchGlobals()
{
    gCommandHappened = 0;
    gObjectCount = 0;
    gOverload = 0;
    gSymbarObjectDrop = 0;
}
// The constant exists to run the lambda during static initialisation: it resets the globals once
// at load and registers the same reset for later use.
const bool sRegistered = [] {
    ResetDispatchGlobals();
    return RegisterGlobalsReset(&ResetDispatchGlobals);
}();

// Objects with this subtype are left out of scaling whatever their type, see KeepsItsSize.
constexpr int32_t kSubtype89 = 89;
constexpr int32_t kSmoothedRailing = 803;

// Tells the dispatcher what to do next. Changed makes it recompute the object's bounds; Deleted
// means the pointer is dead and neither the object nor its children may be touched. Unchanged does
// not promise that nothing was edited: colours, flips, moves and rotations answer it too, and
// simply ask for no bounds update from the dispatcher.
enum class Outcome { Unchanged, Changed, Deleted };

// Reads the parameter word as a pointer without any check. A zero word becomes null, but a word
// holding a plain number becomes a bad pointer, so the result may be used only under a command
// that really carries a T.
template <typename T>
T* Record(intptr_t parameter)
{
    return reinterpret_cast<T*>(parameter);
}

bool IsOneOf(int16_t type, std::initializer_list<int16_t> types)
{
    for (int16_t t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// Attachments and the slope arrow follow their parent: the moves, nudges and
// rotations leave them alone.
bool IsAttachmentKind(int16_t type)
{
    return IsOneOf(type, {kDoorObj, kWindowObj, kDeckStepsObj, kComponentObj, kAccessoryObj, kSkylightObj,
                          kDormerObj});
}

// Relies on the four nudge commands being consecutive, 5036 to 5039.
bool IsNudge(int32_t command) { return command >= kNudgeUpCommand && command <= kNudgeRightCommand; }

bool IsMirrorFlip(int32_t command)
{
    return command == kFlipAboutVerticalCommand || command == kFlipAboutHorizontalCommand;
}

bool IsPlanFlip(int32_t command) { return command == kFlipPlanLeftRight || command == kFlipPlanTopBottom; }

void ReRender(Objex* object) { gRenderHooks.ObjectChanged3D(object); }

// The geometry is rebuilt before the renderer is told, so that the notification finds the new
// shape.
void Rebuild(Objex* object, Rebuild3DReason reason)
{
    Rebuild3D(object, reason);
    ReRender(object);
}

// Midpoint of the box in x and z with the height set to 0: left 10, right 30, back 0 and front 8
// give (20, 0, 4).
Float3DPoint PlanCentre(const Float3DRect& box)
{
    return {(box.floatLeft + box.floatRight) * 0.5f, 0.0f, (box.floatBack + box.floatFront) * 0.5f};
}

// ---- deleting attachments (21, 5199) ----

Outcome DeleteAttachment(Objex* object, int32_t command)
{
    // Selection is tested again here because the dispatcher passes every child of a qualifying
    // object without asking whether the child itself is selected. Without the test, deleting under
    // a selected wall would take all its doors and windows.
    if (!IsAttachmentKind(object->type) || !IsObjectSelected(object) || IsObjectLocked(object))
        return Outcome::Unchanged;
    // Read before the deletion, since the object cannot be asked for its parent afterwards.
    Objex* parent = object->parent;
    if (command == kCutAttachmentsCommand)
        DeleteObj(object);
    else
        DeleteObjItem(object);
    if (parent) {
        // A deck is updated after both commands, a wall only after the delete key; a parent of any
        // kind is re-rendered.
        if (parent->type == kDeckObj)
            gConstructionHooks.Update3DDeck(parent);
        else if (command == kDeleteKeyCommand && parent->type == kWallObj)
            gConstructionHooks.Update3DWall(parent);
        ReRender(parent);
    }
    gRefreshRender = 1;
    return Outcome::Deleted;
}

// ---- labels (30, 8003-8005) ----

DimensionLabelRecord* LabelRecord(Objex* object)
{
    if (!object)
        return nullptr;
    if (object->type == kDimensionLabelObj)
        return static_cast<DimensionLabelRecord*>(object->typeData);
    // A labelled dimension leads to the record of its label, so the font can be set through either
    // object. The second call ends in null when the dimension has no label object.
    if (object->type == kLabelledDimensionObj && object->typeData)
        return LabelRecord(static_cast<DimensionInfo*>(object->typeData)->labelObject);
    return nullptr;
}

Outcome SetLabelFont(Objex* object, const LOGFONT* font)
{
    DimensionLabelRecord* label = LabelRecord(object);
    if (!font || !label)
        return Outcome::Unchanged;
    // The structure is copied, so the caller's font need not outlive the command.
    label->font = *font;
    return Outcome::Changed;
}

// Works on the label object itself and does not go through its dimension as SetLabelFont does. The
// parameter is the value, not a pointer, and is narrowed to the field: a style of 0x101 is stored
// as 1. Any command other than font number or size is taken as the style, so callers must pass
// 8003 to 8005 only.
Outcome SetLabelValue(Objex* object, int32_t command, intptr_t parameter)
{
    if (object->type != kDimensionLabelObj || !object->typeData)
        return Outcome::Unchanged;
    auto* label = static_cast<DimensionLabelRecord*>(object->typeData);
    if (command == kLabelFontNumberCommand)
        label->fontNumber = static_cast<int16_t>(parameter);
    else if (command == kLabelFontSizeCommand)
        label->fontSize = static_cast<int16_t>(parameter);
    else
        label->fontStyle = static_cast<uint8_t>(parameter & 0xFF);
    return Outcome::Changed;
}

// ---- colours (5019, 5134) ----

void ApplyColour(Objex* object, int32_t command, const DocState* settings)
{
    // The selection of the root is what counts, so pieces inside a selected group are coloured
    // although they may not be selected themselves.
    if (!settings || !IsRootObjectSelected(object))
        return;
    const bool fill = command == kFillColorCommand;
    const RGBColor colour = fill ? settings->clearViewColor : settings->penColor;
    // Accepts null because the objects linked to a wall may be absent. The conditional picks the
    // field itself, not its value, so the assignment writes into the target.
    const auto paint = [fill, &colour](Objex* target) {
        if (target)
            (fill ? target->fillColor : target->penColor) = colour;
    };
    paint(object);
    // typeData means different things by type: for a wall it is another object to be coloured, for
    // doors, windows and deck steps it is a record and the pieces come from FirstFramePiece. The
    // type must therefore be tested before either cast.
    if (object->type == kWallObj) {
        paint(static_cast<Objex*>(object->typeData));
        paint(static_cast<Objex*>(object->sourceObject));
    } else if (IsOneOf(object->type, {kDoorObj, kWindowObj, kDeckStepsObj}) && object->typeData) {
        for (Objex* piece = FirstFramePiece(object); piece; piece = piece->next)
            paint(piece);
    }
}

// ---- nudges (5036-5039) ----

Outcome Nudge(Objex* object, int32_t command, const DocState* settings)
{
    if (!settings || IsAttachmentType(object->type))
        return Outcome::Unchanged;
    // Up and down use the vertical step, left and right the horizontal one; the two differ when
    // the grid spacing does.
    const float step = NudgeStep(settings, command == kNudgeUpCommand || command == kNudgeDownCommand);
    int direction = kNudgeUp;
    switch (command) {
    case kNudgeDownCommand: direction = kNudgeDown; break;
    case kNudgeLeftCommand: direction = kNudgeLeft; break;
    case kNudgeRightCommand: direction = kNudgeRight; break;
    default: break;
    }
    // The points move first, then the values stored beside them are refreshed, and the 3D form is
    // rebuilt last. Answering Changed makes the dispatcher recompute the bounds once more.
    NudgeObject(object, step, direction);
    UpdateObjectBounds(object);
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
    Rebuild(object, Rebuild3DReason::kCommand);
    return Outcome::Changed;
}

// ---- flips (5034, 5035, 5363, 5364) ----

void FlipDoor(Objex* door)
{
    // Needs typeData, which both flips check before calling.
    auto* record = static_cast<AttachmentRecord*>(door->typeData);
    if (record->style == kGarageDoorStyle) {
        record->flipped = record->flipped ? 0 : 1;
        return;
    }
    const float degrees = RadiansToDegrees(-record->swingAngle);
    // The code is 4 when the mirrored angle falls in the half turn from 0 to 180 degrees, counted
    // also from the negative side. A swing of -90 becomes 90 and gives 4; 270 becomes -270 and
    // gives 4; 90 becomes -90 and gives 0. The ends differ: 180 gives 4, -180 gives 0.
    record->swingCode = ((degrees > -360.0f && degrees < -180.0f) || (degrees >= 0.0f && degrees <= 180.0f)) ? 4 : 0;
    record->swingAngle = DegreesToRadians(degrees);
    if (door->parent) {
        gConstructionHooks.UpdateAllWallAttachments(door->parent);
        ReRender(door->parent);
    }
}

void ToggleAttachmentFlip(Objex* object)
{
    auto* record = static_cast<AttachmentRecord*>(object->typeData);
    // Any nonzero value counts as flipped and goes to 0, so the field ends as 0 or 1.
    record->flipped = record->flipped ? 0 : 1;
    if (object->parent) {
        gConstructionHooks.UpdateAllWallAttachments(object->parent);
        ReRender(object->parent);
    }
}

// Fixed components keep their orientation: their piece moves to where the
// flip puts the centre of the component.
void MoveFixedPiece(Objex* piece, float dx, float dz)
{
    // Only x and z are filled in, so the piece keeps its height.
    TransformRecord record;
    record.offset = {dx, 0.0f, dz};
    TranslatePlanObject(piece, &record);
    ReRender(piece);
}

// Uses the box of the root, not of the piece: pieces of one component are measured from the same
// centre and so keep their places relative to each other. Without a root a default point is
// answered.
Float3DPoint RootCentre(Objex* object)
{
    const Objex* root = GetRootObject(object);
    return root ? PlanCentre(root->bounds3D) : Float3DPoint{};
}

// Reports through gCommandHappened, which is set only in branches that act; a door or component
// without typeData leaves it alone. Perform answers Unchanged afterwards, so the dispatcher does
// not recompute bounds for a flip.
void MirrorFlip(Objex* object, int32_t command)
{
    const bool vertical = command == kFlipAboutVerticalCommand;
    const int16_t type = object->type;
    if (type == kDoorObj) {
        if (object->typeData) {
            FlipDoor(object);
            gCommandHappened = 1;
        }
    } else if (type == kComponentObj || type == kAccessoryObj) {
        if (object->typeData) {
            ToggleAttachmentFlip(object);
            gCommandHappened = 1;
        }
    } else if (IsOneOf(type, {kWindowObj, kDeckStepsObj, kRoofArrowObj, kElevatedPieceObj})) {
        // Windows, deck steps and slope arrows follow their parent.
    } else if (IsFixedComponentPieceType(type)) {
        const Float3DPoint c = RootCentre(object);
        // Mirroring sends a centre c to 2 * axis - c, which is a shift of 2 * (axis - c). With the
        // axis at 100 and the centre at 70 the piece moves by 60 and the centre lands at 130.
        if (vertical)
            MoveFixedPiece(object, 2.0f * (gFlipCenterX - c.floatH), 0.0f);
        else
            MoveFixedPiece(object, 0.0f, 2.0f * (gFlipCenterY - c.floatD));
        gCommandHappened = 1;
    } else {
        FlipObject(object, vertical);
        gCommandHappened = 1;
        Rebuild(object, Rebuild3DReason::kCommand);
    }
}

// Mirrors about the plan origin rather than gFlipCenterX and gFlipCenterY, and does not touch
// gCommandHappened. Accessories are left alone here, while MirrorFlip toggles them.
void PlanFlip(Objex* object, int32_t command)
{
    const int16_t type = object->type;
    if (type == kDoorObj) {
        if (object->typeData)
            FlipDoor(object);
    } else if (type == kComponentObj) {
        if (object->typeData)
            ToggleAttachmentFlip(object);
    } else if (IsOneOf(type, {kWindowObj, kDeckStepsObj, kRoofArrowObj, kAccessoryObj})) {
        // They follow their parent.
    } else if (IsFixedComponentPieceType(type)) {
        const Float3DPoint c = RootCentre(object);
        // With the axis at 0 the shift is -2 * c: a centre at 70 moves by -140 to -70.
        if (command == kFlipPlanLeftRight)
            MoveFixedPiece(object, -2.0f * c.floatH, 0.0f);
        else
            MoveFixedPiece(object, 0.0f, -2.0f * c.floatD);
    } else {
        FlipPlanObject(object, command);
        Rebuild(object, Rebuild3DReason::kCommand);
    }
}

// ---- rotation (5362, 6003) ----

void Rotation(Objex* object, int32_t command, TransformRecord* record)
{
    const bool wholePlan = command == kRotatePlanCommand;
    // A labelled dimension and its label are never both turned by one command: the whole-plan
    // rotation skips the dimension and turns the label, the rotation of the selection does the
    // opposite. The record is used unchecked below; Perform has already refused null.
    if (IsAttachmentType(object->type) || (wholePlan && object->type == kLabelledDimensionObj) ||
        (!wholePlan && object->type == kDimensionLabelObj))
        return;
    if (!wholePlan && object->type == kStaircaseObj)
        SelectObj(object, kSelect, 1);

    if (IsOneOf(object->type, {kPlantObj, kDynamicTextObj, kStandardTextObj, kOldTextObj, kDimensionLabelObj})) {
        // Only the position follows: the centre turns, the object moves with it.
        const Float3DPoint before = PlanCentre(object->bounds3D);
        float x = before.floatH, z = before.floatD;
        // The whole plan turns about the origin, a selection about the centre in the record.
        Rotate(&x, &z, wholePlan ? 0.0f : record->centre.x, wholePlan ? 0.0f : record->centre.z, record->angle);
        // The distance the centre travelled becomes the move: half a turn about the origin takes a
        // centre at x = 10 to -10, an offset of -20. This writes into the caller's record, which
        // is shared by the whole walk, so its offset is overwritten for each such object and means
        // nothing afterwards.
        record->offset = {x - before.floatH, 0.0f, z - before.floatD};
        if (wholePlan) {
            TranslatePlanObject(object, record);
        } else {
            TranslateObject(object, record);
            if (object->type == kPlantObj) {
                // The two sizes are required by the call and dropped here.
                float width = 0.0f, height = 0.0f;
                gLibraryHooks.GetPlantBounds(object, &width, &height, 1);
            }
        }
    } else if (wholePlan) {
        RotatePlanObject(object, record);
    } else {
        RotateObject(object, record);
    }

    const float degrees = RadiansToDegrees(record->angle);
    // param1 adds up the turns without wrapping, so 350 followed by 20 is stored as 370.
    if (IsFixedComponentPieceType(object->type))
        object->param1 += degrees;
    if (wholePlan && object->type == kSkylightObj)
        gConstructionHooks.UpdateAllRoofAttachments(object->parent);
    // A group stores its own heading besides the turned points: a cabinet in its state, a group
    // with an ownerToolID in param5. Both can apply to the same group.
    if (object->type == kGroupObj) {
        if (object->subtype == kCabinetGroup && object->typeData) {
            auto* cabinet = static_cast<CabinetState*>(object->typeData);
            cabinet->angle = WrapDegreesOnce(cabinet->angle + degrees);
        }
        if (object->ownerToolID != 0)
            object->param5 = WrapDegreesOnce(object->param5 + degrees);
    }
    // Every kind of the rebuild table is rebuilt after a turn.
    Rebuild3D(object, Rebuild3DReason::kCommand);
    ReRender(object);
}

// ---- scaling and shearing (6001, 6002) ----

bool KeepsItsSize(Objex* object)
{
    // A true answer stops the scaling of this object only; its children are still walked and each
    // is asked again.
    if (object->subtype == kSubtype89 ||
        IsOneOf(object->type, {kDoorObj, kWindowObj, kPlantObj, kDeckStepsObj, kComponentObj, kRoofArrowObj, kPierObj,
                               kSprinklerObj, kDynamicTextObj, kAccessoryObj}))
        return true;
    // The root is tested rather than the direct parent, so pieces nested at any depth of such a
    // group are covered.
    const Objex* root = GetRootObject(object);
    return root && root->type == kGroupObj && (root->ownerToolID != 0 || root->subtype == kMeshGroup);
}

void ScaleCommand(Objex* object, const TransformRecord* record)
{
    if (KeepsItsSize(object))
        return;
    ScaleObject(object, record);
    // Standard text gets its size adjusted after scaling and skips the 3D rebuild.
    if (object->type == kStandardTextObj) {
        AdjustEnhancedTextObjectSize(object);
        return;
    }
    Rebuild(object, Rebuild3DReason::kCommandKeepExcavation);
}

void ShearCommand(Objex* object, const TransformRecord* record)
{
    if (object->type == kPlantObj)
        return;
    if (object->type != kOldTextObj && object->type != kDimensionLabelObj) {
        ShearObject(object, record);
        return;
    }
    // Labels keep their shape; their centre follows the shear.
    const auto axes = CurrentWorkingPlane();
    if (!axes)
        return;
    // axes holds two pointers to members naming the coordinates of the current view plane, so the
    // same code reads and writes x, y or z as the view requires. The original centre is kept in h
    // and v while a copy is sheared; a centre at 50 that shears to 58 moves the label by 8.
    const float h = (object->bounds.floatLeft + object->bounds.floatRight) * 0.5f;
    const float v = (object->bounds.floatTop + object->bounds.floatBottom) * 0.5f;
    float x = h, y = v;
    Shear(record->fromCorner.*axes->first, record->fromCorner.*axes->second, record->toCorner.*axes->first,
          record->toCorner.*axes->second, &x, &y, record->centre.*axes->first, record->centre.*axes->second);
    // A separate record carries the move, so the caller's shear record stays intact for the next
    // object.
    TransformRecord move;
    move.offset.*axes->first = x - h;
    move.offset.*axes->second = y - v;
    TranslateObject(object, &move);
}

// ---- smoothing (5228, 5229, 5391, 5392) ----

void RebuildAfterTension(Objex* object)
{
    if (IsOneOf(object->type, {kEdgingObj, kStaircaseObj, kRailingObj, kCeilingObj}))
        Rebuild3D(object, Rebuild3DReason::kCommandKeepExcavation);
}

// Railings are missing from this list because CurveTension sends them to UpdateRailObject instead.
void RebuildAfterCurveTension(Objex* object)
{
    if (IsOneOf(object->type, {kFloorObj, kFloorCutoutObj, kPathwayObj, kEdgingObj, kDeckObj, kExcavationObj,
                               kCeilingObj}))
        Rebuild3D(object, Rebuild3DReason::kCommand);
}

Outcome CurveTension(Objex* object, int32_t command)
{
    const DocState* settings = CurrentDocState();
    // Command 5391 smooths only with a nonzero curve tension; with a tension of 0 it takes the
    // same unsmoothing path as 5392.
    const bool smooth = command == kCurveTensionCommand && settings && settings->curveTension != 0;
    if (smooth)
        SmoothSelectedObject(object);
    else
        UnsmoothSelectedObject(object);
    if (object->type == kRailingObj) {
        // Set before UpdateRailObject so that the hook sees the new subtype.
        if (command == kCurveTensionCommand)
            object->subtype = kSmoothedRailing;
        gConstructionHooks.UpdateRailObject(object);
    } else {
        RebuildAfterCurveTension(object);
    }
    ReRender(object);
    return Outcome::Changed;
}

// ---- the rest ----

Outcome AlignToGrid(Objex* object)
{
    DocState* settings = CurrentDocState();
    if (!settings || IsOneOf(object->type, {kDoorObj, kWindowObj, kDeckStepsObj, kComponentObj, kAccessoryObj}))
        return Outcome::Unchanged;
    // Each point is snapped by itself, not the object as a whole, so distances between points can
    // change along with the position.
    for (Poinz* point = object->firstPoint; point; point = point->next)
        gTrackingHooks.Snap3DPointToGrid(settings, &point->position.x, &point->position.y, &point->position.z);
    Rebuild(object, Rebuild3DReason::kCommandKeepExcavation);
    return Outcome::Changed;
}

void PlantCommand(Objex* object, int32_t command, intptr_t parameter)
{
    if (object->type != kPlantObj)
        return;
    // For a plant the planting age lives in fillPattern. The plant size command matches neither
    // branch and only runs the bounds call below.
    if (command == kPlantingAgeCommand) {
        object->fillPattern = static_cast<int16_t>(parameter);
    } else if (command == kGrowPlantsCommand) {
        // The parameter is a signed number of years, and the age never drops below 1: an age of 3
        // with -5 gives -2, which is raised to 1.
        object->plantAge += static_cast<float>(parameter);
        if (object->plantAge < 1.0f)
            object->plantAge = 1.0f;
    }
    float width = 0.0f, height = 0.0f;
    gLibraryHooks.GetPlantBounds(object, &width, &height, 1);
}

void SetSideTextures(Objex* object, bool left, intptr_t parameter)
{
    // The texture identifier sits on every point, so an object without points keeps no setting.
    // The conditional selects the field to be written.
    for (Poinz* point = object->firstPoint; point; point = point->next)
        (left ? point->leftTextureID : point->rightTextureID) = static_cast<int32_t>(parameter);
}

Outcome Perform(Objex* object, int32_t command, intptr_t parameter)
{
    // Both readings of the same word are prepared up front, and at most one is right for a given
    // command. Their null tests catch a missing record but not a wrong kind, so a new case must
    // use the one its command carries.
    auto* transform = Record<TransformRecord>(parameter);
    auto* settings = Record<DocState>(parameter);
    switch (command) {
    case kCutAttachmentsCommand:
    case kDeleteKeyCommand: return DeleteAttachment(object, command);
    case kLabelFontCommand: return SetLabelFont(object, Record<const LOGFONT>(parameter));
    case kCountGroupsCommand:
        // The 26th group sets gOverload, and from then on the counting stops because the flag is
        // tested before the increment. Nothing in the walk clears the flag, so the caller has to
        // before starting.
        if (object->type == kGroupObj && !gOverload && ++gObjectCount > 25)
            gOverload = 1;
        return Outcome::Unchanged;
    case kAlignToGridCommand: return AlignToGrid(object);
    case kFillColorCommand:
    case kPenColorCommand: ApplyColour(object, command, settings); return Outcome::Unchanged;
    case kFlipAboutVerticalCommand:
    case kFlipAboutHorizontalCommand: MirrorFlip(object, command); return Outcome::Unchanged;
    case kNudgeUpCommand:
    case kNudgeDownCommand:
    case kNudgeLeftCommand:
    case kNudgeRightCommand: return Nudge(object, command, settings);
    case kSmoothCommand: SmoothObject(object); return Outcome::Changed;
    case kUnsmoothCommand: UnsmoothObject(object); return Outcome::Changed;
    case kLineStyleCommand:
        // Line style reaches only detail shapes of subtypes 1 to 9 outside the symbol editor and
        // section details.
        if (settings && object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9 &&
            !IsObjectSymbolEditorObject(object) && !IsObjectSectionDetailObject(object))
            object->penStyle = settings->penStyle;
        return Outcome::Unchanged;
    case kLineWeightCommand: SetLineWeight(object); return Outcome::Unchanged;
    case kLeftTextureCommand:
    case kRightTextureCommand: SetSideTextures(object, command == kLeftTextureCommand, parameter); return Outcome::Unchanged;
    case kTextureCoordinatesCommand: SetTextureFaceUV(object); return Outcome::Unchanged;
    case kOutlineLengthsCommand: SetObjectPointLengths(object); return Outcome::Unchanged;
    case kSmoothByTensionCommand:
        ObjectSmoothing(object);
        RebuildAfterTension(object);
        return Outcome::Changed;
    case kStraightenCommand:
        ObjectStraightening(object);
        RebuildAfterTension(object);
        return Outcome::Changed;
    case kPlantSizeCommand:
    case kPlantingAgeCommand:
    case kGrowPlantsCommand: PlantCommand(object, command, parameter); return Outcome::Unchanged;
    case kMovePlanCommand:
        if (transform && !IsAttachmentType(object->type)) {
            TranslatePlanObject(object, transform);
            Rebuild(object, Rebuild3DReason::kCommand);
        }
        return Outcome::Unchanged;
    case kRotatePlanCommand:
    case kRotateCommand:
        if (transform)
            Rotation(object, command, transform);
        return Outcome::Unchanged;
    case kFlipPlanLeftRight:
    case kFlipPlanTopBottom: PlanFlip(object, command); return Outcome::Unchanged;
    case kCurveTensionCommand:
    case kUnsmoothObjectsCommand: return CurveTension(object, command);
    case kMoveCommand:
        if (transform && !IsAttachmentType(object->type)) {
            TranslateObject(object, transform);
            Rebuild3D(object, Rebuild3DReason::kCommand);
            if (!gSymbarObjectDrop)
                ReRender(object);
        }
        return Outcome::Unchanged;
    case kScaleCommand:
        if (transform)
            ScaleCommand(object, transform);
        return Outcome::Unchanged;
    case kShearCommand:
        if (transform)
            ShearCommand(object, transform);
        return Outcome::Unchanged;
    case kExtrudeCommand:
        if (transform)
            ExtrudeObject(object, transform->depth);
        return Outcome::Unchanged;
    case kRevolveCommand:
        if (parameter)
            RevolveObject(object, Record<RevolveRecord>(parameter));
        return Outcome::Unchanged;
    case kFillPatternCommand: ChangePattern(object, static_cast<int16_t>(parameter)); return Outcome::Unchanged;
    case kSelectCommand: SelectObj(object, kSelect, 1); return Outcome::Unchanged;
    case kRecomputeBoundsCommand: return Outcome::Changed;
    case kLabelFontNumberCommand:
    case kLabelFontSizeCommand:
    case kLabelFontStyleCommand: return SetLabelValue(object, command, parameter);
    case kSelectionSummaryCommand:
        if (settings) {
            // Each object starts from the summary the previous one left, so the result builds up
            // over the walk and is not cleared here. The update runs on a copy, so settings still
            // hold the earlier state while it is being computed.
            SelectionState summary = settings->selectionState;
            UpdateSelectionState(settings, &summary, object);
            settings->selectionState = summary;
        }
        return Outcome::Unchanged;
    case kElevationSummaryCommand:
        if (settings) {
            SelectionState40 summary = settings->elevationSelectionState;
            UpdateSelectionState40(&summary, object);
            settings->elevationSelectionState = summary;
        }
        return Outcome::Unchanged;
    default:
        // Arrow heads are a range of commands and are therefore matched here. An unknown command
        // also ends here and does nothing to the object, but its children are still walked.
        if (command >= kFirstArrowHeadCommand && command <= kLastArrowHeadCommand) {
            if (object->type >= 100 && object->type <= 108)
                DimensionArrowFlag(object, command);
        }
        return Outcome::Unchanged;
    }
}

// Roofs carry their skylights and dormers themselves under these commands;
// groups of type 170 are mirrored whole.
bool DescendsInto(const Objex* object, int32_t command)
{
    if (object->type == kGroupObj && object->subtype == kElevatedPieceGroup && IsMirrorFlip(command))
        return false;
    // If the walk went on, a skylight or dormer would get the edit once from its roof and once by
    // itself. Commands not listed, such as scaling and shearing, do reach the children of a roof.
    if (IsRoofOrRoofPanel(object) && (IsMirrorFlip(command) || IsNudge(command) || IsPlanFlip(command) ||
                                      command == kMovePlanCommand || command == kRotatePlanCommand ||
                                      command == kMoveCommand || command == kRotateCommand))
        return false;
    return true;
}

// The plan flips, the plan move and the plan rotation are not listed, so walls still take part
// when the whole plan changes.
bool LeftOutInRoofTool(const Objex* object, int32_t command)
{
    return object->type == kWallObj &&
           (IsMirrorFlip(command) || IsNudge(command) || command == kMoveCommand || command == kRotateCommand);
}

}  // namespace

void DispatchSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter,
                            bool wallsStayPut)
{
    if (!object || !CurrentDocState())
        return;
    // A wall left out here is skipped only for the edit itself; its children are still visited.
    const Outcome outcome =
        wallsStayPut && LeftOutInRoofTool(object, command) ? Outcome::Unchanged : Perform(object, command, parameter);
    // Must come before any further use of the object, which no longer exists.
    if (outcome == Outcome::Deleted)
        return;
    if (outcome == Outcome::Changed)
        UpdateObjectBounds(object);
    if (!DescendsInto(object, command))
        return;
    for (Objex* child = object->firstChild; child;) {
        // Taken before the call because the child may delete itself.
        Objex* next = child->next;
        // wallsStayPut is not handed down. Nested walls stay put only if the function installed in
        // SelectedObject makes that choice again.
        SelectedObject(child, onlySelected, command, parameter);
        child = next;
    }
    // Runs after the children so that their edits are included. The early return above skips it
    // for commands a roof handles as a whole.
    if (IsRoofOrRoofPanel(object))
        gConstructionHooks.UpdateAllRoofAttachments(object);
}

namespace {
bool Qualifies(Objex* object, int32_t command)
{
    switch (command) {
    case 5324:
    case 5431:
    case kElevationSummaryCommand: return IsAnyObjectSelected(object);
    case kFlipAboutVerticalCommand:
    case kFlipAboutHorizontalCommand:
    case kNudgeUpCommand:
    case kNudgeDownCommand:
    case kNudgeLeftCommand:
    case kNudgeRightCommand:
    case kMoveCommand:
    case kRotateCommand:
        // A roof qualifies through a selected attachment as well, since the attachments hang below
        // it and the layer walk would otherwise never reach them.
        return IsObjectSelected(object) || (IsRoofOrRoofPanel(object) && IsAnyRoofAttachmentSelected(object));
    case kSelectCommand:
        // This test has a side effect: for an unselected roof it selects through
        // SelectEntireRoofAttachments, then answers false so that the roof itself is not selected.
        if (IsRoofOrRoofPanel(object) && !IsObjectSelected(object)) {
            SelectEntireRoofAttachments(object);
            return false;
        }
        return IsObjectSelected(object);
    default: return IsObjectSelected(object);
    }
}
}  // namespace

float HostNudgeStep(const DocState* settings, bool vertical)
{
    if (settings->snapToGrid)
        return ConvertWorldToScreen(vertical ? settings->snapSpacing.floatV : settings->snapSpacing.floatH, settings,
                                    false);
    // At a zoom of 4 one pixel is 0.25 plan units. A zoom of 0 answers 1 instead of dividing by
    // zero.
    return settings->zoom != 0.0f ? 1.0f / settings->zoom : 1.0f;
}

constinit Replaceable<float(const DocState*, bool)> NudgeStep(&HostNudgeStep);

void HostSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    DispatchSelectedObject(object, onlySelected, command, parameter, false);
}

void SelectedObjectLayer(Layer* layer, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    if (!layer || !layer->visible || !CurrentDocState())
        return;
    for (Objex* object = layer->firstObject; object;) {
        // Saved first, since the cut and delete commands can remove the object during the call.
        Objex* next = object->next;
        // With onlySelected at 0 Qualifies is not called at all, so its selecting side effect for
        // roofs does not happen either.
        if (onlySelected && !Qualifies(object, command)) {
            object = next;
            continue;
        }
        if (command == kCountGroupsCommand) {
            // The count restarts for each top-level object, so the limit applies to the groups
            // within one object: two objects of 20 groups each do not overload. Counting edits
            // nothing, so the bounds refresh of LayerWalkObject is left out.
            gObjectCount = 0;
            SelectedObject(object, onlySelected, command, parameter);
            object = next;
            continue;
        }
        LayerWalkObject(object, onlySelected, command, parameter);
        object = next;
    }
}

void LayerWalkObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    // No command deletes a group, so the object is still there afterwards
    // when it is one.
    const bool group = object->type == kGroupObj;
    SelectedObject(object, onlySelected, command, parameter);
    if (group) {
        // Done after the whole tree has been edited, because the dispatcher handles a group before
        // its children and cannot know their final extent.
        UpdateObjectRootBounds(object, false, false);
        Objex* piece = object->firstChild;
        if (piece && IsFixedComponentPieceType(piece->type) && piece->firstCompanion)
            gConstructionHooks.UpdateFixedComponent(piece);
    }
}

void SelectedObjectAllLayers(Layer* layer, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    for (; layer; layer = layer->next)
        SelectedObjectLayer(layer, onlySelected, command, parameter);
}

bool IsFixedComponentPieceType(int16_t type)
{
    // A piece type missing from this list would be mirrored point by point in the flips instead of
    // moved, and its turns would not be added to param1.
    return type == 68 || type == 69 || type == 71 || type == 72 || (type >= 79 && type <= 82) || type == 88 ||
           type == 98 || type == 110 || (type >= 117 && type <= 123) || (type >= 146 && type <= 152);
}
