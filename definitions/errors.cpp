/*
 * Builds the data layer's errors so that each carries its user-facing text twice: in
 * runtime_error's what() and in a shared string that message() returns whole. The InputOutputError
 * factories all go through one private constructor that records the ReadFailure and errno. Each
 * then sets the one extra field only its case has: the file type or the line number.
 */
#include "errors.h"

#include <cerrno>

// The text is held through a shared_ptr, so copying the error only adds a reference and allocates
// nothing.
DefinitionError::DefinitionError(const std::string &message)
    : std::runtime_error(message), text(std::make_shared<const std::string>(message))
{
}

std::string_view ErrorMessage(const std::exception &error)
{
    // The dynamic_cast prefers message(), because what() would stop at a NUL that quoted file
    // bytes may hold.
    if (const auto *definition = dynamic_cast<const DefinitionError *>(&error))
        return definition->message();
    return error.what();
}

ConversionError::ConversionError(const std::string &text)
    : DefinitionError("'" + text + "' is not a valid integer value")
{
}

namespace {

// EACCES and EPERM share one text; any errno not listed, 42 say, gives "I/O error 42".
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
    : InputOutputError(ReadFailure::System, MessageFor(errorNumber), errorNumber)
{
}

InputOutputError::InputOutputError(ReadFailure failure, const std::string &message, int errorNumber)
    : DefinitionError(message), why(failure), number(errorNumber)
{
}

InputOutputError InputOutputError::FolderUnread(int errorNumber)
{
    return {ReadFailure::FolderUnread, MessageFor(errorNumber), errorNumber};
}

InputOutputError InputOutputError::BrokenLink(int errorNumber)
{
    return {ReadFailure::BrokenLink, MessageFor(errorNumber), errorNumber};
}

InputOutputError InputOutputError::NotRegular(unsigned fileType)
{
    // No system call failed here, so the errno is 0.
    InputOutputError error(ReadFailure::NotRegular, "Not a regular file", 0);
    error.type = fileType;
    return error;
}

InputOutputError InputOutputError::FileTooLarge(const std::string &file, size_t bound)
{
    return {ReadFailure::FileTooLarge, file + " is larger than " + std::to_string(bound) + " bytes",
            0};
}

InputOutputError InputOutputError::LineTooLong(const std::string &file, size_t line, size_t bound)
{
    InputOutputError error(ReadFailure::LineTooLong,
                           "Line " + std::to_string(line) + (file.empty() ? "" : " of " + file) +
                               " is longer than " + std::to_string(bound) + " bytes",
                           0);
    error.lineNumber = line;
    return error;
}
