#pragma once

#include "Core/Event.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Scene/Component.h"

#include <cstdint>
#include <optional>
#include <span>

namespace ViviruZI::Voice {

/// Records the microphone and, once a frame, hands out what came meanwhile as one block of 16 kHz single-channel
/// 16-bit samples.
class MicrophoneSource : public Engine::Component {
public:
    static constexpr int SampleRate = 16000;

    /// Raised on the main thread, with a new block each time.
    Event<std::span<const int16_t>> FrameCaptured;

    /// An optional energy gate from 0 to 0.2: quieter blocks are not raised. 0 raises everything, since the recogniser
    /// finds the ends of utterances by itself.
    float MinRms = 0;

    /// The first device when none is named. Without a microphone it logs a warning and stays idle.
    void Begin(std::optional<std::string> device = std::nullopt);
    void End();
    bool IsCapturing() const { return _microphone != nullptr; }

    /// Channels averaged, clamped to -1..1 and scaled to 32767; false when the block is under the gate.
    static bool Convert(std::span<const float> frames, int channels, float minRms, std::vector<int16_t>& samples);

private:
    void Update() override;
    void OnDisable() override { End(); }

    std::string _device;
    std::unique_ptr<Engine::Microphone> _microphone;
    std::vector<float> _frames;
    std::vector<int16_t> _block;
};

} // namespace ViviruZI::Voice
