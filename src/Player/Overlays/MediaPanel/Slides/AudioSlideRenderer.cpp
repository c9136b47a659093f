/*
 * Plays a slide's sound on the run's audio controller and mirrors its progress in a waveform.
 * `Build` creates the elements and subscribes to the controller; the first layout and the play
 * button both lead to `Play`. The controller's events name an owner, and this slide passes itself
 * as one to tell its own playback from others.
 */
#include "Player/Overlays/MediaPanel/Slides/AudioSlideRenderer.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Data/Lookup/MediaNaming.h"
#include "Player/LogCategories.h"
#include "Player/Media/Lanes/ElementAudioController.h"
#include "Player/Overlays/MediaPanel/Slides/SlideParts.h"
#include "Toolkit/Events/Clickable.h"
#include "Toolkit/Text/Icons.h"

namespace ViviruZI::Player::MediaPanel {

using namespace Toolkit;

AudioSlideRenderer::AudioSlideRenderer(std::filesystem::path mediaFolderPath, ElementAudioController* audioController,
                                       Color primaryColor)
    : _mediaFolderPath(std::move(mediaFolderPath)), _audioController(audioController), _primaryColor(primaryColor)
{
}

AudioSlideRenderer::~AudioSlideRenderer()
{
    // Unsubscribing first keeps anything that `Stop` raises from reaching an object that is being
    // destroyed.
    _subscriptions.Clear();
    if (_audioController)
        _audioController->Stop("slide left");
}

void AudioSlideRenderer::Build(const PlaybackSlide& slide)
{
    _root = Make().WithClass("media-panel__slide-media media-panel__audio-slide");
    _volume = slide.Volume;
    FindSound(slide);
    AddWaveform(slide);

    _overlay = _root->Add().WithClass("media-panel__video-overlay media-panel__audio-overlay").Unpickable();
    _playIcon =
        _overlay->Add<Label>(Icons::Play).WithClass("media-panel__video-play-icon media-panel__audio-play-icon");
    _playIcon->AddManipulator<Clickable>([this] { Play(); });
    SlideParts::AddText(_root, "media-panel__media-title media-panel__audio-title", slide.Title);

    if (_audioController)
        FollowLane();
    // Playback waits for the layout because the carousel adds the root to the card only after
    // `Build` has returned.
    SlideParts::OnFirstLayout(_root, [this] { Play(); });
}

void AudioSlideRenderer::FindSound(const PlaybackSlide& slide)
{
    const auto file = SlideParts::AttachmentFile(_mediaFolderPath, slide, MediaNaming::FlatAudioFileName);
    // An empty path is kept without a warning. A missing file is logged and leaves `_audioPath`
    // empty, so `Play` does nothing.
    if (file.empty() || Files::Exists(file))
        _audioPath = file;
    else
        Log::Warning(Logs::AudioSlideRenderer, "audio not found: {}", file.string());
}

void AudioSlideRenderer::AddWaveform(const PlaybackSlide& slide)
{
    // Without an attachment or stored peaks the waveform is given an empty list.
    const auto peaks = slide.Attachment ? slide.Attachment->Waveform : std::nullopt;
    _waveform.emplace(peaks.value_or(std::vector<float>()), _primaryColor, AudioWaveform::PanelWidthPercent,
                      AudioWaveform::PanelHeightPercent);
    _root->Add(_waveform->Root());
    // The width is known only after layout, so the waveform is rebuilt for each new one.
    _waveform->MeasuredElement()->On<GeometryChangedEvent>(
        [this](const GeometryChangedEvent& event) { _waveform->Rebuild(event.New.Width); });
}

void AudioSlideRenderer::FollowLane()
{
    _subscriptions += _audioController->OnProgress.Subscribe([this](const void* owner, float fraction) {
        if (owner == this)
            _waveform->SetProgress(fraction);
    });
    _subscriptions += _audioController->OnPlaybackEnded.Subscribe([this](const void* owner) {
        if (owner != this)
            return;
        // The button comes back and the colouring returns to the start, ready for another round.
        ShowOverlay(true);
        _waveform->SetProgress(0);
    });
}

void AudioSlideRenderer::Play()
{
    // Returning before the overlay is hidden leaves the play button in view when nothing can be
    // played.
    if (!_audioController || _audioPath.empty())
        return;
    _waveform->SetProgress(0);
    _audioController->Play(_audioPath, _volume, false, this);
    ShowOverlay(false);
}

void AudioSlideRenderer::ShowOverlay(bool shown)
{
    if (!_overlay)
        return;
    _overlay->Style().SetOpacity(shown ? 1 : 0);
    // An element with opacity 0 can still be hit, so the icon must also stop taking clicks during
    // playback.
    _playIcon->SetPickable(shown);
}

} // namespace ViviruZI::Player::MediaPanel
