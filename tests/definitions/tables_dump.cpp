/*
 * Test helpers that run both definition readers in the start-up order and render the program's
 * tables as text for golden dumps. ReadBoth records in combinationsRead whether the item reader
 * finished, and DumpTables uses that to decide whether rows up to currentIndex are listed.
 */
#include "tables_dump.h"

#include "definitions.h"

#include <exception>
#include <sstream>

namespace {
// Whether the last ReadBoth got as far as the combinations: only then does
// currentIndex count combinations.
bool combinationsRead = false;
} // namespace

std::string ReadBoth()
{
    combinationsRead = false;
    try {
        ReadItemFiles();
        // This flag is set before the combination reader runs, so a combination failure still lets
        // DumpTables list the rows counted so far.
        combinationsRead = true;
        ReadCombinationFiles();
    } catch (const std::exception &error) {
        // When the item reader throws, the combination reader never runs.
        return error.what();
    }
    return "";
}

namespace {

// A row counts as written when any field a reader sets is nonzero or non-empty.
bool Written(const items &entry)
{
    return entry.id != 0 || !entry.name.empty() || !entry.info.empty() || !entry.icon.empty() ||
           entry.marked != 0;
}

} // namespace

std::string DumpTables()
{
    std::ostringstream out;
    for (int id = 0; id <= MaxItemId; ++id) {
        const items &row = itemTable[id];
        if (Written(row))
            out << "item " << id << ": name=\"" << row.name << "\" icon=\"" << row.icon
                << "\" info=\"" << row.info << "\" marked=" << int(row.marked) << "\n";
    }
    for (int n = 0; n <= MaxCombinations; ++n) {
        const combis &row = combiTable[n];
        // With currentIndex 2, rows 1 and 2 are listed even when blank; row 0 and rows past 2
        // appear only if something in them was written.
        bool any = combinationsRead && n >= 1 && n <= currentIndex;
        for (int p = 0; p < EntryPositions; ++p)
            any = any || Written(row.req[p]) || Written(row.gen[p]) || row.reqCount[p] != 0 ||
                  row.genCount[p] != 0;
        if (!any && row.id.empty())
            continue;
        out << "combination " << n << ": id=\"" << row.id << "\"\n";
        for (int p = 0; p < EntryPositions; ++p) {
            if (Written(row.gen[p]) || row.genCount[p] != 0)
                out << "  gen " << p << ": item " << row.gen[p].id << " x" << row.genCount[p]
                    << (row.gen[p].marked ? " stay" : "") << "\n";
        }
        for (int p = 0; p < EntryPositions; ++p) {
            if (Written(row.req[p]) || row.reqCount[p] != 0)
                out << "  req " << p << ": item " << row.req[p].id << " x" << row.reqCount[p]
                    << (row.req[p].marked ? " stay" : "") << "\n";
        }
    }
    out << "currentIndex " << currentIndex << "\n";
    return out.str();
}
