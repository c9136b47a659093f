#pragma once

#include "Core/Event.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Media/MediaInfo.h"
#include "Engine/Media/SubtitleTrack.h"
#include "Engine/Media/VideoFrame.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ViviruZI::Engine {

class Playback;

enum class VideoEvent {
    ReadyToPlay,
    Started,
    FirstFrameReady,
    FinishedPlaying,
    Closing,
    Error,
    SubtitleChange,
    Stalled
};

enum class VideoError { None, LoadFailed, DecodeFailed };

std::string_view NameOf(VideoEvent event);
std::string_view NameOf(VideoError error);

/// How a decoder hands its pictures to the GPU.
enum class VideoTextureFormat {
    BGRA,        ///< Through ordinary textures.
    YCbCr420_OES ///< As one external texture, which only Android's decoders can feed.
};

std::string_view NameOf(VideoTextureFormat format);

/// Wishes for Android's decoder. FFmpeg reads local files as it goes, and has no use for them.
struct AndroidVideoOptions {
    VideoTextureFormat TextureFormat = VideoTextureFormat::BGRA;
    int MinBufferMs = 50000;
    int MaxBufferMs = 50000;
    int BufferForPlaybackMs = 2500;
    int BufferForPlaybackAfterStallMs = 5000;
};

/// Plays a local video or sound file. Decoding happens on other threads; the player itself belongs to the main
/// thread and never waits for them. Its sound goes to the mixer, and `VideoTexture` or `VideoResolver` shows its
/// pictures. Times are seconds into the file.
class VideoPlayer {
public:
    /// Raised from the frame loop, except `Closing`, which `Close` and `Open` raise at once. A handler may close,
    /// reopen or destroy the player.
    Event<VideoEvent> Events;

    /// A new picture is to be shown. Raised before the other events of its tick.
    Event<const VideoFrame&> FrameDelivered;

    AndroidVideoOptions AndroidOptions;

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    /// Closes what is open and starts on the file. The first frame arrives even when it is not played.
    void Open(const std::filesystem::path& path, bool autoPlay);

    /// Forgets the file, its picture and its subtitles. The volume and the loop stay.
    void Close();

    void Play();
    void Pause();

    /// Goes to the very frame that shows at that time. Only the tests seek: a run plays and loops on its own.
    void Seek(double seconds);

    /// Goes on from that time at the end of the file, with no gap and no `FinishedPlaying`; or plays to the end.
    void SetLoopStart(std::optional<double> seconds);
    void SetLooping(bool looping) { SetLoopStart(looping ? std::optional(0.0) : std::nullopt); }
    bool IsLooping() const { return _loopStart.has_value(); }

    /// Linear gain from 0 to 1.
    void SetVolume(float volume) { _audio.SetVolume(volume); }

    /// Shows the cues of a SubRip file with the open media. False when it cannot be read.
    bool EnableSubtitles(const std::filesystem::path& path);
    void DisableSubtitles() { _subtitles.reset(); }
    const std::string& SubtitleText() const { return _subtitleText; }

    bool IsOpen() const { return _playback != nullptr; }
    bool IsPlaying() const;
    bool IsFinished() const;
    double CurrentTime() const;
    double Duration() const;
    /// The share of the file that has been played, from 0 to 1.
    float Progress() const { return Duration() > 0 ? static_cast<float>(CurrentTime() / Duration()) : 0; }
    const std::filesystem::path& MediaPath() const { return _path; }

    /// Null until the file is ready to play.
    const MediaInfo* Info() const;

    /// What went wrong with the open file, and the same in words.
    VideoError Error() const;
    std::string ErrorText() const;

    /// The picture to show now, or null.
    const VideoFrame* Frame() const { return _frame ? &*_frame : nullptr; }

    /// How many pictures this player has delivered, over all files.
    std::uint64_t FrameCount() const { return _frameCount; }

    /// Moves every player on and raises its events. The frame loop calls it each tick, after the mixer's update.
    static void UpdateAll();

    /// Whether some player is playing, or still has something to deliver.
    /// The tests' runtime asks it to know when a frame has nothing left to wait for.
    static bool AnyActive();

    /// The time between two pictures of the fastest video that is playing, in seconds; none while none plays.
    static std::optional<double> PlayingFramePeriod();
    /// How many pictures all players have delivered together.
    static std::uint64_t AllFramesDelivered();

    /// Whether no player is behind its playhead. Whoever steps the clock by hand waits for this between steps.
    static bool AllCaughtUp();

    /// The decoding library and its version, for diagnostics.
    static std::string Version();

    static bool CanFeedExternalTextures() { return false; }

private:
    /// What listeners have been told about the open file, so that each change is told once.
    struct Announced {
        bool Ready = false;
        bool FirstFrame = false;
        bool Started = false;
        bool Stalled = false;
        bool Finished = false;
        bool Failed = false;
    };

    void Update();
    std::optional<VideoEvent> NextEvent();
    void Release();

    std::shared_ptr<Playback> _playback;
    std::filesystem::path _path;
    AudioSource _audio;
    std::optional<double> _loopStart;
    std::optional<VideoFrame> _frame;
    std::uint64_t _frameCount = 0;
    std::optional<SubtitleTrack> _subtitles;
    std::string _subtitleText;
    Announced _announced;

    /// Tells code that has raised an event whether the player outlived it.
    std::shared_ptr<VideoPlayer*> _self;
};

} // namespace ViviruZI::Engine
