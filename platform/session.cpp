#include "platform/session.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

long SessionID() { return static_cast<long>(getuid()); }

bool EnsurePrivateFolder(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    if ((info.st_mode & 0077) != 0)
        return false;
    return true;
}

std::optional<std::filesystem::path> PrivateTempFolder()
{
    const std::string name = "domisto-" + std::to_string(getuid());
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path candidates[] = {
        [] {
            const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            return runtime && *runtime ? std::filesystem::path(runtime) : std::filesystem::path();
        }(),
        tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::path("/tmp"),
    };
    for (const auto& base : candidates) {
        if (!base.empty() && EnsurePrivateFolder(base / name))
            return base / name;
    }
    return std::nullopt;
}
