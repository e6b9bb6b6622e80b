/*
 * Checks the item and combination definition files line by line, collecting Problems in a
 * CheckResult and, after IndexInto, Facts in a DefinitionIndex. Item lines go to ItemLine, which
 * tracks the item row chosen by the last valid id line. Combination lines go to CombinationLine,
 * which records the line's place and text, then lets the shared CombinationLines walk call Start,
 * Id, Entry and Extra back on this object. StartCombinations must come between the two kinds of
 * files, and FileError and FileEnd are fed per file. Finish closes the last combination and lists
 * the icons to check.
 */
#include "definition_check.h"

#include "definition_index.h"
#include "errors.h"
#include "item_lines.h"
#include "mod_files.h"
#include "number_conversion.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include <unistd.h>

namespace {

using TrackedText = DefinitionCheck::TrackedText;

// What RewriteEntry does to `text`, whose characters come from `origin`
// (none: from `text` itself): spaces deleted, then the first ",stay".
void RewriteTracked(std::string_view text, const size_t *origin, TrackedText &out)
{
    // Repeats RewriteEntry's slow path but keeps, for each kept character, its index in the line
    // as written, so that a field of the rewritten text can be quoted as written. "req= 5, stay"
    // gives the text "req=5" with origin {0,1,2,3,5}.
    out.text.clear();
    out.origin.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        out.text.push_back(text[i]);
        out.origin.push_back(origin ? origin[i] : i);
    }
    if (const size_t at = out.text.find(",stay"); at != std::string::npos) {
        out.text.erase(at, 5);
        out.origin.erase(out.origin.begin() + ptrdiff_t(at),
                         out.origin.begin() + ptrdiff_t(at + 5));
    }
}

// The characters of `line` from which the rewritten characters [begin, end)
// came, spaces and a ",stay" between them included; "" for none.
std::string_view Written(std::string_view line, const TrackedText &tracked, size_t begin,
                         size_t end)
{
    if (begin >= end)
        return {};
    // The quote runs from the first origin to the last, so spaces or an erased ",stay" between
    // them are included: origins 4 and 6 quote line[4..6].
    const size_t first = tracked.origin[begin];
    return line.substr(first, tracked.origin[end - 1] + 1 - first);
}

// Where `part`, a view into `line`, stands in it; `fallback` when it is not
// one (empty, or quoted from a rewritten text).
Span SpanIn(std::string_view line, std::string_view part, Span fallback)
{
    // A view that does not lie within `line`'s own bytes, such as the "1" default count or a view
    // into a rewritten copy, gets the fallback.
    if (part.empty() || part.data() < line.data() ||
        part.data() + part.size() > line.data() + line.size())
        return fallback;
    return {size_t(part.data() - line.data()), part.size()};
}

// The value after a key of `keyLength` characters.
Span ValueSpan(size_t keyLength, std::string_view value)
{
    return {keyLength, value.size()};
}

// The character count of each key's text, which puts a value's span just after the key. None gives
// 0.
size_t KeyLength(ItemKey key)
{
    switch (key) {
    case ItemKey::Id:
        return 3;
    case ItemKey::Name:
    case ItemKey::Icon:
    case ItemKey::Info:
        return 5;
    case ItemKey::Editor:
        return 7;
    case ItemKey::None:
        break;
    }
    return 0;
}

