#include "errors.h"

#include <cerrno>

ConversionError::ConversionError(const std::string &text)
    : std::runtime_error("'" + text + "' is not a valid integer value")
{
}

namespace {

std::string MessageFor(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(errorNumber);
    }
}

} // namespace

InputOutputError::InputOutputError(int errorNumber)
    : std::runtime_error(MessageFor(errorNumber)), number(errorNumber)
{
}
