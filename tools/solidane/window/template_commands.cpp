/*
 * Connects the tool's menus to its sheets and its print actions. Each print action wraps a
 * printing function in a lambda and gives it to RunTemplatePrint, which alone makes the printer,
 * shows the panel and reports a page without room. The panel runner is a replaceable function
 * pointer shared by all prints. The floor items work by tag: the tag is stored in the menu item,
 * sent to the event handler on a click and read back when the menu opens to set the check marks.
 * The shell services installed at the end silence the render status of the 3D view.
 */
#include "tools/solidane/window/template_commands.h"

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/live_view_centred_window.h"
#include "tools/solidane/window/template_sheets.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Solidane", text); }

// The default panel. The cast is unchecked, so the device must be a QPrinter; RunTemplatePrint
// passes one.
bool RunPrintDialog(QPagedPaintDevice* device, QWidget* parent)
{
    auto* printer = static_cast<QPrinter*>(device);
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Never null: SetPrintPanelRunner puts the dialog back when given null, so RunTemplatePrint calls
// it without a test.
PrintPanelRunner sPrintPanelRunner = &RunPrintDialog;

// Null while there is no application controller or main window controller; the print dialog then
// opens without a parent.
QWidget* MainWindow()
{
    AppController* app = AppController::sharedAppController();
    QDVWindowController* controller = app ? app->mainWindowController() : nullptr;
    return controller ? controller->window() : nullptr;
}

// A free function, so that the base template print can take it as a plain callback.
void ActualSize() { Win32EventHandler::sharedEventHandler()->actualSize(); }

void AlertNoPrintableArea()
{
    AlertRequest request;
    request.message = Tr("The page has no room to print on.").toStdString();
    request.informative = Tr("Please choose margins smaller than the paper.").toStdString();
    request.buttons = {Tr("OK").toStdString()};
    request.sheet = true;
    gShellServices.Alert(request);
}

// In the order of kFloorTitles in SolidaneBuildDocumentMenus. The first three must stay
// consecutive, because FloorItemChecked turns them into an index by subtracting 5275.
constexpr int kFloorTags[] = {5275, 5276, 5277, 5278, 5279};
// These serve both as layer names and as menu titles. Lookups use the untranslated text and only
// the menu passes it through Tr, so a changed spelling here also changes which layers are found.
constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};

// A floor whose layer does not exist counts as not shown, so a design lacking one of the three
// answers false.
bool AllFloorsShown()
{
    for (const char* name : kFloorNames) {
        const Layer* layer = GetLayerFromName(name);
        if (!layer || !layer->visible)
            return false;
    }
    return true;
}

}  // namespace

void SetModelScaleUsingWindow(QWidget* window) { ModelScaleController::newModelScaleSheetForParent(window); }

void SetMaterialSizeUsingWindow(QWidget* window) { MaterialSizeController::newMaterialSizeSheetForParent(window); }

void PrintTemplateUsingWindow(QWidget* window) { PrintTemplateController::newPrintTemplateSheetForParent(window); }

void PrintMaterialTemplateUsingWindow(QWidget* window)
{
    PrintMaterialTemplateController::newPrintMaterialTemplateSheetForParent(window);
}

void PrintFloorTemplateUsingCommand(int command, QWidget*)
{
    if (Layer* layer = LayerForBaseTemplateCommand(command))
        PrintSLNBaseTemplateForLayer(layer);
}

void SetPrintPanelRunner(PrintPanelRunner runner) { sPrintPanelRunner = runner ? runner : &RunPrintDialog; }

// Without a document the panel does not even open, and a cancelled panel ends the run before the
// action. The printer lives on this function's stack, so the action must finish with the device
// before it returns and must not keep the pointer.
void RunTemplatePrint(const std::function<PrintOutcome(QPagedPaintDevice*)>& action)
{
    if (!gCurDocument)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Solidane"));
    if (!sPrintPanelRunner(&printer, MainWindow()))
        return;
    if (action(&printer) == PrintOutcome::kNoPrintableArea)
        AlertNoPrintableArea();
}

// The call inside the lambda has the device as its first argument and so picks the printing
// overload, not this function again. The other print actions below work the same way.
void PrintSLNSingleTemplate(int32_t templateID)
{
    RunTemplatePrint([templateID](QPagedPaintDevice* device) { return PrintSLNSingleTemplate(device, templateID); });
}

