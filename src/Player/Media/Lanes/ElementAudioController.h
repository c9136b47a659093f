#pragma once

#include "Core/Event.h"
#include "Core/Log.h"
#include "Engine/Media/VideoPlayer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Player {

/// A lane of voices for the sounds that belong to elements. When all are busy, a new sound takes the oldest one's.
class ElementAudioController {
public:
    /// Whoever asked for a sound, compared by address and never looked at.
    using Owner = const void*;

    static constexpr int DefaultAutoplayVoices = 4;

    /// Two pickers can deliver one press twice; a second toggle within this time is that echo.
    static constexpr float DuplicateToggleWindow = 0.35f;

    /// An owner's sound has stopped, for whatever reason.
    Event<Owner> OnPlaybackEnded;
    /// Each frame, how far a playing sound has come, from 0 to 1.
    Event<Owner, float> OnProgress;

    ElementAudioController(std::string lane, int maxVoices);

    /// Starts a sound, anew if the owner's is playing already. The volume is in percent.
    void Play(const std::filesystem::path& audioPath, int volume, bool loop, Owner owner);

    /// Stops the owner's sound or starts it, and says whether it now plays.
    bool Toggle(const std::filesystem::path& audioPath, int volume, bool loop, Owner owner);

    void Stop(std::string_view reason = "unspecified");

    void SetMuted(bool muted);
    void SetPaused(bool paused);
    void SetDucked(bool ducked) { _ducked = ducked; }

    /// Only the tests ask it.
    bool IsPlaying() const;

    /// Authors leave the volume at 0 when they mean the default.
    static int EffectiveVolume(int authored) { return authored < 1 ? 100 : authored; }

    /// Stops every sound, telling its owner, and plays no more.
    void Dispose();

private:
    struct Voice {
        Engine::VideoPlayer Player;
        ElementAudioController::Owner Owner = nullptr;
        float AuthoredVolume = 1;
        float StartedAt = 0;
        Subscription Listening;

        bool IsBusy() const { return Player.IsOpen(); }
    };

    Voice* VoiceOf(Owner owner) const;
    Voice& TakeVoiceFor(Owner owner);
    void StopVoice(Voice& voice, std::string_view reason);
    void OnPlayerEvent(Voice& voice, Engine::VideoEvent event);
    void Tick();
    void ApplyVolumes();
    void Report(Log::Level level, std::string_view message) const;

    std::string _lane;
    std::size_t _maxVoices;
    std::vector<std::unique_ptr<Voice>> _voices;
    bool _isMuted = false;
    bool _paused = false;
    bool _ducked = false;
    float _duckLevel = 1;
    float _lastToggleTime = -99;
    Owner _lastToggleOwner = nullptr;
    Subscription _ticking;
};

} // namespace ViviruZI::Player
