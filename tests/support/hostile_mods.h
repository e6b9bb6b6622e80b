#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A line of "kettrow --check" in the mod's folder, in either language.
struct ReportLine {
    std::string english;
    std::string russian;
};

// Mod folders as bad as a mod downloaded from anywhere can be. Each case
// writes its folder and says what the program must make of it: the text of
// the start-up error box ("" for none), how many rows each view then
// shows, and, where the case is about what the check finds, the check's
// report, which the window's problems list shows too. The in-process tests
// and the end-to-end run under X share them.
struct HostileMod {
    std::string name;
    void (*write)(const std::filesystem::path &folder);
    // May hold "@MOD@", the folder's absolute path, and "@EACCES@",
    // "@ENOENT@" or "@ELOOP@", the system's text for that error number in
    // the user's language.
    std::string box;
    int itemRows;
    int combinationRows;
    bool needsUnprivilegedUser = false; // permissions bite only below root
    // Markers as in `box`.
    std::optional<std::vector<ReportLine>> report = std::nullopt;
};

const std::vector<HostileMod> &HostileMods();

// `box` with its markers replaced.
std::string ExpectedBox(const HostileMod &mod, const std::filesystem::path &folder);

// The report's lines in the user's language (MessageLanguage), markers
// replaced; nothing when the case states none.
std::optional<std::vector<std::string>> ExpectedReport(const HostileMod &mod,
                                                       const std::filesystem::path &folder);
