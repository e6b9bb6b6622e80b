/*
 * Builds the JSON answers for completion, quick fixes, rename and semantic tokens from a mod's
 * analysis: its item index, its facts (values the readers took from each line, with their spans)
 * and the check's problems. Protocol positions become byte offsets or readers' places through
 * DocumentText and the feature-support helpers. Spans found in the readers' Windows-1251 lines go
 * back to editor ranges through RangeOf, in the client's position encoding. Each function writes
 * its answer with JsonText and returns the text; Rename reports a refusal through its out
 * parameter and then returns an empty string.
 */
#include "editing_features.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <tuple>

#include "feature_support.h"
#include "texts.h"
#include "windows_names.h"
#include "windows_text.h"

namespace {

// True only for a non-empty run of ASCII digits; a sign or a space makes it false.
bool Digits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only spaces are trimmed; tabs stay part of the text.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Case folded as Windows folds names, for matching what a modder types.
NameKey Folded(std::string_view utf8)
{
    // Typed text that is valid UTF-8 is read as such, and anything else as Windows-1251, so bytes
    // that are not UTF-8 still give a key.
    return KeyOf(DecodeUtf8(utf8).value_or(DecodeWindows1251(utf8)));
}

void WriteEdit(JsonText &out, const TextRange &range, std::string_view newText)
{
    // Writes one TextEdit object: a range and the text that replaces it.
    out.BeginObject().Key("range");
    WriteRange(out, range);
    out.Key("newText").String(newText).EndObject();
}

// A key as written in a file, and its description, which is left untranslated here and translated
// by UserText when offered.
struct Key {
    const char *key;
    const char *what;
};

// What the readers take, each key with a line a modder reads.
const Key ItemKeyTexts[] = {
    {"id=", QT_TRANSLATE_NOOP("LanguageServer",
                              "the item's id, 1 to 2000: the lines after it write its row")},
    {"name=", QT_TRANSLATE_NOOP("LanguageServer", "the item's name, shown in its row")},
    {"icon=", QT_TRANSLATE_NOOP("LanguageServer",
                                "the item's icon (bmp, ico, emf, wmf), a path in the mod")},
    {"info=", QT_TRANSLATE_NOOP("LanguageServer", "the item's description, shown after its name")},
    {"editor=",
     QT_TRANSLATE_NOOP("LanguageServer", "a value beginning with 0 shows the item's row in red")},
};
// The keys offered in a combination file; "combi=start" is offered whole, as its line is written.
const Key CombinationKeyTexts[] = {
    {"combi=start", QT_TRANSLATE_NOOP("LanguageServer", "begins a combination")},
    {"id=", QT_TRANSLATE_NOOP("LanguageServer", "the combination's id text, shown in its row")},
    {"req=", QT_TRANSLATE_NOOP("LanguageServer",
                               "what the combination needs: item id, count, and ,stay when it is "
                               "not used up")},
    {"gen=", QT_TRANSLATE_NOOP("LanguageServer", "what the combination makes: item id and count")},
};

} // namespace

