#pragma once
// Which pane shows what: the pane type of an object or a tool, which pane
// class serves a pane type, which objects have properties at all and which
// pane types share a pane. Adding a pane is adding its rows here.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <memory>

struct Objex;
class InspectorPane;

// 1 while the panel shows the current tool's defaults, 0 while it shows the
// selection; a pane type with both a tool pane and an object pane reads it.
extern uint8_t gToolProperties;

// The panes built so far; kNoPane for a pane type without one.
enum class PaneClass : uint8_t {
    kNoPane, kWallTool, kWallObject, kGenericObj,
    kObject, kObjectPro, kAccessory, kPhotoView, kPlant, kLightTool, kLightObject, kFloodLight, kStair, kRail,
    kDeckTool, kDeckObject, kDeckStep,
    kWallDim, kDetailTool1, kDetailTool2, kDetailTool3, kDetailObject, kRecept1, kRecept2, kSwitch1,
    kSwitch2, kAirDuct, kBathTub, kSpaTub, kShower, kFence, kGateTool, kPathway, kEdging,
    kStiffenerBeam, kFoundationPier,
    kFloor, kRoof1, kRoof2, kWindow, kDoor, kSkylight,
    // The door and window tool's panes (its MakePane makes them; the host has none).
    kComponentTool1, kComponentTool2, kComponentTool3, kComponentObject,
    kCount
};

// The slots below are what a tool program with panes of its own varies
// (shell/inspectors/slots.h); the host's versions beside them.
// The pane type of a tool (0: none); sets gToolProperties, whatever it returns.
// Through the ToolPropertyType slot, whose host version is the table's.
int32_t getToolPropertyType(int32_t tool);
int32_t HostToolPropertyType(int32_t tool);
extern Replaceable<int32_t(int32_t)> ToolPropertyType;
// A pane of the program's own for a pane type, before the table's (the tool
// pane while gToolProperties is set, else the object pane); the host has
// none. The program keeps the pane.
InspectorPane* HostProgramInspectorPane(int32_t paneType, bool toolPane);
extern Replaceable<InspectorPane*(int32_t, bool)> ProgramInspectorPane;
// The pane type of an object: 194 for a part of a professional-edition mesh,
// a component's subtype, else its type code.
int32_t HostPaneTypeOfObject(Objex* object);
extern Replaceable<int32_t(Objex*)> PaneTypeOfObject;
// The class that serves a pane type (by gToolProperties where a type has a
// tool pane and an object pane).
PaneClass HostPaneClassForType(int32_t paneType);
extern Replaceable<PaneClass(int32_t)> PaneClassForType;
// The class that fills for an object, by its own type code (a component's
// by its subtype).
PaneClass HostPaneClassForObject(Objex* object);
extern Replaceable<PaneClass(Objex*)> PaneClassForObject;
std::unique_ptr<InspectorPane> HostMakePane(PaneClass which);
extern Replaceable<std::unique_ptr<InspectorPane>(PaneClass)> MakePane;

// Whether the object has a pane to show; a tool may answer for more kinds.
bool HostObjectHasProperties(Objex* object);
extern Replaceable<bool(Objex*)> ObjectHasProperties;
inline bool objectHasProperties(Objex* object) { return ObjectHasProperties(object); }
bool isCommonPropertyTypes(int32_t oldType, int32_t newType);
