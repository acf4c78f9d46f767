#pragma once
// Where a content program writes: an engine folder below the machine-wide
// support root, named as the engine names it, moved below the build's share
// folder. The support root variable is pointed at an unused folder first, so
// the names do not depend on where the build runs.

#include "engine/model/support_folders.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

inline std::optional<std::filesystem::path> FolderBelowShare(const std::filesystem::path& share,
                                                             OptionalPath (*folder)())
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "domisto-content-root-unused";
    ::setenv(kSupportRootVariable, root.c_str(), 1);
    const OptionalPath machine = LocalDomainApplicationSupportPath();
    const OptionalPath path = folder();
    if (!machine || !path || path->compare(0, machine->size(), *machine) != 0)
        return std::nullopt;
    return share / std::filesystem::path(path->substr(machine->size())).relative_path();
}
