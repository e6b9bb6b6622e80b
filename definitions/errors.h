#pragma once

// Every error of the data layer carries, as what(), exactly the text the user
// is shown. Nothing in this layer catches them, but the reading that feeds
// the check as well (checked_reading.h), which notes the first.

#include <stdexcept>
#include <string>

// A text that is not a number: "'<text>' is not a valid integer value".
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string &text);
};

// A definition file that could not be opened, read or closed.
class InputOutputError : public std::runtime_error {
public:
    // The message chosen by the cause: "File not found", "Invalid filename",
    // "Too many open files", "File access denied", else "I/O error <errno>".
    explicit InputOutputError(int errorNumber);
    int errorNumber() const noexcept { return number; }

private:
    int number;
};
