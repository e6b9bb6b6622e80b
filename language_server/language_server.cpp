/*
 * Turns the editor's JSON-RPC messages into work on one workspace and writes the answers back
 * through `send`. Receive parses a batch with a nesting limit and collects every cancelled id
 * first; Handle then sorts each message into a request, a notification or a reply to the server's
 * own request. Request keeps the initialize and shutdown order through `state` and dispatches
 * features through a static table, with workspace/symbol and rename handled apart. Notifications
 * only mark the workspace; Settle, or a request that needs an analysis, refreshes it, and
 * PublishDiagnostics sends only diagnostics that differ from `published`.
 */
#include "language_server.h"

#include <algorithm>

#include <unistd.h>

#include "editing_features.h"
#include "editor_features.h"
#include "feature_support.h"
#include "file_uri.h"
#include "program_info.h"
#include "texts.h"

using json = nlohmann::json;

namespace {

// The protocol's error codes.
constexpr int ParseError = -32700;
constexpr int InvalidRequest = -32600;
constexpr int MethodNotFound = -32601;
constexpr int InvalidParams = -32602;
constexpr int InternalError = -32603;
constexpr int ServerNotInitialized = -32002;
constexpr int RequestCancelled = -32800;
constexpr int RequestFailed = -32803;

// Deeper than any message of the protocol nests; a body nested deeper is
// refused rather than held (each level costs memory).
constexpr int MostDepth = 64;

// A request's parameters that are not as the protocol says.
struct BadParams : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives a shared static null when `object` is no object or lacks the member, so chained lookups
// such as Member(Member(p, "a"), "b") never throw; callers test the type of what comes back.
const json &Member(const json &object, const char *name)
{
    static const json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(name);
    return found == object.end() ? none : *found;
}

// A missing or non-string member throws BadParams, which Handle answers with InvalidParams.
std::string StringMember(const json &object, const char *name)
{
    const json &value = Member(object, name);
    if (!value.is_string())
        throw BadParams(std::string("\"") + name + "\" must be a string");
    return value.get<std::string>();
}

// Accepts signed and unsigned integers; an unsigned value over INT64_MAX is clamped rather than
// wrapped, so 18446744073709551615 gives 9223372036854775807. A float such as 3.0 is refused.
int64_t IntegerMember(const json &object, const char *name)
{
    const json &value = Member(object, name);
    if (!value.is_number_integer() && !value.is_number_unsigned())
        throw BadParams(std::string("\"") + name + "\" must be an integer");
    if (value.is_number_unsigned())
        return int64_t(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX));
    return value.get<int64_t>();
}

// Both coordinates must be integers; their range is not checked here.
TextPosition PositionMember(const json &object, const char *name)
{
    const json &position = Member(object, name);
    if (!position.is_object())
        throw BadParams(std::string("\"") + name + "\" must be a position");
    return {IntegerMember(position, "line"), IntegerMember(position, "character")};
}

// Throws BadParams when textDocument or its uri is missing or not a string.
std::string UriMember(const json &params)
{
    return StringMember(Member(params, "textDocument"), "uri");
}

// True only for an array holding exactly this string; items that are no strings are passed over.
bool HasString(const json &list, std::string_view wanted)
{
    if (!list.is_array())
        return false;
    return std::any_of(list.begin(), list.end(),
                       [&](const json &item) { return item.is_string() && item == wanted; });
}

} // namespace

LanguageServer::LanguageServer(Send send, Log log, PictureDecoder &pictures)
    : send(std::move(send)), log(std::move(log)), pictures(pictures), workspace(pictures)
{
}

// The replace handler writes invalid UTF-8 in strings as U+FFFD instead of throwing while dumping;
// -1 gives compact text.
void LanguageServer::Respond(const json &id, json result)
{
    send(json({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}})
             .dump(-1, ' ', false, json::error_handler_t::replace));
}

// Splices `result` in unparsed, so it must already be valid JSON text; the 64 extra bytes cover
// the envelope and a short id.
void LanguageServer::RespondText(const json &id, const std::string &result)
{
    std::string body;
    body.reserve(result.size() + 64);
    body += "{\"jsonrpc\":\"2.0\",\"id\":";
    body += id.dump();
    body += ",\"result\":";
    body += result;
    body += '}';
    send(body);
}

