// The item reader's handling of whatever lines a file can hold.
#include "definitions.h"
#include "errors.h"
#include "line_handlers.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    currentIndex = 0;
    try {
        ForEachLine(std::string_view(reinterpret_cast<const char *>(data), size), HandleItemLine);
    } catch (const ConversionError &) {
    }
    return 0;
}
