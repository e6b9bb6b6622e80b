#include "combination_lines.h"
#include "definition_places.h"
#include "definitions.h"
#include "line_handlers.h"
#include "mod_files.h"

#include <memory>
#include <string_view>
#include <vector>

namespace {

// Stores what the walk over the lines finds into combiTable. A conversion
// error ends the reading at its line; what was stored before stays.
class TableWriter {
public:
    // The line being walked, when the lines come with their places.
    const std::string *path = nullptr;
    size_t number = 0;

    void Start(bool overCapacity)
    {
        if (path && !overCapacity)
            definitionPlaces.combinations[size_t(currentIndex)] =
                PlaceIn(definitionPlaces.files, *path, number);
    }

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
        if (path) {
            std::vector<EntryPlaces> &entries = definitionPlaces.entries;
            if (entries.size() <= size_t(currentIndex))
                entries.resize(size_t(currentIndex) + 1);
            EntryPlaces &places = entries[size_t(currentIndex)];
            (requirement ? places.requirements : places.products)[position] =
                PlaceIn(definitionPlaces.files, *path, number);
        }
    }

    void Extra(EntryKind) {}
};

class CombinationReader {
public:
    CombinationReader() : lines(writer, currentIndex) {}
    CombinationReader(const CombinationReader &) = delete;
    CombinationReader &operator=(const CombinationReader &) = delete;

    void HandleLine(std::string_view line) { lines.HandleLine(line); }
    void HandleLine(const std::string &path, size_t number, std::string_view line)
    {
        writer.path = &path;
        writer.number = number;
        lines.HandleLine(line);
    }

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

NumberedLineHandler MakeCombinationFileReader()
{
    auto reader = std::make_shared<CombinationReader>();
    return [reader](const std::string &path, size_t number, std::string_view line) {
        reader->HandleLine(path, number, line);
    };
}

void ReadCombinationFiles()
{
    currentIndex = 0;
    CombinationReader reader;
    ForEachNumberedLine(
        "sys\\combinations*.inf",
        [&reader](const std::string &path, size_t number, std::string_view line) {
            reader.HandleLine(path, number, line);
        },
        RethrowFileError);
}
