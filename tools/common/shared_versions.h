#pragma once
// Versions of shared functions that several tool programs install, each in
// its own Install<Program>Replacements (tools/<program>/replacements.cpp).

#include "engine/model/support_folders.h"

#include <cstdint>
#include <memory>

// The overlay without fill colours or draw method 2
// (DynamicDrawEngineKeepsFillColors): the fireplace, cabinet, model template,
// export and import tools.
bool DynamicDrawEngineWithoutFillColors();

// No growth of a standard text's rectangle at the bottom
// (StandardTextBottomGrowth): the fireplace, cabinet and model template tools.
int32_t StandardTextWithoutBottomGrowth();

// The tools folder of a tool build (LocalDomainAuxletPath): the maker's
// folder's "Plugins" in the machine-wide support root, with no version
// folder between them: every tool program.
OptionalPath ToolLocalDomainAuxletPath();

struct Layer;
struct Objex;

// The document save of every tool built from the shared engine
// (KeyFileWrite): always version 11200, whatever export the document asked.
int ToolKeyFileWrite(const char* path, int hideExtension);

// An exchange object read by a tool (ReadAPlugInObject): as the host reads
// it, rebuilt, but left unselected. Every tool but the roof tool.
Objex* ToolReadAPlugInObject(Layer* layer, bool append);

// No data block of another tool is kept (StorePlugInData): the component,
// room, site survey and model template tools.
void StoreNoPlugInData(std::unique_ptr<uint8_t[]> data, int32_t length, int32_t toolID);

struct Poinz;
// A contour line's elevation label (DrawTopoLineElevation): a rubber-band
// label while the line is selected, plain text otherwise: every tool but the
// terrain tool.
void ToolDrawTopoLineElevation(Objex* line, Poinz* point);

class Base2DView;
// The plan without the 3D viewpoint marker (Base2DViewDrawViewPoint): the
// room and site survey tools. A press on the camera still drags it.
void DrawNoViewPoint(Base2DView* view);

// No site ground nor earth block under the model (RenderGLLot,
// RenderGLLotBase, RTRenderGLLot): the door and window and the model template
// tools.
void NoGround();

struct NavigationPlanRules;
// The navigation loops of a 3D view held in the main window
// (NavigationPlanRulesFor): no plan camera marker, and the mouse loop
// redraws no plan: the fireplace, cabinet and model template tools.
NavigationPlanRules MainWindowNavigationPlanRules();

// Layers rebuilt without the "Preparing LiveView" status
// (RenderLayerShowsStatus): the fireplace tool.
bool RenderLayerWithoutStatus();
