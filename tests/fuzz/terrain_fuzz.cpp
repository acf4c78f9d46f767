// Terrain grid files, read into the current document.

#include "engine/fileformats/terrain_file.h"
#include "tests/fuzz/fuzz_support.h"

FUZZ_READER(terrain)
{
    ReadTopoGridFile(input.path());
}
