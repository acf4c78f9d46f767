/*
 * Turns a tool code or an object into the inspector pane that serves it. The panel's choice runs
 * in two steps, first to a numeric pane type, then through kPaneTable to a PaneClass, from which
 * HostMakePane builds the pane. gToolProperties joins the steps: HostToolPropertyType raises it
 * and HostPaneClassForType then reads the tool column, so a tool's pane type has to be asked for
 * before its class. Filling goes from the object straight to its class and ignores the flag. The
 * steps sit in Replaceable slots, so another program can swap one and keep the others.
 */
#include "shell/inspectors/inspector_tables.h"

#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "shell/inspectors/deck_panes.h"
#include "shell/inspectors/detail_panes.h"
#include "shell/inspectors/fixture_panes.h"
#include "shell/inspectors/floor_roof_panes.h"
#include "shell/inspectors/inspector_pane.h"
#include "shell/inspectors/light_panes.h"
#include "shell/inspectors/object_panes.h"
#include "shell/inspectors/opening_panes.h"
#include "shell/inspectors/site_panes.h"
#include "shell/inspectors/skylight_pane.h"
#include "shell/inspectors/stair_panes.h"
#include "shell/inspectors/wall_dim_pane.h"
#include "shell/inspectors/wall_panes.h"

#include <initializer_list>

// Changes as a side effect of asking for a tool's pane type, so it has to be back at 0 before
// HostPaneClassForType is asked for an object's pane.
uint8_t gToolProperties = 0;

