#pragma once

#include "Core/Files/FileDescriptor.h"
#include "Core/Subscription.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ViviruZI::Script {

/// Takes a link from a second start of the program to the one that already runs on the same data root, as Android
/// does. A link signs somebody in, so each end talks only to a process of its own user.
class LinkChannel {
public:
    /// Listens, unless another process already does.
    LinkChannel(const std::filesystem::path& dataRoot, std::function<void(const std::string&)> onLink);
    LinkChannel(const LinkChannel&) = delete;
    LinkChannel& operator=(const LinkChannel&) = delete;

    /// False when nobody listens.
    static bool HandOver(const std::filesystem::path& dataRoot, const std::string& link);

private:
    void Poll();

    FileDescriptor _listener;
    std::vector<FileDescriptor> _senders;
    std::function<void(const std::string&)> _onLink;
    Subscription _nextPoll;
};

} // namespace ViviruZI::Script
