#pragma once
// One listing of a library folder, sorted by name so that every scan of the
// same folder gives its files in the same order, with its names found again
// in any letter case (the content mixes ".QTI" and ".qti").

#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One listing of a folder, sorted by name, with its names found in any
// letter case.
class FolderListing {
public:
    explicit FolderListing(const std::string& folder)
    {
        std::error_code error;
        std::filesystem::directory_iterator it(folder, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            std::error_code kindError;
            entries_.push_back({it->path().filename().string(), it->path().string(), it->is_directory(kindError)});
        }
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
        for (const Entry& entry : entries_)
            byLowerName_.emplace(FoldNoCase(entry.name), entry.path);  // the first in sorted order wins
    }

    struct Entry {
        std::string name;
        std::string path;
        bool folder = false;
    };
    const std::vector<Entry>& entries() const { return entries_; }

    std::optional<std::string> find(std::string_view name) const
    {
        const auto it = byLowerName_.find(FoldNoCase(name));
        return it == byLowerName_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The companion of a file of this folder: its last three characters
    // replaced by the extension.
    std::optional<std::string> companion(const std::string& name, std::string_view extension) const
    {
        return find(name.substr(0, name.size() - 3) + std::string(extension));
    }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::string> byLowerName_;
};

inline bool EndsWithNoCase(std::string_view name, std::string_view suffix)
{
    return name.size() >= suffix.size() && EqualsNoCase(name.substr(name.size() - suffix.size()), suffix);
}

