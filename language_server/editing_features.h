#pragma once

// What helps a modder write: completion by name, quick fixes for what the
// check can mend with certainty, renaming an item's id across the mod, and
// the colours of every line the readers take. Each answers with JSON text.

#include <string>

#include "editor_features.h"

// Completion at a position: after "req=" or "gen=", the mod's items by
// name (or id, for digits); in an item file's "id=", the free ids; on a
// line without "=", the keys this kind of file reads; after "icon=", the
// mod's picture files.
std::string Completion(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                       const FeatureContext &context);

// Quick fixes for the problems on the lines of a range.
std::string CodeActions(const Workspace::Mod &mod, const ModFile &file, TextPosition start,
                        TextPosition end, const FeatureContext &context);

// The id under a position that a rename would change, or null.
std::string PrepareRename(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                          const FeatureContext &context);

// The workspace edit that gives the item under a position the id
// `newName`: its "id=" lines and every "req=" and "gen=" naming it. When it
// cannot be done, nothing is returned and `refusal` says why.
std::string Rename(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                   const std::string &newName, const FeatureContext &context, std::string &refusal);

// The token types and modifiers of SemanticTokens, in the legend's order.
extern const char *const SemanticTokenTypes[5];
extern const char *const SemanticTokenModifiers[1];
std::string SemanticTokens(const Workspace::Mod &mod, const ModFile &file,
                           const FeatureContext &context);
