#include "definitions.h"
#include "errors.h"
#include "line_rules.h"
#include "mod_files.h"
#include "mod_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct LineCase {
    const char *name;
    std::string bytes;
    Lines lines;
    size_t loneCrs = 0; // dropped
};

// The case as ctest lists it: its name, not its bytes.
void PrintTo(const LineCase &row, std::ostream *out)
{
    *out << row.name;
}

const std::string Z(1, '\x1a');

const LineCase lineCases[] = {
    {"Lf", "a\nb\n", {"a", "b"}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"LoneCrDropped", "name=Axe\rx\n", {"name=Axex"}, 1},
    {"CrCrLf", "a\r\r\nb", {"a", "b"}, 1},
    {"CrAtEnd", "a\r", {"a"}, 1},
    {"NoFinalLineEnd", "a\nb", {"a", "b"}},
    {"EmptyFile", "", {}},
    {"OnlyLineEnd", "\n", {""}},
    {"EmptyLinesKept", "a\n\n\r\nb\n", {"a", "", "", "b"}},
    {"CtrlZAtLineStartEndsFile", "id=1\n" + Z + "\nid=2\n", {"id=1"}},
    {"CtrlZAtFileStart", Z + "id=1\n", {}},
    {"CtrlZInsideLineDropsRest", "id=1" + Z + "x\nid=2", {"id=1", "id=2"}},
    {"SecondCtrlZInDroppedRestEndsFile", "id=1" + Z + "x" + Z + "y\nid=2\n", {"id=1"}},
    {"CtrlZInsideLastLine", "a\nb" + Z + "c", {"a", "b"}},
    {"CrInDroppedRestIgnored", "a" + Z + "\r\nb", {"a", "b"}},
    {"NulBytesKept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    {"LoneCrsInSeveralLines", "a\rb\nc\r\rd\r\ne", {"ab", "cd", "e"}, 3},
    {"OnlyLoneCrs", "### a\rid=1\rname=b\r", {"### aid=1name=b"}, 3},
    {"HighBytesKept", "name=\xCA\xE0\xEC\xE5\xED\xFC\r\n", {"name=\xCA\xE0\xEC\xE5\xED\xFC"}},
};

class LineRules : public testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitsBytesIntoLines)
{
    Lines got;
    ForEachLine(GetParam().bytes, [&](std::string_view line) { got.emplace_back(line); });
    EXPECT_EQ(got, GetParam().lines);
}

TEST_P(LineRules, FileScanSplitsTheSame)
{
    ModFolder mod;
    mod.Write("sys/items.inf", GetParam().bytes);
    Lines got;
    ForEachDefinitionFile("sys\\items*.inf",
                          [&](std::string_view line) { got.emplace_back(line); });
    EXPECT_EQ(got, GetParam().lines);
}

