#include "engine/model/shell_services.h"

#include "engine/model/records.h"

#include <QRectF>

#include <cstdint>

#include <string>

namespace {
ShellServices sDefaultServices;
ShellServices* sServices = &sDefaultServices;

// Whole view units are enough to tell rectangles apart in a record of calls.
std::string RectDetail(const QRectF& rect)
{
    return std::to_string(qRound(rect.x())) + " " + std::to_string(qRound(rect.y())) + " " +
           std::to_string(qRound(rect.width())) + " " + std::to_string(qRound(rect.height()));
}
}  // namespace

std::string PointerDetail(const void* p)
{
    return p ? std::to_string(reinterpret_cast<std::uintptr_t>(p)) : std::string("null");
}

void ShellServices::OnCall(std::string_view, std::string_view) {}

void ShellServices::Refresh() { OnCall("Refresh", {}); }

int ShellServices::Alert(const AlertRequest& request)
{
    OnCall(request.sheet ? "AlertSheet" : "Alert", request.message);
    return 0;
}

void ShellServices::ReRenderObject(Objex* object) { OnCall("ReRenderObject", PointerDetail(object)); }

void ShellServices::UpdatePropertiesState(int flag) { OnCall("UpdatePropertiesState", std::to_string(flag)); }

void ShellServices::SetStatusBarText(std::string_view text) { OnCall("SetStatusBarText", text); }

void ShellServices::ClearStatusBar() { OnCall("ClearStatusBar", {}); }

void ShellServices::ResetStandardTool(bool force) { OnCall("ResetStandardTool", force ? "1" : "0"); }

void ShellServices::DoGetFacet3DBounds(Objex* group, bool selectedOnly, Float3DRect*)
{
    OnCall("DoGetFacet3DBounds", PointerDetail(group) + (selectedOnly ? " selected" : ""));
}

void ShellServices::RotateFacetList(Objex* object, const TransformRecord*)
{
    OnCall("RotateFacetList", PointerDetail(object));
}

PlantInfo* ShellServices::CreatePlantInfo(long textureID)
{
    OnCall("CreatePlantInfo", std::to_string(textureID));
    return nullptr;
}

PlantInfo* ShellServices::DuplicatePlantInfo(const PlantInfo* info)
{
    OnCall("DuplicatePlantInfo", PointerDetail(info));
    return nullptr;
}

void ShellServices::DeletePlantInfo(PlantInfo* info) { OnCall("DeletePlantInfo", PointerDetail(info)); }

void ShellServices::DeleteRendererObject(Objex* object) { OnCall("DeleteRendererObject", PointerDetail(object)); }

void ShellServices::RenderSingleObject(Objex* object) { OnCall("RenderSingleObject", PointerDetail(object)); }

void ShellServices::Update3DWall(Objex* wall) { OnCall("Update3DWall", PointerDetail(wall)); }

int ShellServices::UpdateAllWallAttachments(Objex* wall)
{
    OnCall("UpdateAllWallAttachments", PointerDetail(wall));
    return 0;
}

void ShellServices::Update3DRoof(Objex* roof) { OnCall("Update3DRoof", PointerDetail(roof)); }

void ShellServices::Update3DRoofPanel(Objex* panel) { OnCall("Update3DRoofPanel", PointerDetail(panel)); }

void ShellServices::Update3DCeiling(Objex* ceiling) { OnCall("Update3DCeiling", PointerDetail(ceiling)); }

void ShellServices::Update3DDeck(Objex* deck) { OnCall("Update3DDeck", PointerDetail(deck)); }

void ShellServices::Update3DFloorSkirting(Objex* object) { OnCall("Update3DFloorSkirting", PointerDetail(object)); }

void ShellServices::Update3DPath(Objex* path) { OnCall("Update3DPath", PointerDetail(path)); }

void ShellServices::UpdateEdgingObject(Objex* edging) { OnCall("UpdateEdgingObject", PointerDetail(edging)); }

void ShellServices::UpdateFenceObject(Objex* fence) { OnCall("UpdateFenceObject", PointerDetail(fence)); }

