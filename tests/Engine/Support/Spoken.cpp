/*
 * Gets speech by running espeak-ng as a child process and loading the WAV file it writes, and
 * offers the arithmetic that tests need to compare such sounds.
 */
#include "Engine/Support/Spoken.h"

#include "Engine/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ViviruZI::Testing {

std::vector<float> MonoOf(std::span<const float> stereo)
{
    std::vector<float> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    return mono;
}

// The reference chooses the blocks and the samples are measured in them. With blocks of 2, a
// silence of 0.1, a reference of 0, 0, 0.5, 0.5 and samples of 9, 9, 0.3, 0.3, the first block is
// skipped and the result is 0.3. A last incomplete block is left out, and 0 comes back when no
// block sounds.
double SoundingLevel(std::span<const float> samples, std::span<const float> reference, size_t block, double silence)
{
    double squares = 0;
    size_t counted = 0;
    for (size_t start = 0; start + block <= std::min(samples.size(), reference.size()); start += block) {
        double energy = 0;
        for (size_t i = start; i < start + block; ++i)
            energy += double(reference[i]) * reference[i];
        if (std::sqrt(energy / static_cast<double>(block)) <= silence)
            continue;
        for (size_t i = start; i < start + block; ++i)
            squares += double(samples[i]) * samples[i];
        counted += block;
    }
    return counted ? std::sqrt(squares / static_cast<double>(counted)) : 0;
}

std::vector<float> SpokenByEspeak(const std::string& line, int amplitude)
{
    // The process ID keeps test programs that run side by side from writing to the same file.
    auto file = std::filesystem::temp_directory_path() / ("espeak-" + std::to_string(getpid()) + ".wav");
    auto loudness = std::to_string(amplitude);
    pid_t child = fork();
    if (child == 0) {
        execlp("espeak-ng", "espeak-ng", "-v", "en", "-s", "165", "-a", loudness.c_str(), "-w", file.c_str(), "--",
               line.c_str(), nullptr);
        // Reached only when the program could not be started. _exit ends the child without running
        // the exit handlers it inherited from the test program.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    auto clip = Engine::AudioClip::Load(file);
    std::filesystem::remove(file);
    if (!clip)
        throw std::runtime_error("espeak-ng made no sound");
    return MonoOf(clip->Samples());
}

} // namespace ViviruZI::Testing
