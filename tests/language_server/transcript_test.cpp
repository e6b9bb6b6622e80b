// The language server, message by message: each transcript (one file per
// feature, under transcripts/) sends messages and says what must come back.
// The server runs in this process, on a copy of a fixture mod, with a
// picture decoder that stands for the platform's, so the test links no Qt.
//
// A transcript: {"mod": "<fixture>", "steps": [...]}, or with "mods":
// {"<folder>": "<fixture>", ...} for several mods side by side; each step
// one of
//   {"send": MESSAGE}          handed over alone, then the server settles
//   {"batch": [MESSAGE...]}    handed over together (cancelling within)
//   {"raw": "TEXT"}            a body that is no JSON message
//   {"write": PATH, "text": T} the disk changes: T written as Windows-1251
//   {"write": PATH, "bytes": [B...]} the disk changes: these bytes written
//   {"remove": PATH}           the disk changes: PATH removed
//   {"diskChanged": true}      the server's own watch reports a change
//   {"expect": MESSAGE}        the next message out matches
//   {"expectNothing": true}    nothing more came out
//   {"drain": true}            what came out so far is of no matter
//   {"exit": STATUS}           the server has exited with STATUS
// In what is sent and expected, "$MOD" in a text stands for the mod's URI,
// {"$text": PATH} for the text of a mod file as an editor decodes it, and
// {"$lang": {"ru": A, "en": B}} for A under a Russian locale, else B. An
// expected object names only the members that matter; "$any" matches any
// value; arrays match element by element.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "file_uri.h"
#include "language_server.h"
#include "texts.h"
#include "windows_text.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Stands for the platform's decoding: a file that begins with "BAD" does not
// decode; any other's PNG is "PNG of <its name>".
class FakePictures : public PictureDecoder {
public:
    std::string Problem(const std::string &path, PictureKind) override
    {
        return Contents(path).starts_with("BAD") ? "Bitmap image is not valid" : "";
    }
    std::string Png(const std::string &path, PictureKind, int) override
    {
        return Contents(path).starts_with("BAD") ? ""
                                                 : "PNG of " + fs::path(path).filename().string();
    }

private:
    static std::string Contents(const std::string &path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

std::string ReadFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

struct Context {
    fs::path root;
    std::string uri;
};

// What the transcript writes, with its placeholders put in.
json Substituted(const json &value, const Context &context)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (size_t at = text.find("$MOD"); at != std::string::npos; at = text.find("$MOD", at))
            text.replace(at, 4, context.uri);
        return text;
    }
    if (value.is_object()) {
        if (value.size() == 1 && value.contains("$text"))
            return Windows1251ToUtf8(ReadFile(context.root / value["$text"].get<std::string>()));
        if (value.size() == 1 && value.contains("$lang"))
            return Substituted(value["$lang"][MessageLanguage() == "ru" ? "ru" : "en"], context);
        json object = json::object();
        for (const auto &[key, member] : value.items())
            object[Substituted(key, context).get<std::string>()] = Substituted(member, context);
        return object;
    }
    if (value.is_array()) {
        json array = json::array();
        for (const json &member : value)
            array.push_back(Substituted(member, context));
        return array;
    }
    return value;
}

// Where `actual` differs from `expected`, "" when nowhere.
std::string Mismatch(const json &expected, const json &actual, const std::string &where)
{
    if (expected == "$any")
        return {};
    if (expected.is_object()) {
        if (!actual.is_object())
            return where + ": expected an object, got " + actual.dump();
        for (const auto &[key, member] : expected.items()) {
            if (!actual.contains(key))
                return where + ": no member \"" + key + "\" in " + actual.dump();
            if (std::string found = Mismatch(member, actual[key], where + "." + key);
                !found.empty())
                return found;
        }
        return {};
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size())
            return where + ": expected " + expected.dump() + ", got " + actual.dump();
        for (size_t i = 0; i < expected.size(); ++i)
            if (std::string found =
                    Mismatch(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
                !found.empty())
                return found;
        return {};
    }
    if (expected != actual)
        return where + ": expected " + expected.dump() + ", got " + actual.dump();
    return {};
}

