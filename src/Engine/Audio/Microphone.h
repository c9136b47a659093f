#pragma once

#include "Core/Subscription.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// A microphone that is recording: interleaved frames of `Channels()` samples from -1 to 1, at the rate it was opened
/// with. It records on its own; the main thread collects what came meanwhile.
class IMicrophone {
public:
    virtual ~IMicrophone() = default;

    virtual int Channels() const = 0;
    /// Appends the frames recorded since the last call. Keeps at most the last second.
    virtual void Read(std::vector<float>& frames) = 0;
};

/// Where recorded sound comes from: the computer's capture devices, or a WAV file for tests and headless runs, which
/// otherwise have a silent microphone. The runtime chooses at start-up.
namespace Microphones {

/// A file that cannot be read leaves no microphone at all.
void Configure(std::optional<std::filesystem::path> wavFile, bool headless);

/// The devices' names; empty when there is no microphone.
std::vector<std::string> Devices();

/// Starts recording on the named device, or the first when the name is empty. Null when that fails.
std::unique_ptr<IMicrophone> Open(const std::string& device, int sampleRate);

using Opener = std::function<std::unique_ptr<IMicrophone>(const std::string& device, int sampleRate)>;
/// Puts other devices in place of those configured, until the subscription ends. For tests.
Subscription Replace(std::vector<std::string> devices, Opener open);

} // namespace Microphones

} // namespace ViviruZI::Engine