namespace {

// The kinds of completion item the protocol numbers.
constexpr int ValueKind = 12;
// Keys are offered as properties, picture paths as files, and ids and items as values.
constexpr int PropertyKind = 10;
constexpr int FileKind = 17;
// Enough to choose from; the editor asks again as the modder types on.
constexpr size_t MostItems = 100;

// One completion item: the label shown, a detail and documentation beside it, the text its edit
// inserts, and the text the editor matches against what was typed (the label when empty).
struct Candidate {
    std::string label;
    std::string detail;
    std::string documentation;
    std::string insert;
    std::string filter;
    int kind = ValueKind;
};

std::string CompletionList(const std::vector<Candidate> &candidates, const TextRange &replace,
                           bool incomplete)
{
    JsonText out;
    out.BeginObject().Key("isIncomplete").Bool(incomplete).Key("items").BeginArray();
    char sort[24];
    for (size_t rank = 0; rank < candidates.size(); ++rank) {
        const Candidate &candidate = candidates[rank];
        // sortText is the rank padded to five digits, "00007" for rank 7, so the editor's string
        // ordering keeps the order given here rather than sorting by label.
        std::snprintf(sort, sizeof sort, "%05zu", rank);
        out.BeginObject().Key("label").String(candidate.label).Key("kind").Number(candidate.kind);
        if (!candidate.detail.empty())
            out.Key("detail").String(candidate.detail);
        if (!candidate.documentation.empty())
            out.Key("documentation").String(candidate.documentation);
        out.Key("sortText").String(sort);
        out.Key("filterText").String(candidate.filter.empty() ? candidate.label : candidate.filter);
        out.Key("textEdit");
        // Every item replaces the same range, the one computed for the cursor.
        WriteEdit(out, replace, candidate.insert);
        out.EndObject();
    }
    out.EndArray().EndObject();
    return out.Take();
}

std::string NoCompletion()
{
    return R"({"isIncomplete":false,"items":[]})";
}

// Items for an entry's id: names that begin with what was typed, then names
// that hold it (letter case ignored), each in id order; digits find ids.
std::vector<Candidate> ItemCandidates(const ModAnalysis &analysis, std::string_view typed,
                                      bool &more)
{
    // Groups 0 and 1 are ids that begin with or hold the typed digits (group 0 is every item when
    // nothing was typed); groups 2 and 3 are names that begin with or hold the folded text.
    // Sorting the pairs orders by group, then by id.
    std::vector<std::tuple<int, int32_t>> ranked; // (group, id)
    const bool digits = Digits(typed);
    const NameKey wanted = Folded(typed);
    for (int32_t id = 1; id <= MaxItemId; ++id) {
        const IndexedItem &item = analysis.index.items[size_t(id)];
        if (!item.Defined())
            continue;
        int group = -1;
        if (typed.empty()) {
            group = 0;
        } else if (digits) {
            const std::string number = std::to_string(id);
            group = number.starts_with(typed)                 ? 0
                    : number.find(typed) != std::string::npos ? 1
                                                              : -1;
        }
        // Digits that match no id still fall through to names, so "12" also finds a name holding
        // 12. Typing "1" puts 1, 10–19 and 100–199 in group 0 and 21 in group 1.
        if (group < 0 && !wanted.empty()) {
            const NameKey name = KeyOf(DecodeWindows1251(item.name));
            group = name.starts_with(wanted) ? 2 : name.find(wanted) != NameKey::npos ? 3 : -1;
        }
        if (group >= 0)
            ranked.emplace_back(group, id);
    }
    std::sort(ranked.begin(), ranked.end());
    // Only the first 100 matches are kept, and `more` reports the cut.
    more = ranked.size() > MostItems;
    if (more)
        ranked.resize(MostItems);
    std::vector<Candidate> candidates;
    for (const auto &[group, id] : ranked) {
        const IndexedItem &item = analysis.index.items[size_t(id)];
        const std::string name = Windows1251ToUtf8(item.name);
        // The filter text holds both name and id, so the editor keeps the item whether its name or
        // its number was typed; choosing it inserts the id.
        candidates.push_back({name, "id=" + std::to_string(id), Windows1251ToUtf8(item.info),
                              std::to_string(id), name + " " + std::to_string(id), ValueKind});
    }
    return candidates;
}

} // namespace

