// The document file. A document that opens must save, and what it saves must
// open again as the same design (saved once more, the same bytes).

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <string>

namespace {

std::string Saved()
{
    sWriteVersion = kDocumentWriteVersion;
    BeginStreamWrite();
    WriteDocumentSections();
    std::string bytes(gOutDataBuffer.begin(), gOutDataBuffer.end());
    gOutDataBuffer.clear();
    return bytes;
}

}  // namespace

FUZZ_READER(document)
{
    if (KeyFileRead(input.path()) != 1)
        return;
    const std::string first = Saved();
    const std::string saved = StoreFuzzFile("saved.dsp", first);
    input.NewDocument();
    FuzzCheck(KeyFileRead(saved.c_str()) == 1, "a saved document does not open again");
    const std::string again = Saved();
    if (again != first)
        StoreFuzzFile("saved-again.dsp", again);  // beside saved.dsp, to compare
    FuzzCheck(again == first, "a saved document opens as another design (saved.dsp, saved-again.dsp)");
}
