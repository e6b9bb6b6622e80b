#pragma once

// The definition files read once for two: the readers fill the tables and a
// DefinitionCheck is fed the very same lines, so that the window, which
// follows the files and lists their problems, reads each file one time.

#include <optional>
#include <string>

class DefinitionCheck;

// Reads every item file, then every combination file, of the working
// directory, each file's bytes once, and hands each line to the readers, as
// ReadItemFiles and then ReadCombinationFiles read it, and to `check`
// (calling its StartCombinations between the two kinds; the caller calls
// Finish). The readers stop at their first error, a file that cannot be read
// or a number they cannot convert, and read nothing after it; the check goes
// on to the end. Returns that error's message, none when the readers read
// everything; the tables then hold what was read before it.
std::optional<std::string> ReadAndCheckDefinitionFiles(DefinitionCheck &check);
