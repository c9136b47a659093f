#pragma once

namespace ViviruZI::Engine {
class Device;
}

/// Whether the device has a hardware decoder for the largest videos.
namespace ViviruZI::Utils::VideoDecoderCapability {

inline constexpr int TargetWidth = 3840;
inline constexpr int TargetHeight = 1920;

/// Asks the device. Only a positive finding that no decoder fits gives false; a failed query counts as capable.
bool Probe(Engine::Device& device);

/// The first probe's answer, for the life of the process.
bool CanDecode4K();

/// True on an Android phone or tablet that cannot decode 4K, where only the normal quality is offered.
bool ShouldForceNormalQuality();

} // namespace ViviruZI::Utils::VideoDecoderCapability
