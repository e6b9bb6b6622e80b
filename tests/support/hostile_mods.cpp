/*
 * Builds hostile mod folders for the tests to open, and gives the box text and report lines each
 * is expected to produce. Each builder writes files, pipes, sockets, links or permission changes
 * under the folder it is handed. HostileMods pairs every builder with a case name, an expected box
 * text, two counts, a flag and an optional report, each report line held in English and Russian.
 * ExpectedBox and ExpectedReport turn an entry into the text that is compared: they pick the
 * message language and fill in @MOD@ and the errno markers for the folder the case was built in.
 */
#include "hostile_mods.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sys/stat.h>

#include "metafile_fixtures.h"
#include "test_files.h"
#include "texts.h"

namespace fs = std::filesystem;

namespace {

// A file of `size` bytes that takes no room on disk: nothing in it was written.
void WriteSparse(const fs::path &file, const std::string &head, uintmax_t size)
{
    // resize_file pads the file past the head with zero bytes, which the file system can leave
    // unallocated.
    WriteFile(file, head);
    fs::resize_file(file, size);
}

// An uncompressed 24-bit Windows bitmap whose header claims `width` x
// `height`, with pixel rows for `rows` lines of it only.
std::string Bitmap(uint32_t width, uint32_t height, uint32_t rows, uint8_t red, uint8_t green,
                   uint8_t blue)
{
    // Each row is padded to a multiple of four bytes. Width 32 gives 96 + 3 = 99, rounded down to
    // 96; width 60000 gives 180000.
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = stride * height;
    std::string bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The fields sit at the BMP offsets for file size, pixel data offset, a 40-byte info header,
    // width, height, one plane and 24 bits per pixel. The compression field at 30 stays zero,
    // meaning uncompressed.
    PutLittleEndian(bytes, 2, 54 + pixelBytes, 4);
    PutLittleEndian(bytes, 10, 54, 4);
    PutLittleEndian(bytes, 14, 40, 4);
    PutLittleEndian(bytes, 18, width, 4);
    PutLittleEndian(bytes, 22, height, 4);
    PutLittleEndian(bytes, 26, 1, 2);
    PutLittleEndian(bytes, 28, 24, 2);
    // Both sizes count every row the header claims, while the loop below writes only `rows` of
    // them. Bitmap(60000, 60000, 1, ...) holds one row of 180000 bytes after its header.
    PutLittleEndian(bytes, 34, pixelBytes, 4);
    for (uint32_t row = 0; row < rows; ++row) {
        std::string line(stride, '\0');
        for (uint32_t x = 0; x < width && x * 3 + 2 < stride; ++x) {
            // Pixels are stored as blue, green, red, which is how 24-bit BMP lays them out.
            line[x * 3] = char(blue);
            line[x * 3 + 1] = char(green);
            line[x * 3 + 2] = char(red);
        }
        bytes += line;
    }
    return bytes;
}

std::string Icon32()
{
    // A full 32 x 32 image: 54 header bytes plus 32 rows of 96 bytes, 3126 bytes in all.
    return Bitmap(32, 32, 32, 200, 120, 40);
}

// The same bytes on every run, so a case never changes under the tests.
std::string Garbage(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    uint32_t state = seed;
    for (char &byte : bytes) {
        // One linear congruential step on a 32-bit state that wraps on overflow; each output byte
        // is the state's top 8 bits.
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

void Empty(const fs::path &folder)
{
    fs::create_directories(folder);
}

void OneLineOf50Megabytes(const fs::path &folder)
{
    WriteFile(folder / "sys/items.inf", "name=" + std::string(50u << 20, 'x'));
}

void MillionShortLines(const fs::path &folder)
{
    std::string text;
    // The longest pass adds 21 bytes, for a four-digit id, so 500000 passes stay within the
    // 12000000 reserved.
    text.reserve(12'000'000);
    for (int line = 0; line < 500'000; ++line) {
        // Ids run from 1 to 2000 and start over, so each is defined 250 times across the million
        // lines; the table expects 2000 items.
        const std::string id = std::to_string(line % 2000 + 1);
        text += "id=" + id + "\r\nname=n" + id + "\r\n";
    }
    WriteFile(folder / "sys/items.inf", text);
}

void BinaryGarbage(const fs::path &folder)
{
    // Fixed seeds whose bytes happen to hold no line a reader takes.
    WriteFile(folder / "sys/items.inf", Garbage(1u << 20, 7));
    WriteFile(folder / "sys/combinations.inf", Garbage(1u << 20, 11));
}

void UndefinedWindows1251(const fs::path &folder)
{
    // Every byte from 1 to 255 except LF, CR and 26, 252 in all, so the text stays on the one line
    // it is written to.
    std::string every;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\n' && byte != '\r' && byte != 26)
            every += char(byte);
    // 0x98 is the one byte Windows-1251 leaves without a character.
    WriteFile(folder / "sys/items.inf",
              "id=1\r\nname=\x98\x98\x98\r\ninfo=" + every + "\r\nid=2\r\nname=" + every + "\r\n");
}

void TwoThousandItemFiles(const fs::path &folder)
{
    // Writes items0001.inf to items2000.inf, one item in each, all pointing at the same icon.
    for (int id = 1; id <= 2000; ++id) {
        char name[32];
        std::snprintf(name, sizeof name, "items%04d.inf", id);
        WriteFile(folder / "sys" / name, "id=" + std::to_string(id) + "\r\nname=Item " +
                                             std::to_string(id) + "\r\nicon=gfx\\i.bmp\r\n");
    }
    WriteFile(folder / "gfx/i.bmp", Icon32());
}

// The name's line is as long as a line may be.
void NameOfOneMegabyte(const fs::path &folder)
{
    // 'name=' plus (1 << 20) - 5 bytes is exactly 1048576 bytes, the bound itself; the table
    // expects both items and an empty report.
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=" + std::string((1u << 20) - 5, 'W') +
                                            "\r\ninfo=after the name\r\nid=2\r\nname=Short\r\n");
}

void OddScanEntries(const fs::path &folder)
{
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Real\r\n");
    // The table expects a not-a-regular-file warning for the pipe, the socket, the /dev/zero link
    // and the combinations pipe. It expects none for the folder named items_folder.inf, and only
    // one item, so item 2 inside that folder is not read.
    MakeFifo(folder / "sys/items_fifo.inf");
    MakeSocket(folder / "sys/items_socket.inf");
    // The table reports this as a character device, the type of what the link points to, not as a
    // link.
    fs::create_symlink("/dev/zero", folder / "sys/items_zero.inf");
    fs::create_directories(folder / "sys/items_folder.inf");
    WriteFile(folder / "sys/items_folder.inf/items.inf", "id=2\r\nname=Inside a folder\r\n");
    MakeFifo(folder / "sys/combinations.inf");
}

void DefinitionLinkToNowhere(const fs::path &folder)
{
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Real\r\n");
    // The target is relative, so it names sys/missing.inf, which is never made. Following it fails
    // with ENOENT, and the table expects no item at all, not even item 1 of items.inf.
    fs::create_symlink("missing.inf", folder / "sys/items_more.inf");
}

void DefinitionLinkToItself(const fs::path &folder)
{
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Real\r\n");
    // The link's target is its own name, so following it loops; the table expects this as ELOOP.
    fs::create_symlink("items_more.inf", folder / "sys/items_more.inf");
}

// Another user may enter it, but not list it.
void UnreadableSysFolder(const fs::path &folder)
{
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Hidden\r\n");
    // Owner gets write and search, group and others get search only, and nobody can read.
    chmod((folder / "sys").c_str(), S_IWUSR | S_IXUSR | S_IXGRP | S_IXOTH);
}

void DefinitionFileOf2Gigabytes(const fs::path &folder)
{
    // 2ull << 30 is 2147483648 bytes, far past the 67108864-byte file bound, though only the head
    // is ever written.
    WriteSparse(folder / "sys/items.inf", "id=1\r\nname=Huge\r\n", 2ull << 30);
}

void LinePastTheBound(const fs::path &folder)
{
    // Line 4 is one byte longer than a line may be.
    WriteFile(folder / "sys/items.inf",
              "id=1\r\nname=One\r\nid=2\r\nname=" + std::string((1u << 20) - 4, 'x') + "\r\n");
}

void NulAndEscapeBytes(const fs::path &folder)
{
    // The length 45 keeps the bytes after each NUL, where a C string would end. The table expects
    // the NUL and the escape to be shown as ␀ and ␛.
    WriteFile(folder / "sys/items.inf",
              std::string("id=1\r\nname=One\r\nicon=gfx\\a\0.bmp\r\nid=2\0\x1b[31m\r\n", 45));
}

std::string Utf16(const std::string &mark, const std::string &text)
{
    // Each byte is followed by a NUL, which for ASCII text gives UTF-16 little-endian after the
    // given mark.
    std::string bytes = mark;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

void Utf16DefinitionFiles(const fs::path &folder)
{
    // FF FE is the little-endian byte-order mark. The combinations file has none, yet the table
    // expects the same UTF-16 warning for both.
    WriteFile(folder / "sys/items.inf", Utf16("\xFF\xFE", "id=1\r\nname=One\r\n"));
    WriteFile(folder / "sys/combinations.inf", Utf16("", "combi=start\r\nreq=1\r\ngen=1\r\n"));
}

void LoneCrLineEnds(const fs::path &folder)
{
    // Every line, the last one too, ends in CR with no LF after it.
    WriteFile(folder / "sys/items.inf", "### Items\rid=1\rname=One\r");
    WriteFile(folder / "sys/combinations.inf", "### Combinations\rcombi=start\rreq=1\rgen=1\r");
}

// Item 1 takes the names of items 2 and 3, item 4 the name of item 5, and
// the second combination fills the first.
void MistypedKeys(const fs::path &folder)
{
    WriteFile(folder / "gfx/i.bmp", Icon32());
    WriteFile(folder / "sys/items.inf",
              "id=1\r\nname=One\r\nicon=gfx\\i.bmp\r\nID=2\r\nname=Two\r\nid =3\r\n"
              "name=Three\r\nid=4\r\nicon=gfx\\i.bmp\r\nnmae=Four\r\n");
    WriteFile(folder / "sys/items_b.inf", "\xEF\xBB\xBFid=5\r\nname=Five\r\n");
    WriteFile(folder / "sys/combinations.inf",
              "combi=start\r\nid=a\r\nreq=1\r\ngen=4\r\nCombi=start\r\nid=b\r\nreq=4\r\n"
              "gen=1\r\n");
}

void UnreadableDefinitionFile(const fs::path &folder)
{
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Locked\r\n");
    // Mode 0 leaves the file unreadable even for its owner.
    chmod((folder / "sys/items.inf").c_str(), 0);
}

void IconPathsOutsideAndOdd(const fs::path &folder)
{
    const fs::path outside = fs::absolute(folder).parent_path() / "outside-icon.bmp";
    WriteFile(outside, Icon32());
    MakeFifo(folder / "gfx/fifo.bmp");
    fs::create_directories(folder / "gfx/folder.bmp");
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Absolute\r\nicon=" + outside.string() +
                                            "\r\n"
                                            "id=2\r\nname=Parent\r\nicon=..\\outside-icon.bmp\r\n"
                                            "id=3\r\nname=Fifo\r\nicon=gfx\\fifo.bmp\r\n"
                                            "id=4\r\nname=Zero\r\nicon=/dev/zero\r\n"
                                            "id=5\r\nname=Folder\r\nicon=gfx\\folder.bmp\r\n"
                                            "id=6\r\nname=Drive\r\nicon=C:\\Games\\icon.bmp\r\n");
}

void UnreadableIcon(const fs::path &folder)
{
    WriteFile(folder / "gfx/locked.bmp", Icon32());
    chmod((folder / "gfx/locked.bmp").c_str(), 0);
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Locked icon\r\nicon=gfx\\locked.bmp\r\n");
}

void BitmapClaiming60000Square(const fs::path &folder)
{
    // The header claims 60000 x 60000 but a single pixel row follows it; the table expects the
    // bitmap to be refused as not valid.
    WriteFile(folder / "gfx/huge.bmp", Bitmap(60000, 60000, 1, 0, 0, 255));
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Huge\r\nicon=gfx\\huge.bmp\r\n");
}

// The head converts as a C string and keeps only its first byte, 0x01; resize_file supplies the
// zero bytes that follow it.
void HugeSparseIcons(const fs::path &folder)
{
    // A gigabyte each that is only a header: a decoder must not read it all.
    WriteSparse(folder / "gfx/big.emf", "\x01\0\0\0", 1ull << 30);
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Big metafile\r\nicon=gfx\\big.emf\r\n");
}

// Metafiles that are small but were dear to draw: each used to hold the
// program for seconds to minutes before its window.
void MetafileIcon(const fs::path &folder, const std::string &name, const QByteArray &bytes)
{
    // The bytes come from the metafile fixture builders; each case puts one such icon on a single
    // item.
    WriteFile(folder / "gfx" / name, bytes.toStdString());
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=Dear\r\nicon=gfx\\" + name + "\r\n");
}

void PlaceablePatternUsedByTwoThousandFills(const fs::path &folder)
{
    MetafileIcon(folder, "pattern.wmf", MakePatternFillsPlaceable(2048, 2000));
}

void EnhancedPatternUsedByEightThousandFills(const fs::path &folder)
{
    // The table expects this one and the quarter million rectangles to be refused as too complex
    // to draw, while the placeable pattern draws with no box.
    MetafileIcon(folder, "pattern.emf", MakePatternFillsEnhanced(1024, 8000));
}

void QuarterMillionRectangles(const fs::path &folder)
{
    MetafileIcon(folder, "rectangles.wmf", MakeManyRectanglesPlaceable(250000));
}

void BeyondTheTables(const fs::path &folder)
{
    WriteFile(folder / "gfx/i.bmp", Icon32());
    WriteFile(folder / "sys/items.inf", "id=1\r\nname=First\r\nicon=gfx\\i.bmp\r\n"
                                        "id=3000\r\nname=Big\r\ninfo=x\r\n"
                                        "id=-1\r\nname=Negative\r\neditor=0\r\n"
                                        "id=2\r\nname=Second\r\n");
    // Twelve requirements in one combination: requirement n names item n % 2 + 1 with count n, so
    // item 2 with 1, item 1 with 2, item 2 with 3, and so on.
    std::string text = "combi=start\r\nid=twelve\r\n";
    for (int n = 1; n <= 12; ++n)
        text += "req=" + std::to_string(n % 2 + 1) + "," + std::to_string(n) + "\r\n";
    // c2 to c2001 add 2000 more, 2001 combinations in all, and the table expects 2000. Of the item
    // ids 1, 3000, -1 and 2, only two items are expected.
    for (int n = 2; n <= 2001; ++n)
        text += "combi=start\r\nid=c" + std::to_string(n) + "\r\nreq=1\r\ngen=2,3\r\n";
    WriteFile(folder / "sys/combinations.inf", text);
}

ReportLine Warning(const std::string &place, const std::string &english, const std::string &russian)
{
    // Builds a report line in both languages, with its place, such as 'sys/items.inf:4', before
    // the severity.
    return {place + ": warning: " + english, place + ": предупреждение: " + russian};
}

ReportLine Error(const std::string &place, const std::string &english, const std::string &russian)
{
    return {place + ": error: " + english, place + ": ошибка: " + russian};
}

ReportLine NotRegular(const std::string &file, const std::string &english,
                      const std::string &russian)
{
    return Warning(file + ":0", "not a regular file but " + english + ": not read",
                   "не обычный файл, а " + russian + ": не читается");
}

const std::string Utf16Text = "no line of the file is read: it is UTF-16 text; save it as "
                              "Windows-1251 (ANSI)";
const std::string Utf16TextRu = "ни одна строка файла не читается: это текст в UTF-16; "
                                "сохраните его в Windows-1251 (ANSI)";
const std::string LoneCrText = "no line of the file is read: its lines end in CR alone, which "
                               "ends no line; save it with CR LF line ends";
const std::string LoneCrTextRu = "ни одна строка файла не читается: его строки кончаются одним "
                                 "CR, который строку не завершает; сохраните его с концами "
                                 "строк CR LF";

} // namespace

const std::vector<HostileMod> &HostileMods()
{
    // Built once, on the first call, and shared by every caller. Each entry gives a case name, the
    // builder, the expected box text, two counts, and then a flag and a report where given; an
    // entry that stops earlier takes the header's defaults. An empty report, as for
    // name_of_one_megabyte, asks for no report lines at all.
    static const std::vector<HostileMod> mods = {
        {"empty", Empty, "", 0, 0},
        {"one_line_of_50_megabytes", OneLineOf50Megabytes,
         "Line 1 of sys/items.inf is longer than 1048576 bytes.", 0, 0, false,
         std::vector{Error("sys/items.inf:1",
                           "line longer than 1048576 bytes: the rest of the file is not read",
                           "строка длиннее 1048576 байт: остаток файла не читается")}},
        {"line_past_the_bound", LinePastTheBound,
         "Line 4 of sys/items.inf is longer than 1048576 bytes.", 0, 0, false,
         std::vector{Error("sys/items.inf:4",
                           "line longer than 1048576 bytes: the rest of the file is not read",
                           "строка длиннее 1048576 байт: остаток файла не читается")}},
        {"definition_file_of_2_gigabytes", DefinitionFileOf2Gigabytes,
         "sys/items.inf is larger than 67108864 bytes.", 0, 0, false,
         std::vector{Error("sys/items.inf:0", "larger than 67108864 bytes: not read",
                           "больше 67108864 байт: не читается")}},
        {"million_short_lines", MillionShortLines, "", 2000, 0},
        {"binary_garbage", BinaryGarbage, "", 0, 0, false,
         std::vector{Warning("sys/items.inf:0", "no line of the file is read",
                             "ни одна строка файла не читается"),
                     Warning("sys/combinations.inf:0", "no line of the file is read",
                             "ни одна строка файла не читается")}},
        {"undefined_windows_1251", UndefinedWindows1251, "", 2, 0},
        {"two_thousand_item_files", TwoThousandItemFiles, "", 2000, 0},
        {"name_of_one_megabyte", NameOfOneMegabyte, "", 2, 0, false, std::vector<ReportLine>{}},
        {"odd_scan_entries", OddScanEntries, "", 1, 0, false,
         std::vector{
             NotRegular("sys/items_fifo.inf", "a named pipe", "именованный канал"),
             NotRegular("sys/items_socket.inf", "a socket", "сокет"),
             NotRegular("sys/items_zero.inf", "a character device", "символьное устройство"),
             NotRegular("sys/combinations.inf", "a named pipe", "именованный канал")}},
        {"definition_link_to_nowhere", DefinitionLinkToNowhere, "File not found.", 0, 0, false,
         std::vector{Error("sys/items_more.inf:0",
                           "a link to 'missing.inf' that cannot be followed: @ENOENT@",
                           "ссылка на «missing.inf», по которой не перейти: @ENOENT@")}},
        {"definition_link_to_itself", DefinitionLinkToItself, "Invalid filename.", 0, 0, false,
         std::vector{Error("sys/items_more.inf:0",
                           "a link to 'items_more.inf' that cannot be followed: @ELOOP@",
                           "ссылка на «items_more.inf», по которой не перейти: @ELOOP@")}},
        {"unreadable_sys_folder", UnreadableSysFolder, "File access denied.", 0, 0, true,
         std::vector{Error("sys:0", "cannot list the folder: @EACCES@",
                           "не удаётся прочитать список файлов папки: @EACCES@")}},
        {"nul_and_escape_bytes", NulAndEscapeBytes, "'2␀␛[31m' is not a valid integer value.", 0, 0,
         false,
         std::vector{Warning("sys/items.inf:3", "icon file not found: gfx\\a␀.bmp",
                             "файл иконки не найден: gfx\\a␀.bmp"),
                     Error("sys/items.inf:4", "item id: '2␀␛[31m' is not a number",
                           "id предмета: «2␀␛[31m» — не число")}},
        {"utf16_definition_files", Utf16DefinitionFiles, "", 0, 0, false,
         std::vector{Warning("sys/items.inf:0", Utf16Text, Utf16TextRu),
                     Warning("sys/combinations.inf:0", Utf16Text, Utf16TextRu)}},
        {"lone_cr_line_ends", LoneCrLineEnds, "", 0, 0, false,
         std::vector{Warning("sys/items.inf:0", LoneCrText, LoneCrTextRu),
                     Warning("sys/combinations.inf:0", LoneCrText, LoneCrTextRu)}},
        {"mistyped_keys", MistypedKeys, "", 2, 1, false,
         std::vector{
             Warning("sys/items.inf:4", "'ID=' is not read: only 'id=' is, in lower case",
                     "«ID=» не читается: читается только «id=», строчными буквами"),
             Warning("sys/items.inf:6", "'id =' is not read: only 'id=' is, without spaces",
                     "«id =» не читается: читается только «id=», без пробелов"),
             Warning("sys/items.inf:10", "'nmae=' is not read: perhaps 'name=' was meant",
                     "«nmae=» не читается: возможно, имелось в виду «name=»"),
             Warning("sys/items_b.inf:1",
                     "'id=' is not read: a byte-order mark stands before it (the file is saved "
                     "as UTF-8 with BOM)",
                     "«id=» не читается: перед ним стоит метка порядка байтов (файл сохранён как "
                     "UTF-8 с BOM)"),
             Warning("sys/combinations.inf:5",
                     "'Combi=start' is not read: only 'combi=start' is, in lower case",
                     "«Combi=start» не читается: читается только «combi=start», строчными "
                     "буквами")}},
        {"unreadable_definition_file", UnreadableDefinitionFile, "File access denied.", 0, 0, true},
        {"icon_paths_outside_and_odd", IconPathsOutsideAndOdd, "", 6, 0, false,
         std::vector{Warning("sys/items.inf:9",
                             "icon is not a regular file but a named pipe: gfx\\fifo.bmp",
                             "иконка — не обычный файл, а именованный канал: gfx\\fifo.bmp"),
                     Warning("sys/items.inf:12",
                             "icon is not a regular file but a character device: /dev/zero",
                             "иконка — не обычный файл, а символьное устройство: /dev/zero"),
                     Warning("sys/items.inf:15",
                             "icon is not a regular file but a folder: gfx\\folder.bmp",
                             "иконка — не обычный файл, а папка: gfx\\folder.bmp"),
                     Warning("sys/items.inf:18", "icon file not found: C:\\Games\\icon.bmp",
                             "файл иконки не найден: C:\\Games\\icon.bmp")}},
        {"unreadable_icon", UnreadableIcon, "Cannot open file \"@MOD@/gfx/locked.bmp\". @EACCES@.",
         1, 0, true},
        {"bitmap_claiming_60000_square", BitmapClaiming60000Square, "Bitmap image is not valid.", 1,
         0},
        {"huge_sparse_icons", HugeSparseIcons, "Metafile is not valid.", 1, 0},
        {"beyond_the_tables", BeyondTheTables, "", 2, 2000},
        {"wmf_pattern_used_by_2000_fills", PlaceablePatternUsedByTwoThousandFills, "", 1, 0},
        {"emf_pattern_used_by_8000_fills", EnhancedPatternUsedByEightThousandFills,
         "Metafile is too complex to draw.", 1, 0},
        {"wmf_250000_rectangles", QuarterMillionRectangles, "Metafile is too complex to draw.", 1,
         0},
    };
    return mods;
}

namespace {

std::string Expected(std::string text, const fs::path &folder)
{
    // Markers in the table become texts known only at run time: the mod folder's absolute,
    // normalised path, and the C library's texts for three errno values.
    const std::pair<std::string, std::string> markers[] = {
        {"@MOD@", fs::absolute(folder).lexically_normal().string()},
        {"@EACCES@", std::strerror(EACCES)},
        {"@ENOENT@", std::strerror(ENOENT)},
        {"@ELOOP@", std::strerror(ELOOP)},
    };
    // Only the first occurrence of each marker is replaced; no table text holds the same marker
    // twice.
    for (const auto &[marker, replacement] : markers)
        if (const size_t at = text.find(marker); at != std::string::npos)
            text.replace(at, marker.size(), replacement);
    return text;
}

} // namespace

std::string ExpectedBox(const HostileMod &mod, const fs::path &folder)
{
    return Expected(mod.box, folder);
}

std::optional<std::vector<std::string>> ExpectedReport(const HostileMod &mod,
                                                       const fs::path &folder)
{
    // An entry with no report gives nullopt, which is not the same as an empty list of lines.
    if (!mod.report)
        return std::nullopt;
    std::vector<std::string> lines;
    for (const ReportLine &line : *mod.report)
        lines.push_back(Expected(MessageLanguage() == "ru" ? line.russian : line.english, folder));
    return lines;
}
