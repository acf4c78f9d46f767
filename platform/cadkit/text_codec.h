#pragma once
// Text in the files' code page, Windows-1252 when written, and UTF-8 in the kit.
// Characters the code page lacks travel as \U+XXXX escapes (a surrogate pair
// for those beyond 0xFFFF), which readers of both formats turn back into the
// character.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cadkit {

// UTF-8 of a file's text: bytes in the code page unless `utf8`, escapes decoded.
std::string DecodeCodePageText(std::string_view raw, bool utf8);
// A file's text in the code page from UTF-8. With `replaced`, a character
// the code page lacks becomes '_' and sets *replaced, where a name cannot
// hold an escape.
std::string EncodeCodePageText(std::string_view utf8, bool* replaced = nullptr);

// Names of table records as a file spells them: a character the code page
// lacks becomes '_', as readers refuse escapes in names, and `renamed` gets
// a line for each name so changed. A name is spelled once.
class NameSpelling {
public:
    explicit NameSpelling(std::vector<std::string>& renamed) : renamed_(renamed) {}
    // `table` names the kind of record for the report ("layer", "block"…).
    const std::string& operator()(const std::string& utf8, const char* table);

private:
    std::vector<std::string>& renamed_;
    std::unordered_map<std::string, std::string> spelled_;
};

// Text of a file in the code page its header names ($DWGCODEPAGE
// "ANSI_1250" to "ANSI_1258", "ANSI_874", "ANSI_932", "ANSI_936",
// "ANSI_949", "ANSI_950"), through the C library's iconv; any other name,
// or a code page the C library lacks, reads as Windows-1252.
class CodePageDecoder {
public:
    CodePageDecoder() = default;
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;
    void setCodePage(std::string_view name);
    void setUtf8(bool utf8) { utf8_ = utf8; }
    std::string decode(std::string_view raw) const;

private:
    void* iconv_ = nullptr;  // an iconv_t to UTF-8; null for Windows-1252
    bool utf8_ = false;
};

}  // namespace cadkit
