#pragma once
// Outside programs that check the kit's files: ezdxf under Debian's own
// Python and LibreCAD's headless DXF renderer. A test skips only when the
// program is not installed; once it runs, its failure fails the test.

#include <filesystem>
#include <map>
#include <string>

namespace cadkit_test {

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs a shell command line made only of our own fixed text and temporary paths.
RunResult Run(const std::string& commandLine);

// Single quotes for the shell.
std::string Quote(const std::string& text);

// ezdxf is importable by /usr/bin/python3.
bool HaveEzdxf();
// Runs `script` with /usr/bin/python3 and the given arguments.
RunResult RunEzdxf(const std::string& script, const std::string& arguments);

// The "key=value" lines a checking script prints, by key; a key may come more than once.
using Facts = std::multimap<std::string, std::string>;
Facts FactsOf(const std::string& output);

bool HaveLibreCadRenderer();  // librecad and pdftoppm

// A fresh folder under the system's temporary folder, removed on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace cadkit_test
