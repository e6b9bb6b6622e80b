// kettrow.exe: the check and the language server for Windows modders, on the
// code the Linux program runs. It only names the steps, as Project1.cpp does.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "mod_check.h"
#include "mod_paths.h"
#include "server_loop.h"
#include "windows_command_line.h"
#include "windows_picture_decoder.h"

namespace {

// The arguments as UTF-16 from the system, so that a Cyrillic folder name
// survives whatever the console's code page, then UTF-8 as the shared code
// takes paths.
std::vector<std::string> Arguments()
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i)
        arguments.push_back(Utf8OfWide(wide[i], wcslen(wide[i])));
    LocalFree(wide);
    return arguments;
}

} // namespace

int main()
{
    // Bytes out as they are: the report is UTF-8, as on Linux, and the
    // protocol's "\r\n" must not become "\r\r\n", nor a 0x1A end the input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console shows that UTF-8 as text (a pipe takes the bytes anyway).
    SetConsoleOutputCP(CP_UTF8);

    const ConsoleCommand command = ParseConsoleCommand(Arguments());
    if (command.mode == ConsoleCommand::Mode::Exit) {
        std::fputs(command.output.c_str(), stdout);
        std::fputs(command.errors.c_str(), stderr);
        return command.exitStatus;
    }
    WindowsPictureDecoder pictures;
    if (command.mode == ConsoleCommand::Mode::LanguageServer)
        return RunLanguageServer(pictures);
    if (command.folder) {
        if (const std::string error = EnterFolderLine(*command.folder); !error.empty()) {
            std::fputs(error.c_str(), stderr);
            return 2;
        }
    }
    return RunModCheck(command.folder.value_or(std::string()), std::cout, std::cerr, pictures);
}
