#pragma once

#include "Core/Subscription.h"
#include "Engine/Media/VideoTexture.h"

#include <memory>

namespace ViviruZI::Engine {

class RenderTexture;
class VideoPlayer;

/// Copies each picture of a player into a render texture, stretched to fill it. That is how the UI shows a video:
/// the render texture is an element's background picture. The player must outlive the resolver.
class VideoResolver {
public:
    VideoResolver(const VideoPlayer& player, std::shared_ptr<RenderTexture> target);
    VideoResolver(const VideoResolver&) = delete;
    VideoResolver& operator=(const VideoResolver&) = delete;

    const std::shared_ptr<RenderTexture>& Target() const { return _target; }

    /// Copies the current picture again, for a target that was resized or cleared.
    void Refresh();

private:
    const VideoPlayer& _player;
    std::shared_ptr<RenderTexture> _target;
    std::shared_ptr<Material> _material;
    VideoTexture _planes;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Engine
