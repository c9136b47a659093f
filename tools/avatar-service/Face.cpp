/*
 * Paints a face from filled ellipses on a plain background, as a pure function of size, voice
 * level and time. Sizes and places are fractions of the picture, so the face scales with it, and
 * later ellipses cover earlier ones: the head must come first.
 */
#include "Face.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::AvatarService::Face {
namespace {

using Engine::Color32;

void Ellipse(Engine::Image& picture, float centreX, float centreY, float radiusX, float radiusY, Color32 colour)
{
    // The box is cut to the picture, so no pixel outside it is touched; an ellipse wholly outside
    // leaves an empty loop.
    int left = std::max(0, static_cast<int>(centreX - radiusX));
    int right = std::min(picture.Width() - 1, static_cast<int>(centreX + radiusX));
    int top = std::max(0, static_cast<int>(centreY - radiusY));
    int bottom = std::min(picture.Height() - 1, static_cast<int>(centreY + radiusY));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // At the pixel's centre, so that no single pixel sticks out at the top, bottom and sides.
            float dx = (static_cast<float>(x) + 0.5f - centreX) / radiusX;
            float dy = (static_cast<float>(y) + 0.5f - centreY) / radiusY;
            if (dx * dx + dy * dy <= 1)
                picture.At(x, y) = colour;
        }
    }
}

} // namespace

Engine::Image Draw(int width, int height, float level, double seconds)
{
    Engine::Image picture(width, height, {38, 52, 74, 255});
    auto w = static_cast<float>(width);
    auto h = static_cast<float>(height);
    Ellipse(picture, w / 2, h * 0.52f, w * 0.26f, h * 0.40f, {232, 190, 160, 255});
    // A blink every four seconds.
    float eyeHeight = std::fmod(seconds, 4.0) < 0.15 ? h * 0.005f : h * 0.035f;
    // At 8.1 s the remainder is 0.1, so the eyes are shut; at 8.2 s they are open again.
    Ellipse(picture, w * 0.41f, h * 0.42f, w * 0.03f, eyeHeight, {40, 40, 48, 255});
    Ellipse(picture, w * 0.59f, h * 0.42f, w * 0.03f, eyeHeight, {40, 40, 48, 255});
    // A level of 0.15 gives 0.5 and a mouth radius of 0.047 of the height; silence leaves 0.012.
    float opening = std::clamp(level / 0.3f, 0.0f, 1.0f);
    Ellipse(picture, w / 2, h * 0.70f, w * 0.09f, h * (0.012f + 0.07f * opening), {120, 40, 50, 255});
    return picture;
}

} // namespace ViviruZI::AvatarService::Face
