/*
 * Returns the program's texts in the user's language without Qt. MessageLanguage picks the
 * language from the locale variables and, on Windows, from the user's locale. UserText uses that
 * language to look up a built-in table, turned once into a hash map keyed by context and source.
 * FormatText then fills the %1 to %9 placeholders of the text it is given.
 */
#include "texts.h"

#include <cstdlib>
#include <string_view>
#include <unordered_map>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// One table entry: the context and source that callers look up, and the text returned for them.
struct Translation {
    const char *context;
    const char *source;
    const char *text;
};

// Russian, the one translation there is.
constexpr Translation Russian[] = {
#include "texts_table.inc"
};

using Key = std::pair<std::string_view, std::string_view>;

struct KeyHash {
    size_t operator()(const Key &key) const
    {
        const std::hash<std::string_view> hash;
        // Multiplying the first hash keeps a pair from hashing the same as its two strings
        // swapped.
        return hash(key.first) * 31 + hash(key.second);
    }
};

const std::unordered_map<Key, std::string_view, KeyHash> &RussianTexts()
{
    // Built on the first call only, and thread-safe as a function-local static; the views point
    // into the table's literals, which live as long as the program.
    static const auto texts = [] {
        std::unordered_map<Key, std::string_view, KeyHash> built;
        for (const Translation &translation : Russian)
            built.emplace(Key(translation.context, translation.source), translation.text);
        return built;
    }();
    return texts;
}

} // namespace

std::string MessageLanguage()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        // The first non-empty variable decides even when it is not Russian: LC_ALL=C with
        // LANG=ru_RU gives "".
        if (value && *value)
            return std::string_view(value).starts_with("ru") ? "ru" : "";
    }
#ifdef _WIN32
    // Windows keeps the user's language in no variable: the user's locale
    // ("ru-RU") decides, the variables above still first, as a Unix-like
    // shell on Windows (MSYS2, Cygwin) sets them.
    wchar_t locale[LOCALE_NAME_MAX_LENGTH];
    if (GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH) > 0 &&
        std::wstring_view(locale).starts_with(L"ru"))
        return "ru";
#endif
    // An empty string means English.
    return {};
}

std::string UserText(const char *context, const char *source)
{
    // The environment is read again on every call, so a changed variable takes effect at the next
    // lookup.
    if (MessageLanguage() == "ru") {
        const auto &texts = RussianTexts();
        if (const auto found = texts.find(Key(context, source)); found != texts.end())
            return std::string(found->second);
    }
    return source;
}

std::string FormatText(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string formatted;
    formatted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // With {"a","b"}, "%1 of %2" gives "a of b", while "%3" and "%0" stay as written. Scanning
        // only `text` keeps an argument's own "%2" from being replaced.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t index = size_t(text[i + 1] - '1');
            if (index < arguments.size()) {
                formatted += arguments.begin()[index];
                // Skips the digit just consumed.
                ++i;
                continue;
            }
        }
        formatted += text[i];
    }
    return formatted;
}
