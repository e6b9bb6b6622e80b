#include "definitions.h"
#include "errors.h"
#include "line_handlers.h"
#include "mod_files.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

class CombinationReader {
public:
    void HandleLine(std::string_view line)
    {
        if (line == "combi=start")
            StartCombination();
        if (overCapacity)
            return;

        if (line.starts_with("id="))
            combiTable[currentIndex].id.assign(line.substr(3));

        // Parsing a requirement rewrites the line, and the product test below
        // looks at the rewritten text: "req=gen=5" is both.
        if (line.starts_with("req=") && reqPos < EntryPositions) {
            combis &combination = combiTable[currentIndex];
            line = ParseEntry(line, reqText, combination.req[reqPos],
                              combination.reqCount[reqPos]);
            ++reqPos;
        }
        if (line.starts_with("gen=") && genPos < EntryPositions) {
            combis &combination = combiTable[currentIndex];
            ParseEntry(line, genText, combination.gen[genPos], combination.genCount[genPos]);
            ++genPos;
        }
    }

private:
    void StartCombination()
    {
        reqPos = 1;
        genPos = 1;
        if (currentIndex >= MaxCombinations)
            overCapacity = true;
        else
            ++currentIndex;
    }

    // Parses one entry into `entry` and `count`. Returns the line as the
    // parse rewrote it (spaces and the first ",stay" deleted, the key cut
    // off): a view of `line` itself where there was nothing to delete, else
    // of `text`, which must not be what `line` views.
    static std::string_view ParseEntry(std::string_view line, std::string &text, items &entry,
                                       int32_t &count)
    {
        // Most entries hold neither a space nor ",stay": their rewritten
        // text is the line itself, and one pass finds their comma.
        size_t comma = std::string_view::npos;
        bool plain = true;
        for (size_t i = 4; i < line.size(); ++i) {
            const char c = line[i];
            if (c == ' ' || (c == ',' && line.substr(i, 5) == ",stay")) {
                plain = false;
                break;
            }
            if (c == ',' && comma == std::string_view::npos)
                comma = i;
        }
        if (plain)
            return ParseRest(line, comma, entry, count);

        text.resize(line.size());
        char *out = text.data();
        for (const char c : line) {
            *out = c;
            out += c != ' ';
        }
        text.resize(static_cast<size_t>(out - text.data()));
        if (const size_t stay = text.find(",stay"); stay != std::string::npos) {
            text.erase(stay, 5);
            entry.marked = 1;
        }
        return ParseRest(text, text.find(','), entry, count);
    }

    // The id and count of a rewritten line whose first comma is `comma`
    // (the key holds none); returns the line from after the key.
    static std::string_view ParseRest(std::string_view rewritten, size_t comma, items &entry,
                                      int32_t &count)
    {
        const std::string_view rest = rewritten.substr(4);
        if (comma != std::string_view::npos)
            comma -= 4;
        const std::string_view idText = rest.substr(0, comma);
        const std::string_view countText =
            comma == std::string_view::npos ? std::string_view("1") : rest.substr(comma + 1);
        entry.id = ValueOfDigits(idText);
        count = ValueOfDigits(countText);
        return rest;
    }

    // The number that the decimal digits of `text` make, every other
    // character dropped; the conversion error names the digits when there
    // are none or too many.
    static int32_t ValueOfDigits(std::string_view text)
    {
        uint64_t value = 0;
        bool any = false;
        for (const char c : text) {
            if (c < '0' || c > '9')
                continue;
            any = true;
            value = value * 10 + static_cast<uint64_t>(c - '0');
            if (value > INT32_MAX)
                throw ConversionError(DigitsOf(text));
        }
        if (!any)
            throw ConversionError("");
        return static_cast<int32_t>(value);
    }

    static std::string DigitsOf(std::string_view text)
    {
        std::string digits;
        std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                     [](char c) { return c >= '0' && c <= '9'; });
        return digits;
    }

    int32_t reqPos = 0;
    int32_t genPos = 0;
    // Set by a "combi=start" beyond the table's last row: the lines of that
    // combination have nowhere to go and are dropped.
    bool overCapacity = false;
    // Kept between lines so their room is allocated once.
    std::string reqText;
    std::string genText;
};

} // namespace

LineHandler MakeCombinationLineHandler()
{
    return [reader = CombinationReader()](std::string_view line) mutable {
        reader.HandleLine(line);
    };
}

void ReadCombinationFiles()
{
    currentIndex = 0;
    ForEachDefinitionFile("sys\\combinations*.inf", MakeCombinationLineHandler());
}
