#pragma once

// File names as Windows compares and lists them. A mod's paths are written in
// Windows-1251; the names on this system's disk are UTF-8, or, where an
// archiver kept them, the raw Windows-1251 bytes. Windows compares names
// without regard to letter case in every script, by upper-casing them one
// UTF-16 code unit at a time with its own table (the one NTFS keeps as
// $UpCase): one character for one, never a mapping that changes the length
// ("ß" stays "ß", not "SS"), and code units outside the Basic Multilingual
// Plane (surrogates) keep their case. Here the table is Unicode's simple
// upper-case mapping (unicode_tables.h: ICU's u_toupper on Linux, the
// system's own on Windows), which is that same kind of mapping.
//
// A `NameKey` is a name so upper-cased: two names are the same to Windows
// when their keys are equal, and Windows lists names in the order of their
// keys compared code unit by code unit.

#include <optional>
#include <string>
#include <string_view>

#include "windows_text.h"

using NameKey = std::u16string;

// A name as a mod writes it, decoded from Windows-1251, or nothing when it
// holds a byte that the code page leaves undefined: such a name can only be
// found as written. (The platform's table gives every byte a character, the
// unassigned 0x98 the C1 control U+0098; only an ICU without its converter
// data knows no more than ASCII.)
std::optional<std::u16string> WrittenName(std::string_view windows1251);

// A folder entry's name decoded as DecodeUtf8OrWindows1251 does.
std::u16string DiskName(std::string_view bytes);

// The key of a decoded name.
NameKey KeyOf(std::u16string name);

// WrittenName's key, or nothing when WrittenName gives nothing.
std::optional<NameKey> WrittenNameKey(std::string_view windows1251);

// DiskName's key; quicker for an ASCII name.
NameKey DiskNameKey(std::string_view bytes);

// Whether the entry's name has the given key; quicker than building the
// entry's key when the name is ASCII.
bool DiskNameHasKey(std::string_view bytes, const NameKey &key);

// Whether `name` fits `pattern`, where "*" stands for any run of code units.
// Both are keys, so letter case does not matter.
bool KeyMatchesWildcard(std::u16string_view name, std::u16string_view pattern);

// A path of this system ("/" separated) as UTF-8 text a user can read: each
// component that is not valid UTF-8 is taken as Windows-1251.
std::string ReadablePath(std::string_view path);
