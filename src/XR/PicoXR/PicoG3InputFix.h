#pragma once

namespace ViviruZI::XR::PicoXR::PicoG3InputFix {

/// The G3 reports its controller's pointer and device poses each under the other's name; this crosses them back.
void ApplyPosePathSwap();

} // namespace ViviruZI::XR::PicoXR::PicoG3InputFix
