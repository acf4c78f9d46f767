/*
 * Holds the row of the build in force and derives names and paths from it on each call.
 */
#include "tools/portano/tool_builds.h"

#include "engine/model/support_folders.h"

namespace {

const ComponentToolBuild* sBuild = &kPortanoBuild;

}  // namespace

const ComponentToolBuild& CurrentComponentToolBuild() { return *sBuild; }

// Keeps only the row's address, so the row must outlive its use, as the constexpr ones do.
void SetComponentToolBuild(const ComponentToolBuild& build) { sBuild = &build; }

std::optional<std::string> ComponentToolTemporaryPath()
{
    return TemporaryPathForBundle(CurrentComponentToolBuild().bundleIdentifier);
}

std::string ComponentToolUndoSnapshotNamePrefix()
{
    return std::string("com.velmorworks.") + CurrentComponentToolBuild().name + "_";
}
