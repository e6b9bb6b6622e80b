// The combination reader's handling of whatever lines a file can hold.
#include "definitions.h"
#include "errors.h"
#include "line_handlers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    currentIndex = 0;
    try {
        ForEachLine(std::string_view(reinterpret_cast<const char *>(data), size),
                    MakeCombinationLineHandler());
    } catch (const ConversionError &) {
    }
    if (currentIndex < 0 || currentIndex > MaxCombinations)
        std::abort();
    return 0;
}
