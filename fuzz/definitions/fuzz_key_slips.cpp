// The key-slip finder over whatever lines a file can hold. The first byte
// picks the kind of file; the rest are its bytes. A slip is found only in a
// line its reader does not take, names one of that reader's keys, points at
// text within the line, and the line mended as meant is taken.
#include "combination_lines.h"
#include "item_lines.h"
#include "key_slips.h"
#include "line_rules.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

bool Taken(DefinitionKind kind, std::string_view line)
{
    if (kind == DefinitionKind::Items)
        return ParseItemLine(line).key != ItemKey::None;
    return line == CombinationStartLine || line.starts_with(CombinationIdKey) ||
           line.starts_with(RequirementKey) || line.starts_with(ProductKey);
}

bool ReaderKey(DefinitionKind kind, std::string_view meant)
{
    if (kind == DefinitionKind::Items) {
        for (const auto &[key, which] : ItemKeys)
            if (meant == key)
                return true;
        return false;
    }
    return meant == CombinationStartLine || meant == CombinationIdKey || meant == RequirementKey ||
           meant == ProductKey;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const DefinitionKind kind = data[0] % 2 ? DefinitionKind::Combinations : DefinitionKind::Items;
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    KeySlipFinder finder(kind);
    size_t number = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        const KeySlipFound found = finder.Line(line, ++number);
        if (found.slip == KeySlip::None)
            return;
        Require(!Taken(kind, line));
        Require(ReaderKey(kind, found.meant));
        Require(found.written.length > 0 && found.written.start <= line.size() &&
                found.written.length <= line.size() - found.written.start);
        std::string mended(line);
        mended.replace(found.written.start, found.written.length,
                       found.slip == KeySlip::ByteOrderMark ? std::string_view() : found.meant);
        Require(Taken(kind, mended));
    });
    return 0;
}
