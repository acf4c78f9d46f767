#pragma once
// What every fuzz target shares: a Qt application and a private temporary
// folder made once, and for each input the start-up state of the engine, a
// new current document (three floors), the input as a file for the
// path-based readers, and everything freed afterwards.
//
// A target is one function, FUZZ_READER(name) { ... }, that hands the input
// to its reader; the fuzzer (libFuzzer) looks for inputs that crash, leak or
// break a property the target checks with FuzzCheck.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct DocumentModel;

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size);
    ~FuzzInput();
    FuzzInput(const FuzzInput&) = delete;
    FuzzInput& operator=(const FuzzInput&) = delete;

    std::string_view bytes() const { return bytes_; }
    // The input stored as a file; the same path for every input.
    const char* path() const { return path_.c_str(); }
    // The current document made for this input (freed with it).
    DocumentModel* document() const { return document_; }
    // Another current document, freed with the input.
    DocumentModel* NewDocument();

private:
    std::string_view bytes_;
    std::string path_;
    DocumentModel* document_ = nullptr;
    DocumentModel* second_ = nullptr;
};

// Stores bytes as a file in the private temporary folder and answers its path.
std::string StoreFuzzFile(const char* name, std::string_view bytes);

// Stops the run with the message when a property does not hold (the fuzzer
// keeps the input that broke it).
void FuzzCheck(bool holds, const char* message);

#define FUZZ_READER(name)                                                                   \
    static void FuzzReader_##name(FuzzInput& input);                                       \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)          \
    {                                                                                      \
        FuzzInput input(data, size);                                                       \
        FuzzReader_##name(input);                                                          \
        return 0;                                                                          \
    }                                                                                      \
    static void FuzzReader_##name(FuzzInput& input)