std::string Completion(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                       const FeatureContext &context)
{
    // No text, or a line outside the document, gives an empty list.
    if (!file.text || position.line < 0 || size_t(position.line) >= file.text->LineCount())
        return NoCompletion();
    const DocumentText &text = *file.text;
    const std::string_view line = text.Line(size_t(position.line));
    // cursor is a byte offset within the line; OffsetOf caps a column past the line at its end, so
    // `before` never runs past the line.
    const size_t lineStart = text.OffsetOf({position.line, 0}, context.encoding);
    const size_t cursor = text.OffsetOf(position, context.encoding) - lineStart;
    const std::string_view before = line.substr(0, cursor);
    // Turns byte offsets within the line back into protocol positions for an edit's range.
    const auto range = [&](size_t from, size_t to) {
        return TextRange{text.PositionOf(lineStart + from, context.encoding),
                         text.PositionOf(lineStart + to, context.encoding)};
    };

    // A key being written: the keys this kind of file reads.
    if (before.find('=') == std::string_view::npos) {
        // An item file gets the item keys, any other file the combination keys.
        std::vector<Candidate> keys;
        for (const Key &key : file.items ? std::span<const Key>(ItemKeyTexts)
                                         : std::span<const Key>(CombinationKeyTexts))
            keys.push_back(
                {key.key, UserText("LanguageServer", key.what), {}, key.key, {}, PropertyKind});
        // The edit runs from the line's start to the cursor or to just past an '=' after it,
        // whichever is further, so a key already written is replaced whole: in "na|me=Stone" the
        // range covers "name=". With no '=' it reaches the line's end.
        size_t keyEnd = line.find('=');
        keyEnd = keyEnd == std::string_view::npos ? line.size() : keyEnd + 1;
        return CompletionList(keys, range(0, std::max(cursor, keyEnd)), false);
    }

    const ModAnalysis &analysis = mod.analysis;
    // The value after a key, up to the next comma: what completion replaces.
    const auto valueAfter = [&](size_t keyLength, size_t &from, size_t &to) {
        // The value starts after the key and any spaces before the cursor, and ends at the next
        // comma or the line's end less trailing spaces, never before the cursor. For "req= 5 ,2"
        // with the cursor after 5: from is 5 and to is 6, so the range covers "5".
        from = keyLength;
        while (from < cursor && line[from] == ' ')
            ++from;
        to = line.find(',', from);
        if (to == std::string_view::npos)
            to = line.size();
        while (to > std::max(from, cursor) && line[to - 1] == ' ')
            --to;
    };
    // In a combination file a req= or gen= value takes an item id first; the text typed between
    // the value's start and the cursor, trimmed, picks the items.
    if (!file.items && (before.starts_with("req=") || before.starts_with("gen="))) {
        // After the count's comma there is nothing to choose.
        if (before.find(',') != std::string_view::npos)
            return NoCompletion();
        size_t from = 0, to = 0;
        valueAfter(4, from, to);
        bool more = false;
        const std::vector<Candidate> items =
            ItemCandidates(analysis, Trimmed(line.substr(from, cursor - from)), more);
        // This list is always marked incomplete, even when nothing was cut.
        return CompletionList(items, range(from, to), true);
    }
    if (file.items && before.starts_with("id=")) {
        size_t from = 0, to = 0;
        valueAfter(3, from, to);
        int32_t highest = 0, lowest = 0;
        // Walking down from MaxItemId, highest ends as the largest defined id and lowest as the
        // smallest undefined one. With 1, 2 and 4 defined it offers 5 and then 3; with only 1 and
        // 2 it offers 3 once, as the id after the highest; with none defined it offers 1.
        for (int32_t id = MaxItemId; id >= 1; --id)
            if (analysis.index.items[size_t(id)].Defined()) {
                highest = std::max(highest, id);
            } else {
                lowest = id;
            }
        std::vector<Candidate> ids;
        if (highest < MaxItemId)
            ids.push_back({std::to_string(highest + 1),
                           UserText("LanguageServer", "the id after the highest defined"),
                           {},
                           std::to_string(highest + 1),
                           {},
                           ValueKind});
        // A free id equal to the one after the highest is not offered twice; lowest stays 0 only
        // when every id is taken.
        if (lowest != 0 && lowest != highest + 1)
            ids.push_back({std::to_string(lowest),
                           UserText("LanguageServer", "the lowest free id"),
                           {},
                           std::to_string(lowest),
                           {},
                           ValueKind});
        return CompletionList(ids, range(from, to), false);
    }
    if (file.items && before.starts_with("icon=")) {
        std::vector<Candidate> pictures;
        // Every picture file of the mod is offered, and the edit replaces all after the five bytes
        // of "icon=" up to the line's end.
        for (const std::string &path : mod.PictureFiles())
            pictures.push_back({path, {}, {}, path, {}, FileKind});
        return CompletionList(pictures, range(5, line.size()), false);
    }
    return NoCompletion();
}

