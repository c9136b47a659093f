#pragma once

#include <string>
#include <vector>

namespace ViviruZI::Engine {

struct MediaCodecInfo {
    std::string Name;
    bool IsEncoder = false;
    bool IsHardwareAccelerated = false;
    /// MIME types, such as "video/avc".
    std::vector<std::string> SupportedTypes;
    int MaxWidth = 0;
    int MaxHeight = 0;

    bool IsSizeSupported(int width, int height) const { return width <= MaxWidth && height <= MaxHeight; }
};

class IMediaCodecList {
public:
    virtual ~IMediaCodecList() = default;

    /// The regular codecs of the device. May throw, as a call into Android may.
    virtual std::vector<MediaCodecInfo> CodecInfos() const = 0;
};

} // namespace ViviruZI::Engine
