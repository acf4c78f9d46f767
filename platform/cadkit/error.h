#pragma once
// The CAD kit reports every failure by throwing cadkit::Error; it is the one
// layer of the suite that throws, and its callers catch around each use.

#include <stdexcept>
#include <string>

namespace cadkit {

enum class ErrorCode {
    NotSupported,    // a file version or kind the kit cannot read or write
    BadFile,         // damaged or truncated file contents
    CannotOpenFile,  // the file is missing or unreadable
    CannotWriteFile, // the output could not be written
    InvalidArgument, // a call with a value the record cannot hold
    NotFound,        // an object id that names no object of the database
    WrongType,       // an object opened as a kind it is not
};

class Error : public std::runtime_error {
public:
    Error(ErrorCode code, const std::string& detail);
    ErrorCode code() const { return code_; }

private:
    ErrorCode code_;
};

// The fixed wording of each code, e.g. "version not supported".
const char* ErrorText(ErrorCode code);

}  // namespace cadkit
