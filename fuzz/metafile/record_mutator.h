#pragma once

// A mutation that libFuzzer's byte-level ones hardly make: one record of a
// metafile written again many times over, as an exporter or a hostile file
// repeats a fill, with the header's counts kept true. What a record costs
// then grows with the file, as the pattern brush used by thousands of fills
// did; libFuzzer's own mutations keep bitmaps and everything else coming.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace record_mutator {

struct Record {
    std::size_t offset;
    std::size_t size;
};

inline std::uint32_t Read(const std::uint8_t *data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return value;
}

inline void Write32(std::uint8_t *data, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr std::size_t kEmfHeaderBytes = 88;
constexpr std::size_t kPlaceableHeaderBytes = 22;
constexpr std::size_t kWmfHeaderBytes = 18;

inline bool IsEnhanced(const std::uint8_t *data, std::size_t size)
{
    return size >= kEmfHeaderBytes && Read(data, 0, 4) == 1 && Read(data, 40, 4) == 0x464D4520;
}

inline bool IsPlaceable(const std::uint8_t *data, std::size_t size)
{
    return size >= kPlaceableHeaderBytes + kWmfHeaderBytes && Read(data, 0, 4) == 0x9AC6CDD7;
}

// The records between the header and the end of the file or the first that
// does not fit; `end` is where the last of them ends.
inline std::vector<Record> Records(const std::uint8_t *data, std::size_t size, bool enhanced)
{
    std::vector<Record> records;
    std::size_t offset = enhanced ? 0 : kPlaceableHeaderBytes + kWmfHeaderBytes;
    while (size - offset >= (enhanced ? 8u : 6u)) {
        const std::size_t length =
            enhanced ? Read(data, offset + 4, 4) : std::size_t{Read(data, offset, 4)} * 2;
        if (length < (enhanced ? 8u : 6u) || length > size - offset)
            break;
        records.push_back({offset, length});
        offset += length;
    }
    return records;
}

// Repeats one record (neither the first nor the last) in place, as many
// times as `maxSize` allows and the dice say. Returns the new size, or 0
// when the input is no metafile with such a record.
inline std::size_t RepeatRecord(std::uint8_t *data, std::size_t size, std::size_t maxSize,
                                std::minstd_rand &random)
{
    const bool enhanced = IsEnhanced(data, size);
    if (!enhanced && !IsPlaceable(data, size))
        return 0;
    const std::vector<Record> records = Records(data, size, enhanced);
    if (records.size() < 3)
        return 0;
    const Record chosen = records[1 + random() % (records.size() - 2)];
    if (chosen.size > maxSize - size)
        return 0;
    // Mostly a few copies, sometimes as many as fit.
    const std::size_t room = (maxSize - size) / chosen.size;
    const std::size_t copies =
        random() % 4 == 0 ? room : std::min<std::size_t>(room, 1 + random() % 64);
    const std::size_t added = copies * chosen.size;
    const std::size_t after = chosen.offset + chosen.size;
    std::memmove(data + after + added, data + after, size - after);
    for (std::size_t copy = 0; copy < copies; ++copy)
        std::memcpy(data + after + copy * chosen.size, data + chosen.offset, chosen.size);
    size += added;
    if (enhanced) {
        Write32(data, 48, static_cast<std::uint32_t>(Read(data, 48, 4) + added));
        Write32(data, 52, static_cast<std::uint32_t>(Read(data, 52, 4) + copies));
    } else {
        const std::size_t header = kPlaceableHeaderBytes;
        Write32(data, header + 6,
                static_cast<std::uint32_t>(Read(data, header + 6, 4) + added / 2));
    }
    return size;
}

} // namespace record_mutator
