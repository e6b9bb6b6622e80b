/*
 * Reads messages framed as header lines, a blank line, then Content-Length bytes of body, out of
 * one growing buffer, and frames outgoing bodies the same way. Next draws lines from HeaderLine,
 * which caps a line's length, and then the body from Take; both refill through Fill. A malformed
 * header or an oversized length sets `resyncing`, after which lines are skipped until one contains
 * a length header, so a broken sender costs bounded memory.
 */
#include "message_transport.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr size_t ReadSize = 64 * 1024;

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Folds only ASCII letters; other bytes compare as they are.
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Where a header naming the length begins in `line`, letter case ignored.
size_t FindLengthHeader(std::string_view line)
{
    constexpr std::string_view name = "content-length";
    // Searches anywhere in the line, so a header glued to a body's end, as in "xyzContent-Length:
    // 5", is found at its "C".
    for (size_t i = 0; i + name.size() <= line.size(); ++i)
        if (EqualsNoCase(line.substr(i, name.size()), name))
            return i;
    return std::string_view::npos;
}

} // namespace

// Fully consumed bytes are dropped whole; otherwise the consumed prefix is erased only once it
// passes ReadSize, keeping erase costs rare. False when read gives nothing, at end of input or on
// error.
bool MessageReader::Fill()
{
    if (at > 0 && at == buffer.size()) {
        buffer.clear();
        at = 0;
    } else if (at > ReadSize) {
        buffer.erase(0, at);
        at = 0;
    }
    const size_t before = buffer.size();
    buffer.resize(before + ReadSize);
    const size_t got = read(buffer.data() + before, ReadSize);
    buffer.resize(before + got);
    return got > 0;
}

// Builds one line of at most MaxHeaderLineBytes with its CR removed; a longer line sets tooLong
// and is skipped to its newline. False at end of input, dropping any partial line.
bool MessageReader::HeaderLine(std::string &line, bool &tooLong)
{
    line.clear();
    tooLong = false;
    for (;;) {
        const size_t end = buffer.find('\n', at);
        const size_t stop = end == std::string::npos ? buffer.size() : end;
        const size_t room = MaxHeaderLineBytes - line.size();
        const size_t take = std::min(stop - at, room);
        line.append(buffer, at, take);
        at += take;
        if (line.size() >= MaxHeaderLineBytes) {
            tooLong = true;
            // The rest of the line is no header either: skip it as it comes.
            for (;;) {
                const size_t next = buffer.find('\n', at);
                if (next != std::string::npos) {
                    at = next + 1;
                    return true;
                }
                at = buffer.size();
                if (!Fill())
                    return false;
            }
        }
        // `at == end` means the whole line fit, not just the part the room allowed.
        if (end != std::string::npos && at == end) {
            ++at;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (!Fill())
            return false;
    }
}

// A null `into` discards the bytes; false when input ends first.
bool MessageReader::Take(size_t size, std::string *into)
{
    while (size > 0) {
        if (at == buffer.size() && !Fill())
            return false;
        const size_t take = std::min(size, buffer.size() - at);
        if (into)
            into->append(buffer, at, take);
        at += take;
        size -= take;
    }
    return true;
}

// A default Result means the input ended. Only the first problem's reason is kept, but headers are
// still read to their blank line before Malformed is reported.
MessageReader::Result MessageReader::Next()
{
    using Kind = Result::Kind;
    std::string line;
    bool tooLong = false;
    std::string why;
    bool haveLength = false;
    unsigned long long length = 0;
    bool anyHeader = false;
    for (;;) {
        if (!HeaderLine(line, tooLong))
            return {};
        if (resyncing) {
            // After a header that could not be read or a refused body: the
            // next message begins where a line names a length, even one
            // glued to the end of what came before.
            const size_t found = tooLong ? std::string::npos : FindLengthHeader(line);
            if (found == std::string::npos)
                continue;
            line.erase(0, found);
            resyncing = false;
        }
        if (tooLong) {
            why = "a header line of over " + std::to_string(MaxHeaderLineBytes) + " bytes";
            continue;
        }
        if (line.empty()) {
            // Empty lines between messages are no header.
            if (!anyHeader && why.empty())
                continue;
            break;
        }
        anyHeader = true;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (why.empty())
                why = "a header line without \":\": " + line.substr(0, 40);
            continue;
        }
        const std::string_view name = Trimmed(std::string_view(line).substr(0, colon));
        const std::string_view value = Trimmed(std::string_view(line).substr(colon + 1));
        if (!EqualsNoCase(name, "Content-Length"))
            continue;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), length);
        // All digits but too large, as in "99999999999999999999999": the length is set to the
        // maximum so it is answered as TooLarge with its own reason.
        if (!value.empty() && end == value.data() + value.size() &&
            error == std::errc::result_out_of_range) {
            haveLength = true;
            length = ~0ull;
        } else if (value.empty() || end != value.data() + value.size() || error != std::errc()) {
            if (why.empty())
                why = "a Content-Length that is no number: " + std::string(value.substr(0, 40));
        } else {
            haveLength = true;
        }
    }
    if (why.empty() && !haveLength)
        why = "a header without Content-Length";
    if (!why.empty()) {
        resyncing = true;
        return {Kind::Malformed, {}, why};
    }
    // The body is not read here; with `resyncing` set, its lines are skipped by the header search.
    if (length > MaxMessageBytes) {
        // Answered at once; then its body, should it come, is skipped as it
        // comes, memory flat, up to the next header.
        resyncing = true;
        return {Kind::TooLarge,
                {},
                length == ~0ull ? "a Content-Length too large for a number"
                                : "a message of " + std::to_string(length) + " bytes, over the " +
                                      std::to_string(MaxMessageBytes) + " a message may have"};
    }
    Result message{Kind::Message, {}, {}};
    if (!Take(size_t(length), &message.body))
        return {};
    return message;
}

std::string FrameMessage(std::string_view body)
{
    std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    framed += body;
    return framed;
}
