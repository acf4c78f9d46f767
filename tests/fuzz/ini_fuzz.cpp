// Settings files in the INI form: the lookups of the library's info files,
// the same lookups in the file read whole (which must answer alike), then an
// entry set in the file, which must read back as set.

#include "engine/model/ini_files.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>
#include <optional>

FUZZ_READER(ini)
{
    const std::optional<IniFile> whole = IniFile::Read(input.path());
    const char* lookups[][3] = {{"Description", "Name", ""}, {"Info", "Texture", "none"}, {"Size", "Width", "0"}};
    for (const auto& lookup : lookups) {
        char value[256];
        char wholeValue[256];
        const int32_t length = GetPrivateProfileString(lookup[0], lookup[1], lookup[2], value, sizeof value, input.path());
        if (whole) {
            const int32_t wholeLength = whole->GetString(lookup[0], lookup[1], lookup[2], wholeValue, sizeof wholeValue);
            FuzzCheck(length == wholeLength && std::strcmp(value, wholeValue) == 0,
                      "the file read whole answers another text");
            FuzzCheck(GetPrivateProfileInt(lookup[0], lookup[1], -5, input.path()) == whole->GetInt(lookup[0], lookup[1], -5),
                      "the file read whole answers another number");
        }
    }
    if (WritePrivateProfileString("Size", "Width", "48", input.path())) {
        FuzzCheck(GetPrivateProfileInt("Size", "Width", 0, input.path()) == 48, "an entry set does not read back");
    }
}
