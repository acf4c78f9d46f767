#include "engine/model/ini_files.h"

#include "platform/files.h"
#include "platform/numbers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLinePiece = 4096;      // a line is read in pieces of at most 4095 characters
constexpr std::size_t kMaxNameLength = 4093;  // so that "[name]" fits in one piece
constexpr std::size_t kMaxDestination = 4095;

std::string_view Trim(std::string_view text, const char* blanks)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string_view TrimLine(std::string_view text) { return Trim(text, " \t\r\n"); }
std::string_view TrimBlanks(std::string_view text) { return Trim(text, " \t"); }

bool IsSectionHeader(std::string_view line) { return line.front() == '[' && line.back() == ']'; }

// Splits a trimmed line into key and value. Runs of "=" count as one, so a
// line that starts with "=" or ends in its first run of "=" is no entry.
bool SplitEntry(std::string_view line, std::string_view* key, std::string_view* value)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    const std::size_t start = line.find_first_not_of('=', equals);
    if (start == std::string_view::npos)
        return false;
    const std::size_t end = line.find('=', start);
    *key = TrimLine(line.substr(0, equals));
    *value = TrimLine(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    return true;
}

// Opens the file as written, else the variant of the name in another letter case.
std::FILE* OpenForReading(const char* path)
{
    if (std::FILE* file = std::fopen(path, "rb"))
        return file;
    if (errno != ENOENT && errno != ENOTDIR)
        return nullptr;
    const std::optional<fs::path> found = FindPathNoCase(path);
    return found ? std::fopen(found->c_str(), "rb") : nullptr;
}

// The value of the first entry of the key in the first section of the name.
std::optional<std::string> FindEntry(const char* section, const char* key, const char* path)
{
    const std::string_view sectionName = TrimBlanks(section);
    const std::string_view keyName = TrimBlanks(key);
    if (sectionName.size() > kMaxNameLength || keyName.size() > kMaxNameLength)
        return std::nullopt;
    const std::string header = "[" + std::string(sectionName) + "]";

    std::FILE* file = OpenForReading(path);
    if (!file)
        return std::nullopt;
    std::optional<std::string> result;
    bool inSection = false;
    char piece[kLinePiece];
    while (std::fgets(piece, sizeof piece, file)) {
        const std::string_view line = TrimLine(std::string_view(piece, std::strlen(piece)));
        if (line.size() < 2)
            continue;
        if (!inSection) {
            inSection = EqualsNoCase(line, header);
            continue;
        }
        if (IsSectionHeader(line))
            break;
        std::string_view entryKey;
        std::string_view entryValue;
        if (SplitEntry(line, &entryKey, &entryValue) && EqualsNoCase(entryKey, keyName)) {
            result = std::string(entryValue);
            break;
        }
    }
    std::fclose(file);
    return result;
}

std::size_t CopyCut(char* destination, std::size_t size, std::string_view text)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return length;
}

// The rest of an open file, which it closes; nothing when a read fails.
std::optional<std::string> ReadAndClose(std::FILE* file)
{
    std::string content;
    char chunk[65536];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return content;
}

std::optional<std::string> ReadWholeFile(const fs::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    return ReadAndClose(file);
}

// The file as the reader sees it: in pieces of at most 4095 characters up to
// and with each line feed, each cut at a zero byte and trimmed, so that the
// entry set is the one read. A long line becomes several (an empty piece
// after the first is left out); no item after a final line feed.
std::vector<std::string> TrimmedLines(std::string_view content)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t feed = content.find('\n', start);
        const std::size_t next = feed == std::string_view::npos ? content.size() : feed + 1;
        for (std::size_t at = start; at < next; at += kLinePiece - 1) {
            std::string_view piece = content.substr(at, std::min(kLinePiece - 1, next - at));
            piece = TrimLine(piece.substr(0, piece.find('\0')));
            if (!piece.empty() || at == start)
                items.emplace_back(piece);
        }
        start = next;
    }
    return items;
}

