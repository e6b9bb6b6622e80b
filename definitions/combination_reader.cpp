#include "combination_lines.h"
#include "definitions.h"
#include "line_handlers.h"
#include "mod_files.h"

#include <memory>
#include <string_view>

namespace {

// Stores what the walk over the lines finds into combiTable. A conversion
// error ends the reading at its line; what was stored before stays.
class TableWriter {
public:
    void Start(bool) {}

    void Id(std::string_view text) { combiTable[currentIndex].id.assign(text); }

    void Entry(EntryKind kind, int32_t position, const EntryText &text)
    {
        combis &combination = combiTable[currentIndex];
        const bool requirement = kind == EntryKind::Requirement;
        items &entry = requirement ? combination.req[position] : combination.gen[position];
        int32_t &count =
            requirement ? combination.reqCount[position] : combination.genCount[position];
        if (text.stay)
            entry.marked = 1;
        entry.id = ValueOfDigits(text.idText);
        count = ValueOfDigits(text.countText);
    }

    void Extra(EntryKind) {}
};

class CombinationReader {
public:
    CombinationReader() : lines(writer, currentIndex) {}
    CombinationReader(const CombinationReader &) = delete;
    CombinationReader &operator=(const CombinationReader &) = delete;

    void HandleLine(std::string_view line) { lines.HandleLine(line); }

private:
    TableWriter writer;
    CombinationLines<TableWriter> lines;
};

} // namespace

LineHandler MakeCombinationLineHandler()
{
    // Held by a shared pointer: the walk keeps a reference to its writer, so
    // the reader must not move, while a LineHandler may be copied.
    auto reader = std::make_shared<CombinationReader>();
    return [reader](std::string_view line) { reader->HandleLine(line); };
}

void ReadCombinationFiles()
{
    currentIndex = 0;
    ForEachDefinitionFile("sys\\combinations*.inf", MakeCombinationLineHandler());
}
