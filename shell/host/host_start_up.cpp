#include "shell/host/host_start_up.h"

#include "shell/host/auxlet_dispatcher.h"
#include "shell/inspectors/inspector_controller.h"

void StartHost()
{
    StartInspectors();
    InstallAuxletDispatcher();
    AuxletDispatcher* auxlets = AuxletDispatcher::sharedAuxletDispatcher();
    auxlets->buildPluginList();
    auxlets->registerAllServerObservers();
}
