#pragma once

#include <string>

namespace ViviruZI::Engine {

class Image;

/// The picture as a JPEG file's bytes, without its alpha. The quality runs from 1 to 100.
std::string EncodeJpeg(const Image& image, int quality);

} // namespace ViviruZI::Engine
