#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Files as the tests need them in a mod folder. Each throws
// std::runtime_error when it cannot make what it is asked for, so a test
// never goes on with a folder that is not what it says.

// Writes `bytes` to `file`, replacing it, and makes its folders.
void WriteFile(const std::filesystem::path &file, std::string_view bytes);

// A named pipe at `path`, making its folders. (Windows has none, nor
// sockets in folders, nor a user to become: there these three throw or give
// nothing.)
void MakeFifo(const std::filesystem::path &path);

// A socket's entry at `path`, left behind by a socket bound to it and
// closed, making its folders. Works however long the folder's path is.
void MakeSocket(const std::filesystem::path &path);

// Runs `work` in a child process that is an unprivileged user (nobody)
// when this process is root, since file permissions do not bite root.
// Returns what `work` returned (an exception becomes its what()), or
// nothing when the child could not drop its privileges or did not end well.
std::optional<std::string> RunUnprivileged(const std::function<std::string()> &work);

// Writes `value` as `width` little-endian bytes at `at` of a std::string
// or a QByteArray, which must hold them.
template <class Bytes>
void PutLittleEndian(Bytes &bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

template <class Bytes> void Put16(Bytes &bytes, std::size_t at, std::uint16_t value)
{
    PutLittleEndian(bytes, at, value, 2);
}

template <class Bytes> void Put32(Bytes &bytes, std::size_t at, std::uint32_t value)
{
    PutLittleEndian(bytes, at, value, 4);
}
