// The line rules over arbitrary bytes, and the number conversion over every
// line they yield, whole and after each key-length prefix.
#include "errors.h"
#include "line_rules.h"
#include "number_conversion.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    size_t handed = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        handed += line.size();
        // A line never carries a line end, and never more bytes than came in.
        if (line.find('\n') != std::string::npos || handed > size)
            std::abort();
        for (size_t cut : {size_t(0), size_t(3), size_t(4)}) {
            if (cut > line.size())
                break;
            try {
                StrToInt(line.substr(cut));
            } catch (const ConversionError &) {
            }
        }
    });
    return 0;
}
