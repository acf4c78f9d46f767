#include "platform/session.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

long SessionID() { return static_cast<long>(getuid()); }

long long CurrentProcessID() { return static_cast<long long>(::getpid()); }

bool ProcessIsRunning(long long pid)
{
    if (pid <= 0 || pid > 0x3fffffff)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // An ended process still answers until its parent reaps it: its state,
    // after the name in parentheses, is Z or X then.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t name = line.rfind(')');
    if (name == std::string::npos || name + 2 >= line.size())
        return true;
    const char state = line[name + 2];
    return state != 'Z' && state != 'X';
}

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
