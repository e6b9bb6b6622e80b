// Writes the largest mod the tables hold (2000 items; 2000 combinations of
// 9 + 9 entries) into a temporary folder, then prints how long the two
// readers take beside the floor: reading the same files' bytes and nothing
// else. Target: the readers within 3x the floor.
#include "definition_check.h"
#include "definitions.h"
#include "mod_files.h"
#include "mod_paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Fills root/sys with one items file and one combinations file, every line ending in CRLF, and
// returns through the two references the number of lines written and the bytes of both texts
// together.
void WriteLargestMod(const std::filesystem::path &root, size_t &lines, size_t &bytes)
{
    std::filesystem::create_directories(root / "sys");
    std::string items, combinations;
    lines = 0;
    // Each item is six lines: id, name, icon, info, editor and a blank line, which is the 6 added
    // to lines below.
    for (int id = 1; id <= MaxItemId; ++id) {
        items += "id=" + std::to_string(id) + "\r\n";
        items += "name=\xCF\xF0\xE5\xE4\xEC\xE5\xF2 Item number " + std::to_string(id) + "\r\n";
        // The icon number is id % 300, so every item names one of the icon0 to icon299 files that
        // WriteIcons creates.
        items += "icon=gfx\\items\\icon" + std::to_string(id % 300) + ".bmp\r\n";
        items += "info=A description of the item, about as long as a modder writes one.\r\n";
        // Every seventh item gets editor=0 and all the others editor=1, so both values are present
        // in the data.
        items += std::string("editor=") + (id % 7 == 0 ? "0" : "1") + "\r\n\r\n";
        lines += 6;
    }
    // Each combination is 21 lines: combi=start, its id, nine req=, nine gen= and a blank line.
    for (int n = 1; n <= MaxCombinations; ++n) {
        combinations += "combi=start\r\nid=combination " + std::to_string(n) + "\r\n";
        for (int p = 1; p <= 9; ++p)
            combinations += "req=" + std::to_string((n * 7 + p) % MaxItemId + 1) + "," +
                            std::to_string(p) + (p % 3 == 0 ? ",stay" : "") + "\r\n";
        for (int p = 1; p <= 9; ++p)
            combinations += "gen=" + std::to_string((n * 13 + p) % MaxItemId + 1) + "," +
                            std::to_string(p) + "\r\n";
        combinations += "\r\n";
        lines += 21;
    }
    // Binary mode writes the CRLF endings unchanged; each temporary stream is flushed and closed
    // at the end of its statement, before anything reads the files.
    std::ofstream(root / "sys/items.inf", std::ios::binary) << items;
    std::ofstream(root / "sys/combinations.inf", std::ios::binary) << combinations;
    bytes = items.size() + combinations.size();
}

// The floor: the same files found and read in the same chunks, every byte
// touched, no line handling.
size_t ReadBytesOnly()
{
    static char buffer[64 * 1024];
    size_t sum = 0;
    // Same patterns as SplitLinesOnly and the readers, with the same backslash separators, so all
    // three read the same files.
    for (const char *pattern : {"sys\\items*.inf", "sys\\combinations*.inf"}) {
        for (const std::string &path : FindDefinitionFiles(pattern)) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t got;
            // Every byte read goes into the sum, and the sum ends up in the volatile sink, so the
            // reading is real work and not just the system call.
            while ((got = read(fd, buffer, sizeof buffer)) > 0)
                for (ssize_t i = 0; i < got; ++i)
                    sum += static_cast<unsigned char>(buffer[i]);
            close(fd);
        }
    }
    return sum;
}

// The scan and the line rules with a handler that does nothing: what the
// readers cost before they look at a line.
size_t SplitLinesOnly()
{
    size_t sum = 0;
    for (const char *pattern : {"sys\\items*.inf", "sys\\combinations*.inf"})
        ForEachDefinitionFile(pattern, [&sum](std::string_view line) { sum += line.size(); });
    return sum;
}

// Icons whose paths are written in another letter case than their names on
// disk, so that every lookup lists its folder: IconCount ASCII names, and as
// many Cyrillic ones (UTF-8 on disk, Windows-1251 as written).
constexpr int IconCount = 300;
const char *const CyrillicStoneUtf8 = "\xD0\xBA\xD0\xB0\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8C"; // камень
const char *const CyrillicStoneUpper1251 = "\xCA\xC0\xCC\xC5\xCD\xDC"; // КАМЕНЬ

