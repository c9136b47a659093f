#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Json/JsonValue.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace ViviruZI::AvatarService {

/// One headless browser, driven by the script beside the service (browser-peer/peer.js), whose pages answer calls
/// with the browser's own peer connection. Its fake microphone plays a tone of `ToneHertz`. Messages to and from it
/// are lines of JSON, each naming its call.
///
/// Made on the main thread, it delivers there; it starts the browser at once and ends it when dropped.
class BrowserPeer {
public:
    static constexpr double ToneHertz = 440;

    /// Throws `std::runtime_error` when the script cannot be started.
    explicit BrowserPeer(const std::filesystem::path& script);
    BrowserPeer(const BrowserPeer&) = delete;
    BrowserPeer& operator=(const BrowserPeer&) = delete;
    ~BrowserPeer();

    /// What arrives for the call goes to `listener`, on the main thread, until `Forget`.
    void Listen(const std::string& id, std::function<void(const JsonValue&)> listener);
    void Forget(const std::string& id);
    void Send(const std::string& id, JsonObject message);

private:
    void Read(int output, MainLoop::Poster mainThread);

    struct Listeners {
        std::map<std::string, std::function<void(const JsonValue&)>> ById;
    };

    std::filesystem::path _folder;
    int _input = -1;
    int _process = -1;
    std::thread _reader;
    std::shared_ptr<Listeners> _listeners = std::make_shared<Listeners>();
};

} // namespace ViviruZI::AvatarService
