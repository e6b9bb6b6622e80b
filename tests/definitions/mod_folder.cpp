#include "mod_folder.h"

#include "definitions.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

ModFolder::ModFolder() : previous(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kettrow-mod-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    root = pattern;
    std::filesystem::current_path(root);
}

ModFolder::~ModFolder()
{
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void ModFolder::Write(const std::string &path, std::string_view bytes) const
{
    const std::filesystem::path file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void ModFolder::MakeFolder(const std::string &path) const
{
    std::filesystem::create_directories(root / path);
}

void ModFolder::MakeFifo(const std::string &path) const
{
    const std::filesystem::path fifo = root / path;
    std::filesystem::create_directories(fifo.parent_path());
    if (mkfifo(fifo.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo failed");
}

void ModFolder::MakeSocket(const std::string &path) const
{
    std::filesystem::create_directories((root / path).parent_path());
    const std::string socketPath = (root / path).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + socketPath);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        sock >= 0 && bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (sock >= 0)
        close(sock);
    if (!bound)
        throw std::runtime_error("cannot make a socket at " + socketPath);
}

void ModFolder::MakeSymlink(const std::string &path, const std::string &target) const
{
    const std::filesystem::path link = root / path;
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
}

namespace {
// Whether the last ReadBoth got as far as the combinations: only then does
// currentIndex count combinations.
bool combinationsRead = false;
} // namespace

std::string ReadBoth()
{
    combinationsRead = false;
    try {
        ReadItemFiles();
        combinationsRead = true;
        ReadCombinationFiles();
    } catch (const std::exception &error) {
        return error.what();
    }
    return "";
}

namespace {

bool Written(const items &entry)
{
    return entry.id != 0 || !entry.name.empty() || !entry.info.empty() || !entry.icon.empty() ||
           entry.marked != 0;
}

} // namespace

std::string DumpTables()
{
    std::ostringstream out;
    for (int id = 0; id <= MaxItemId; ++id) {
        const items &row = itemTable[id];
        if (Written(row))
            out << "item " << id << ": name=\"" << row.name << "\" icon=\"" << row.icon
                << "\" info=\"" << row.info << "\" marked=" << int(row.marked) << "\n";
    }
    for (int n = 0; n <= MaxCombinations; ++n) {
        const combis &row = combiTable[n];
        bool any = combinationsRead && n >= 1 && n <= currentIndex;
        for (int p = 0; p < EntryPositions; ++p)
            any = any || Written(row.req[p]) || Written(row.gen[p]) || row.reqCount[p] != 0 ||
                  row.genCount[p] != 0;
        if (!any && row.id.empty())
            continue;
        out << "combination " << n << ": id=\"" << row.id << "\"\n";
        for (int p = 0; p < EntryPositions; ++p) {
            if (Written(row.gen[p]) || row.genCount[p] != 0)
                out << "  gen " << p << ": item " << row.gen[p].id << " x" << row.genCount[p]
                    << (row.gen[p].marked ? " stay" : "") << "\n";
        }
        for (int p = 0; p < EntryPositions; ++p) {
            if (Written(row.req[p]) || row.reqCount[p] != 0)
                out << "  req " << p << ": item " << row.req[p].id << " x" << row.reqCount[p]
                    << (row.req[p].marked ? " stay" : "") << "\n";
        }
    }
    out << "currentIndex " << currentIndex << "\n";
    return out.str();
}
