// Edits as an editor sends them, in either position encoding, on any text:
// positions always land inside the text, the readers' bytes stay one a
// character, and going from a position to a character and back agrees.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document_text.h"

namespace {

struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int64_t Number()
    {
        // Mostly small, sometimes far out of the text, sometimes negative.
        const uint8_t kind = Byte();
        const int64_t value = Byte();
        if (kind < 200)
            return value % 16;
        if (kind < 240)
            return value * 1000;
        return -value;
    }
    std::string Text(size_t most)
    {
        const size_t length = std::min<size_t>(Byte() % (most + 1), size - std::min(at, size));
        std::string text(reinterpret_cast<const char *>(data + at), length);
        at += length;
        return text;
    }
};

void CheckConsistent(const DocumentText &document, PositionEncoding encoding)
{
    const std::string &bytes = document.Windows1251();
    const size_t lines = document.LineCount();
    if (lines == 0)
        std::abort();
    for (size_t character = 0; character <= bytes.size(); ++character) {
        const TextPosition position = document.PositionOfCharacter(character, encoding);
        if (position.line < 0 || size_t(position.line) >= lines)
            std::abort();
        // Back to a character: the same one, or, for one of a line break,
        // the line's end before it.
        const size_t back = document.CharacterAt(position, encoding);
        if (back > character)
            std::abort();
        const size_t offset = document.OffsetOf(position, encoding);
        if (offset > document.Utf8().size() || document.PositionOf(offset, encoding) != position)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input{data, size};
    const PositionEncoding encoding =
        input.Byte() % 2 ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    DocumentText document(input.Text(255));
    for (int edit = 0; edit < 8 && input.at < size; ++edit) {
        const TextPosition start{input.Number(), input.Number()};
        const TextPosition end{input.Number(), input.Number()};
        document.Replace(start, end, input.Text(32), encoding);
    }
    CheckConsistent(document, encoding);
    return 0;
}
