#pragma once

// The Windows program's command line: the Linux program's options, texts and
// exit statuses, without Qt and without the window (and so without
// --choose). Arguments are UTF-8, as CommandLineToArgvW gives them
// re-encoded, whatever the console's code page.

#include <optional>
#include <string>
#include <vector>

struct ConsoleCommand {
    enum class Mode {
        Exit,           // print `output` and `errors`, then end with `exitStatus`
        Check,          // report every problem of the mod in `folder`
        LanguageServer, // answer an editor over standard input and output
    };
    Mode mode = Mode::Exit;
    std::optional<std::string> folder; // as given; none for the working directory
    int exitStatus = 0;
    std::string output; // for standard output
    std::string errors; // for standard error
};

// `arguments` begins with the program's path, as argv does.
ConsoleCommand ParseConsoleCommand(const std::vector<std::string> &arguments);

// Enters `folder`; "" when it has, else the line (ending in a line break)
// that the Linux program prints for it.
std::string EnterFolderLine(const std::string &folder);
