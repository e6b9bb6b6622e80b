#pragma once

// The language server: the protocol's life (initialize, shutdown, exit),
// the documents an editor opens and changes, and the answers, over one
// workspace. One object on one thread; messages are handed to it in the
// order they came, and what they change is read again when they are done.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "document_text.h"
#include "picture_files.h"
#include "workspace.h"

class LanguageServer {
public:
    // Writes one message's body to the editor.
    using Send = std::function<void(const std::string &body)>;
    // Writes one line of the server's own diagnostics (standard error).
    using Log = std::function<void(const std::string &line)>;

    LanguageServer(Send send, Log log, PictureDecoder &pictures);

    // Messages as they came, in order; a $/cancelRequest among them cancels
    // a request before it among them that is not answered yet.
    void Receive(const std::vector<std::string> &bodies);
    // A message that could not be read: answered with an error of no id.
    void Unreadable(int code, const std::string &why);
    // The disk changed where a watch of the server's own looks.
    void DiskChanged();
    // Reads again what the messages changed and sends the diagnostics that
    // changed with it.
    void Settle();

    bool Exited() const { return exited; }
    // The protocol's exit status: 0 after a shutdown request, else 1.
    int ExitStatus() const { return shutDown ? 0 : 1; }
    // Whether the editor watches the files for the server: else the server
    // watches WatchedFolders() itself.
    bool ClientWatches() const { return clientWatches; }
    std::vector<FolderWatch::Folder> WatchedFolders() const { return workspace.WatchedFolders(); }

private:
    using json = nlohmann::json;
    enum class State { Starting, Running, ShutDown };

    void Handle(const json &message, const std::set<std::string> &cancelled);
    void Request(const json &id, const std::string &method, const json &params);
    void Notification(const std::string &method, const json &params);

    json Initialize(const json &params);
    void Initialized();
    void DidOpen(const json &params);
    void DidChange(const json &params);
    void DidClose(const json &params);
    void DidChangeWorkspaceFolders(const json &params);
    void DidChangeWatchedFiles(const json &params);

    // The mod and file of a request's document, its analysis made current;
    // null when the document is no definition file of a mod.
    const Workspace::Mod *ModOfDocument(const json &params, const ModFile **file);

    void Respond(const json &id, json result);
    // A result already written as JSON text.
    void RespondText(const json &id, const std::string &result);
    void RespondError(const json &id, int code, const std::string &message);
    void Notify(const std::string &method, json params);
    void PublishDiagnostics();

    Send send;
    Log log;
    PictureDecoder &pictures;
    Workspace workspace;
    State state = State::Starting;
    bool shutDown = false;
    bool exited = false;
    PositionEncoding encoding = PositionEncoding::Utf16;
    bool clientWatches = false;
    bool clientShowsImages = true;
    int64_t nextRequestId = 1;
    // What was published last for each document, to send only changes.
    std::map<std::string, std::string> published;
};