// `id` is null when the message's own id is unknown or unusable.
void LanguageServer::RespondError(const json &id, int code, const std::string &message)
{
    send(json({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}})
             .dump(-1, ' ', false, json::error_handler_t::replace));
}

// A message with no id, which the editor never answers.
void LanguageServer::Notify(const std::string &method, json params)
{
    send(json({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}})
             .dump(-1, ' ', false, json::error_handler_t::replace));
}

// A code of 0 stands for no particular code and falls back to ParseError.
void LanguageServer::Unreadable(int code, const std::string &why)
{
    log("unreadable message: " + why);
    RespondError(nullptr, code == 0 ? ParseError : code, why);
}

// Two passes: every body is parsed and its cancellations gathered before any message is handled,
// so a $/cancelRequest later in the batch still stops an earlier request in it. Ids are compared
// by their dumped text, so the number 5 and the string "5" stay different.
void LanguageServer::Receive(const std::vector<std::string> &bodies)
{
    std::vector<json> messages;
    messages.reserve(bodies.size());
    std::set<std::string> cancelled;
    for (const std::string &body : bodies) {
        bool tooDeep = false;
        // The callback refuses values past MostDepth; the final false turns parse errors into a
        // discarded value instead of an exception.
        json message = json::parse(
            body,
            [&](int depth, json::parse_event_t, json &) {
                if (depth <= MostDepth)
                    return true;
                tooDeep = true;
                return false;
            },
            false);
        // Checked before anything else, so a message with a refused level is answered as an error
        // and never handled in pruned form.
        if (tooDeep) {
            RespondError(nullptr, InvalidRequest,
                         "a message nested deeper than " + std::to_string(MostDepth) + " levels");
            continue;
        }
        if (message.is_discarded()) {
            RespondError(nullptr, ParseError, "a message that is no JSON");
            continue;
        }
        // The cancel message itself is kept and later handled as a notification, which asks
        // nothing.
        if (Member(message, "method") == "$/cancelRequest")
            cancelled.insert(Member(Member(message, "params"), "id").dump());
        messages.push_back(std::move(message));
    }
    for (const json &message : messages)
        Handle(message, cancelled);
}

void LanguageServer::Handle(const json &message, const std::set<std::string> &cancelled)
{
    // A top-level array or scalar is refused with a null id.
    if (!message.is_object()) {
        RespondError(nullptr, InvalidRequest, "a message that is no JSON object");
        return;
    }
    const json &id = Member(message, "id");
    const bool hasId = message.contains("id");
    const json &method = Member(message, "method");
    // A null or fractional id is refused, answered with a null id since it cannot be echoed back.
    if (hasId && !id.is_string() && !id.is_number_integer() && !id.is_number_unsigned()) {
        RespondError(nullptr, InvalidRequest, "an id that is neither a number nor a string");
        return;
    }
    // An id with result or error but no method is a reply, such as the one to
    // client/registerCapability, and is dropped without an answer.
    if (!method.is_string()) {
        // A response to a request of ours: nothing waits for it.
        if (hasId && (message.contains("result") || message.contains("error")))
            return;
        RespondError(hasId ? id : json(nullptr), InvalidRequest, "a message without a method");
        return;
    }
    const json &params = Member(message, "params");
    // No id means a notification: never answered, even when its params are bad.
    if (!hasId) {
        Notification(method.get<std::string>(), params);
        return;
    }
    // A cancelled request is answered with RequestCancelled and never run.
    if (cancelled.contains(id.dump())) {
        RespondError(id, RequestCancelled, "cancelled");
        return;
    }
    // BadParams from parameter parsing becomes InvalidParams; any other std::exception is logged
    // and sent as InternalError with its text.
    try {
        Request(id, method.get<std::string>(), params);
    } catch (const BadParams &error) {
        RespondError(id, InvalidParams, error.what());
    } catch (const std::exception &error) {
        log(std::string("internal error: ") + error.what());
        RespondError(id, InternalError, error.what());
    }
}

