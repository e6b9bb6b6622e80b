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

// UTF-8 of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// The UTF-8 of definition bytes decoded as Windows-1251.
std::string Windows1251ToUtf8(std::string_view bytes);

// The Windows-1251 bytes of a UTF-8 text, one byte per code point, as an
// editor writes a file in that code page: a character the code page lacks
// (and every byte of malformed UTF-8) becomes "?". So the i-th byte of the
// result is always the i-th character of the text.
std::string Utf8ToWindows1251(std::string_view utf8);

// A text that may be either: UTF-8 where it is valid UTF-8, else
// Windows-1251. Our messages and paths are UTF-8, while a conversion error
// quotes a definition's bytes.
std::u16string DecodeUtf8OrWindows1251(std::string_view bytes);

// `text` with every control character made visible, so that a text quoted
// from a definition file is shown or printed whole and cannot act on a
// terminal: the C0 controls and DEL as their Control Pictures ("␀"
// for NUL, "␉" for a tab, "␛" for ESC), the C1 controls (from
// UTF-8, or Windows-1251's unassigned 0x98) as U+FFFD. One code unit stays
// one code unit.
std::u16string ShowControls(std::u16string text);
