// The line rules over arbitrary bytes, and the number conversion over every
// line they yield, whole and after each key-length prefix. Fed at once and
// byte by byte, the rules hand over the same lines and count the same shape;
// no line is longer than the bound, and one is refused only when the bytes
// hold a run that long.
#include "errors.h"
#include "line_rules.h"
#include "number_conversion.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

struct Split {
    std::vector<std::string> lines;
    FileShape shape;
    bool tooLong = false;
};

Split SplitInChunks(std::string_view bytes, size_t chunk)
{
    Split split;
    const LineHandler keep = [&](std::string_view line) { split.lines.emplace_back(line); };
    LineSplitter splitter(keep);
    try {
        bool going = true;
        for (size_t at = 0; at < bytes.size() && going; at += chunk)
            going = splitter.Feed(bytes.data() + at, std::min(chunk, bytes.size() - at));
        if (going)
            splitter.Finish();
    } catch (const InputOutputError &error) {
        Require(error.failure() == ReadFailure::LineTooLong);
        Require(error.line() == split.lines.size() + 1);
        split.tooLong = true;
    }
    split.shape = splitter.Shape();
    return split;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const Split whole = SplitInChunks(bytes, bytes.size() + 1);
    size_t handed = 0;
    for (const std::string &line : whole.lines) {
        handed += line.size();
        // A line never carries a line end, never more bytes than came in,
        // and never more than the bound.
        Require(line.find('\n') == std::string::npos && handed <= size &&
                line.size() <= MaxLineLength);
        for (size_t cut : {size_t(0), size_t(3), size_t(4)}) {
            if (cut > line.size())
                break;
            try {
                StrToInt(std::string_view(line).substr(cut));
            } catch (const ConversionError &) {
            }
        }
    }
    Require(whole.shape.lines == whole.lines.size());
    Require(!whole.tooLong || size > MaxLineLength);

    const Split byByte = SplitInChunks(bytes, 1);
    Require(byByte.lines == whole.lines && byByte.tooLong == whole.tooLong);
    Require(byByte.shape.lines == whole.shape.lines && byByte.shape.loneCrs == whole.shape.loneCrs);
    return 0;
}
