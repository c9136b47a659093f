#pragma once

#include "Player/Overlays/MediaPanel/SlideCarousel.h"

namespace ViviruZI::Player::MediaPanel {

/// The media panel of phones and tablets. A swipe on the card changes the slide and a tap beside the panel closes it.
class MediaPanel2D : public SlideCarousel {
public:
    static constexpr float CardWidth = 800;

    explicit MediaPanel2D(SlideContext context);

private:
    void Present(const Toolkit::Ref<>& panel) override;
    void CloseOnTap(const Toolkit::Ref<>& backdrop);
    void FollowSwipes();
    void EndSwipe(Engine::Vec2 travel);

    bool _pressedBackdrop = false;
    int _swipePointer = Toolkit::NoPointer;
    Engine::Vec2 _swipeStart{};
};

} // namespace ViviruZI::Player::MediaPanel