// The bytes of a line from its origin on, without the lone CRs the rules
// drop from it: an editor finds a line's columns so.
std::string LineFromOrigin(const std::string &bytes, size_t origin, size_t length)
{
    std::string line;
    for (size_t i = origin; i < bytes.size() && line.size() < length; ++i)
        if (bytes[i] != '\r' || (i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            line += bytes[i];
    return line;
}

TEST_P(LineRules, OriginsLeadToEachLineWholeOrByteByByte)
{
    const std::string &bytes = GetParam().bytes;
    std::vector<size_t> whole;
    ForEachLineWithOrigin(bytes, "items.inf", [&](std::string_view line, size_t origin) {
        EXPECT_EQ(LineFromOrigin(bytes, origin, line.size()), line) << "at " << origin;
        EXPECT_TRUE(whole.empty() || origin > whole.back());
        whole.push_back(origin);
    });
    EXPECT_EQ(whole.size(), GetParam().lines.size());

    // Fed one byte at a time, every line crosses a border.
    std::vector<size_t> byByte;
    const LineSplitter *splitter = nullptr;
    const LineHandler handler = [&](std::string_view) { byByte.push_back(splitter->LineOrigin()); };
    LineSplitter splitting(handler);
    splitter = &splitting;
    bool going = true;
    for (size_t i = 0; i < bytes.size() && going; ++i)
        going = splitting.Feed(bytes.data() + i, 1);
    if (going)
        splitting.Finish();
    EXPECT_EQ(byByte, whole);
}

// What the check tells a file of lone CRs by: the lines handed over and the
// CRs dropped, counted alike whether the bytes come at once or one by one.
TEST_P(LineRules, ShapeCountsLinesAndDroppedCrs)
{
    const std::string &bytes = GetParam().bytes;
    const LineHandler ignore = [](std::string_view) {};
    LineSplitter whole(ignore);
    if (whole.Feed(bytes.data(), bytes.size()))
        whole.Finish();
    LineSplitter byByte(ignore);
    bool going = true;
    for (size_t i = 0; i < bytes.size() && going; ++i)
        going = byByte.Feed(bytes.data() + i, 1);
    if (going)
        byByte.Finish();
    for (const LineSplitter *splitter : {&whole, &byByte}) {
        EXPECT_EQ(splitter->Shape().lines, GetParam().lines.size());
        EXPECT_EQ(splitter->Shape().loneCrs, GetParam().loneCrs);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineRules, testing::ValuesIn(lineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The scan reads a file in chunks; a line end or a Ctrl-Z that falls on the
// border between two chunks must act as it does anywhere else.
TEST(LineRulesAcrossChunks, BordersDoNotChangeTheLines)
{
    constexpr size_t chunk = ReadChunkSize;
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const std::string run(chunk - 1, 'a');
    const Case cases[] = {
        {run + "\r\nb", {run, "b"}},                           // CR last byte of a chunk
        {run + "\rc\n", {run + "c"}},                          // lone CR on the border
        {std::string(chunk - 1, 'a') + "\n" + Z + "b", {run}}, // Ctrl-Z first byte of a chunk
        {std::string(3 * chunk + 7, 'q') + "\nz", {std::string(3 * chunk + 7, 'q'), "z"}},
    };
    for (const Case &c : cases) {
        ModFolder mod;
        mod.Write("sys/items.inf", c.bytes);
        Lines got;
        ForEachDefinitionFile("sys\\items*.inf",
                              [&](std::string_view line) { got.emplace_back(line); });
        EXPECT_EQ(got, c.lines);
    }
}

// A line holds up to MaxLineLength bytes, without its line end and the CRs
// dropped from it; one byte more is refused as soon as it is met, naming the
// line, whether the line lies in one chunk (bytes held whole) or is gathered
// across many (the file scan). No line is handed over from it on.
TEST(LineBound, ALineOfTheBoundIsReadOneByteMoreIsRefused)
{
    const std::string bound(MaxLineLength, 'x');
    struct Case {
        const char *name;
        std::string bytes;
        size_t tooLong; // the line refused, 0 for none
        size_t handed;  // lines handed over
    };
    const Case cases[] = {
        {"at the bound", "id=1\n" + bound + "\nend", 0, 3},
        {"at the bound, with CR LF", "id=1\r\n" + bound + "\r\nend", 0, 3},
        {"at the bound, lone CRs dropped", "id=1\n\r" + bound + "\r\r\n", 0, 2},
        {"at the bound, the rest after a Ctrl-Z dropped", bound + Z + bound + "\nend", 0, 2},
        {"one more", "id=1\n" + bound + "x\nend", 2, 1},
        {"one more, the last line", "id=1\nid=2\n" + bound + "x", 3, 2},
        {"the first line", bound + bound, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModFolder mod;
        mod.Write("sys/items.inf", c.bytes);
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(whole ? "held whole" : "the file scan");
            size_t handed = 0;
            const LineHandler count = [&](std::string_view line) {
                EXPECT_LE(line.size(), MaxLineLength);
                ++handed;
            };
            try {
                if (whole)
                    ForEachLine(c.bytes, count);
                else
                    ForEachDefinitionFile("sys\\items*.inf", count);
                EXPECT_EQ(c.tooLong, 0u) << "nothing refused";
            } catch (const InputOutputError &error) {
                EXPECT_EQ(error.failure(), ReadFailure::LineTooLong);
                EXPECT_EQ(error.line(), c.tooLong);
                EXPECT_EQ(error.message(), "Line " + std::to_string(c.tooLong) +
                                               (whole ? "" : " of sys/items.inf") +
                                               " is longer than 1048576 bytes");
            }
            EXPECT_EQ(handed, c.handed);
        }
    }
}

// The scan tests eight bytes at a time for a line end; a line end or a
// control byte that is no line end (a tab) must be found at every offset.
TEST(LineRulesEveryOffset, LinesOfEveryLengthWithAndWithoutTabs)
{
    std::string bytes;
    Lines expected;
    for (size_t length = 0; length <= 40; ++length) {
        std::string line;
        for (size_t i = 0; i < length; ++i)
            line += char('a' + i % 26);
        if (length % 3 == 1)
            line[length / 2] = '\t';
        expected.push_back(line);
        bytes += line + (length % 2 ? "\r\n" : "\n");
    }
    Lines got;
    ForEachLine(bytes, [&](std::string_view line) { got.emplace_back(line); });
    EXPECT_EQ(got, expected);
}

} // namespace
