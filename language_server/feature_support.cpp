/*
 * Shared helpers for the editor features. They convert positions and ranges to protocol JSON,
 * either as nlohmann values or streamed through JsonText. They find facts by binary search over
 * the analysis index's fact list, which must be sorted by file and then by line. They also resolve
 * the fact under a cursor and map check-file numbers back to mod files. FactAt builds on FactsOn
 * and Within, and WriteLocation and LocationOf both go through FileOfCheckFile, so a check file
 * with no mod file gives no location.
 */
#include "feature_support.h"

#include <algorithm>

#include "windows_text.h"

using json = nlohmann::json;

json PositionJson(TextPosition position)
{
    return {{"line", position.line}, {"character", position.character}};
}

json RangeJson(const TextRange &range)
{
    return {{"start", PositionJson(range.start)}, {"end", PositionJson(range.end)}};
}

void WritePosition(JsonText &out, TextPosition position)
{
    out.BeginObject()
        .Key("line")
        .Number(position.line)
        .Key("character")
        .Number(position.character)
        .EndObject();
}

void WriteRange(JsonText &out, const TextRange &range)
{
    out.BeginObject().Key("start");
    WritePosition(out, range.start);
    out.Key("end");
    WritePosition(out, range.end);
    out.EndObject();
}

std::string Join(const std::string &folder, const std::string &path)
{
    // An absolute path is returned unchanged. Otherwise a slash is added only when the folder
    // lacks one: Join("/mods/a", "x.bmp") and Join("/mods/a/", "x.bmp") both give "/mods/a/x.bmp".
    // The folder must be non-empty, since its last character is read.
    if (path.starts_with("/"))
        return path;
    return folder.back() == '/' ? folder + path : folder + "/" + path;
}

