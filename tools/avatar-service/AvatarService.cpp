/*
 * Answers an avatar engine's HTTP and WebSocket calls on loopback, with a scripted far end behind
 * each session. Starting a session checks the bearer token, reads the conversation's script from
 * its claims, builds the far end and files the conversation under a new session id. Talk, redirect
 * and socket requests then find it by that id. Ended conversations stay in the map, so the admin
 * description still covers them. Counters for refusals, failed talks and ids are shared by the
 * handlers, which are coroutines that each hold the service alive until they finish.
 */
#include "AvatarService.h"
#include "PairAcross.h"

#include "AiortcFarEnd.h"
#include "BrowserFarEnd.h"
#include "LogCategories.h"
#include "StackFarEnd.h"

#include "Core/Crypto/SecureRandom.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::AvatarService {
namespace {

ServerReply Json(int status, JsonValue body)
{
    return {status, "application/json", body.Dump()};
}

// Gives every refusal the same body: a code in `error` for programs and a text in `message` for
// people.
ServerReply Refusal(int status, const std::string& error, const std::string& message)
{
    return Json(status, JsonObject{{"error", error}, {"message", message}});
}

} // namespace

// `_server` reads the member, as the parameter has been moved from by then; `_options` must
// therefore be declared before it.
Service::Service(Options options) : _options(std::move(options)), _server(_options.Tls) {}

// The service must already be owned by a `shared_ptr`, or `shared_from_this` throws. Routes are
// registered before listening, so the first request finds them in place.
std::string Service::Start()
{
    auto self = shared_from_this();
    std::weak_ptr<Service> weak = self;
    // Turns a member function into a handler. It holds the service weakly, because the service
    // owns the server that stores the handlers: a strong pointer would make a cycle and neither
    // would be freed.
    auto route = [weak](Task<ServerReply> (Service::*call)(ServerRequest)) {
        return [weak, call](ServerRequest request) -> Task<ServerReply> {
            if (auto service = weak.lock())
                return (service.get()->*call)(std::move(request));
            return Task<ServerReply>();
        };
    };
    _server.Handle("/v1/engine/session", route(&Service::StartSession));
    _server.Handle("/talk", route(&Service::TalkTo));
    _server.Handle("/moved", route(&Service::Redirect));
    _server.Handle("/admin/conversations", route(&Service::Describe));
    _server.Handle("/admin/browser-pair", route(&Service::MeasureBrowserPair));
    _server.Handle("/admin/pair-across", route(&Service::MeasurePairAcross));
    _server.HandleSocket("/ws", [weak](ServerRequest request, std::shared_ptr<WebSocket> socket) {
        if (auto service = weak.lock())
            service->Connect(std::move(request), std::move(socket));
    });
    int port = _server.Listen(_options.Port);
    // Built from the port that `Listen` returns, not from the one in the options. Session replies
    // and redirects use this address later, so it has to be set here.
    _engineHost = "127.0.0.1:" + std::to_string(port);
    return (_server.IsSecure() ? "https://" : "http://") + _engineHost + "/v1";
}

// Nothing means that the token was refused, while an empty object is a valid answer without
// claims. The latter is what a service configured without a platform gives for any token. The
// token is taken by value, since the coroutine may outlast the caller's string.
Task<std::optional<JsonValue>> Service::Verify(std::string token)
{
    auto self = shared_from_this();
    if (_options.Platform.empty())
        co_return JsonValue(JsonObject{});
    HttpRequest call{.Url = _options.Platform + "/admin/conversation-tokens",
                     .Method = HttpMethod::Post,
                     .Body = JsonValue(JsonObject{{"token", token}}).Dump(),
                     .Headers = {{"Content-Type", "application/json"}}};
    auto reply = co_await _http->Send(call);
    if (reply.StatusCode != 200)
        co_return std::nullopt;
    co_return JsonValue::Parse(reply.Body)["claims"];
}

