#include "key_slips.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combination_lines.h"
#include "item_lines.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The keys of item and combination files that the game reads, from its own
// files: the readers' keys, then the game's others.
constexpr std::string_view Known[] = {
    "id",    "name",  "icon",        "info",         "editor", "req",       "gen",    "combi",
    "group", "model", "scale",       "mat",          "weight", "behaviour", "damage", "fx",
    "rate",  "drag",  "speed",       "healthchange", "color",  "shine",     "health", "range",
    "blend", "alpha", "weaponstate", "genname",      "script",
};

// No key the readers or the game have is longer; a longer one is never a
// slip, and is not worth measuring.
constexpr size_t LongestKey = 12;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Keys are words: letters, digits, "_". A script's lines and comments that
// stand outside a block have other characters before their "=".
bool IsWord(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// A reader key without its "=".
std::string_view Name(std::string_view key)
{
    return key.substr(0, key.size() - 1);
}

const std::vector<std::string_view> &ReaderKeys(DefinitionKind kind)
{
    static const std::vector<std::string_view> items = [] {
        std::vector<std::string_view> keys;
        for (const auto &[key, which] : ItemKeys)
            keys.push_back(key);
        return keys;
    }();
    static const std::vector<std::string_view> combinations = {CombinationIdKey, RequirementKey,
                                                               ProductKey};
    return kind == DefinitionKind::Items ? items : combinations;
}

// A longer key can take more slips and still be told from others.
size_t SlipsAllowed(std::string_view key)
{
    return key.size() >= 5 ? 2 : 1;
}

// The slip in a line that was meant to be "combi=start", or none.
KeySlipFound CombinationStartSlip(std::string_view line, size_t start, std::string_view rawKey,
                                  std::string_view key, const std::string &lower,
                                  std::string_view value)
{
    const std::string_view trimmedValue = Trimmed(value);
    if (line == CombinationStartLine || trimmedValue.size() > LongestKey || !IsWord(trimmedValue))
        return {};
    const std::string lowerValue = Lower(trimmedValue);
    if (KeyDistance(lowerValue, "start", 1) > 1)
        return {};
    KeySlipFound found;
    found.meant = CombinationStartLine;
    found.written = {0, line.size()};
    if (lower != "combi" || lowerValue != "start")
        found.slip = KeySlip::Misspelled;
    else if (rawKey != key || value != trimmedValue)
        found.slip = KeySlip::Spaces;
    else if (key != "combi" || trimmedValue != "start")
        found.slip = KeySlip::LetterCase;
    else {
        found.slip = KeySlip::ByteOrderMark;
        found.written = {0, start};
    }
    return found;
}

} // namespace

std::span<const std::string_view> GameKeys()
{
    return Known;
}

size_t KeyDistance(std::string_view a, std::string_view b, size_t limit)
{
    if (a.size() > b.size() + limit || b.size() > a.size() + limit)
        return limit + 1;
    // Three rows of the table: two back, one back, this one.
    std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return std::min(previous[b.size()], limit + 1);
}

KeySlipFound KeySlipFinder::Line(std::string_view line, size_t number)
{
    if (number == 1)
        inScript = false;
    const size_t start = number == 1 && line.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    const std::string_view body = line.substr(start);
    const size_t equals = body.find('=');
    if (equals == std::string_view::npos)
        return {};
    const std::string_view rawKey = body.substr(0, equals);
    const std::string_view value = body.substr(equals + 1);
    const std::string_view key = Trimmed(rawKey);
    if (key.size() > LongestKey || !IsWord(key))
        return {};
    const std::string lower = Lower(key);

    // A script's lines are the game's: "script=end" alone ends the block.
    if (lower == "script") {
        const std::string what = Lower(Trimmed(value));
        if (what == "start")
            inScript = true;
        else if (what == "end")
            inScript = false;
        return {};
    }
    if (inScript)
        return {};

    if (kind == DefinitionKind::Combinations && KeyDistance(lower, "combi", 1) <= 1)
        return CombinationStartSlip(line, start, rawKey, key, lower, value);

    const std::vector<std::string_view> &readerKeys = ReaderKeys(kind);
    KeySlipFound found;
    found.written = {0, start + equals + 1};
    for (std::string_view readerKey : readerKeys) {
        if (lower != Name(readerKey))
            continue;
        found.meant = readerKey;
        if (rawKey != key)
            found.slip = KeySlip::Spaces;
        else if (key != Name(readerKey))
            found.slip = KeySlip::LetterCase;
        else if (start != 0) {
            found.slip = KeySlip::ByteOrderMark;
            found.written = {0, start};
        }
        return found; // None when the reader takes it
    }
    // Misspelled: within its slips of the nearest reader key, and nearer to
    // it than to any other key the game reads, so the game's own keys, and
    // slips of them, are never taken for slips of a reader's.
    size_t nearest = LongestKey;
    for (std::string_view readerKey : readerKeys) {
        const size_t distance = KeyDistance(lower, Name(readerKey), SlipsAllowed(Name(readerKey)));
        if (distance <= SlipsAllowed(Name(readerKey)) && distance < nearest) {
            nearest = distance;
            found.meant = readerKey;
        }
    }
    if (found.meant.empty())
        return {};
    for (std::string_view other : Known) {
        const bool isMeant = other == Name(found.meant);
        if (!isMeant && KeyDistance(lower, other, nearest) <= nearest)
            return {};
    }
    found.slip = KeySlip::Misspelled;
    return found;
}