void ShellServices::UpdateStairObject(Objex* staircase) { OnCall("UpdateStairObject", PointerDetail(staircase)); }

void ShellServices::UpdateRailObject(Objex* railing) { OnCall("UpdateRailObject", PointerDetail(railing)); }

void ShellServices::NudgeFacetData(Objex* group, float, int) { OnCall("NudgeFacetData", PointerDetail(group)); }

void ShellServices::DrawSelectionLine(Objex* object) { OnCall("DrawSelectionLine", PointerDetail(object)); }

bool ShellServices::ClearDimensionWallSegmentSelection()
{
    OnCall("ClearDimensionWallSegmentSelection", {});
    return false;
}

bool ShellServices::EvaluatePoint(int32_t h, int32_t v, float*, float*, float*, const ClickInfo*)
{
    OnCall("EvaluatePoint", std::to_string(h) + " " + std::to_string(v));
    return false;
}

void ShellServices::BeginRemovePointSheet(const AlertRequest& request) { OnCall("BeginRemovePointSheet", request.message); }

std::vector<int32_t> ShellServices::AuxletPluginIDs()
{
    OnCall("AuxletPluginIDs", {});
    return {};
}

void ShellServices::DeleteTextures(const std::vector<uint32_t>& textureNames)
{
    std::string detail;
    for (uint32_t name : textureNames) {
        if (!detail.empty())
            detail += ' ';
        detail += std::to_string(name);
    }
    OnCall("DeleteTextures", detail);
}

bool ShellServices::LoadTraceImage(const char* path)
{
    OnCall("LoadTraceImage", path ? path : "");
    return false;
}

void ShellServices::SelectFloorMenuItem(int tag) { OnCall("SelectFloorMenuItem", std::to_string(tag)); }

void ShellServices::SelectToolSet(int32_t plan) { OnCall("SelectToolSet", std::to_string(plan)); }

void ShellServices::DocumentChanged() { OnCall("DocumentChanged", {}); }

void ShellServices::CloseMainWindowSheet() { OnCall("CloseMainWindowSheet", {}); }

std::optional<int32_t> ShellServices::SelectedSymEntryType()
{
    OnCall("SelectedSymEntryType", {});
    return std::nullopt;
}

QDVDynamicDrawEngine* ShellServices::DynamicDrawEngine()
{
    OnCall("DynamicDrawEngine", {});
    return nullptr;
}

bool ShellServices::PlanViewNeedsToDrawRect(const QRectF& rect)
{
    OnCall("PlanViewNeedsToDrawRect", RectDetail(rect));
    return false;
}

void ShellServices::DrawVirtualRuler() { OnCall("DrawVirtualRuler", {}); }

const QImage* ShellServices::TraceImage()
{
    OnCall("TraceImage", {});
    return nullptr;
}

void ShellServices::SetLiveViewNeedsDisplay() { OnCall("SetLiveViewNeedsDisplay", {}); }

ShellServices& Services() { return *sServices; }

void SetShellServices(ShellServices* services) { sServices = services ? services : &sDefaultServices; }

void Refresh() { sServices->Refresh(); }

int ShowAlert(std::string_view message, std::string_view informative, bool sheet)
{
    AlertRequest request;
    request.message = std::string(message);
    request.informative = std::string(informative);
    request.buttons = {"OK"};
    request.sheet = sheet;
    return sServices->Alert(request);
}

void ShellServices::Update3DPhoto(Objex* photo) { OnCall("Update3DPhoto", PointerDetail(photo)); }

void ShellServices::Update3DTopoCutoutDepthObject(Objex* excavation)
{
    OnCall("Update3DTopoCutoutDepthObject", PointerDetail(excavation));
}

void ShellServices::UpdateFixedComponent(Objex* piece) { OnCall("UpdateFixedComponent", PointerDetail(piece)); }

void ShellServices::UpdateAllRoofAttachments(Objex* roof) { OnCall("UpdateAllRoofAttachments", PointerDetail(roof)); }

