#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Voice/Recognition/SpeechResult.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace ViviruZI::Voice {

/// Turns speech into text without a network. Everything is called, and every event raised, on the main thread.
class ISpeechRecognizer {
public:
    virtual ~ISpeechRecognizer() = default;

    /// Part of every recogniser's interface; the voice controller follows the model's loading task instead.
    virtual bool IsModelLoaded() const = 0;
    /// Loads the model folder once in the recogniser's life, and starts recognising.
    virtual Task<> LoadModelAsync(std::filesystem::path modelPath, CancellationToken token) = 0;
    /// An empty list means free recognition.
    virtual void SetExpectedPhrases(const std::vector<std::string>& phrases) = 0;
    /// 16-bit samples at the recogniser's rate; copied, and never waits.
    virtual void AcceptSamples(std::span<const int16_t> samples) = 0;
    virtual void Reset() = 0;

    virtual Event<const SpeechHypothesis&>& PartialRecognized() = 0;
    virtual Event<const SpeechResult&>& FinalRecognized() = 0;
    /// Recognition has ended for good with an error, after the model had loaded.
    virtual Event<>& Stopped() = 0;

    /// Stops recognising and lets the model go; no event is raised afterwards.
    virtual void Dispose() = 0;
};

} // namespace ViviruZI::Voice
