// Writes every hostile mod into a folder of its own below the given folder,
// and lists them on standard output, one line each:
// name<TAB>needs an unprivileged user (0/1)<TAB>expected box text.
// Where a case says what "kettrow --check" finds, its report, in the
// locale's language, is written beside the mod's folder as <name>.report.
#include "hostile_mods.h"

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // The boxes' system texts in the user's language, as the program shows them.
    std::setlocale(LC_ALL, "");
    const std::filesystem::path root = std::filesystem::absolute(argv[1]);
    for (const HostileMod &mod : HostileMods()) {
        const std::filesystem::path folder = root / mod.name;
        mod.write(folder);
        if (const auto report = ExpectedReport(mod, folder)) {
            std::ofstream file(root / (mod.name + ".report"));
            for (const std::string &line : *report)
                file << line << '\n';
        }
        std::printf("%s\t%d\t%s\n", mod.name.c_str(), mod.needsUnprivilegedUser ? 1 : 0,
                    ExpectedBox(mod, folder).c_str());
    }
    return 0;
}
