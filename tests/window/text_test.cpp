/*
 * Tests the text conversions behind start-up error boxes: FromWindows1251 decoding bytes,
 * MessageText choosing between UTF-8 and Windows-1251 for a message, and StartupErrorText deciding
 * whether a message gets a closing full stop. The last is driven by a table of message and
 * shown-text pairs, one test instance per row.
 */
#include <gtest/gtest.h>

#include "startup_error.h"
#include "windows1251.h"

namespace {

TEST(Windows1251Test, DecodesCyrillicAndLeavesAsciiAlone)
{
    // "Камень ёЁ" in Windows-1251, then plain ASCII.
    EXPECT_EQ(FromWindows1251("\xCA\xE0\xEC\xE5\xED\xFC \xB8\xA8"), QStringLiteral("Камень ёЁ"));
    EXPECT_EQ(FromWindows1251("id=5 ||||||| Stone"), QStringLiteral("id=5 ||||||| Stone"));
    // ASCII is decoded apart from the code page: the rest after it still is not.
    EXPECT_EQ(FromWindows1251("id=5 \xCA\xE0 a\xB8"), QStringLiteral("id=5 Ка aё"));
    // Empty input gives an empty string.
    EXPECT_EQ(FromWindows1251(""), QString());
}

TEST(Windows1251Test, ByteUndefinedInTheCodePageStillGivesOneCharacter)
{
    // The undefined byte is neither dropped nor expanded: one character stands between the 'a' and
    // the 'z', whatever it decodes to.
    const QString text = FromWindows1251("a\x98z");
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text.front(), u'a');
    EXPECT_EQ(text.back(), u'z');
}

TEST(Windows1251Test, EmbeddedZeroByteIsKept)
{
    // The explicit length of 3 passes the zero byte through, so the decoder must not stop at it.
    EXPECT_EQ(FromWindows1251(std::string_view("a\0b", 3)).size(), 3);
}

TEST(MessageTextTest, ReadsUtf8WhereValidElseWindows1251)
{
    // A file path on this system is UTF-8; a conversion error quotes 1251 bytes.
    EXPECT_EQ(MessageText("Cannot open file \"/mods/\xD0\xBC\xD0\xBE\xD0\xB4.bmp\". x"),
              QStringLiteral("Cannot open file \"/mods/мод.bmp\". x"));
    // These bytes are not valid UTF-8, so the same function reads them as Windows-1251.
    EXPECT_EQ(MessageText("'\xEA\xEE\xF1\xF2\xB8\xF0' is not a valid integer value"),
              QStringLiteral("'костёр' is not a valid integer value"));
}

struct FullStopCase {
    const char16_t *message;
    const char16_t *shown;
};

// The case as ctest lists it: the message, in UTF-8.
void PrintTo(const FullStopCase &row, std::ostream *out)
{
    *out << '"' << QString::fromUtf16(row.message).toStdString() << '"';
}

class FullStopTest : public ::testing::TestWithParam<FullStopCase> {};

// The stop is added only after a last character whose code is above the full stop's 46. A closing
// parenthesis, a space, the dash (45) and the full stop itself stay as they are, while the slash
// (47), letters, digits and Cyrillic get one. An empty message stays empty.
TEST_P(FullStopTest, AddedOnlyAfterCharactersAboveTheFullStop)
{
    EXPECT_EQ(StartupErrorText(QString::fromUtf16(GetParam().message)),
              QString::fromUtf16(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FullStopTest,
    ::testing::Values(FullStopCase{u"'' is not a valid integer value",
                                   u"'' is not a valid integer value."},
                      FullStopCase{u"Unknown picture file extension (.png)",
                                   u"Unknown picture file extension (.png)"},
                      FullStopCase{u"Bitmap image is not valid", u"Bitmap image is not valid."},
                      FullStopCase{u"Ends with a stop.", u"Ends with a stop."},
                      FullStopCase{u"ends with a space ", u"ends with a space "},
                      FullStopCase{u"ends with a dash -", u"ends with a dash -"},    // 45
                      FullStopCase{u"ends with a slash /", u"ends with a slash /."}, // 47
                      FullStopCase{u"'костёр' ends in Cyrillic ё", u"'костёр' ends in Cyrillic ё."},
                      FullStopCase{u"I/O error 5", u"I/O error 5."}, FullStopCase{u"", u""}));

} // namespace
