#pragma once

#include "Core/Subscription.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Media/VideoResolver.h"
#include "Toolkit/Elements/Element.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace ViviruZI::Player {

/// Plays the video of a tooltip or of a slide as the background of its element, one video at a time and once through.
class FlatMediaController {
public:
    /// Asks for the scene's own sound to be turned down (true) and up again (false).
    std::function<void(bool)> DuckBackgroundAudio;

    FlatMediaController();

    /// The volume is in percent. The overlay is hidden while the video runs, the thumbnail shows afterwards, and the
    /// fill's width follows the progress; any of the three may be absent.
    void PlayVideo(const std::filesystem::path& videoPath, int volume, Toolkit::Ref<> mediaContainer,
                   Toolkit::Ref<> overlay, std::shared_ptr<Engine::Texture> thumbnail, Toolkit::Ref<> progressFill);

    /// Puts the element back as it was. Does nothing while no video is current.
    void StopCurrentVideo();

    void SetMuted(bool muted);

    /// Stops the video and plays no more.
    void Dispose();

private:
    struct Showing {
        Toolkit::Ref<> Container;
        Toolkit::Ref<> Overlay;
        Toolkit::Ref<> ProgressFill;
        std::shared_ptr<Engine::Texture> Thumbnail;
        float Volume = 1;

        void ShowPicture(std::shared_ptr<Engine::Texture> picture, Toolkit::BackgroundSize size) const;
        void ShowOverlay(bool shown) const;
        void ShowProgress(float fraction) const;
    };

    void OnPlayerEvent(Engine::VideoEvent event);
    void Reveal();
    void UpdateProgress();
    void ApplyVolume();
    void Duck(bool ducked) const;

    Engine::VideoPlayer _player;
    std::optional<Engine::VideoResolver> _resolver;
    std::optional<Showing> _current;
    bool _isMuted = false;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Player
