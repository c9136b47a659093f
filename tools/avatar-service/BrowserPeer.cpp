/*
 * Runs the peer script under `node` with a tone file made for it. `Command` writes that file while
 * the argument of the base class is being built, so it exists before the process starts, and the
 * destructor removes its folder.
 */
#include "BrowserPeer.h"

#include "Engine/Audio/WavFile.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

namespace ViviruZI::AvatarService {

BrowserPeer::BrowserPeer(const std::filesystem::path& script, const std::string& space)
    : PeerProcess(InNamespace(space, Command(script)), "browser peer")
{
}

BrowserPeer::~BrowserPeer()
{
    // The process ends first, so that the folder is not taken from under it.
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

std::filesystem::path BrowserPeer::Folder()
{
    return std::filesystem::temp_directory_path() / ("avatar-service-browser-" + std::to_string(getpid()));
}

std::vector<std::string> BrowserPeer::Command(const std::filesystem::path& script)
{
    if (!std::filesystem::exists(script))
        throw std::runtime_error("there is no browser peer at " + script.string());
    std::filesystem::create_directories(Folder());
    constexpr int rate = 48000;
    // Two seconds hold 880 whole periods of 440 Hz, so the end would join the start without a
    // jump.
    std::vector<float> tone(rate * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin(2 * std::numbers::pi * ToneHertz * static_cast<double>(i) / rate);
    const auto toneFile = Folder() / "tone.wav";
    Engine::WavFile::WriteMono(toneFile, tone, rate);
    return {"node", script.string(), "--tone", toneFile.string()};
}

} // namespace ViviruZI::AvatarService
