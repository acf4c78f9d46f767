// Settings files in the INI form: the lookups of the library's info files,
// then an entry set in the file, which must read back as set.

#include "engine/model/ini_files.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

FUZZ_READER(ini)
{
    char value[256];
    GetPrivateProfileString("Description", "Name", "", value, sizeof value, input.path());
    GetPrivateProfileString("Info", "Texture", "none", value, sizeof value, input.path());
    GetPrivateProfileInt("Size", "Width", 0, input.path());
    if (WritePrivateProfileString("Size", "Width", "48", input.path())) {
        FuzzCheck(GetPrivateProfileInt("Size", "Width", 0, input.path()) == 48, "an entry set does not read back");
    }
}
