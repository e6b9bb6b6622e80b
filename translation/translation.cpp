/*
 * Holds one process-wide Qt translator for MessageLanguage() and answers lookups from it, falling
 * back to the UTF-8 source. LoadTranslation first empties the slot, so a failed or English reload
 * leaves every text in English. Translated reads whatever translator is loaded at the time.
 */
#include "translation.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include <QTranslator>

#include "translation_location.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<QTranslator> &Loaded()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::string ProgramTranslationFolder()
{
    std::error_code error;
    // /proc/self/exe is a link to the running executable; when it cannot be read, an empty folder
    // is returned.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // A "translations" folder beside the program, as in the build tree, wins over the installed
    // location.
    const fs::path beside = program.parent_path() / "translations";
    if (fs::is_directory(beside, error))
        return beside.string();
    return (program.parent_path() / TranslationFolderFromProgram).lexically_normal().string();
}

} // namespace

bool LoadTranslation(const std::string &folder)
{
    Loaded().reset();
    const std::string language = MessageLanguage();
    if (language.empty())
        return false;
    const std::string from = folder.empty() ? ProgramTranslationFolder() : folder;
    auto translator = std::make_unique<QTranslator>();
    // The file searched for is the stem, an underscore and the language, such as stem_ru, in
    // `from`.
    if (!translator->load(QString::fromStdString(std::string(TranslationFileStem) + "_" + language),
                          QString::fromStdString(from)))
        return false;
    Loaded() = std::move(translator);
    return true;
}

QString Translated(const char *context, const char *source)
{
    if (const auto &translator = Loaded()) {
        const QString text = translator->translate(context, source);
        // QTranslator returns an empty string when it has no translation, and that empty string
        // means falling back to the source.
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}
