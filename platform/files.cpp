/*
 * Finds files without regard to ASCII case and rewrites files so that a failure does not leave a
 * half-written one under the target's name. Lookups try the exact name first and read the folder
 * only when that fails. A FileReplacement runs Start or StartInPlace, then any number of Append
 * calls, then Commit; an open descriptor marks it as under way, and a failure is remembered until
 * the next start. Abandon, also run by the destructor and by each start, closes and removes
 * whatever was not committed.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// An error, such as a folder that may not be searched, counts as not existing instead of throwing.
bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// write may take only part of the bytes, so the loop moves on by what was taken. A signal's
// interruption is retried; a write of zero bytes counts as failure, or the loop might never end.
bool WriteAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// The file goes into the target's own folder because rename cannot cross file systems. O_EXCL
// makes sure it is new: a name already taken moves on to the next number, up to 100 tries. Mode
// 0600 keeps others out until Start sets the final mode.
int CreateTempBeside(const fs::path& target, fs::path* tempPath)
{
    static unsigned sCounter = 0;
    const std::string stem = ".domisto-write-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target.parent_path() / (stem + std::to_string(sCounter++) + ".tmp");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *tempPath = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST && errno != EINTR)
            return -1;
    }
    return -1;
}

}  // namespace

std::string FoldNoCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = FoldAscii(c);
    return folded;
}

// Also false on a file system that does not support RENAME_NOREPLACE.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The kernel refuses the move when `to` exists, so no check can race it.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

std::optional<fs::path> FindFileNoCase(const fs::path& folder, std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    fs::path exact = folder / fs::path(std::string(name));
    if (Exists(exact))
        return exact;
    std::error_code ec;
    // An empty folder means the current one; the result is still built on the empty path, so it
    // stays a bare name.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    for (const fs::directory_entry& entry : it) {
        std::string entryName = entry.path().filename().string();
        // Byte order decides between variants: for "a.txt", "A.TXT" wins over "A.txt" because 'T'
        // sorts before 't'.
        if (EqualsNoCase(entryName, name) && (!best || entryName < *best))
            best = std::move(entryName);
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
}

std::optional<fs::path> FindPathNoCase(const fs::path& path)
{
    if (path.empty())
        return std::nullopt;
    if (Exists(path))
        return path;
    // Starts from the root, or from an empty path when `path` is relative, and adds each component
    // as the disk spells it. The choice at each level is final: other case variants of a folder
    // are not tried when a later component is missing.
    fs::path current = path.root_path();
    for (const fs::path& component : path.relative_path()) {
        const std::string name = component.string();
        // A trailing slash gives an empty last component.
        if (name.empty())
            continue;
        if (name == "." || name == "..") {
            current /= component;
            continue;
        }
        std::optional<fs::path> found = FindFileNoCase(current, name);
        if (!found)
            return std::nullopt;
        current = std::move(*found);
    }
    return current;
}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Start(fs::path target, bool flush, mode_t newFileMode)
{
    Abandon();
    std::error_code ec;
    // rename would replace the link itself, so the link is resolved first. weakly_canonical also
    // accepts a path whose last part does not exist yet.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec)
            return false;
        target = std::move(resolved);
    }

    mode_t mode = newFileMode & 07777;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            return false;
        mode = existing.st_mode & 07777;
    }

    const int fd = CreateTempBeside(target, &temp_);
    if (fd < 0)
        return false;
    fd_ = fd;
    written_ = 0;
    target_ = std::move(target);
    flush_ = flush;
    inPlace_ = false;
    // fchmod is not subject to the umask, so the file gets exactly these bits. If it fails, the
    // new file stays open and is removed by Commit, Abandon or the destructor.
    failed_ = ::fchmod(fd_, mode) != 0;
    return !failed_;
}

bool FileReplacement::StartInPlace(fs::path target, mode_t newFileMode)
{
    Abandon();
    // Not truncated here but at the commit, to the length written: the old
    // content's pages and blocks are written over instead of dropped and
    // made again, which costs a large snapshot about as much as its copy.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, newFileMode & 07777);
    if (fd < 0)
        return false;
    struct stat opened {};
    fd_ = fd;
    written_ = 0;
    target_ = std::move(target);
    // Commit and Abandon remove temp_ on failure; here that is the target itself.
    temp_ = target_;
    flush_ = false;
    inPlace_ = true;
    failed_ = ::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode);
    return !failed_;
}

bool FileReplacement::Append(std::string_view bytes)
{
    // Once failed_ is set, nothing more is written and Commit refuses. The empty piece is kept
    // from sync_file_range below, where a length of 0 means up to the end of the file.
    failed_ = failed_ || fd_ < 0 || !WriteAll(fd_, bytes.data(), bytes.size());
    // A file that is flushed at its commit starts going to disk now, while
    // the caller makes the next piece; the commit then waits for less.
    if (!failed_ && flush_ && !bytes.empty())
        ::sync_file_range(fd_, written_, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
    written_ += static_cast<off_t>(bytes.size());
    return !failed_;
}

bool FileReplacement::Commit()
{
    if (fd_ < 0)
        return false;
    // In place, an old file of 100 bytes overwritten with 60 is cut to 60 here. fsync comes before
    // the rename, so that the target's name never points at content not yet on disk.
    bool ok = !failed_ && (!inPlace_ || ::ftruncate(fd_, written_) == 0) && (!flush_ || ::fsync(fd_) == 0);
    // close stands on the left so that it runs even after a failure; its own error also counts.
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    ok = ok && (inPlace_ || ::rename(temp_.c_str(), target_.c_str()) == 0);
    if (!ok) {
        ::unlink(temp_.c_str());
        return false;
    }
    // The rename is an entry in the folder, which needs its own fsync to survive a power loss. A
    // failure here is ignored, as the target has already been replaced.
    if (flush_) {
        const fs::path folder = target_.parent_path();
        const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    return true;
}

// Commit sets fd_ to -1, so after it this does nothing and a finished file is not removed.
void FileReplacement::Abandon()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
}

bool ReplaceFileContents(fs::path target, std::string_view content, mode_t newFileMode)
{
    // If a step fails, the rest are skipped and the destructor removes the new file.
    FileReplacement replacement;
    return replacement.Start(std::move(target), true, newFileMode) && replacement.Append(content)
           && replacement.Commit();
}
