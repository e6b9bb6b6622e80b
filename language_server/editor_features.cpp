/*
 * Answers the language server's read-only requests about a mod: diagnostics, hover, go to
 * definition, references, inlay hints, document symbols and workspace symbols. Most requests first
 * resolve a cursor position to a fact of the mod's analysis index through FactAt. Others walk the
 * index's facts for one check file and stop at the first fact of another file or past the wanted
 * line, so they rely on a file's facts sitting together in line order. Hover texts come from
 * ItemHover and CombinationHover, which escape for Markdown only when the client asked for it.
 * Answers are written as JSON text, either through JsonText or through nlohmann::json dumped to a
 * string.
 */
#include "editor_features.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "feature_support.h"
#include "file_uri.h"
#include "json_text.h"
#include "texts.h"
#include "windows_names.h"
#include "windows_text.h"

using json = nlohmann::json;

namespace {

std::string PlaceText(const ModAnalysis &analysis, LinePlace place)
{
    return ReadablePath(analysis.check.files[place.file]) + ":" + std::to_string(place.line);
}

// Returns no picture when the item has no icon, the mod has no icon check, the context has no
// picture source, or the icon is missing or has an error. Results are stored in mod.pngs, keyed by
// the icon's file, even though the mod is passed as const.
std::string IconPng(const Workspace::Mod &mod, const IndexedItem &item,
                    const FeatureContext &context)
{
    if (item.icon.empty() || !mod.icons || !context.pictures)
        return {};
    const IconCheck::Outcome &outcome = mod.icons->Check(item.icon);
    if (!outcome.found || !outcome.error.empty())
        return {};
    // Decoded once a file, until the disk changes.
    const auto known = mod.pngs.find(outcome.file);
    if (known != mod.pngs.end())
        return known->second;
    std::string png;
    // A PictureError is swallowed and the empty string is stored for that file. Later hovers then
    // skip the image without trying to decode it again.
    try {
        png = context.pictures->Png(Join(mod.root, outcome.file), PictureKindOf(item.icon), 64);
    } catch (const PictureError &) {
    }
    // emplace hands back an iterator to the new entry, and the stored bytes are returned from it,
    // so this call and later calls give the same result.
    return mod.pngs.emplace(outcome.file, std::move(png)).first->second;
}

std::string ItemHover(const Workspace::Mod &mod, int32_t id, const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    // The id is checked against 1..MaxItemId before it indexes items. An id out of range, or a
    // slot with no definition, gives a one-line answer instead.
    if (id < 1 || id > MaxItemId || !analysis.index.items[size_t(id)].Defined())
        return FormatText(UserText("LanguageServer", "No item with id=%1"), {std::to_string(id)});
    const IndexedItem &item = analysis.index.items[size_t(id)];
    const bool markdown = context.markdown;
    // Escapes only for Markdown; plain-text clients get the characters as written.
    const auto text = [&](std::string_view plain) {
        return markdown ? Escaped(plain) : std::string(plain);
    };
    std::string hover =
        (markdown ? "**" + text(ItemName(analysis, id)) + "**" : ItemName(analysis, id)) +
        " (id=" + std::to_string(id) + ")";
    if (markdown)
        if (const std::string png = IconPng(mod, item, context); !png.empty())
            hover += "\n\n![" + text(ItemName(analysis, id)) + "](data:image/png;base64," +
                     Base64(png) + ")";
    if (!item.info.empty())
        hover += "\n\n" + text(Windows1251ToUtf8(item.info));
    std::string facts;
    if (item.place.line != 0)
        facts = FormatText(UserText("LanguageServer", "Defined at %1"),
                           {PlaceText(analysis, item.place)});
    const std::vector<CombinationUse> &made = analysis.Uses().producers(id);
    const std::vector<CombinationUse> &used = analysis.Uses().consumers(id);
    // Counts the consuming combinations that keep the item. With three consumers, one of them
    // marked stays, the text ends "that need it: 3 (not used up in 1)".
    const auto stays = std::count_if(used.begin(), used.end(),
                                     [](const CombinationUse &use) { return use.stays; });
    std::string uses =
        FormatText(UserText("LanguageServer", "Combinations that make it: %1; that need it: %2"),
                   {std::to_string(made.size()), std::to_string(used.size())});
    if (stays > 0)
        uses +=
            FormatText(UserText("LanguageServer", " (not used up in %1)"), {std::to_string(stays)});
    // In Markdown, two spaces before the newline force a hard line break, which keeps the two
    // facts on separate lines.
    hover += "\n\n" + text(facts) + (markdown ? "  \n" : "\n") + text(uses);
    return hover;
}

// For count 2 of item 5 named Rope this gives "2 × Rope (id=5)". A missing name becomes "no item
// with id=5", and a requirement that stays gets the "not used up" suffix.
std::string EntryText(const ModAnalysis &analysis, const Fact &entry)
{
    std::string name = ItemName(analysis, entry.item);
    if (name.empty())
        name = FormatText(UserText("LanguageServer", "no item with id=%1"),
                          {std::to_string(entry.item)});
    std::string text = FormatText(UserText("LanguageServer", "%1 × %2 (id=%3)"),
                                  {std::to_string(entry.count), name, std::to_string(entry.item)});
    if (entry.entry == EntryKind::Requirement && entry.stay)
        text += UserText("LanguageServer", " (not used up)");
    return text;
}

std::string CombinationHover(const ModAnalysis &analysis, int32_t number,
                             const FeatureContext &context)
{
    // Slot 0 of combinations is never used, so valid numbers run from 1 to size−1.
    if (number < 1 || size_t(number) >= analysis.index.combinations.size())
        return UserText("LanguageServer", "A combination beyond the last one read: not read");
    const IndexedCombination &combination = analysis.index.combinations[size_t(number)];
    const auto text = [&](std::string_view plain) {
        return context.markdown ? Escaped(plain) : std::string(plain);
    };
    const auto list = [&](const std::vector<size_t> &entries) {
        std::string joined;
        for (const size_t at : entries) {
            const Fact &entry = analysis.index.facts[at];
            // Unconverted entries and entries for item 0 are left out. If all of them are left
            // out, the list reads "nothing".
            if (!entry.converted || entry.item == 0)
                continue;
            joined += (joined.empty() ? "" : "; ") + EntryText(analysis, entry);
        }
        return joined.empty() ? UserText("LanguageServer", "nothing") : joined;
    };
    const std::string id = Windows1251ToUtf8(combination.id);
    std::string hover =
        FormatText(UserText("LanguageServer", "Combination %1"), {std::to_string(number)});
    if (!id.empty())
        hover += ": " + (context.markdown ? "**" + text(id) + "**" : id);
    const std::string lineBreak = context.markdown ? "  \n" : "\n";
    hover +=
        "\n\n" +
        text(FormatText(UserText("LanguageServer", "Makes: %1"), {list(combination.products)})) +
        lineBreak +
        text(FormatText(UserText("LanguageServer", "Needs: %1"), {list(combination.requirements)}));
    return hover;
}

json Markup(const std::string &text, const FeatureContext &context)
{
    // Builds an LSP Hover whose MarkupContent kind matches what the client accepts.
    return {{"contents", {{"kind", context.markdown ? "markdown" : "plaintext"}, {"value", text}}}};
}

} // namespace

