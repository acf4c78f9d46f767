// The palette file, read into the active palette of the current document.

#include "engine/fileformats/palette_file.h"
#include "engine/model/palettes.h"
#include "tests/fuzz/fuzz_support.h"

FUZZ_READER(palette)
{
    PaletteFileOpen(input.path(), GetCurrentPaletteList());
}