std::string CodeActions(const Workspace::Mod &mod, const ModFile &file, TextPosition start,
                        TextPosition end, const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    JsonText out;
    out.BeginArray();
    // For a file the check has no number for, checkFile is SIZE_MAX and no problem gets an action.
    const size_t checkFile = analysis.CheckFileOf(analysis.FileNumber(file));
    const ReaderPlace first = ReaderPlaceOf(file, start, context.encoding);
    ReaderPlace last = ReaderPlaceOf(file, end, context.encoding);
    // An end whose readers' line is 0 is widened to the file's last line.
    if (last.line == 0)
        last.line = file.lines.size();
    for (const Problem &problem : analysis.check.problems) {
        // Only problems in this file, on readers' lines from the start's (at least 1) to the
        // end's, and with a span to replace, get an action.
        if (checkFile == SIZE_MAX || problem.place.file != checkFile ||
            problem.place.line < std::max<size_t>(first.line, 1) ||
            problem.place.line > last.line || problem.span.length == 0)
            continue;
        // Only what is certain: what the readers read, written so.
        std::string title;
        std::string newText;
        switch (problem.kind) {
        case ProblemKind::NumberBent:
            // A number read otherwise than written, written as it is read;
            // unless the written text reaches over a comma (a ",stay"
            // between its digits), which the fix would take away.
            if (problem.detail.find(',') != std::string::npos)
                continue;
            newText = std::to_string(problem.number);
            break;
        case ProblemKind::KeyInOtherCase:
        case ProblemKind::KeyWithSpaces:
            // A reader's key in another case or with spaces: it is no other
            // key, so the key it was meant to be is certain. (One misspelled
            // is a guess, and gets no fix.)
            newText = problem.meant;
            break;
        case ProblemKind::KeyAfterByteOrderMark: {
            // Where the mark alone is amiss, only it goes; else the key is
            // written as meant, without it.
            const ModFile::LineStart &line = file.lines[problem.place.line - 1];
            // The written text comes from the Windows-1251 bytes, at the readers' line's origin
            // plus the span's start; readers' lines count from 1.
            const std::string_view written =
                std::string_view(file.text->Windows1251())
                    .substr(line.origin + problem.span.start, problem.span.length);
            // A span that holds only the mark becomes an empty edit, and the empty text then
            // chooses the removal title below.
            newText = written == "\xEF\xBB\xBF" ? "" : problem.meant;
            break;
        }
        default:
            continue;
        }
        // The title shows the written text, converted from Windows-1251 for the editor, and the
        // text that replaces it.
        title = newText.empty()
                    ? UserText("LanguageServer", "Take away the byte-order mark")
                    : FormatText(UserText("LanguageServer", "Write %1 as the readers read it: %2"),
                                 {Windows1251ToUtf8(problem.detail), newText});
        const TextRange range = RangeOf(file, problem.place.line, problem.span, context.encoding);
        out.BeginObject();
        out.Key("title").String(title);
        // Each action is a preferred quick fix that carries the diagnostic it answers, so the
        // editor can tie it to the problem it shows, and a workspace edit on this file alone.
        out.Key("kind").String("quickfix").Key("isPreferred").Bool(true);
        out.Key("diagnostics").BeginArray().BeginObject().Key("range");
        WriteRange(out, range);
        // Severity 1 marks an error and 2 a warning, as the protocol numbers them.
        out.Key("severity").Number(IsError(problem.kind) ? 1 : 2).Key("source").String("kettrow");
        out.Key("code").String(CodeOf(problem.kind));
        out.Key("message").String(ProblemMessage(problem, analysis.check, ""));
        out.EndObject().EndArray();
        out.Key("edit").BeginObject().Key("changes").BeginObject().Key(file.uri).BeginArray();
        WriteEdit(out, range, newText);
        out.EndArray().EndObject().EndObject();
        out.EndObject();
    }
    out.EndArray();
    return out.Take();
}

namespace {

// The item whose id is under a position, for a rename: an item file's
// "id=" value or an entry's id.
const Fact *RenamedFact(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                        const FeatureContext &context)
{
    const Found found = FactAt(mod, file, position, context);
    // The cursor must be on the value of a fact, not on a ",stay"; a fact found on the line with
    // the cursor elsewhere gives nothing.
    if (!found.fact || found.onStay || !Within(found.fact->value, found.column))
        return nullptr;
    const Fact &fact = *found.fact;
    // An id= line of an item file, or an entry whose id the readers took as a number, names an
    // item; the id must lie from 1 to MaxItemId.
    const bool id =
        fact.kind == FactKind::ItemId || (fact.kind == FactKind::Entry && fact.converted);
    if (!id || fact.item < 1 || fact.item > MaxItemId)
        return nullptr;
    return &fact;
}

} // namespace