// The key's own line, "Width=" without a value included; "WidthMax=3" is not.
bool IsEntryOfKey(std::string_view item, std::string_view key)
{
    const std::size_t equals = item.find('=');
    return equals != std::string_view::npos && equals > 0 && EqualsNoCase(TrimLine(item.substr(0, equals)), key);
}

// A value as a decimal integer, clamped to 32 bits.
int32_t ClampedInt(const std::string& value)
{
    const long long number = numbers::LeadingInt(value);
    if (number > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

}  // namespace

int32_t GetPrivateProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path)
{
    if (!section || !key || !path)
        return defaultValue;
    const std::optional<std::string> value = FindEntry(section, key, path);
    return value ? ClampedInt(*value) : defaultValue;
}

int32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                char* destination, std::size_t size, const char* path)
{
    if (!section || !key || !defaultText || !destination || !path || size == 0 || size > kMaxDestination)
        return 0;
    CopyCut(destination, size, defaultText);
    const std::optional<std::string> value = FindEntry(section, key, path);
    if (!value)
        return 0;
    return static_cast<int32_t>(CopyCut(destination, size, *value));
}

std::optional<IniFile> IniFile::Read(const char* path)
{
    std::FILE* file = path ? OpenForReading(path) : nullptr;
    if (!file)
        return std::nullopt;
    const std::optional<std::string> content = ReadAndClose(file);
    if (!content)
        return std::nullopt;
    IniFile ini;
    // Entries before the first section, and in a later section of a name
    // already seen, are never found.
    std::unordered_map<std::string, std::string>* entries = nullptr;
    for (const std::string& line : TrimmedLines(*content)) {
        if (line.size() < 2)
            continue;
        if (IsSectionHeader(line)) {
            const auto [it, added] = ini.sections_.try_emplace(FoldNoCase(line));
            entries = added ? &it->second : nullptr;
            continue;
        }
        std::string_view key;
        std::string_view value;
        if (entries && SplitEntry(line, &key, &value))
            entries->try_emplace(FoldNoCase(key), value);
    }
    return ini;
}

const std::string* IniFile::Find(const char* section, const char* key) const
{
    const std::string_view sectionName = TrimBlanks(section);
    const std::string_view keyName = TrimBlanks(key);
    if (sectionName.size() > kMaxNameLength || keyName.size() > kMaxNameLength)
        return nullptr;
    const auto entries = sections_.find(FoldNoCase("[" + std::string(sectionName) + "]"));
    if (entries == sections_.end())
        return nullptr;
    const auto entry = entries->second.find(FoldNoCase(keyName));
    return entry == entries->second.end() ? nullptr : &entry->second;
}

int32_t IniFile::GetInt(const char* section, const char* key, int32_t defaultValue) const
{
    if (!section || !key)
        return defaultValue;
    const std::string* value = Find(section, key);
    return value ? ClampedInt(*value) : defaultValue;
}

int32_t IniFile::GetString(const char* section, const char* key, const char* defaultText, char* destination,
                           std::size_t size) const
{
    if (!section || !key || !defaultText || !destination || size == 0 || size > kMaxDestination)
        return 0;
    CopyCut(destination, size, defaultText);
    const std::string* value = Find(section, key);
    return value ? static_cast<int32_t>(CopyCut(destination, size, *value)) : 0;
}

namespace {

// What tells one state of a file from another.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileState& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileState> StateOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileState{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// Changed in the last two seconds (whole seconds compared): another change in
// the same tick of the file system's clock would leave the state alike.
bool RecentlyChanged(const FileState& state)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t latest = std::max(state.modified.tv_sec, state.changed.tv_sec);
    return now.tv_sec - latest < 2;
}

struct CachedFile {
    FileState state;
    std::shared_ptr<const IniFile> file;
};

}  // namespace

