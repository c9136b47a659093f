#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ViviruZI::inline Core {
class WebSocket;
}

namespace ViviruZI::AiConversation {

/// The signalling socket of one conversation. The socket runs on a thread of its own and hands whole text messages to
/// and from the main thread through two queues; it never raises anything, and shows what broke in `Fault`. A test may
/// stand in for the socket by overriding all of it.
class AnamSignalling {
public:
    static constexpr const char* ActionOffer = "offer";
    static constexpr const char* ActionAnswer = "answer";
    static constexpr const char* ActionIceCandidate = "icecandidate";
    static constexpr const char* ActionHeartbeat = "heartbeat";
    static constexpr const char* ActionEndSession = "endsession";
    static constexpr const char* ActionSessionReady = "sessionready";
    static constexpr const char* ActionWarning = "warning";

    /// A message beyond this faults the socket.
    static constexpr std::size_t MaxMessageBytes = 4 << 20;

    AnamSignalling();
    AnamSignalling(const AnamSignalling&) = delete;
    AnamSignalling& operator=(const AnamSignalling&) = delete;
    virtual ~AnamSignalling();

    /// Starts connecting and returns at once.
    virtual void Connect(const std::string& url);
    virtual bool IsOpen() const;
    /// The socket opened at some point, even if it has closed since.
    virtual bool HasOpened() const;
    /// Messages given before the socket opens leave, in order, once it does. Nothing after `Dispose`.
    virtual void Send(std::string json);
    virtual std::optional<std::string> TryReceive();
    virtual std::optional<std::string> Fault() const;
    /// Closes without waiting; only the first call acts.
    virtual void Dispose();

private:
    /// Shared with the socket's thread.
    struct Queues {
        std::mutex Lock;
        std::deque<std::string> Received; // guarded by Lock
        std::optional<std::string> Fault; // guarded by Lock
        bool Opened = false;              // guarded by Lock
    };

    std::shared_ptr<Queues> _queues = std::make_shared<Queues>();
    std::shared_ptr<WebSocket> _socket;
    bool _disposed = false;
};

} // namespace ViviruZI::AiConversation