std::string PrepareRename(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                          const FeatureContext &context)
{
    const Fact *fact = RenamedFact(mod, file, position, context);
    // The JSON null answers that nothing here can be renamed.
    if (!fact)
        return "null";
    JsonText out;
    out.BeginObject().Key("range");
    WriteRange(out, RangeOf(file, fact->place.line, fact->value, context.encoding));
    // The placeholder is the current id, which the modder edits into the new one.
    out.Key("placeholder").String(std::to_string(fact->item)).EndObject();
    return out.Take();
}

std::string Rename(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                   const std::string &newName, const FeatureContext &context, std::string &refusal)
{
    const Fact *renamed = RenamedFact(mod, file, position, context);
    if (!renamed) {
        refusal = UserText("LanguageServer", "There is no item id here to rename.");
        return {};
    }
    const int32_t from = renamed->item;
    const ModAnalysis &analysis = mod.analysis;
    // A plain number, as the readers read it unchanged: 1 to 2000, no sign,
    // no leading zero, no space.
    if (!Digits(newName) || newName.front() == '0' || newName.size() > 4) {
        refusal = FormatText(UserText("LanguageServer", "'%1' is not a plain number."), {newName});
        return {};
    }
    // The checks above allow at most four digits, so stoi cannot overflow, and "0" fails the
    // leading-zero test, so the id is at least 1.
    const int32_t to = std::stoi(newName);
    if (to > MaxItemId) {
        refusal = FormatText(UserText("LanguageServer", "Item ids go from 1 to %1."),
                             {std::to_string(MaxItemId)});
        return {};
    }
    // Renaming to the same id passes and rewrites each place with what it already holds; any other
    // id already defined is refused.
    if (to != from && analysis.index.items[size_t(to)].Defined()) {
        refusal = FormatText(UserText("LanguageServer", "id=%1 is taken by %2."),
                             {newName, ItemName(analysis, to)});
        return {};
    }
    // Every line that names the item: the "id=" lines that choose its row,
    // and each entry, in files by their order.
    std::map<size_t, std::vector<TextRange>> edits;
    // Facts are walked in index order and grouped by file number in a map, so files come out in
    // number order and each file's ranges in fact order.
    for (const Fact &fact : analysis.index.facts) {
        const bool names = (fact.kind == FactKind::ItemId && fact.item == from) ||
                           (fact.kind == FactKind::Entry && fact.converted && fact.item == from);
        if (!names)
            continue;
        // Facts in a check file with no ModFile are skipped.
        const ModFile *in = FileOfCheckFile(analysis, fact.place.file);
        if (!in)
            continue;
        const ModFile::LineStart &line = in->lines[fact.place.line - 1];
        const std::string_view written =
            std::string_view(in->text->Windows1251())
                .substr(line.origin + fact.value.start, fact.value.length);
        // A written id that runs into the count or a ",stay" cannot be
        // changed alone.
        if (fact.value.length == 0 || written.find(',') != std::string_view::npos) {
            // One place that cannot change refuses the whole rename, so no partial edit is sent;
            // an empty span refuses it too.
            refusal = FormatText(
                UserText("LanguageServer", "%1:%2 names the item in a way a rename cannot change."),
                {ReadablePath(in->path), std::to_string(fact.place.line)});
            return {};
        }
        edits[analysis.FileNumber(*in)].push_back(
            RangeOf(*in, fact.place.line, fact.value, context.encoding));
    }
    JsonText out;
    out.BeginObject().Key("changes").BeginObject();
    for (const auto &[number, ranges] : edits) {
        // Each file's edits are keyed by its URI, as the protocol's changes map asks.
        out.Key(analysis.files[number].uri).BeginArray();
        for (const TextRange &range : ranges)
            WriteEdit(out, range, newName);
        out.EndArray();
    }
    out.EndObject().EndObject();
    return out.Take();
}

