#pragma once

// The answers to an editor's questions about a mod: each reads the mod's
// analysis as it is and builds the protocol's result. The mod's folder is
// the working directory while they run.

#include <string>

#include "document_text.h"
#include "workspace.h"

// What a feature needs beside the mod.
struct FeatureContext {
    PositionEncoding encoding = PositionEncoding::Utf16;
    bool markdown = true; // the editor shows markdown (and images in it)
    PictureDecoder *pictures = nullptr;
};

// Each answers with JSON text, written straight: an outline of a large mod
// holds thousands of entries.

// The diagnostics of one file, as publishDiagnostics carries them: its
// problems, in the order of their lines. `file` is null for an entry that
// could not be read (a folder, a named pipe): its problems stand at its start.
std::string FileDiagnostics(const Workspace::Mod &mod, const ModFile *file,
                            std::vector<const Problem *> problems, const FeatureContext &context);

std::string Hover(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                  const FeatureContext &context);
std::string Definition(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                       const FeatureContext &context);
std::string References(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                       bool includeDeclaration, const FeatureContext &context);
std::string InlayHints(const Workspace::Mod &mod, const ModFile &file, TextPosition start,
                       TextPosition end, const FeatureContext &context);
std::string DocumentSymbols(const Workspace::Mod &mod, const ModFile &file,
                            const FeatureContext &context);
// Items and combinations of every mod whose name or id text holds `query`,
// letter case ignored.
std::string WorkspaceSymbols(const Workspace &workspace, const std::string &query,
                             const FeatureContext &context);
