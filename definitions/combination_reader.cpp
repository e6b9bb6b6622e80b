#include "definitions.h"
#include "mod_files.h"
#include "number_conversion.h"

#include <algorithm>
#include <string_view>

namespace {

struct CombinationReader {
    int32_t reqPos = 0;
    int32_t genPos = 0;
    // Set by a "combi=start" beyond the table's last row: the lines of that
    // combination have nowhere to go and are dropped.
    bool overCapacity = false;

    void HandleLine(const std::string &original)
    {
        if (original == "combi=start")
            StartCombination();
        if (overCapacity)
            return;

        const std::string_view text = original;
        if (text.starts_with("id="))
            combiTable[currentIndex].id.assign(text.substr(3));

        // Parsing a requirement rewrites the line, and the product test below
        // looks at the rewritten text: "req=gen=5" is both.
        std::string line;
        const std::string *current = &original;
        if (text.starts_with("req=") && reqPos < EntryPositions) {
            combis &combination = combiTable[currentIndex];
            line = original;
            ParseEntry(line, combination.req[reqPos], combination.reqCount[reqPos]);
            ++reqPos;
            current = &line;
        }
        if (std::string_view(*current).starts_with("gen=") && genPos < EntryPositions) {
            combis &combination = combiTable[currentIndex];
            if (current != &line)
                line = original;
            ParseEntry(line, combination.gen[genPos], combination.genCount[genPos]);
            ++genPos;
        }
    }

    void StartCombination()
    {
        reqPos = 1;
        genPos = 1;
        if (currentIndex >= MaxCombinations)
            overCapacity = true;
        else
            ++currentIndex;
    }

    // Leaves `line` as the parse's first steps made it (spaces and the first
    // ",stay" deleted, the key cut off).
    static void ParseEntry(std::string &line, items &entry, int32_t &count)
    {
        line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        if (const size_t stay = line.find(",stay"); stay != std::string::npos) {
            line.erase(stay, 5);
            entry.marked = 1;
        }
        line.erase(0, 4);

        const size_t comma = line.find(',');
        const std::string_view whole = line;
        const std::string_view idText = whole.substr(0, comma);
        const std::string_view countText =
            comma == std::string::npos ? std::string_view("1") : whole.substr(comma + 1);

        entry.id = StrToInt(DigitsOf(idText));
        count = StrToInt(DigitsOf(countText));
    }

    static std::string DigitsOf(std::string_view text)
    {
        std::string digits;
        std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                     [](char c) { return c >= '0' && c <= '9'; });
        return digits;
    }
};

} // namespace

void ReadCombinationFiles()
{
    currentIndex = 0;
    CombinationReader reader;
    ForEachDefinitionFile("sys\\combinations*.inf",
                          [&reader](const std::string &line) { reader.HandleLine(line); });
}
