#pragma once
// The files that tests hand to a reader are the first corpus of that reader's
// fuzz target (tests/fuzz/): while DOMISTO_FUZZ_SEEDS names a folder, each is
// kept there under <target>/, named by its content so that copies fold.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

inline void KeepFuzzSeed(std::string_view target, std::string_view bytes)
{
    const char* root = std::getenv("DOMISTO_FUZZ_SEEDS");
    if (!root || !*root)
        return;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(root) / target;
    std::error_code error;
    fs::create_directories(folder, error);
    std::ostringstream name;
    name << std::hex << std::hash<std::string_view>{}(bytes) << '-' << bytes.size();
    const fs::path path = folder / name.str();
    if (fs::exists(path, error))
        return;
    // Tests run in parallel: each writes beside the name and renames.
    const fs::path partial = folder / (name.str() + ".part" + std::to_string(::getpid()));
    std::ofstream(partial, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fs::rename(partial, path, error);
}

inline void KeepFuzzSeedFile(std::string_view target, const std::filesystem::path& file)
{
    if (!std::getenv("DOMISTO_FUZZ_SEEDS"))
        return;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KeepFuzzSeed(target, bytes);
}