// Only one initialize is accepted, and only while Starting; before it every other request gets
// ServerNotInitialized, and after shutdown every request gets InvalidRequest.
void LanguageServer::Request(const json &id, const std::string &method, const json &params)
{
    if (method == "initialize") {
        if (state != State::Starting) {
            RespondError(id, InvalidRequest, "initialize was sent before");
            return;
        }
        // If Initialize throws, state stays Starting, so a later initialize may still succeed.
        json result = Initialize(params);
        Respond(id, std::move(result));
        state = State::Running;
        return;
    }
    if (state == State::Starting) {
        RespondError(id, ServerNotInitialized, "the server is not initialized");
        return;
    }
    if (state == State::ShutDown) {
        RespondError(id, InvalidRequest, "the server is shut down");
        return;
    }
    // shutDown makes ExitStatus 0; the workspace is left as it is.
    if (method == "shutdown") {
        state = State::ShutDown;
        shutDown = true;
        Respond(id, nullptr);
        return;
    }

    // Built per request from the encoding and image support fixed at initialize.
    FeatureContext context{encoding, clientShowsImages, &pictures};
    // Not tied to one document, so it skips ModOfDocument and the feature table; a query that is
    // no string searches with an empty one.
    if (method == "workspace/symbol") {
        if (workspace.NeedsRefresh())
            Settle();
        const json &query = Member(params, "query");
        RespondText(id, WorkspaceSymbols(
                            workspace, query.is_string() ? query.get<std::string>() : "", context));
        return;
    }
    using Feature = std::string (*)(const Workspace::Mod &, const ModFile &, const json &,
                                    const FeatureContext &);
    // Built once; the lambdas capture nothing, so each converts to a plain Feature pointer. Each
    // lambda reads its own positions, and a bad one throws BadParams up to Handle.
    static const std::map<std::string, Feature> features = {
        {"textDocument/hover",
         [](const Workspace::Mod &mod, const ModFile &file, const json &params,
            const FeatureContext &context) {
             return Hover(mod, file, PositionMember(params, "position"), context);
         }},
        {"textDocument/definition",
         [](const Workspace::Mod &mod, const ModFile &file, const json &params,
            const FeatureContext &context) {
             return Definition(mod, file, PositionMember(params, "position"), context);
         }},
        {"textDocument/references",
         [](const Workspace::Mod &mod, const ModFile &file, const json &params,
            const FeatureContext &context) {
             // The declaration is left out unless includeDeclaration is the boolean true.
             const json &include = Member(Member(params, "context"), "includeDeclaration");
             return References(mod, file, PositionMember(params, "position"),
                               include.is_boolean() && include.get<bool>(), context);
         }},
        {"textDocument/inlayHint",
         [](const Workspace::Mod &mod, const ModFile &file, const json &params,
            const FeatureContext &context) {
             const json &range = Member(params, "range");
             return InlayHints(mod, file, PositionMember(range, "start"),
                               PositionMember(range, "end"), context);
         }},
        {"textDocument/documentSymbol",
         [](const Workspace::Mod &mod, const ModFile &file, const json &,
            const FeatureContext &context) { return DocumentSymbols(mod, file, context); }},
        {"textDocument/completion",
         [](const Workspace::Mod &mod, const ModFile &file, const json &params,
            const FeatureContext &context) {
             return Completion(mod, file, PositionMember(params, "position"), context);
         }},
        {"textDocument/codeAction",
         [](const Workspace::Mod &mod, const ModFile &file, const json &params,
            const FeatureContext &context) {
             const json &range = Member(params, "range");
             return CodeActions(mod, file, PositionMember(range, "start"),
                                PositionMember(range, "end"), context);
         }},
        {"textDocument/prepareRename",
         [](const Workspace::Mod &mod, const ModFile &file, const json &params,
            const FeatureContext &context) {
             return PrepareRename(mod, file, PositionMember(params, "position"), context);
         }},
        {"textDocument/semanticTokens/full",
         [](const Workspace::Mod &mod, const ModFile &file, const json &,
            const FeatureContext &context) { return SemanticTokens(mod, file, context); }},
    };
    // Apart from the table because Rename reports failure through `refusal`: an empty edit is
    // answered with RequestFailed and that text. newName is read first, so a bad one is refused
    // before any refresh or directory change.
    if (method == "textDocument/rename") {
        const std::string newName = StringMember(params, "newName");
        const ModFile *file = nullptr;
        const Workspace::Mod *mod = ModOfDocument(params, &file);
        std::string refusal = UserText("LanguageServer", "This is no definition file of a mod.");
        const std::string edit =
            mod ? Rename(*mod, *file, PositionMember(params, "position"), newName, context, refusal)
                : std::string();
        if (edit.empty())
            RespondError(id, RequestFailed, refusal);
        else
            RespondText(id, edit);
        return;
    }
    // An unknown method is refused before its document is looked up, so its params are never read.
    const auto feature = features.find(method);
    if (feature == features.end()) {
        RespondError(id, MethodNotFound, "no method " + method);
        return;
    }
    const ModFile *file = nullptr;
    const Workspace::Mod *mod = ModOfDocument(params, &file);
    // These four methods answer an empty list for a file outside every mod, the rest null.
    if (!mod) {
        // No definition file of a mod: nothing to say of it.
        const bool list =
            method == "textDocument/references" || method == "textDocument/inlayHint" ||
            method == "textDocument/documentSymbol" || method == "textDocument/codeAction";
        Respond(id, list ? json::array() : json(nullptr));
        return;
    }
    RespondText(id, feature->second(*mod, *file, params, context));
}