std::string FileDiagnostics(const Workspace::Mod &mod, const ModFile *file,
                            std::vector<const Problem *> problems, const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    // The problems vector is a copy, so the caller's order is not changed. A stable sort keeps
    // problems on the same line in the order they were reported.
    std::stable_sort(problems.begin(), problems.end(), [](const Problem *a, const Problem *b) {
        return a->place.line < b->place.line;
    });
    JsonText out;
    out.BeginArray();
    for (const Problem *problem : problems) {
        out.BeginObject().Key("range");
        // An entry the readers could not read has no text to point into.
        WriteRange(out, file ? RangeOf(*file, problem->place.line, problem->span, context.encoding)
                             : TextRange{});
        // LSP severity 1 is Error and 2 is Warning; every problem that is not an error is sent as
        // a warning.
        out.Key("severity").Number(IsError(problem->kind) ? 1 : 2);
        out.Key("source").String("kettrow");
        out.Key("code").String(CodeOf(problem->kind));
        out.Key("message").String(ProblemMessage(*problem, analysis.check, ""));
        // Related information is added only for a redefined item whose earlier place has a line
        // and a file that can be located.
        if (problem->kind == ProblemKind::ItemDefinedAgain && problem->earlier.line != 0 &&
            FileOfCheckFile(analysis, problem->earlier.file)) {
            out.Key("relatedInformation").BeginArray().BeginObject().Key("location");
            WriteLocation(out, analysis, problem->earlier, {}, context);
            out.Key("message").String(FormatText(UserText("LanguageServer", "id=%1 defined before"),
                                                 {std::to_string(problem->number)}));
            out.EndObject().EndArray();
        }
        out.EndObject();
    }
    out.EndArray();
    return out.Take();
}

