// The check's and the language server's words without Qt: the table built
// from the .ts file, and the placing of arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "texts.h"
#include "windows_text.h"

namespace {

// The language for the test's length, put back afterwards.
class Language {
public:
    explicit Language(const char *lang)
    {
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char *value = std::getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    ~Language()
    {
        const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        for (size_t i = 0; i < saved.size(); ++i)
            if (saved[i])
                setenv(names[i], saved[i]->c_str(), 1);
            else
                unsetenv(names[i]);
    }

private:
    std::vector<std::optional<std::string>> saved;
};

TEST(UserText, RussianFromTheTsFileElseAsWritten)
{
    struct Case {
        const char *lang;
        const char *context;
        const char *source;
        std::string expected;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "ModCheck", "warning", "предупреждение"},
        {"ru_RU.UTF-8", "ModCheck", "'%1'", "«%1»"},
        // A text of another context is not this one's.
        {"ru_RU.UTF-8", "NoSuchContext", "warning", "warning"},
        {"ru_RU.UTF-8", "ModCheck", "no such text", "no such text"},
        {"C.UTF-8", "ModCheck", "warning", "warning"},
        {"de_DE.UTF-8", "ModCheck", "warning", "warning"},
    };
    for (const Case &c : cases) {
        Language language(c.lang);
        EXPECT_EQ(UserText(c.context, c.source), c.expected) << c.lang << " " << c.source;
    }
}

// The table keeps texts of several lines and quotes as the .ts file has them.
TEST(UserText, TextsOfSeveralLinesAndEscapedCharacters)
{
    Language language("ru_RU.UTF-8");
    const std::string help = UserText(
        "CommandLine", "Shows the items and combinations of the Stranded II mod in FOLDER\n"
                       "(without it, in the working directory): the files sys/items*.inf and\n"
                       "sys/combinations*.inf.\n\n");
    EXPECT_EQ(help, "Показывает предметы и комбинации мода Stranded II из ПАПКИ\n"
                    "(без неё — из текущей): файлы sys/items*.inf и sys/combinations*.inf.\n\n");
}

TEST(FormatText, ArgumentsAllAtOnce)
{
    struct Case {
        const char *text;
        std::initializer_list<std::string_view> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"%1: %2 is read as %3", {"item id", "'x23'", "23"}, "item id: 'x23' is read as 23"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // An argument's own placeholders stay as they are.
        {"%1 and %2", {"%2", "x"}, "%2 and x"},
        {"100% of %1", {"it"}, "100% of it"},
        {"%3 missing", {"a"}, "%3 missing"},
        {"%%1", {"a"}, "%a"},
        {"ends with %", {}, "ends with %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatText(c.text, c.arguments), c.expected) << c.text;
}

// An editor's text goes back to the file's code page one byte a character,
// so that byte columns are character columns.
TEST(Windows1251, EveryByteGoesThereAndBackAndOthersBecomeQuestionMarks)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    const std::string utf8 = Windows1251ToUtf8(all);
    EXPECT_EQ(Utf8ToWindows1251(utf8), all);
    EXPECT_EQ(Windows1251ToUtf8("\xCA\xE0\xEC\xE5\xED\xFC"), "Камень");

    struct Case {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Ёж", "\xA8\xE6"},
        {"日本", "??"},
        {"a\xF0\x9F\x98\x80z", "a?z"}, // one character beyond UTF-16's plane
        {"\xFF\xFE", "??"},            // malformed: a byte each
        {"\xD0", "?"},                 // cut short
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utf8ToWindows1251(c.utf8), c.bytes);
}

} // namespace