// Refreshes before the lookup so the analysis includes pending edits and disk changes, then makes
// the mod's root the process's working directory. If chdir fails, null is returned and the request
// is answered as if the file belonged to no mod.
const Workspace::Mod *LanguageServer::ModOfDocument(const json &params, const ModFile **file)
{
    const std::string uri = UriMember(params);
    if (workspace.NeedsRefresh())
        Settle();
    const Workspace::Mod *mod = workspace.ModOf(uri, file);
    // The features resolve icons as the readers do, from the mod's folder.
    if (mod && chdir(mod->root.c_str()) != 0)
        return nullptr;
    return mod;
}

// exit is honoured in any state, even before initialize.
void LanguageServer::Notification(const std::string &method, const json &params)
{
    if (method == "exit") {
        exited = true;
        return;
    }
    // Before initialize, notifications are dropped, as the protocol says.
    if (state == State::Starting)
        return;
    // Only BadParams is caught, and only logged, as a notification has no answer; other exceptions
    // leave this method and Handle uncaught.
    try {
        if (method == "initialized")
            Initialized();
        else if (method == "textDocument/didOpen")
            DidOpen(params);
        else if (method == "textDocument/didChange")
            DidChange(params);
        else if (method == "textDocument/didClose")
            DidClose(params);
        else if (method == "workspace/didChangeWorkspaceFolders")
            DidChangeWorkspaceFolders(params);
        else if (method == "workspace/didChangeWatchedFiles")
            DidChangeWatchedFiles(params);
        // Any other notification (didSave, $/setTrace, $/cancelRequest after
        // its request was answered, ...) asks nothing of this server.
    } catch (const BadParams &error) {
        log(method + ": " + error.what());
    }
}