// These static declarations let the public wrappers come first.
static json HoverJson(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                      const FeatureContext &context);
static json DefinitionJson(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                           const FeatureContext &context);

std::string Hover(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                  const FeatureContext &context)
{
    // error_handler_t::replace swaps invalid UTF-8 for U+FFFD instead of throwing. A null result
    // dumps as "null".
    return HoverJson(mod, file, position, context)
        .dump(-1, ' ', false, json::error_handler_t::replace);
}

static json HoverJson(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                      const FeatureContext &context)
{
    const Found found = FactAt(mod, file, position, context);
    if (!found.fact)
        return nullptr;
    const Fact &fact = *found.fact;
    // The order of checks matters. The stay marker comes first, then combination heads, then
    // unconverted entries, which get no hover; only then is the item looked up.
    if (found.onStay)
        return Markup(
            UserText("LanguageServer",
                     "Not used up: the combination needs this item but does not take it."),
            context);
    if (fact.kind == FactKind::CombinationStart || fact.kind == FactKind::CombinationId)
        return Markup(CombinationHover(mod.analysis, fact.combination, context), context);
    if (fact.kind == FactKind::Entry && !fact.converted)
        return nullptr;
    const int32_t item = ItemOf(fact);
    if (item < 1)
        return nullptr;
    json hover = Markup(ItemHover(mod, item, context), context);
    // Only value-bearing facts get a range, so the client highlights the id or entry itself rather
    // than the word under the cursor.
    if (fact.kind == FactKind::Entry || fact.kind == FactKind::ItemId)
        hover["range"] = RangeJson(RangeOf(file, fact.place.line, fact.value, context.encoding));
    return hover;
}

std::string Definition(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                       const FeatureContext &context)
{
    return DefinitionJson(mod, file, position, context)
        .dump(-1, ' ', false, json::error_handler_t::replace);
}

static json DefinitionJson(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                           const FeatureContext &context)
{
    const Found found = FactAt(mod, file, position, context);
    if (!found.fact)
        return nullptr;
    const Fact &fact = *found.fact;
    const ModAnalysis &analysis = mod.analysis;
    if (fact.kind == FactKind::ItemIcon) {
        // A negative item is rejected before the size_t cast would wrap it into a huge index.
        if (fact.item < 0 || !mod.icons)
            return nullptr;
        const std::string &icon = analysis.index.items[size_t(fact.item)].icon;
        // The icon this line names, unless a later line of the row names another.
        const IconCheck::Outcome &outcome = mod.icons->Check(icon);
        if (!outcome.found)
            return nullptr;
        // An icon line leads to the picture file itself, with an empty range at the start of that
        // file.
        return {{"uri", UriOfPath(Join(mod.root, outcome.file))}, {"range", RangeJson({})}};
    }
    if (fact.kind != FactKind::ItemId && fact.kind != FactKind::Entry)
        return nullptr;
    // Entries and id lines both lead to the item's defining fact. There is no answer when the id
    // has no definition.
    const Fact *defining = DefiningFact(analysis, ItemOf(fact));
    if (!defining)
        return nullptr;
    return LocationOf(analysis, defining->place, defining->value, context);
}

