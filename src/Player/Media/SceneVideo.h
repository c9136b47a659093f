#pragma once

#include "Core/Event.h"
#include "Data/Playback/PlaybackScene.h"
#include "Engine/Media/VideoPlayer.h"

#include <filesystem>
#include <optional>
#include <span>

namespace ViviruZI::Player {

/// The video behind a scene, on the sphere or on the flat screen: a player with the scene's subtitles and loop.
///
/// A video that fails, or whose first frame never comes, counts as ended, so that the scene's transitions still fire.
class SceneVideo {
public:
    static constexpr float FirstFrameTimeout = 15;

    /// A loop point nearer to the end than this is ignored.
    static constexpr float ShortestLoop = 2;

    enum class FirstFrame { Awaited, Ready, Failed, TimedOut };

    Event<> OnError;
    Event<> OnEnded;
    Event<const std::string&> OnSubtitleTextChanged;

    SceneVideo();

    /// Opens the video paused. Only the first of the subtitles is used.
    void Open(const std::filesystem::path& mediaFolderPath, std::string_view relativePath,
              std::span<const SceneSubtitle> subtitles, std::optional<float> loopTime);
    void Close();

    /// Call it once a frame while the answer is `Awaited`.
    FirstFrame AwaitFirstFrame(float deltaTime);
    float SecondsWaited() const { return _waited; }

    bool HasEnded() const { return _hasEnded; }

    Engine::VideoPlayer& GetPlayer() { return _player; }
    const Engine::VideoPlayer& GetPlayer() const { return _player; }

private:
    void OnPlayerEvent(Engine::VideoEvent event);

    Engine::VideoPlayer _player;
    std::optional<float> _loopTime;
    float _waited = 0;
    bool _hasEnded = false;
    Subscription _listening;
};

} // namespace ViviruZI::Player
