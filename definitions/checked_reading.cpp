/*
 * Feeds each line of the item files, then of the combination files, both to the table readers and
 * to a DefinitionCheck, so that each file is read once for both. The check sees every line and
 * every file error. The readers stop at the first error, whose message is kept in `error` and
 * returned.
 */
#include "checked_reading.h"

#include <exception>
#include <string_view>

#include "definition_check.h"
#include "definitions.h"
#include "errors.h"
#include "line_handlers.h"
#include "mod_files.h"

std::optional<std::string> ReadAndCheckDefinitionFiles(DefinitionCheck &check)
{
    std::optional<std::string> error;
    // Each line goes to the readers until one of them meets an error; the
    // check has every line.
    auto readAndCheck = [&](const NumberedLineHandler &read, auto checkLine) {
        // The check is called before the error test, so it goes on seeing lines after the readers
        // have stopped. A failure thrown by a reader becomes the one message, and later lines skip
        // the readers.
        return [&, read, checkLine](const std::string &path, size_t number, std::string_view line) {
            (check.*checkLine)(path, number, line);
            if (error)
                return;
            try {
                read(path, number, line);
            } catch (const std::exception &failure) {
                error = std::string(ErrorMessage(failure));
            }
        };
    };
    // Every file error reaches the check. A NotRegular failure sets no message, so the readers
    // carry on past such an entry.
    const FileErrorHandler onError = [&](const std::string &path, const InputOutputError &failure) {
        check.FileError(path, failure);
        // The readers pass over what is no regular file, as they always have.
        if (!error && failure.failure() != ReadFailure::NotRegular)
            error = std::string(ErrorMessage(failure));
    };
    const FileEndHandler onEnd = [&](const std::string &path, const FileShape &shape) {
        check.FileEnd(path, shape);
    };
    ForEachNumberedLine("sys\\items*.inf", readAndCheck(ReadItemLine, &DefinitionCheck::ItemLine),
                        onError, onEnd);
    check.StartCombinations();
    // After an error no combination line reaches the reader, so currentIndex is left as the item
    // reading had it.
    if (!error)
        currentIndex = 0;
    ForEachNumberedLine(
        "sys\\combinations*.inf",
        readAndCheck(MakeCombinationFileReader(), &DefinitionCheck::CombinationLine), onError,
        onEnd);
    return error;
}
