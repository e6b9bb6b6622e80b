#pragma once

// The program's own texts in the user's language, without Qt: for the check
// and the language server, which the Windows build has without Qt. The
// translations are those of the .ts files (the one place of every
// translation), built into the program as a table.

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text for the translations where it is only looked up later (the
// entries of a table): lupdate reads it as Qt's own macro of that name.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

// The language the user asks for, from the first set of LC_ALL, LC_MESSAGES
// and LANG, as the C library decides a locale's messages: "ru" for any
// "ru..." value, else "" (English). On Windows, where none is set, the
// user's locale decides: "ru" for a Russian one.
std::string MessageLanguage();

// `source` (UTF-8) in the language of MessageLanguage(), as the .ts file of
// that language translates it in `context`; `source` itself when it has no
// finished translation. lupdate reads calls to it as it reads
// QCoreApplication::translate.
std::string UserText(const char *context, const char *source);

// `text` with %1 to %9 replaced by the arguments in order, all at once, as
// QString::arg with several arguments does: an argument's own "%2" is not
// replaced again. A % before anything else stays as it is.
std::string FormatText(std::string_view text, std::initializer_list<std::string_view> arguments);
