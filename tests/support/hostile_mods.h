#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Mod folders as bad as a mod downloaded from anywhere can be. Each case
// writes its folder and says what the program must make of it: the text of
// the start-up error box ("" for none) and how many rows each view then
// shows. The in-process tests and the end-to-end run under X share them.
struct HostileMod {
    std::string name;
    void (*write)(const std::filesystem::path &folder);
    // May hold "@MOD@", the folder's absolute path, and "@EACCES@", the
    // system's text for a refused permission in the user's language.
    std::string box;
    int itemRows;
    int combinationRows;
    bool needsUnprivilegedUser = false; // permissions bite only below root
};

const std::vector<HostileMod> &HostileMods();

// `box` with its markers replaced.
std::string ExpectedBox(const HostileMod &mod, const std::filesystem::path &folder);
