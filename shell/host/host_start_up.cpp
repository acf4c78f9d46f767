/*
 * Brings up starter library, inspectors and auxlet dispatcher in order; the dispatcher is
 * installed before its shared instance is used.
 */
#include "shell/host/host_start_up.h"

#include "shell/host/auxlet_dispatcher.h"
#include "shell/inspectors/inspector_controller.h"
#include "shell/library/starter_library.h"

void StartHost()
{
    InstallStarterLibrary();
    StartInspectors();
    InstallAuxletDispatcher();
    AuxletDispatcher* auxlets = AuxletDispatcher::sharedAuxletDispatcher();
    auxlets->buildPluginList();
    auxlets->registerAllServerObservers();
}
