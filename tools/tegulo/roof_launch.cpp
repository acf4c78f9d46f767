/*
 * Brings the tool from a finished launch to a document ready for work, in steps that build on one
 * another: find the first document, fill it from the exchange file, make its model the global
 * current document, then set up view, selection, settings, undo and options. The window is
 * optional throughout and is tested before each use.
 */
#include "tools/tegulo/roof_launch.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/window_controller.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/tegulo/replacements.h"
#include "tools/tegulo/roof_preferences.h"
#include "tools/tegulo/roof_start_up.h"

#include <QCoreApplication>
#include <QMainWindow>

void TeguloApplicationDidFinishLaunching()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    // The tests run left to right, so without an open document the exchange file is not read at
    // all; both cases end in the same alert, and nothing below runs.
    if (!document || !ReadAuxletExchangeFile(kTeguloBundleIdentifier, kTeguloAuxletID)) {
        AlertUnableToLaunchAndTerminate(QCoreApplication::translate("AppController", "Tegulo"));
        return;
    }
    gCurDocument = document->documentModel();
    QDVWindowController* window = document->windowController();
    if (gCurDocument->itsDocState && gCurDocument->itsLayers) {
        ShowCurrentFloorInPopUp(gCurDocument);
        if (window)
            window->resetDocumentViewFrame();
        // On every floor, active or not: the host's selection of what it
        // wrote must not reach the roof tool's commands.
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            for (Objex* object = layer->firstObject; object; object = object->next)
                DoSelectObjectPoints(object, kDeselect, 0);
        SetUpRoofToolDocState(gCurDocument->itsDocState);
        if (SnapPalette* snaps = SharedSnapPalette())
            snaps->updateSnapOffsetText();
        InitializeUndo();
        LoadTeguloOptions();
        // Comes after the setup steps, so that an edited mark left by them does not remain on a
        // design the user has not touched.
        document->setDocumentEdited(false);
        if (window)
            window->refreshDocumentVisibleView();
        if (PreferenceBool(ASXShowAssistantKey))
            ShowAssistantWindow();
    }
    // Outside the test for settings and layers, so the window is repainted for a design that lacks
    // them as well.
    if (window && window->window())
        window->window()->update();
}
#endif
