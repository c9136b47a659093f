#pragma once

#include "PeerProcess.h"

#include <filesystem>

namespace ViviruZI::AvatarService {

/// One headless browser, driven by the script beside the service (browser-peer/peer.js), whose pages answer calls
/// with the browser's own peer connection. Its fake microphone plays a tone of `ToneHertz`.
///
/// It starts the browser at once and ends it when dropped.
class BrowserPeer : public PeerProcess {
public:
    static constexpr double ToneHertz = 440;

    /// Throws `std::runtime_error` when the script cannot be started.
    /// With `space` named, the browser runs in that network namespace.
    explicit BrowserPeer(const std::filesystem::path& script, const std::string& space = {});
    ~BrowserPeer();

private:
    /// Where the tone lies while the browser runs.
    static std::filesystem::path Folder();
    static std::vector<std::string> Command(const std::filesystem::path& script);
};

} // namespace ViviruZI::AvatarService
