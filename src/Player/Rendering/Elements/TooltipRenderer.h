#pragma once

#include "Engine/Graphics/Image.h"
#include "Player/Rendering/Elements/ElementRenderer.h"

namespace ViviruZI::Player {

class AudioWaveform;

/// A bubble with a text, or with a picture, a video or a sound and perhaps a caption. It is never activated itself.
class TooltipRenderer : public ElementRenderer {
public:
    TooltipRenderer(std::shared_ptr<const PlaybackElement> element, float width, const RenderContext& context);
    ~TooltipRenderer() override;

    /// Empty for a tooltip of text alone. The renderer fills it itself, so nothing outside reads it.
    Toolkit::Ref<> MediaContainer() const { return _mediaContainer; }

private:
    void AddMedia(const Toolkit::Ref<>& body);
    void LoadImage();
    void LoadVideoThumbnail();
    void LoadAudioStrip();
    void ShowPicture(const Engine::Image& picture);
    void ShowAudioPlaying(bool isPlaying);
    Toolkit::Ref<> AddPlayOverlay();

    RenderContext _context;
    Toolkit::Ref<> _mediaContainer;
    Toolkit::Ref<> _audioOverlay;
    std::shared_ptr<Engine::Texture> _loadedTexture;
    std::unique_ptr<AudioWaveform> _waveform;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Player