Task<> Service::TellTraineeTurn(std::string attemptId)
{
    auto self = shared_from_this();
    // Without a platform or an attempt there is nobody to tell, so this ends without a request.
    if (_options.Platform.empty() || attemptId.empty())
        co_return;
    HttpRequest call{.Url = fmt::format("{}/admin/roleplay-attempts/{}/trainee-turns", _options.Platform, attemptId),
                     .Method = HttpMethod::Post,
                     .Body = "{}",
                     .Headers = {{"Content-Type", "application/json"}}};
    const auto reply = co_await _http->Send(call);
    // The conversation goes on regardless: a turn that the platform does not take is logged, not
    // retried.
    if (reply.StatusCode != 200)
        Log::Warning(Logs::AvatarService, "the platform did not take the trainee's turn in attempt {}: HTTP {}",
                     attemptId, reply.StatusCode);
}

// The checks run from the request itself to the service's capacity, and nothing is stored until
// all have passed. A request refused for its token or its script does not use up one of the
// refusals that the script asks for.
Task<ServerReply> Service::StartSession(ServerRequest request)
{
    auto self = shared_from_this();
    if (request.Method != "POST")
        co_return Refusal(405, "method_not_allowed", "POST only");
    const auto& authorization = request.Headers["authorization"];
    // "Bearer " is 7 characters long, so a header of that length has no token in it; "Bearer x"
    // passes on "x".
    if (!authorization.starts_with("Bearer ") || authorization.size() <= 7)
        co_return Refusal(401, "unauthorized", "a bearer session token is required");
    auto claims = co_await Verify(authorization.substr(7));
    if (!claims)
        co_return Refusal(401, "unauthorized", "the session token is not valid");
    auto attemptId = (*claims)["attempt_id"].ToText();
    ConversationScript script;
    try {
        // The script's parser takes text, so the claim is written out as JSON again. An absent
        // conversation is passed as empty text.
        script = ConversationScript::Parse((*claims)["conversation"].IsNull() ? "" : (*claims)["conversation"].Dump());
    } catch (const std::exception& error) {
        co_return Refusal(500, "bad_script", std::string("the conversation's script does not read: ") + error.what());
    }
    if (script.SessionError)
        co_return Refusal(500, "engine_error", *script.SessionError);
    int live = 0;
    // Counted one by one, since the map's size would include conversations that no longer hold a
    // slot.
    for (const auto& [id, conversation] : _conversations)
        live += conversation->HoldsSlot();
    // With `RefuseSessions` at 2, an attempt's first two requests find 0 and 1 and are refused,
    // and the third goes on to the capacity check. A refusal for lack of capacity raises the same
    // count, so it can use up a scripted one.
    if (_refusals[attemptId] < script.RefuseSessions || live >= _options.MaxSessions) {
        ++_refusals[attemptId];
        co_return Refusal(429, "concurrent_limit", "The concurrent session limit has been reached");
    }

    auto sessionId = "s-" + std::to_string(++_count) + "-" + NewGuidDigits().substr(0, 16);
    auto recording = _options.Recordings.empty() ? std::filesystem::path()
                                                 : _options.Recordings / ("conversation-" + sessionId + ".wav");
    std::shared_ptr<FarEnd> farEnd;
    // Built before the conversation is filed, so a missing interpreter or an impossible namespace
    // leaves no session behind.
    try {
        farEnd = MakeFarEnd(script, sessionId);
    } catch (const std::exception& error) {
        co_return Refusal(500, "engine_error", error.what());
    }
    auto conversation = std::make_shared<Conversation>(sessionId, attemptId, script, recording, std::move(farEnd));
    _conversations[sessionId] = conversation;
    // The subscription is kept in `_turns` but does not keep the service alive. Nobody waits for
    // the report to the platform, so its task is let go; the coroutine holds the service itself
    // while it runs.
    _turns += conversation->TraineeTurn.Subscribe([weak = weak_from_this(), attemptId] {
        if (const auto service = weak.lock())
            service->TellTraineeTurn(attemptId).Forget();
    });
    co_return Json(200, JsonObject{
                            {"sessionId", sessionId},
                            {"region", "loopback"},
                            {"engineHost", _engineHost},
                            {"engineProtocol", _server.IsSecure() ? "https" : "http"},
                            {"signallingEndpoint", script.RedirectSignalling ? "/moved" : "/ws"},
                            {"clientConfig", JsonObject{{"iceServers", script.IceServers},
                                                        {"expectedHeartbeatIntervalSecs", 1},
                                                        {"maxWsReconnectAttempts", 0},
                                                        {"iceTransportPolicy", script.IceTransportPolicy}}},
                        });
}

