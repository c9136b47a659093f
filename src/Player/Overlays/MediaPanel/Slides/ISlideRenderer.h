#pragma once

#include "Data/Playback/PlaybackSlide.h"
#include "Player/Overlays/MediaPanel/SlideContext.h"
#include "Toolkit/Controls/ScrollView.h"

#include <memory>

namespace ViviruZI::Player::MediaPanel {

/// Draws one slide. Its elements, pictures and sound end with it.
class ISlideRenderer {
public:
    /// The renderer for a type of slide; anything unknown is shown as text.
    static std::unique_ptr<ISlideRenderer> For(SlideType type, const SlideContext& context, float cardWidth);

    virtual ~ISlideRenderer() = default;

    /// Empty before `Build`.
    virtual Toolkit::Ref<> Root() const = 0;
    /// Call it once.
    virtual void Build(const PlaybackSlide& slide) = 0;

    /// What the panel's document buttons scroll, if anything.
    virtual Toolkit::Ref<Toolkit::ScrollView> ScrollView() const { return nullptr; }
};

} // namespace ViviruZI::Player::MediaPanel
