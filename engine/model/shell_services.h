#pragma once
// What the engine asks of the program around it.
//
// The engine never includes the shell. Everything it needs from the window
// system (redraws, alerts, status readouts, the inspector) or from parts of the
// suite that sit above it (3D rebuilds, re-rendering, plant data) goes through
// this one interface, which the program installs at start-up with
// SetShellServices. Every method has a default that records the call through
// OnCall and does nothing else, so a program overrides what it supports and a
// test installs a recorder that keeps every call and every alert text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDVDynamicDrawEngine;
class QImage;
class QRectF;
struct ClickInfo;
struct DocState;
struct Float3DRect;
struct FloatPoint;
struct FloatRect;
struct Objex;
struct PlantInfo;
struct Poinz;
struct SelectionState40;
struct TransformRecord;

// What the palette code reads of one plane object of the 3D scene.
struct ScenePlaneTexture {
    int16_t planeKind = 0;
    int32_t firstTexture = 0;
    int32_t secondTexture = 0;
};

struct AlertRequest {
    std::string message;      // the bold first line
    std::string informative;  // the smaller text below it, may be empty
    std::vector<std::string> buttons;  // first is the default button; empty means "OK"
    bool sheet = false;       // shown as a sheet on the document window
};

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Every default implementation reports itself here; a recorder overrides it.
    virtual void OnCall(std::string_view name, std::string_view detail);

    // Redraw the visible plan view of the current document's window.
    virtual void Refresh();

    // Shows an alert; answers the index of the button pressed (0 is the default).
    virtual int Alert(const AlertRequest& request);

    // The 3D view drops and rebuilds the renderer records of one object.
    virtual void ReRenderObject(Objex* object);

    // The inspector panel rebuilds itself for the current selection.
    virtual void UpdatePropertiesState(int flag);

    // Status field of the main window. The text is UTF-8 and complete: the
    // engine builds the readouts ("Length: 2'-6\"") itself. Nothing happens
    // when the main window is not a document window.
    virtual void SetStatusBarText(std::string_view text);
    virtual void ClearStatusBar();

    // Back to the standard selection tool: always when forced, otherwise only
    // when the current tool is not one that stays selected after use.
    virtual void ResetStandardTool(bool force);

    // Facet data of imported mesh groups belongs to the 3D construction code:
    // widen a 3D box by the facet vertices, turn them with the object.
    virtual void DoGetFacet3DBounds(Objex* group, bool selectedOnly, Float3DRect* box);
    virtual void RotateFacetList(Objex* object, const TransformRecord* record);

    // Plant data records belong to the content library.
    virtual PlantInfo* CreatePlantInfo(long textureID);
    virtual PlantInfo* DuplicatePlantInfo(const PlantInfo* info);
    virtual void DeletePlantInfo(PlantInfo* info);

    // The renderer drops the records it made from an object, or builds them.
    virtual void DeleteRendererObject(Objex* object);
    virtual void RenderSingleObject(Objex* object);

    // Rebuilders of the 3D pieces of one object, by kind; each ignores other kinds.
    virtual void Update3DWall(Objex* wall);
    // Re-places every attachment of a wall; answers how many it handled.
    virtual int UpdateAllWallAttachments(Objex* wall);
    virtual void Update3DRoof(Objex* roof);
    virtual void Update3DRoofPanel(Objex* panel);
    virtual void Update3DCeiling(Objex* ceiling);
    virtual void Update3DDeck(Objex* deck);
    virtual void Update3DFloorSkirting(Objex* object);
    virtual void Update3DPath(Objex* path);
    virtual void UpdateEdgingObject(Objex* edging);
    virtual void UpdateFenceObject(Objex* fence);
    virtual void UpdateStairObject(Objex* staircase);
    virtual void UpdateRailObject(Objex* railing);
    // Moves the facet vertices of a mesh group as a nudge moves points.
    virtual void NudgeFacetData(Objex* group, float step, int direction);

    // Plan drawing: the selection outline of one object, drawn at once.
    virtual void DrawSelectionLine(Objex* object);
    // Erases a stored wall-segment dimension selection; answers whether side A was set.
    virtual bool ClearDimensionWallSegmentSelection();

    // The clicked view point after the current tool's snapping and constraints, as
    // a model position; false (outputs untouched) when there is nothing to evaluate.
    virtual bool EvaluatePoint(int32_t h, int32_t v, float* x, float* y, float* z, const ClickInfo* click);

    // Shows the question whether a point may go with its attachments, as a sheet
    // on the document window. It answers later: on its default button the shell
    // removes the point named by the remove-point globals.
    virtual void BeginRemovePointSheet(const AlertRequest& request);

    // The tool identifier of every entry of the add-on tool dispatcher's list,
    // in list order.
    virtual std::vector<int32_t> AuxletPluginIDs();

    // The 3D view releases its texture objects of these names (glDeleteTextures
    // in its own context).
    virtual void DeleteTextures(const std::vector<uint32_t>& textureNames);

    // Rebuilders of kinds that only the transforms and the command dispatch
    // reach; each ignores other kinds.
    virtual void Update3DPhoto(Objex* photo);
    virtual void Update3DTopoCutoutDepthObject(Objex* excavation);
    // Re-attaches the 3D symbol pieces of a fixed component's piece.
    virtual void UpdateFixedComponent(Objex* piece);
    // Re-places the skylights and dormers of a roof or roof panel.
    virtual void UpdateAllRoofAttachments(Objex* roof);
    // Drops and rebuilds the object's scene surfaces when the 3D view shows.
    virtual void RenderEntireObject(Objex* object);

    // The plant's current size; with rescale 1 the plant is also resized and re-rendered.
    virtual void GetPlantBounds(Objex* plant, float* width, float* height, int rescale);

    // Rounds x and z to the snap grid when snapping is on; answers 1 when it did.
    virtual int Snap3DPointToGrid(DocState* settings, float* x, float* y, float* z);

    // Facet data of mesh groups follows the transforms of their points.
    virtual void TranslateFacetList(Objex* object, const TransformRecord* record);
    virtual void FlipFacetData(Objex* object, bool aboutVerticalLine);
    virtual void FlipPlanObjectFacetList(Objex* object, int32_t command);

    // The outline of a custom skylight after it was turned.
    virtual void GetCustomSkylightBounds(Objex* skylight, FloatRect* bounds);
    virtual void CreateCustomSkylightBoundsPoints(Objex* skylight, const FloatRect* bounds);

    // Joins the wall at its end point with another wall of the current layer
    // that ends there; answers the wall that results (the given wall when
    // nothing was joined, null when no wall is left).
    virtual Objex* ConnectWallPoint(Objex* wall, Poinz* point);
    // Marks the whole 3D scene for rebuilding and rebuilds it when it shows.
    virtual void RenderAllLayers();
    // Records one undo step under the action name (English; the shell
    // localizes it). Answers 1 when a snapshot was written.
    virtual int StoreUndo(const char* name);
    // The view point (h, v) on the snap grid of the settings; false (output
    // untouched) when a grid step is 0.
    virtual bool SnapPointToGrid(const DocState* settings, int16_t h, int16_t v, FloatPoint* out);
    // The main window's elevation pane shows the elevation summary.
    virtual void SetElevationPane(const SelectionState40& state);

    // A plant record made from the user's picture; null without one.
    virtual PlantInfo* CreateUserPlantInfo(const char* path);
    // Adds a deck-step attachment on the edge from a to b as the deck's last
    // child; answers nonzero when it added one.
    virtual int AddDeckSteps(Objex* deck, Poinz* a, Poinz* b);
    // Plan symbols of a custom skylight, centred at (x, z); value is its rotation.
    virtual void CreateCustomSkylightSymbols(Objex* skylight, float x, float z, float value);
    // One filler piece of a plain skylight: flag 1 the top, 0 the bottom.
    virtual void CreateSkylightFillerPlane(Objex* skylight, int flag);
    // Sets the elevation of a cabinet piece (and of the selected pieces below
    // it) from its cabinet.
    virtual void AdjustTheCabinetObjectElevation(Objex* object);

    // ---- opening a document and restoring an undo snapshot ----
    // Drops the current document's trace image and, for a non-empty path,
    // loads the image there; answers whether an image is loaded now.
    virtual bool LoadTraceImage(const char* path);
    // The main window's floor menu selects the item with this tag.
    virtual void SelectFloorMenuItem(int tag);
    // The current tool set becomes `plan` and the main window's plan tabs
    // select the tab of that number.
    virtual void SelectToolSet(int32_t plan);
    // The current document's window shows that the document has changed.
    virtual void DocumentChanged();

    // ---- reading library content into the plan ----
    // Closes the sheet attached to the main window, if any.
    virtual void CloseMainWindowSheet();
    // The type of the content library panel's selected entry (1001 a 2D
    // object entry); nothing when no entry is selected.
    virtual std::optional<int32_t> SelectedSymEntryType();

    // Plan drawing: the rubber-band overlay of the current document's plan
    // view (null when there is no such view), whether that view's dirty region
    // touches a rectangle in view units (false without a view), and the
    // on-screen ruler that the ruler tool draws over the plan.
    virtual QDVDynamicDrawEngine* DynamicDrawEngine();
    virtual bool PlanViewNeedsToDrawRect(const QRectF& rect);
    virtual void DrawVirtualRuler();
    // The current document's floor plan trace image, or null when it has none.
    virtual const QImage* TraceImage();
    // The 3D view panel redraws its view at the next occasion.
    virtual void SetLiveViewNeedsDisplay();

    // The top-view command of the plan window.
    virtual void ViewTop();

    // The 3D scene's plane objects: whether there is any, and the plane kind
    // and both texture identifiers of each plane object of the scene list and
    // of the child and attachment lists of each (empty while no scene is built).
    virtual bool SceneHasPlaneObjects();
    virtual std::vector<ScenePlaneTexture> ScenePlaneTextures();

    // The 3D view panel's progress indicator and status line.
    virtual void InitializeAnimatedLVStatus();
    virtual void ResetAnimatedLVStatus();
    virtual void SetLVStatusString(std::string_view text);
};

// The detail text the default methods record for an object or record argument.
std::string PointerDetail(const void* p);

// The services in force; never null (a do-nothing instance until one is installed).
ShellServices& Services();

// Installs the program's services; null puts the do-nothing instance back.
// The caller keeps ownership and must outlive its use.
void SetShellServices(ShellServices* services);

// Short form used after every change: Services().Refresh().
void Refresh();

// Shows a plain alert with one "OK" button.
int ShowAlert(std::string_view message, std::string_view informative = {}, bool sheet = false);