// The legend: TokenType's values index these names, so Property is "property" and Modifier is
// "modifier". Modifier bit 1 is "declaration", which is set on an item's id= value.
const char *const SemanticTokenTypes[5] = {"property", "number", "string", "keyword", "modifier"};
const char *const SemanticTokenModifiers[1] = {"declaration"};

namespace {

// The order must match SemanticTokenTypes, since the number written for a token is its index in
// that legend.
enum TokenType { Property, NumberToken, StringToken, Keyword, Modifier };

struct Token {
    size_t line = 0; // the readers' line
    Span span;
    int type = Property;
    int modifiers = 0;
};

} // namespace

std::string SemanticTokens(const Workspace::Mod &mod, const ModFile &file,
                           const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    std::vector<Token> tokens;
    const size_t checkFile = analysis.CheckFileOf(analysis.FileNumber(file));
    if (checkFile != SIZE_MAX) {
        const auto [first, last] = FactsOfFile(analysis, checkFile);
        // Readers' lines count from 1, so a keyLine of 0 lets the first fact's key through.
        size_t keyLine = 0;
        for (const Fact *fact = first; fact != last; ++fact) {
            const size_t line = fact->place.line;
            const auto add = [&](Span span, int type, int modifiers = 0) {
                // Empty spans are dropped, so a missing count or ",stay" adds nothing.
                if (span.length > 0)
                    tokens.push_back({line, span, type, modifiers});
            };
            // The key, once a line (a "req=gen=5" line holds two entries).
            const size_t keyLength = fact->kind == FactKind::CombinationStart ? 11
                                     : fact->kind == FactKind::Entry          ? 4
                                                                              : fact->value.start;
            // The key spans from column 0: the 11 bytes of "combi=start" on its line, the 4 of
            // "req=" or "gen=" for an entry, and up to the value's start for the other facts.
            if (keyLine != line)
                add({0, keyLength}, fact->kind == FactKind::CombinationStart ? Keyword : Property);
            keyLine = line;
            switch (fact->kind) {
            case FactKind::ItemId:
                add(fact->value, NumberToken, 1);
                break;
            case FactKind::ItemEditor:
                add(fact->value, NumberToken);
                break;
            case FactKind::ItemName:
            case FactKind::ItemIcon:
            case FactKind::ItemInfo:
            case FactKind::CombinationId:
                add(fact->value, StringToken);
                break;
            case FactKind::Entry:
                // Text the readers find no number in is no number.
                if (fact->converted) {
                    add(fact->value, NumberToken);
                    add(fact->countSpan, NumberToken);
                }
                // A ",stay" is marked whether or not the id was taken as a number.
                add(fact->staySpan, Modifier);
                break;
            case FactKind::CombinationStart:
                break;
            }
        }
    }
    // A stable sort by readers' line and start keeps fact order among tokens that start together,
    // so the first of them is kept when the overlap check drops the rest.
    std::stable_sort(tokens.begin(), tokens.end(), [](const Token &a, const Token &b) {
        return a.line != b.line ? a.line < b.line : a.span.start < b.span.start;
    });
    JsonText out;
    out.BeginObject().Key("data").BeginArray();
    TextPosition previous{0, 0};
    size_t previousEnd = 0;
    size_t previousLine = 0;
    for (const Token &token : tokens) {
        // Tokens may not overlap, nor run over a line an editor breaks.
        if (token.line == previousLine && token.span.start < previousEnd)
            continue;
        // Converts to the editor's range; a span that crosses a line the editor breaks, or that
        // maps to nothing, is skipped.
        const TextRange range = RangeOf(file, token.line, token.span, context.encoding);
        if (range.start.line != range.end.line || range.end.character <= range.start.character)
            continue;
        const int64_t deltaLine = range.start.line - previous.line;
        out.Number(deltaLine)
            .Number(deltaLine == 0 ? range.start.character - previous.character
                                   : range.start.character)
            .Number(range.end.character - range.start.character)
            .Number(token.type)
            .Number(token.modifiers);
        previous = range.start;
        previousLine = token.line;
        // Overlap is judged on readers' spans, against the end of the last token written on its
        // readers' line.
        previousEnd = token.span.start + token.span.length;
    }
    out.EndArray().EndObject();
    return out.Take();
}
