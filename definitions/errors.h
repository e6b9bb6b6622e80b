#pragma once

// Every error of the data layer carries exactly the text the user is shown.
// Nothing in this layer catches them, but the reading that feeds the check as
// well (checked_reading.h), which notes the first.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// An error whose text may quote a definition file's bytes. what() is a C
// string and would end at the first NUL such bytes hold; message() is the
// whole text. Copying one cannot throw, as an exception's copy must not.
class DefinitionError : public std::runtime_error {
public:
    explicit DefinitionError(const std::string &message);
    const std::string &message() const noexcept { return *text; }

private:
    std::shared_ptr<const std::string> text;
};

// The whole text of `error`: message() for a DefinitionError, else what().
std::string_view ErrorMessage(const std::exception &error);

// A text that is not a number: "'<text>' is not a valid integer value".
class ConversionError : public DefinitionError {
public:
    explicit ConversionError(const std::string &text);
};

// Why a definition file, or the folder that holds them, was not read.
enum class ReadFailure {
    System,       // opening, reading or closing failed: errorNumber()
    FolderUnread, // the folder of the files cannot be listed: errorNumber()
    BrokenLink,   // a link that leads nowhere, or to itself: errorNumber()
    NotRegular,   // a FIFO, a socket, a device: fileType(); never opened
    FileTooLarge, // more than MaxDefinitionFileSize bytes (mod_files.h)
    LineTooLong,  // line() has more than MaxLineLength bytes (line_rules.h)
};

// A definition file, or their folder, that could not be read.
class InputOutputError : public DefinitionError {
public:
    // A system call failed. The message is chosen by the cause: "File not
    // found", "Invalid filename", "Too many open files", "File access
    // denied", else "I/O error <errno>".
    explicit InputOutputError(int errorNumber);

    // The folder cannot be listed, or a link cannot be followed: the
    // message is the one of errorNumber above, as Windows reports a file it
    // cannot open.
    static InputOutputError FolderUnread(int errorNumber);
    static InputOutputError BrokenLink(int errorNumber);
    // `fileType`: the S_IFMT bits of what the entry is or leads to.
    static InputOutputError NotRegular(unsigned fileType);
    // "<file> is larger than <bound> bytes".
    static InputOutputError FileTooLarge(const std::string &file, size_t bound);
    // "Line <line> of <file> is longer than <bound> bytes"; "Line <line> is
    // longer..." when `file` is empty.
    static InputOutputError LineTooLong(const std::string &file, size_t line, size_t bound);

    ReadFailure failure() const noexcept { return why; }
    int errorNumber() const noexcept { return number; }
    unsigned fileType() const noexcept { return type; }
    size_t line() const noexcept { return lineNumber; }

private:
    InputOutputError(ReadFailure failure, const std::string &message, int errorNumber);

    ReadFailure why = ReadFailure::System;
    int number = 0;
    unsigned type = 0;
    size_t lineNumber = 0;
};
