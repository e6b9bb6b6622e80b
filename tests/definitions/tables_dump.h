#pragma once

#include <string>

// Runs the item and then the combination reader in the working directory as
// the program's start-up does, stopping at the first error; returns its
// message, or "" when both finished.
std::string ReadBoth();

// Every row of the tables that any reader wrote, as text, for golden dumps.
std::string DumpTables();