void ShellServices::RenderEntireObject(Objex* object) { OnCall("RenderEntireObject", PointerDetail(object)); }

void ShellServices::GetPlantBounds(Objex* plant, float*, float*, int rescale)
{
    OnCall("GetPlantBounds", PointerDetail(plant) + " " + std::to_string(rescale));
}

int ShellServices::Snap3DPointToGrid(DocState* settings, float*, float*, float*)
{
    OnCall("Snap3DPointToGrid", PointerDetail(settings));
    return 0;
}

void ShellServices::TranslateFacetList(Objex* object, const TransformRecord*)
{
    OnCall("TranslateFacetList", PointerDetail(object));
}

void ShellServices::FlipFacetData(Objex* object, bool aboutVerticalLine)
{
    OnCall("FlipFacetData", PointerDetail(object) + (aboutVerticalLine ? " 1" : " 0"));
}

void ShellServices::FlipPlanObjectFacetList(Objex* object, int32_t command)
{
    OnCall("FlipPlanObjectFacetList", PointerDetail(object) + " " + std::to_string(command));
}

void ShellServices::GetCustomSkylightBounds(Objex* skylight, FloatRect*)
{
    OnCall("GetCustomSkylightBounds", PointerDetail(skylight));
}

void ShellServices::CreateCustomSkylightBoundsPoints(Objex* skylight, const FloatRect*)
{
    OnCall("CreateCustomSkylightBoundsPoints", PointerDetail(skylight));
}

Objex* ShellServices::ConnectWallPoint(Objex* wall, Poinz* point)
{
    OnCall("ConnectWallPoint", PointerDetail(wall) + " " + PointerDetail(point));
    return wall;
}

void ShellServices::RenderAllLayers() { OnCall("RenderAllLayers", {}); }

int ShellServices::StoreUndo(const char* name)
{
    OnCall("StoreUndo", name ? name : "");
    return 0;
}

bool ShellServices::SnapPointToGrid(const DocState* settings, int16_t h, int16_t v, FloatPoint*)
{
    OnCall("SnapPointToGrid", PointerDetail(settings) + " " + std::to_string(h) + " " + std::to_string(v));
    return false;
}

void ShellServices::SetElevationPane(const SelectionState40& state)
{
    OnCall("SetElevationPane", std::to_string(state.ssStateFresh) + " " + std::to_string(state.ssBaseElevation));
}

PlantInfo* ShellServices::CreateUserPlantInfo(const char* path)
{
    OnCall("CreateUserPlantInfo", path ? path : "null");
    return nullptr;
}

int ShellServices::AddDeckSteps(Objex* deck, Poinz* a, Poinz* b)
{
    OnCall("AddDeckSteps", PointerDetail(deck) + " " + PointerDetail(a) + " " + PointerDetail(b));
    return 0;
}

void ShellServices::CreateCustomSkylightSymbols(Objex* skylight, float, float, float)
{
    OnCall("CreateCustomSkylightSymbols", PointerDetail(skylight));
}

void ShellServices::CreateSkylightFillerPlane(Objex* skylight, int flag)
{
    OnCall("CreateSkylightFillerPlane", PointerDetail(skylight) + " " + std::to_string(flag));
}


void ShellServices::AdjustTheCabinetObjectElevation(Objex* object)
{
    OnCall("AdjustTheCabinetObjectElevation", PointerDetail(object));
}

void ShellServices::ViewTop() { OnCall("ViewTop", {}); }

bool ShellServices::SceneHasPlaneObjects()
{
    OnCall("SceneHasPlaneObjects", {});
    return false;
}

std::vector<ScenePlaneTexture> ShellServices::ScenePlaneTextures()
{
    OnCall("ScenePlaneTextures", {});
    return {};
}

void ShellServices::InitializeAnimatedLVStatus() { OnCall("InitializeAnimatedLVStatus", {}); }

void ShellServices::ResetAnimatedLVStatus() { OnCall("ResetAnimatedLVStatus", {}); }

void ShellServices::SetLVStatusString(std::string_view text) { OnCall("SetLVStatusString", text); }
