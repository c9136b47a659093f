/*
 * Draws the simulated view into the window, either directly or through an intermediate texture
 * that a composite pass copies or blends with the room. `Draw` chooses the path and the eye poses,
 * and `DrawThroughTexture` handles one picture at its place in the window. Both eyes share the one
 * texture, because the first is composited before the second is drawn.
 */
#include "Engine/Headset/Simulator/SimulatorDisplay.h"

#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Graphics/Rendering/FillViewport.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Scene/Redraw.h"
#include "Engine/Window/Window.h"

#include <epoxy/gl.h>

namespace ViviruZI::Engine {

void SimulatorDisplay::SetShowsBothEyes(bool both)
{
    SetVisibleState(_showsBothEyes, both);
}

void SimulatorDisplay::SetShowsRoom(bool shown)
{
    SetVisibleState(_showsRoom, shown);
}

void SimulatorDisplay::Draw(const Pose& head, float fieldOfView, const Headset::DrawEye& draw)
{
    const PixelSize window = _window.Size();
    // Rounded up so that no column stays bare: a width of 1001 gives two pictures of 501, the
    // second starting at 501 and overhanging by one.
    const PixelSize size = _showsBothEyes ? PixelSize((window.x + 1) / 2, window.y) : window;
    EyeTarget eye{0, head, EyeFrustum::Symmetric(fieldOfView, size), _window.Framebuffer(), size};

    if (_showsBothEyes) {
        for (eye.EyeIndex = 0; eye.EyeIndex < 2; ++eye.EyeIndex) {
            const float side = eye.EyeIndex == 0 ? -0.5f : 0.5f;
            // Each eye sits 0.032 m from the middle, along the head's own right.
            eye.EyePose.Position = head.Position + head.Rotation * Axis::Right * side * EyeDistance;
            DrawThroughTexture(eye, eye.EyeIndex * size.x, draw);
        }
    } else if (_showsRoom) {
        DrawThroughTexture(eye, 0, draw);
    } else {
        // The direct path needs no texture, so it is let go until a composite is wanted again.
        _eyePicture.reset();
        draw(eye);
    }
}

void SimulatorDisplay::DrawThroughTexture(EyeTarget eye, int left, const Headset::DrawEye& draw)
{
    if (!_eyePicture || _eyePicture->Size() != eye.Size)
        _eyePicture = std::make_shared<RenderTexture>(
            eye.Size.x, eye.Size.y, TextureOptions{.Filter = TextureFilter::Nearest}, DepthBuffer::DepthAndStencil);
    eye.Framebuffer = _eyePicture->FramebufferId();
    draw(eye);

    Material composite(Shader::Find(_showsRoom ? "SimulatedPassthrough" : "Copy"));
    composite.SetMatrix("_EyeToTracking", Compose(eye.EyePose.Position, eye.EyePose.Rotation));
    composite.SetVector("_HalfTangents", Vec2(eye.Frustum.Right, eye.Frustum.Up));
    // The eye was drawn with the texture as its target, so the window has to be bound again before
    // compositing.
    glBindFramebuffer(GL_FRAMEBUFFER, _window.Framebuffer());
    glViewport(left, 0, eye.Size.x, eye.Size.y);
    FillViewport(composite, _eyePicture.get());
}

} // namespace ViviruZI::Engine
