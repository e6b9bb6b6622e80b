// The language server driven as an editor drives it, on the largest mod the
// tables allow (2000 items, 2000 combinations of 9 + 9 entries): the real
// kettrow --lsp over pipes. Prints each figure and whether its target is met.
//   bench_language_server        (starts Xvfb for the window's start when DISPLAY is unset)
//   KETTROW_BENCH_SERVER=PROGRAM bench_language_server   (another program as the server)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "message_transport.h"
#include "start_watch.h"
#include "windows_text.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes the vector by value and sorts the copy. The index is size × fraction, capped at the last
// element: 200 times at 0.95 gives index 190, and a fraction of 1.0 gives the largest time. An
// empty vector gives 0.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * fraction))];
}

std::string ReadFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The program started as the server: the one built beside, unless
// KETTROW_BENCH_SERVER names another (bench_under_wine.sh: the Windows
// program under Wine). The window's start is always the built program's.
std::string ServerProgram()
{
    const char *other = std::getenv("KETTROW_BENCH_SERVER");
    // An unset or empty variable falls back to KETTROW_PROGRAM.
    return other && *other ? other : KETTROW_PROGRAM;
}

// kettrow --lsp, talked to over pipes.
class Server {
public:
    // Builds two pipes. The child's stdin is in[0] and its stdout is out[1], and the child closes
    // the parent's two ends. Any failure to create the pipes or spawn the process ends the
    // benchmark with status 1.
    explicit Server(const fs::path &folder)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            std::exit(1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // posix_spawn_file_actions_addchdir_np is a glibc extension; it starts the server inside
        // the mod folder.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const std::string program = ServerProgram();
        std::vector<std::string> arguments{program, "--lsp"};
        std::vector<char *> argv = SpawnArguments(arguments);
        // The clock starts before the spawn, so a start time measured from `started` includes
        // creating the process.
        started = Clock::now();
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            std::exit(1);
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes the child's ends of the pipes; otherwise a server that exits would
        // never show end of file on `output`.
        close(in[0]);
        close(out[1]);
        input = in[1];
        output = out[0];
        // Any read error or end of file is passed on to MessageReader as 0 bytes.
        reader = std::make_unique<MessageReader>([this](char *buffer, size_t size) -> size_t {
            const ssize_t got = read(output, buffer, size);
            return got > 0 ? size_t(got) : 0;
        });
    }
    // Closes the server's input first, then sends SIGTERM and waits for the child so that no
    // zombie process is left.
    ~Server()
    {
        close(input);
        close(output);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    void Send(const json &message)
    {
        const std::string framed = FrameMessage(message.dump());
        // write may take only part of the message, so the loop continues from `at` until every
        // byte is sent. A failed write exits.
        for (size_t at = 0; at < framed.size();) {
            const ssize_t wrote = write(input, framed.data() + at, framed.size() - at);
            if (wrote <= 0)
                std::exit(1);
            at += size_t(wrote);
        }
    }
    // The next message, and when its last byte came: the time is the
    // server's, not this client's parsing of it.
    json Receive(Clock::time_point &arrived)
    {
        // The arrival time is taken right after the frame is complete and before json::parse, so
        // the client's parsing is not counted.
        const MessageReader::Result result = reader->Next();
        arrived = Clock::now();
        if (result.kind != MessageReader::Result::Kind::Message) {
            std::cerr << "the server stopped answering\n";
            std::exit(1);
        }
        return json::parse(result.body);
    }
    // Messages until one with this id; its time from `since`.
    double Answer(int64_t id, Clock::time_point since)
    {
        // Every message with another id, or with none, such as the diagnostics notifications, is
        // read and dropped.
        for (;;) {
            Clock::time_point arrived;
            const json message = Receive(arrived);
            if (message.contains("id") && message["id"] == id)
                return Milliseconds(arrived - since);
        }
    }
    // Messages until diagnostics of `uri` come.
    double Diagnostics(const std::string &uri, Clock::time_point since)
    {
        // Answers to requests and diagnostics for other files are read and dropped until this
        // file's diagnostics arrive.
        for (;;) {
            Clock::time_point arrived;
            const json message = Receive(arrived);
            if (message.value("method", "") == "textDocument/publishDiagnostics" &&
                message["params"]["uri"] == uri)
                return Milliseconds(arrived - since);
        }
    }
    long ResidentKilobytes() const
    {
        // Linux only: reads the VmRSS line of /proc/PID/status. atol skips the spaces and stops at
        // " kB". If the line is not found, the result is 0.
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmRSS:"))
                return std::atol(line.c_str() + 6);
        return 0;
    }
    Clock::time_point started;

private:
    pid_t pid = 0;
    int input = -1;
    int output = -1;
    std::unique_ptr<MessageReader> reader;
};

// Builds a JSON-RPC 2.0 request. Notification below is the same message without an id, and the
// server sends no answer to it.
json Request(int64_t id, const std::string &method, json params)
{
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

json Notification(const std::string &method, json params)
{
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json Position(int line, int character)
{
    return {{"line", line}, {"character", character}};
}

std::string UriOf(const fs::path &path)
{
    return "file://" + path.string();
}

// Sends initialize with id 1, waits for its answer and only then sends initialized.
void Initialize(Server &server, const fs::path &mod)
{
    server.Send(
        Request(1, "initialize", {{"rootUri", UriOf(mod)}, {"capabilities", json::object()}}));
    server.Answer(1, Clock::now());
    server.Send(Notification("initialized", json::object()));
}

void Report(const char *figure, const std::string &value, const std::string &target, bool met)
{
    std::printf("%-44s %-26s %-30s %s\n", figure, value.c_str(), target.c_str(),
                met ? "met" : "MISSED");
}

// Both numbers are always passed; a format that uses only one ignores the second. A text longer
// than 127 characters is cut off.
std::string Format(const char *format, double a, double b = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

int main()
{
    const fs::path root =
        fs::temp_directory_path() / ("kettrow-bench-lsp-" + std::to_string(getpid()));
    const fs::path mod = root / "largest";
    fs::create_directories(mod);
    // The same mod as the window's benchmark.
    if (std::system(
            ("\"" BENCH_WINDOW_PROGRAM "\" --write-mod \"" + mod.string() + "\"").c_str()) != 0)
        return 1;
    const fs::path items = mod / "sys" / "items.inf";
    const fs::path combinations = mod / "sys" / "combinations.inf";
    const std::string itemsUri = UriOf(items), combinationsUri = UriOf(combinations);

    // The window's start on the same mod, from exec to its first drawing.
    pid_t xvfb = 0;
    // Xvfb is started only when DISPLAY is unset or empty. The window is then forced onto xcb so
    // that an X server draws it.
    if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
        xvfb = StartXvfb();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const int starts = 7;
    std::vector<double> windowStarts, serverStarts;
    {
        StartWatch watch;
        // watch.ready() can end the loop early. A measurement that returns nothing adds no window
        // time, but the server is still started and timed in the same pass.
        for (int i = 0; i < starts && watch.ready(); ++i) {
            if (const auto figures = watch.measure({KETTROW_PROGRAM}, mod))
                windowStarts.push_back(figures->paintedMs);
            // The server's start, interleaved: from exec to the first
            // diagnostics of every file.
            Server server(mod);
            // No initialized notification is sent here: the server is timed from its start until
            // the combination file's diagnostics, and the answer to initialize is skipped on the
            // way. The Server goes out of scope at the end of each pass, so every pass starts a
            // new process.
            server.Send(Request(1, "initialize",
                                {{"rootUri", UriOf(mod)}, {"capabilities", json::object()}}));
            server.Diagnostics(combinationsUri, server.started);
            serverStarts.push_back(Milliseconds(Clock::now() - server.started));
        }
    }
    if (xvfb)
        kill(xvfb, SIGTERM);

    Server server(mod);
    Initialize(server, mod);
    server.Diagnostics(combinationsUri, Clock::now());
    // The files are read as bytes and converted from Windows-1251 to UTF-8 before they are sent as
    // document text.
    const std::string itemsText = Windows1251ToUtf8(ReadFile(items));
    const std::string combinationsText = Windows1251ToUtf8(ReadFile(combinations));
    server.Send(Notification("textDocument/didOpen", {{"textDocument",
                                                       {{"uri", itemsUri},
                                                        {"languageId", "stranded2-inf"},
                                                        {"version", 1},
                                                        {"text", itemsText}}}}));
    server.Send(Notification("textDocument/didOpen", {{"textDocument",
                                                       {{"uri", combinationsUri},
                                                        {"languageId", "stranded2-inf"},
                                                        {"version", 1},
                                                        {"text", combinationsText}}}}));
    int64_t id = 10;
    // A query that matches nothing. Waiting for its answer places the memory reading below after
    // both didOpen notifications have been sent.
    server.Send(Request(++id, "workspace/symbol", {{"query", "nothing like it"}}));
    server.Answer(id, Clock::now());
    const long openedKb = server.ResidentKilobytes();

    // An edit that takes item 37 away (its id out of the table) and one that
    // gives it back: each flags or clears the req= and gen= naming it, the
    // last diagnostics it causes are the combination file's.
    std::vector<double> edits;
    int version = 1;
    const int editCount = 1000;
    for (int i = 0; i < editCount; ++i) {
        const Clock::time_point sent = Clock::now();
        // The "37" of "id=37" on line 36 * 4 + 36 / 7's editor= lines.
        const json range = {{"start", Position(36 * 4 + 5, 3)},
                            {"end", Position(36 * 4 + 5, i % 2 ? 7 : 5)}};
        const json change = {{"range", range}, {"text", i % 2 ? "37" : "9037"}};
        server.Send(Notification("textDocument/didChange",
                                 {{"textDocument", {{"uri", itemsUri}, {"version", ++version}}},
                                  {"contentChanges", json::array({change})}}));
        // Each edit is timed from its send until the combination file's diagnostics arrive.
        edits.push_back(server.Diagnostics(combinationsUri, sent));
    }
    const long editedKb = server.ResidentKilobytes();

    // Requests at places spread over the combination file, as a modder moves about.
    std::mt19937 random(11);
    // Draws a line from 0 to 39999, takes the start of its 20-line block and adds 2 + line % 18.
    // For example, 45 gives 40 + 2 + 9 = 51, which is offset 11 of its block.
    std::uniform_int_distribution<int> combinationLine(0, 2000 * 20 - 1);
    const auto entryLine = [&] {
        const int line = combinationLine(random);
        return line - line % 20 + 2 + line % 18; // a req= or gen= line
    };
    struct Timed {
        const char *name;
        std::vector<double> times;
    };
    std::vector<Timed> requests{{"hover", {}},
                                {"definition", {}},
                                {"references", {}},
                                {"inlay hints of one screen (60 lines)", {}},
                                {"document symbols, 2000 items", {}},
                                {"document symbols, 2000 combinations", {}}};
    for (int i = 0; i < 200; ++i) {
        const int line = entryLine();
        const json at = {{"textDocument", {{"uri", combinationsUri}}},
                         {"position", Position(line, 4)}};
        // The six requests are built in the same order as `requests`, so messages[r] is timed into
        // requests[r]. Each one is sent only after the answer to the previous one, so no two
        // requests overlap.
        const json messages[] = {
            Request(++id, "textDocument/hover", at),
            Request(++id, "textDocument/definition", at),
            Request(++id, "textDocument/references",
                    {{"textDocument", at["textDocument"]},
                     {"position", at["position"]},
                     {"context", {{"includeDeclaration", true}}}}),
            Request(++id, "textDocument/inlayHint",
                    {{"textDocument", at["textDocument"]},
                     {"range", {{"start", Position(line, 0)}, {"end", Position(line + 60, 0)}}}}),
            Request(++id, "textDocument/documentSymbol", {{"textDocument", {{"uri", itemsUri}}}}),
            Request(++id, "textDocument/documentSymbol",
                    {{"textDocument", {{"uri", combinationsUri}}}}),
        };
        for (size_t r = 0; r < requests.size(); ++r) {
            const Clock::time_point sent = Clock::now();
            server.Send(messages[r]);
            requests[r].times.push_back(server.Answer(messages[r]["id"].get<int64_t>(), sent));
        }
    }

    // Completion of an entry's id, on lines as they are (digits typed), and
    // renames of items to an id made free first (item 37's id taken out of
    // the table), each computed, not applied.
    std::vector<double> completions, renames;
    for (int i = 0; i < 200; ++i) {
        const int line = entryLine();
        const Clock::time_point sent = Clock::now();
        // Character 6 is the position of the completion.
        server.Send(Request(
            ++id, "textDocument/completion",
            {{"textDocument", {{"uri", combinationsUri}}}, {"position", Position(line, 6)}}));
        completions.push_back(server.Answer(id, sent));
    }
    {
        // Puts "9037" back in place of the restored "37", so that "37" is free for the renames
        // below. The renames are only requested: no workspace edit they return is applied, so
        // every rename sees the same text.
        const json range = {{"start", Position(36 * 4 + 5, 3)}, {"end", Position(36 * 4 + 5, 5)}};
        server.Send(Notification(
            "textDocument/didChange",
            {{"textDocument", {{"uri", itemsUri}, {"version", ++version}}},
             {"contentChanges", json::array({{{"range", range}, {"text", "9037"}}})}}));
        for (int i = 0; i < 100; ++i) {
            const int line = entryLine();
            const Clock::time_point sent = Clock::now();
            server.Send(Request(++id, "textDocument/rename",
                                {{"textDocument", {{"uri", combinationsUri}}},
                                 {"position", Position(line, 4)},
                                 {"newName", "37"}}));
            renames.push_back(server.Answer(id, sent));
        }
    }

    std::printf("largest mod: 2000 items, 2000 combinations of 9 + 9 entries, 300 icons\n\n");
    std::printf("%-44s %-26s %-30s\n", "figure", "measured", "target");
    const double windowStart = Percentile(windowStarts, 0.5);
    const double serverStart = Percentile(serverStarts, 0.5);
    // This figure is marked as met only when the window was timed and the server's median start is
    // no longer than the window's median start.
    Report("start: exec to every file's diagnostics",
           Format("%.0f ms (median of %.0f)", serverStart, double(serverStarts.size())),
           windowStarts.empty() ? "(no X server: window not timed)"
                                : Format("<= the window's %.0f ms", windowStart),
           !windowStarts.empty() && serverStart <= windowStart);
    // No target, so this line always prints "met".
    Report("edit to its last diagnostics, median", Format("%.2f ms", Percentile(edits, 0.5)), "",
           true);
    Report("edit to its last diagnostics, p95", Format("%.2f ms", Percentile(edits, 0.95)),
           "<= 20 ms", Percentile(edits, 0.95) <= 20);
    for (const Timed &timed : requests)
        Report((std::string(timed.name) + ", p95").c_str(),
               Format("%.2f ms (median %.2f)", Percentile(timed.times, 0.95),
                      Percentile(timed.times, 0.5)),
               "<= 5 ms", Percentile(timed.times, 0.95) <= 5);
    Report("completion of an id, p95",
           Format("%.2f ms (median %.2f)", Percentile(completions, 0.95),
                  Percentile(completions, 0.5)),
           "<= 10 ms", Percentile(completions, 0.95) <= 10);
    // Percentile at 1.0 is the slowest rename.
    Report("rename's workspace edit, max",
           Format("%.2f ms (median %.2f)", Percentile(renames, 1.0), Percentile(renames, 0.5)),
           "<= 50 ms", Percentile(renames, 1.0) <= 50);
    Report("resident memory, both files open", Format("%.1f MB", double(openedKb) / 1024),
           "<= 60 MB", openedKb <= 60 * 1024);
    // Memory figures are in kilobytes: at most 60 × 1024 in total, and at most 1024 more after the
    // edits than with both files just opened.
    Report(
        "resident memory after 1000 edits",
        Format("%.1f MB (%+.2f MB)", double(editedKb) / 1024, double(editedKb - openedKb) / 1024),
        "<= 60 MB, at most +1 MB", editedKb <= 60 * 1024 && editedKb - openedKb <= 1024);
    (void)editCount;
    // The Server declared in main still holds its pipes and process at this point; its destructor
    // runs only when main returns.
    fs::remove_all(root);
    return 0;
}
