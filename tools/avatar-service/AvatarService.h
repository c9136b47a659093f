#pragma once

#include "BrowserPeer.h"
#include "Conversation.h"

#include "Core/Http/HttpTransport.h"
#include "Core/Net/HttpServer.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::AvatarService {

struct Options {
    int Port = 0;
    /// The local platform, which says whether a session token is its own. Without one any token is taken.
    std::string Platform;
    std::optional<HttpServer::Tls> Tls;
    std::filesystem::path Recordings;
    /// Conversations at once; a start beyond them is refused for the concurrent limit.
    int MaxSessions = 1;
    /// The far end of calls whose script does not name one: "stack", "browser" or "aiortc".
    std::string FarEnd = "stack";
    /// The script that drives the browser.
    std::filesystem::path BrowserPeer;
    /// The script that answers a call with aiortc.
    std::filesystem::path AiortcPeer;
};

/// The REST calls, the signalling socket and the conversations of the avatar service's stand-in.
class Service : public std::enable_shared_from_this<Service> {
public:
    explicit Service(Options options);

    /// Listens, and gives the address of the REST API.
    std::string Start();

private:
    Task<ServerReply> StartSession(ServerRequest request);
    Task<ServerReply> TalkTo(ServerRequest request);
    /// The signalling socket of a script that redirects it.
    Task<ServerReply> Redirect(ServerRequest request);
    Task<ServerReply> Describe(ServerRequest request);
    /// A click through two peer connections of the browser and nothing else: the reference for the calls' delays.
    Task<ServerReply> MeasureBrowserPair(ServerRequest request);
    /// The same pair with one browser here and one in the namespace that the body names (see `PairAcross`).
    Task<ServerReply> MeasurePairAcross(ServerRequest request);
    /// The browser that serves the calls of that namespace ("": this one), started when first wanted.
    std::shared_ptr<BrowserPeer> BrowserIn(const std::string& space);
    void Connect(ServerRequest request, std::shared_ptr<WebSocket> socket);
    /// The claims of a session token, or nothing when the platform disowns it.
    Task<std::optional<JsonValue>> Verify(std::string token);
    /// Tells the platform that the trainee had a turn in the attempt's conversation: its judge scores no conversation
    /// without one, as the transcript would give it nothing to go by.
    Task<> TellTraineeTurn(std::string attemptId);
    /// Throws `std::runtime_error` when the far end cannot be had.
    std::shared_ptr<FarEnd> MakeFarEnd(const ConversationScript& script, const std::string& sessionId);

    Options _options;
    HttpServer _server;
    std::shared_ptr<HttpTransport> _http = std::make_shared<HttpTransport>();
    std::string _engineHost;
    std::map<std::string, std::shared_ptr<Conversation>> _conversations;
    Subscriptions _turns;
    /// Started for the first call that wants it, one for each namespace that calls name.
    std::map<std::string, std::shared_ptr<BrowserPeer>> _browsers;
    std::map<std::string, int> _refusals;
    std::map<std::string, int> _talkFailures;
    int _count = 0;
};

} // namespace ViviruZI::AvatarService
