/*
 * Sets up one process for fuzzing and gives each input a clean engine to run in.
 * LLVMFuzzerInitialize runs first and fills sFolder, which StoreFuzzFile needs before any
 * FuzzInput can be built. A FuzzInput then writes its bytes to a file, resets hooks and globals
 * and makes a current document; its destructor frees the documents and resets the globals again,
 * so that nothing carries over to the next input.
 */
#include "tests/fuzz/fuzz_support.h"

#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/hooks.h"
#include "engine/model/objects.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

std::filesystem::path sFolder;

// Makes the document current while its objects are deleted, then puts the previous one back. If
// the document was itself current, gCurDocument becomes null rather than pointing at disposed
// memory. Null is accepted, since second_ stays null until NewDocument is called.
void FreeDocument(DocumentModel* document)
{
    if (!document)
        return;
    DocumentModel* const previous = gCurDocument;
    gCurDocument = document;
    for (Layer* layer = document->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
    if (document->itsTopoLayer)
        DeleteLayerObjects(document->itsTopoLayer);
    gCurDocument = previous == document ? nullptr : previous;
    DisposeDocumentModel(document);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The programs run with the C numeric locale; fonts and images need the application.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    // This must follow the application's construction, because Qt on Unix sets the locale from the
    // environment.
    std::setlocale(LC_NUMERIC, "C");
    // Every input becomes a file: in memory where the system has such a folder.
    std::error_code error;
    const std::filesystem::path shared = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(shared, error) && ::access("/dev/shm", W_OK) == 0
                                           ? shared
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "domisto-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) {
        std::perror("domisto fuzz: no temporary folder");
        std::abort();
    }
    sFolder = pattern;
    // The readers' own temporary files go there too; the folder goes at exit.
    setenv("TMPDIR", sFolder.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(sFolder, ignored);
    });
    return 0;
}

std::string StoreFuzzFile(const char* name, std::string_view bytes)
{
    const std::filesystem::path path = sFolder / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

void FuzzCheck(bool holds, const char* message)
{
    if (holds)
        return;
    std::fprintf(stderr, "domisto fuzz: %s\nin %s\n", message, sFolder.c_str());
    // abort skips the atexit handlers, so the folder and its stored files remain for inspection.
    std::abort();
}

// bytes_ only views the fuzzer's buffer, and it is declared before path_, whose initializer reads
// it.
FuzzInput::FuzzInput(const uint8_t* data, std::size_t size)
    : bytes_(reinterpret_cast<const char*>(data), size), path_(StoreFuzzFile("input", bytes_))
{
    ResetAllHooks();
    ResetEngineGlobals();
    document_ = CreateDocumentModel();
    gCurDocument = document_;
}

DocumentModel* FuzzInput::NewDocument()
{
    FreeDocument(second_);
    second_ = CreateDocumentModel();
    gCurDocument = second_;
    return second_;
}

FuzzInput::~FuzzInput()
{
    FreeDocument(second_);
    FreeDocument(document_);
    gCurDocument = nullptr;
    ResetEngineGlobals();
}
