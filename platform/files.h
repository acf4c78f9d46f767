#pragma once
// File lookups and whole-file rewrites.
//
// The suite's content was made on a file system that ignores letter case: its
// files and the names that point at them mix cases ("RECSINGL3D.QTM" beside
// "recsingl3d.qtm", ".qti" beside ".QTI"). Here the file system does not, so
// places that open such files look them up without regard to case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The path of an existing file or folder whose name equals `path` when letter
// case (ASCII) is ignored, component by component. An exact match is preferred
// at every level; among several case variants the one that sorts first wins,
// so the answer does not depend on the order of directory entries. Nothing
// when some component has no match.
std::optional<std::filesystem::path> FindPathNoCase(const std::filesystem::path& path);

// The entry of `folder` named `name` without regard to case (see FindPathNoCase).
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);

// Replaces the file at `target` with `content` in one piece: the bytes go to a
// new file beside the target, which is renamed over the target only once it is
// complete on disk. A failed write answers false and leaves an existing file
// as it was. The file keeps the permissions of the file it replaces; a new
// file gets exactly `newFileMode`. A symbolic link at the target is followed,
// so the file it points to is replaced, not the link.
bool ReplaceFileContents(std::filesystem::path target, std::string_view content,
                         mode_t newFileMode = 0644);

// The replacement of the file at `target` by content written in pieces, in
// the same way as ReplaceFileContents: Start makes the new file beside the target,
// Append adds bytes to it, Commit renames it over the target once complete
// (flushed to disk first when `flush`). A replacement that failed anywhere,
// or is abandoned or destroyed before its Commit, removes the new file and
// leaves an existing file at the target as it was.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when the new file cannot be made (or the target is no file).
    bool Start(std::filesystem::path target, bool flush, mode_t newFileMode = 0644);
    // Writes straight over the file at `target` instead (made with
    // `newFileMode` when missing, never flushed, cut to what was appended at
    // Commit): for a spare file that no one reads until the caller takes it
    // up after Commit, so that a failed write damages nothing else. A failed
    // or abandoned write removes it.
    bool StartInPlace(std::filesystem::path target, mode_t newFileMode = 0600);
    // False once any write of this replacement failed.
    bool Append(std::string_view bytes);
    // True when the target now holds everything appended.
    bool Commit();
    void Abandon();
    bool Started() const { return fd_ >= 0; }

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    off_t written_ = 0;
    bool flush_ = false;
    bool failed_ = false;
    bool inPlace_ = false;
};

// Moves a file or folder to a new name that must not exist yet: an entry at
// `to` is never replaced. False when it exists or the move fails.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// ASCII letters compared without regard to case; other bytes must be equal.
bool EqualsNoCase(std::string_view a, std::string_view b);
// The text with its ASCII letters in lower case: two texts fold alike exactly
// when EqualsNoCase holds, so a folded text keys a lookup without regard to case.
std::string FoldNoCase(std::string_view text);
