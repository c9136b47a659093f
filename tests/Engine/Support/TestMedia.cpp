/*
 * Makes media files with ffmpeg on first request, reads back the frame numbers drawn into them,
 * and records what the mixer puts out. The clip and tone functions only build arguments; MakeMedia
 * runs the command and remembers the file.
 */
#include "Engine/Support/TestMedia.h"

#include "Core/Support/TempDirectory.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Media/VideoPlayer.h"

#include <fmt/format.h>

#include <cstdlib>
#include <map>
#include <thread>

namespace ViviruZI::Testing {

using namespace Engine;

namespace {

std::filesystem::path MakeClip(const std::string& picture, double seconds, const std::string& sound)
{
    // With scene cuts off and a group size of 25, key frames fall on every 25th frame whatever the
    // picture shows, and the fixed B-frame pattern makes the frame order predictable.
    return MakeMedia(fmt::format("-f lavfi -i \"{}\" {} -t {} -pix_fmt yuv420p -c:v libx264 -crf 8 -g 25 "
                                 "-x264-params scenecut=0:b-adapt=0:bframes=2 -movflags +faststart",
                                 picture, sound.empty() ? "" : "-f lavfi -i \"" + sound + "\"", seconds),
                     "mp4");
}

} // namespace

std::filesystem::path MakeMedia(const std::string& arguments, const std::string& extension)
{
    static const TempDirectory folder;
    static std::map<std::string, std::filesystem::path> made;

    // A known key keeps its earlier path and isNew is false, so ffmpeg does not run again. New
    // files are numbered by the size of the map.
    const auto [entry, isNew] =
        made.try_emplace(arguments + extension, folder / fmt::format("{}.{}", made.size(), extension));
    const std::string command = fmt::format("ffmpeg -nostdin -v error {} '{}'", arguments, entry->second.string());
    if (isNew && std::system(command.c_str()) != 0)
        throw std::runtime_error("Failed: " + command);
    return entry->second;
}

std::filesystem::path NumberedClip(double seconds, const std::string& sound)
{
    // Stripe k, 8 pixels wide, is bright (235) when bit k of the frame number is set and dark (16)
    // otherwise. Eight stripes hold 0 to 255, so frame 256 reads as 0 again.
    return MakeClip("color=s=64x32:r=25,geq=lum='if(bitand(N,pow(2,floor(X/8))),235,16)':cb=128:cr=128", seconds,
                    sound);
}

int BurntNumber(const VideoFrame& frame)
{
    int number = 0;
    // Samples the first row inside each stripe, at x = 4, 12 and so on to 60. Frame 5 is bright at
    // 4 and 20, which gives 1 + 4.
    for (int bit = 0; bit < 8; ++bit)
        number |= (frame.Planes[0].Pixels[bit * 8 + 4] > 128 ? 1 : 0) << bit;
    return number;
}

std::filesystem::path ColorClip(const std::string& color, double seconds, const std::string& sound)
{
    return MakeClip(fmt::format("color={}:s=64x32:r=25", color), seconds, sound);
}

std::filesystem::path ToneFile(double seconds)
{
    return MakeMedia(fmt::format("-f lavfi -i \"{}\" -t {} -ar 44100 -q:a 0", Tone, seconds), "mp3");
}

void SettleMedia()
{
    AudioMixer::Instance().Update();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The players are updated at least once, even when they have all caught up already.
    for (VideoPlayer::UpdateAll(); !VideoPlayer::AllCaughtUp(); VideoPlayer::UpdateAll()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("A video player never caught up.");
        std::this_thread::sleep_for(200us);
    }
}

SoundRecorder::SoundRecorder()
    : _tap(AudioMixer::Instance().AddTap([this](std::span<const float> block) {
          // Samples are interleaved, so stepping by the channel count takes the first of each
          // frame.
          for (std::size_t i = 0; i < block.size(); i += AudioFormat::Channels)
              Samples.push_back(block[i]);
      }))
{
}

double SoundRecorder::Level(double seconds) const
{
    const auto count = std::min(static_cast<std::size_t>(AudioFormat::FrameAt(seconds)), Samples.size());
    double energy = 0;
    for (const float sample : std::span(Samples).last(count))
        energy += sample * sample;
    // The mean square of a sine is half its squared peak, hence the 2: a peak of 0.5 has a mean
    // square of 0.125, and the root of 0.25 is 0.5 again.
    return count == 0 ? 0 : std::sqrt(2 * energy / static_cast<double>(count));
}

} // namespace ViviruZI::Testing