// Markdown that shows `text` as it is: every ASCII punctuation character
// that could mark something up escaped.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    // A backslash goes before each listed character, so "a_b.c" becomes "a\_b\.c". Letters,
    // digits, spaces and non-ASCII bytes pass unchanged.
    for (const char c : text) {
        if (std::string_view("\\`*_{}[]()#+-.!|<>~").find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string Base64(std::string_view bytes)
{
    static constexpr char Digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    // Four output characters for each started group of three bytes, padding included: 5 bytes
    // reserve (7 / 3) * 4 = 8.
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    // Each group of three bytes becomes a 24-bit number, read six bits at a time. Missing trailing
    // bytes count as zero and their places become '='. For example, the one byte 0x4D gives the
    // group 0x4D0000, then digits 19 and 16 and two pads: "TQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned char keeps bytes above 0x7F from sign-extending into the upper bits
        // of the group.
        uint32_t group = uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            group |= uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            group |= uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        encoded += Digits[(group >> 18) & 63];
        encoded += Digits[(group >> 12) & 63];
        encoded += i + 1 < bytes.size() ? Digits[(group >> 6) & 63] : '=';
        encoded += i + 2 < bytes.size() ? Digits[group & 63] : '=';
    }
    return encoded;
}

// The facts of one line of a file, in the order read.
std::pair<const Fact *, const Fact *> FactsOn(const ModAnalysis &analysis, size_t checkFile,
                                              size_t line)
{
    const std::vector<Fact> &facts = analysis.index.facts;
    // The two comparators order facts by file and then by line against a (file, line) key, as
    // lower_bound and upper_bound need. The facts vector must already be sorted in that order.
    const auto before = [](const Fact &fact, std::pair<size_t, size_t> at) {
        return fact.place.file != at.first ? fact.place.file < at.first
                                           : fact.place.line < at.second;
    };
    const auto after = [](std::pair<size_t, size_t> at, const Fact &fact) {
        return at.first != fact.place.file ? at.first < fact.place.file
                                           : at.second < fact.place.line;
    };
    const auto first =
        std::lower_bound(facts.begin(), facts.end(), std::pair(checkFile, line), before);
    // The search starts at first because the run cannot begin earlier. first == last means the
    // line has no facts.
    const auto last = std::upper_bound(first, facts.end(), std::pair(checkFile, line), after);
    // The pointers point into the vector's storage and stay valid only while index.facts is left
    // unchanged.
    return {facts.data() + (first - facts.begin()), facts.data() + (last - facts.begin())};
}

// The facts of one file, in the order read.
std::pair<const Fact *, const Fact *> FactsOfFile(const ModAnalysis &analysis, size_t checkFile)
{
    const std::vector<Fact> &facts = analysis.index.facts;
    // The same search keyed by file alone gives every fact of the file, across all its lines.
    const auto first =
        std::lower_bound(facts.begin(), facts.end(), checkFile,
                         [](const Fact &fact, size_t file) { return fact.place.file < file; });
    const auto last =
        std::upper_bound(first, facts.end(), checkFile,
                         [](size_t file, const Fact &fact) { return file < fact.place.file; });
    return {facts.data() + (first - facts.begin()), facts.data() + (last - facts.begin())};
}

bool Within(Span span, size_t column)
{
    // A zero-length span never matches, and the end is inclusive: start 4 with length 3 covers
    // columns 4 through 7.
    return span.length > 0 && column >= span.start && column <= span.start + span.length;
}

Found FactAt(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
             const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    const ReaderPlace place = ReaderPlaceOf(file, position, context.encoding);
    const size_t checkFile = analysis.CheckFileOf(analysis.FileNumber(file));
    if (place.line == 0 || checkFile == SIZE_MAX)
        return {};
    const auto [first, last] = FactsOn(analysis, checkFile, place.line);
    if (first == last)
        return {};
    // One fact a line, but for a line both a requirement and a product
    // ("req=gen=5"): the one whose id is under the position, else the first.
    const Fact *chosen = first;
    // The last fact whose value span holds the column wins. When none does, the first fact of the
    // line stays chosen.
    for (const Fact *fact = first; fact != last; ++fact)
        if (Within(fact->value, place.column))
            chosen = fact;
    // onStay is set only for an Entry fact whose stay span holds the column.
    return {chosen, chosen->kind == FactKind::Entry && Within(chosen->staySpan, place.column),
            place.column};
}

// The item a fact names, or -1.
int32_t ItemOf(const Fact &fact)
{
    switch (fact.kind) {
    case FactKind::ItemId:
    case FactKind::ItemName:
    case FactKind::ItemIcon:
    case FactKind::ItemInfo:
    case FactKind::ItemEditor:
        return fact.item;
    case FactKind::Entry:
        // An entry names an item only once converted; until then it gives -1, as combination facts
        // do.
        return fact.converted ? fact.item : -1;
    case FactKind::CombinationStart:
    case FactKind::CombinationId:
        break;
    }
    // Also reached for any value outside the listed kinds.
    return -1;
}

const ModFile *FileOfCheckFile(const ModAnalysis &analysis, size_t checkFile)
{
    // Both a number past the table and a SIZE_MAX slot mean the check file has no mod file.
    if (checkFile >= analysis.fileOfCheckFile.size() ||
        analysis.fileOfCheckFile[checkFile] == SIZE_MAX)
        return nullptr;
    return &analysis.files[analysis.fileOfCheckFile[checkFile]];
}

// Writes the location of a place; false, writing nothing, when its file is
// none of the mod's.
bool WriteLocation(JsonText &out, const ModAnalysis &analysis, LinePlace place, Span span,
                   const FeatureContext &context)
{
    // The file is checked before anything is written, so a false return leaves `out` untouched and
    // the caller can skip the location.
    const ModFile *file = FileOfCheckFile(analysis, place.file);
    if (!file)
        return false;
    out.BeginObject().Key("uri").String(file->uri).Key("range");
    WriteRange(out, RangeOf(*file, place.line, span, context.encoding));
    out.EndObject();
    return true;
}

json LocationOf(const ModAnalysis &analysis, LinePlace place, Span span,
                const FeatureContext &context)
{
    const ModFile *file = FileOfCheckFile(analysis, place.file);
    // Gives JSON null rather than an object, so a caller can test it with is_null().
    if (!file)
        return nullptr;
    return {{"uri", file->uri},
            {"range", RangeJson(RangeOf(*file, place.line, span, context.encoding))}};
}

// The "id=" line that defines an item's row, as the views name its place.
const Fact *DefiningFact(const ModAnalysis &analysis, int32_t item)
{
    // Ids outside 1..MaxItemId are rejected before they are used to index items.
    if (item < 1 || item > MaxItemId || !analysis.index.items[size_t(item)].Defined())
        return nullptr;
    const LinePlace place = analysis.index.items[size_t(item)].place;
    if (place.line == 0)
        return nullptr;
    // A line can carry several facts; only its ItemId fact is the definition.
    const auto [first, last] = FactsOn(analysis, place.file, place.line);
    for (const Fact *fact = first; fact != last; ++fact)
        if (fact->kind == FactKind::ItemId)
            return fact;
    return nullptr;
}

std::string ItemName(const ModAnalysis &analysis, int32_t item)
{
    if (item < 1 || item > MaxItemId)
        return {};
    // Names are stored in Windows-1251 and converted to UTF-8 for the editor.
    return Windows1251ToUtf8(analysis.index.items[size_t(item)].name);
}

// A stable name for each kind of problem, as the diagnostic's code.
const char *CodeOf(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::FileUnreadable:
        return "file-unreadable";
    case ProblemKind::ItemIdNotNumber:
        return "item-id-not-number";
    case ProblemKind::ItemIdOutOfRange:
        return "item-id-out-of-range";
    case ProblemKind::BeforeFirstItemId:
        return "before-first-id";
    case ProblemKind::ItemDefinedAgain:
        return "item-defined-again";
    case ProblemKind::BeforeFirstCombination:
        return "before-first-combination";
    case ProblemKind::CombinationOverCapacity:
        return "combination-over-capacity";
    case ProblemKind::EntryPastNinth:
        return "entry-past-ninth";
    case ProblemKind::EntryIdNotNumber:
        return "entry-id-not-number";
    case ProblemKind::EntryCountNotNumber:
        return "entry-count-not-number";
    case ProblemKind::EntryItemUndefined:
        return "entry-item-undefined";
    case ProblemKind::NoProducts:
        return "no-products";
    case ProblemKind::NoRequirements:
        return "no-requirements";
    case ProblemKind::NumberBent:
        return "number-bent";
    case ProblemKind::CountZero:
        return "count-zero";
    case ProblemKind::IconMissing:
        return "icon-missing";
    case ProblemKind::IconUnloadable:
        return "icon-unloadable";
    case ProblemKind::FolderUnread:
        return "folder-unread";
    case ProblemKind::NotRegularFile:
        return "not-regular-file";
    case ProblemKind::BrokenLink:
        return "broken-link";
    case ProblemKind::FileTooLarge:
        return "file-too-large";
    case ProblemKind::LineTooLong:
        return "line-too-long";
    case ProblemKind::FileNothingRead:
        return "file-nothing-read";
    case ProblemKind::KeyInOtherCase:
        return "key-in-other-case";
    case ProblemKind::KeyWithSpaces:
        return "key-with-spaces";
    case ProblemKind::KeyAfterByteOrderMark:
        return "key-after-byte-order-mark";
    case ProblemKind::KeyMisspelled:
        return "key-misspelled";
    case ProblemKind::IconNotRegular:
        return "icon-not-regular";
    }
    // Reached only for a value outside the listed kinds; it gives a generic code.
    return "problem";
}