std::vector<fs::path> Transcripts()
{
    std::vector<fs::path> found;
    for (const auto &entry : fs::directory_iterator(TRANSCRIPTS_DIR))
        if (entry.path().extension() == ".json")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class Transcript : public testing::TestWithParam<fs::path> {
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        root = fs::temp_directory_path() / ("kettrow-transcript-" + std::to_string(getpid()) + "-" +
                                            GetParam().stem().string());
        fs::remove_all(root);
    }
    void TearDown() override
    {
        fs::current_path(previous);
        fs::remove_all(root);
    }

    fs::path previous;
    fs::path root;
};

TEST_P(Transcript, AnswersAsExpected)
{
    std::ifstream file(GetParam());
    const json transcript = json::parse(file);
    fs::create_directories(root);
    if (transcript.contains("mod"))
        fs::copy(fs::path(MODS_DIR) / transcript["mod"].get<std::string>(), root,
                 fs::copy_options::recursive);
    if (transcript.contains("mods"))
        for (const auto &[folder, fixture] : transcript["mods"].items())
            fs::copy(fs::path(MODS_DIR) / fixture.get<std::string>(), root / folder,
                     fs::copy_options::recursive);
    const Context context{root, UriOfPath(root.string())};

    std::deque<json> sent;
    std::vector<std::string> logged;
    FakePictures pictures;
    LanguageServer server([&](const std::string &body) { sent.push_back(json::parse(body)); },
                          [&](const std::string &line) { logged.push_back(line); }, pictures);
    size_t number = 0;
    for (const json &step : transcript["steps"]) {
        ++number;
        const std::string where =
            GetParam().filename().string() + " step " + std::to_string(number);
        if (step.contains("send")) {
            server.Receive({Substituted(step["send"], context).dump()});
            server.Settle();
        } else if (step.contains("batch")) {
            std::vector<std::string> bodies;
            for (const json &message : step["batch"])
                bodies.push_back(Substituted(message, context).dump());
            server.Receive(bodies);
            server.Settle();
        } else if (step.contains("raw")) {
            server.Receive({step["raw"].get<std::string>()});
            server.Settle();
        } else if (step.contains("write")) {
            const fs::path path = root / step["write"].get<std::string>();
            fs::create_directories(path.parent_path());
            std::string bytes;
            if (step.contains("bytes"))
                for (const json &byte : step["bytes"])
                    bytes += char(byte.get<int>());
            else
                bytes = Utf8ToWindows1251(step["text"].get<std::string>());
            std::ofstream(path, std::ios::binary) << bytes;
        } else if (step.contains("remove")) {
            fs::remove_all(root / step["remove"].get<std::string>());
        } else if (step.contains("diskChanged")) {
            server.DiskChanged();
            server.Settle();
        } else if (step.contains("expect")) {
            ASSERT_FALSE(sent.empty())
                << where << ": nothing came, expected " << step["expect"].dump();
            const json expected = Substituted(step["expect"], context);
            const std::string mismatch = Mismatch(expected, sent.front(), "message");
            ASSERT_EQ(mismatch, "") << where;
            sent.pop_front();
        } else if (step.contains("drain")) {
            sent.clear();
        } else if (step.contains("expectNothing")) {
            ASSERT_TRUE(sent.empty()) << where << ": came " << sent.front().dump();
        } else if (step.contains("exit")) {
            ASSERT_TRUE(server.Exited()) << where;
            EXPECT_EQ(server.ExitStatus(), step["exit"].get<int>()) << where;
        } else {
            FAIL() << where << ": a step of no known kind: " << step.dump();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Features, Transcript, testing::ValuesIn(Transcripts()),
                         [](const auto &info) { return info.param.stem().string(); });

} // namespace
