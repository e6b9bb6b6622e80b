#include "line_rules.h"

#include "errors.h"

#include <bit>
#include <cstdint>
#include <cstring>

bool LineSplitter::Feed(const char *data, size_t size)
{
    const size_t base = fed; // where `data` begins in the file
    fed += size;
    size_t i = 0;
    // A CR ended the last chunk: an LF here makes it CR LF and ends the gathered line, and the
    // next line starts after the LF.
    if (pendingCr && size > 0) {
        pendingCr = false;
        if (data[0] == '\n') {
            EmitCarried();
            i = 1;
            lineOrigin = base + 1;
        } else {
            // A lone CR, dropped; the line goes on.
            ++shape.loneCrs;
        }
    }
    size_t segment = i; // start of the current line's bytes in this chunk
    while (i < size) {
        // After a Ctrl-Z inside a line, bytes are dropped up to the LF, after which the next line
        // begins, or up to a second Ctrl-Z, which ends the file.
        if (skippingRest) {
            while (i < size && data[i] != '\n' && data[i] != CtrlZ)
                ++i;
            if (i == size)
                return true;
            if (data[i] == CtrlZ)
                return EndOfFile();
            skippingRest = false;
            segment = ++i;
            lineOrigin = base + i;
            continue;
        }
        // SkipOrdinary stops at every byte of 26 or less, so this loop resumes past those that are
        // not LF, CR or Ctrl-Z, a tab (9) for instance.
        size_t j = SkipOrdinary(data, i, size);
        while (j < size && !IsSpecial(data[j]))
            j = SkipOrdinary(data, j + 1, size);
        // This marks that the line has bytes, so a Ctrl-Z after them drops the rest of the line
        // instead of ending the file.
        if (j > i)
            lineStarted = true;
        if (j == size)
            break;
        if (data[j] == '\n') {
            Emit(data + segment, j - segment);
            segment = i = j + 1;
            lineOrigin = base + i;
        } else if (data[j] == '\r') {
            lineStarted = true;
            // Whether a CR that ends the chunk is part of CR LF is known only from the next chunk,
            // so the line so far is carried.
            if (j + 1 == size) {
                Carry(data + segment, j - segment);
                pendingCr = true;
                return true;
            }
            if (data[j + 1] == '\n') {
                Emit(data + segment, j - segment);
                segment = i = j + 2;
                lineOrigin = base + i;
            } else {
                // The bytes before a lone CR are carried and the line goes on past it; "ab\rcd\n"
                // gives "abcd" with its origin at the "a".
                Carry(data + segment, j - segment);
                ++shape.loneCrs;
                segment = i = j + 1;
            }
        } else { // Ctrl-Z
            if (!lineStarted)
                return EndOfFile();
            Emit(data + segment, j - segment);
            skippingRest = true;
            i = j + 1;
        }
    }
    // Bytes after the last line end wait in carried for the next chunk or for Finish.
    if (!skippingRest && size > segment)
        Carry(data + segment, size - segment);
    return true;
}

void LineSplitter::Finish()
{
    if (pendingCr)
        ++shape.loneCrs;
    // The last line is handed over only if one of its bytes was read, so a file ending in LF
    // yields no extra empty line.
    if (!fileEnded && !skippingRest && lineStarted)
        EmitCarried();
}

size_t LineSplitter::SkipOrdinary(const char *data, size_t from, size_t size)
{
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    while (from + 8 <= size) {
        uint64_t word;
        std::memcpy(&word, data + from, 8);
        // This flags each byte below 27 with its high bit. Bytes of 128 and up are never flagged,
        // since ~word clears their bit. countr_zero divided by 8 gives the byte's place: a flag at
        // bit 23 means byte 2.
        const uint64_t low = (word - ones * (CtrlZ + 1)) & ~word & highs;
        if (low != 0) {
            // On a little-endian machine the lowest flag marks the first
            // byte below 27 exactly: only flags above a true one, where
            // its borrow went, can be false.
            if constexpr (std::endian::native == std::endian::little)
                return from + static_cast<size_t>(std::countr_zero(low) / 8);
            break;
        }
        from += 8;
    }
    // The comparison is done as unsigned, so bytes of 128 and up count as ordinary.
    while (from<size &&static_cast<unsigned char>(data[from])> CtrlZ)
        ++from;
    return from;
}

bool LineSplitter::EndOfFile()
{
    fileEnded = true;
    return false;
}

void LineSplitter::Emit(const char *bytes, size_t size)
{
    // When part of the line was gathered earlier, the rest joins it, so the handler gets the line
    // in one piece.
    if (!carried.empty()) {
        Carry(bytes, size);
        EmitCarried();
        return;
    }
    // Only a caller that feeds a whole file at once has a line this long
    // in one chunk.
    if (size > MaxLineLength)
        LineTooLong();
    // This is set before the call, so LineOrigin answers for this line inside the handler.
    handedOrigin = lineOrigin;
    lineStarted = false;
    ++shape.lines;
    handler(std::string_view(bytes, size));
}

void LineSplitter::EmitCarried()
{
    handedOrigin = lineOrigin;
    lineStarted = false;
    ++shape.lines;
    handler(carried);
    carried.clear();
}

void LineSplitter::Carry(const char *bytes, size_t size)
{
    // The bound is tested by subtraction, which cannot overflow because carried never exceeds
    // MaxLineLength.
    if (size > MaxLineLength - carried.size())
        LineTooLong();
    carried.append(bytes, size);
}

void LineSplitter::LineTooLong() const
{
    // shape.lines counts the lines already handed over, so adding one gives the number of the line
    // being read.
    throw InputOutputError::LineTooLong(std::string(file), shape.lines + 1, MaxLineLength);
}

void ForEachLine(std::string_view bytes, const LineHandler &lineHandler)
{
    LineSplitter splitter(lineHandler);
    if (splitter.Feed(bytes.data(), bytes.size()))
        splitter.Finish();
}

FileShape
ForEachLineWithOrigin(std::string_view bytes, std::string_view file,
                      const std::function<void(std::string_view line, size_t origin)> &lineHandler)
{
    // The splitter holds its handler by reference, so withOrigin is built first and reaches the
    // splitter through this pointer, which is set once the splitter exists.
    const LineSplitter *splitter = nullptr;
    const LineHandler withOrigin = [&](std::string_view line) {
        lineHandler(line, splitter->LineOrigin());
    };
    LineSplitter splitting(withOrigin, file);
    splitter = &splitting;
    if (splitting.Feed(bytes.data(), bytes.size()))
        splitting.Finish();
    return splitting.Shape();
}
