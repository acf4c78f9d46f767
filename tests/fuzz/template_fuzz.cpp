// Template files, read into the current document.

#include "engine/fileformats/template_file.h"
#include "tests/fuzz/fuzz_support.h"

FUZZ_READER(template)
{
    TemplateFileRead(input.path());
}
