#pragma once

// How the lines of the combination definition files move through
// combinations and entry positions, apart from what is done with each line:
// the combination reader and the mod check both walk the lines with this, so
// that the check sees exactly what the reader does.

#include <cstdint>
#include <string>
#include <string_view>

#include "definitions.h"

enum class EntryKind { Requirement, Product };

// What the combination reader takes: the one whole line that starts a
// combination, and the lines that begin with these keys.
inline constexpr std::string_view CombinationStartLine = "combi=start";
inline constexpr std::string_view CombinationIdKey = "id=";
inline constexpr std::string_view RequirementKey = "req=";
inline constexpr std::string_view ProductKey = "gen=";

// An entry line as its parse rewrites it (spaces and the first ",stay"
// deleted, the key cut off), split at its first comma.
struct EntryText {
    std::string_view rest; // the rewritten line after the key
    std::string_view idText;
    std::string_view countText; // "1" when there is no comma
    bool stay = false;
};

// Rewrites an entry line ("req=..." or "gen=..."). The views are of `line`
// itself where there was nothing to delete, else of `scratch`, which must not
// be what `line` views.
EntryText RewriteEntry(std::string_view line, std::string &scratch);

// The number that the decimal digits of `text` make, every other character
// dropped. Throws ConversionError naming the digits when there are none or
// more than an int32_t holds.
int32_t ValueOfDigits(std::string_view text);

// The walk over the lines. `Sink` is told, in reading order:
//   Start(bool overCapacity)  a "combi=start" line; `number` has moved on to
//                             the new combination unless it is over capacity
//   Id(std::string_view)      an "id=" line's text
//   Entry(EntryKind, int32_t position, const EntryText &)
//                             an entry line to store at `position`
//   Extra(EntryKind)          an entry line beyond the last position, ignored
// Once a "combi=start" is over capacity nothing more is told but further
// "combi=start" lines, since the lines have no row to go to. What the sink
// throws ends the walk.
template <typename Sink> class CombinationLines {
public:
    // `number` is the number of the current combination, 0 before the first.
    CombinationLines(Sink &sink, int32_t &number) : sink(sink), number(number) {}

    void HandleLine(std::string_view line)
    {
        if (line == CombinationStartLine) {
            reqPos = 1;
            genPos = 1;
            if (number >= MaxCombinations)
                overCapacity = true;
            else
                ++number;
            sink.Start(overCapacity);
        }
        if (overCapacity)
            return;

        if (line.starts_with(CombinationIdKey))
            sink.Id(line.substr(CombinationIdKey.size()));

        // Parsing a requirement rewrites the line, and the product test below
        // looks at the rewritten text: "req=gen=5" is both.
        if (line.starts_with(RequirementKey)) {
            if (reqPos < EntryPositions) {
                const EntryText entry = RewriteEntry(line, reqText);
                sink.Entry(EntryKind::Requirement, reqPos, entry);
                ++reqPos;
                line = entry.rest;
            } else {
                sink.Extra(EntryKind::Requirement);
            }
        }
        if (line.starts_with(ProductKey)) {
            if (genPos < EntryPositions) {
                const EntryText entry = RewriteEntry(line, genText);
                sink.Entry(EntryKind::Product, genPos, entry);
                ++genPos;
            } else {
                sink.Extra(EntryKind::Product);
            }
        }
    }

private:
    Sink &sink;
    int32_t &number;
    int32_t reqPos = 0;
    int32_t genPos = 0;
    // Set by a "combi=start" beyond the table's last row: the lines of that
    // combination, and of every one after it, have nowhere to go.
    bool overCapacity = false;
    // Kept between lines so their room is allocated once.
    std::string reqText;
    std::string genText;
};
