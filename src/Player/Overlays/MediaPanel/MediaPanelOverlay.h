#pragma once

#include "Player/Overlays/MediaPanel/SlideCarousel.h"

namespace ViviruZI::Player::MediaPanel {

/// The media panel of headsets. It opens just inside the sphere, upright, where the user faces, and stays there.
class MediaPanelOverlay : public SlideCarousel {
public:
    static constexpr float CardWidth = 450;
    static constexpr float PanelWidth = 550;
    static constexpr float PanelHeight = 282;

    /// `panelSettings` are those of the scene's element panels.
    MediaPanelOverlay(Engine::Node& sphereRoot, float sphereRadius, const Toolkit::PanelSettings& panelSettings,
                      SlideContext context);

    /// The same as `Dispose`, which is what the run calls.
    void Close() { Dispose(); }

private:
    void Present(const Toolkit::Ref<>& panel) override;
    void Place(Engine::Node& panelNode) const;

    Engine::Handle<Engine::Node> _sphereRoot;
    float _sphereRadius;
    Toolkit::PanelSettings _panelSettings;
};

} // namespace ViviruZI::Player::MediaPanel