// Where the link at `path` leads, as it is written.
std::string LinkTarget(const std::string &path)
{
    // readlink neither terminates nor reports truncation, so a result that fills the whole buffer
    // may be cut; the buffer doubles and the link is read again. A failure gives "".
    std::string target(256, '\0');
    for (;;) {
        const ssize_t got = readlink(path.c_str(), target.data(), target.size());
        if (got < 0)
            return {};
        if (size_t(got) < target.size()) {
            target.resize(size_t(got));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// A line that says something: neither blank nor a comment.
bool HoldsText(std::string_view line)
{
    // Leading spaces and tabs are skipped, and "###" or "//" starts a comment.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    const std::string_view rest = line.substr(first);
    return !rest.starts_with("###") && !rest.starts_with("//");
}

// Misspelled and None both fall through to KeyMisspelled.
ProblemKind KindOf(KeySlip slip)
{
    switch (slip) {
    case KeySlip::ByteOrderMark:
        return ProblemKind::KeyAfterByteOrderMark;
    case KeySlip::Spaces:
        return ProblemKind::KeyWithSpaces;
    case KeySlip::LetterCase:
        return ProblemKind::KeyInOtherCase;
    case KeySlip::Misspelled:
    case KeySlip::None:
        break;
    }
    return ProblemKind::KeyMisspelled;
}

bool HasDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number as it would be written plainly, for comparison with the text.
bool WrittenPlainly(std::string_view written, int32_t value)
{
    // Sixteen characters hold any int32_t in decimal. An entry id written "007" reads as 7 through
    // ValueOfDigits, but it is not written "7", so it does not compare equal.
    char plain[16];
    const auto end = std::to_chars(plain, plain + sizeof plain, value).ptr;
    return written == std::string_view(plain, size_t(end - plain));
}

} // namespace

// Read failures of files, lines or icons, and numbers that do not convert, are errors. Every other
// kind, such as ItemIdOutOfRange or NumberBent, is a warning.
bool IsError(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::FileUnreadable:
    case ProblemKind::FolderUnread:
    case ProblemKind::BrokenLink:
    case ProblemKind::FileTooLarge:
    case ProblemKind::LineTooLong:
    case ProblemKind::ItemIdNotNumber:
    case ProblemKind::EntryIdNotNumber:
    case ProblemKind::EntryCountNotNumber:
    case ProblemKind::IconUnloadable:
        return true;
    default:
        return false;
    }
}

// rows is indexed directly by item id. The walk is bound to this object as its sink and to
// `combination` as the number it advances.
DefinitionCheck::DefinitionCheck() : rows(MaxItemId + 1), combinationLines(*this, combination) {}

void DefinitionCheck::IndexInto(DefinitionIndex &into)
{
    index = &into;
}

LinePlace DefinitionCheck::PlaceOf(const std::string &file, size_t number)
{
    return PlaceIn(result.files, file, number);
}

// Attributes the problem to the row in force. While combination files are read, that is the open
// combination; otherwise it is the item row chosen by the last valid id line. It is 0 when there
// is none. The reference returned may dangle after the next Note, since emplace_back can
// reallocate.
Problem &DefinitionCheck::Note(ProblemKind kind, LinePlace at, std::string detail, int64_t number)
{
    Problem problem;
    problem.place = at;
    problem.kind = kind;
    problem.detail = std::move(detail);
    problem.number = number;
    if (readingCombinations)
        problem.combination = open ? openCombination : 0;
    else
        problem.item = rowChosen ? itemRow : 0;
    return result.problems.emplace_back(std::move(problem));
}

void DefinitionCheck::AnyLine(const std::string &file, KeySlipFinder &slips, size_t number,
                              std::string_view text, bool taken)
{
    // Per-file statistics restart at each file's first line. FileEnd uses them to judge a file
    // from which nothing was taken.
    if (number == 1)
        fileText = {};
    fileText.taken = fileText.taken || taken;
    fileText.text = fileText.text || HoldsText(text);
    fileText.bytes += text.size();
    fileText.nuls += size_t(std::count(text.begin(), text.end(), '\0'));
    // A UTF-16 byte order mark, in either byte order, at the start of the file.
    if (number == 1 && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")))
        fileText.utf16Mark = true;

    // The finder judges each line for a key written wrongly; most lines have none, and return
    // here.
    const KeySlipFound slip = slips.Line(text, number);
    if (slip.slip == KeySlip::None)
        return;
    std::string_view written = text.substr(slip.written.start, slip.written.length);
    // A mark before what is quoted would only be an invisible character.
    if (written.starts_with("\xEF\xBB\xBF"))
        written.remove_prefix(3);
    Problem &problem =
        Note(KindOf(slip.slip), PlaceOf(file, number),
             std::string(slip.slip == KeySlip::ByteOrderMark ? slip.meant : written));
    problem.meant = std::string(slip.meant);
    problem.span = slip.written;
}

void DefinitionCheck::ItemLine(const std::string &file, size_t number, std::string_view text)
{
    // Every item line counts in the file's statistics; only a line with a key goes further.
    const ::ItemLine line = ParseItemLine(text);
    AnyLine(file, itemSlips, number, text, line.key != ItemKey::None);
    if (line.key == ItemKey::None)
        return;
    const LinePlace at = PlaceOf(file, number);
    const Span value = ValueSpan(KeyLength(line.key), line.value);
    // An id line starts a new item. No row is chosen until the id has converted and proved to be
    // in range, so the lines after a bad id belong to no row.
    if (line.key == ItemKey::Id) {
        anyItemId = true;
        idPlace = at;
        rowChosen = false;
        int32_t id = 0;
        // An id that does not convert is still indexed, with item -1.
        try {
            id = StrToInt(line.value);
        } catch (const ConversionError &error) {
            Note(ProblemKind::ItemIdNotNumber, at, std::string(line.value)).span = value;
            IndexItemLine(at, line.key, line.value);
            return;
        }
        if (!HasItemRow(id)) {
            Note(ProblemKind::ItemIdOutOfRange, at, {}, id).span = value;
            IndexItemLine(at, line.key, line.value);
            return;
        }
        rowChosen = true;
        itemRow = id;
        IndexItemLine(at, line.key, line.value);
        NoteNumber(at, NumberField::ItemId, EntryKind::Requirement, line.value, id, value);
        // A second id line for a row that a name line already defined is a redefinition, pointing
        // back at the earlier definition. The name line, not the id line, marks a row as defined.
        if (rows[size_t(id)].named) {
            Problem &problem = Note(ProblemKind::ItemDefinedAgain, at, {}, id);
            problem.earlier = rows[size_t(id)].defined;
            problem.span = value;
        }
        return;
    }

    // Keyed lines before any id line belong to no item. Each such line is noted.
    if (!anyItemId)
        Note(ProblemKind::BeforeFirstItemId, at);
    IndexItemLine(at, line.key, line.value);
    if (!rowChosen)
        return;
    Row &row = rows[size_t(itemRow)];
    if (line.key == ItemKey::Name) {
        // An empty name leaves the row undefined, so "name=" after "name=Axe" makes entries naming
        // that id undefined. The first naming records the place of the id line that chose the row.
        const bool named = !line.value.empty();
        if (named && !row.named)
            row.defined = anyItemId ? idPlace : at;
        row.named = named;
    } else if (line.key == ItemKey::Icon) {
        row.icon.assign(line.value);
        row.iconPlace = at;
        row.iconSpan = value;
    }
}

// Without an index nothing is kept. Every keyed line becomes a Fact; only lines under a chosen row
// also fill that item's indexed fields.
void DefinitionCheck::IndexItemLine(LinePlace at, ItemKey key, std::string_view value)
{
    if (!index)
        return;
    Fact fact;
    fact.place = at;
    fact.value = ValueSpan(KeyLength(key), value);
    fact.item = rowChosen ? itemRow : -1;
    switch (key) {
    case ItemKey::Id:
        fact.kind = FactKind::ItemId;
        break;
    case ItemKey::Name:
        fact.kind = FactKind::ItemName;
        break;
    case ItemKey::Icon:
        fact.kind = FactKind::ItemIcon;
        break;
    case ItemKey::Info:
        fact.kind = FactKind::ItemInfo;
        break;
    case ItemKey::Editor:
        fact.kind = FactKind::ItemEditor;
        break;
    case ItemKey::None:
        return;
    }
    index->facts.push_back(fact);
    if (!rowChosen)
        return;
    IndexedItem &item = index->items[size_t(itemRow)];
    switch (key) {
    case ItemKey::Id:
        item.place = at;
        break;
    case ItemKey::Name:
        item.name.assign(value);
        break;
    case ItemKey::Icon:
        item.icon.assign(value);
        item.iconPlace = at;
        item.iconSpan = fact.value;
        break;
    case ItemKey::Info:
        item.info.assign(value);
        break;
    case ItemKey::Editor:
        item.marked = EditorMarks(value);
        break;
    case ItemKey::None:
        break;
    }
}

void DefinitionCheck::StartCombinations()
{
    // The number that the walk advances goes back to 0, the number before the first "combi=start".
    readingCombinations = true;
    combination = 0;
}

void DefinitionCheck::CombinationLine(const std::string &file, size_t number, std::string_view text)
{
    // `taken` mirrors the lines the walk acts on, so that FileEnd can tell a file none of whose
    // lines was used.
    const bool taken = text == CombinationStartLine || text.starts_with(CombinationIdKey) ||
                       text.starts_with(RequirementKey) || text.starts_with(ProductKey);
    AnyLine(file, combinationSlips, number, text, taken);
    // The callbacks that the walk makes for this line read `place` and `lineText`. The per-line
    // flags restart here.
    place = PlaceOf(file, number);
    lineText = text;
    requirementRewritten = false;
    lineNoted = false;
    combinationLines.HandleLine(text);
}

void DefinitionCheck::NoteBeforeFirstCombination()
{
    // A line met before the first "combi=start" is noted once, even when it is both a requirement
    // and a product.
    if (combination == 0 && !lineNoted) {
        Note(ProblemKind::BeforeFirstCombination, place);
        lineNoted = true;
    }
}

void DefinitionCheck::EndCombination()
{
    if (!open)
        return;
    // A combination without products or without requirements is noted at its "combi=start" line.
    // Extra entries count as having them.
    if (!hasProducts)
        Note(ProblemKind::NoProducts, combinationStart);
    if (!hasRequirements)
        Note(ProblemKind::NoRequirements, combinationStart);
    open = false;
}

void DefinitionCheck::Start(bool overCapacity)
{
    // Each "combi=start" ends the previous combination, so that combination's missing entries are
    // noted before the new one opens.
    EndCombination();
    if (index) {
        Fact fact;
        fact.place = place;
        fact.kind = FactKind::CombinationStart;
        // A start over capacity has no row, so its fact names combination 0 and
        // index->combinations does not grow.
        fact.combination = overCapacity ? 0 : combination;
        index->facts.push_back(fact);
        if (!overCapacity) {
            index->combinations.resize(size_t(combination) + 1);
            index->combinations[size_t(combination)].start = place;
        }
    }
    // Each start over capacity is noted. Nothing opens, so with `open` false the problem, and the
    // lines after it, carry combination 0.
    if (overCapacity) {
        Note(ProblemKind::CombinationOverCapacity, place);
        return;
    }
    open = true;
    openCombination = combination;
    combinationStart = place;
    hasProducts = false;
    hasRequirements = false;
}

void DefinitionCheck::Id(std::string_view text)
{
    NoteBeforeFirstCombination();
    if (index) {
        Fact fact;
        fact.place = place;
        fact.kind = FactKind::CombinationId;
        fact.value = ValueSpan(3, text);
        fact.combination = combination;
        index->facts.push_back(fact);
        index->combinations[size_t(combination)].id.assign(text);
    }
}

void DefinitionCheck::NoteNumber(LinePlace at, NumberField field, EntryKind kind,
                                 std::string_view written, int32_t value, Span span)
{
    // A number not written the way to_chars would print it is noted as bent, together with its
    // value: "05" reads as 5. Only a count written plainly as 0 is noted as zero.
    if (!WrittenPlainly(written, value)) {
        Problem &problem = Note(ProblemKind::NumberBent, at, std::string(written), value);
        problem.field = field;
        problem.entry = kind;
        problem.span = span;
    } else if (field == NumberField::EntryCount && value == 0) {
        Problem &problem = Note(ProblemKind::CountZero, at);
        problem.entry = kind;
        problem.span = span;
    }
}

void DefinitionCheck::Entry(EntryKind kind, int32_t position, const EntryText &text)
{
    NoteBeforeFirstCombination();
    (kind == EntryKind::Product ? hasProducts : hasRequirements) = true;

    // Where each field stands on the line, to quote it as written. A product
    // test after a requirement's reads the requirement's rewritten text.
    TrackedText &tracked = entryText;
    // For "req=gen=5", the walk hands the product the requirement's rewritten rest, "gen=5".
    // Tracking therefore starts from the saved rewritten requirement past its key, with origins
    // that still point into the line as written.
    if (kind == EntryKind::Product && requirementRewritten)
        RewriteTracked(std::string_view(rewrittenRequirement).substr(4),
                       requirementOrigin.data() + 4, tracked);
    else
        RewriteTracked(lineText, nullptr, tracked);
    if (kind == EntryKind::Requirement) {
        rewrittenRequirement = tracked.text;
        requirementOrigin = tracked.origin;
        requirementRewritten = true;
    }
    // Searching from 4 skips the key. The id is what lies between the key and the first comma, and
    // the count is what follows the comma.
    const size_t comma = tracked.text.find(',', 4);
    const size_t end = tracked.text.size();
    std::string_view writtenId = Written(lineText, tracked, 4, std::min(comma, end));
    std::string_view writtenCount = comma == std::string::npos
                                        ? std::string_view()
                                        : Written(lineText, tracked, comma + 1, end);
    // Should the tracking ever part from the rewriting, the rewritten text is
    // quoted rather than a wrong one.
    if (std::string_view(tracked.text).substr(4) != text.rest) {
        writtenId = text.idText;
        writtenCount = text.countText;
    }
    // A field written as nothing is pointed at by the whole entry.
    const Span wholeEntry{4, lineText.size() - std::min<size_t>(4, lineText.size())};
    const Span idSpan = SpanIn(lineText, writtenId, wholeEntry);
    const Span countSpan = SpanIn(lineText, writtenCount, wholeEntry);

    // Both numbers are checked, though the reader stops at the first; an
    // entry with either wrong is skipped.
    bool converted = true;
    int32_t id = 0;
    int32_t count = 0;
    try {
        // Without a comma the count text is "1", so only an entry that has a comma can fail on its
        // count.
        id = ValueOfDigits(text.idText);
    } catch (const ConversionError &) {
        // The number passed is whether the field held any digit. ValueOfDigits throws only for no
        // digits or an overflow, so true means the value was too large.
        Problem &problem = Note(ProblemKind::EntryIdNotNumber, place, std::string(writtenId),
                                HasDigit(text.idText));
        problem.entry = kind;
        problem.field = NumberField::EntryId;
        problem.span = idSpan;
        converted = false;
    }
    try {
        count = ValueOfDigits(text.countText);
    } catch (const ConversionError &) {
        Problem &problem = Note(ProblemKind::EntryCountNotNumber, place, std::string(writtenCount),
                                HasDigit(text.countText));
        problem.entry = kind;
        problem.field = NumberField::EntryCount;
        problem.span = countSpan;
        converted = false;
    }
    // An entry is indexed even when a number failed, with item and count 0 and `converted` false.
    // Its index among the facts is listed under its combination. countSpan is set only where a
    // comma gave the count a place, and staySpan only where ",stay" stands unbroken on the line.
    if (index) {
        Fact fact;
        fact.place = place;
        fact.kind = FactKind::Entry;
        fact.value = idSpan;
        fact.item = converted ? id : 0;
        fact.combination = combination;
        fact.entry = kind;
        fact.position = position;
        fact.converted = converted;
        fact.count = converted ? count : 0;
        fact.stay = text.stay;
        if (comma != std::string::npos)
            fact.countSpan = SpanIn(lineText, writtenCount, {});
        if (text.stay)
            if (const size_t stay = lineText.find(",stay"); stay != std::string_view::npos)
                fact.staySpan = {stay, 5};
        IndexedCombination &into = index->combinations[size_t(combination)];
        (kind == EntryKind::Product ? into.products : into.requirements)
            .push_back(index->facts.size());
        index->facts.push_back(fact);
    }
    // Combination 0 is never shown.
    if (!converted || combination == 0)
        return;
    // The id and count are checked for bent writing only for converted entries of a real
    // combination. The default count "1" is not checked.
    NoteNumber(place, NumberField::EntryId, kind, writtenId, id, idSpan);
    if (comma != std::string::npos)
        NoteNumber(place, NumberField::EntryCount, kind, writtenCount, count, countSpan);
    // Nor is an empty position.
    if (id == 0)
        return;
    // The item files are read before the combinations, so `named` reflects every item file. An id
    // above MaxItemId, or one that no name line defined, is noted.
    if (id > MaxItemId || !rows[size_t(id)].named) {
        Problem &problem = Note(ProblemKind::EntryItemUndefined, place, {}, id);
        problem.entry = kind;
        problem.span = idSpan;
    }
    // Finish lists the icon of an item shown in a combination even when the item was never named.
    if (id <= MaxItemId)
        rows[size_t(id)].shownInCombination = true;
}

void DefinitionCheck::Extra(EntryKind kind)
{
    (kind == EntryKind::Product ? hasProducts : hasRequirements) = true;
    // An extra entry before any combination counts only as a line before the first combination.
    if (combination == 0) {
        NoteBeforeFirstCombination();
        return;
    }
    Note(ProblemKind::EntryPastNinth, place).entry = kind;
}

void DefinitionCheck::FileError(const std::string &file, const InputOutputError &error)
{
    // A failed file's line statistics are discarded.
    fileText = {};
    ProblemKind kind = ProblemKind::FileUnreadable;
    size_t line = 0;
    std::string detail;
    int64_t number = 0;
    switch (error.failure()) {
    case ReadFailure::System:
        detail = error.what();
        break;
    // A folder that cannot be listed is thus noted once, not once for each file pattern.
    case ReadFailure::FolderUnread:
        // Each pattern lists the folder.
        for (const Problem &noted : result.problems)
            if (noted.kind == ProblemKind::FolderUnread && result.files[noted.place.file] == file)
                return;
        kind = ProblemKind::FolderUnread;
        break;
    case ReadFailure::BrokenLink:
        kind = ProblemKind::BrokenLink;
        // The detail is where the link points, or "" when the link cannot be read.
        detail = LinkTarget(file);
        break;
    case ReadFailure::NotRegular:
        kind = ProblemKind::NotRegularFile;
        break;
    case ReadFailure::FileTooLarge:
        kind = ProblemKind::FileTooLarge;
        number = int64_t(MaxDefinitionFileSize);
        break;
    case ReadFailure::LineTooLong:
        kind = ProblemKind::LineTooLong;
        line = error.line();
        number = int64_t(MaxLineLength);
        break;
    }
    Problem &problem = Note(kind, PlaceOf(file, line), std::move(detail), number);
    problem.errorNumber = error.errorNumber();
    problem.fileType = error.fileType();
    // The file as a whole: no row of the views.
    problem.item = 0;
    problem.combination = 0;
}

void DefinitionCheck::FileEnd(const std::string &file, const FileShape &shape)
{
    // The statistics are taken and reset. A file with a taken line, or with no bytes at all, is
    // not reported.
    const FileText text = std::exchange(fileText, FileText{});
    if (text.taken || text.bytes == 0)
        return;
    NothingReadCause cause = NothingReadCause::Unknown;
    // One NUL for every four bytes or more, or a UTF-16 mark, points to UTF-16: 25 NULs in 100
    // bytes give 100 >= 100.
    if (text.utf16Mark || text.nuls * 4 >= text.bytes)
        cause = NothingReadCause::Utf16;
    // Ended by lone CRs: no line end at all, or far fewer than lone CRs;
    // random bytes hold about as many of either.
    else if (shape.loneCrs > 0 && (shape.lines <= 1 || shape.loneCrs >= 2 * shape.lines))
        cause = NothingReadCause::LoneCrs;
    else if (!text.text)
        return; // blank lines and comments: nothing was meant to be read
    Problem &problem = Note(ProblemKind::FileNothingRead, PlaceOf(file, 0), {}, int64_t(cause));
    problem.item = 0;
    problem.combination = 0;
}

CheckResult DefinitionCheck::Finish()
{
    // The last combination has no "combi=start" after it, so it is ended here. Icons are listed
    // for rows that are named or shown in a combination. The icon strings are moved out, and so is
    // the result.
    EndCombination();
    for (int32_t id = 1; id <= MaxItemId; ++id) {
        Row &row = rows[size_t(id)];
        if ((row.named || row.shownInCombination) && !row.icon.empty())
            result.icons.push_back({id, std::move(row.icon), row.iconPlace, row.iconSpan});
    }
    return std::move(result);
}

// Runs the check alone, without the readers, in the order ReadAndCheckDefinitionFiles keeps: item
// files, StartCombinations, combination files, then Finish.
CheckResult CheckDefinitions()
{
    DefinitionCheck check;
    const FileErrorHandler onError = [&](const std::string &path, const InputOutputError &error) {
        check.FileError(path, error);
    };
    const FileEndHandler onEnd = [&](const std::string &path, const FileShape &shape) {
        check.FileEnd(path, shape);
    };
    ForEachNumberedLine(
        "sys\\items*.inf",
        [&](const std::string &path, size_t number, std::string_view line) {
            check.ItemLine(path, number, line);
        },
        onError, onEnd);
    check.StartCombinations();
    // StartCombinations has to come before the first combination line, so that problems carry
    // combination rows and `combination` starts from 0.
    ForEachNumberedLine(
        "sys\\combinations*.inf",
        [&](const std::string &path, size_t number, std::string_view line) {
            check.CombinationLine(path, number, line);
        },
        onError, onEnd);
    return check.Finish();
}
