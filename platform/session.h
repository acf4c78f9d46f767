#pragma once
// The login session and the suite's private temporary folder.

#include <filesystem>
#include <optional>
#include <string>

// The login session's user identifier; tags temporary file names and every
// message between the host and its tools.
long SessionID();

// This program's process identifier.
long long CurrentProcessID();

// A process of the given identifier runs (one that has ended but is not yet
// reaped counts as gone). False for 0 and below.
bool ProcessIsRunning(long long pid);

// The folder where undo snapshots and the exchange folders of the add-on tools
// live. It is private to the user: created with mode 0700, and refused when it
// is a symbolic link, belongs to someone else or is open to others. The host
// and every tool get the same path from this one function: "domisto-<uid>"
// under $XDG_RUNTIME_DIR when that is usable, otherwise under $TMPDIR (or
// /tmp). Empty when no safe folder can be had.
std::optional<std::filesystem::path> PrivateTempFolder();

// Creates (when missing) and checks a private folder at the given path.
bool EnsurePrivateFolder(const std::filesystem::path& folder);
