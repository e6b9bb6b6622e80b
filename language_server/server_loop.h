#pragma once

#include "picture_files.h"

// "kettrow --lsp": the language server over the program's standard input and
// output, until the editor says exit or closes the input. Standard output
// carries nothing but the protocol; the server's own remarks go to standard
// error. Returns the exit status the protocol asks for: 0 after a shutdown
// request, else 1.
int RunLanguageServer(PictureDecoder &pictures);
