/*
 * Plays element sounds on a limited set of voices, each with its own player, and tells owners how
 * their sounds progress and end. Play picks a voice through TakeVoiceFor, and manual stops,
 * finished sounds, errors and takeovers all go through StopVoice, which frees the voice and raises
 * OnPlaybackEnded. Tick runs each frame to fade the ducking and report progress. Mute, pause and
 * ducking belong to the whole lane and so also apply to sounds started later. Event handlers may
 * call back into the lane, which shapes the order of several steps.
 */
#include "Player/Media/Lanes/ElementAudioController.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Player/LogCategories.h"
#include "Player/Media/SceneVolume.h"

#include <algorithm>

namespace ViviruZI::Player {

using namespace Engine;

ElementAudioController::ElementAudioController(std::string lane, int maxVoices)
    : _lane(std::move(lane)),
      _maxVoices(static_cast<std::size_t>(std::max(1, maxVoices))),
      _ticking(Runtime::Current().OnUpdate.Subscribe([this] { Tick(); }))
{
}

void ElementAudioController::Play(const std::filesystem::path& audioPath, int volume, bool loop, Owner owner)
{
    if (audioPath.empty() || !_ticking)
        return;

    Voice& voice = TakeVoiceFor(owner);
    voice.Owner = owner;
    // An authored 0 becomes 100 percent and so 1.0, 50 becomes 0.5, and anything above 100 is held
    // at 1.0.
    voice.AuthoredVolume = Clamp01(static_cast<float>(EffectiveVolume(volume)) / 100);
    voice.StartedAt = Time::UnscaledTime();
    voice.Player.SetLooping(loop);
    // A sound opened during a pause does not start by itself; SetPaused(false) sets it going.
    voice.Player.Open(audioPath, !_paused);
    // Applies mute and ducking at once instead of leaving them to the next Tick.
    ApplyVolumes();

    const auto position = std::ranges::find(_voices, &voice, &std::unique_ptr<Voice>::get) - _voices.begin() + 1;
    Report(Log::Level::Info, fmt::format("open volume={} loop={} voice {}/{} of {} {}", EffectiveVolume(volume),
                                         BoolText(loop), position, _voices.size(), _maxVoices, audioPath.string()));
}

bool ElementAudioController::Toggle(const std::filesystem::path& audioPath, int volume, bool loop, Owner owner)
{
    const float sinceLast = Time::UnscaledTime() - _lastToggleTime;
    // An ignored toggle does not renew the window: of presses at 0, 0.2 and 0.4 seconds, the
    // second is dropped and the third acts.
    if (sinceLast < DuplicateToggleWindow && owner == _lastToggleOwner) {
        Report(Log::Level::Warning, fmt::format("ignored a repeat toggle {:.0f}ms after the last one — two pickers "
                                                "delivering one press, not a user",
                                                sinceLast * 1000));
        return VoiceOf(owner) != nullptr;
    }
    _lastToggleTime = Time::UnscaledTime();
    _lastToggleOwner = owner;

    if (Voice* voice = VoiceOf(owner)) {
        StopVoice(*voice, "clicked again");
        return false;
    }
    Play(audioPath, volume, loop, owner);
    return true;
}

void ElementAudioController::Stop(std::string_view reason)
{
    // By index, because an owner that hears of the stop may start another sound.
    for (std::size_t i = 0; i < _voices.size(); ++i)
        StopVoice(*_voices[i], reason);
}

void ElementAudioController::SetMuted(bool muted)
{
    _isMuted = muted;
    ApplyVolumes();
}

void ElementAudioController::SetPaused(bool paused)
{
    // A repeated call with the same value leaves the players alone.
    if (std::exchange(_paused, paused) == paused)
        return;
    for (const auto& voice : _voices) {
        if (paused)
            voice->Player.Pause();
        else
            voice->Player.Play();
    }
    Report(Log::Level::Info, paused ? "paused" : "resumed");
}

bool ElementAudioController::IsPlaying() const
{
    // Counts open voices, so a paused sound is playing too.
    return std::ranges::any_of(_voices, &Voice::IsBusy);
}

void ElementAudioController::Dispose()
{
    // Must come before Stop: Play refuses without this subscription, so an owner that answers the
    // stop with a new sound gets none.
    _ticking.Reset();
    Stop("player torn down");
}

ElementAudioController::Voice* ElementAudioController::VoiceOf(Owner owner) const
{
    const auto found = std::ranges::find(_voices, owner, &Voice::Owner);
    // Freed voices have a null owner, so a null request must not match them. Sounds without an
    // owner can therefore never be found again here.
    return owner && found != _voices.end() ? found->get() : nullptr;
}

ElementAudioController::Voice& ElementAudioController::TakeVoiceFor(Owner owner)
{
    // The owner's own voice is reused without OnPlaybackEnded, as its sound is replaced and not
    // ended.
    if (Voice* own = VoiceOf(owner))
        return *own;
    if (const auto free = std::ranges::find_if_not(_voices, &Voice::IsBusy); free != _voices.end())
        return **free;

    if (_voices.size() < _maxVoices) {
        // Each voice has its own allocation because the listener below keeps a reference to it,
        // which must hold while the vector grows.
        Voice& voice = *_voices.emplace_back(std::make_unique<Voice>());
        voice.Listening =
            voice.Player.Events.Subscribe([this, &voice](VideoEvent event) { OnPlayerEvent(voice, event); });
        return voice;
    }

    // There is at least one voice here, since the constructor raises the limit to 1 or more. The
    // former owner hears of the end before the new sound opens.
    Voice& oldest = **std::ranges::min_element(_voices, {}, &Voice::StartedAt);
    Report(Log::Level::Warning, fmt::format("all {} voices busy — taking the oldest", _maxVoices));
    StopVoice(oldest, "voice taken for another sound");
    return oldest;
}

void ElementAudioController::StopVoice(Voice& voice, std::string_view reason)
{
    if (!voice.IsBusy())
        return;
    // The owner is cleared and the player closed before the event goes out, so a handler no longer
    // finds its old voice and may start a sound on it at once. Nothing may touch the voice after
    // Raise.
    const Owner owner = std::exchange(voice.Owner, nullptr);
    voice.Player.Close();
    Report(Log::Level::Warning, fmt::format("stop ({})", reason));
    OnPlaybackEnded.Raise(owner);
}

void ElementAudioController::OnPlayerEvent(Voice& voice, VideoEvent event)
{
    const VideoPlayer& player = voice.Player;
    switch (event) {
    case VideoEvent::ReadyToPlay:
    case VideoEvent::Started:
    case VideoEvent::Stalled:
        Report(Log::Level::Info, fmt::format("{} duration={:.2f}", NameOf(event), player.Duration()));
        break;
    case VideoEvent::FinishedPlaying:
        // Reported first, because StopVoice closes the player that these values are read from.
        Report(Log::Level::Warning, fmt::format("FinishedPlaying loop={} duration={:.2f} time={:.2f}",
                                                BoolText(player.IsLooping()), player.Duration(), player.CurrentTime()));
        StopVoice(voice, "finished");
        break;
    case VideoEvent::Error:
        Report(Log::Level::Warning,
               fmt::format("ERROR {} for {}", NameOf(player.Error()), player.MediaPath().string()));
        StopVoice(voice, fmt::format("decoder error {}", NameOf(player.Error())));
        break;
    default: break;
    }
}

void ElementAudioController::Tick()
{
    // The step is set for a full change from 0 to 1 in DuckFadeSeconds, so the shorter way to
    // DuckedFactor takes proportionally less. Unscaled time keeps the fade independent of the time
    // scale.
    _duckLevel = MoveTowards(_duckLevel, _ducked ? DuckedFactor : 1, Time::UnscaledDeltaTime() / DuckFadeSeconds);
    ApplyVolumes();

    // By index, because a progress handler may start a sound and so lengthen the list.
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        const Voice& voice = *_voices[i];
        // Without a known duration there is no fraction to report.
        if (voice.Player.IsPlaying() && voice.Player.Duration() > 0)
            OnProgress.Raise(voice.Owner, voice.Player.Progress());
    }
}

void ElementAudioController::ApplyVolumes()
{
    // Mute overrides the rest but keeps the levels: an authored 0.5 at a duck level of 0.6 plays
    // at 0.3 again once unmuted.
    for (const auto& voice : _voices)
        voice->Player.SetVolume(_isMuted ? 0 : voice->AuthoredVolume * _duckLevel);
}

void ElementAudioController::Report(Log::Level level, std::string_view message) const
{
    Log::Write(level, Logs::Plain, fmt::format("[ElementAudio:{}] {}", _lane, message));
}

} // namespace ViviruZI::Player
