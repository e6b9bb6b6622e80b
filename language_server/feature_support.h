#pragma once

// What the language server's answers share: finding what stands at an
// editor's position, and writing places as the protocol has them.

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "editor_features.h"
#include "json_text.h"

nlohmann::json PositionJson(TextPosition position);
nlohmann::json RangeJson(const TextRange &range);
void WritePosition(JsonText &out, TextPosition position);
void WriteRange(JsonText &out, const TextRange &range);

// `path` in `folder`, unless it is absolute.
std::string Join(const std::string &folder, const std::string &path);
// Markdown that shows `text` as it is.
std::string Escaped(std::string_view text);
std::string Base64(std::string_view bytes);

// The facts of one line of a file, or of a whole file, in the order read.
std::pair<const Fact *, const Fact *> FactsOn(const ModAnalysis &analysis, size_t checkFile,
                                              size_t line);
std::pair<const Fact *, const Fact *> FactsOfFile(const ModAnalysis &analysis, size_t checkFile);
// Whether a column lies in a span of some length (its end included: a
// cursor just after a number is on it).
bool Within(Span span, size_t column);

// What stands at an editor's position: the fact of its line, and whether it
// is the ",stay" of an entry.
struct Found {
    const Fact *fact = nullptr;
    bool onStay = false;
    size_t column = 0; // the readers' column of the position
};
Found FactAt(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
             const FeatureContext &context);

// The item a fact names, or -1.
int32_t ItemOf(const Fact &fact);
const ModFile *FileOfCheckFile(const ModAnalysis &analysis, size_t checkFile);
// Writes the location of a place; false, writing nothing, when its file is
// none of the mod's.
bool WriteLocation(JsonText &out, const ModAnalysis &analysis, LinePlace place, Span span,
                   const FeatureContext &context);
nlohmann::json LocationOf(const ModAnalysis &analysis, LinePlace place, Span span,
                          const FeatureContext &context);
// The "id=" line that defines an item's row, as the views name its place.
const Fact *DefiningFact(const ModAnalysis &analysis, int32_t item);
// An item's name as the window shows it (UTF-8), "" for none.
std::string ItemName(const ModAnalysis &analysis, int32_t item);
// A stable name for each kind of problem, as the diagnostic's code.
const char *CodeOf(ProblemKind kind);
