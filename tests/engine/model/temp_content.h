#pragma once
// A scratch folder for tests that read and write files, optionally made the
// suite's support root (DOMISTO_SUPPORT_ROOT) for its lifetime.

#include "engine/model/support_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

class ScopedEnvironment {
public:
    // Null unsets the variable.
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            saved_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (saved_)
            ::setenv(name_.c_str(), saved_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

class TempContent {
public:
    TempContent()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "domisto-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        EXPECT_FALSE(root_.empty());
    }
    ~TempContent()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes a file (relative to the root unless absolute), making its folders.
    std::filesystem::path Write(const std::filesystem::path& path, std::string_view content) const
    {
        const std::filesystem::path full = root_ / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return full;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path root_;
};

// TempContent that is also the support root of every content folder.
class TempSupportRoot : public TempContent {
public:
    TempSupportRoot() : env_(kSupportRootVariable, root().c_str()) {}

    // A file in a content folder, e.g. Write(*LocalDomainTexturePath(), "SKY/SKY1.QTI", ...).
    using TempContent::Write;
    std::filesystem::path Write(const OptionalPath& folder, const std::filesystem::path& name,
                                std::string_view content) const
    {
        EXPECT_TRUE(folder.has_value());
        return Write(std::filesystem::path(folder.value_or("")) / name, content);
    }

private:
    ScopedEnvironment env_;
};
