#pragma once
// The door and window tool's part of the command handler: its own commands
// (clear the workspace, step the selection, join and unjoin, the toolset,
// convert, the grill builder, the home view) and its versions of the shared
// flip, mirror and straighten, which also refit the preview wall. Each
// command that changes the design ends with the preview wall refit, a redraw
// and one undo step under its name; without a current document (or the
// layers, settings or current layer a command needs) nothing happens. The
// plan view forwards the menu actions here, the object pane its buttons.

#include <cstdint>
#include <string_view>

// Convert commands and their undo names.
inline constexpr int32_t kConvertToCasingCommand = 20004;
inline constexpr int32_t kConvertToPanelCommand = 20005;
inline constexpr int32_t kConvertToGrillCommand = 20006;

class ComponentEventHandler {
public:
    static ComponentEventHandler* sharedEventHandler();

    void clearWorkspace();
    // Runs the save window; with `terminate`, quits after a successful save.
    void saveObjectToLibraryAndTerminate(bool terminate);
    void selectNextObject();
    void selectPreviousObject();
    void flipObjectsUsingCommand(int32_t command);    // 5034, 5035
    void mirrorObjectsUsingCommand(int32_t command);  // 5008, 5138
    void joinObjects();
    void unjoinObjects();
    void setToolsetUsingCommand(int32_t command);     // 20001-20003
    void convertObjectUsingCommand(int32_t command);  // 20004-20006
    void unsmoothSelected();
    void showGrillBuilder();
    void setToHomeView();

    // The plan view's action of the tool's commands; false for other actions.
    bool performAction(std::string_view action, int32_t tag);
};

// The component kind a converted casing gets: a door casing in Portano, a
// window casing in Fenstra.
int32_t ConvertedCasingKind();
