// Writes every hostile mod into a folder of its own below the given folder,
// and lists them on standard output, one line each:
// name<TAB>needs an unprivileged user (0/1)<TAB>expected box text.
#include "hostile_mods.h"

#include <clocale>
#include <cstdio>
#include <filesystem>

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
        std::printf("%s\t%d\t%s\n", mod.name.c_str(), mod.needsUnprivilegedUser ? 1 : 0,
                    ExpectedBox(mod, folder).c_str());
    }
    return 0;
}
