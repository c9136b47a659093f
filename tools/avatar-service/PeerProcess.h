#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Json/JsonValue.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ViviruZI::AvatarService {

/// A script of ours beside the service that answers calls with a WebRTC stack of its own. Messages to and from it are
/// lines of JSON, each naming its call; the end of its input ends it.
///
/// Made on the main thread, it delivers there. When it ends by itself, each call that listens hears an "error".
class PeerProcess {
public:
    /// Starts `command` (its program looked up on PATH). Throws `std::runtime_error` when it cannot be started.
    PeerProcess(const std::vector<std::string>& command, std::string name);
    PeerProcess(const PeerProcess&) = delete;
    /// `command` run in the network namespace `space` (none: as it is).
    static std::vector<std::string> InNamespace(const std::string& space, std::vector<std::string> command);
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess();

    /// What arrives for the call goes to `listener`, on the main thread, until `Forget`.
    void Listen(const std::string& id, std::function<void(const JsonValue&)> listener);
    void Forget(const std::string& id);
    void Send(const std::string& id, JsonObject message);
    /// Ends its input and waits for it to end.
    void Stop();

private:
    void Read(int output, MainLoop::Poster mainThread);

    struct Listeners {
        std::map<std::string, std::function<void(const JsonValue&)>> ById;
    };

    std::string _name;
    int _input = -1;
    int _process = -1;
    std::thread _reader;
    std::shared_ptr<Listeners> _listeners = std::make_shared<Listeners>();
};

} // namespace ViviruZI::AvatarService
