/*
 * Turns error codes into fixed wording and builds the message each thrown Error carries, with the
 * caller's detail, such as a path, after a colon.
 */
#include "platform/cadkit/error.h"

namespace cadkit {

const char* ErrorText(ErrorCode code)
{
    switch (code) {
    case ErrorCode::NotSupported: return "version not supported";
    case ErrorCode::BadFile: return "damaged drawing file";
    case ErrorCode::CannotOpenFile: return "cannot open file";
    case ErrorCode::CannotWriteFile: return "cannot write file";
    case ErrorCode::InvalidArgument: return "invalid argument";
    case ErrorCode::NotFound: return "object not found";
    case ErrorCode::WrongType: return "object of another kind";
    }
    // Reached only by a value outside the enumerators, since each named code returns above.
    return "error";
}

static std::string Compose(ErrorCode code, const std::string& detail)
{
    std::string text = ErrorText(code);
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

Error::Error(ErrorCode code, const std::string& detail) : std::runtime_error(Compose(code, detail)), code_(code) {}

}  // namespace cadkit
