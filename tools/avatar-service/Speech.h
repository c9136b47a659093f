#pragma once

#include "Core/Async/Task.h"

#include <string>
#include <vector>

namespace ViviruZI::AvatarService::Speech {

constexpr int SampleRate = 48000;

/// The line spoken by espeak-ng, as single-channel samples at `SampleRate`. Runs on a worker; throws
/// `std::runtime_error` when the synthesiser is missing or fails.
Task<std::vector<float>> Render(std::string line);

} // namespace ViviruZI::AvatarService::Speech
