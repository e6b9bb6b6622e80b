// The language server on a small mod, given any messages after its
// initialize: it answers or refuses each, and never crashes or stops. The
// input is the messages' bodies, separated by a NUL byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "file_uri.h"
#include "language_server.h"

namespace fs = std::filesystem;

namespace {

class NoPictures : public PictureDecoder {
public:
    std::string Problem(const std::string &, PictureKind) override { return {}; }
    std::string Png(const std::string &, PictureKind, int) override { return "png"; }
};

const std::string &ModUri()
{
    static const std::string uri = [] {
        const fs::path root =
            fs::temp_directory_path() / ("kettrow-fuzz-server-" + std::to_string(getpid()));
        fs::create_directories(root / "sys");
        fs::create_directories(root / "gfx");
        std::ofstream(root / "sys/items.inf", std::ios::binary)
            << "id=1\r\nname=\xCA\xE0\xEC\xE5\xED\xFC\r\nicon=gfx\\stone.bmp\r\ninfo=x\r\n"
               "id=2\r\nname=Branch\r\n";
        std::ofstream(root / "sys/combinations.inf", std::ios::binary)
            << "combi=start\r\nid=axe\r\nreq=1,2\r\nreq=2,1,stay\r\ngen=3\r\n";
        std::ofstream(root / "gfx/stone.bmp", std::ios::binary) << "BM";
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() /
                               ("kettrow-fuzz-server-" + std::to_string(getpid())),
                           ignored);
        });
        return UriOfPath(root.string());
    }();
    return uri;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The server enters each mod's folder; libFuzzer reads its corpus by
    // paths relative to where it started.
    static const fs::path started = fs::current_path();
    struct Back {
        ~Back() { fs::current_path(started); }
    } back;
    NoPictures pictures;
    size_t sent = 0;
    LanguageServer server([&](const std::string &) { ++sent; }, [](const std::string &) {},
                          pictures);
    server.Receive({"{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{"
                    "\"rootUri\":\"" +
                    ModUri() + "\",\"capabilities\":{}}}"});
    server.Settle();
    std::string input(reinterpret_cast<const char *>(data), size);
    // "$MOD" in the input stands for the mod's URI, so that the fuzzer's
    // documents can be the mod's own.
    for (size_t at = input.find("$MOD"); at != std::string::npos; at = input.find("$MOD", at))
        input.replace(at, 4, ModUri());
    size_t start = 0;
    while (start <= input.size() && !server.Exited()) {
        size_t end = input.find('\0', start);
        if (end == std::string::npos)
            end = input.size();
        server.Receive({input.substr(start, end - start)});
        server.Settle();
        start = end + 1;
    }
    return 0;
}
