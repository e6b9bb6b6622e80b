#pragma once

// The answers to an editor's questions about a mod: each reads the mod's
// analysis as it is and builds the protocol's result. The mod's folder is
// the working directory while they run.

#include <string>

#include <nlohmann/json.hpp>

#include "document_text.h"
#include "workspace.h"

// What a feature needs beside the mod.
struct FeatureContext {
    PositionEncoding encoding = PositionEncoding::Utf16;
    bool markdown = true; // the editor shows markdown (and images in it)
    PictureDecoder *pictures = nullptr;
};

// The diagnostics of one file, as publishDiagnostics carries them.
nlohmann::json FileDiagnostics(const Workspace::Mod &mod, const ModFile &file,
                               const FeatureContext &context);

nlohmann::json Hover(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                     const FeatureContext &context);
nlohmann::json Definition(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                          const FeatureContext &context);
nlohmann::json References(const Workspace::Mod &mod, const ModFile &file, TextPosition position,
                          bool includeDeclaration, const FeatureContext &context);
nlohmann::json InlayHints(const Workspace::Mod &mod, const ModFile &file, TextPosition start,
                          TextPosition end, const FeatureContext &context);
nlohmann::json DocumentSymbols(const Workspace::Mod &mod, const ModFile &file,
                               const FeatureContext &context);
// Items and combinations of every mod whose name or id text holds `query`,
// letter case ignored.
nlohmann::json WorkspaceSymbols(const Workspace &workspace, const std::string &query,
                                const FeatureContext &context);
