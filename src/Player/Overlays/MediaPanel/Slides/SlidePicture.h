#pragma once

#include "Core/Async/Cancellation.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Toolkit/Elements/Element.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace ViviruZI::Player::MediaPanel {

/// Shows a picture file as the background of an element for as long as it lives. The file is decoded on a worker, so
/// turning a page never costs a frame.
class SlidePicture {
public:
    static constexpr Engine::TextureOptions Options{.MipMaps = true, .Filter = Engine::TextureFilter::Trilinear};

    /// Gets the reason, and never after the picture is gone.
    using FailureHandler = std::function<void(std::string_view)>;

    SlidePicture(Toolkit::Ref<> element, std::filesystem::path file, FailureHandler onFailure);
    SlidePicture(const SlidePicture&) = delete;
    SlidePicture& operator=(const SlidePicture&) = delete;
    ~SlidePicture();

private:
    Toolkit::Ref<> _element;
    CancellationTokenSource _wanted;
};

} // namespace ViviruZI::Player::MediaPanel
