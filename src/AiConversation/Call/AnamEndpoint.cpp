/*
 * Builds the two REST requests to the avatar service and the URL of its signalling socket, and
 * turns failed requests and unusable replies into `AnamError`. Starting a session posts the token
 * to the API and reads the reply into an `EngineSession`; that value then supplies host, id and
 * protocol to the URL builders and to a spoken line. Both requests go through `Post`, which
 * decides what counts as a failure. Nothing is kept between calls.
 */
#include "AiConversation/Call/AnamEndpoint.h"

#include "AiConversation/AnamError.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Http/Redirects.h"
#include "Core/Json/Json.h"
#include "Core/Text/Strings.h"

#include <fmt/format.h>

namespace ViviruZI::AiConversation::AnamEndpoint {
namespace {

// Pads to two digits, so a newline becomes "%0A".
std::string Hex(unsigned char byte)
{
    return fmt::format("%{:02X}", byte);
}

/// Spaces and control characters only: the rest of an id or a path reaches the service as it gave it.
std::string EscapeBlanks(std::string_view text)
{
    std::string escaped;
    // Unsigned, because where char is signed a byte above 0x7F would be negative and pass the `<=
    // 0x20` test, and all non-ASCII text would be escaped.
    for (unsigned char letter : text)
        escaped += letter <= 0x20 || letter == 0x7F ? Hex(letter) : std::string(1, static_cast<char>(letter));
    return escaped;
}

// Escapes byte by byte whatever is not a letter, a digit or one of four marks: "a b&c" becomes
// "a%20b%26c", so an ampersand cannot end the value early.
std::string EscapeQueryValue(std::string_view text)
{
    std::string escaped;
    for (unsigned char letter : text) {
        bool plain = std::isalnum(letter) || letter == '-' || letter == '_' || letter == '.' || letter == '~';
        escaped += plain ? std::string(1, static_cast<char>(letter)) : Hex(letter);
    }
    return escaped;
}

/// The engine host without its port and path.
std::string HostNameOf(std::string_view engineHost)
{
    // Without a slash `find` gives npos, and `substr` then takes the whole text. A bracketed IPv6
    // host is cut after its bracket, since its own colons would pass for the start of a port:
    // "[::1]:8080/x" gives "[::1]", and "localhost:8080" gives "localhost".
    auto host = engineHost.substr(0, engineHost.find('/'));
    if (host.starts_with('['))
        return std::string(host.substr(0, host.find(']') + 1));
    return std::string(host.substr(0, host.find(':')));
}

bool IsLoopback(const std::string& host)
{
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

} // namespace

JsonMembers<IceServer> IceServer::JsonTable()
{
    return {{"urls", &IceServer::Urls},
            {"username", &IceServer::Username},
            {"credential", &IceServer::Credential},
            {"credentialType", &IceServer::CredentialType}};
}

JsonMembers<ClientConfig> ClientConfig::JsonTable()
{
    return {{"iceServers", &ClientConfig::IceServers},
            {"expectedHeartbeatIntervalSecs", &ClientConfig::ExpectedHeartbeatIntervalSecs},
            {"maxWsReconnectAttempts", &ClientConfig::MaxWsReconnectAttempts},
            {"iceTransportPolicy", &ClientConfig::IceTransportPolicy}};
}

JsonMembers<EngineSession> EngineSession::JsonTable()
{
    return {{"sessionId", &EngineSession::SessionId},
            {"region", &EngineSession::Region},
            {"engineHost", &EngineSession::EngineHost},
            {"engineProtocol", &EngineSession::EngineProtocol},
            {"signallingEndpoint", &EngineSession::SignallingEndpoint},
            {"clientConfig", &EngineSession::ClientConfig}};
}

double EngineSession::HeartbeatSeconds() const
{
    // A period that the service leaves out stays at 0 and, like a missing config, falls to the
    // default.
    if (!ClientConfig || ClientConfig->ExpectedHeartbeatIntervalSecs < 1)
        return 5;
    return ClientConfig->ExpectedHeartbeatIntervalSecs;
}

bool AllowsPlainSchemes(const EngineSession& engine, const std::string& apiBase)
{
    // Any other protocol, an empty one included, means the secure schemes, whatever the API base
    // or the host.
    if (engine.EngineProtocol != "http")
        return false;
    return StartsWithIgnoreCase(apiBase, "http://") || IsLoopback(HostNameOf(engine.EngineHost));
}

std::string SignallingUrl(const EngineSession& engine, const std::string& apiBase)
{
    std::string_view host = engine.EngineHost;
    // The port stays and the path goes: "engine.example:8443/v1" gives "engine.example:8443". The
    // endpoint brings its own leading slash, which `ReadEngineSession` insists on.
    if (auto slash = host.find('/'); slash != std::string_view::npos && slash > 0)
        host = host.substr(0, slash);
    return fmt::format("{}://{}{}?session_id={}", AllowsPlainSchemes(engine, apiBase) ? "ws" : "wss",
                       EscapeBlanks(host), EscapeBlanks(engine.SignallingEndpoint), EscapeBlanks(engine.SessionId));
}

std::string TalkUrl(const EngineSession& engine, const std::string& apiBase)
{
    return fmt::format("{}://{}/talk?session_id={}", AllowsPlainSchemes(engine, apiBase) ? "http" : "https",
                       EscapeBlanks(engine.EngineHost), EscapeQueryValue(engine.SessionId));
}

std::string Describe(int statusCode, const std::string& body, const std::string& transportError)
{
    // The length is in UTF-16 units: a body of 500 or more, such as a whole error page, gives way
    // to the status.
    if (!IsBlank(body) && Utf16Length(body) <= 499)
        return Trim(body);
    return fmt::format("{} {}", statusCode, transportError);
}

EngineSession ReadEngineSession(const std::string& body)
{
    std::optional<EngineSession> engine;
    try {
        engine = Json::Read<std::optional<EngineSession>>(body);
    } catch (const JsonError& error) {
        throw AnamError(std::string("could not read the engine session: ") + error.what());
    }
    if (!engine || engine->SessionId.empty() || engine->EngineHost.empty())
        throw AnamError("the engine session came back incomplete");
    // The path is joined straight to the host, so "ws" without its slash would turn
    // "engine.example" into "engine.examplews".
    if (!engine->SignallingEndpoint.starts_with('/'))
        throw AnamError("the engine session named no signalling path");
    return *engine;
}

namespace {

/// One request; a failed one throws `AnamError` with its description.
Task<HttpReply> Post(std::shared_ptr<HttpTransport> http, HttpRequest call)
{
    HttpReply reply;
    try {
        reply = co_await http->Send(std::move(call));
    } catch (const HttpError& error) {
        // No reply came, so there is no status to give, and the blank body makes `Describe` fall
        // back to the transport's words.
        throw AnamError(Describe(0, "", error.what()));
    }
    // Comes before the status test, which a 3xx reply would fail too, but with the general
    // message.
    if (const auto redirect = NotFollowedRedirect(reply))
        throw AnamError(*redirect);
    if (reply.StatusCode < 200 || reply.StatusCode > 299)
        throw AnamError(Describe(reply.StatusCode, reply.Body, reply.StatusText));
    co_return reply;
}

} // namespace

Task<EngineSession> StartEngineSession(std::shared_ptr<HttpTransport> http, std::string apiBase,
                                       std::string sessionToken)
{
    if (sessionToken.empty())
        throw AnamError("no session token");
    HttpRequest call{.Url = apiBase + "/engine/session",
                     .Method = HttpMethod::Post,
                     .Body = R"({"clientMetadata":{"client":"nuvaro-vantor","version":"1"}})",
                     .Headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + sessionToken}},
                     .TimeoutSeconds = std::chrono::seconds(TimeoutSeconds)};
    auto reply = co_await Post(http, std::move(call));
    co_return ReadEngineSession(reply.Body);
}

Task<> Talk(std::shared_ptr<HttpTransport> http, std::string apiBase, EngineSession engine, std::string content)
{
    if (engine.EngineHost.empty() || engine.SessionId.empty())
        throw AnamError("no engine to talk to");
    if (IsBlank(content))
        throw AnamError("nothing to say");
    // The body is built as JSON rather than pasted together, so quotes and line breaks in the
    // content are escaped.
    HttpRequest call{.Url = TalkUrl(engine, apiBase),
                     .Method = HttpMethod::Post,
                     .Body = JsonValue(JsonObject{{"content", content}}).Dump(),
                     .Headers = {{"Content-Type", "application/json"}},
                     .TimeoutSeconds = std::chrono::seconds(TimeoutSeconds)};
    co_await Post(http, std::move(call));
}

} // namespace ViviruZI::AiConversation::AnamEndpoint
