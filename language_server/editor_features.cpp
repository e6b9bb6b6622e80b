#include "editor_features.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "file_uri.h"
#include "json_text.h"
#include "texts.h"
#include "windows_names.h"
#include "windows_text.h"

using json = nlohmann::json;

namespace {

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
    if (path.starts_with("/"))
        return path;
    return folder.back() == '/' ? folder + path : folder + "/" + path;
}

// Markdown that shows `text` as it is: every ASCII punctuation character
// that could mark something up escaped.
std::string Escaped(std::string_view text)
{
    std::string escaped;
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
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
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
    const auto last = std::upper_bound(first, facts.end(), std::pair(checkFile, line), after);
    return {facts.data() + (first - facts.begin()), facts.data() + (last - facts.begin())};
}

// The facts of one file, in the order read.
std::pair<const Fact *, const Fact *> FactsOfFile(const ModAnalysis &analysis, size_t checkFile)
{
    const std::vector<Fact> &facts = analysis.index.facts;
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
    return span.length > 0 && column >= span.start && column <= span.start + span.length;
}

// What stands at an editor's position: the fact of its line, and whether it
// is the ",stay" of an entry.
struct Found {
    const Fact *fact = nullptr;
    bool onStay = false;
};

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
    for (const Fact *fact = first; fact != last; ++fact)
        if (Within(fact->value, place.column))
            chosen = fact;
    return {chosen, chosen->kind == FactKind::Entry && Within(chosen->staySpan, place.column)};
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
        return fact.converted ? fact.item : -1;
    case FactKind::CombinationStart:
    case FactKind::CombinationId:
        break;
    }
    return -1;
}

const ModFile *FileOfCheckFile(const ModAnalysis &analysis, size_t checkFile)
{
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
    if (!file)
        return nullptr;
    return {{"uri", file->uri},
            {"range", RangeJson(RangeOf(*file, place.line, span, context.encoding))}};
}

// The "id=" line that defines an item's row, as the views name its place.
const Fact *DefiningFact(const ModAnalysis &analysis, int32_t item)
{
    if (item < 1 || item > MaxItemId || !analysis.index.items[size_t(item)].Defined())
        return nullptr;
    const LinePlace place = analysis.index.items[size_t(item)].place;
    if (place.line == 0)
        return nullptr;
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
    return Windows1251ToUtf8(analysis.index.items[size_t(item)].name);
}

std::string PlaceText(const ModAnalysis &analysis, LinePlace place)
{
    return ReadablePath(analysis.check.files[place.file]) + ":" + std::to_string(place.line);
}

std::string IconPng(const Workspace::Mod &mod, const IndexedItem &item,
                    const FeatureContext &context)
{
    if (item.icon.empty() || !mod.icons || !context.pictures)
        return {};
    const IconCheck::Outcome &outcome = mod.icons->Check(item.icon);
    if (!outcome.found || !outcome.error.empty())
        return {};
    try {
        return context.pictures->Png(Join(mod.root, outcome.file), PictureKindOf(item.icon), 64);
    } catch (const PictureError &) {
        return {};
    }
}

std::string ItemHover(const Workspace::Mod &mod, int32_t id, const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    if (id < 1 || id > MaxItemId || !analysis.index.items[size_t(id)].Defined())
        return FormatText(UserText("LanguageServer", "No item with id=%1"), {std::to_string(id)});
    const IndexedItem &item = analysis.index.items[size_t(id)];
    const bool markdown = context.markdown;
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
    const auto stays = std::count_if(used.begin(), used.end(),
                                     [](const CombinationUse &use) { return use.stays; });
    std::string uses =
        FormatText(UserText("LanguageServer", "Combinations that make it: %1; that need it: %2"),
                   {std::to_string(made.size()), std::to_string(used.size())});
    if (stays > 0)
        uses +=
            FormatText(UserText("LanguageServer", " (not used up in %1)"), {std::to_string(stays)});
    hover += "\n\n" + text(facts) + (markdown ? "  \n" : "\n") + text(uses);
    return hover;
}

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
    return {{"contents", {{"kind", context.markdown ? "markdown" : "plaintext"}, {"value", text}}}};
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
    }
    return "problem";
}

} // namespace

std::string FileDiagnostics(const Workspace::Mod &mod, const ModFile &file,
                            const FeatureContext &context)
{
    const ModAnalysis &analysis = mod.analysis;
    const size_t checkFile = analysis.CheckFileOf(analysis.FileNumber(file));
    std::vector<const Problem *> problems;
    for (const Problem &problem : analysis.check.problems)
        if (problem.place.file == checkFile)
            problems.push_back(&problem);
    std::stable_sort(problems.begin(), problems.end(), [](const Problem *a, const Problem *b) {
        return a->place.line < b->place.line;
    });
    JsonText out;
    out.BeginArray();
    for (const Problem *problem : problems) {
        out.BeginObject().Key("range");
        WriteRange(out, RangeOf(file, problem->place.line, problem->span, context.encoding));
        out.Key("severity").Number(IsError(problem->kind) ? 1 : 2);
        out.Key("source").String("kettrow");
        out.Key("code").String(CodeOf(problem->kind));
        out.Key("message").String(ProblemMessage(*problem, analysis.check, ""));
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

static json HoverJson(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                      const FeatureContext &context);
static json DefinitionJson(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                           const FeatureContext &context);

std::string Hover(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                  const FeatureContext &context)
{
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
        if (fact.item < 0 || !mod.icons)
            return nullptr;
        const std::string &icon = analysis.index.items[size_t(fact.item)].icon;
        // The icon this line names, unless a later line of the row names another.
        const IconCheck::Outcome &outcome = mod.icons->Check(icon);
        if (!outcome.found)
            return nullptr;
        return {{"uri", UriOfPath(Join(mod.root, outcome.file))}, {"range", RangeJson({})}};
    }
    if (fact.kind != FactKind::ItemId && fact.kind != FactKind::Entry)
        return nullptr;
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
    const FactKind heading = file.items ? FactKind::ItemId : FactKind::CombinationStart;
    std::vector<const Fact *> heads;
    if (checkFile != SIZE_MAX) {
        const auto [first, last] = FactsOfFile(analysis, checkFile);
        for (const Fact *fact = first; fact != last; ++fact)
            if (fact->kind == heading)
                heads.push_back(fact);
    }
    for (size_t i = 0; i < heads.size(); ++i) {
        const Fact &fact = *heads[i];
        const size_t lastLine =
            i + 1 < heads.size() ? heads[i + 1]->place.line - 1 : file.lines.size();
        TextRange range = RangeOf(file, fact.place.line, {}, context.encoding);
        range.end = RangeOf(file, std::max(lastLine, fact.place.line), {}, context.encoding).end;
        std::string name;
        std::string detail;
        int kind = 0;
        if (file.items) {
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
            detail = FormatText(UserText("LanguageServer", "Combination %1"),
                                {std::to_string(fact.combination)});
            if (fact.combination > 0 &&
                size_t(fact.combination) < analysis.index.combinations.size())
                name = Windows1251ToUtf8(analysis.index.combinations[size_t(fact.combination)].id);
            kind = 23; // Struct
        }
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
        for (int32_t id = 1; id <= MaxItemId && count < MostSymbols; ++id) {
            const IndexedItem &item = analysis.index.items[size_t(id)];
            if (!item.Defined() || item.place.line == 0 ||
                !FileOfCheckFile(analysis, item.place.file))
                continue;
            const std::string name = ItemName(analysis, id);
            const std::string idText = "id=" + std::to_string(id);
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