namespace {

struct Range {
    int32_t first;
    int32_t last;
};

// Both ends of a range count as inside, and an empty list gives false.
bool InAny(int32_t value, std::initializer_list<Range> ranges)
{
    for (const Range& r : ranges) {
        if (value >= r.first && value <= r.last)
            return true;
    }
    return false;
}

// A 2D shape of this subtype has no properties of its own.
constexpr int32_t kShapeWithoutPropertiesSubtype = 112;

// A 0 in paneType lets one row serve a block of tools whose pane types equal their codes: 7700 to
// 7707 share a row, and 7703 gives 7703.
struct ToolRow {
    Range tools;
    int32_t paneType;  // 0: the tool code itself
};

// Tools to pane types; a tool not here has no pane.
constexpr ToolRow kToolTable[] = {
    {{208, 208}, 138},   {{7001, 7001}, 114}, {{7002, 7002}, 115}, {{7050, 7054}, 12},  {{7507, 7507}, 12},
    {{7056, 7056}, 16},  {{7057, 7057}, 17},  {{7058, 7059}, 38},  {{7604, 7605}, 38},  {{7060, 7061}, 45},
    {{7602, 7603}, 45},  {{7062, 7063}, 13},  {{7606, 7606}, 13},  {{7064, 7064}, 157}, {{7101, 7101}, 7101},
    {{7102, 7102}, 7102}, {{7104, 7104}, 7102}, {{7106, 7106}, 7106}, {{7107, 7107}, 7107}, {{7109, 7109}, 7109},
    {{7110, 7110}, 83},  {{7208, 7208}, 95},  {{7209, 7209}, 96},  {{7210, 7210}, 97},  {{7300, 7305}, 14},
    {{7306, 7308}, 57},  {{7310, 7310}, 160}, {{7400, 7400}, 117}, {{7502, 7502}, 22},  {{7504, 7504}, 24},
    {{7505, 7505}, 25},  {{7506, 7506}, 7506}, {{7510, 7510}, 62}, {{7515, 7515}, 62},  {{7511, 7512}, 30},
    {{7600, 7601}, 51},  {{7700, 7707}, 0},
};

// The columns differ where defaults and objects have separate panes: type 12 gives kWallTool with
// the flag at 1 and kWallObject at 0. A type with one pane for both uses repeats it. Rows such as
// 7506 stand for a tool alone and leave the object column at kNoPane. The first matching row wins,
// so a new range must not overlap an earlier one.
struct PaneRow {
    Range types;
    PaneClass toolPane;    // while gToolProperties is 1
    PaneClass objectPane;  // while it is 0
};

// Pane types to the panes built so far.
constexpr PaneRow kPaneTable[] = {
    {{12, 12}, PaneClass::kWallTool, PaneClass::kWallObject},
    {{21, 21}, PaneClass::kGenericObj, PaneClass::kGenericObj},
    {{26, 27}, PaneClass::kGenericObj, PaneClass::kGenericObj},
    {{15, 15}, PaneClass::kObject, PaneClass::kObject},
    {{28, 28}, PaneClass::kPlant, PaneClass::kPlant},
    {{38, 38}, PaneClass::kStair, PaneClass::kStair},
    {{45, 45}, PaneClass::kRail, PaneClass::kRail},
    {{51, 51}, PaneClass::kDeckTool, PaneClass::kDeckObject},
    {{53, 53}, PaneClass::kDeckStep, PaneClass::kDeckStep},
    {{79, 82}, PaneClass::kLightTool, PaneClass::kLightObject},
    {{146, 152}, PaneClass::kLightTool, PaneClass::kLightObject},
    {{7109, 7109}, PaneClass::kLightTool, PaneClass::kLightTool},
    {{83, 83}, PaneClass::kFloodLight, PaneClass::kFloodLight},
    {{130, 130}, PaneClass::kPhotoView, PaneClass::kPhotoView},
    {{157, 157}, PaneClass::kAccessory, PaneClass::kAccessory},
    {{194, 194}, PaneClass::kObjectPro, PaneClass::kObjectPro},
    {{kDetailShapeObj, kDetailShapeObj}, PaneClass::kDetailObject, PaneClass::kDetailObject},
    {{kWallDimensionComponent, kWallDimensionComponent}, PaneClass::kWallDim, PaneClass::kWallDim},
    {{7700, 7704}, PaneClass::kDetailTool1, PaneClass::kNoPane},
    {{7705, 7705}, PaneClass::kDetailTool3, PaneClass::kNoPane},
    {{kAirDuctObj, kAirDuctObj}, PaneClass::kAirDuct, PaneClass::kAirDuct},
    {{7101, 7101}, PaneClass::kRecept1, PaneClass::kNoPane},
    {{7102, 7102}, PaneClass::kRecept2, PaneClass::kNoPane},
    {{7106, 7106}, PaneClass::kSwitch1, PaneClass::kNoPane},
    {{7107, 7107}, PaneClass::kSwitch2, PaneClass::kNoPane},
    {{7706, 7706}, PaneClass::kDetailTool2, PaneClass::kNoPane},
    {{7707, 7707}, PaneClass::kDetailTool1, PaneClass::kNoPane},
    {{kBathtubComponent, kBathtubComponent}, PaneClass::kBathTub, PaneClass::kBathTub},
    {{kSpaTubComponent, kSpaTubComponent}, PaneClass::kSpaTub, PaneClass::kSpaTub},
    {{kShowerComponent, kShowerComponent}, PaneClass::kShower, PaneClass::kShower},
    {{kPathwayObj, kPathwayObj}, PaneClass::kPathway, PaneClass::kPathway},
    {{kEdgingObj, kEdgingObj}, PaneClass::kEdging, PaneClass::kEdging},
    {{kFenceObj, kFenceObj}, PaneClass::kFence, PaneClass::kFence},
    {{7506, 7506}, PaneClass::kGateTool, PaneClass::kNoPane},
    {{kStiffenerBeamObj, kStiffenerBeamObj}, PaneClass::kStiffenerBeam, PaneClass::kStiffenerBeam},
    {{kPierObj, kPierObj}, PaneClass::kFoundationPier, PaneClass::kFoundationPier},
    {{13, 13}, PaneClass::kFloor, PaneClass::kFloor},
    {{48, 48}, PaneClass::kFloor, PaneClass::kFloor},
    {{14, 14}, PaneClass::kRoof1, PaneClass::kRoof1},
    {{57, 57}, PaneClass::kRoof2, PaneClass::kRoof2},
    {{16, 16}, PaneClass::kDoor, PaneClass::kDoor},
    {{17, 17}, PaneClass::kWindow, PaneClass::kWindow},
    {{160, 160}, PaneClass::kSkylight, PaneClass::kSkylight},
};

}  // namespace

// Goes through the slot, so a replacement answers here too. The flag is raised inside the host
// version; a replacement that does not call it has to set gToolProperties itself.
int32_t getToolPropertyType(int32_t tool) { return ToolPropertyType(tool); }

InspectorPane* HostProgramInspectorPane(int32_t, bool) { return nullptr; }

// With constinit each slot holds its host function before any dynamic initialiser runs, so a
// replacement installed during another file's start-up is not overwritten by these definitions.
constinit Replaceable<InspectorPane*(int32_t, bool)> ProgramInspectorPane(&HostProgramInspectorPane);
constinit Replaceable<int32_t(Objex*)> PaneTypeOfObject(&HostPaneTypeOfObject);
constinit Replaceable<PaneClass(int32_t)> PaneClassForType(&HostPaneClassForType);
constinit Replaceable<bool(Objex*)> ObjectHasProperties(&HostObjectHasProperties);
constinit Replaceable<PaneClass(Objex*)> PaneClassForObject(&HostPaneClassForObject);
constinit Replaceable<std::unique_ptr<InspectorPane>(PaneClass)> MakePane(&HostMakePane);

