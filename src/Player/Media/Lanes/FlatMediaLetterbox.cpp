/*
 * Crops centred bars off a picture by comparing its aspect ratio with the true one.
 */
#include "Player/Media/Lanes/FlatMediaLetterbox.h"

#include "Core/Text/Numbers.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Player::FlatMediaLetterbox {

Engine::Image Trim(Engine::Image source, int trueWidth, int trueHeight)
{
    if (std::min({trueWidth, trueHeight, source.Width(), source.Height()}) <= 0)
        return source;

    const Engine::Vec2 size(source.Size());
    const float trueAspect = static_cast<float>(trueWidth) / static_cast<float>(trueHeight);
    if (std::abs(trueAspect - size.x / size.y) < 0.01f)
        return source;

    // The side without bars overshoots and is clamped to full: for a 480x360 picture of a
    // 1920x1080 video, width 640 becomes 480 and height is 270, cut from y = 45.
    const int width = std::clamp(RoundToInt(trueAspect * size.y), 1, source.Width());
    const int height = std::clamp(RoundToInt(size.x / trueAspect), 1, source.Height());
    return source.Cropped((source.Width() - width) / 2, (source.Height() - height) / 2, width, height);
}

} // namespace ViviruZI::Player::FlatMediaLetterbox
