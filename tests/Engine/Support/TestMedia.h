#pragma once

#include "Core/Subscription.h"
#include "Engine/Media/VideoFrame.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ViviruZI::Testing {

/// The file that the ffmpeg program makes from these arguments, such as "-f lavfi -i color=red:d=1". Each is made
/// once and lasts until the tests end; the extension picks the container.
std::filesystem::path MakeMedia(const std::string& arguments, const std::string& extension);

/// A 64 x 32 H.264 clip at 25 frames a second, one key frame a second, with each frame's number burnt in as eight
/// stripes. `sound` is a lavfi source such as "sine=440", or empty.
std::filesystem::path NumberedClip(double seconds, const std::string& sound = {});
int BurntNumber(const Engine::VideoFrame& frame);

/// A 64 x 32 clip of one colour, such as "red" or "0x336699".
std::filesystem::path ColorClip(const std::string& color, double seconds, const std::string& sound = {});

/// An MP3 of a 440 Hz tone whose peak is 0.5.
std::filesystem::path ToneFile(double seconds);

/// A lavfi source for the same tone.
inline const std::string Tone = "aevalsrc=0.5*sin(2*PI*440*t):s=48000";

/// Waits, in real time, until every player's decoders have caught up with its playhead, and raises their events.
/// Call it after each step of a manual clock.
void SettleMedia();

/// The left channel of everything that the mixer puts out while it lives. For a mixer without a sound card.
class SoundRecorder {
public:
    SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;

    std::vector<float> Samples;

    /// The peak of a sine wave as loud as the last so many seconds.
    double Level(double seconds = 0.1) const;

private:
    Subscription _tap;
};

} // namespace ViviruZI::Testing
