#include "shell/host/host_start_up.h"

#include "shell/host/auxlet_dispatcher.h"

void StartHost()
{
    InstallAuxletDispatcher();
    AuxletDispatcher* auxlets = AuxletDispatcher::sharedAuxletDispatcher();
    auxlets->buildPluginList();
    auxlets->registerAllServerObservers();
}