// Raises the flag before the search, so a tool without a pane also leaves it at 1 and returns 0.
// Tool 7052 falls in 7050 to 7054 and gives 12.
int32_t HostToolPropertyType(int32_t tool)
{
    gToolProperties = 1;
    for (const ToolRow& row : kToolTable) {
        if (tool >= row.tools.first && tool <= row.tools.last)
            return row.paneType ? row.paneType : tool;
    }
    return 0;
}

constinit Replaceable<int32_t(int32_t)> ToolPropertyType(&HostToolPropertyType);

// The parent is asked first, so a part of such a mesh answers for the whole group even when it is
// itself a component. The object must not be null, since its parent is read at once.
int32_t HostPaneTypeOfObject(Objex* object)
{
    if (object->parent && IsObjectAFgProObject(object->parent))
        return kMeshGroup;
    if (object->type == kComponentObj)
        return object->subtype;
    return object->type;
}

// Depends on gToolProperties as it stands at the call: type 51 gives kDeckTool while it is 1 and
// kDeckObject while it is 0. A type without a row gives kNoPane.
PaneClass HostPaneClassForType(int32_t paneType)
{
    for (const PaneRow& row : kPaneTable) {
        if (paneType >= row.types.first && paneType <= row.types.last)
            return gToolProperties ? row.toolPane : row.objectPane;
    }
    return PaneClass::kNoPane;
}

PaneClass HostPaneClassForObject(Objex* object)
{
    // A fill goes by the object's own kind, so a wall always reaches the
    // wall object pane, whichever pane the walk chose.
    if (object->type == kImportedSolidObj && IsObjectAFgProObject(object))
        return PaneClass::kObjectPro;
    // The parent is not asked here, so a part of a mesh group is matched by its own kind, unlike
    // in HostPaneTypeOfObject.
    const int32_t kind = object->type == kComponentObj ? object->subtype : object->type;
    // The object column is read whatever gToolProperties holds: type 12 gives kWallObject here
    // even while HostPaneClassForType would answer kWallTool.
    for (const PaneRow& row : kPaneTable) {
        if (kind >= row.types.first && kind <= row.types.last)
            return row.objectPane;
    }
    return PaneClass::kNoPane;
}

