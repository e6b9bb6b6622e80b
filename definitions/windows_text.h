#pragma once

// Text as a mod holds it: definition files are written on Russian Windows,
// so their bytes are Windows-1251; file names on this system's disk and our
// own messages are UTF-8. This is the one decoder of both for every layer.

#include <optional>
#include <string>
#include <string_view>

// The character of one Windows-1251 byte, from ICU's table, which like
// Windows' own gives every byte a character (the unassigned 0x98 the C1
// control U+0098). Only an ICU without its converter data knows no more than
// ASCII: every other byte is then U+FFFD and not defined.
char16_t Windows1251Unit(unsigned char byte);
bool IsWindows1251Defined(unsigned char byte);

// Decodes `bytes` into `out`, which has room for bytes.size() code units:
// one byte is always one code unit.
void DecodeWindows1251(std::string_view bytes, char16_t *out);
std::u16string DecodeWindows1251(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 (no overlong forms, encoded
// surrogates or truncated sequences), and their text when they are.
bool IsUtf8(std::string_view bytes);
std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

// A text that may be either: UTF-8 where it is valid UTF-8, else
// Windows-1251. Our messages and paths are UTF-8, while a conversion error
// quotes a definition's bytes.
std::u16string DecodeUtf8OrWindows1251(std::string_view bytes);