std::string References(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                       bool includeDeclaration, const FeatureContext &context)
{
    const Found found = FactAt(mod, file, position, context);
    if (!found.fact ||
        (found.fact->kind != FactKind::ItemId && found.fact->kind != FactKind::Entry))
        return "null";
    const int32_t item = ItemOf(*found.fact);
    JsonText out;
    out.BeginArray();
    for (const Fact &fact : mod.analysis.index.facts) {
        if (item < 1)
            break;
        // Mentions are converted entries naming the item; its id lines count only when the client
        // asked for declarations.
        const bool mention = fact.kind == FactKind::Entry && fact.converted && fact.item == item;
        const bool declaration =
            includeDeclaration && fact.kind == FactKind::ItemId && fact.item == item;
        if (mention || declaration)
            WriteLocation(out, mod.analysis, fact.place, fact.value, context);
    }
    out.EndArray();
    return out.Take();
}

std::string InlayHints(const Workspace::Mod &mod, const ModFile &file, TextPosition start,
                       TextPosition end, const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    JsonText out;
    out.BeginArray();
    const size_t checkFile = analysis.CheckFileOf(analysis.FileNumber(file));
    // Hints are given only in files that are not item files and whose file maps to a check file.
    if (!file.items && checkFile != SIZE_MAX) {
        const ReaderPlace first = ReaderPlaceOf(file, start, context.encoding);
        // A range to the end of the file may end past the last reader line.
        ReaderPlace last = ReaderPlaceOf(file, end, context.encoding);
        if (last.line == 0)
            last.line = file.lines.size();
        const Fact *fact = FactsOn(analysis, checkFile, std::max<size_t>(first.line, 1)).first;
        const Fact *facts = analysis.index.facts.data() + analysis.index.facts.size();
        for (; fact != facts && fact->place.file == checkFile && fact->place.line <= last.line;
             ++fact) {
            if (fact->kind != FactKind::Entry || !fact->converted)
                continue;
            const std::string name = ItemName(analysis, fact->item);
            if (name.empty())
                continue;
            out.BeginObject().Key("position");
            // The item's name is shown after the end of the entry's line.
            WritePosition(out, RangeOf(file, fact->place.line, {}, context.encoding).end);
            out.Key("label").String(name).Key("paddingLeft").Bool(true).EndObject();
        }
    }
    out.EndArray();
    return out.Take();
}

std::string DocumentSymbols(const Workspace::Mod &mod, const ModFile &file,
                            const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    JsonText out;
    out.BeginArray();
    const size_t checkFile = analysis.CheckFileOf(analysis.FileNumber(file));
    // Item files are outlined by their id lines, and other files by their combination starts.
    const FactKind heading = file.items ? FactKind::ItemId : FactKind::CombinationStart;
    const std::string combinationWord = UserText("LanguageServer", "Combination %1");
    std::vector<const Fact *> heads;
    if (checkFile != SIZE_MAX) {
        const auto [first, last] = FactsOfFile(analysis, checkFile);
        for (const Fact *fact = first; fact != last; ++fact)
            if (fact->kind == heading)
                heads.push_back(fact);
    }
    out.Reserve(heads.size() * 256);
    for (size_t i = 0; i < heads.size(); ++i) {
        const Fact &fact = *heads[i];
        const size_t lastLine =
            i + 1 < heads.size() ? heads[i + 1]->place.line - 1 : file.lines.size();
        TextRange range = RangeOf(file, fact.place.line, {}, context.encoding);
        // max guards a next head on the same line, where lastLine would fall before the head.
        range.end = RangeOf(file, std::max(lastLine, fact.place.line), {}, context.encoding).end;
        std::string name;
        std::string detail;
        int kind = 0;
        if (file.items) {
            // lines is indexed from 0, while place lines count from 1.
            const ModFile::LineStart &line = file.lines[fact.place.line - 1];
            // The id as written; a line with a lone CR dropped is too rare to
            // be worth finding its bytes.
            const std::string written =
                line.exact ? file.text->Windows1251().substr(line.origin + fact.value.start,
                                                             fact.value.length)
                           : std::to_string(fact.item);
            detail = "id=" + Windows1251ToUtf8(written);
            name = fact.item > 0 ? ItemName(analysis, fact.item) : "";
            kind = 19; // Object
        } else {
            detail = FormatText(combinationWord, {std::to_string(fact.combination)});
            if (fact.combination > 0 &&
                size_t(fact.combination) < analysis.index.combinations.size())
                name = Windows1251ToUtf8(analysis.index.combinations[size_t(fact.combination)].id);
            kind = 23; // Struct
        }
        // A head with no name uses its detail as the name.
        out.BeginObject().Key("name").String(name.empty() ? detail : name);
        out.Key("detail").String(detail).Key("kind").Number(kind).Key("range");
        WriteRange(out, range);
        out.Key("selectionRange");
        WriteRange(out, RangeOf(file, fact.place.line, fact.value, context.encoding));
        out.EndObject();
    }
    out.EndArray();
    return out.Take();
}

