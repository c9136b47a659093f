/*
 * Opens the machine's first usable video device once and shares it with each decoder whose codec
 * can use it. Without a device, or a match for the codec, the decoder is left as it was and works
 * in software.
 */
#include "Engine/Media/Decoding/HardwareDecoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
}

#include <filesystem>

namespace ViviruZI::Engine {
namespace {

struct Candidate {
    AVHWDeviceType Type;
    const char* DeviceNode;
    const char* DeviceName;
};

// Tried in this order, and the first that opens is used. A null name lets FFmpeg choose the
// device.
constexpr Candidate Candidates[] = {
    {AV_HWDEVICE_TYPE_CUDA, "/dev/nvidiactl", nullptr},
    {AV_HWDEVICE_TYPE_VAAPI, "/dev/dri/renderD128", "/dev/dri/renderD128"},
    {AV_HWDEVICE_TYPE_VAAPI, "/dev/dri/renderD129", "/dev/dri/renderD129"},
};

AVBufferRef* OpenDevice()
{
    for (const Candidate& candidate : Candidates) {
        std::error_code ignored;
        AVBufferRef* device = nullptr;
        // A missing node spares the attempt to open it, and a failed check counts as missing.
        if (std::filesystem::exists(candidate.DeviceNode, ignored) &&
            av_hwdevice_ctx_create(&device, candidate.Type, candidate.DeviceName, nullptr, 0) >= 0)
            return device;
    }
    return nullptr;
}

} // namespace

std::optional<std::string_view> OfferHardwareDecoding(AVCodecContext& codec)
{
    // Opening a device is slow, so all decoders share one for the life of the process.
    static AVBufferRef* const device = OpenDevice();
    if (!device)
        return std::nullopt;

    const AVHWDeviceType type = reinterpret_cast<const AVHWDeviceContext*>(device->data)->type;
    for (int i = 0; const AVCodecHWConfig* config = avcodec_get_hw_config(codec.codec, i); ++i) {
        if (config->device_type == type && (config->methods & AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX) != 0) {
            // The decoder gets a reference of its own, which goes when it is freed, so the shared
            // one stays.
            codec.hw_device_ctx = av_buffer_ref(device);
            return av_hwdevice_get_type_name(type);
        }
    }
    return std::nullopt;
}

} // namespace ViviruZI::Engine
