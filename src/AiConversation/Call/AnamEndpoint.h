#pragma once

#include "Core/Async/Task.h"
#include "Core/Http/HttpTypes.h"
#include "Core/Json/JsonFwd.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::AiConversation {

/// The avatar service's REST calls: start an engine session with the platform's session token, and make the persona
/// say a line. Each fails with `AnamError`.
namespace AnamEndpoint {

constexpr int TimeoutSeconds = 30;

struct IceServer {
    std::vector<std::string> Urls;
    std::string Username;
    std::string Credential;
    /// Read, not acted on: the credential is always a password.
    std::string CredentialType;
    static JsonMembers<IceServer> JsonTable();
};

struct ClientConfig {
    std::optional<std::vector<IceServer>> IceServers;
    int ExpectedHeartbeatIntervalSecs = 0;
    /// Read, not acted on: the socket is never reopened.
    int MaxWsReconnectAttempts = 0;
    /// Read, not acted on.
    std::string IceTransportPolicy;
    static JsonMembers<ClientConfig> JsonTable();
};

/// The answer to the session start.
struct EngineSession {
    std::string SessionId;
    std::string Region;
    std::string EngineHost;
    std::string EngineProtocol;
    std::string SignallingEndpoint;
    std::optional<AnamEndpoint::ClientConfig> ClientConfig;
    static JsonMembers<EngineSession> JsonTable();

    /// 5 unless the service names a period of 1 s or more.
    double HeartbeatSeconds() const;
};

/// Whether the engine may be reached in plain http and ws: only when the API itself is plain, or the engine runs on
/// this machine. Otherwise an engine that asks for "http" still gets https and wss.
bool AllowsPlainSchemes(const EngineSession& engine, const std::string& apiBase);

/// "wss://host/path?session_id=ID", the host cut before its path; spaces and control characters are escaped.
std::string SignallingUrl(const EngineSession& engine, const std::string& apiBase);
/// "https://engineHost/talk?session_id=ID", with the id escaped as a query value.
std::string TalkUrl(const EngineSession& engine, const std::string& apiBase);

/// The error text of a failed request: its body when it is short, else the status and the transport's error.
std::string Describe(int statusCode, const std::string& body, const std::string& transportError);

/// Reads and checks the engine session, or fails with the Part's words.
EngineSession ReadEngineSession(const std::string& body);

Task<EngineSession> StartEngineSession(std::shared_ptr<HttpTransport> http, std::string apiBase,
                                       std::string sessionToken);
Task<> Talk(std::shared_ptr<HttpTransport> http, std::string apiBase, EngineSession engine, std::string content);

} // namespace AnamEndpoint

} // namespace ViviruZI::AiConversation