std::string WorkspaceSymbols(const Workspace &workspace, const std::string &query,
                             const FeatureContext &context)
{
    constexpr size_t MostSymbols = 1000;
    // A query that is not valid UTF-8 decodes to nothing and becomes an empty key, which matches
    // everything.
    const std::optional<std::u16string> decoded = DecodeUtf8(query);
    const NameKey wanted = KeyOf(decoded.value_or(u""));
    const auto matches = [&](const std::string &utf8) {
        if (wanted.empty())
            return true;
        const std::optional<std::u16string> text = DecodeUtf8(utf8);
        return text && KeyOf(*text).find(wanted) != NameKey::npos;
    };
    JsonText out;
    out.BeginArray();
    size_t count = 0;
    for (const auto &mod : workspace.Mods()) {
        const ModAnalysis &analysis = mod->analysis;
        // One limit of MostSymbols covers all mods together. Once it is reached, the inner loops
        // of the remaining mods never run.
        for (int32_t id = 1; id <= MaxItemId && count < MostSymbols; ++id) {
            const IndexedItem &item = analysis.index.items[size_t(id)];
            // Items with no recorded line, or whose check file does not map to a file, cannot be
            // located and are skipped.
            if (!item.Defined() || item.place.line == 0 ||
                !FileOfCheckFile(analysis, item.place.file))
                continue;
            const std::string name = ItemName(analysis, id);
            const std::string idText = "id=" + std::to_string(id);
            // An item matches on its name or on its "id=N" text, so a query of "id=4" finds ids 4,
            // 40, 41 and so on.
            if (!matches(name) && !matches(idText))
                continue;
            const Fact *defining = DefiningFact(analysis, id);
            out.BeginObject().Key("name").String(name).Key("kind").Number(19);
            out.Key("containerName").String(idText).Key("location");
            WriteLocation(out, analysis, item.place, defining ? defining->value : Span{}, context);
            out.EndObject();
            ++count;
        }
        for (size_t n = 1; n < analysis.index.combinations.size() && count < MostSymbols; ++n) {
            const IndexedCombination &combination = analysis.index.combinations[n];
            const std::string id = Windows1251ToUtf8(combination.id);
            // Combinations match on their id alone. With a non-empty query, an unnamed combination
            // never matches; with an empty query it is listed as "combi=start".
            if (!matches(id) || !FileOfCheckFile(analysis, combination.start.file))
                continue;
            out.BeginObject().Key("name").String(id.empty() ? "combi=start" : id);
            out.Key("kind").Number(23).Key("containerName");
            out.String(
                FormatText(UserText("LanguageServer", "Combination %1"), {std::to_string(n)}));
            out.Key("location");
            WriteLocation(out, analysis, combination.start, {}, context);
            out.EndObject();
            ++count;
        }
    }
    out.EndArray();
    return out.Take();
}