// UTF-8 positions are chosen only when the client lists "utf-8", else UTF-16 stays. clientWatches
// needs dynamicRegistration to be exactly true. Images are assumed unless the client lists hover
// formats without markdown.
json LanguageServer::Initialize(const json &params)
{
    const json &capabilities = Member(params, "capabilities");
    if (HasString(Member(Member(capabilities, "general"), "positionEncodings"), "utf-8"))
        encoding = PositionEncoding::Utf8;
    clientWatches = Member(Member(Member(capabilities, "workspace"), "didChangeWatchedFiles"),
                           "dynamicRegistration") == true;
    const json &formats =
        Member(Member(Member(capabilities, "textDocument"), "hover"), "contentFormat");
    clientShowsImages = !formats.is_array() || HasString(formats, "markdown");

    // workspaceFolders wins over rootUri, and rootUri over rootPath, which is a plain path and
    // used as given; a folder whose uri yields no path is skipped.
    const json &folders = Member(params, "workspaceFolders");
    if (folders.is_array()) {
        for (const json &folder : folders)
            if (const std::optional<std::string> path = PathOfUri(
                    Member(folder, "uri").is_string() ? Member(folder, "uri").get<std::string>()
                                                      : ""))
                workspace.AddFolder(*path);
    } else if (const json &root = Member(params, "rootUri"); root.is_string()) {
        if (const std::optional<std::string> path = PathOfUri(root.get<std::string>()))
            workspace.AddFolder(*path);
    } else if (const json &rootPath = Member(params, "rootPath"); rootPath.is_string()) {
        workspace.AddFolder(rootPath.get<std::string>());
    }

    // Sync kind 2 is incremental, matching DidChange's range replacement; completion is triggered
    // by "=" and "\".
    return {
        {"capabilities",
         {
             {"positionEncoding", encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16"},
             {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
             {"hoverProvider", true},
             {"definitionProvider", true},
             {"referencesProvider", true},
             {"documentSymbolProvider", true},
             {"workspaceSymbolProvider", true},
             {"inlayHintProvider", true},
             {"completionProvider", {{"triggerCharacters", {"=", "\\"}}}},
             {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
             {"renameProvider", {{"prepareProvider", true}}},
             {"semanticTokensProvider",
              {{"legend",
                {{"tokenTypes", SemanticTokenTypes}, {"tokenModifiers", SemanticTokenModifiers}}},
               {"full", true}}},
             {"workspace",
              {{"workspaceFolders", {{"supported", true}, {"changeNotifications", true}}}}},
         }},
        {"serverInfo", {{"name", ProgramName}, {"version", ProgramVersion}}},
    };
}

// The registration is a request of the server's own; its id comes from nextRequestId, and the
// editor's reply is dropped by Handle. Without clientWatches nothing is sent, and the server's
// owner watches WatchedFolders() instead.
void LanguageServer::Initialized()
{
    if (clientWatches) {
        // Every file of the workspace: icons may lie anywhere in a mod.
        send(
            json(
                {{"jsonrpc", "2.0"},
                 {"id", "kettrow-" + std::to_string(nextRequestId++)},
                 {"method", "client/registerCapability"},
                 {"params",
                  {{"registrations",
                    json::array({{{"id", "kettrow-watched-files"},
                                  {"method", "workspace/didChangeWatchedFiles"},
                                  {"registerOptions",
                                   {{"watchers", json::array({{{"globPattern", "**/*"}}})}}}}})}}}})
                .dump());
    }
}

// A uri with no local path is ignored; a missing or non-integer version becomes 0, and missing
// text throws BadParams.
void LanguageServer::DidOpen(const json &params)
{
    const json &document = Member(params, "textDocument");
    const std::string uri = StringMember(document, "uri");
    const std::optional<std::string> path = PathOfUri(uri);
    if (!path)
        return;
    const json &version = Member(document, "version");
    workspace.Open(uri, *path, version.is_number_integer() ? version.get<int64_t>() : 0,
                   StringMember(document, "text"));
}

// Changes apply in order, each to the text the previous one left; one without a range replaces the
// whole text. A bad change throws after the earlier ones are applied, leaving the version and
// Edited untouched.
void LanguageServer::DidChange(const json &params)
{
    const json &identifier = Member(params, "textDocument");
    const std::string uri = StringMember(identifier, "uri");
    OpenDocument *document = workspace.Document(uri);
    if (!document) {
        log("didChange of a document that is not open: " + uri);
        return;
    }
    const json &changes = Member(params, "contentChanges");
    if (!changes.is_array())
        throw BadParams("\"contentChanges\" must be an array");
    for (const json &change : changes) {
        const std::string text = StringMember(change, "text");
        const json &range = Member(change, "range");
        if (range.is_object())
            // Positions out of the text are clamped to it, as the protocol
            // asks of positions: the edit lands, never lost.
            document->text.Replace(PositionMember(range, "start"), PositionMember(range, "end"),
                                   text, encoding);
        else
            document->text = DocumentText(text);
    }
    // A missing or non-integer version keeps the old one.
    const json &version = Member(identifier, "version");
    if (version.is_number_integer())
        document->version = version.get<int64_t>();
    workspace.Edited(*document);
}

void LanguageServer::DidClose(const json &params)
{
    // Throws BadParams when the uri is missing.
    workspace.Close(UriMember(params));
}

void LanguageServer::DidChangeWorkspaceFolders(const json &params)
{
    const json &event = Member(params, "event");
    // Removals are applied before additions, so a folder both removed and added in one event ends
    // up in the workspace.
    for (const char *kind : {"removed", "added"}) {
        const json &folders = Member(event, kind);
        if (!folders.is_array())
            continue;
        for (const json &folder : folders) {
            const json &uri = Member(folder, "uri");
            if (!uri.is_string())
                continue;
            if (const std::optional<std::string> path = PathOfUri(uri.get<std::string>())) {
                if (kind == std::string_view("added"))
                    workspace.AddFolder(*path);
                else
                    workspace.RemoveFolder(*path);
            }
        }
    }
}

void LanguageServer::DidChangeWatchedFiles(const json &)
{
    // Any event marks the disk changed, whatever files it names; the rereading waits for Settle.
    workspace.DiskChanged();
}

void LanguageServer::DiskChanged()
{
    workspace.DiskChanged();
}

// Does nothing before initialize or when nothing is pending; otherwise refreshes and publishes the
// diagnostics that changed.
void LanguageServer::Settle()
{
    if (state == State::Starting || !workspace.NeedsRefresh())
        return;
    workspace.Refresh();
    PublishDiagnostics();
}

void LanguageServer::PublishDiagnostics()
{
    // `now` collects this pass's text per uri; after the pass it replaces `published`, so the next
    // pass compares against it.
    const FeatureContext context{encoding, clientShowsImages, &pictures};
    std::map<std::string, std::string> now;
    const auto publish = [&](const std::string &uri, const std::string &diagnostics) {
        send("{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":{"
             "\"uri\":" +
             json(uri).dump(-1, ' ', false, json::error_handler_t::replace) +
             ",\"diagnostics\":" + diagnostics + "}}");
    };
    // The first offer for a uri wins within a pass; it is sent only when new or different from the
    // last one published.
    const auto offer = [&](const std::string &uri, std::string diagnostics) {
        if (now.contains(uri))
            return;
        const auto before = published.find(uri);
        if (before == published.end() || before->second != diagnostics)
            publish(uri, diagnostics);
        now.emplace(uri, std::move(diagnostics));
    };
    for (const auto &mod : workspace.Mods()) {
        const ModAnalysis &analysis = mod->analysis;
        // Each file's problems, gathered once.
        std::vector<std::vector<const Problem *>> byFile(analysis.check.files.size());
        for (const Problem &problem : analysis.check.problems)
            if (problem.place.file < byFile.size())
                byFile[problem.place.file].push_back(&problem);
        for (const ModFile &file : analysis.files) {
            // A file whose check index lies past the buckets gets an empty problem list.
            const size_t checkFile = analysis.CheckFileOf(analysis.FileNumber(file));
            offer(file.uri,
                  FileDiagnostics(*mod, &file,
                                  checkFile < byFile.size() ? std::move(byFile[checkFile])
                                                            : std::vector<const Problem *>(),
                                  context));
        }
        // What the scan met and could not read (a named pipe, a folder that
        // cannot be listed) has its problems too, at its start.
        for (size_t checkFile = 0; checkFile < byFile.size(); ++checkFile)
            if (!byFile[checkFile].empty() && analysis.fileOfCheckFile[checkFile] == SIZE_MAX)
                offer(UriOfPath(Join(mod->root, analysis.check.files[checkFile])),
                      FileDiagnostics(*mod, nullptr, std::move(byFile[checkFile]), context));
    }
    // Files that are no definition files of a mod any more: nothing to say.
    for (const auto &[uri, _] : published)
        if (!now.contains(uri))
            publish(uri, "[]");
    published = std::move(now);
}
