#pragma once
// Commands over the selection. An edit travels as a command number and one
// pointer-sized parameter word (the numbers are the menu item tags of the
// shell); SelectedObject applies it to one object and then to every object
// below it, and the walkers run it over a layer or the chain of layers and
// decide which objects qualify. Nothing here records undo: the caller stores
// one step under its own name after the walk.

#include "engine/model/replaceable.h"

#include <cstdint>

struct DocState;
struct Layer;
struct Objex;

// Set by the mirror flips when they changed something; the caller clears it
// before the walk and reads it after.
extern uint8_t gCommandHappened;
// Groups counted by command 2001 before a grouping; gOverload is set when
// there are more than 25.
extern int32_t gObjectCount;
extern uint8_t gOverload;
// Set while a library item is dropped into the plan: the move leaves out its
// re-render.
extern uint8_t gSymbarObjectDrop;

// Command numbers and their parameter.
constexpr int32_t kCutAttachmentsCommand = 21;
constexpr int32_t kLabelFontCommand = 30;               // LOGFONT*
constexpr int32_t kCountGroupsCommand = 2001;
constexpr int32_t kAlignToGridCommand = 5015;
constexpr int32_t kFillColorCommand = 5019;             // DocState*
constexpr int32_t kFlipAboutVerticalCommand = 5034;     // about x = gFlipCenterX
constexpr int32_t kFlipAboutHorizontalCommand = 5035;   // about the second axis at gFlipCenterY
constexpr int32_t kNudgeUpCommand = 5036;               // DocState*, as the other nudges
constexpr int32_t kNudgeDownCommand = 5037;
constexpr int32_t kNudgeLeftCommand = 5038;
constexpr int32_t kNudgeRightCommand = 5039;
constexpr int32_t kSmoothCommand = 5041;
constexpr int32_t kUnsmoothCommand = 5043;
constexpr int32_t kLineStyleCommand = 5065;             // DocState*
constexpr int32_t kLineWeightCommand = 5066;
constexpr int32_t kFirstArrowHeadCommand = 5086;
constexpr int32_t kLastArrowHeadCommand = 5092;
constexpr int32_t kPenColorCommand = 5134;              // DocState*
constexpr int32_t kDeleteKeyCommand = 5199;
constexpr int32_t kLeftTextureCommand = 5224;           // texture identifier
constexpr int32_t kRightTextureCommand = 5225;          // texture identifier
constexpr int32_t kTextureCoordinatesCommand = 5226;
constexpr int32_t kOutlineLengthsCommand = 5227;
constexpr int32_t kSmoothByTensionCommand = 5228;
constexpr int32_t kStraightenCommand = 5229;
constexpr int32_t kPlantSizeCommand = 5230;
constexpr int32_t kPlantingAgeCommand = 5238;           // years
constexpr int32_t kGrowPlantsCommand = 5261;            // years
constexpr int32_t kMovePlanCommand = 5361;              // TransformRecord*
constexpr int32_t kRotatePlanCommand = 5362;            // TransformRecord*
// 5363 and 5364 are the plan flips of plan_transforms.h.
constexpr int32_t kCurveTensionCommand = 5391;
constexpr int32_t kUnsmoothObjectsCommand = 5392;
constexpr int32_t kMoveCommand = 6000;                  // TransformRecord*
constexpr int32_t kScaleCommand = 6001;                 // TransformRecord*
constexpr int32_t kShearCommand = 6002;                 // TransformRecord*
constexpr int32_t kRotateCommand = 6003;                // TransformRecord*
constexpr int32_t kExtrudeCommand = 6004;               // TransformRecord*
constexpr int32_t kRevolveCommand = 6005;               // RevolveRecord*
// No edit of its own: the stored 2D and 3D bounds are recomputed and roofs
// rebuild their attachments, as after any command (working floor changed).
constexpr int32_t kRecomputeBoundsCommand = 7001;
constexpr int32_t kFillPatternCommand = 8000;           // pattern number
constexpr int32_t kSelectCommand = 8001;
constexpr int32_t kLabelFontNumberCommand = 8003;       // font number
constexpr int32_t kLabelFontSizeCommand = 8004;         // font size
constexpr int32_t kLabelFontStyleCommand = 8005;        // style byte
constexpr int32_t kSelectionSummaryCommand = 8006;      // DocState*
constexpr int32_t kElevationSummaryCommand = 8007;      // DocState*

// The step of a nudge in plan units: the snap spacing while snapping to the
// grid, else one screen pixel. The component tool always steps its grid unit.
float HostNudgeStep(const DocState* settings, bool vertical);
extern Replaceable<float(const DocState*, bool)> NudgeStep;

// The command on the object, then on each object below it; a command that does
// not apply to the object (or lacks its record) still walks the children.
void HostSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter);
// The same with a choice: wallsStayPut leaves walls out of the mirror flips,
// the nudges, the move and the rotation (the roof tool's version).
void DispatchSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter,
                            bool wallsStayPut);
extern Replaceable<void(Objex*, uint8_t, int32_t, intptr_t)> SelectedObject;

// The qualifying objects of a visible layer (all of them when onlySelected is
// 0), each with SelectedObject; groups get their bounds refreshed afterwards.
void SelectedObjectLayer(Layer* layer, uint8_t onlySelected, int32_t command, intptr_t parameter);
// What SelectedObjectLayer does to one object that qualifies.
void LayerWalkObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter);
// SelectedObjectLayer for the layer and each layer after it.
void SelectedObjectAllLayers(Layer* layer, uint8_t onlySelected, int32_t command, intptr_t parameter);

// True for the piece types of fixed components (the first child of such a
// group holds the pieces of its 3D symbol in firstCompanion).
bool IsFixedComponentPieceType(int16_t type);
