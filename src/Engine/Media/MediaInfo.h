#pragma once

#include <string>

namespace ViviruZI::Engine {

/// What an opened file holds.
struct MediaInfo {
    bool HasVideo = false;
    bool HasAudio = false;
    int Width = 0;
    int Height = 0;
    double FrameRate = 0;
    double Duration = 0; ///< In seconds.
    std::string Backend; ///< The picture's codec and where it is decoded, for diagnostics.
};

} // namespace ViviruZI::Engine
