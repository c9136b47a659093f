/*
 * Turns a line of text into samples by running espeak-ng as a child process on a worker thread.
 * The child writes a temporary WAV file, which `Render` loads, deletes and reduces to one channel.
 */
#include "Speech.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/IAudioStream.h"

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ViviruZI::AvatarService::Speech {
namespace {

/// Runs espeak-ng on the line, with no shell between, and gives its WAV file.
std::filesystem::path Synthesise(const std::string& line)
{
    // With the process id, the counter gives each call its own file, also when several workers
    // speak at once.
    static std::atomic<int> counter = 0;
    auto file = std::filesystem::temp_directory_path() /
                ("avatar-service-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".wav");
    pid_t child = fork();
    if (child == 0) {
        // The "--" ends the options, so a line that starts with a dash is still spoken.
        execlp("espeak-ng", "espeak-ng", "-v", "en", "-s", "165", "-w", file.c_str(), "--", line.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    // A program that cannot be started leaves through `_exit(127)`, and so fails here as well.
    if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("espeak-ng could not speak the line");
    return file;
}

} // namespace

Task<std::vector<float>> Render(std::string line)
{
    co_return co_await RunOnWorker([line] {
        auto file = Synthesise(line);
        auto clip = Engine::AudioClip::Load(file);
        std::error_code ignored;
        // Deleted before the check below, so that a clip that did not load leaves no file behind.
        std::filesystem::remove(file, ignored);
        if (!clip)
            throw std::runtime_error("espeak-ng made no sound");
        // The clip is in the mixer's stereo at 48 kHz: keep one channel.
        static_assert(Engine::AudioFormat::SampleRate == SampleRate);
        auto stereo = clip->Samples();
        // Left and right alternate: 960 values give 480 samples, taken from 0, 2, 4 and so on.
        std::vector<float> mono(stereo.size() / 2);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = stereo[2 * i];
        return mono;
    });
}

} // namespace ViviruZI::AvatarService::Speech