// Builds a new pane at each call and hands it to the caller. Nothing is kept here, so reusing a
// pane is up to the caller. Null means the class has no pane to build.
std::unique_ptr<InspectorPane> HostMakePane(PaneClass which)
{
    switch (which) {
    case PaneClass::kWallTool: return std::make_unique<WallToolInspectorController>();
    case PaneClass::kWallObject: return std::make_unique<WallObjectInspectorController>();
    case PaneClass::kGenericObj: return std::make_unique<GenericObjInspectorController>();
    case PaneClass::kObject: return std::make_unique<ObjectInspectorController>();
    case PaneClass::kObjectPro: return std::make_unique<ObjectProInspectorController>();
    case PaneClass::kAccessory: return std::make_unique<AccessoryInspectorController>();
    case PaneClass::kPhotoView: return std::make_unique<PhotoViewInspectorController>();
    case PaneClass::kPlant: return std::make_unique<PlantInspectorController>();
    case PaneClass::kLightTool: return std::make_unique<LightToolInspectorController>();
    case PaneClass::kLightObject: return std::make_unique<LightObjectInspectorController>();
    case PaneClass::kFloodLight: return std::make_unique<FloodLightInspectorController>();
    case PaneClass::kStair: return std::make_unique<StairInspectorController>();
    case PaneClass::kRail: return std::make_unique<RailInspectorController>();
    case PaneClass::kDeckTool: return std::make_unique<DeckToolInspectorController>();
    case PaneClass::kDeckObject: return std::make_unique<DeckObjectInspectorController>();
    case PaneClass::kDeckStep: return std::make_unique<DeckStepInspectorController>();
    case PaneClass::kWallDim: return std::make_unique<WallDimInspectorController>();
    case PaneClass::kDetailTool1: return std::make_unique<DetailTool1InspectorController>();
    case PaneClass::kDetailTool2: return std::make_unique<DetailTool2InspectorController>();
    case PaneClass::kDetailTool3: return std::make_unique<DetailTool3InspectorController>();
    case PaneClass::kRecept1: return std::make_unique<Recept1InspectorController>();
    case PaneClass::kRecept2: return std::make_unique<Recept2InspectorController>();
    case PaneClass::kSwitch1: return std::make_unique<Switch1InspectorController>();
    case PaneClass::kSwitch2: return std::make_unique<Switch2InspectorController>();
    case PaneClass::kAirDuct: return std::make_unique<AirDuctInspectorController>();
    case PaneClass::kDetailObject: return std::make_unique<DetailObjectInspectorController>();
    case PaneClass::kBathTub: return std::make_unique<BathTubInspectorController>();
    case PaneClass::kSpaTub: return std::make_unique<SpaTubInspectorController>();
    case PaneClass::kShower: return std::make_unique<ShowerInspectorController>();
    case PaneClass::kFence: return std::make_unique<FenceInspectorController>();
    case PaneClass::kGateTool: return std::make_unique<GateToolInspectorController>();
    case PaneClass::kPathway: return std::make_unique<PathwayInspectorController>();
    case PaneClass::kEdging: return std::make_unique<EdgingInspectorController>();
    case PaneClass::kStiffenerBeam: return std::make_unique<StiffenerBeamInspectorController>();
    case PaneClass::kFoundationPier: return std::make_unique<FoundationPierInspectorController>();
    case PaneClass::kFloor: return std::make_unique<FloorInspectorController>();
    case PaneClass::kRoof1: return std::make_unique<Roof1InspectorController>();
    case PaneClass::kRoof2: return std::make_unique<Roof2InspectorController>();
    case PaneClass::kWindow: return std::make_unique<WindowInspectorController>();
    case PaneClass::kDoor: return std::make_unique<DoorInspectorController>();
    case PaneClass::kSkylight: return std::make_unique<SkylightInspectorController>();
    // Listing these instead of writing a default label lets a compiler that checks enum switches
    // point out a new PaneClass left without a case.
    case PaneClass::kComponentTool1:
    case PaneClass::kComponentTool2:
    case PaneClass::kComponentTool3:
    case PaneClass::kComponentObject:
    case PaneClass::kNoPane:
    case PaneClass::kCount: break;
    }
    return nullptr;
}

// Answers by the object's own type code, then by closer tests for three kinds that have properties
// in some cases. The ranges are not derived from kPaneTable, so a row added there does not make
// its kind pass here.
bool HostObjectHasProperties(Objex* object)
{
    if (!object)
        return false;
    const int32_t type = object->type;
    if (InAny(type, {{12, 14}, {16, 17}, {21, 22}, {24, 28}, {30, 30}, {38, 38}, {45, 45}, {48, 48}, {51, 51},
                     {53, 53}, {57, 57}, {62, 62}, {79, 82}, {114, 115}, {117, 117}, {130, 130}, {133, 133},
                     {144, 152}, {157, 157}, {160, 160}, {7102, 7102}, {7104, 7104}, {7106, 7107}, {7506, 7506}}))
        return true;
    switch (type) {
    case kImportedSolidObj: {
        // Cabinet parts are edited by the cabinet tool, not here.
        Objex* root = GetRootObject(object);
        return root && root->subtype != kCabinetGroup;
    }
    case kDetailShapeObj:
        // All three tests must pass: a symbol editor shape, a section detail shape and a shape of
        // subtype 112 are each turned down.
        return !IsObjectSymbolEditorObject(object) && !IsObjectSectionDetailObject(object) &&
               object->subtype != kShapeWithoutPropertiesSubtype;
    case kComponentObj:
        // Bathtub to shower is one inclusive range, so renumbering either constant changes which
        // subtypes pass.
        return InAny(object->subtype, {{kFloodLightComponent, kFloodLightComponent},
                                       {kBathtubComponent, kShowerComponent},
                                       {kWallDimensionComponent, kWallDimensionComponent}});
    default: return false;
    }
}

// Tells whether two pane types count as common, in either order. Lights 80 and 150 do; a type
// outside both groups matches itself alone. The light ranges repeat the kPaneTable rows for 79 to
// 82 and 146 to 152 and have to change with them.
bool isCommonPropertyTypes(int32_t oldType, int32_t newType)
{
    if (oldType == newType)
        return true;
    const auto floorLike = [](int32_t t) { return t == kFloorObj || t == kFloorCutoutObj; };
    const auto light = [](int32_t t) { return InAny(t, {{79, 82}, {146, 152}}); };
    return (floorLike(oldType) && floorLike(newType)) || (light(oldType) && light(newType));
}
