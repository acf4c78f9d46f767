// Writes the component tool's preview wall file at build time, with the
// engine's own exchange writer: make_wall_object <output path>.

#include "engine/model/globals.h"
#include "tools/portano/preview_wall_file.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wall_object <output>\n");
        return 2;
    }
    ResetEngineGlobals();
    const std::vector<uint8_t> bytes = MakePreviewWallFile();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !bytes.empty() && out ? 0 : 1;
}
