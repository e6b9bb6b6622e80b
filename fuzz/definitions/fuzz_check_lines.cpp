// The mod check's handling of whatever lines the item and combination files
// can hold, held against the readers themselves: where a reader stops, the
// check reports that line's number first; where both readers finish, the
// check finds exactly the undefined entries and the shown icons that the
// tables hold. A file is said to give the readers nothing only when no line
// of it has a key they take. The input is the item file's bytes, a NUL,
// then the combination file's.
#include "definition_check.h"
#include "definitions.h"
#include "errors.h"
#include "item_lines.h"
#include "line_handlers.h"
#include "number_conversion.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

// The line the reader stopped at, 0 when it finished.
size_t ReadLines(std::string_view bytes, const LineHandler &handler)
{
    size_t number = 0;
    try {
        ForEachLine(bytes, [&](std::string_view line) {
            ++number;
            handler(line);
        });
    } catch (const ConversionError &) {
        return number;
    }
    return 0;
}

bool IsConversion(ProblemKind kind, bool items)
{
    return items
               ? kind == ProblemKind::ItemIdNotNumber
               : kind == ProblemKind::EntryIdNotNumber || kind == ProblemKind::EntryCountNotNumber;
}

// The line of the first conversion problem in the file, 0 when none.
size_t FirstConversion(const CheckResult &result, size_t file, bool items)
{
    for (const Problem &problem : result.problems)
        if (problem.place.file == file && IsConversion(problem.kind, items))
            return problem.place.line;
    return 0;
}

// ResetDefinitions, for the rows a run can have written: item rows with a
// text or a mark, and combinations up to the count reached.
void ResetWrittenRows(int32_t combinations)
{
    for (items &row : itemTable)
        if (!row.name.empty() || !row.info.empty() || !row.icon.empty() || row.marked != 0)
            row = items{};
    for (int32_t n = 0; n <= combinations && n <= MaxCombinations; ++n)
        combiTable[n] = combis{};
    currentIndex = 0;
}

// Feeds the lines of `bytes` to `handler` with their numbers, then tells the
// check the file has ended, with its shape.
void FeedFile(DefinitionCheck &check, const std::string &file, std::string_view bytes,
              void (DefinitionCheck::*handler)(const std::string &, size_t, std::string_view))
{
    size_t number = 0;
    const LineHandler feed = [&](std::string_view line) { (check.*handler)(file, ++number, line); };
    LineSplitter splitter(feed);
    if (splitter.Feed(bytes.data(), bytes.size()))
        splitter.Finish();
    check.FileEnd(file, splitter.Shape());
}

bool AnyItemKey(std::string_view bytes)
{
    bool any = false;
    ForEachLine(bytes, [&](std::string_view line) {
        any = any || ParseItemLine(line).key != ItemKey::None;
    });
    return any;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view itemBytes = input.substr(0, nul);
    const std::string_view combinationBytes =
        nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    static const std::string itemFile = "sys/items.inf";
    static const std::string combinationFile = "sys/combinations.inf";
    DefinitionCheck check;
    FeedFile(check, itemFile, itemBytes, &DefinitionCheck::ItemLine);
    check.StartCombinations();
    FeedFile(check, combinationFile, combinationBytes, &DefinitionCheck::CombinationLine);
    const CheckResult result = check.Finish();
    Require(result.files.size() <= 2);
    for (const Problem &problem : result.problems)
        if (problem.kind == ProblemKind::FileNothingRead &&
            result.files[problem.place.file] == itemFile)
            Require(!AnyItemKey(itemBytes));
    // A number named as read otherwise than written quotes a text that the
    // reader's own rule reads as that number: the quoted span is where the
    // number stands on the line.
    for (const Problem &problem : result.problems) {
        if (problem.kind != ProblemKind::NumberBent)
            continue;
        Require(std::to_string(problem.number) != problem.detail);
        Require((problem.field == NumberField::ItemId
                     ? StrToInt(problem.detail)
                     : ValueOfDigits(problem.detail)) == problem.number);
    }
    const auto fileIndex = [&](const std::string &name) {
        for (size_t i = 0; i < result.files.size(); ++i)
            if (result.files[i] == name)
                return i;
        return result.files.size();
    };

    static int32_t lastCombinations = MaxCombinations;
    ResetWrittenRows(lastCombinations);
    const size_t itemStop = ReadLines(itemBytes, HandleItemLine);
    Require(itemStop == FirstConversion(result, fileIndex(itemFile), true));
    currentIndex = 0;
    const size_t combinationStop = ReadLines(combinationBytes, MakeCombinationLineHandler());
    lastCombinations = currentIndex;
    Require(combinationStop == FirstConversion(result, fileIndex(combinationFile), false));
    if (itemStop != 0 || combinationStop != 0)
        return 0;

    // Both finished: what the views would meet.
    std::vector<bool> shown(MaxItemId + 1);
    size_t undefined = 0;
    for (int32_t n = 1; n <= currentIndex; ++n)
        for (const items *entries : {combiTable[n].req, combiTable[n].gen})
            for (int p = 1; p < EntryPositions; ++p) {
                const int32_t id = entries[p].id;
                if (id == 0)
                    continue;
                if (id > MaxItemId || itemTable[id].name.empty())
                    ++undefined;
                if (id <= MaxItemId)
                    shown[size_t(id)] = true;
            }
    size_t reported = 0;
    for (const Problem &problem : result.problems)
        reported += problem.kind == ProblemKind::EntryItemUndefined;
    Require(reported == undefined);

    size_t icon = 0;
    for (int32_t id = 1; id <= MaxItemId; ++id) {
        if ((itemTable[id].name.empty() && !shown[size_t(id)]) || itemTable[id].icon.empty())
            continue;
        Require(icon < result.icons.size() && result.icons[icon].item == id &&
                result.icons[icon].icon == itemTable[id].icon);
        ++icon;
    }
    Require(icon == result.icons.size());
    return 0;
}
