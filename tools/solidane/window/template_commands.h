#pragma once
// The tool's commands: the scale and material sheets, the two print sheets,
// the base template of a floor, and the print actions, each run with the
// print panel on the tool's window. Also the tool's menus.

#include "engine/model/records.h"
#include "tools/solidane/template_printing.h"

#include <QString>

#include <functional>
#include <string_view>

class QMainWindow;
class QPagedPaintDevice;
class QWidget;
class QDVWindowController;
struct Layer;

// The commands of the tool's 3D view.
void SetModelScaleUsingWindow(QWidget* window);
void SetMaterialSizeUsingWindow(QWidget* window);
void PrintTemplateUsingWindow(QWidget* window);
void PrintMaterialTemplateUsingWindow(QWidget* window);
// 20000 to 20002: the first to third floor's base template; others nothing.
void PrintFloorTemplateUsingCommand(int command, QWidget* window);

// Runs a print action with the print panel on the main window; a refused
// page gets its alert. The panel can be replaced (tests print to a file).
void RunTemplatePrint(const std::function<PrintOutcome(QPagedPaintDevice*)>& action);
using PrintPanelRunner = bool (*)(QPagedPaintDevice* printer, QWidget* parent);
void SetPrintPanelRunner(PrintPanelRunner runner);

// The print actions of the document.
void PrintSLNSingleTemplate(int32_t templateID);
void PrintSLNAllWallTemplates();
void PrintSLNAllRoofTemplates();
void PrintSLNBaseTemplateForLayer(Layer* layer);
void PrintSLNTextureTemplate(int16_t objectType, int32_t texture1, const RGBColor& color1, int32_t texture2,
                             const RGBColor& color2);

// The window's menus (BuildDocumentMenus): the shell's, and the templates'
// with the floor items checked as the tool's 3D view validates them.
void SolidaneBuildDocumentMenus(QDVWindowController& controller);
// The window's title: "Solidane" (DocumentDisplayName).
class QDVDocument;
QString SolidaneDocumentDisplayName(const QDVDocument& document);
// The check marks of the floor items 5275 to 5279 for the current document.
bool FloorItemChecked(int tag);

// The tool's shell services: the 3D-centred window's redraw and shown view
// (tools/common/frame), and a 3D view that shows no render status: the status
// text and the animated status do nothing.
void NoLiveViewStatus();
void NoLiveViewStatusString(std::string_view text);
void InstallSolidaneShellServices();
