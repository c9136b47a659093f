#pragma once

#include "Engine/Graphics/Image.h"

namespace ViviruZI::Player::FlatMediaLetterbox {

/// Cuts off the bars of a picture that was padded to another aspect ratio than its true one.
/// It comes back unchanged when the true size is unknown or already has its shape.
Engine::Image Trim(Engine::Image source, int trueWidth, int trueHeight);

} // namespace ViviruZI::Player::FlatMediaLetterbox
