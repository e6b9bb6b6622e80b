#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One mod folder and what reading it must leave behind: the tables' dump
// (see DumpTables) and the message of the error that stopped reading, if any.
struct ReaderCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
    std::string dump;
    std::string error = {};
};

// Failures show the case's name, not its bytes.
inline void PrintTo(const ReaderCase &readerCase, std::ostream *out) { *out << readerCase.name; }
