#include "definition_check.h"

#include "errors.h"
#include "item_lines.h"
#include "mod_files.h"
#include "number_conversion.h"

DefinitionCheck::DefinitionCheck() : rows(MaxItemId + 1), combinationLines(*this, combination) {}

LinePlace DefinitionCheck::PlaceOf(const std::string &file, size_t number)
{
    // The scan reads each file once, to its end, before the next.
    if (result.files.empty() || result.files.back() != file)
        result.files.push_back(file);
    return {result.files.size() - 1, number};
}

Problem &DefinitionCheck::Note(ProblemKind kind, LinePlace at, std::string detail, int64_t number)
{
    Problem problem;
    problem.place = at;
    problem.kind = kind;
    problem.detail = std::move(detail);
    problem.number = number;
    return result.problems.emplace_back(std::move(problem));
}

void DefinitionCheck::ItemLine(const std::string &file, size_t number, std::string_view text)
{
    const ::ItemLine line = ParseItemLine(text);
    if (line.key == ItemKey::None)
        return;
    const LinePlace at = PlaceOf(file, number);
    if (line.key == ItemKey::Id) {
        anyItemId = true;
        idPlace = at;
        rowChosen = false;
        int32_t id = 0;
        try {
            id = StrToInt(line.value);
        } catch (const ConversionError &error) {
            Note(ProblemKind::ItemIdNotNumber, at, error.what());
            return;
        }
        if (!HasItemRow(id)) {
            Note(ProblemKind::ItemIdOutOfRange, at, {}, id);
            return;
        }
        rowChosen = true;
        itemRow = id;
        if (rows[size_t(id)].named)
            Note(ProblemKind::ItemDefinedAgain, at, {}, id).earlier = rows[size_t(id)].defined;
        return;
    }

    if (!anyItemId)
        Note(ProblemKind::BeforeFirstItemId, at);
    if (!rowChosen)
        return;
    Row &row = rows[size_t(itemRow)];
    if (line.key == ItemKey::Name) {
        const bool named = !line.value.empty();
        if (named && !row.named)
            row.defined = anyItemId ? idPlace : at;
        row.named = named;
    } else if (line.key == ItemKey::Icon) {
        row.icon.assign(line.value);
        row.iconPlace = at;
    }
}

void DefinitionCheck::StartCombinations()
{
    combination = 0;
}

void DefinitionCheck::CombinationLine(const std::string &file, size_t number, std::string_view text)
{
    place = PlaceOf(file, number);
    lineNoted = false;
    combinationLines.HandleLine(text);
}

void DefinitionCheck::NoteBeforeFirstCombination()
{
    if (combination == 0 && !lineNoted) {
        Note(ProblemKind::BeforeFirstCombination, place);
        lineNoted = true;
    }
}

void DefinitionCheck::EndCombination()
{
    if (!open)
        return;
    open = false;
    if (!hasProducts)
        Note(ProblemKind::NoProducts, combinationStart);
    if (!hasRequirements)
        Note(ProblemKind::NoRequirements, combinationStart);
}

void DefinitionCheck::Start(bool overCapacity)
{
    EndCombination();
    if (overCapacity) {
        Note(ProblemKind::CombinationOverCapacity, place);
        return;
    }
    open = true;
    combinationStart = place;
    hasProducts = false;
    hasRequirements = false;
}

void DefinitionCheck::Id(std::string_view)
{
    NoteBeforeFirstCombination();
}

void DefinitionCheck::Entry(EntryKind kind, int32_t, const EntryText &text)
{
    NoteBeforeFirstCombination();
    (kind == EntryKind::Product ? hasProducts : hasRequirements) = true;

    // Both numbers are checked, though the reader stops at the first; an
    // entry with either wrong is skipped.
    bool converted = true;
    int32_t id = 0;
    try {
        id = ValueOfDigits(text.idText);
    } catch (const ConversionError &error) {
        Note(ProblemKind::EntryIdNotNumber, place, error.what()).entry = kind;
        converted = false;
    }
    try {
        ValueOfDigits(text.countText);
    } catch (const ConversionError &error) {
        Note(ProblemKind::EntryCountNotNumber, place, error.what()).entry = kind;
        converted = false;
    }
    // Combination 0 is never shown, nor is an empty position.
    if (!converted || combination == 0 || id == 0)
        return;
    if (id > MaxItemId || !rows[size_t(id)].named) {
        Note(ProblemKind::EntryItemUndefined, place, {}, id).entry = kind;
    }
    if (id <= MaxItemId)
        rows[size_t(id)].shownInCombination = true;
}

void DefinitionCheck::Extra(EntryKind kind)
{
    (kind == EntryKind::Product ? hasProducts : hasRequirements) = true;
    if (combination == 0) {
        NoteBeforeFirstCombination();
        return;
    }
    Note(ProblemKind::EntryPastNinth, place).entry = kind;
}

void DefinitionCheck::FileError(const std::string &file, const InputOutputError &error)
{
    Note(ProblemKind::FileUnreadable, PlaceOf(file, 0), error.what()).errorNumber =
        error.errorNumber();
}

CheckResult DefinitionCheck::Finish()
{
    EndCombination();
    for (int32_t id = 1; id <= MaxItemId; ++id) {
        Row &row = rows[size_t(id)];
        if ((row.named || row.shownInCombination) && !row.icon.empty())
            result.icons.push_back({id, std::move(row.icon), row.iconPlace});
    }
    return std::move(result);
}

CheckResult CheckDefinitions()
{
    DefinitionCheck check;
    const FileErrorHandler onError = [&](const std::string &path, const InputOutputError &error) {
        check.FileError(path, error);
    };
    ForEachNumberedLine(
        "sys\\items*.inf",
        [&](const std::string &path, size_t number, std::string_view line) {
            check.ItemLine(path, number, line);
        },
        onError);
    check.StartCombinations();
    ForEachNumberedLine(
        "sys\\combinations*.inf",
        [&](const std::string &path, size_t number, std::string_view line) {
            check.CombinationLine(path, number, line);
        },
        onError);
    return check.Finish();
}
