// File names as a mod writes them and as a folder holds them, over arbitrary
// bytes: the input up to its first zero byte is a written name (Windows-1251),
// the rest a name on disk. The quick comparison must agree with the keys, and
// a readable path must be UTF-8.
#include "windows_names.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const size_t zero = bytes.find('\0');
    const std::string_view written = bytes.substr(0, zero);
    const std::string_view disk =
        zero == std::string_view::npos ? std::string_view() : bytes.substr(zero + 1);

    const std::optional<NameKey> writtenKey = WrittenNameKey(written);
    const NameKey diskKey = DiskNameKey(disk);
    // The ASCII shortcut gives what the decoding does.
    if (diskKey != KeyOf(DiskName(disk)))
        std::abort();
    if (writtenKey) {
        if (DiskNameHasKey(disk, *writtenKey) != (diskKey == *writtenKey))
            std::abort();
        KeyMatchesWildcard(diskKey, *writtenKey);
        // Upper-casing is done once: a key is its own key.
        if (KeyOf(*writtenKey) != *writtenKey)
            std::abort();
    }
    if (!KeyMatchesWildcard(diskKey, diskKey) || !DiskNameHasKey(disk, diskKey))
        std::abort();
    // Readable text is UTF-8 throughout, so reading it again changes nothing.
    const std::string readable = ReadablePath(bytes);
    if (ReadablePath(readable) != readable)
        std::abort();
    return 0;
}