// The script's choice goes before the service's default. Any name other than "aiortc" and
// "browser" ends up with the stack in this process, which therefore throws if a namespace is asked
// for; `StartSession` turns that into a 500.
std::shared_ptr<FarEnd> Service::MakeFarEnd(const ConversationScript& script, const std::string& sessionId)
{
    const auto& farEnd = script.FarEnd.empty() ? _options.FarEnd : script.FarEnd;
    const auto& space = script.FarEndNamespace;
    if (farEnd == "aiortc") {
        auto aiortc = std::make_shared<AiortcFarEnd>(_options.AiortcPeer, script.Aiortc, sessionId, space);
        if (script.SteadyVoice)
            aiortc->HoldVoiceOpen();
        return aiortc;
    }
    if (farEnd != "browser") {
        if (!space.empty())
            throw std::runtime_error("our own stack answers in the service's process, which no namespace can hold");
        return std::make_shared<StackFarEnd>();
    }
    auto browser = std::make_shared<BrowserFarEnd>(BrowserIn(space), sessionId);
    if (script.SteadyVoice)
        browser->HoldVoiceOpen();
    return browser;
}

// Keeps one browser peer per namespace, started on first use and shared by conversations and
// measurements, with the empty name for no particular namespace. If starting it throws, the entry
// stays null and the next call tries again.
std::shared_ptr<BrowserPeer> Service::BrowserIn(const std::string& space)
{
    auto& browser = _browsers[space];
    if (!browser)
        browser = std::make_shared<BrowserPeer>(_options.BrowserPeer, space);
    return browser;
}

Task<ServerReply> Service::MeasurePairAcross(ServerRequest request)
{
    auto self = shared_from_this();
    // The query: the far side's namespace, the seconds to measure for, and the near peer's ICE servers as JSON.
    auto& query = request.Query;
    // An absent parameter counts as an empty list, but text that does not parse, or is not an
    // array, is refused below.
    const auto servers = JsonValue::TryParse(query.contains("iceServers") ? query["iceServers"] : "[]");
    if (!query.contains("namespace") || !servers || !servers->IsArray())
        co_return Refusal(400, "bad_request", "name the far side's namespace, and give iceServers as a JSON array");
    JsonObject body{{"iceServers", *servers},
                    {"iceTransportPolicy", query.contains("iceTransportPolicy") ? query["iceTransportPolicy"] : "all"},
                    {"seconds", query.contains("seconds") ? std::atof(query["seconds"].c_str()) : 15.0}};
    std::shared_ptr<PairAcross> pair;
    try {
        // The near peer uses the browser without a namespace, the far peer the one in the
        // namespace named. Both must start before the measurement can.
        pair = std::make_shared<PairAcross>(BrowserIn(""), BrowserIn(query["namespace"]),
                                            "across-" + std::to_string(++_count));
    } catch (const std::exception& error) {
        co_return Refusal(500, "no_browser", error.what());
    }
    std::optional<JsonValue> measured;
    std::string failure;
    try {
        measured = co_await pair->Measure(JsonValue(std::move(body)));
    } catch (const std::exception& error) {
        // The message is kept beyond the handler, so a failed measurement becomes a reply with its
        // reason.
        failure = error.what();
    }
    if (!measured)
        co_return Refusal(500, "pair_failed", failure);
    co_return Json(200, std::move(*measured));
}