void PrintSLNAllWallTemplates()
{
    RunTemplatePrint([](QPagedPaintDevice* device) { return PrintSLNAllWallTemplates(device); });
}

void PrintSLNAllRoofTemplates()
{
    RunTemplatePrint([](QPagedPaintDevice* device) { return PrintSLNAllRoofTemplates(device); });
}

void PrintSLNBaseTemplateForLayer(Layer* layer)
{
    if (!layer)
        return;
    RunTemplatePrint(
        [layer](QPagedPaintDevice* device) { return PrintSLNBaseTemplateForLayer(device, layer, &ActualSize); });
}

void PrintSLNTextureTemplate(int16_t objectType, int32_t texture1, const RGBColor& color1, int32_t texture2,
                             const RGBColor& color2)
{
    // Capturing by value copies the colours too, although they arrive as references.
    RunTemplatePrint([=](QPagedPaintDevice* device) {
        return PrintSLNTextureTemplate(device, objectType, texture1, color1, texture2, color2);
    });
}

// Without a current layer or settings no item is checked. Otherwise exactly one of 5278 and 5279
// is, since they are opposites, and a floor item can be checked beside it: with the second floor
// current and all three layers visible, 5276 (index 1) and 5278 both carry a mark.
bool FloorItemChecked(int tag)
{
    const Layer* current = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!current || !gCurDocument->itsDocState)
        return false;
    if (tag >= 5275 && tag <= 5277)
        return std::string_view(current->name) == kFloorNames[tag - 5275];
    if (tag == 5278)
        return AllFloorsShown();
    if (tag == 5279)
        return !AllFloorsShown();
    return false;
}

void SolidaneBuildDocumentMenus(QDVWindowController& controller)
{
    controller.hostBuildMenus();
    QMainWindow* window = controller.window();
    QMenu* templates = new QMenu(Tr("&Templates"), window->menuBar());
    // A null position appends the menu, so it stands after those that hostBuildMenus has made.
    window->menuBar()->insertMenu(nullptr, templates);
    templates->addAction(Tr("&Model Scale..."), [window] { SetModelScaleUsingWindow(window); });
    templates->addAction(Tr("Material &Size..."), [window] { SetMaterialSizeUsingWindow(window); });
    templates->addSeparator();
    templates->addAction(Tr("&Print Template..."), [window] { PrintTemplateUsingWindow(window); });
    templates->addAction(Tr("Print Material &Template..."), [window] { PrintMaterialTemplateUsingWindow(window); });
    QMenu* base = templates->addMenu(Tr("Print &Base Template"));
    for (int floor = 0; floor < 3; ++floor) {
        const int command = kFirstFloorTemplateCommand + floor;
        QAction* item = base->addAction(Tr(kFloorNames[floor]), [command, window] {
            PrintFloorTemplateUsingCommand(command, window);
        });
        item->setData(command);
    }
    templates->addSeparator();
    static const char* const kFloorTitles[] = {"First Floor", "Second Floor", "Third Floor", "All Floors",
                                               "Working Floor Only"};
    QMenu* floors = templates->addMenu(Tr("Active &Floor"));
    for (int i = 0; i < 5; ++i) {
        const int tag = kFloorTags[i];
        QAction* item = floors->addAction(Tr(kFloorTitles[i]), [tag] {
            Win32EventHandler::sharedEventHandler()->workOnFloorUsingCommand(tag);
        });
        item->setData(tag);
        item->setCheckable(true);
    }
    // Every item is enabled; the floors carry the check marks of the 3D view.
    QObject::connect(floors, &QMenu::aboutToShow, floors, [floors] {
        // The marks are worked out afresh at each opening. A click toggles a checkable item by
        // itself, and the current floor can change elsewhere, so the state left in the item cannot
        // be relied on.
        for (QAction* item : floors->actions())
            item->setChecked(FloorItemChecked(item->data().toInt()));
    });
}

QString SolidaneDocumentDisplayName(const QDVDocument&) { return Tr("Solidane"); }

void NoLiveViewStatus() {}

void NoLiveViewStatusString(std::string_view) {}

void InstallSolidaneShellServices()
{
    InstallLiveViewCentredShellServices();
    // Set after the shared services, so that the silent versions are the ones that stay.
    gShellServices.InitializeAnimatedLVStatus = &NoLiveViewStatus;
    gShellServices.ResetAnimatedLVStatus = &NoLiveViewStatus;
    gShellServices.SetLVStatusString = &NoLiveViewStatusString;
}
