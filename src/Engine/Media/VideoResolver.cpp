/*
 * Draws the player's current picture into the target by uploading its planes to a material and
 * blitting with that.
 */
#include "Engine/Media/VideoResolver.h"

#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Media/VideoPlayer.h"

#include <stdexcept>

namespace ViviruZI::Engine {

VideoResolver::VideoResolver(const VideoPlayer& player, std::shared_ptr<RenderTexture> target)
    : _player(player), _target(std::move(target)), _material(Material::Create("Video", RenderState::Background()))
{
    if (!_material)
        throw std::runtime_error("The shader \"Video\" is missing.");
    _subscriptions += player.FrameDelivered.Subscribe([this](const VideoFrame&) { Refresh(); });
    // Closing frees the planes without a blit, so the target keeps the last picture drawn.
    _subscriptions += player.Events.Subscribe([this](VideoEvent event) {
        if (event == VideoEvent::Closing)
            _planes.Hide(*_material);
    });
    // A picture delivered before this subscription is drawn here; without one the target stays
    // untouched.
    Refresh();
}

void VideoResolver::Refresh()
{
    if (const VideoFrame* frame = _player.Frame()) {
        _planes.Show(*frame, *_material);
        _target->Blit(*_material);
    }
}

} // namespace ViviruZI::Engine
