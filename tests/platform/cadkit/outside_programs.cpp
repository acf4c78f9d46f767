/*
 * Runs other programs through the shell and hands back their output and exit code. The two
 * availability probes and `RunEzdxf` all go through `Run`; `RunEzdxf` keeps its script in a
 * `TempFolder` that lives until the program has ended. `FactsOf` splits printed lines into keys
 * and values.
 */
#include "tests/platform/cadkit/outside_programs.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace cadkit_test {

RunResult Run(const std::string& commandLine)
{
    RunResult result;
    std::string line = commandLine + " 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    // If a signal ended the shell there is no exit status, so the code is -1, as when `popen`
    // fails.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool HaveEzdxf()
{
    if (access("/usr/bin/python3", X_OK) != 0)
        return false;
    return Run("/usr/bin/python3 -c 'import ezdxf'").exitCode == 0;
}

RunResult RunEzdxf(const std::string& script, const std::string& arguments)
{
    TempFolder folder;
    std::filesystem::path file = folder.path() / "check.py";
    // The stream is a temporary, so the script is flushed and closed before Python opens it.
    std::ofstream(file) << script;
    return Run("/usr/bin/python3 " + Quote(file.string()) + " " + arguments);
}

Facts FactsOf(const std::string& output)
{
    Facts facts;
    std::istringstream lines(output);
    std::string line;
    // Splits at the first '=': "a=b=c" gives key "a" and value "b=c".
    while (std::getline(lines, line))
        if (auto eq = line.find('='); eq != std::string::npos)
            facts.emplace(line.substr(0, eq), line.substr(eq + 1));
    return facts;
}

bool HaveLibreCadRenderer()
{
    return Run("command -v librecad").exitCode == 0 && Run("command -v pdftoppm").exitCode == 0;
}

TempFolder::TempFolder()
{
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("cadkit-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace cadkit_test
