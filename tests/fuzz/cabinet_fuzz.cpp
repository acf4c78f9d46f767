// Cabinet files, merged into the current layer.

#include "engine/fileformats/cabinet_file.h"
#include "engine/model/type_data.h"
#include "tests/fuzz/fuzz_support.h"

#include <memory>

FUZZ_READER(cabinet)
{
    CabinetState* state = nullptr;
    CabinetFileRead(input.path(), &state);
    delete state;
}
