#include "BrowserPeer.h"

#include "Core/Log.h"
#include "Engine/Audio/WavFile.h"
#include "LogCategories.h"

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <numbers>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ViviruZI::AvatarService {

BrowserPeer::BrowserPeer(const std::filesystem::path& script)
{
    if (!std::filesystem::exists(script))
        throw std::runtime_error("there is no browser peer at " + script.string());
    _folder = std::filesystem::temp_directory_path() / ("avatar-service-browser-" + std::to_string(getpid()));
    std::filesystem::create_directories(_folder);
    constexpr int rate = 48000;
    std::vector<float> tone(rate * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin(2 * std::numbers::pi * ToneHertz * static_cast<double>(i) / rate);
    const auto toneFile = _folder / "tone.wav";
    Engine::WavFile::WriteMono(toneFile, tone, rate);

    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the browser peer");
    _process = fork();
    if (_process == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        execlp("node", "node", script.c_str(), "--tone", toneFile.c_str(), nullptr);
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    if (_process < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        throw std::runtime_error("the browser peer would not start");
    }
    _input = toChild[1];
    _reader =
        std::thread([this, output = fromChild[0], poster = MainLoop::Current().GetPoster()] { Read(output, poster); });
}

BrowserPeer::~BrowserPeer()
{
    // The end of its input ends the browser.
    close(_input);
    if (_reader.joinable())
        _reader.join();
    int status = 0;
    waitpid(_process, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

void BrowserPeer::Read(int output, MainLoop::Poster mainThread)
{
    std::weak_ptr<Listeners> listeners = _listeners;
    std::string pending;
    char buffer[16384];
    for (;;) {
        auto count = read(output, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(count));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            auto line = pending.substr(0, end);
            pending.erase(0, end + 1);
            mainThread.Post([listeners, line] {
                auto message = JsonValue::TryParse(line);
                auto held = listeners.lock();
                if (!held || !message || !message->IsObject())
                    return;
                auto found = held->ById.find((*message)["id"].ToText());
                if (found != held->ById.end())
                    found->second(*message);
            });
        }
    }
    close(output);
}

void BrowserPeer::Listen(const std::string& id, std::function<void(const JsonValue&)> listener)
{
    _listeners->ById[id] = std::move(listener);
}

void BrowserPeer::Forget(const std::string& id)
{
    _listeners->ById.erase(id);
}

void BrowserPeer::Send(const std::string& id, JsonObject message)
{
    message.insert(message.begin(), {"id", id});
    auto line = JsonValue(std::move(message)).Dump() + "\n";
    for (size_t written = 0; written < line.size();) {
        auto count = write(_input, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            Log::Warning(Logs::AvatarService, "the browser peer is gone");
            return;
        }
        written += static_cast<size_t>(count);
    }
}

} // namespace ViviruZI::AvatarService
