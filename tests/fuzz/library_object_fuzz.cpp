// Library object files, added to the current layer.

#include "engine/fileformats/library_object_file.h"
#include "tests/fuzz/fuzz_support.h"

FUZZ_READER(library_object)
{
    ObjectFileRead(input.path());
}
