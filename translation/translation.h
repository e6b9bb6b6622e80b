#pragma once

// The program's own texts in the user's language: Russian under a Russian
// locale, else English, as written in the sources. The texts the window has
// always had (caption, tabs, menu, About, the start-up box) are not among
// them: they stay as they are in every locale.
//
// The help, the command line's messages and the check run before any
// application object exists, when QCoreApplication::translate() finds no
// translator; Translated() holds its own.

#include <string>

#include <QString>

#include "texts.h"

// Loads the translation for MessageLanguage() from `folder`, or without it
// from the program's own: "translations" beside the program in the build
// tree, else the installed share/kettrow/translations. Returns false, with
// the texts left in English, when there is no translation to load or it
// cannot be read. May be called again to reload.
bool LoadTranslation(const std::string &folder = {});

// `source` in the user's language; `source` itself when the translation has
// none. lupdate reads calls to it as it reads QCoreApplication::translate.
QString Translated(const char *context, const char *source);