// One-byte placeholder files with lower-case names, so FindIcons' upper-case requests never match
// the spelling on disk exactly.
void WriteIcons(const std::filesystem::path &root)
{
    std::filesystem::create_directories(root / "gfx/items");
    std::filesystem::create_directories(root / "gfx/stones");
    for (int n = 0; n < IconCount; ++n) {
        std::ofstream(root / ("gfx/items/icon" + std::to_string(n) + ".bmp")) << "x";
        std::ofstream(root /
                      ("gfx/stones/" + std::string(CyrillicStoneUtf8) + std::to_string(n) + ".bmp"))
            << "x";
    }
}

size_t FindIcons(const std::string &folder, const std::string &stem)
{
    size_t found = 0;
    for (int n = 0; n < IconCount; ++n)
        found += FindModFile(folder + stem + std::to_string(n) + ".BMP").has_value();
    return found;
}

// Times `runs` calls one after another and returns the middle one after sorting: index 10 of 21
// runs, or the only time when runs is 1. runs must be at least 1, or times is empty.
template <typename Work> double MedianMilliseconds(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // A first argument that is not a number gives atoi's 0, which max raises to 1; with no
    // argument there are 21 runs.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kettrow-bench-" + std::to_string(getpid()));
    size_t lines = 0, bytes = 0;
    WriteLargestMod(root, lines, bytes);
    WriteIcons(root);
    const auto previous = std::filesystem::current_path();
    // The readers' patterns are relative paths, so the current folder must be the mod's root while
    // they run.
    std::filesystem::current_path(root);

    // Writing every sum into a volatile keeps each measured call from being optimised away.
    volatile size_t sink = 0;
    // Alternate them, so that drift of a noisy machine hits all alike.
    std::vector<double> floorTimes, splitTimes, readerTimes, checkTimes;
    size_t problems = 0;
    for (int run = 0; run < runs; ++run) {
        // Each MedianMilliseconds(1, …) times one run. The outer loop runs the four kinds in turn
        // and collects their times, so the medians are taken further down.
        floorTimes.push_back(MedianMilliseconds(1, [&] { sink = sink + ReadBytesOnly(); }));
        splitTimes.push_back(MedianMilliseconds(1, [&] { sink = sink + SplitLinesOnly(); }));
        // Clearing the tables before each reading makes every run fill empty tables, as the first
        // one does.
        ResetDefinitions();
        readerTimes.push_back(MedianMilliseconds(1, [] {
            ReadItemFiles();
            ReadCombinationFiles();
        }));
        // Runs after the readers, on the tables they have just filled.
        checkTimes.push_back(
            MedianMilliseconds(1, [&] { problems = CheckDefinitions().problems.size(); }));
    }
    std::sort(floorTimes.begin(), floorTimes.end());
    std::sort(readerTimes.begin(), readerTimes.end());
    std::sort(splitTimes.begin(), splitTimes.end());
    size_t asciiFound = 0, cyrillicFound = 0;
    // The icon lookups are not interleaved: each kind is timed `runs` times in a row.
    const double asciiIcons =
        MedianMilliseconds(runs, [&] { asciiFound = FindIcons("GFX\\ITEMS\\", "ICON"); });
    const double cyrillicIcons = MedianMilliseconds(
        runs, [&] { cyrillicFound = FindIcons("GFX\\STONES\\", CyrillicStoneUpper1251); });
    std::sort(checkTimes.begin(), checkTimes.end());
    const double check = checkTimes[checkTimes.size() / 2];
    const double floor = floorTimes[floorTimes.size() / 2];
    const double split = splitTimes[splitTimes.size() / 2];
    const double readers = readerTimes[readerTimes.size() / 2];

    std::printf("largest mod: %zu lines, %zu bytes; %d items read, %d combinations read\n", lines,
                bytes, MaxItemId, currentIndex);
    std::printf("median of %d runs\n", runs);
    std::printf("  floor (read the bytes):                  %8.3f ms\n", floor);
    std::printf("  the same, split into lines, nothing done: %7.3f ms  (%.2fx the floor)\n", split,
                split / floor);
    std::printf("  ReadItemFiles + ReadCombinationFiles:    %8.3f ms\n", readers);
    std::printf("  ratio readers / floor:                   %8.2f  (target <= 3.00)\n",
                readers / floor);
    std::printf("  the mod check's reading (no icons):      %8.3f ms  (%zu problems)\n", check,
                problems);

    std::printf("icon lookups, each listing a folder of %d names:\n", IconCount);
    std::printf("  %d ASCII paths in another case:          %8.3f ms  (%zu found)\n", IconCount,
                asciiIcons, asciiFound);
    std::printf("  %d Cyrillic paths in another case:       %8.3f ms  (%zu found)\n", IconCount,
                cyrillicIcons, cyrillicFound);

    // Leaves the temporary folder before deleting it, then removes everything written there.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
    return 0;
}