std::shared_ptr<const IniFile> CachedIniFile(const char* path)
{
    // Only the main thread reads settings files, so the cache takes no lock.
    static std::unordered_map<std::string, CachedFile> sCache;
    constexpr std::size_t kMostCachedFiles = 64;
    if (!path)
        return nullptr;
    std::string found = path;
    std::optional<FileState> state = StateOf(found);
    if (!state) {
        const std::optional<fs::path> other = FindPathNoCase(path);
        if (!other)
            return nullptr;
        found = other->string();
        state = StateOf(found);
        if (!state)
            return nullptr;
    }
    if (const auto it = sCache.find(found); it != sCache.end() && it->second.state == *state)
        return it->second.file;
    std::optional<IniFile> read = IniFile::Read(found.c_str());
    if (!read)
        return nullptr;
    auto file = std::make_shared<const IniFile>(std::move(*read));
    if (RecentlyChanged(*state)) {
        sCache.erase(found);
        return file;
    }
    if (sCache.size() >= kMostCachedFiles)
        sCache.clear();
    sCache[found] = CachedFile{*state, file};
    return file;
}

namespace {

// Sets one entry in the trimmed lines of a file, as WritePrivateProfileString
// describes.
// A section goes after an empty line, except as the first line of a new file.
void SetProfileEntry(std::vector<std::string>& items, bool newFile, const char* section, const char* key,
                     const char* value)
{
    const std::string header = "[" + std::string(section) + "]";
    const std::string entry = std::string(TrimLine(key)) + "=" + value;
    std::size_t headerIndex = 0;
    while (headerIndex < items.size() && !EqualsNoCase(items[headerIndex], header))
        ++headerIndex;
    if (headerIndex == items.size()) {
        if (!items.empty() || !newFile)
            items.push_back("");
        items.push_back(header);
        items.push_back(entry);
        return;
    }
    const std::string_view keyName = TrimLine(key);
    std::size_t i = headerIndex + 1;
    for (; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (item.size() >= 2 && IsSectionHeader(item)) {
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(headerIndex) + 1, entry);
            return;
        }
        if (IsEntryOfKey(item, keyName)) {
            items[i] = entry;
            return;
        }
    }
    items.push_back(entry);
}

bool ValidProfileEntry(const ProfileEntry& e)
{
    return e.section && e.key && e.value && *e.section && *e.key;
}

}  // namespace

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path)
{
    const ProfileEntry entry{section, key, value};
    return WritePrivateProfileStrings(std::span<const ProfileEntry>(&entry, 1), path);
}

bool WritePrivateProfileStrings(std::span<const ProfileEntry> entries, const char* path)
{
    if (!path || !*path || entries.empty())
        return false;
    for (const ProfileEntry& entry : entries)
        if (!ValidProfileEntry(entry))
            return false;
    fs::path target = path;
    if (const std::optional<fs::path> found = FindPathNoCase(target))
        target = *found;

    std::vector<std::string> items;
    std::error_code ec;
    const bool newFile = !fs::exists(target, ec);
    if (!newFile) {
        // A file that cannot be read is never replaced by one that holds only the new entries.
        const std::optional<std::string> old = ReadWholeFile(target);
        if (!old)
            return false;
        items = TrimmedLines(*old);
    }
    for (const ProfileEntry& entry : entries)
        SetProfileEntry(items, newFile, entry.section, entry.key, entry.value);
    std::string content;
    for (const std::string& item : items) {
        content += item;
        content += '\n';
    }
    return ReplaceFileContents(target, content);
}

bool IsWin32Path(const char* path)
{
    if (!path)
        return true;
    return IsWin32Path(std::string(path));
}

bool IsWin32Path(const std::string& path)
{
    if (path.size() < 2)
        return true;
    const std::string_view trimmed = TrimLine(path);
    if (trimmed.size() < 2)
        return true;
    return trimmed[1] == ':' || trimmed[0] == '\\';
}