Task<ServerReply> Service::TalkTo(ServerRequest request)
{
    auto self = shared_from_this();
    auto found = _conversations.find(request.Query["session_id"]);
    // The end check has to come before `found->second` is touched. An ended session is answered
    // just like an unknown one.
    if (request.Method != "POST" || found == _conversations.end() || found->second->HasEnded())
        co_return Refusal(404, "not_found", "no such session");
    auto content = JsonValue::TryParse(request.Body);
    if (!content || !(*content)["content"].IsString())
        co_return Refusal(400, "bad_request", "the body needs a content");
    // Counted per session and only for well-formed requests. With `FailTalks` at 1, the first talk
    // sees 0 and fails, and the second sees 1 and is spoken.
    if (_talkFailures[found->first]++ < found->second->Script().FailTalks)
        co_return Refusal(500, "engine_error", "The persona could not speak");
    found->second->Talk((*content)["content"].AsString());
    co_return Json(200, JsonObject{});
}

Task<ServerReply> Service::Redirect(ServerRequest request)
{
    auto self = shared_from_this();
    const auto& sessionId = request.Query["session_id"];
    auto found = _conversations.find(sessionId);
    if (found == _conversations.end() || !found->second->Script().RedirectSignalling)
        co_return Refusal(404, "not_found", "no such session");
    auto elsewhere = "ws://" + ReplaceAll(_engineHost, "127.0.0.1", "localhost") + "/ws?session_id=" + sessionId;
    co_return ServerReply{.Status = *found->second->Script().RedirectSignalling,
                          .ContentType = "text/plain",
                          .Headers = {{"Location", std::move(elsewhere)}}};
}

Task<ServerReply> Service::Describe(ServerRequest)
{
    auto self = shared_from_this();
    JsonArray conversations;
    for (const auto& [id, conversation] : _conversations)
        conversations.push_back(conversation->Describe());
    co_return Json(200, std::move(conversations));
}

Task<ServerReply> Service::MeasureBrowserPair(ServerRequest)
{
    auto self = shared_from_this();
    std::shared_ptr<BrowserPeer> browser;
    try {
        browser = BrowserIn("");
    } catch (const std::exception& error) {
        co_return Refusal(500, "no_browser", error.what());
    }
    const auto id = "pair-" + std::to_string(++_count);
    // Makes one awaitable result out of the browser's events. The listener's copy shares its state
    // with this one, and the Try forms let a later event pass without effect once the result is
    // set.
    TaskCompletionSource<JsonValue> measured;
    // Listening starts before the request is sent, so that a quick answer is not missed.
    browser->Listen(id, [measured](const JsonValue& event) {
        if (event["ev"].ToText() == "pair")
            measured.TrySetResult(JsonValue(event["delays"]));
        else if (event["ev"].ToText() == "error")
            measured.TrySetException(std::make_exception_ptr(std::runtime_error(event["message"].ToText())));
    });
    browser->Send(id, {{"op", "pair"}});
    std::optional<JsonValue> delays;
    std::string failure;
    try {
        delays = co_await measured.GetTask();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Reached after success and failure alike, so the pair is closed and its listener removed
    // before the reply is chosen.
    browser->Send(id, {{"op", "close"}});
    browser->Forget(id);
    if (!delays)
        co_return Refusal(500, "pair_failed", failure);
    co_return Json(200, JsonObject{{"delays", *delays}});
}

void Service::Connect(ServerRequest request, std::shared_ptr<WebSocket> socket)
{
    auto found = _conversations.find(request.Query["session_id"]);
    if (found == _conversations.end()) {
        // 1008 is the WebSocket close code for a policy violation. The handshake is already done
        // here, so the refusal can no longer be an HTTP status.
        socket->Close(1008, "no such session");
        return;
    }
    found->second->Attach(std::move(socket));
}

} // namespace ViviruZI::AvatarService
