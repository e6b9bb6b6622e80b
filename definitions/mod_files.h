#pragma once

// Reading a mod's definition files: every file that a pattern finds (see
// mod_paths.h), line by line (see line_rules.h).

#include <string_view>

#include "line_rules.h"
#include "mod_paths.h"

// Calls lineHandler with every line of every file that FindDefinitionFiles
// gives for `pattern`, file by file, each file read to its end and closed
// before the next is opened. An entry that is no longer a regular file when
// it is opened is skipped.
//
// Throws InputOutputError when a file cannot be opened or read; whatever
// lineHandler throws ends the scan too. Either way the file is closed.
void ForEachDefinitionFile(std::string_view pattern, const LineHandler &lineHandler);
