#pragma once
// The component tool's programs started by the host's own dispatcher in the
// test process, over the tools the build placed beside the host.

#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"

#include <optional>

class ComponentHostCheck : public AuxletProgramTest {
protected:
    void TearDown() override
    {
        AuxletDispatcher::resetSharedAuxletDispatcher();
        folder_.reset();
        AuxletProgramTest::TearDown();
    }

    // The host's dispatcher with the built tools listed, listening to them;
    // null when it cannot listen.
    AuxletDispatcher* startHostDispatcher()
    {
        folder_.emplace(LocalDomainAuxletPath, &BuildsToolsFolder);
        InstallAuxletDispatcher();
        AuxletDispatcher::resetSharedAuxletDispatcher();
        AuxletDispatcher* dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
        dispatcher->buildPluginList();
        return dispatcher->registerAllServerObservers() ? dispatcher : nullptr;
    }

private:
    static OptionalPath BuildsToolsFolder() { return std::string(DOMISTO_HOST_PLUGINS_DIR); }
    std::optional<ScopedReplacement<OptionalPath()>> folder_;
};
