#pragma once
// Settings files in the INI form: info files of library entries and textures,
// add-on tool and content provider descriptors, the tutorial menu file.
//
// The format as read here: 8-bit text; every line trimmed of blanks and line
// ends (so LF and CR LF files read the same); lines under two characters
// ignored; "[name]" starts a section; "key=value" is an entry, with runs of "="
// counting as one, so "=12" and "Width=" are no entries; no comment syntax.
// Section names and keys compare without regard to case. Only the first
// section of a name is searched, and its first matching entry wins. Lines are
// read in pieces of at most 4095 characters.
//
// A path that does not exist as written is looked up again without regard to
// case (FindPathNoCase), as the content's names mix cases.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// The value of the entry converted as a decimal integer (leading blanks and a
// sign accepted, conversion stops at the first other character, 0 without
// digits, clamped to 32 bits); the default when the file, section or key is
// missing or an argument is null.
int32_t GetPrivateProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path);

// Copies the value into `destination` (or the default text when the key is not
// found) and answers the number of characters copied; 0 when the key is not
// found. A text longer than the destination is cut to size - 1 characters and
// always terminated. Answers 0 without touching the destination when a pointer
// is null or the size is 0 or above 4095.
int32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                char* destination, std::size_t size, const char* path);

// A settings file read whole, for a reader that asks it for many keys (a
// paint category holds 1,680): answers what GetPrivateProfileInt and
// GetPrivateProfileString answer for the file as it was when read.
class IniFile {
public:
    // Nothing when the file cannot be opened; found as those functions find it.
    static std::optional<IniFile> Read(const char* path);

    int32_t GetInt(const char* section, const char* key, int32_t defaultValue) const;
    int32_t GetString(const char* section, const char* key, const char* defaultText, char* destination,
                      std::size_t size) const;

private:
    const std::string* Find(const char* section, const char* key) const;

    // Folded section line ("[name]", the first section of a name) to its
    // entries: folded key to the value of its first entry.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> sections_;
};

// The file at the path as IniFile reads it, read again only when the file
// changed since: its identity, size, modification or change time. A file
// changed in the last two seconds is not kept, as a later change in the same
// tick of the file system's clock would leave those alike. Null when the file
// cannot be opened.
std::shared_ptr<const IniFile> CachedIniFile(const char* path);

// Sets the key in its section and rewrites the whole file: every line trimmed,
// LF line ends, a final line feed. The entry replaces the line of that key
// (compared without regard to case), else becomes the first entry of an
// existing section, else the section is appended after an empty line; a
// missing file is created with the section and the entry. The file is replaced
// only once the new content is complete on disk; it keeps its permissions (a
// new file gets 0644). False when nothing was written: a null argument, an
// empty section or key, an existing file that cannot be read, or a failed write.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path);

// Several entries set at once, in order, as WritePrivateProfileString sets
// one, and the file rewritten once: it gets all of them or, when any argument
// is null or empty or the write fails, none.
struct ProfileEntry {
    const char* section;
    const char* key;
    const char* value;
};
bool WritePrivateProfileStrings(std::span<const ProfileEntry> entries, const char* path);

// True when a path is in the Windows form (a drive letter or a leading
// backslash after trimming), and for null and paths under two characters.
bool IsWin32Path(const char* path);
bool IsWin32Path(const std::string& path);
