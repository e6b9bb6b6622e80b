#pragma once

// The line rules of a definition file, apart from finding and opening it.
//
// A line ends at LF or CR LF, neither being part of it; a lone CR is dropped;
// Ctrl-Z (26) at the start of a line ends the file, inside a line it drops
// itself and the rest of the line (where a second Ctrl-Z ends the file); the
// last line needs no line end; empty lines are handed over as such. The text
// handed over is valid only during the call.
//
// A line may hold up to MaxLineLength bytes: a longer one is never gathered
// whole, and reading stops there with an error.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

using LineHandler = std::function<void(std::string_view line)>;

// Files are read in chunks of this many bytes; lines cross chunk borders.
constexpr size_t ReadChunkSize = 64 * 1024;

// The longest line read, in bytes (without its line end and the lone CRs
// dropped from it). The game's own files hold lines of a few kilobytes at
// most, a script's or a long "info=": this is hundreds of times that, and
// what one line can make the program hold stays far below what a desktop
// has.
constexpr size_t MaxLineLength = 1024 * 1024;
static_assert(ReadChunkSize <= MaxLineLength, "a line inside one chunk needs no test");

// What the line rules met in a file besides its lines, for telling why a
// file that holds text gave no line a reader takes.
struct FileShape {
    size_t lines = 0;   // handed over
    size_t loneCrs = 0; // CRs not followed by LF, dropped
};

// The line rules as a state machine over successive chunks of one file, so
// that the file never has to be held whole. A line that lies whole inside a
// chunk is handed over in place; only a line cut by a chunk border or by a
// lone CR is gathered first.
class LineSplitter {
public:
    // `file` names the file in the error of a line too long.
    explicit LineSplitter(const LineHandler &handler, std::string_view file = {})
        : handler(handler), file(file)
    {
    }
    LineSplitter(const LineSplitter &) = delete;
    LineSplitter &operator=(const LineSplitter &) = delete;

    // Feeds the file's next bytes; false once a Ctrl-Z has ended the file,
    // after which nothing more is to be fed. Throws
    // InputOutputError::LineTooLong, naming the line, as soon as a line
    // passes MaxLineLength, before it is handed over.
    bool Feed(const char *data, size_t size);

    // The end of the file: hands over the last line, which needs no line end.
    void Finish();

    // While a line is handed over: where it begins in the file, counting
    // every byte fed. Its bytes follow from there, but for the lone CRs
    // dropped from it.
    size_t LineOrigin() const { return handedOrigin; }

    const FileShape &Shape() const { return shape; }

private:
    static constexpr char CtrlZ = 26;
    static bool IsSpecial(char c) { return c == '\n' || c == '\r' || c == CtrlZ; }
    static size_t SkipOrdinary(const char *data, size_t from, size_t size);
    bool EndOfFile();
    void Emit(const char *bytes, size_t size);
    void EmitCarried();
    // Adds to the line being gathered, within MaxLineLength.
    void Carry(const char *bytes, size_t size);
    [[noreturn]] void LineTooLong() const;

    const LineHandler &handler;
    std::string_view file;
    FileShape shape;
    std::string carried;
    bool lineStarted = false; // a byte of the current line has been read
    bool pendingCr = false;   // the chunk ended on a CR
    bool skippingRest = false;
    bool fileEnded = false;  // by a Ctrl-Z
    size_t fed = 0;          // bytes of the chunks before this one
    size_t lineOrigin = 0;   // where the line being read began
    size_t handedOrigin = 0; // where the line handed over began
};

// Splits a whole file's bytes by the line rules, for callers that hold the
// bytes already (tests, fuzzers), and throws as LineSplitter does.
void ForEachLine(std::string_view bytes, const LineHandler &lineHandler);

// The same, with each line's origin in `bytes` (see LineSplitter::LineOrigin),
// for an editor that must find a line's text among the bytes; it throws as
// ForEachLine does, so that a text held whole keeps to the bound too (`file`
// names it in that error). Returns what the rules met besides the lines.
FileShape
ForEachLineWithOrigin(std::string_view bytes, std::string_view file,
                      const std::function<void(std::string_view line, size_t origin)> &lineHandler);
