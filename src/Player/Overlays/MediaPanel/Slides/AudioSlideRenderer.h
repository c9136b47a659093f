#pragma once

#include "Core/Subscription.h"
#include "Player/Media/Lanes/AudioWaveform.h"
#include "Player/Overlays/MediaPanel/Slides/ISlideRenderer.h"

#include <optional>

namespace ViviruZI::Player::MediaPanel {

/// A sound that plays once by itself and colours its waveform as it goes; afterwards a button plays it again.
class AudioSlideRenderer : public ISlideRenderer {
public:
    AudioSlideRenderer(std::filesystem::path mediaFolderPath, ElementAudioController* audioController,
                       Engine::Color primaryColor);
    ~AudioSlideRenderer() override;

    Toolkit::Ref<> Root() const override { return _root; }
    void Build(const PlaybackSlide& slide) override;

private:
    void FindSound(const PlaybackSlide& slide);
    void AddWaveform(const PlaybackSlide& slide);
    void FollowLane();
    void Play();
    void ShowOverlay(bool shown);

    std::filesystem::path _mediaFolderPath;
    ElementAudioController* _audioController;
    Engine::Color _primaryColor;
    Toolkit::Owned<> _root;
    Toolkit::Ref<> _overlay;
    Toolkit::Ref<> _playIcon;
    std::optional<AudioWaveform> _waveform;
    /// Empty when there is nothing to play.
    std::filesystem::path _audioPath;
    int _volume = 0;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Player::MediaPanel
