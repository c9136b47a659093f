/*
 * Decides whether an Android device is held to normal video quality, by searching its codec list
 * for a hardware AVC or HEVC decoder that takes the target size. Probe asks the device,
 * CanDecode4K keeps the first answer, and ShouldForceNormalQuality adds the platform tests.
 */
#include "Utils/VideoDecoderCapability.h"

#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Device/Device.h"
#include "Utils/DeviceDetect.h"
#include "Utils/LogCategories.h"

#include <algorithm>

namespace ViviruZI::Utils::VideoDecoderCapability {
namespace {

bool IsTargetMime(std::string_view mime)
{
    return EqualsIgnoreCase(mime, "video/avc") || EqualsIgnoreCase(mime, "video/hevc");
}

bool SupportsTarget(const Engine::MediaCodecInfo& info)
{
    // One codec must meet every condition by itself: a software decoder that takes the size and a
    // hardware one that does not do not add up.
    return !info.IsEncoder && info.IsHardwareAccelerated && std::ranges::any_of(info.SupportedTypes, IsTargetMime) &&
           info.IsSizeSupported(TargetWidth, TargetHeight);
}

} // namespace

bool Probe(Engine::Device& device)
{
    try {
        const auto codecs = device.Android().Codecs->CodecInfos();
        // An empty list says nothing about the hardware, so it is not read as a "no".
        if (codecs.empty()) {
            Log::Info(Logs::VideoDecoderCapability, "Empty codec list — assuming capable.");
            return true;
        }
        if (std::ranges::any_of(codecs, SupportsTarget)) {
            Log::Info(Logs::VideoDecoderCapability, "4K hardware decode available ({}x{}).", TargetWidth, TargetHeight);
            return true;
        }
        Log::Info(Logs::VideoDecoderCapability,
                  "No hardware decoder supports {}x{} — pinning quality to Normal. "
                  "device='{}' os='{}'",
                  TargetWidth, TargetHeight, device.Info().Model, device.Info().OperatingSystem);
        return false;
    } catch (const std::exception& error) {
        Log::Warning(Logs::VideoDecoderCapability, "Capability query failed, assuming capable — {}", error.what());
        return true;
    }
}

bool CanDecode4K()
{
    // Initialised once, on the first call, even with several threads. A "capable" that came from a
    // failed query is kept as well.
    static const bool answer = Probe(Engine::Device::Current());
    return answer;
}

bool ShouldForceNormalQuality()
{
    // The order matters: the Android codec query is reached only on Android and outside VR.
    return DeviceDetect::IsAndroid() && !DeviceDetect::IsVR() && !CanDecode4K();
}

} // namespace ViviruZI::Utils::VideoDecoderCapability
