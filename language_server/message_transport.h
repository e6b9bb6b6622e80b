#pragma once

// The framing of the Language Server Protocol: each message a header of
// "Name: value" lines (Content-Length required), an empty line, then exactly
// Content-Length bytes of body. Reading keeps memory bounded whatever comes:
// a body larger than MaxMessageBytes is refused and skipped as it arrives,
// a header line longer than MaxHeaderLineBytes ends its header.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Large enough for a definition file of the largest size the readers take,
// sent whole by an editor as JSON (every character escaped at worst).
constexpr size_t MaxMessageBytes = 64 * 1024 * 1024;
constexpr size_t MaxHeaderLineBytes = 4096;

class MessageReader {
public:
    // `read` fills at most `size` bytes at `buffer` and returns how many it
    // got: 0 at the end of the input (or when it fails).
    using Read = std::function<size_t(char *buffer, size_t size)>;
    explicit MessageReader(Read read) : read(std::move(read)) {}

    struct Result {
        enum class Kind {
            Message,   // `body` holds the message
            Malformed, // a header could not be read; `why` says how; what
                       // follows is read as the next header
            TooLarge,  // its body is refused: `why` says so; whatever follows
                       // is skipped up to a line that begins a header with
                       // Content-Length
            End,       // the input ended (a message cut short included)
        };
        Kind kind = Kind::End;
        std::string body;
        std::string why;
    };
    Result Next();

private:
    // The next header line without its line end; false at the end of input.
    // `tooLong` is set when it was cut at MaxHeaderLineBytes.
    bool HeaderLine(std::string &line, bool &tooLong);
    bool Fill();
    // Takes `size` bytes into `into` (or discards them when it is null).
    bool Take(size_t size, std::string *into);

    Read read;
    std::string buffer;
    size_t at = 0; // the first byte of `buffer` not yet taken
    bool resyncing = false;
};

// The message with its header.
std::string FrameMessage(std::string_view body);
